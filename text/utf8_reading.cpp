#include "utf8_reading.h"

#include <algorithm>
#include <string_view>

#include "letters.h"
#include "utf8.h"

namespace {

// Ill-formed sequences that well-formed multibyte characters outnumber by
// this much are bytes gone bad in UTF-8 text (a cut download, a bad paste);
// Russian text in a single-byte encoding reads as almost nothing but them.
constexpr std::size_t kWellFormedPerIllFormed = 16;
// A Russian letter in its UTF-8 form hardly ever comes out of Russian text
// in a single-byte encoding: its lead byte D0 or D1 is Р or С, п or я, а
// or б, a dash or box drawing there, and what would have to follow it
// straight away is punctuation, box drawing or a capital. So a few of them
// to each ill-formed sequence are UTF-8 with a stray byte, however short
// the text.
constexpr std::size_t kLettersPerIllFormed = 4;

// The bytes read between two looks at whether the rest could matter.
constexpr std::size_t kSlice = 4096;

// The decoder gives U+FFFD written in the text as it gives an ill-formed
// sequence: each of its three-byte forms decodes to one (no sequence
// before takes its lead byte, which is no continuation), counted back at
// the end.
std::size_t writtenReplacements(std::span<const char> text) {
    constexpr std::string_view kWritten = "\xEF\xBF\xBD";
    const std::string_view bytes(text.data(), text.size());
    std::size_t written = 0;
    for (std::size_t at = bytes.find(kWritten); at != std::string_view::npos;
         at = bytes.find(kWritten, at + kWritten.size())) {
        ++written;
    }
    return written;
}

// As the decoder gives them: U+FFFD for an ill-formed sequence, and for a
// written one.
void addCharacter(Utf8Reading& reading, char32_t codePoint) {
    if (codePoint == kReplacementCharacter) {
        ++reading.illFormed;
    } else if (codePoint >= 0x80) {
        ++reading.multibyte;
        reading.letters += letterOfCodePoint(codePoint) != kNotALetter ? 1 : 0;
    }
}

// Reads a text a slice at a time, and tells from what it has read how
// far the whole reading could still go: the rest's bytes could each end
// at most half a character (and one more, a sequence begun before them),
// and every written U+FFFD moves one from the ill-formed sequences to the
// multibyte characters.
class BoundedReader {
  public:
    explicit BoundedReader(std::span<const char> text)
        : text_(text), written_(writtenReplacements(text)) {}

    // Reads the next slice; false at the end of the text.
    bool readSlice() {
        if (read_ == text_.size()) {
            return false;
        }
        const std::size_t end = read_ + std::min(kSlice, text_.size() - read_);
        while (read_ < end) {
            if (!readPlainly(end)) {
                readByDecoder();
            }
        }
        return true;
    }

    // The fewest ill-formed sequences that the whole text could have.
    std::size_t leastIllFormed() const {
        return raw_.illFormed - std::min(raw_.illFormed, written_);
    }

    // The reading most like UTF-8 that the whole text could still give:
    // the most multibyte characters and letters, the fewest ill-formed.
    Utf8Reading mostLikeUtf8() const {
        const std::size_t more = (text_.size() - read_) / 2 + 1;
        return {raw_.multibyte + written_ + more, raw_.letters + more, leastIllFormed()};
    }

    // The whole reading, once every slice is read.
    Utf8Reading reading() const {
        return {raw_.multibyte + written_, raw_.letters, raw_.illFormed - written_};
    }

  private:
    // ASCII and well-formed two-byte forms, nearly all of Russian UTF-8,
    // and a byte beyond ASCII that no continuation follows, nearly all of
    // Russian in a single-byte encoding, between characters: as the decoder
    // would read them, without its steps. Such a byte is an ill-formed
    // sequence of its own, whatever it is (a lead cut short, a stray
    // continuation, a byte that UTF-8 never has). False at anything else.
    bool readPlainly(std::size_t end) {
        if (!decoder_.atBoundary()) {
            return false;
        }
        while (read_ < end) {
            const auto lead = static_cast<unsigned char>(text_[read_]);
            if (lead < 0x80) {
                ++read_;
                continue;
            }
            if (read_ + 1 == end) {
                return false;  // what follows is in the next slice
            }
            const auto last = static_cast<unsigned char>(text_[read_ + 1]);
            if ((last & 0xC0) != 0x80) {
                addCharacter(raw_, kReplacementCharacter);
                ++read_;
                continue;
            }
            if (lead < 0xC2 || lead > 0xDF) {
                return false;
            }
            addCharacter(raw_, static_cast<char32_t>((lead & 0x1F) << 6 | (last & 0x3F)));
            read_ += 2;
        }
        return true;
    }

    void readByDecoder() {
        decoder_.feed(text_.subspan(read_, 1),
                      [&](char32_t codePoint) { addCharacter(raw_, codePoint); });
        ++read_;
    }

    std::span<const char> text_;
    std::size_t written_;
    std::size_t read_ = 0;
    Utf8Decoder decoder_;
    Utf8Reading raw_;  // as the decoder gives it: written U+FFFD as ill-formed
};

}  // namespace

// The reference for the two below: the whole text in one go.
Utf8Reading readAsUtf8(std::span<const char> text) {
    Utf8Reading reading;
    Utf8Decoder decoder;
    decoder.feed(text, [&](char32_t codePoint) { addCharacter(reading, codePoint); });
    const std::size_t written = writtenReplacements(text);
    reading.illFormed -= written;
    reading.multibyte += written;
    return reading;  // a sequence still open at the end is left out
}

bool looksLikeUtf8(const Utf8Reading& reading) {
    return reading.multibyte > 0 &&
           (reading.illFormed * kWellFormedPerIllFormed <= reading.multibyte ||
            reading.illFormed * kLettersPerIllFormed <= reading.letters);
}

bool readsLikeUtf8(std::span<const char> text) {
    BoundedReader reader(text);
    while (reader.readSlice()) {
        if (!looksLikeUtf8(reader.mostLikeUtf8())) {
            return false;
        }
    }
    return looksLikeUtf8(reader.reading());
}

bool readsAsUtf8BeyondDoubt(std::span<const char> text, std::size_t letters) {
    BoundedReader reader(text);
    while (reader.readSlice()) {
        if (reader.leastIllFormed() > 0) {
            return false;
        }
    }
    const Utf8Reading reading = reader.reading();
    return reading.illFormed == 0 && reading.letters >= letters;
}
