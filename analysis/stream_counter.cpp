#include "stream_counter.h"

#include <vector>

#include "text_mode.h"

namespace {

// Small enough that the block, its decoded copy and the pair table stay in
// L2 between the read, the decoding and the count: 64 KiB took 0.40 s on
// 1 GiB where 128 KiB to 1 MiB took 0.71 s.
constexpr std::size_t kBlockSize = std::size_t{1} << 16;

}  // namespace

LetterCounts countStream(InputFile& file, const ReadProgress& progress) {
    const std::uint64_t size = file.size().value_or(0);
    std::vector<char> block(kBlockSize);
    std::vector<char> text(kBlockSize + 1);
    TextModeDecoder decoder;
    ByteCounter counter;
    std::uint64_t characters = 0;
    std::uint64_t bytesRead = 0;
    while (!decoder.ended()) {
        const std::size_t got = file.read(block);
        if (got == 0) {
            break;
        }
        bytesRead += got;
        const std::size_t decoded = decoder.decode(std::span(block).first(got), text.data());
        counter.add(std::span(text).first(decoded));
        characters += decoded;
        if (progress) {
            progress(bytesRead, size);
        }
    }
    const std::size_t held = decoder.finish(text.data());
    counter.add(std::span(text).first(held));
    characters += held;
    return lettersOf(counter.counts(), characters);
}
