"""The corpus job on a Dask client: letterfreq's options checked, the batches
sent to the workers, their documents written to disk as they arrive and
merged by letterfreq."""
import asyncio
import concurrent.futures
import errno
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import cloudpickle
from distributed.scheduler import KilledWorker

import batch_messages
import batches_in_flight
import corpus_batches
import corpus_files
from corpus_files import PROGRAM, USAGE_ERROR
from quoted_names import shown
from translation import _

# The options of letterfreq's own that the job passes on: to the count
# (the encoding, the n-grams) and to the merge (the n-grams, the view and
# the format). --top goes to the merge alone: a batch keeps every n-gram, so
# that the total stays exact.
COUNT_OPTIONS = ("encoding", "ngrams")
MERGE_OPTIONS = ("ngrams", "top", "sort", "ignore_case", "share", "chart", "compare", "format")

# A worker started apart from this folder cannot import the batch code; sent
# by value, it needs only letterfreq.
cloudpickle.register_pickle_by_value(corpus_batches)


def letterfreq_options(arguments, names):
    options = []
    for name in names:
        value = getattr(arguments, name)
        flag = "--" + name.replace("_", "-")
        if value is True:
            options.append(flag)
        elif value not in (None, False):
            options.append(f"{flag}={value}")
    return options


def check_options(arguments, err):
    """letterfreq's own verdict on the options, before any work: 0, 2 for a
    wrong one, or 1 for --compare's FILE that cannot be compared with.
    --merge takes all of them, --format too, with an empty list of names
    (read from standard input, as the job's merge reads its list, where
    --compare=- would read it too)."""
    options = letterfreq_options(arguments, COUNT_OPTIONS + MERGE_OPTIONS)
    names = "-" if arguments.compare == "-" else os.devnull
    try:
        done = subprocess.run([arguments.letterfreq, "--merge", *options, f"--files0-from={names}"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
    except OSError as error:
        err.write(os.fsencode(f"{PROGRAM}: {shown(arguments.letterfreq)}: {error.strerror}\n"))
        return USAGE_ERROR
    if done.returncode != 0:
        err.write(done.stderr)
        return USAGE_ERROR if done.returncode == USAGE_ERROR else 1
    return 0


def choice_of(arguments):
    return corpus_files.Choice(follow=arguments.follow, count_binary=arguments.binary == "count",
                               name_rules=arguments.name_rules or [])


def run(client, arguments, out=None, err=None):
    """The job on a client; returns the exit status. `out` and `err`:
    standard output and error, as bytes, unless given."""
    err = err or sys.stderr.buffer
    if out is None and sys.stdout is None:  # closed: Python has no stream for it
        err.write(os.fsencode(f"{PROGRAM}: standard output: {os.strerror(errno.EBADF)}\n"))
        return 1
    out = out or sys.stdout.buffer
    messages = batches_in_flight.Messages(err)
    files, tally = corpus_files.list_files(arguments.paths, messages, choice_of(arguments))
    batches = corpus_batches.batches_of(files, arguments.batch_bytes)
    with tempfile.TemporaryDirectory(prefix="letterfreq-job-") as folder:
        try:
            sent, status = batches_in_flight.count_batches(
                client, arguments.letterfreq, letterfreq_options(arguments, COUNT_OPTIONS),
                batches, folder, messages)
        except BATCH_FAILURES as failure:
            messages.end_progress()
            # The rest of the walk's messages come before the failure's, as
            # when the files were all listed first.
            for _batch in batches:
                pass
            # No total of the batches that did run: it would pass for the whole.
            messages.write(getattr(failure, "messages", b""))
            messages.write(os.fsencode(f"{PROGRAM}: {failure_line(failure)}\n"))
            messages.flush()
            return 1
        if sent:
            documents = [batch_messages.document_path(folder, number)
                         for number in range(len(sent))]
            status = max(status, merge(arguments, documents, sent, folder, out, messages))
        else:
            # Nothing to count: the merge of letterfreq's document of no file,
            # never of an empty list.
            nothing = write_zero_document(arguments, folder, messages)
            if nothing:
                status = max(status, merge(arguments, [nothing], [], folder, out, messages))
            else:
                status = 1
    messages.write(tally.summary())
    messages.flush()
    return max(status, 1 if tally.failures else 0)


# A batch without a document: letterfreq did not start or did not end
# well, every worker that ran the batch died, or the scheduler went away
# and took the batches with it.
BATCH_FAILURES = (corpus_batches.CannotRun, corpus_batches.EndedBadly, KilledWorker,
                  concurrent.futures.CancelledError, asyncio.CancelledError)


def failure_line(failure):
    if isinstance(failure, corpus_batches.CannotRun):
        return _("cannot run %(program)s on a worker: %(reason)s") % {
            "program": failure.program, "reason": failure.reason}
    if isinstance(failure, corpus_batches.EndedBadly):
        if failure.returncode < 0:
            try:
                name = signal.Signals(-failure.returncode).name
            except ValueError:  # a real-time signal: Python has no name of it
                return _("%(program)s was killed on a worker by signal %(number)d") % {
                    "program": failure.program, "number": -failure.returncode}
            return _("%(program)s was killed on a worker by %(signal)s") % {
                "program": failure.program, "signal": name}
        return _("%(program)s ended with status %(status)d on a worker") % {
            "program": failure.program, "status": failure.returncode}
    if isinstance(failure, KilledWorker):
        return _("each worker that ran a batch died, so the batch was given up")
    return _("the cluster was lost before every batch was counted")


def write_zero_document(arguments, folder, err):
    """letterfreq's document of no file, with the count's options: its
    name, or None when letterfreq failed (and said why)."""
    names, document = os.path.join(folder, "no-names"), os.path.join(folder, "nothing.json")
    open(names, "wb").close()
    with open(document, "wb") as f:
        done = subprocess.run([arguments.letterfreq, "--format=json",
                               *letterfreq_options(arguments, COUNT_OPTIONS),
                               f"--files0-from={names}"], stdout=f, stderr=subprocess.PIPE)
    err.write(done.stderr)
    return document if done.returncode == 0 else None


def merge(arguments, documents, sent, folder, out, err):
    """letterfreq --merge of the documents, in the order of their batches, so
    that a JSON total lists the files as one letterfreq over them does; its
    messages name a batch's files (sent: by number, the first and the count
    of a batch's files), not its document."""
    with open(os.path.join(folder, "merge-messages"), "w+b") as messages:
        with subprocess.Popen([arguments.letterfreq, "--merge",
                               *letterfreq_options(arguments, MERGE_OPTIONS), "--files0-from=-"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=messages) as merging:
            merging.stdin.write(corpus_batches.names_list(documents))
            merging.stdin.close()
            try:
                shutil.copyfileobj(merging.stdout, out)
                out.flush()
                closed = None
            except OSError as error:
                # The reader went away (| head), or the output is full: the
                # merge ends at its next write.
                merging.stdout.close()
                closed = error
            except BaseException:
                merging.terminate()  # a signal that stops the job stops the merge
                raise
        messages.seek(0)
        err.write(batch_messages.told_by_batch(messages.read(), folder, sent))
    if closed:
        # As letterfreq says it, and never a traceback.
        err.write(os.fsencode(f"{PROGRAM}: standard output: {closed.strerror}\n"))
        return 1
    return 0 if merging.returncode == 0 else 1
