// The one UTF-8 decoder: what the counters fall back to, what the detector
// checks with, and what makes a file name valid for CSV and JSON. Each
// maximal ill-formed subsequence is one U+FFFD, the Unicode standard's
// practice for substitution.
#pragma once

#include <span>
#include <string>
#include <string_view>

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kByteOrderMark = 0xFEFF;

class Utf8Decoder {
  public:
    // Calls `character(codePoint)` for each character that the bytes end.
    template <typename Character>
    void feed(std::span<const char> bytes, Character&& character) {
        for (const char c : bytes) {
            step(static_cast<unsigned char>(c), character);
        }
    }
    // The end of the text: a sequence left unfinished is one character.
    template <typename Character>
    void finish(Character&& character) {
        if (needed_ > 0) {
            reset();
            character(kReplacementCharacter);
        }
    }
    // Between characters, with nothing begun.
    bool atBoundary() const { return needed_ == 0; }

    // The length of the well-formed character that begins `bytes`, its code
    // point set; 0 where they begin none (ill-formed, or cut short).
    static std::size_t characterAt(std::string_view bytes, char32_t& codePoint);

  private:
    template <typename Character>
    void step(unsigned char unit, Character& character) {
        if (needed_ > 0) {
            if (unit >= lower_ && unit <= upper_) {
                codePoint_ = (codePoint_ << 6) | (unit & 0x3F);
                lower_ = 0x80;
                upper_ = 0xBF;
                if (--needed_ == 0) {
                    character(codePoint_);
                }
                return;
            }
            // The sequence so far is one ill-formed character; the unit starts anew.
            reset();
            character(kReplacementCharacter);
        }
        if (unit < 0x80) {
            character(char32_t{unit});
        } else if (!begin(unit)) {
            character(kReplacementCharacter);  // a lone continuation, C0, C1, F5..FF
        }
    }
    // Starts the sequence that a lead byte opens; false for a byte that
    // opens none.
    bool begin(unsigned char lead);
    void reset();

    unsigned needed_ = 0;  // continuation bytes still to come
    unsigned char lower_ = 0x80;
    unsigned char upper_ = 0xBF;
    char32_t codePoint_ = 0;
};

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& text, char32_t codePoint);

// The text with each maximal ill-formed subsequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);
