// The words of the reader's reasons for refusing a document, each a whole
// sentence with its places filled in, translated (so marked for the
// catalogue here); the reader then names the file that each is about.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The kinds of JSON value, for one met where letterfreq writes none.
enum class ValueKind { object, array, string, number, null, boolean, binary };

namespace reasons {

// A text of the document (a key, a name, a letter) as a reason shows it:
// its control characters escaped (a JSON's \u001b is an escape again once
// read), and cut after 64 bytes, so that a key of megabytes is not one
// line of them.
std::string shown(std::string_view text);

// A key, a letter or an n-gram met a second time.
std::string twice(std::string_view name);
std::string unknownKey(std::string_view key);
// A file of what --solve wrote: its cipher and plaintext, no counts.
std::string solvedCipher();
std::string missing(std::string_view key);
std::string notAnEncoding(std::string_view key, std::string_view value);
std::string notACount(std::string_view key);
// `key` is empty for a value that has none (one in an array, or the whole document).
std::string wrongKind(std::string_view key, ValueKind kind);
std::string notJson(std::uint64_t position);
// JSON that ends before its last value is whole (an empty file too).
std::string cutShort();
// A string longer than letterfreq writes, by the byte it passes that at.
std::string stringTooLong(std::uint64_t position);
// Well-formed JSON with a number beyond a double's range.
std::string numberTooLarge(std::uint64_t position);
// A document that is no object holding `filesKey`.
std::string notLetterfreqJson(std::string_view filesKey);

}  // namespace reasons
