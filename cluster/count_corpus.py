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

A worker that dies has its batch run again elsewhere (a batch's result is
taken once, so nothing counts twice); a file that cannot be read is named on
standard error, the status is 1, and the total of the rest is printed.
letterfreq must be on every worker's PATH, or given with --letterfreq.
"""
import argparse
import os
import subprocess
import sys
import tempfile

# The options of letterfreq's own that the job passes on: to the count
# (the encoding) and to the merge (the view and the format).
COUNT_OPTIONS = ("encoding",)
MERGE_OPTIONS = ("sort", "ignore_case", "share", "chart", "compare", "format")


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        description="Count the Russian letters of a corpus across a Dask cluster.")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler, tcp://HOST:8786")
    where.add_argument("--local", metavar="N", type=int, help="a LocalCluster of N worker processes")
    parser.add_argument("--letterfreq", default="letterfreq", help="the program on the workers")
    parser.add_argument("--batch-bytes", type=int, default=256 << 20,
                        help="bytes of files per batch (default 256 MiB)")
    parser.add_argument("-s", "--sort")
    parser.add_argument("-i", "--ignore-case", action="store_true")
    parser.add_argument("--share")
    parser.add_argument("--chart", action="store_true")
    parser.add_argument("--compare", action="store_true")
    parser.add_argument("-f", "--format")
    parser.add_argument("-e", "--encoding")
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


def list_files(paths):
    """Every file under the paths, in a fixed order, with its size."""
    files = []
    for path in paths:
        if os.path.isdir(path) and not os.path.islink(path):
            for root, directories, names in os.walk(path):
                directories.sort()
                for name in sorted(names):
                    files.append(os.path.join(root, name))
        else:
            files.append(path)
    sized = []
    for name in files:
        try:
            size = os.stat(name).st_size
        except OSError:
            size = 0  # letterfreq will say why it cannot be read
        sized.append((name, size))
    return sized


def batches_of(files, batch_bytes):
    """Consecutive files of about batch_bytes each; a big file goes alone."""
    batches, batch, size = [], [], 0
    for name, file_size in files:
        if batch and size + file_size > batch_bytes:
            batches.append(batch)
            batch, size = [], 0
        batch.append(name)
        size += file_size
    if batch:
        batches.append(batch)
    return batches


def count_batch(letterfreq, options, files):
    """Runs on a worker: letterfreq's JSON for the batch, and what it said."""
    try:
        from distributed import get_worker
        worker = get_worker()
        state = getattr(worker, "state", worker)  # where newer Dask keeps it
        jobs = state.nthreads
    except (ImportError, ValueError):
        jobs = os.cpu_count() or 1
    command = [letterfreq, "--format=json", f"--jobs={jobs}", *options, "--", *files]
    try:
        done = subprocess.run(command, capture_output=True)
    except OSError as error:
        raise RuntimeError(f"cannot run {letterfreq} on the worker: {error}") from error
    if done.returncode not in (0, 1):
        raise RuntimeError(done.stderr.decode(errors="replace").strip())
    return done.stdout, done.stderr, done.returncode


def run(client, arguments, out=sys.stdout.buffer, err=sys.stderr.buffer):
    """The job on a client; returns the exit status."""
    from distributed import as_completed

    files = list_files(arguments.paths)
    batches = batches_of(files, arguments.batch_bytes)
    total_bytes = sum(size for _, size in files)
    count_options = letterfreq_options(arguments, COUNT_OPTIONS)
    futures = [client.submit(count_batch, arguments.letterfreq, count_options, batch,
                             key=f"letterfreq-batch-{number}-{os.getpid()}", retries=2)
               for number, batch in enumerate(batches)]
    show_progress = hasattr(err, "isatty") and err.isatty()
    finished_bytes = 0
    sizes = {future.key: sum(dict(files)[name] for name in batch) for future, batch in zip(futures, batches)}
    for done_count, future in enumerate(as_completed(futures), 1):
        finished_bytes += sizes[future.key]
        if show_progress:
            err.write(f"\r{done_count}/{len(futures)} batches, "
                      f"{finished_bytes / 2**20:.0f} of {total_bytes / 2**20:.0f} MiB".encode())
            err.flush()
    if show_progress:
        err.write(b"\r\x1b[K")
    results = client.gather(futures)

    status = 0
    with tempfile.TemporaryDirectory(prefix="letterfreq-job-") as folder:
        documents = []
        for number, (document, messages, returncode) in enumerate(results):
            err.write(messages)
            status = max(status, returncode)
            path = os.path.join(folder, f"{number}.json")
            with open(path, "wb") as f:
                f.write(document)
            documents.append(path)
        merged = subprocess.run([arguments.letterfreq, "--merge",
                                 *letterfreq_options(arguments, MERGE_OPTIONS), "--", *documents],
                                capture_output=True)
    out.write(merged.stdout)
    out.flush()
    err.write(merged.stderr)
    err.flush()
    return max(status, 1 if merged.returncode != 0 else 0)


def main(argv=None):
    arguments = parse_arguments(sys.argv[1:] if argv is None else argv)
    from distributed import Client, LocalCluster

    if arguments.local:
        with LocalCluster(n_workers=arguments.local, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            return run(client, arguments)
    with Client(arguments.scheduler) as client:
        return run(client, arguments)


if __name__ == "__main__":
    sys.exit(main())
