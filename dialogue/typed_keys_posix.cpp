#include "typed_keys.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "carried_bytes.h"
#include "terminal_line.h"

namespace {

// Set by the SIGWINCH and SIGCONT handlers (a resize, or a return from
// Ctrl-Z, after which the shell has written on the screen): a signal
// handler has nowhere else to say it.
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t continued = 0;

void noteResize(int) {
    resized = 1;
}

void noteContinue(int) {
    continued = 1;
}

}  // namespace

// What the key reader keeps between keys, while a KeysHeardAlone lives.
struct KeysHeardAlone::Reading {
    // The signals' mask while a key is awaited, the only time that the two
    // are let in.
    sigset_t waitMask{};
    // Which of the two the redraw that the key reader asks for follows.
    bool redrawAfterContinue = false;
    // The error of the last read, 0 for none.
    int readError = 0;
    // The bytes read and not yet handed to libedit: a character begun, or
    // what followed a byte that began none.
    std::string unread;
};

namespace {

// The reading of the KeysHeardAlone that lives: libedit's key reader is a
// function of no context. Only the dialogue's thread reads keys.
KeysHeardAlone::Reading* reading = nullptr;

// The first byte of `unread` alone, as itself or as its carrier: one that
// begins no character, or one of a character that the input ended in.
int keyOfCutByte() {
    std::string& unread = reading->unread;
    const auto byte = static_cast<unsigned char>(unread.front());
    unread.erase(0, 1);
    return carriesBytes() ? static_cast<int>(carrierOf(byte)) : int{byte};
}

// The next typed character in `unread`, decoded in the user's locale; a
// byte that begins none as itself, or as its carrier in UTF-8, where
// libedit would write it back as another character. Nothing while the
// character is cut short.
std::optional<int> keyOfUnread() {
    std::string& unread = reading->unread;
    std::mbstate_t state{};
    wchar_t wide = 0;
    const std::size_t length = std::mbrtowc(&wide, unread.data(), unread.size(), &state);
    if (length == static_cast<std::size_t>(-2)) {
        return std::nullopt;
    }
    // A carrier typed is carried byte by byte, so that it comes back itself.
    if (length == static_cast<std::size_t>(-1) ||
        (carriesBytes() && isCarrier(static_cast<char32_t>(wide)))) {
        return keyOfCutByte();
    }
    unread.erase(0, std::max<std::size_t>(length, 1));  // a NUL is 0 bytes long to mbrtowc
    return static_cast<int>(wide);
}

}  // namespace

KeysHeardAlone::KeysHeardAlone() : reading_(std::make_unique<Reading>()) {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGWINCH);
    sigaddset(&held, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &held, &previousMask_);
    reading_->waitMask = previousMask_;
    sigdelset(&reading_->waitMask, SIGWINCH);
    sigdelset(&reading_->waitMask, SIGCONT);
    reading = reading_.get();
    struct sigaction resize {};
    resize.sa_handler = noteResize;  // no SA_RESTART: the wait returns to see it
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, &previousResize_);
    struct sigaction resume = resize;
    resume.sa_handler = noteContinue;
    sigaction(SIGCONT, &resume, &previousContinue_);
}

KeysHeardAlone::~KeysHeardAlone() {
    reading = nullptr;
    sigaction(SIGCONT, &previousContinue_, nullptr);
    sigaction(SIGWINCH, &previousResize_, nullptr);
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

int readKey(FILE*) {
    if (reading == nullptr) {
        return EOF;
    }
    std::string& unread = reading->unread;
    for (;;) {
        if (resized != 0 || continued != 0) {
            reading->redrawAfterContinue = continued != 0;
            resized = 0;
            continued = 0;
            return kRedrawKey;
        }
        if (!unread.empty()) {
            if (const auto key = keyOfUnread()) {
                return *key;
            }
        }
        fd_set typed;
        FD_ZERO(&typed);
        FD_SET(STDIN_FILENO, &typed);
        if (pselect(STDIN_FILENO + 1, &typed, nullptr, nullptr, nullptr, &reading->waitMask) < 0) {
            if (errno == EINTR) {
                continue;
            }
            reading->readError = errno;
            unread.clear();
            return EOF;
        }
        char byte = 0;
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 0 && !unread.empty()) {
            return keyOfCutByte();  // the end comes after what was typed
        }
        if (got == 0 || (got < 0 && errno != EINTR)) {
            reading->readError = got < 0 ? errno : 0;
            unread.clear();
            return EOF;
        }
        if (got > 0) {
            unread.push_back(byte);
        }
    }
}

bool redrawFollowsAReturn() {
    return reading != nullptr && std::exchange(reading->redrawAfterContinue, false);
}

int takenKeyReadError() {
    return reading != nullptr ? std::exchange(reading->readError, 0) : 0;
}

void forgetReturnWhileWriting() {
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1) {
        sigset_t returned;
        sigemptyset(&returned);
        sigaddset(&returned, SIGCONT);
        int taken = 0;
        sigwait(&returned, &taken);
    }
}
