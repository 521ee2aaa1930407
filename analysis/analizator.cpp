#include "analizator.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "byte_counts.h"
#include "input_file.h"
#include "messages.h"
#include "text_mode.h"

namespace {

// Large enough to make system calls rare, small enough to stay in cache
// between the read and the decoding.
constexpr std::size_t kBlockSize = std::size_t{128} << 10;

// Every step rounds to single precision. An empty text has no shares to
// speak of; 0 reads better than the NaN that 0/0 gives.
float shareOf(std::uint64_t count, std::size_t length) {
    if (length == 0) {
        return 0.0f;
    }
    return static_cast<float>(count) * 100.0f / static_cast<float>(length);
}

void makeRoom(TextBuffer& text, std::size_t needed) {
    if (text.size() < needed) {
        text.resize(needed);
    }
}

TextBuffer readText(InputFile& fin) {
    TextBuffer text;
    std::size_t blockSize = kBlockSize;
    if (const std::optional<std::uint64_t> size = fin.size()) {
        if (*size >= text.max_size()) {
            throw std::bad_alloc();
        }
        text.reserve(static_cast<std::size_t>(*size) + 1);  // the text is never longer
        blockSize = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, *size + 1));
    }
    std::vector<char> block(blockSize);
    TextModeDecoder decoder;
    std::size_t length = 0;
    while (!decoder.ended()) {
        const std::optional<std::size_t> got = fin.read(block);
        if (!got) {
            throwMessage(kReadFailed);
        }
        if (*got == 0) {
            break;
        }
        makeRoom(text, length + *got + 1);
        length += decoder.decode(std::span(block).first(*got), text.data() + length);
    }
    makeRoom(text, length + 1);
    length += decoder.finish(text.data() + length);
    text.resize(length);
    return text;
}

}  // namespace

void Analizator::readFile(const char* path) {
    std::optional<InputFile> fin = InputFile::open(path);
    if (!fin) {
        throwMessage(kOpenFailed);
    }
    try {
        text = readText(*fin);
    } catch (const std::bad_alloc&) {
        throwMessage(kOutOfMemory);
    } catch (const std::length_error&) {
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
