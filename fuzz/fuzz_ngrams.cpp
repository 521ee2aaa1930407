// Arbitrary bytes in an arbitrary encoding, their letter pairs or triples
// counted in arbitrary blocks through the text-mode rules and, cut into
// pieces counted apart and joined in order, checked against the dictionary
// of substrings; the letters of the same count against the reference; and
// the bit-plane count of the bytes against one increment a byte.
#include <algorithm>
#include <cstdint>
#include <span>

#include "byte_counts.h"
#include "check.h"
#include "count_kernels.h"
#include "encodings.h"
#include "kernel.h"
#include "reference.h"
#include "text_counter.h"
#include "text_mode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte chooses the encoding and the length, the second the
    // block size; the rest is the file.
    const Encoding encoding = kEncodings[data[0] % kEncodings.size()].encoding;
    const unsigned n = 2 + (data[0] / kEncodings.size()) % 2;
    const std::size_t block = 1u + data[1] * 3u;
    const std::span<const char> file(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto expected = countNgramsReference(file, encoding, n);

    // The file in blocks, as a stream counts it.
    TextCounter streamed(encoding, true, n);
    TextModeDecoder decoder(encoding);
    std::vector<char> decoded(block + kTextModeSlack);
    for (std::size_t at = 0; at < file.size(); at += block) {
        const std::span<const char> raw = file.subspan(at, std::min(block, file.size() - at));
        if (isUtf16(encoding)) {
            streamed.add(std::span<const char>(decoded).first(decoder.decode(raw, decoded.data())));
        } else {
            streamed.add(decoder.view(raw));
        }
    }
    streamed.add(std::span<const char>(decoded).first(decoder.finish(decoded.data())));
    const LetterCounts counted = streamed.finish();
    check(ngramDictionary(counted.ngrams) == expected);
    const LetterCounts letters = countFileReference(file, encoding);
    check(counted.counts == letters.counts);
    check(counted.characters == letters.characters);

    // The text in pieces of the block's size (a quarter of the text at
    // least: each piece's counter has a table of its own), cut where
    // nothing runs across, counted apart and joined in order.
    const std::vector<char> text = decodeTextModeReference(file, encoding);
    const std::size_t pieceSize = std::max(block, text.size() / 4 + 1);
    LetterCounts joined;
    for (std::size_t at = 0; at < text.size();) {
        const std::span<const char> rest = std::span<const char>(text).subspan(at);
        std::size_t piece = std::min(pieceSize, rest.size());
        if (piece < rest.size()) {
            const std::size_t cut = lastCleanCut(encoding, rest.first(piece));
            piece = cut == 0 ? rest.size() : cut;
        }
        TextCounter counter(encoding, at == 0, n);
        counter.add(rest.first(piece));
        joined.append(counter.finish());
        at += piece;
    }
    check(ngramDictionary(joined.ngrams) == expected);

    // The file's bytes in a block that the second byte places, counted as
    // bit planes where the processor can, against one increment a byte.
    if (bestKernel() == Kernel::avx512) {
        const auto shift = data[1];
        const ByteBlock bytes{shift,
                              {static_cast<std::uint8_t>(0xBF - shift),
                               static_cast<std::uint8_t>(0xBE - shift)}};  // outside the block
        ByteCounts counts{};
        const std::size_t taken = countKernelsOf(Kernel::avx512)
                                      .byteBlock(file.data(), file.size(), bytes, counts.data());
        check(taken == file.size() - file.size() % 512);
        const ByteCounts all = countBytesReference(file.first(taken));
        for (unsigned byte = 0; byte < 256; ++byte) {
            check(counts[byte] == (bytes.holds(byte) ? all[byte] : 0));
        }
    }
    return 0;
}
