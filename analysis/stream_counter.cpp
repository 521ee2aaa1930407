#include "stream_counter.h"

#include <optional>
#include <vector>

#include "encoding_detector.h"
#include "text_counter.h"
#include "text_mode.h"

namespace {

// Small enough that the block, its decoded copy and the pair table stay in
// L2 between the read, the decoding and the count: 64 KiB took 0.40 s on
// 1 GiB where 128 KiB to 1 MiB took 0.71 s.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

}  // namespace

std::size_t readFirstBlock(InputFile& file, std::span<char> block) {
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

StreamCount countStream(InputFile& file, EncodingChoice choice, const ReadProgress& progress) {
    const std::uint64_t size = file.size().value_or(0);
    std::vector<char> block(kBlockSize);
    std::vector<char> text(kBlockSize + 1);
    TextModeDecoder decoder;

    // The encoding is told from the first block, filled even where a pipe
    // hands the text over in smaller pieces.
    std::size_t got = readFirstBlock(file, block);
    std::uint64_t bytesRead = got;
    std::size_t decoded = decoder.decode(std::span(block).first(got), text.data());
    StreamCount result;
    result.detected = !choice.encoding;
    result.encoding = choice.encoding.value_or(detectEncoding(std::span(text).first(decoded)));
    TextCounter counter(result.encoding);
    for (;;) {
        counter.add(std::span(text).first(decoded));
        if (progress) {
            progress(bytesRead, size);
        }
        if (got == 0 || decoder.ended()) {
            break;
        }
        got = file.read(block);
        bytesRead += got;
        decoded = decoder.decode(std::span(block).first(got), text.data());
    }
    counter.add(std::span(text).first(decoder.finish(text.data())));
    result.counts = counter.finish();
    return result;
}
