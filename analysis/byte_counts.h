// How often each of the 256 byte values occurs in a text.
#pragma once

#include <array>
#include <cstdint>
#include <span>

using ByteCounts = std::array<std::uint64_t, 256>;

// The fast count used by the analyser.
ByteCounts countBytes(std::span<const char> text);

// One increment per byte: the reference the fast count is tested against.
ByteCounts countBytesReference(std::span<const char> text);
