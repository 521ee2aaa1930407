"""The Dask job stopped by a signal: Ctrl-C at the terminal (which reaches
the local cluster's workers too), SIGTERM and SIGHUP, while the batches run
or while their documents are merged. The workers once printed tracebacks,
the batches' documents were left behind, and the job waited for the merge.

Usage: python3 tests/cluster_signals_test.py LETTERFREQ
"""
import os
import pathlib
import signal
import subprocess
import sys
import time
import unittest

import cluster_test  # first: it puts cluster/ on the path
from cluster_test import TemporaryFolders


def count_corpus_command(*arguments):
    return [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
            *arguments]


def wait_for(path):
    for _ in range(600):
        if path.exists():
            return
        time.sleep(0.1)


class Interrupted(TemporaryFolders, unittest.TestCase):
    def test_a_signal_while_the_batches_run(self):
        # Ctrl-C reaches the whole process group on the terminal, the local
        # cluster's workers too (each printed its traceback); SIGTERM and
        # SIGHUP the job alone (it left its batches' documents behind).
        root, tools = self.folder(), self.folder()
        for number in range(5):
            (root / f"{number}.txt").write_bytes("щи\n".encode("cp1251"))
        slow, started = tools / "slow-letterfreq", tools / "started"
        slow.write_text(f"#!/bin/sh\ncase \"$*\" in *--jobs=*) touch '{started}'; sleep 2;; esac\n"
                        f"exec '{cluster_test.LETTERFREQ}' \"$@\"\n")
        slow.chmod(0o755)
        for number, group in ((signal.SIGINT, True), (signal.SIGTERM, False),
                              (signal.SIGHUP, False)):
            with self.subTest(signal=number.name):
                started.unlink(missing_ok=True)
                temporary = self.folder()
                running = subprocess.Popen(
                    count_corpus_command("--local", "1", "--letterfreq", str(slow),
                                         "--batch-bytes", "1", str(root)),
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
                    env={**os.environ, "TMPDIR": str(temporary)})
                self.addCleanup(running.kill)
                wait_for(started)
                if group:
                    os.killpg(running.pid, number)
                else:
                    running.send_signal(number)
                out, err = running.communicate(timeout=120)
                # Ended by the signal, as the shell expects of a program it stops.
                self.assertEqual((running.returncode, out, err), (-number, b"", b""))
                self.assertEqual(list(temporary.glob("letterfreq-job-*")), [])


    def test_a_signal_during_the_merge_stops_the_merge(self):
        root, tools, temporary = self.folder(), self.folder(), self.folder()
        (root / "text.txt").write_bytes("щи\n".encode("cp1251"))
        # The merge (the client's letterfreq --merge of the batches'
        # documents) that would take a minute, its process number noted.
        slow, started = tools / "slow-letterfreq", tools / "merging"
        slow.write_text(f"#!/bin/sh\ncase \"$*\" in *--merge*--files0-from=-*)"
                        f" echo $$ > '{started}.new'; mv '{started}.new' '{started}';"
                        f" exec sleep 60;; esac\n"
                        f"exec '{cluster_test.LETTERFREQ}' \"$@\"\n")
        slow.chmod(0o755)
        running = subprocess.Popen(
            count_corpus_command("--local", "1", "--letterfreq", str(slow), str(root)),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True,
            env={**os.environ, "TMPDIR": str(temporary)})
        self.addCleanup(running.kill)
        wait_for(started)
        merging = int(started.read_text())
        running.send_signal(signal.SIGTERM)
        out, err = running.communicate(timeout=30)  # not the merge's minute
        self.assertEqual((running.returncode, out, err), (-signal.SIGTERM, b"", b""))
        self.assertFalse(pathlib.Path(f"/proc/{merging}").exists())
        self.assertEqual(list(temporary.glob("letterfreq-job-*")), [])


if __name__ == "__main__":
    cluster_test.LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
