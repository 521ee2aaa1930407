#include "stream_counter.h"

#include <cstring>
#include <utility>

#include "encoding_detector.h"
#include "text_blocks.h"

Encoding chooseEncoding(EncodingChoice choice, std::span<const char> start) {
    if (choice.given) {
        return *choice.given;
    }
    const void* end = std::memchr(start.data(), '\x1A', start.size());
    return detectEncoding(
        end ? start.first(static_cast<std::size_t>(static_cast<const char*>(end) - start.data()))
            : start);
}

std::size_t readFirstBlock(Readable& file, std::span<char> block) {
    std::size_t filled = 0;
    while (filled < block.size()) {
        const std::size_t got = file.read(block.subspan(filled));
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

StreamCount countStream(Readable& file, EncodingChoice choice, const ReadProgress& progress) {
    const std::uint64_t size = file.size().value_or(0);
    TextModeBlocks blocks;
    // The encoding is told from the first block, filled even where a pipe
    // hands the text over in smaller pieces.
    std::size_t first = readFirstBlock(file, blocks.raw());
    StreamCount result;
    result.detected = !choice.given;
    result.encoding = chooseEncoding(choice, std::span<const char>(blocks.raw()).first(first));
    TextCounter counter(result.encoding);
    std::uint64_t bytesRead = 0;
    countBlocks(blocks, counter, [&](std::span<char> into) {
        const std::size_t got = first != 0 ? std::exchange(first, 0) : file.read(into);
        bytesRead += got;
        if (progress) {
            progress(bytesRead, size);
        }
        return got;
    });
    result.counts = counter.finish();
    return result;
}
