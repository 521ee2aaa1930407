// Arbitrary bytes as a file, decoded at arbitrary block sizes and read whole
// by the analyser, checked against the byte-at-a-time model of the rules.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "analizator.h"
#include "check.h"
#include "reference.h"
#include "text_mode.h"

namespace {

// The first two bytes choose the block sizes; the rest is the file.
void decodeInBlocks(std::span<const std::uint8_t> data, const std::vector<char>& expected) {
    const std::size_t sizes[] = {1u + data[0], 1u + data[1] % 7};
    const auto* file = reinterpret_cast<const char*>(data.data() + 2);
    const std::size_t size = data.size() - 2;
    std::vector<char> text(size + 1);
    TextModeDecoder decoder;
    std::size_t length = 0;
    for (std::size_t offset = 0, i = 0; offset < size; ++i) {
        const std::size_t block = std::min(sizes[i % 2], size - offset);
        length += decoder.decode({file + offset, block}, text.data() + length);
        offset += block;
    }
    length += decoder.finish(text.data() + length);
    text.resize(length);
    check(text == expected);
}

void readWhole(std::span<const char> file, const std::vector<char>& expected) {
    const int descriptor = memfd_create("letterfreq-fuzz", MFD_CLOEXEC);
    check(descriptor >= 0);
    check(write(descriptor, file.data(), file.size()) == static_cast<ssize_t>(file.size()));
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    Analizator analizator;
    analizator.readFile(path.c_str());
    close(descriptor);
    check(std::equal(analizator.text.begin(), analizator.text.end(), expected.begin(),
                     expected.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::span<const char> file(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::vector<char> expected = decodeTextModeReference(file);
    decodeInBlocks({data, size}, expected);
    readWhole(file, expected);
    return 0;
}
