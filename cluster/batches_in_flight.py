"""The batches of a corpus job sent to the cluster as the walk cuts them, a
few at a time, and their documents written to disk as they arrive: the
client holds the batches in flight and, of each one sent, its first file
and its count of files (what names it in a message), never the corpus's
list."""
import os
import uuid

from distributed import as_completed
from distributed.comm.core import CommClosedError

import batch_messages
import corpus_batches
from translation import ngettext

# On a terminal, back to the start of the line of progress, and blank it.
CLEAR_LINE = b"\r\x1b[K"

# Batches sent and not yet taken: at least this many, and two for each
# thread of the cluster's workers, so that a worker never waits while the
# client writes a document; each holds its names on the client until taken.
LEAST_IN_FLIGHT = 4


def in_flight_bound(client, bound=LEAST_IN_FLIGHT):
    """The bound for the cluster's threads now, or `bound` where the
    scheduler cannot say: lost, it is told by the batches in flight."""
    try:
        return max(LEAST_IN_FLIGHT, 2 * sum(client.nthreads().values()))
    except CommClosedError:
        return bound


def is_terminal(err):
    return hasattr(err, "isatty") and err.isatty()


class Messages:
    """Standard error, with the job's line of progress when it is a
    terminal: each message blanks that line first, so that it starts a line
    of its own, whether it is the walk's, letterfreq's or the job's."""

    def __init__(self, err):
        self.err, self.on_terminal, self.progress_shown = err, is_terminal(err), False

    def write(self, data):
        if data and self.progress_shown:
            self.err.write(CLEAR_LINE)
            self.progress_shown = False
        self.err.write(data)

    def flush(self):
        self.err.flush()

    def show_progress(self, line):
        self.err.write(os.fsencode(f"\r{line}"))
        self.err.flush()
        self.progress_shown = True

    def end_progress(self):
        if self.on_terminal:
            self.err.write(CLEAR_LINE)
        self.progress_shown = False


class Counting:
    """The batches sent, the worst status of those taken, and the progress."""

    def __init__(self, folder, messages):
        self.folder, self.messages = folder, messages
        # By number, each batch sent: (its first file, its count of files).
        self.sent = []
        # By key, each batch not yet taken: (its number, its bytes).
        self.in_flight = {}
        self.sent_bytes = self.taken_bytes = self.taken = self.status = 0

    def send(self, future, names, size):
        self.in_flight[future.key] = (len(self.sent), size)
        self.sent.append((names[0], len(names)))
        self.sent_bytes += size

    def take(self, future):
        """Its document to disk, its messages to standard error."""
        number, size = self.in_flight.pop(future.key)
        document, messages, returncode = future.result()
        future.release()
        with open(batch_messages.document_path(self.folder, number), "wb") as f:
            f.write(document)
        self.messages.write(messages)
        self.status = max(self.status, returncode)
        self.taken += 1
        self.taken_bytes += size
        if self.messages.on_terminal:
            # Of the batches cut so far: the listing may not have ended.
            line = ngettext("%(done)d/%(all)d batch, %(read).0f of %(size).0f MiB",
                            "%(done)d/%(all)d batches, %(read).0f of %(size).0f MiB",
                            len(self.sent)) % {"done": self.taken, "all": len(self.sent),
                                               "read": self.taken_bytes / 2**20,
                                               "size": self.sent_bytes / 2**20}
            self.messages.show_progress(line)


def count_batches(client, letterfreq, count_options, batches, folder, messages):
    """Sends the batches (an iterable of (names, bytes)) as they come, with
    at most in_flight_bound of them not yet taken, and writes each one's
    document to folder (batch_messages.document_path) as it arrives.
    Returns each batch's (first file, count of files), by number, and the
    worst status of their counts."""
    # Keys of this job's own: two clients with the same process number (in
    # containers, say) would share each other's batches on one scheduler.
    job = uuid.uuid4().hex
    counting = Counting(folder, messages)
    arrived = as_completed()
    bound = in_flight_bound(client)
    for names, size in batches:
        if len(counting.in_flight) >= bound:
            bound = in_flight_bound(client, bound)  # workers may have come or gone
        while len(counting.in_flight) >= bound:
            counting.take(next(arrived))
        # As bytes: a worker in another locale would encode the names otherwise.
        future = client.submit(corpus_batches.count_batch, letterfreq, count_options,
                               [os.fsencode(name) for name in names],
                               key=f"letterfreq-batch-{len(counting.sent)}-{job}", retries=2)
        counting.send(future, names, size)
        arrived.add(future)
    for future in arrived:
        counting.take(future)
    messages.end_progress()
    return counting.sent, counting.status
