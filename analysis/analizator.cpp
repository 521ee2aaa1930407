/*
 * Reads a file into one buffer and derives the letter table from it. The table is filled by a
 * single pass over the buffer, and counts() then pairs the table's counts with the buffer's size,
 * so analyze() has to run after each read for the two to belong to the same text.
 */
#include "analizator.h"

#include <algorithm>
#include <new>

#include "byte_counts.h"
#include "input_file.h"
#include "read_failure.h"
#include "text_reader.h"

void Analizator::readFile(const std::filesystem::path& path, const ReadProgress& progress) {
    InputFile fin = InputFile::open(path);
    text = TextBuffer();  // the old text goes before the new one comes
    try {
        text = readText(fin, progress);
    } catch (const std::bad_alloc&) {
        throw ReadFailure{ReadFailure::Kind::memory, 0};
    }
}

std::vector<STAT>& Analizator::analyze() {
    const ByteCounts counts = countBytes(text);
    std::vector<STAT> fresh;
    fresh.reserve(kReportLetters.size());
    for (const unsigned char letter : kReportLetters) {
        fresh.push_back(
            {static_cast<char>(letter), counts[letter], shareOf(counts[letter], text.size())});
    }
    // The table is built aside and moved in, so an allocation that fails on the way leaves the old
    // statistics whole.
    stats = std::move(fresh);
    return stats;
}

LetterCounts Analizator::counts() const {
    LetterCounts letters;
    for (std::size_t i = 0; i < stats.size() && i < letters.counts.size(); ++i) {
        letters.counts[i] = stats[i].count;
    }
    letters.characters = text.size();
    return letters;
}

STAT Analizator::countLetter(char letter) const {
    STAT result;
    result.letter = letter;
    result.count = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), letter));
    result.share = shareOf(result.count, text.size());
    return result;
}
