// Reading a regular file in place: the choice of the environment, a mapped
// range against the file's bytes, and a file that shrinks under the mapping,
// which must neither crash the program nor leave zeros in its counts.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <variant>

#include "file_reads.h"
#include "input_file.h"
#include "mapped_range.h"
#include "parallel_counter.h"
#include "reference.h"
#include "stream_counter.h"
#include "temp_dir.h"

namespace {

TEST(FileReads, TheEnvironmentNamesOneOrIsRefused) {
    struct Case {
        const char* forced;
        std::variant<FileReads, std::string> expected;
    };
    const Case cases[] = {
        {nullptr, FileReads::unforced},
        {"", FileReads::unforced},
        {"mapped", FileReads::mapped},
        {"positional", FileReads::positional},
        {"Mapped", "LETTERFREQ_READ: unknown way of reading 'Mapped' (valid: mapped, positional)"},
        {"mmap", "LETTERFREQ_READ: unknown way of reading 'mmap' (valid: mapped, positional)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseFileReads(c.forced), c.expected) << (c.forced ? c.forced : "unset");
    }
}

// CI runs these tests under each LETTERFREQ_READ (see tests/CMakeLists.txt).
TEST(FileReads, MappedAsTheEnvironmentSays) {
    const char* forced = std::getenv("LETTERFREQ_READ");
    const std::string named = forced != nullptr ? forced : "";
    EXPECT_TRUE(fileReadsRefusal().empty());
    EXPECT_EQ(readsMapped(), named == "mapped");
    TempDir dir;
    const InputFile file = InputFile::open(dir.write("some.txt", std::string(5000, 'a')));
    EXPECT_EQ(file.mapped(0, 5000) != nullptr, named == "mapped");
}

std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

// An open descriptor, closed when the object goes.
struct Descriptor {
    explicit Descriptor(const std::string& path) : number(::open(path.c_str(), O_RDONLY)) {}
    ~Descriptor() { ::close(number); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int number;
};

TEST(MappedRange, GivesTheRangesBytesInOrderAcrossWindows) {
    TempDir dir;
    // Over two windows, from and to offsets that are no page's.
    const std::string content = randomBytes((std::size_t{33} << 20) + 123, 3);
    const Descriptor file(dir.write("random.bin", content));
    for (const std::size_t most : {std::size_t{1} << 16, std::size_t{4093}}) {
        const std::uint64_t begin = 4096 + 5;
        const std::uint64_t end = content.size() - 7;
        const std::unique_ptr<MappedRange> range = mapFileRange(file.number, begin, end);
        std::string seen;
        for (std::span<const char> bytes = range->next(most); !bytes.empty();
             bytes = range->next(most)) {
            ASSERT_LE(bytes.size(), most);
            seen.append(bytes.begin(), bytes.end());
        }
        EXPECT_TRUE(seen == content.substr(begin, end - begin)) << most;
    }
}

TEST(MappedRange, AFileThatShrinksIsToldNotASignal) {
    TempDir dir;
    const std::string path = dir.write("shrinks.txt", std::string(std::size_t{8} << 20, '\xE0'));
    const Descriptor file(path);
    const std::unique_ptr<MappedRange> range = mapFileRange(file.number, 0, std::uint64_t{8} << 20);
    EXPECT_EQ(range->next(1 << 16).size(), std::size_t{1} << 16);
    std::filesystem::resize_file(path, 4096);
    // Every page touched: the ones that are gone raise SIGBUS unless caught.
    const auto readAll = [&] {
        std::uint64_t sum = 0;
        for (std::span<const char> bytes = range->next(1 << 16); !bytes.empty();
             bytes = range->next(1 << 16)) {
            for (const char c : bytes) {
                sum += static_cast<unsigned char>(c);
            }
        }
        return sum;
    };
    EXPECT_THROW(readAll(), MappedFileChanged);
}

// Only a window's vanished pages read as zeros: a bus error anywhere else,
// or a SIGBUS sent, ends the program as it would without the handler (once
// read as zeros, or lost). Under a sanitizer its handler, the one before,
// reports it.
TEST(MappedRangeDeathTest, OtherBusErrorsStillEndTheProgram) {
    TempDir dir;
    const std::string path = dir.write("other.txt", std::string(std::size_t{1} << 16, 'a'));
    const Descriptor file(path);
    const std::unique_ptr<MappedRange> range = mapFileRange(file.number, 0, 1 << 16);
    ASSERT_EQ(range->next(1).size(), 1U);  // the handler is installed
    const auto ended = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(
        {
            const void* own = mmap(nullptr, 1 << 16, PROT_READ, MAP_SHARED, file.number, 0);
            std::filesystem::resize_file(path, 0);
            const volatile char* gone = static_cast<const char*>(own) + 8192;
            [[maybe_unused]] const char byte = *gone;  // volatile: read, whatever the use
            std::exit(0);
        },
        ended, "");
    EXPECT_EXIT(
        {
            std::raise(SIGBUS);
            std::exit(0);
        },
        ended, "");
}

// A file whose mapped ranges cut it short after their first block, as
// another process truncating it during the count would.
class ShrinkingFile final : public Readable {
  public:
    ShrinkingFile(std::string path, std::uint64_t shrinkTo)
        : path_(std::move(path)), file_(InputFile::open(path_)), shrinkTo_(shrinkTo) {}
    std::optional<std::uint64_t> size() const override { return file_.size(); }
    std::size_t read(std::span<char> into) override { return file_.read(into); }
    std::size_t readAt(std::span<char> into, std::uint64_t offset) const override {
        return file_.readAt(into, offset);
    }
    std::unique_ptr<MappedRange> mapped(std::uint64_t begin, std::uint64_t end) const override {
        ++mapsMade_;
        return std::make_unique<Shrinking>(mapFileRange(descriptor_.number, begin, end), *this);
    }
    int mapsMade() const { return mapsMade_; }

  private:
    struct Shrinking final : MappedRange {
        Shrinking(std::unique_ptr<MappedRange> range, const ShrinkingFile& file)
            : inner(std::move(range)), owner(file) {}
        std::span<const char> next(std::size_t most) override {
            const std::span<const char> bytes = inner->next(most);
            if (!owner.shrunk_.exchange(true)) {
                std::filesystem::resize_file(owner.path_, owner.shrinkTo_);
            }
            return bytes;
        }
        std::unique_ptr<MappedRange> inner;
        const ShrinkingFile& owner;
    };

    std::string path_;
    InputFile file_;
    Descriptor descriptor_{path_};
    std::uint64_t shrinkTo_;
    mutable std::atomic<int> mapsMade_{0};
    mutable std::atomic<bool> shrunk_{false};
};

TEST(MappedRange, ACountOfAFileThatShrinksIsOfTheFileAsItIsNow) {
    TempDir dir;
    std::mt19937 random(17);
    std::string content((std::size_t{3} << 20) + 999, ' ');
    for (char& c : content) {
        c = static_cast<char>(0xC0 + random() % 64);
    }
    const std::uint64_t shrinkTo = (std::uint64_t{1} << 20) + 77;
    const LetterCounts expected = countFileReference(content.substr(0, shrinkTo), Encoding::cp1251);
    for (const unsigned jobs : {1u, 4u}) {
        const std::string path = dir.write("shrinks.txt", content);
        ShrinkingFile file(path, shrinkTo);
        const ParallelSizes sizes{0, 1 << 18, 1 << 16, 1};
        const LetterCounts counted =
            countParallel(file, {{Encoding::cp1251}}, jobs, {}, sizes).counts;
        EXPECT_GT(file.mapsMade(), 0) << jobs;
        EXPECT_EQ(counted.characters, expected.characters) << jobs << " jobs";
        EXPECT_EQ(counted.counts, expected.counts) << jobs << " jobs";
    }
}

}  // namespace
