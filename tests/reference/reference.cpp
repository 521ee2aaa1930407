/*
 * Counts letters, characters and n-grams the plain way, one byte, unit or code point at a time, as
 * expected results for the tests. A file first goes through the text-mode decoding, and what is
 * left goes to the single-byte, UTF-8 or UTF-16 count. The n-gram count starts from the same
 * decoded text but turns it into code points before looking for runs of letters. A packed n-gram
 * count can be unpacked into the same kind of map, so that the two compare directly.
 */
#include "reference.h"

#include "characters.h"
#include "utf8.h"
#include "utf8_chunks.h"

ByteCounts countBytesReference(std::span<const char> text) {
    ByteCounts counts{};
    for (const char c : text) {
        ++counts[static_cast<unsigned char>(c)];
    }
    return counts;
}

// Only a CR directly before an LF is dropped: CR CR LF becomes CR LF, and a CR that ends the file
// stays. The first 0x1A ends the text and is not part of it.
std::vector<char> decodeTextModeReference(std::span<const char> file) {
    std::vector<char> text;
    for (std::size_t i = 0; i < file.size() && file[i] != '\x1A'; ++i) {
        const bool crBeforeLf = file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n';
        if (!crBeforeLf) {
            text.push_back(file[i]);
        }
    }
    return text;
}

LetterCounts countUtf8Reference(std::span<const char> text) {
    LetterCounts counts;
    bool atStart = true;
    const auto character = [&](char32_t codePoint) { countCharacter(counts, atStart, codePoint); };
    Utf8Decoder decoder;
    decoder.feed(text, character);
    decoder.finish(character);
    return counts;
}

Utf8Codes countUtf8CodesReference(std::span<const char> stretch) {
    Utf8Codes expected;
    Utf8Decoder decoder;
    const auto character = [&](char32_t codePoint) {
        ++expected.characters;
        if (codePoint >= 0x400 && codePoint < 0x480) {
            // The code is the second UTF-8 byte, moved up by 0x40 for the lead byte D1. U+0430 (D0
            // B0) gives 0x80 + 0x30 = 0xB0, and U+0451 (D1 91) gives 0xC0 + 0x11 = 0xD1.
            ++expected.codes[codePoint < 0x440 ? 0x80 + (codePoint - 0x400)
                                               : 0xC0 + (codePoint - 0x440)];
        }
    };
    decoder.feed(stretch, character);
    decoder.finish(character);
    return expected;
}

// An index packs two codes, one in each byte, so a pair's count goes to both; index 0xB0B0 adds
// its count to code 0xB0 twice. There may be at most 65536 pairs, or the high part would run past
// the array.
std::array<std::uint64_t, 256> codesOfPairs(std::span<const std::uint32_t> pairs) {
    std::array<std::uint64_t, 256> codes{};
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        codes[index & 0xFF] += pairs[index];
        codes[index >> 8] += pairs[index];
    }
    codes[0] = 0;
    return codes;
}

// Works on its own copy and clears the codes that are no letters, which leaves the letters' counts
// to compare.
std::array<std::uint64_t, 256> letterCodesOf(std::array<std::uint64_t, 256> codes) {
    for (unsigned code = 0; code < codes.size(); ++code) {
        if (!utf8LetterCodes().holds(code)) {
            codes[code] = 0;
        }
    }
    return codes;
}

LetterCounts countSingleByteReference(std::span<const char> text, Encoding encoding) {
    LetterCounts counts;
    for (const char c : text) {
        const std::uint8_t letter = letterTable(encoding)[static_cast<unsigned char>(c)];
        if (letter != kNotALetter) {
            ++counts.counts[letter];
        }
    }
    // Each byte is one character here, letter or not.
    counts.characters = text.size();
    return counts;
}

namespace {

// The caller makes sure that at + 1 is inside the text. Going through unsigned char keeps a byte
// from 0x80 up from becoming negative and spoiling the other half.
char16_t unitOf(std::span<const char> text, std::size_t at, bool bigEndian) {
    const auto first = static_cast<unsigned char>(text[at]);
    const auto second = static_cast<unsigned char>(text[at + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
}

LetterCounts countUtf16Reference(std::span<const char> text, bool bigEndian) {
    LetterCounts counts;
    const auto character = [&](char32_t codePoint) {
        ++counts.characters;
        if (const std::uint8_t letter = letterOfCodePoint(codePoint); letter != kNotALetter) {
            ++counts.counts[letter];
        }
    };
    std::size_t at = 0;
    // A byte-order mark at the start is skipped and not counted as a character; anywhere else it
    // counts as one.
    if (text.size() >= 2 && unitOf(text, 0, bigEndian) == 0xFEFF) {
        at = 2;
    }
    for (; at + 1 < text.size(); at += 2) {
        const char16_t unit = unitOf(text, at, bigEndian);
        // A high surrogate needs a whole unit after it, hence at + 3. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, one character for four bytes.
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 3 < text.size()) {
            const char16_t next = unitOf(text, at + 2, bigEndian);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                character(0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{next} - 0xDC00));
                at += 2;
                continue;
            }
        }
        // An unpaired surrogate counts as one replacement character, and the unit after it is then
        // read on its own.
        character(unit >= 0xD800 && unit <= 0xDFFF ? kReplacementCharacter : char32_t{unit});
    }
    if (at < text.size()) {
        character(kReplacementCharacter);  // a lone last byte
    }
    return counts;
}

}  // namespace

// UTF-16 has to be compared by whole units, since a byte 0x1A or 0x0D may be half of another
// character: U+041A has 0x1A as its low byte.
std::vector<char> decodeTextModeReference(std::span<const char> file, Encoding encoding) {
    if (!isUtf16(encoding)) {
        return decodeTextModeReference(file);
    }
    const bool bigEndian = encoding == Encoding::utf16be;
    std::vector<char> text;
    std::size_t at = 0;
    for (; at + 1 < file.size(); at += 2) {
        const char16_t unit = unitOf(file, at, bigEndian);
        if (unit == 0x1A) {
            return text;
        }
        const bool crBeforeLf =
            unit == u'\r' && at + 3 < file.size() && unitOf(file, at + 2, bigEndian) == u'\n';
        if (!crBeforeLf) {
            text.push_back(file[at]);
            text.push_back(file[at + 1]);
        }
    }
    // An odd last byte is kept, so that the count can report it as a replacement character.
    if (at < file.size()) {
        text.push_back(file[at]);
    }
    return text;
}

LetterCounts countFileReference(std::span<const char> file, Encoding encoding) {
    const std::vector<char> text = decodeTextModeReference(file, encoding);
    if (isUtf16(encoding)) {
        return countUtf16Reference(text, encoding == Encoding::utf16be);
    }
    if (encoding == Encoding::utf8) {
        return countUtf8Reference(text);
    }
    return countSingleByteReference(text, encoding);
}

namespace {

// The text's characters one by one: a single-byte encoding's letters by
// its table (0 for any other byte), UTF-8 through the decoder, UTF-16 unit
// by unit as above.
std::vector<char32_t> codePointsOf(std::span<const char> text, Encoding encoding) {
    std::vector<char32_t> codePoints;
    if (isSingleByte(encoding)) {
        for (const char c : text) {
            const std::uint8_t letter = letterTable(encoding)[static_cast<unsigned char>(c)];
            codePoints.push_back(letter == kNotALetter ? 0 : kLetters[letter].codePoint);
        }
    } else if (encoding == Encoding::utf8) {
        Utf8Decoder decoder;
        const auto character = [&](char32_t codePoint) { codePoints.push_back(codePoint); };
        decoder.feed(text, character);
        decoder.finish(character);
    } else {
        const bool bigEndian = encoding == Encoding::utf16be;
        std::size_t at = 0;
        for (; at + 1 < text.size(); at += 2) {
            codePoints.push_back(unitOf(text, at, bigEndian));  // a surrogate is no letter
        }
        if (at < text.size()) {
            codePoints.push_back(kReplacementCharacter);
        }
    }
    return codePoints;
}

char32_t lowerCase(char32_t codePoint) {
    const std::uint8_t letter = letterOfCodePoint(codePoint);
    if (letter == kNotALetter || !kLetters[letter].upperCase) {
        return codePoint;
    }
    // Both cases of a letter share one folded index, so the small letter is found by that and not
    // by a fixed distance between code points.
    for (const Letter& other : kLetters) {
        if (other.folded == kLetters[letter].folded && !other.upperCase) {
            return other.codePoint;
        }
    }
    return codePoint;
}

}  // namespace

std::map<std::u32string, std::uint64_t> countNgramsReference(std::span<const char> file,
                                                             Encoding encoding, unsigned n) {
    const std::vector<char32_t> codePoints =
        codePointsOf(decodeTextModeReference(file, encoding), encoding);
    std::map<std::u32string, std::uint64_t> ngrams;
    // Each position starts a window of n characters, so n-grams overlap: four letters in a row
    // hold two triples. Adding n to start, instead of subtracting it from the size, keeps a text
    // shorter than n from wrapping around.
    for (std::size_t start = 0; start + n <= codePoints.size(); ++start) {
        std::u32string ngram;
        for (std::size_t i = start; i < start + n; ++i) {
            if (letterOfCodePoint(codePoints[i]) == kNotALetter) {
                break;
            }
            ngram.push_back(lowerCase(codePoints[i]));
        }
        // A window that met a non-letter stopped short and is not counted.
        if (ngram.size() == n) {
            ++ngrams[ngram];
        }
    }
    return ngrams;
}

std::map<std::u32string, std::uint64_t> ngramDictionary(const NgramCounts& ngrams) {
    std::array<char32_t, kFoldedLetterCount> lower{};
    for (const Letter& letter : kLetters) {
        if (!letter.upperCase) {
            lower[letter.folded] = letter.codePoint;
        }
    }
    std::map<std::u32string, std::uint64_t> dictionary;
    for (std::size_t index = 0; index < ngrams.counts.size(); ++index) {
        // The reference map has entries only for n-grams that occur, so zero counts must stay out
        // for the maps to be equal.
        if (ngrams.counts[index] == 0) {
            continue;
        }
        std::u32string ngram(ngrams.length, U'?');
        std::size_t rest = index;
        // The index is a number in base kFoldedLetterCount with the first letter as its highest
        // digit; a pair is first * kFoldedLetterCount + second. The remainder therefore gives the
        // last letter first, and the string is filled from its end.
        for (std::size_t i = ngrams.length; i-- > 0;) {
            ngram[i] = lower[rest % kFoldedLetterCount];
            rest /= kFoldedLetterCount;
        }
        dictionary[ngram] = ngrams.counts[index];
    }
    return dictionary;
}
