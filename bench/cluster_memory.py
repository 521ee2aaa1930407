#!/usr/bin/env python3
"""The corpus job's memory on the client against the number of files: the
peak that tracemalloc sees while corpus_job.run counts corpora of tiny files
on a LocalCluster of 2 worker processes (1 thread each), its bytes a file
(the slope between the smallest and the largest corpus), and the run's wall
time, taken in a run of its own without tracemalloc.

Usage: bench/cluster_memory.py LETTERFREQ [FILES...]   (default 20000 100000)
Needs Dask's python3-distributed; the corpora are made under /tmp and
removed after."""
import os
import pathlib
import sys
import tempfile
import time
import tracemalloc

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "cluster"))
import corpus_job  # noqa: E402
import count_corpus  # noqa: E402

TEXT = "щи да каша\n".encode("cp1251")
PER_FOLDER = 100


def make_tiny_files(root, count):
    for number in range(count):
        folder = root / f"f{number // PER_FOLDER:06}"
        if number % PER_FOLDER == 0:
            folder.mkdir()
        (folder / f"{number:07}.txt").write_bytes(TEXT)


def run_job(client, arguments, traced):
    """The job's status, seconds and peak of traced bytes (0 untraced)."""
    with open(os.devnull, "wb") as out, open(os.devnull, "wb") as err:
        if traced:
            tracemalloc.start()
        start = time.perf_counter()
        status = corpus_job.run(client, arguments, out, err)
        seconds = time.perf_counter() - start
        peak = tracemalloc.get_traced_memory()[1] if traced else 0
        tracemalloc.stop()
    return status, seconds, peak


def main():
    from distributed import Client, LocalCluster

    letterfreq = os.path.abspath(sys.argv[1])
    counts = [int(count) for count in sys.argv[2:]] or [20000, 100000]
    peaks = {}
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        for count in counts:
            with tempfile.TemporaryDirectory(prefix="letterfreq-cluster-bench-") as folder:
                make_tiny_files(pathlib.Path(folder), count)
                arguments = count_corpus.parse_arguments(
                    ["--local", "2", "--letterfreq", letterfreq, "-f", "json", folder])
                status, seconds, _ = run_job(client, arguments, traced=False)
                traced_status, _, peak = run_job(client, arguments, traced=True)
            if (status, traced_status) != (0, 0):
                sys.exit(f"cluster_memory.py: the job ended with status {status}")
            peaks[count] = peak
            print(f"{count:>9} files: {seconds:6.1f} s, client peak {peak / 2**20:7.1f} MiB"
                  f" ({peak / count:.0f} bytes a file)")
    if len(counts) > 1:
        low, high = min(counts), max(counts)
        print(f"bytes a file from {low} to {high} files:"
              f" {(peaks[high] - peaks[low]) / (high - low):.1f}")


if __name__ == "__main__":
    main()
