#include "byte_block.h"

namespace {

constexpr unsigned kBlockSize = 64;
constexpr unsigned kWantedSize = kBlockSize + 2;

}  // namespace

// The block is the first run of 64 wanted bytes in a row (counting on from
// FF to 00), and the extras the other two. Made once for each encoding at
// a run's start, so a few thousand steps at most: no more than 66 runs
// start, each read for at most 64 bytes.
std::optional<ByteBlock> byteBlockOf(const std::array<bool, 256>& wanted) {
    unsigned count = 0;
    for (const bool is : wanted) {
        count += is ? 1 : 0;
    }
    if (count != kWantedSize) {
        return std::nullopt;
    }
    for (unsigned start = 0; start < 256; ++start) {
        if (!wanted[start] || wanted[(start + 255) % 256]) {
            continue;  // no run starts here
        }
        unsigned run = 1;
        while (run < kBlockSize && wanted[(start + run) % 256]) {
            ++run;
        }
        if (run < kBlockSize) {
            continue;
        }
        ByteBlock block{static_cast<std::uint8_t>((0xC0 + 256 - start) % 256), {}};
        unsigned extras = 0;
        for (unsigned byte = 0; byte < 256; ++byte) {
            if (wanted[byte] && ((byte + block.shift) & 0xC0) != 0xC0) {
                block.extras[extras++] = static_cast<std::uint8_t>(byte);
            }
        }
        return block;
    }
    return std::nullopt;
}
