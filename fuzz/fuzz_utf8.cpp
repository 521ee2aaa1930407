// Arbitrary bytes as UTF-8, counted by the fast counter in arbitrary blocks
// and checked against the byte-at-a-time decoder; and the detector, which
// must name an encoding for anything.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "encoding_detector.h"
#include "utf8_counter.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte chooses the block size; the rest is the text.
    const std::size_t block = 1u + data[0] * 7u;
    const std::span<const char> text(reinterpret_cast<const char*>(data + 1), size - 1);
    const LetterCounts expected = countUtf8Reference(text);
    Utf8Counter counter;
    for (std::size_t at = 0; at < text.size(); at += block) {
        counter.add(text.subspan(at, std::min(block, text.size() - at)));
    }
    const LetterCounts counted = counter.finish();
    check(counted.characters == expected.characters);
    check(counted.counts == expected.counts);
    check(expected.characters <= text.size());
    const Encoding detected = detectEncoding(text);
    check(static_cast<std::size_t>(detected) < kEncodings.size());
    return 0;
}
