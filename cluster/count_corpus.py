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
import sys

from corpus_files import PROGRAM, USAGE_ERROR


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


def main(argv=None):
    arguments = parse_arguments(sys.argv[1:] if argv is None else argv)
    from distributed import Client, LocalCluster

    import corpus_job

    # Before any cluster starts: a wrong option costs nothing.
    if corpus_job.check_options(arguments, sys.stderr.buffer):
        return USAGE_ERROR
    if arguments.local:
        with LocalCluster(n_workers=arguments.local, processes=True, dashboard_address=None) as cluster, \
                Client(cluster) as client:
            return corpus_job.run(client, arguments)
    with Client(arguments.scheduler) as client:
        return corpus_job.run(client, arguments)


if __name__ == "__main__":
    sys.exit(main())
