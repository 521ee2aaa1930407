// The keys typed at the line editor, a character at a time, and the
// signals heard between them: a resize, and a return from Ctrl-Z. Both are
// held back but while a key is awaited, where they interrupt the wait;
// anywhere else they would interrupt a write of the table, which stdio
// then takes for a failure of standard output. Only the dialogue's one
// thread reads keys.
#pragma once

#include <csignal>
#include <cstdio>
#include <memory>

// A key that the keyboard does not send (Ctrl-\ raises SIGQUIT instead):
// readKey hands it on after a resize or a return from Ctrl-Z, so that the
// redraw runs as a line editor's command, with its line and cursor known.
inline constexpr int kRedrawKey = 0x1C;

// While it lives, SIGWINCH and SIGCONT are heard in readKey's wait alone
// (the threads made meanwhile inherit the mask, and hold them back too).
class KeysHeardAlone {
  public:
    KeysHeardAlone();
    ~KeysHeardAlone();
    KeysHeardAlone(const KeysHeardAlone&) = delete;
    KeysHeardAlone& operator=(const KeysHeardAlone&) = delete;

    struct Reading;

  private:
    std::unique_ptr<Reading> reading_;
    struct sigaction previousResize_ {};
    struct sigaction previousContinue_ {};
    sigset_t previousMask_{};
};

// One typed character for libedit (which takes what this returns as a
// whole character), decoded in the user's locale; kRedrawKey after a
// signal; EOF at the end of input or a failed read.
int readKey(FILE*);

// Whether the redraw that readKey last asked for follows a return from
// Ctrl-Z (the shell has left the cursor at the start of a line of its own)
// rather than a resize.
bool redrawFollowsAReturn();

// The error of readKey's last read, 0 for none, and cleared: libedit hands
// a failed read on as the end of the input, and this tells the two apart.
int takenKeyReadError();

// A return from Ctrl-Z that came while the program wrote, held back: the
// question is written after it, below what the shell wrote, so it is taken
// here and nothing is drawn again.
void forgetReturnWhileWriting();
