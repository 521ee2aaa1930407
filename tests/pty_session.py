# The program on a pseudo-terminal of its own, for the system tests that
# need the terminal itself (its hang-up, its signals, the bytes its keys
# send) rather than a screen, which tmux_session.sh reads.
import os
import pty
import select
import signal
import subprocess
import time


class PtySession:
    """The program started in a new session on a pseudo-terminal.

    `stderr` is a file to write standard error to, or None for the
    terminal. A hang-up is not heard when `ignore_hangup` is set, so that
    the program meets the terminal's end in its reads alone."""

    def __init__(self, program, args=(), env=None, cwd=None, stderr=None,
                 ignore_hangup=False):
        self.master, slave = pty.openpty()
        environment = {"TERM": "xterm", "PATH": os.environ["PATH"]}
        environment.update(env or {})

        def in_new_session():
            os.setsid()
            if ignore_hangup:
                signal.signal(signal.SIGHUP, signal.SIG_IGN)

        self.process = subprocess.Popen(
            [program, *args], stdin=slave, stdout=slave,
            stderr=slave if stderr is None else stderr, cwd=cwd, env=environment,
            preexec_fn=in_new_session)
        os.close(slave)
        self.closed = False

    def some(self, size=4096, seconds=0.1):
        """What the program wrote within `seconds`, b"" for nothing, None
        once it has ended (the terminal then reads EIO)."""
        try:
            if select.select([self.master], [], [], seconds)[0]:
                return os.read(self.master, size)
            return b""
        except OSError:
            return None

    def read(self, until, seconds=10):
        """What the program wrote until it wrote `until` (bytes), it ended,
        or `seconds` passed."""
        shown = b""
        deadline = time.time() + seconds
        while until not in shown and time.time() < deadline:
            got = self.some()
            if got is None:
                break
            shown += got
        return shown

    def write(self, keys):
        os.write(self.master, keys)

    def hang_up(self):
        os.close(self.master)
        self.closed = True

    def finish(self, answer=b"0\r", seconds=10):
        """The program's status once it has ended, after `answer` if it
        still runs; a text saying so if it did not end."""
        if self.process.poll() is None and not self.closed:
            self.write(answer)
        try:
            status = self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            status = "none: it did not end"
        if not self.closed:
            self.hang_up()
        return status
