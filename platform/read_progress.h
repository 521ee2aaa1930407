// Told after each block read: the bytes read so far and the file's size (0
// when unknown), so that a long read can show how far it has come.
#pragma once

#include <cstdint>
#include <functional>

using ReadProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t fileSize)>;
