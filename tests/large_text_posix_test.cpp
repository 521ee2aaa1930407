// Texts held in memory of more than 2^32 bytes, where a 32-bit counter
// would wrap: made of one 64 MiB file of letters mapped again and again
// into one stretch of addresses, so that they take 64 MiB of memory.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <span>

#include "encodings.h"
#include "letters.h"
#include "text_counter.h"

namespace {

constexpr std::size_t kPiece = std::size_t{64} << 20;
constexpr std::size_t kPieces = 65;  // 4.06 GiB: past 2^32 bytes

// The same piece of text `pieces` times over, read-only; unmapped on
// destruction.
class RepeatedText {
  public:
    RepeatedText(char byte, std::size_t pieces) : size_(kPiece * pieces) {
        const int file = memfd_create("letterfreq-repeated", 0);
        if (file < 0 || ftruncate(file, static_cast<off_t>(kPiece)) != 0) {
            return;
        }
        void* piece = mmap(nullptr, kPiece, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (piece != MAP_FAILED) {
            std::memset(piece, byte, kPiece);
            munmap(piece, kPiece);
            void* whole = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            bool mapped = whole != MAP_FAILED;
            for (std::size_t i = 0; mapped && i < pieces; ++i) {
                mapped = mmap(static_cast<char*>(whole) + i * kPiece, kPiece, PROT_READ,
                              MAP_SHARED | MAP_FIXED, file, 0) != MAP_FAILED;
            }
            if (mapped) {
                start_ = static_cast<const char*>(whole);
            } else if (whole != MAP_FAILED) {
                munmap(whole, size_);
            }
        }
        close(file);
    }
    ~RepeatedText() {
        if (start_ != nullptr) {
            munmap(const_cast<char*>(start_), size_);
        }
    }
    RepeatedText(const RepeatedText&) = delete;
    RepeatedText& operator=(const RepeatedText&) = delete;

    bool made() const { return start_ != nullptr; }
    std::span<const char> text() const { return {start_, size_}; }

  private:
    std::size_t size_;
    const char* start_ = nullptr;
};

// The dialogue counts its whole text as one block: each count of letters
// and of pairs must hold the text's full size.
TEST(LargeText, CountsPastFourGibibytesDoNotWrap) {
    const RepeatedText repeated('\xE0', kPieces);  // а in Windows-1251
    if (!repeated.made()) {
        GTEST_SKIP() << "no room to map 4 GiB of addresses";
    }
    const std::uint64_t size = repeated.text().size();
    for (const unsigned ngramLength : {1u, 2u}) {
        SCOPED_TRACE(ngramLength);
        const LetterCounts counts = countText(repeated.text(), Encoding::cp1251, ngramLength);
        EXPECT_EQ(counts.characters, size);
        EXPECT_EQ(counts.counts[letterOfCodePoint(U'а')], size);
        if (ngramLength == 2) {
            ASSERT_EQ(counts.ngrams.length, 2u);
            EXPECT_EQ(counts.ngrams.counts[0], size - 1);  // аа, the first pair of the table
        }
    }
}

}  // namespace
