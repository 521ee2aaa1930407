"""The Dask job when the cluster fails it, or the user stops it: letterfreq
killed on a worker, or ending badly, or killing each worker that runs it; a
batch's document that the merge refuses; a scheduler that cannot be
reached, or goes away while the batches run, and an address that is none;
two jobs of one process number on one scheduler. Each once ended in
a traceback, or a total of another job; a refused document was named by the
job's temporary file, and Dask's own warnings and tracebacks stood beside
the job's line.

Usage: python3 tests/cluster_failures_test.py LETTERFREQ
"""
import gettext
import importlib.util
import io
import os
import pathlib
import socket
import subprocess
import sys
import threading
import time
import unittest

import cluster_test  # first: it puts cluster/ on the path
from cluster_test import TemporaryFolders, direct, scheduler_and_worker
import batch_messages
import corpus_batches
import corpus_job
import count_corpus
import translation
from cluster_corpora_test import make_small_files


def count_corpus_command(*arguments):
    return [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
            *arguments]


def wrapped_letterfreq(path, options_pattern, script):
    """A letterfreq that runs `script` first where its options match the
    pattern, as on a worker (--files0-from=-, --jobs=), and no other time."""
    path.write_text(f"#!/bin/sh\ncase \"$*\" in {options_pattern}) {script};; esac\n"
                    f"exec '{cluster_test.LETTERFREQ}' \"$@\"\n")
    path.chmod(0o755)
    return path


class ClusterFailures(TemporaryFolders, unittest.TestCase):
    """What leaves a batch without a document is named, with status 1 and no
    total (the rest would pass for the whole), in the job's line alone: no
    Python traceback, and none of Dask's own (--verbose has them)."""

    def test_letterfreq_that_does_not_end_well_on_a_worker(self):
        root, tools = self.folder(), self.folder()
        (root / "text.txt").write_bytes("щи да каша\n".encode("cp1251"))
        # What the job says, after what letterfreq said.
        for name, script, lines in (
                ("killed", "kill -SEGV $$",
                 "count_corpus.py: {program} was killed on a worker by SIGSEGV\n"),
                ("killed-realtime", "kill -40 $$",
                 "count_corpus.py: {program} was killed on a worker by signal 40\n"),
                ("failed", "echo 'letterfreq: out of luck' >&2; exit 3",
                 "letterfreq: out of luck\n"
                 "count_corpus.py: {program} ended with status 3 on a worker\n"),
                # Each time the batch runs, its worker goes: Dask gives up after a few.
                ("killing", "kill -KILL $PPID; sleep 10",
                 "count_corpus.py: each worker that ran a batch died,"
                 " so the batch was given up\n")):
            # The client's check passes; the count on the worker does not.
            program = wrapped_letterfreq(tools / name, "*--files0-from=-*", script)
            done = subprocess.run(
                count_corpus_command("--letterfreq", str(program), "--local", "1", str(root)),
                capture_output=True, timeout=120)
            self.assertEqual((done.returncode, done.stdout), (1, b""), name)
            self.assertEqual(done.stderr.decode(), lines.format(program=program), name)
        # Asked for, Dask's own warning of the task that failed is there too.
        done = subprocess.run(count_corpus_command(
            "--verbose", "--letterfreq", str(tools / "killed"), "--local", "1", str(root)),
            capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"distributed.worker - WARNING - Compute Failed", done.stderr)

    def test_a_document_that_the_merge_refuses(self):
        root, tools = self.folder(), self.folder()
        for name in ("a.txt", "b.txt", "c.txt"):
            (root / name).write_bytes("щи да каша\n".encode("cp1251"))
        # Another letterfreq's documents on the workers; the client's merges.
        program = wrapped_letterfreq(tools / "other", "*--jobs=*",
                                     "cat >/dev/null; echo '{\"version\":\"9\"}'; exit 0")
        reason = ': "9" is not a version of letterfreq\n'
        # The first batch the merge meets, alone or with the others.
        for batch_bytes, named in (("1", f"{root}/a.txt"),
                                   ("1000", f"{root}/a.txt and 2 other files")):
            done = subprocess.run(count_corpus_command(
                "--letterfreq", str(program), "--local", "1", "--batch-bytes", batch_bytes,
                str(root)), capture_output=True, timeout=120)
            self.assertEqual((done.returncode, done.stdout), (1, b""), batch_bytes)
            self.assertEqual(done.stderr.decode(), f"count_corpus.py: the count of {named}{reason}")

    def test_messages_in_russian(self):
        catalogue = pathlib.Path(cluster_test.LETTERFREQ).parent / "share" / "locale"
        russian = gettext.translation(translation.DOMAIN, str(catalogue), languages=["ru"])
        self.addCleanup(setattr, translation._Catalogue, "translations",
                        translation._Catalogue.translations)
        translation._Catalogue.translations = russian
        for returncode, line in ((-40, "lf на рабочем узле убит сигналом 40"),
                                 (-11, "lf на рабочем узле убит сигналом SIGSEGV")):
            self.assertEqual(
                corpus_job.failure_line(corpus_batches.EndedBadly("lf", returncode, b"")), line)
        # Each plural form of the files a batch holds beside its first.
        for files, words in ((1, "подсчёт /a"), (2, "подсчёт /a и ещё 1 файла"),
                             (3, "подсчёт /a и ещё 2 файлов"), (6, "подсчёт /a и ещё 5 файлов")):
            self.assertEqual(batch_messages.batch_files("/a", files), words)
        self.assertEqual(count_corpus.address_problem("tcp://host:0"),
                         "порт 0 вне диапазона от 1 до 65535")

    def test_a_scheduler_that_cannot_be_reached(self):
        root = self.folder()
        (root / "text.txt").write_bytes("щи да каша\n".encode("cp1251"))
        with socket.socket() as closed:
            closed.bind(("127.0.0.1", 0))
            port = closed.getsockname()[1]
        environment = dict(os.environ, DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT="2s")
        # UCX's package, which Debian lacks, is imported as the client connects.
        ucx = ([(f"ucx://127.0.0.1:{port}", 1, "cannot reach the scheduler", "ucp")]
               if importlib.util.find_spec("ucp") is None else [])
        # Unreachable, a failure of the run; malformed, a wrong argument.
        for address, status, what, reason in ucx + [
                (f"tcp://127.0.0.1:{port}", 1, "cannot reach the scheduler",
                 "Timed out trying to connect"),
                # Dask's TLS without a certificate configured, once a traceback.
                (f"tls://127.0.0.1:{port}", 1, "cannot reach the scheduler", "ssl_context"),
                ("nonsense://here:1", 2, "invalid scheduler address", "unknown address scheme"),
                ("tcp://here", 2, "invalid scheduler address", "missing port number"),
                ("tcp://here:99999", 2, "invalid scheduler address",
                 "port 99999 is not between 1 and 65535")]:
            done = subprocess.run(count_corpus_command(
                "--letterfreq", cluster_test.LETTERFREQ, "--scheduler", address, str(root)),
                capture_output=True, timeout=120, env=environment)
            self.assertEqual((done.returncode, done.stdout), (status, b""), address)
            line = done.stderr.decode()
            self.assertTrue(line.startswith(f"count_corpus.py: {what} {address}: "), line)
            self.assertIn(reason, line)
            self.assertEqual(line.count("\n"), 1, line)

    def test_a_scheduler_that_goes_away_while_the_batches_run(self):
        root, tools = self.folder(), self.folder()
        make_small_files(root, 20)
        # A count marks that it started, and takes a while.
        slow, started = tools / "slow-letterfreq", tools / "started"
        slow.write_text(f"#!/bin/sh\ncase \"$*\" in *--jobs=*) touch '{started}'; sleep 2;; esac\n"
                        f"exec '{cluster_test.LETTERFREQ}' \"$@\"\n")
        slow.chmod(0o755)
        address, scheduler = scheduler_and_worker(self, self.folder(), self.folder())
        environment = dict(os.environ, DASK_DISTRIBUTED__COMM__TIMEOUTS__CONNECT="2s")
        running = subprocess.Popen(
            count_corpus_command("--letterfreq", str(slow), "--scheduler", address,
                                 "--batch-bytes", "1", str(root)),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment)
        self.addCleanup(running.kill)
        for _ in range(600):
            if started.exists():
                break
            time.sleep(0.1)
        scheduler.kill()
        out, err = running.communicate(timeout=120)
        self.assertEqual((running.returncode, out), (1, b""), err)
        self.assertEqual(err,
                         b"count_corpus.py: the cluster was lost before every batch was counted\n")


class JobsSharingAScheduler(TemporaryFolders, unittest.TestCase):
    def test_two_jobs_of_one_process_at_once(self):
        # One process stands for two clients of the same process number.
        from distributed import Client, LocalCluster

        tools = self.folder()
        slow = tools / "slow-letterfreq"  # so that the jobs overlap
        slow.write_text(f"#!/bin/sh\nsleep 1\nexec '{cluster_test.LETTERFREQ}' \"$@\"\n")
        slow.chmod(0o755)
        roots = [self.folder(), self.folder()]
        (roots[0] / "a.txt").write_bytes("щи\n".encode("cp1251"))
        (roots[1] / "b.txt").write_bytes("ёж\n".encode("cp1251"))
        outs = [io.BytesIO(), io.BytesIO()]

        def run(number):
            arguments = count_corpus.parse_arguments(
                ["--local", "1", "--letterfreq", str(slow), "-f", "json", str(roots[number])])
            with Client(cluster) as client:
                corpus_job.run(client, arguments, outs[number], io.BytesIO())

        with LocalCluster(n_workers=1, threads_per_worker=2, processes=False,
                          dashboard_address=None) as cluster:
            jobs = [threading.Thread(target=run, args=(number,)) for number in (0, 1)]
            for running in jobs:
                running.start()
            for running in jobs:
                running.join(timeout=120)
        for root, out in zip(roots, outs):
            self.assertEqual(out.getvalue(), direct([str(next(root.iterdir()))], "-f", "json")[0])


if __name__ == "__main__":
    cluster_test.LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
