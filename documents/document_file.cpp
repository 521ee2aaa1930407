/*
 * Gathers one entry of a document into letter and n-gram counts, then adds finished entries up to
 * hold against the document's total. Letters are checked as they come, while n-gram rows are only
 * stored until `endNgrams` brings the length and total that they are checked against. `finish`
 * comes last, as it compares the sums that the earlier calls left and moves the file out. Refusals
 * are thrown as BadDocument, those about an entry worded through `placed`.
 */
#include "document_file.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

#include "document_reasons.h"
#include "letters.h"
#include "ngram_counts.h"
#include "translation.h"
#include "version.h"

namespace {

// Each letter by its UTF-8 form.
const std::map<std::string, std::size_t, std::less<>>& letterIndexes() {
    // Built on the first call and kept. Each value is the letter's place in `kLetters`, which also
    // indexes `counts.counts` and `lettersSeen_`.
    static const std::map<std::string, std::size_t, std::less<>> indexes = [] {
        std::map<std::string, std::size_t, std::less<>> all;
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            const Utf8Letter letter = utf8Of(kLetters[i]);
            all.emplace(std::string(letter.data(), letter.size()), i);
        }
        return all;
    }();
    return indexes;
}

// Each folded letter's row by the UTF-8 form of its lower case.
std::optional<std::uint8_t> foldedOf(std::string_view utf8) {
    // Upper-case letters are passed over, so an n-gram written with one finds no row and is
    // refused.
    for (const Letter& letter : kLetters) {
        const Utf8Letter bytes = utf8Of(letter);
        if (!letter.upperCase && utf8 == std::string_view(bytes.data(), bytes.size())) {
            return letter.folded;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string FileEntry::placed(const std::string& reason) const {
    if (total_) {
        return filledIn(translated("the total: %s"), {reason});
    }
    return file_.name.empty()
               ? filledIn(translated("a file: %s"), {reason})
               : filledIn(translated("file \"%s\": %s"), {reasons::shown(file_.name), reason});
}

void FileEntry::addLetter(const std::string& letter, std::uint64_t count) {
    const auto found = letterIndexes().find(letter);
    if (found == letterIndexes().end()) {
        throw BadDocument{placed(
            filledIn(translated("\"%s\" is not one of the 66 letters"), {reasons::shown(letter)}))};
    }
    if (lettersSeen_[found->second]) {
        throw BadDocument{placed(reasons::twice(letter))};
    }
    lettersSeen_[found->second] = true;
    file_.counts.counts[found->second] = count;
    // Tested before adding, since an unsigned sum would wrap unnoticed: with 10 so far, any count
    // above UINT64_MAX - 10 overflows. The flag then stays set and the sum stands still, for
    // `finish` to refuse.
    sumOverflows_ = sumOverflows_ || count > UINT64_MAX - letterSum_;
    letterSum_ += sumOverflows_ ? 0 : count;
}

void FileEntry::addNgramRow(std::string ngram, std::uint64_t count) {
    ngramRows_.emplace_back(std::move(ngram), count);
}

std::string FileEntry::notLetters(const std::string& ngram, unsigned length) const {
    return placed(filledIn(translatedPlural("\"%s\" is not %s lower-case letter",
                                            "\"%s\" is not %s lower-case letters", length),
                           {reasons::shown(ngram), std::to_string(length)}));
}

// The rows, each `length` lower-case letters, into the file's table. A
// table that --top cut short cannot be added up exactly: its rows fall
// short of its total.
void FileEntry::endNgrams(std::uint64_t ngramLength, std::uint64_t ngramTotal) {
    // Comes before the cast and the table, so that the length narrows to unsigned unchanged and
    // never sizes a table beyond `kLongestNgram`.
    if (ngramLength < 2 || ngramLength > kLongestNgram) {
        throw BadDocument{placed(
            filledIn(translatedPlural("n-grams of %s letter, which letterfreq does not count",
                                      "n-grams of %s letters, which letterfreq does not count",
                                      static_cast<unsigned long>(ngramLength)),
                     {std::to_string(ngramLength)}))};
    }
    const auto length = static_cast<unsigned>(ngramLength);
    file_.counts.ngrams = NgramCounts(length);
    std::vector<bool> seen(file_.counts.ngrams.counts.size(), false);
    std::uint64_t sum = 0;
    for (const auto& [ngram, count] : ngramRows_) {
        std::size_t index = 0;
        std::size_t at = 0;
        for (unsigned i = 0; i < length; ++i) {
            // Letters are taken two bytes at a time, their length in UTF-8. The size is tested
            // first, so an n-gram that is too short gives nothing rather than a partial letter.
            const std::optional<std::uint8_t> folded =
                at + 2 <= ngram.size() ? foldedOf(std::string_view(ngram).substr(at, 2))
                                       : std::nullopt;
            if (!folded) {
                throw BadDocument{notLetters(ngram, length)};
            }
            // The n-gram is read as a number in base `kFoldedLetterCount`, its first letter the
            // most significant: rows 2 and 5 give 2 * kFoldedLetterCount + 5.
            index = index * kFoldedLetterCount + *folded;
            at += 2;
        }
        // Bytes left over mean an n-gram that is too long: for length 2 the loop stops at byte 4,
        // so one of 6 bytes is refused here.
        if (at != ngram.size()) {
            throw BadDocument{notLetters(ngram, length)};
        }
        if (seen[index]) {
            throw BadDocument{placed(reasons::twice(ngram))};
        }
        seen[index] = true;
        file_.counts.ngrams.counts[index] = count;
        // `sum` never passes `ngramTotal`, so the subtraction cannot wrap. With a total of 10 and
        // 7 added, a count of 4 is more than the 3 left and is refused.
        if (count > ngramTotal - sum) {
            throw BadDocument{placed(translated("more n-grams in the rows than their total"))};
        }
        sum += count;
    }
    // The loop has refused any excess, so a difference here can only be a shortfall.
    if (sum != ngramTotal) {
        throw BadDocument{
            placed(translated("n-grams cut by --top: their rows do not add up to their total"))};
    }
    // Kept for `finish` to compare with the letters; an entry without n-grams leaves it 0, which
    // passes there.
    ngramSum_ = sum;
}

DocumentFile FileEntry::finish() {
    for (const bool each : lettersSeen_) {
        if (!each) {
            throw BadDocument{
                placed(translated("not all 66 letters (a table folded with "
                                  "--ignore-case or --compare, or cut by --top, "
                                  "cannot be added)"))};
        }
    }
    // The flag is needed beside the comparison, because after an overflow `letterSum_` is too low
    // to be trusted. The character count must already have been put in through `file()`.
    if (sumOverflows_ || letterSum_ > file_.counts.characters) {
        throw BadDocument{placed(translated("more letters than characters"))};
    }
    // So that the n-grams' sums are bounded as the characters' are.
    if (ngramSum_ > letterSum_) {
        throw BadDocument{placed(translated("more n-grams than letters"))};
    }
    // Moves the counts out, so the entry is not to be used again.
    return std::move(file_);
}

void DocumentSum::add(const LetterCounts& counts) {
    // `empty_` is handed over as true for the first file alone, and is cleared in the same step.
    if (const auto problem = sum_.addChecked(counts, std::exchange(empty_, false))) {
        throw BadDocument{std::string(*problem)};
    }
}

// Once a file has been added, the n-gram lengths must agree even where the total's table is empty;
// the counts are compared only where it is not.
void DocumentSum::checkTotal(const LetterCounts& total) const {
    // The total of no files has an empty table of the n-grams counted.
    const bool sameNgrams =
        empty_ ? std::all_of(total.ngrams.counts.begin(), total.ngrams.counts.end(),
                             [](std::uint64_t count) { return count == 0; })
               : total.ngrams.length == sum_.ngrams.length &&
                     (total.ngrams.empty() || total.ngrams.counts == sum_.ngrams.counts);
    if (total.counts != sum_.counts || total.characters != sum_.characters || !sameNgrams) {
        throw BadDocument{translated("the total is not the sum of the files")};
    }
}

namespace {

// The major version: the digits before the first point.
std::optional<unsigned> majorOf(std::string_view version) {
    unsigned major = 0;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), major);
    // The end is tested before `*end` is read, as a version need not have a point. "12.3" gives
    // 12, while "12", ".3" and a number too large for unsigned give nothing.
    if (error != std::errc() || end == version.data() || end == version.data() + version.size() ||
        *end != '.') {
        return std::nullopt;
    }
    return major;
}

}  // namespace

void checkVersion(std::string_view version) {
    const std::optional<unsigned> written = majorOf(version);
    if (!written) {
        throw BadDocument{filledIn(translated("\"%s\" is not a version of letterfreq"),
                                   {reasons::shown(version)})};
    }
    // Only major versions are compared: a program of major version 2 accepts "2.9" and refuses
    // "3.0".
    if (*written > majorOf(kVersion).value_or(0)) {
        throw BadDocument{filledIn(translated("written by letterfreq %s, newer than %s"),
                                   {reasons::shown(version), kVersion})};
    }
}
