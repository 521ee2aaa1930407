// The keys of the JSON documents that letterfreq writes, spelled once: the
// writer and the reader of documents take them from here.
#pragma once

#include <string_view>

namespace json_key {

// The document.
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kFiles = "files";
inline constexpr std::string_view kTotal = "total";
// A file, or the total.
inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kEncoding = "encoding";
inline constexpr std::string_view kCharacters = "characters";
inline constexpr std::string_view kLetters = "letters";
inline constexpr std::string_view kChiSquared = "chi_squared";
inline constexpr std::string_view kCoincidence = "index_of_coincidence";
inline constexpr std::string_view kNgrams = "ngrams";
// A row of the letters.
inline constexpr std::string_view kLetter = "letter";
inline constexpr std::string_view kCount = "count";
inline constexpr std::string_view kShare = "share";
inline constexpr std::string_view kReference = "reference";
inline constexpr std::string_view kDifference = "difference";
// The n-grams, and a row of them (whose count, share, reference and
// difference are a letter's keys; a comparison's figure, kChiSquared).
inline constexpr std::string_view kLength = "length";
inline constexpr std::string_view kRows = "rows";
inline constexpr std::string_view kNgram = "ngram";
// A solved ciphertext, beside kFile and kEncoding.
inline constexpr std::string_view kCipher = "cipher";
inline constexpr std::string_view kKey = "key";
inline constexpr std::string_view kAlphabet = "alphabet";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kSureness = "sureness";
inline constexpr std::string_view kPlaintext = "plaintext";

}  // namespace json_key
