"""The batches of a corpus job: how the files are cut into them, and what a
worker does with one (letterfreq's JSON for its files).

The driver has Dask send this module's code to the workers with the task,
so a worker needs letterfreq, not this folder."""
import os
import subprocess


# A batch's document, which the client holds while it writes it, takes
# about 5 KB a file whatever the file's size: a cap on the files keeps it to
# a few MB, where 100,000 small files made one of 500 MB.
BATCH_FILES = 1000


def batches_of(files, batch_bytes, batch_files=BATCH_FILES):
    """Consecutive files of about batch_bytes each, and at most batch_files,
    with their bytes; a big file goes alone. Each batch is yielded as soon
    as it is cut, so that the files need not all be listed first."""
    batch, size = [], 0
    for name, file_size in files:
        if batch and (size + file_size > batch_bytes or len(batch) == batch_files):
            yield batch, size
            batch, size = [], 0
        batch.append(name)
        size += file_size
    if batch:
        yield batch, size


def names_list(names):
    """Names (bytes, or text in this locale's encoding) as letterfreq's
    --files0-from reads them: no length limit."""
    return b"".join(os.fsencode(name) + b"\0" for name in names)


class CannotRun(Exception):
    """letterfreq could not be started on a worker. It crosses back to the
    client as it is, which words it in the user's language."""

    def __init__(self, program, reason):
        super().__init__(program, reason)
        self.program, self.reason = program, reason


class EndedBadly(Exception):
    """letterfreq on a worker was killed, or ended with a status that is
    neither a count nor a count with unreadable files: its batch has no
    document. It crosses back with what letterfreq said."""

    def __init__(self, program, returncode, messages):
        super().__init__(program, returncode, messages)
        self.program, self.returncode, self.messages = program, returncode, messages


def count_batch(letterfreq, options, files):
    """Runs on a worker: letterfreq's JSON for the batch, and what it said."""
    try:
        from distributed import get_worker
        worker = get_worker()
        state = getattr(worker, "state", worker)  # where newer Dask keeps it
        jobs = state.nthreads
    except (ImportError, ValueError):
        jobs = os.cpu_count() or 1
    command = [letterfreq, "--format=json", f"--jobs={jobs}", *options, "--files0-from=-"]
    try:
        done = subprocess.run(command, input=names_list(files), capture_output=True)
    except OSError as error:
        raise CannotRun(letterfreq, error.strerror or str(error)) from error
    if done.returncode not in (0, 1):
        raise EndedBadly(letterfreq, done.returncode, done.stderr)
    return done.stdout, done.stderr, done.returncode
