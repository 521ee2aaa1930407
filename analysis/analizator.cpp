#include "analizator.h"

#include <algorithm>
#include <new>
#include <optional>

#include "byte_counts.h"
#include "input_file.h"
#include "messages.h"
#include "text_reader.h"

namespace {

// Every step rounds to single precision. An empty text has no shares to
// speak of; 0 reads better than the NaN that 0/0 gives.
float shareOf(std::uint64_t count, std::size_t length) {
    if (length == 0) {
        return 0.0f;
    }
    return static_cast<float>(count) * 100.0f / static_cast<float>(length);
}

}  // namespace

void Analizator::readFile(const char* path) {
    std::optional<InputFile> fin = InputFile::open(path);
    if (!fin) {
        throwMessage(kOpenFailed);
    }
    text = TextBuffer();  // the old text goes before the new one comes
    try {
        text = readText(*fin);
    } catch (const std::bad_alloc&) {
        throwMessage(kOutOfMemory);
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
