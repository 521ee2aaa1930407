#include "analizator.h"

#include <algorithm>
#include <new>

#include "held_text_counter.h"
#include "input_file.h"
#include "processors.h"
#include "read_failure.h"
#include "text_counter.h"
#include "text_reader.h"

void Analizator::readFile(const std::filesystem::path& path, const ReadProgress& progress) {
    InputFile fin = InputFile::open(path);
    text = TextBuffer();  // the old text goes before the new one comes
    try {
        HeldText held = readText(fin, choice_, progress);
        text = std::move(held.text);
        encoding_ = held.encoding;
    } catch (const std::bad_alloc&) {
        throw ReadFailure{ReadFailure::Kind::memory, 0};
    }
}

std::vector<STAT>& Analizator::analyze() {
    // On every processor unless told other: the count of a text held in
    // memory is most of the dialogue's time after the read.
    counts_ = countHeldText(std::span<const char>(text.data(), text.size()), encoding_,
                            ngramLength_, jobs_ != 0 ? jobs_ : availableProcessors());
    std::vector<STAT> fresh;
    fresh.reserve(kLetters.size());
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        fresh.push_back({static_cast<char>(kLetters[i].cp1251), counts_.counts[i],
                         shareOf(counts_.counts[i], counts_.characters)});
    }
    stats = std::move(fresh);
    return stats;
}

STAT Analizator::countLetter(char letter) const {
    STAT result;
    result.letter = letter;
    result.count = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), letter));
    result.share = shareOf(result.count, text.size());
    return result;
}
