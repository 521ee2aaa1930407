#include "encoding_detector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "encodings.h"
#include "letters.h"
#include "russian_language.h"
#include "utf8.h"

namespace {

// What a byte is in one encoding, for the score.
enum class ByteClass : std::uint8_t { ascii, lowerLetter, upperLetter, punctuation, strange };

struct Reading {
    std::array<ByteClass, 256> classes{};
    std::array<std::uint8_t, 256> folded{};  // the letter, а..я then ё
};

// What each byte is when read in the encoding: its letters from the table
// of letters, the symbols that Russian text uses from the encoding's entry;
// anything else beyond ASCII (box drawing, control codes, other alphabets)
// is strange in Russian text.
Reading readingOf(const EncodingFacts& facts) {
    Reading reading;
    const LetterTable& letters = letterTableOf(facts);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const std::uint8_t letter = letters[byte];
        if (byte < 0x80) {
            reading.classes[byte] = ByteClass::ascii;
        } else if (letter != kNotALetter) {
            reading.classes[byte] =
                kLetters[letter].upperCase ? ByteClass::upperLetter : ByteClass::lowerLetter;
            reading.folded[byte] = kLetters[letter].folded;
        } else {
            reading.classes[byte] = ByteClass::strange;
        }
    }
    for (const char symbol : facts.punctuation) {
        reading.classes[static_cast<unsigned char>(symbol)] = ByteClass::punctuation;
    }
    return reading;
}

// The scores are log2 chances times 16, as the pair table has them: a
// letter costs its chance at the start of a word and its chance after the
// letter before it inside one; a symbol that Russian uses costs what a rare
// letter does, one that it does not use twice that, and a change of case
// inside a word about as much.
constexpr int kPunctuation = -128;
constexpr int kStrange = -256;
constexpr int kCaseInsideWord = -96;
// Text in capitals has next to no lower-case letters: each one in it costs.
constexpr int kLowerAmongCapitals = -128;
constexpr long kCapitalsToLower = 4;

// A letter's chance at the start of a word, worked out once.
int unigramScore(std::uint8_t folded) {
    static const std::array<int, kFoldedLetterCount> scores = [] {
        std::array<int, kFoldedLetterCount> all{};
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = static_cast<int>(std::lround(16 * std::log2(kRussianShares[i] / 100.0f)));
        }
        return all;
    }();
    return scores[folded];
}

// How much the bytes, read in this encoding, look like Russian.
long score(std::span<const char> text, const Reading& reading) {
    long total = 0;
    bool inWord = false;
    std::size_t wordLength = 0;
    std::uint8_t previousLetter = 0;
    ByteClass previousClass = ByteClass::ascii;
    long capitals = 0;
    long lower = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const ByteClass kind = reading.classes[byte];
        if (kind == ByteClass::lowerLetter || kind == ByteClass::upperLetter) {
            const std::uint8_t letter = reading.folded[byte];
            (kind == ByteClass::upperLetter ? capitals : lower) += 1;
            total += inWord ? kRussianPairs[previousLetter][letter] : unigramScore(letter);
            if (inWord) {
                // Lower case then upper, or upper after the second letter
                // of a word then lower: not how words are written.
                const bool lowerThenUpper =
                    previousClass == ByteClass::lowerLetter && kind == ByteClass::upperLetter;
                const bool upperThenLower = previousClass == ByteClass::upperLetter &&
                                            kind == ByteClass::lowerLetter && wordLength > 1;
                if (lowerThenUpper || upperThenLower) {
                    total += kCaseInsideWord;
                }
            }
            inWord = true;
            ++wordLength;
            previousLetter = letter;
        } else {
            inWord = false;
            wordLength = 0;
            if (kind == ByteClass::punctuation) {
                total += kPunctuation;
            } else if (kind == ByteClass::strange) {
                total += kStrange;
            }
        }
        previousClass = kind;
    }
    if (capitals > kCapitalsToLower * lower) {
        total += kLowerAmongCapitals * lower;
    }
    return total;
}

// How the bytes read as UTF-8: its multibyte characters, whole, and the
// ill-formed sequences among them. A sequence that the window's end cuts
// off is neither.
struct Utf8Reading {
    std::size_t multibyte = 0;
    std::size_t illFormed = 0;
};

Utf8Reading readAsUtf8(std::span<const char> text) {
    Utf8Reading reading;
    Utf8Decoder decoder;
    decoder.feed(text, [&](char32_t codePoint) {
        if (codePoint == kReplacementCharacter) {
            ++reading.illFormed;
        } else if (codePoint >= 0x80) {
            ++reading.multibyte;
        }
    });
    return reading;  // a sequence still open at the end is left out
}

// Ill-formed sequences that well-formed multibyte characters outnumber by
// this much are bytes gone bad in UTF-8 text (a cut download, a bad paste);
// Russian text in a single-byte encoding reads as almost nothing but them.
constexpr std::size_t kWellFormedPerIllFormed = 16;

bool looksLikeUtf8(std::span<const char> text) {
    const Utf8Reading reading = readAsUtf8(text);
    return reading.multibyte > 0 &&
           reading.illFormed * kWellFormedPerIllFormed <= reading.multibyte;
}

// UTF-16 without a byte-order mark, by its high bytes: in Russian text
// nearly all are 0x00 (ASCII: blanks, digits, punctuation) or 0x04 (the
// Cyrillic letters), and the low bytes are not.
bool highBytesOfUtf16(std::span<const char> window, std::size_t high) {
    constexpr std::size_t kFewestUnits = 2;
    const std::size_t units = window.size() / 2;
    if (units < kFewestUnits) {
        return false;
    }
    std::size_t highLike = 0;
    std::size_t lowLike = 0;
    for (std::size_t i = 0; i + 1 < window.size(); i += 2) {
        const auto isHighByte = [](char c) { return c == '\0' || c == '\x04'; };
        highLike += isHighByte(window[i + high]) ? 1 : 0;
        lowLike += isHighByte(window[i + 1 - high]) ? 1 : 0;
    }
    return highLike * 8 >= units * 7 && lowLike * 2 < units;
}

// The bytes up to the first 0x1A: where the text ends for every encoding
// but UTF-16, whose letters have such bytes (К is 1A 04 in UTF-16LE).
std::span<const char> beforeEndOfText(std::span<const char> window) {
    if (window.empty()) {
        return window;
    }
    const void* end = std::memchr(window.data(), '\x1A', window.size());
    return end == nullptr ? window
                          : window.first(static_cast<std::size_t>(static_cast<const char*>(end) -
                                                                  window.data()));
}

bool startsWith(std::span<const char> window, std::string_view mark) {
    return window.size() >= mark.size() && std::equal(mark.begin(), mark.end(), window.begin());
}

}  // namespace

bool plainByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7F) || (byte >= '\t' && byte <= '\r');
}

std::size_t detectionStart(std::span<const char> text) {
    const auto found = std::find_if_not(text.begin(), text.end(), plainByte);
    return static_cast<std::size_t>(found - text.begin());
}

Encoding detectEncoding(std::span<const char> window, bool atTextStart) {
    if (atTextStart) {
        if (startsWith(window, "\xEF\xBB\xBF")) {
            return Encoding::utf8;
        }
        if (startsWith(window, "\xFF\xFE")) {
            return Encoding::utf16le;
        }
        if (startsWith(window, "\xFE\xFF")) {
            return Encoding::utf16be;
        }
    }
    if (highBytesOfUtf16(window, 1)) {
        return Encoding::utf16le;
    }
    if (highBytesOfUtf16(window, 0)) {
        return Encoding::utf16be;
    }
    const std::span<const char> text = beforeEndOfText(window);
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        return Encoding::cp1251;  // ASCII alone: every encoding but UTF-16 reads it alike
    }
    if (looksLikeUtf8(text)) {
        return Encoding::utf8;
    }
    static const std::array<Reading, kEncodings.size()> readings = [] {
        std::array<Reading, kEncodings.size()> all{};
        for (std::size_t i = 0; i < kEncodings.size(); ++i) {
            all[i] = readingOf(kEncodings[i]);
        }
        return all;
    }();
    Encoding best = Encoding::cp1251;
    long bestScore = 0;
    bool first = true;
    for (const EncodingFacts& candidate : kEncodings) {
        if (!isSingleByte(candidate.encoding)) {
            continue;
        }
        const long candidateScore =
            score(text, readings[static_cast<std::size_t>(candidate.encoding)]);
        if (first || candidateScore > bestScore) {
            best = candidate.encoding;
            bestScore = candidateScore;
            first = false;
        }
    }
    return best;
}
