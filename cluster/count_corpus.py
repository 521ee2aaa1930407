#!/usr/bin/env python3
"""Counts the Russian letters of a corpus across a Dask cluster.

    python3 cluster/count_corpus.py --scheduler tcp://HOST:8786 [OPTIONS] PATH...
    python3 cluster/count_corpus.py --local N [OPTIONS] PATH...

It lists the files under the PATHs, hands them to the workers in batches
sized by bytes, has each worker run `letterfreq --format=json -j K` on its
batch (K: the worker's threads), and prints `letterfreq --merge` of what
they wrote: the same total that one `letterfreq` over all the files prints.
All counting is letterfreq's, so the cluster's answer cannot drift from the
one-machine one.

The paths go to the workers made absolute, so every worker must see the
corpus at the same place as the client (a shared or copied folder), and
letterfreq must be on every worker's PATH, or given with --letterfreq.

Options are checked with letterfreq itself before any batch is sent: a wrong
one is its usage message and status 2. A worker that dies has its batch run
again elsewhere (a batch's result is taken once, so nothing counts twice).
Links named on the command line are followed, as du and grep -r follow
them; met while walking a folder, a link, a FIFO, a device or a socket is
skipped with a line on standard error, as is every file that cannot be read,
and then the status is 1 and the total is that of the rest.
"""
import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile

PROGRAM = "count_corpus.py"
# The options of letterfreq's own that the job passes on: to the count
# (the encoding, the n-grams) and to the merge (the n-grams, the view and
# the format). --top goes to the merge alone: a batch keeps every n-gram, so
# that the total stays exact.
COUNT_OPTIONS = ("encoding", "ngrams")
MERGE_OPTIONS = ("ngrams", "top", "sort", "ignore_case", "share", "chart", "compare", "format")
USAGE_ERROR = 2


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"{text} is not a positive number")
    return value


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM, description="Count the Russian letters of a corpus across a Dask cluster.")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler, tcp://HOST:8786")
    where.add_argument("--local", metavar="N", type=positive,
                       help="a LocalCluster of N worker processes")
    parser.add_argument("--letterfreq", default="letterfreq", help="the program on the workers")
    parser.add_argument("--batch-bytes", type=positive, default=256 << 20,
                        help="bytes of files per batch (default 256 MiB)")
    parser.add_argument("-s", "--sort")
    parser.add_argument("-i", "--ignore-case", action="store_true")
    parser.add_argument("--share")
    parser.add_argument("--chart", action="store_true")
    parser.add_argument("--compare", action="store_true")
    parser.add_argument("-f", "--format")
    parser.add_argument("-e", "--encoding")
    parser.add_argument("-n", "--ngrams")
    parser.add_argument("--top")
    parser.add_argument("paths", nargs="+", metavar="PATH")
    return parser.parse_args(argv)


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
    """letterfreq's own verdict on the options, before any work: 0 or 2.
    --merge takes all of them, --format too; --version then does nothing."""
    options = letterfreq_options(arguments, COUNT_OPTIONS + MERGE_OPTIONS)
    try:
        done = subprocess.run([arguments.letterfreq, "--merge", *options, "--version"],
                              capture_output=True)
    except OSError as error:
        err.write(f"{PROGRAM}: {arguments.letterfreq}: {error.strerror}\n".encode())
        return USAGE_ERROR
    if done.returncode != 0:
        err.write(done.stderr)
        return USAGE_ERROR
    return 0


def skipped(err, name, what):
    err.write(f"{PROGRAM}: {name}: {what}, skipped\n".encode(errors="surrogateescape"))


def walk(folder, files, err):
    """The regular files under a folder, in a fixed order: each folder's files,
    then its folders. Returns how many entries were skipped."""
    count = 0
    pending = [folder]
    while pending:
        current = pending.pop()
        try:
            entries = sorted(os.scandir(current), key=lambda entry: entry.name)
        except OSError as error:
            skipped(err, current, error.strerror)
            count += 1
            continue
        folders = []
        for entry in entries:
            try:
                mode = entry.stat(follow_symlinks=False).st_mode
            except OSError as error:
                skipped(err, entry.path, error.strerror)
                count += 1
                continue
            if stat.S_ISLNK(mode):
                skipped(err, entry.path, "a symbolic link")
                count += 1
            elif stat.S_ISDIR(mode):
                folders.append(entry.path)
            elif stat.S_ISREG(mode):
                files.append((entry.path, entry.stat(follow_symlinks=False).st_size))
            else:
                skipped(err, entry.path, "not a regular file")
                count += 1
        pending.extend(reversed(folders))
    return count


def list_files(paths, err=sys.stderr.buffer):
    """Every file under the paths, absolute, with its size; and how many
    entries were skipped. A path named here is followed wherever it leads;
    one that cannot be read is left to letterfreq to report."""
    files = []
    skipped_count = 0
    for path in paths:
        absolute = os.path.abspath(path)
        if os.path.isdir(absolute):
            skipped_count += walk(absolute, files, err)
        else:
            try:
                size = os.stat(absolute).st_size
            except OSError:
                size = 0
            files.append((absolute, size))
    return files, skipped_count


def batches_of(files, batch_bytes):
    """Consecutive files of about batch_bytes each, with their bytes; a big
    file goes alone."""
    batches, batch, size = [], [], 0
    for name, file_size in files:
        if batch and size + file_size > batch_bytes:
            batches.append((batch, size))
            batch, size = [], 0
        batch.append(name)
        size += file_size
    if batch:
        batches.append((batch, size))
    return batches


def names_list(names):
    """Names as letterfreq's --files0-from reads them: no length limit."""
    return b"".join(os.fsencode(name) + b"\0" for name in names)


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
        raise RuntimeError(f"cannot run {letterfreq} on the worker: {error}") from error
    if done.returncode not in (0, 1):
        raise RuntimeError(done.stderr.decode(errors="replace").strip())
    return done.stdout, done.stderr, done.returncode


def run(client, arguments, out=sys.stdout.buffer, err=sys.stderr.buffer):
    """The job on a client; returns the exit status. Each batch's document
    goes to a file as it arrives, so that the client holds none of them."""
    from distributed import as_completed

    status = check_options(arguments, err)
    if status:
        return status
    files, skipped_count = list_files(arguments.paths, err)
    status = 1 if skipped_count else 0
    batches = batches_of(files, arguments.batch_bytes)
    total_bytes = sum(size for _, size in files)
    count_options = letterfreq_options(arguments, COUNT_OPTIONS)
    futures = [client.submit(count_batch, arguments.letterfreq, count_options, names,
                             key=f"letterfreq-batch-{number}-{os.getpid()}", retries=2)
               for number, (names, _) in enumerate(batches)]
    numbers = {future.key: number for number, future in enumerate(futures)}
    show_progress = hasattr(err, "isatty") and err.isatty()
    finished_bytes = 0
    with tempfile.TemporaryDirectory(prefix="letterfreq-job-") as folder:
        documents = [os.path.join(folder, f"{number}.json") for number in range(len(batches))]
        for done_count, future in enumerate(as_completed(futures), 1):
            number = numbers[future.key]
            document, messages, returncode = future.result()
            future.release()
            with open(documents[number], "wb") as f:
                f.write(document)
            err.write(messages)
            status = max(status, returncode)
            finished_bytes += batches[number][1]
            if show_progress:
                err.write(f"\r{done_count}/{len(futures)} batches, "
                          f"{finished_bytes / 2**20:.0f} of {total_bytes / 2**20:.0f} MiB".encode())
                err.flush()
        futures.clear()
        if show_progress:
            err.write(b"\r\x1b[K")
        # The documents in the order of their batches, so that a JSON total
        # lists the files as one letterfreq over them does.
        merge = subprocess.Popen([arguments.letterfreq, "--merge",
                                  *letterfreq_options(arguments, MERGE_OPTIONS), "--files0-from=-"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
        merge.stdin.write(names_list(documents))
        merge.stdin.close()
        shutil.copyfileobj(merge.stdout, out)
        merge_messages = merge.stderr.read()
        merge.wait()
    out.flush()
    err.write(merge_messages)
    err.flush()
    return max(status, 1 if merge.returncode != 0 else 0)


def main(argv=None):
    arguments = parse_arguments(sys.argv[1:] if argv is None else argv)
    # Before any cluster starts: a wrong option costs nothing.
    if check_options(arguments, sys.stderr.buffer):
        return USAGE_ERROR
    from distributed import Client, LocalCluster

    if arguments.local:
        with LocalCluster(n_workers=arguments.local, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            return run(client, arguments)
    with Client(arguments.scheduler) as client:
        return run(client, arguments)


if __name__ == "__main__":
    sys.exit(main())
