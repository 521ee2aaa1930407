#include "byte_block.h"

#include <vector>

std::optional<ByteBlock> byteBlockOf(const std::array<bool, 256>& wanted) {
    for (unsigned shift = 0; shift < 256; shift += 1) {
        bool whole = true;
        std::vector<std::uint8_t> others;
        for (unsigned byte = 0; byte < 256; ++byte) {
            const bool inBlock = ((byte + shift) & 0xC0) == 0xC0;
            whole = whole && (!inBlock || wanted[byte]);
            if (!inBlock && wanted[byte]) {
                others.push_back(static_cast<std::uint8_t>(byte));
            }
        }
        if (whole && others.size() == 2) {
            return ByteBlock{static_cast<std::uint8_t>(shift), {others[0], others[1]}};
        }
    }
    return std::nullopt;
}
