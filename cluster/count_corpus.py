#!/usr/bin/env python3
"""Counts the Russian letters of a corpus across a Dask cluster.

    python3 cluster/count_corpus.py --scheduler tcp://HOST:8786 [OPTIONS] PATH...
    python3 cluster/count_corpus.py --local N [OPTIONS] PATH...

It walks the PATHs and hands the files to the workers as it meets them, in
batches sized by bytes and files, a few in flight at a time (the client
never holds the corpus's list), has each worker run
`letterfreq --format=json -j K` on its batch (K: the worker's threads), and
prints `letterfreq --merge` of what they wrote: the same total that one
`letterfreq` over all the files prints. All counting is letterfreq's, so
the cluster's answer cannot drift from the one-machine one.

The paths go to the workers made absolute, so every worker must see the
corpus at the same place as the client (a shared or copied folder), and
letterfreq must be on every worker's PATH, or given with --letterfreq.

Options are checked with letterfreq itself before any batch is sent: a wrong
one is its usage message and status 2, as is a malformed --scheduler
address. A worker that dies has its batch run again elsewhere (a batch's
result is taken once, so nothing counts twice). A failure is one line of
the job's on standard error; Dask's own logging is kept for --verbose.
The files are chosen as `grep -r` chooses them. Links named on the command
line are followed; met while walking a folder, a link is not, unless
--follow is given (then each file counts once, and a loop is named). A
binary file met while walking is skipped (--binary=count counts it), and
--include and --exclude choose by base name. The links and binary files
left out are tallied in one line on standard error, with status 0. A FIFO,
a device or a socket met while walking, a loop, and every file that cannot
be read is named there, and then the status is 1 and the total is that of
the rest. An empty corpus gives the total of no file.
"""
import argparse
import asyncio
import os
import signal
import sys

import dask_logging
import translation
from corpus_files import PROGRAM, USAGE_ERROR
from translation import _


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(_("%s is not a positive number") % text)
    return value


def compare_file_apart(argv):
    """letterfreq's --compare takes its FILE only after '=', in one word,
    where argparse would take the word after a bare --compare for it: the
    bare one (or an abbreviation of it) stays a flag, and --compare=FILE
    becomes the hidden --compare-with FILE."""
    apart = []
    for place, word in enumerate(argv):
        if word == "--":
            return apart + argv[place:]
        name, equals, value = word.partition("=")
        if len(name) > len("--c") and "--compare".startswith(name):
            apart += ["--compare-with", value] if equals else ["--compare"]
        else:
            apart.append(word)
    return apart


def parse_arguments(argv):
    parser = argparse.ArgumentParser(
        prog=PROGRAM, description="Count the Russian letters of a corpus across a Dask cluster.")
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--scheduler", metavar="ADDRESS", help="a running scheduler, tcp://HOST:8786")
    where.add_argument("--local", metavar="N", type=positive,
                       help="a LocalCluster of N worker processes")
    parser.add_argument("--letterfreq", default="letterfreq", help="the program on the workers")
    parser.add_argument("-v", "--verbose", action="store_true",
                        help="let Dask log its warnings and tracebacks beside the job's lines")
    parser.add_argument("--batch-bytes", type=positive, default=256 << 20,
                        help="bytes of files per batch (default 256 MiB)")
    parser.add_argument("-s", "--sort")
    parser.add_argument("-i", "--ignore-case", action="store_true")
    parser.add_argument("--share")
    parser.add_argument("--chart", action="store_true")
    parser.add_argument("--compare", action="store_true",
                        help="compare with Russian; --compare=FILE (one word): with the total of"
                             " FILE, a document that -f json wrote")
    parser.add_argument("--compare-with", dest="compare_file", help=argparse.SUPPRESS)
    parser.add_argument("-f", "--format")
    parser.add_argument("-e", "--encoding")
    parser.add_argument("-n", "--ngrams")
    parser.add_argument("--top")
    walk = parser.add_argument_group("the files met while walking a folder, as grep -r has them")
    walk.add_argument("--follow", action="store_true",
                      help="follow symbolic links (each file counts once; a loop is named)")
    walk.add_argument("--binary", choices=("skip", "count"), default="skip",
                      help="skip binary files (NUL bytes, but for UTF-16), or count them")
    walk.add_argument("--include", dest="name_rules", metavar="GLOB", action="append",
                      type=lambda glob: ("include", glob),
                      help="count only files whose base name matches GLOB (repeatable)")
    walk.add_argument("--exclude", dest="name_rules", metavar="GLOB", action="append",
                      type=lambda glob: ("exclude", glob),
                      help="skip files whose base name matches GLOB (repeatable; "
                           "the last --include or --exclude that matches decides)")
    parser.add_argument("paths", nargs="+", metavar="PATH")
    arguments = parser.parse_args(compare_file_apart(argv))
    if arguments.compare_file is not None:
        arguments.compare = arguments.compare_file
    return arguments


def main(argv=None):
    arguments = parse_arguments(sys.argv[1:] if argv is None else argv)
    translation.use_catalogue_of(arguments.letterfreq)
    if not arguments.verbose:
        dask_logging.keep_dask_quiet()
    try:
        from distributed import Client
    except ImportError:
        missing = _("the Dask package is missing: apt-get install python3-distributed"
                    " (or pip install 'dask[distributed]')")
        sys.stderr.write(f"{PROGRAM}: {missing}\n")
        return USAGE_ERROR
    import corpus_job

    # Before any cluster starts: a wrong option costs nothing.
    if arguments.scheduler and (problem := address_problem(arguments.scheduler)):
        line = _("invalid scheduler address %(address)s: %(reason)s") % {
            "address": arguments.scheduler, "reason": problem}
        sys.stderr.buffer.write(os.fsencode(f"{PROGRAM}: {line}\n"))
        return USAGE_ERROR
    if status := corpus_job.check_options(arguments, sys.stderr.buffer):
        return status
    if arguments.local:
        with local_cluster(arguments.local) as cluster, Client(cluster) as client:
            status = corpus_job.run(client, arguments)
            await_restarted_workers(client, arguments.local)
            return status
    try:
        client = Client(arguments.scheduler)
    except CONNECT_FAILURES as error:
        line = _("cannot reach the scheduler %(address)s: %(reason)s") % {
            "address": arguments.scheduler, "reason": error}
        sys.stderr.buffer.write(os.fsencode(f"{PROGRAM}: {line}\n"))
        return 1
    with client:
        return corpus_job.run(client, arguments)


# What Client raises for a well-formed address it cannot connect to: besides
# the network's errors, TLS without a certificate configured (TypeError) and
# UCX without its package (ImportError), which are the run's, not the
# argument's.
CONNECT_FAILURES = (OSError, ValueError, TypeError, ImportError)


def address_problem(address):
    """Why Dask cannot read a scheduler's address, or None: a malformed one
    is a wrong argument, and an unreachable one a failure of the run."""
    from distributed.comm.addressing import parse_address, parse_host_port
    from distributed.comm.registry import get_backend

    try:
        scheme, location = parse_address(address)
        get_backend(scheme)
        if scheme == "inproc":  # a process's own: no host and port
            return None
        port = parse_host_port(location)[1]
    except ValueError as error:
        return str(error)
    return None if 0 < port < 65536 else _("port %d is not between 1 and 65535") % port


def local_cluster(workers):
    """A cluster of `workers` processes on this machine, deaf to Ctrl-C: they
    are in the terminal's process group, so that Ctrl-C reached each of them
    too, and each printed its traceback. They start with SIGINT ignored,
    which Python keeps, and quiet_worker.py ignores it again in a worker
    that a nanny starts anew; the job hears Ctrl-C once the cluster is up,
    and closes it. SIGTERM and SIGHUP that come while it starts are held,
    and taken once it is up, so that it is closed as for any other. Any free
    port for the scheduler's HTTP server, which has no dashboard: another
    cluster on 8787 is no warning then."""
    from distributed import LocalCluster

    came = []
    previous = {number: signal.getsignal(number)
                for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)}
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    for number in (signal.SIGTERM, signal.SIGHUP):
        if previous[number] is not signal.SIG_IGN:  # as nohup leaves SIGHUP
            signal.signal(number, lambda number, _frame: came.append(number))
    try:
        cluster = LocalCluster(n_workers=workers, processes=True, dashboard_address=":0",
                               scheduler_kwargs={"dashboard": False},
                               preload=[os.path.join(os.path.dirname(__file__), "quiet_worker.py")])
    finally:
        for number, handler in previous.items():
            signal.signal(number, handler)
    if came:
        cluster.close()
        signal.raise_signal(came[0])
    return cluster


def await_restarted_workers(client, count):
    """A worker that died is started again; closed while it starts, it
    ends in a traceback of Dask's own (no logger's) on standard error."""
    try:
        client.wait_for_workers(count, timeout=10)
    except (OSError, asyncio.TimeoutError):
        pass  # the cluster closes all the same


def quiet_interrupt(kind, value, trace):
    """Ctrl-C ends the job without a traceback; Python then ends it by the
    signal, as any program that Ctrl-C ends."""
    if not issubclass(kind, KeyboardInterrupt):
        sys.__excepthook__(kind, value, trace)


class Stopped(BaseException):
    """SIGTERM or SIGHUP: the job unwinds as from Ctrl-C, so that its
    cluster is closed and its batches' documents removed."""

    def __init__(self, number):
        super().__init__(number)
        self.number = number


def stop(number, _frame):
    raise Stopped(number)


if __name__ == "__main__":
    sys.excepthook = quiet_interrupt
    for each in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(each, stop)
    try:
        sys.exit(main())
    except Stopped as stopped:
        # Then ended by the signal itself, as the shell expects.
        signal.signal(stopped.number, signal.SIG_DFL)
        os.kill(os.getpid(), stopped.number)
