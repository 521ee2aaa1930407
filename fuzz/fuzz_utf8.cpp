// Arbitrary bytes as UTF-8, counted by the fast counter in arbitrary blocks
// and checked against the byte-at-a-time decoder; each kernel's count in
// code pairs held against the decoder on the stretch it takes; the one decoder's mended
// form of the bytes, which counts as they do; and the detector, which takes
// whatever is well-formed UTF-8 beyond ASCII (and no UTF-16), or begins
// with its mark, for UTF-8, and whose early answers are the whole reading's.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "check.h"
#include "count_kernels.h"
#include "encoding_detector.h"
#include "reference.h"
#include "utf8.h"
#include "utf8_counter.h"
#include "utf8_reading.h"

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

    // Each kernel's stretch is well formed, and the decoder goes on after
    // it as if there were no cut.
    std::vector<std::uint32_t> pairs(std::size_t{1} << 16);
    for (const Kernel kernel : runnableKernels()) {
        std::fill(pairs.begin(), pairs.end(), 0);
        const Utf8Stretch stretch =
            countKernelsOf(kernel).utf8Pairs(text.data(), text.size(), pairs.data());
        check(stretch.checked <= text.size());
        const Utf8Codes inStretch = countUtf8CodesReference(text.first(stretch.checked));
        const Utf8Codes rest = countUtf8CodesReference(text.subspan(stretch.checked));
        check(stretch.characters == inStretch.characters);
        check(letterCodesOf(codesOfPairs(pairs)) == letterCodesOf(inStretch.codes));
        check(inStretch.characters + rest.characters == countUtf8CodesReference(text).characters);
        const std::span<const char> taken = text.first(stretch.checked);
        const std::string stretchBytes(taken.begin(), taken.end());
        check(validUtf8(stretchBytes) == stretchBytes);
    }

    const std::string bytes(text.begin(), text.end());
    const std::string mended = validUtf8(bytes);
    check(validUtf8(mended) == mended);
    const LetterCounts mendedCounts = countUtf8Reference(mended);
    check(mendedCounts == expected);

    // Bytes that UTF-16's high bytes could be, and the end of the text,
    // take the other rules first; without them the rules for UTF-8 hold.
    const bool plainOfUtf16 = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return c == '\0' || c == '\x04' || c == '\x1A'; });
    const bool wellFormed = mended == bytes;
    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    if (!plainOfUtf16 && wellFormed && beyondAscii) {
        check(detectEncoding(text, true) == Encoding::utf8);
    }
    if (!plainOfUtf16 && !beyondAscii) {
        check(detectEncoding(text, true) == Encoding::cp1251);  // ASCII reads alike in all
    }
    check(detectEncoding("\xEF\xBB\xBF" + bytes, true) == Encoding::utf8);

    // The detector's early answers are those of the whole reading.
    const Utf8Reading reading = readAsUtf8(text);
    check(readsLikeUtf8(text) == looksLikeUtf8(reading));
    check(readsAsUtf8BeyondDoubt(text, kDecisiveLetters) ==
          (reading.illFormed == 0 && reading.letters >= kDecisiveLetters));
    return 0;
}
