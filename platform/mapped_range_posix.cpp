#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "mapped_range.h"
#include "read_failure.h"

namespace {

// Mapped at once, and released once consumed. On a 1 GiB file, windows of
// 4 MiB cost 50 ms of system time, of 64 MiB 14 ms (the page cache's large
// folios map whole on a fault, within one mapping); 16 MiB keeps most of
// that and the resident set within 16 MiB a thread. Releasing a window in
// smaller steps cost more than it saved.
constexpr std::uint64_t kWindow = std::uint64_t{16} << 20;

std::uint64_t pageSize() {
    return static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// The windows mapped now, each its first and one-past-last address (0: a
// free slot), so that the SIGBUS handler tells a vanished page of a mapped
// file from any other bus error. Lock-free, as a handler needs them; a
// slot for each of the most threads that may count at once, and more.
// (A signal handler has no other place to look than state of the process.)
struct WindowSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
std::array<WindowSlot, 2048> windowsMapped;

// The slot taken for the window, or windowsMapped.size() where none is
// free: a vanished page of that window then ends the program, as it would
// have without the handler.
std::size_t noteWindow(const void* window, std::size_t length) {
    const auto begin = reinterpret_cast<std::uintptr_t>(window);
    for (std::size_t slot = 0; slot < windowsMapped.size(); ++slot) {
        std::uintptr_t free = 0;
        if (windowsMapped[slot].begin.compare_exchange_strong(free, begin)) {
            windowsMapped[slot].end.store(begin + length);
            return slot;
        }
    }
    return windowsMapped.size();
}

void forgetWindow(std::size_t slot) {
    if (slot < windowsMapped.size()) {
        windowsMapped[slot].end.store(0);
        windowsMapped[slot].begin.store(0);
    }
}

bool inMappedWindow(std::uintptr_t address) {
    return std::any_of(windowsMapped.begin(), windowsMapped.end(), [&](const WindowSlot& slot) {
        const std::uintptr_t begin = slot.begin.load();
        return begin != 0 && address >= begin && address < slot.end.load();
    });
}

// Read once before the handler is installed: sysconf is not safe in it.
std::uintptr_t pageBytes = 0;
struct sigaction busErrorBefore {};

// A page of a mapped window that is gone (the file shrank under the
// mapping) raises SIGBUS when it is read. Here it reads as zeros instead:
// the handler puts a page of zeros in its place, and the read goes on. The
// change is then seen at the next window or at the range's end (the file's
// size and times differ) and the count is made again; nothing of what was
// read from zeros is kept. Any other bus error goes to the handler that was
// there before, which stays after it (a sanitizer's reports it); where
// there was none, the default ends the program: the faulting read runs
// again under it, and a SIGBUS that was sent is raised again. mmap,
// sigaction and raise are safe in a handler.
void onBusError(int number, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code == BUS_ADRERR && inMappedWindow(address)) {
        void* start = reinterpret_cast<void*>(address & ~(pageBytes - 1));
        if (mmap(start, pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            return;
        }
    }
    if ((busErrorBefore.sa_flags & SA_SIGINFO) != 0) {
        busErrorBefore.sa_sigaction(number, info, context);
        return;
    }
    if (busErrorBefore.sa_handler != SIG_DFL && busErrorBefore.sa_handler != SIG_IGN) {
        busErrorBefore.sa_handler(number);
        return;
    }
    struct sigaction ending {};
    ending.sa_handler = SIG_DFL;
    sigemptyset(&ending.sa_mask);
    sigaction(SIGBUS, &ending, nullptr);
    if (info->si_code <= 0) {
        raise(SIGBUS);  // sent, not a fault: taken once this handler returns
    }
}

void catchVanishedPages() {
    [[maybe_unused]] static const bool installed = [] {
        pageBytes = static_cast<std::uintptr_t>(pageSize());
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &busErrorBefore) == 0;
    }();
}

// What tells that a file has changed: its size, and the times that any
// write or truncation sets.
struct FileState {
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileState& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileState stateOf(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        throw ReadFailure{ReadFailure::Kind::read, errno};
    }
    return {status.st_size, status.st_mtim, status.st_ctim};
}

class PosixMappedRange final : public MappedRange {
  public:
    PosixMappedRange(int descriptor, std::uint64_t begin, std::uint64_t end)
        : descriptor_(descriptor), at_(begin), end_(end), state_(stateOf(descriptor)) {
        catchVanishedPages();
    }
    ~PosixMappedRange() override { release(); }
    PosixMappedRange(const PosixMappedRange&) = delete;
    PosixMappedRange& operator=(const PosixMappedRange&) = delete;

    std::span<const char> next(std::size_t most) override {
        if (unread_.empty()) {
            release();
            if (!(stateOf(descriptor_) == state_)) {
                throw MappedFileChanged{};
            }
            if (at_ >= end_) {
                return {};
            }
            mapWindow();
        }
        const std::span<const char> bytes = unread_.first(std::min(most, unread_.size()));
        unread_ = unread_.subspan(bytes.size());
        return bytes;
    }

  private:
    void mapWindow() {
        const std::uint64_t start = at_ & ~(pageSize() - 1);
        const std::uint64_t stop = std::min(start + kWindow, end_);
        length_ = static_cast<std::size_t>(stop - start);
        void* window =
            mmap(nullptr, length_, PROT_READ, MAP_PRIVATE, descriptor_, static_cast<off_t>(start));
        if (window == MAP_FAILED) {
            throw ReadFailure{ReadFailure::Kind::read, errno};
        }
        window_ = window;
        slot_ = noteWindow(window_, length_);
        madvise(window_, length_, MADV_SEQUENTIAL);
        unread_ = std::span<const char>(static_cast<const char*>(window_), length_)
                      .subspan(static_cast<std::size_t>(at_ - start));
        at_ = stop;
        // The next window's pages read from the disk while this one is counted.
        if (stop < end_) {
            posix_fadvise(descriptor_, static_cast<off_t>(stop),
                          static_cast<off_t>(std::min(kWindow, end_ - stop)), POSIX_FADV_WILLNEED);
        }
    }

    void release() {
        if (window_ != nullptr) {
            forgetWindow(slot_);  // first: the addresses may be mapped again at once
            munmap(window_, length_);
            window_ = nullptr;
        }
        unread_ = {};
    }

    int descriptor_;
    std::uint64_t at_;  // where the next window starts
    std::uint64_t end_;
    FileState state_;
    void* window_ = nullptr;
    std::size_t length_ = 0;
    std::size_t slot_ = 0;  // in windowsMapped
    std::span<const char> unread_;
};

}  // namespace

std::unique_ptr<MappedRange> mapFileRange(int descriptor, std::uint64_t begin, std::uint64_t end) {
    return std::make_unique<PosixMappedRange>(descriptor, begin, end);
}
