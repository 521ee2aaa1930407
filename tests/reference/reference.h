// The plain statements of what the fast paths compute, which the tests and
// fuzz targets hold them against; and the platform's own code pages, which
// the table of letters is checked with.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "byte_counts.h"
#include "encodings.h"
#include "letter_counts.h"

// One increment per byte.
ByteCounts countBytesReference(std::span<const char> text);

// The text-mode rules a byte at a time: CR LF reads as LF, 0x1A ends.
std::vector<char> decodeTextModeReference(std::span<const char> file);

// The same rules on UTF-16 units, for either byte order; a last odd byte stays.
std::vector<char> decodeTextModeReference(std::span<const char> file, Encoding encoding);

// A whole file in any encoding: the text-mode rules, then one character at a time.
LetterCounts countFileReference(std::span<const char> file, Encoding encoding);

// The letter n-grams of a whole file in any encoding, as a dictionary of
// substrings: the text-mode rules, the code points of the text, then every
// run of `n` of them that are all Russian letters, in lower case.
std::map<std::u32string, std::uint64_t> countNgramsReference(std::span<const char> file,
                                                             Encoding encoding, unsigned n);

// Counted n-grams written as the reference writes them.
std::map<std::u32string, std::uint64_t> ngramDictionary(const NgramCounts& ngrams);

// The whole text through the UTF-8 decoder alone.
LetterCounts countUtf8Reference(std::span<const char> text);

// What a UTF-8 kernel must have counted of a stretch (see utf8_chunks.h),
// by the decoder: its characters, and how often each letter code stands in
// it. A two-byte form led by D0 or D1 is U+0400..U+047F; its code is its
// last byte after D0, and that plus 0x40 after D1.
struct Utf8Codes {
    std::uint64_t characters = 0;
    std::array<std::uint64_t, 256> codes{};
};
Utf8Codes countUtf8CodesReference(std::span<const char> stretch);

// The codes that a kernel's table of code pairs holds, 0 (no letter) left out.
std::array<std::uint64_t, 256> codesOfPairs(std::span<const std::uint32_t> pairs);
// Only the counts of the Russian letters' codes, which are all that the
// AVX-512 kernel counts exactly (see byte_block.h).
std::array<std::uint64_t, 256> letterCodesOf(std::array<std::uint64_t, 256> codes);

// A single-byte encoding's letters counted through its letter table.
LetterCounts countSingleByteReference(std::span<const char> text, Encoding encoding);

// Each byte's code point in the platform's table of the encoding (iconv, or
// MultiByteToWideChar), 0 for a byte that has none; nothing where the
// platform has no such table.
std::optional<std::array<char32_t, 256>> platformCodePoints(Encoding encoding);
