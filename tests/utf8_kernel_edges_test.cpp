// The UTF-8 kernels on texts built to break them: each form of UTF-8 at the
// edges of its ranges, and each thing that is no UTF-8, at every offset of
// two chunks and across the edge of the AVX-512 kernel's pieces, in
// fillers of ASCII, of letters, of Ё and ё alone and of two-byte forms that
// are no letter. Each kernel must take exactly the longest stretch that its
// chunks allow, and count it as the decoder does.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "count_kernels.h"
#include "reference.h"
#include "utf8_chunks.h"
#include "utf8_counter.h"

namespace {

unsigned byteAt(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]);
}

// The length of the form that `lead` opens, 0 for a byte that opens none.
std::size_t formLength(unsigned lead) {
    return lead < 0x80                    ? 1
           : lead >= 0xC2 && lead <= 0xDF ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}

// Where the text stops being the start of any well-formed UTF-8 (its size
// if it never does: a form cut by the end could still go on).
std::size_t firstWrongByte(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const unsigned lead = byteAt(text, at);
        const std::size_t length = formLength(lead);
        if (length == 0) {
            return at;
        }
        const unsigned lower = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned upper = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        for (std::size_t k = 1; k < length; ++k) {
            if (at + k == text.size()) {
                return text.size();
            }
            const unsigned next = byteAt(text, at + k);
            if (next < (k == 1 ? lower : 0x80) || next > (k == 1 ? upper : 0xBF)) {
                return at + k;
            }
        }
        at += length;
    }
    return text.size();
}

// The longest stretch at the start that is well formed in whole chunks of
// `width` bytes (1: in characters) and ends between characters, of a text
// that is well formed up to `wrong`.
std::size_t longestStretch(std::string_view text, std::size_t wrong, std::size_t width) {
    const std::size_t chunked = wrong / width * width;
    std::size_t at = 0;
    while (at < chunked && at + formLength(byteAt(text, at)) <= chunked) {
        at += formLength(byteAt(text, at));
    }
    return at;
}

std::size_t chunkWidth(Kernel kernel) {
    switch (kernel) {
        case Kernel::scalar:
            return 1;
        case Kernel::sse2:
            return 32;
        case Kernel::avx2:
        case Kernel::avx512:
            return 64;
    }
    return 0;
}

// Every form, well formed or not, that a chunk's check must weigh: the
// second bytes after E0, ED, F0 and F4 at both edges of their ranges, the
// bytes that UTF-8 never has, lone continuations and forms cut short.
constexpr std::array<std::string_view, 34> kForms = {
    "\xC2\x80", "\xDF\xBF", "\xD0\x81", "\xD1\x91", "\xD0\x80", "\xD1\xBF", "\xE0\xA0\x80",
    "\xE0\xBF\xBF", "\xED\x80\x80", "\xED\x9F\xBF", "\xEF\xBF\xBF", "\xE2\x80\x94",
    "\xF0\x90\x80\x80", "\xF0\xBF\xBF\xBF", "\xF4\x80\x80\x80", "\xF4\x8F\xBF\xBF",
    "\xF3\xBF\xBF\xBF",
    // Not UTF-8.
    "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
    "\xC0\x80", "\xC1\xBF", "\xF5\x80\x80\x80", "\xF8", "\xFF", "\x80", "\xBF", "\xC2", "\xE2\x80",
    "\xF0\x9F\x98", "\xD0\x90\x80", "\xC2\xC2\x80"};

// ASCII, letters, Ё and ё alone, two-byte forms that are no letter (Ѐ, ѐ),
// and letters out of step with the chunks.
constexpr std::array<std::string_view, 5> kFillers = {"a", "\xD1\x8F", "\xD0\x81\xD1\x91",
                                                      "\xD0\x80\xD1\x90", "\xD0\x90 "};

std::string filled(std::string_view filler, std::size_t size) {
    std::string text;
    while (text.size() + filler.size() <= size) {
        text += filler;
    }
    text.resize(size, 'a');
    return text;
}

// What follows the form: nothing, less than a chunk, a whole chunk.
constexpr std::array<std::size_t, 3> kAfter = {0, 3, 64};

// Offsets over two chunks and around the end of the first piece.
std::vector<std::size_t> formOffsets() {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at <= 130; ++at) {
        offsets.push_back(at);
    }
    for (std::size_t at = kUtf8Piece - 6; at <= kUtf8Piece + 6; ++at) {
        offsets.push_back(at);
    }
    return offsets;
}

// What one kernel took of all the texts of a form, and what it should have.
struct FormCodes {
    std::vector<std::uint32_t> pairs = std::vector<std::uint32_t>(std::size_t{1} << 16);
    std::array<std::uint64_t, 256> written{};
    std::array<std::uint64_t, 256> expected{};
};

TEST(Utf8KernelEdges, EachTakesTheLongestStretchOfWholeChunksAndCountsIt) {
    const std::vector<Kernel> kernels = runnableKernels();
    for (const std::string_view filler : kFillers) {
        for (std::size_t formIndex = 0; formIndex < kForms.size(); ++formIndex) {
            const std::string_view form = kForms[formIndex];
            // The codes of a form's texts add up in one table a kernel.
            std::vector<FormCodes> taken(kernels.size());
            for (const std::size_t offset : formOffsets()) {
                for (const std::size_t after : kAfter) {
                    const std::string text =
                        filled(filler, offset) + std::string(form) + filled(filler, after);
                    const std::size_t wrong = firstWrongByte(text);
                    // The decoder's count of the stretches that the kernels took.
                    std::size_t counted = text.size() + 1;
                    Utf8Codes expected;
                    for (std::size_t k = 0; k < kernels.size(); ++k) {
                        // Written only for a failure.
                        const auto what = [&] {
                            return ::testing::Message()
                                   << "kernel " << static_cast<int>(kernels[k]) << " filler "
                                   << filler.size() << " form " << formIndex << " at " << offset
                                   << " then " << after;
                        };
                        const CountKernels& kernel = countKernelsOf(kernels[k]);
                        const Utf8Stretch stretch =
                            kernel.utf8Pairs(text.data(), text.size(), taken[k].pairs.data());
                        ASSERT_EQ(stretch.checked,
                                  longestStretch(text, wrong, chunkWidth(kernels[k])))
                            << what();
                        if (stretch.checked != counted) {
                            counted = stretch.checked;
                            expected =
                                countUtf8CodesReference(std::string_view(text).substr(0, counted));
                        }
                        ASSERT_EQ(stretch.characters, expected.characters) << what();
                        for (std::size_t code = 0; code < 256; ++code) {
                            taken[k].expected[code] += expected.codes[code];
                        }
                        if (kernels[k] == Kernel::scalar) {
                            continue;
                        }
                        std::vector<char> codes(text.size() / 2 + 16);
                        const Utf8Stretch chunks =
                            kernel.utf8Chunks(text.data(), text.size(), codes.data());
                        ASSERT_EQ(chunks.checked, stretch.checked) << what();
                        ASSERT_EQ(chunks.characters, stretch.characters) << what();
                        for (std::size_t at = 0; at < (chunks.checked + 1) / 2; ++at) {
                            ++taken[k].written[static_cast<unsigned char>(codes[at])];
                        }
                    }
                }
            }
            for (std::size_t k = 0; k < kernels.size(); ++k) {
                const auto what = ::testing::Message()
                                  << "kernel " << static_cast<int>(kernels[k]) << " filler "
                                  << filler.size() << " form " << formIndex;
                ASSERT_EQ(letterCodesOf(codesOfPairs(taken[k].pairs)),
                          letterCodesOf(taken[k].expected))
                    << what;
                if (kernels[k] != Kernel::scalar) {
                    taken[k].written[0] = 0;
                    ASSERT_EQ(taken[k].written, taken[k].expected) << what;
                }
            }
        }
    }
}

}  // namespace
