"""The Dask job on a LocalCluster of 3 workers over a generated corpus of a
few hundred files (mixed sizes and encodings, some empty, one that cannot be
read): it prints what one letterfreq over the same files prints, reports the
unreadable one with status 1, and gives the same total when a worker is
killed while it runs.

Usage: python3 tests/cluster_test.py LETTERFREQ
"""
import io
import os
import pathlib
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "cluster"))
import count_corpus  # noqa: E402

LETTERFREQ = None
# The tables in Windows-1251 bytes, whatever the locale the tests run in.
os.environ["LC_ALL"] = "C"
WORDS = "съешь же ещё этих мягких французских булок да выпей чаю ЁЖ ЭХ".split()


def make_corpus(root):
    rng = random.Random(14)
    for number in range(300):
        folder = root / f"part{number % 7}"
        folder.mkdir(exist_ok=True)
        size = rng.choice([0, 10, 300, 5000, 40000, 200000]) if number % 50 else 3 << 20
        words = []
        length = 0
        while length < size:
            words.append(rng.choice(WORDS))
            length += len(words[-1]) + 1
        text = " ".join(words)
        text = "\r\n".join(text[i:i + 70] for i in range(0, len(text), 70))
        encoding = ["cp1251", "utf-8", "koi8_r"][number % 3]
        (folder / f"text{number:03}.txt").write_bytes(text.encode(encoding))
    # As root, permissions do not stop a read: a link to nothing does.
    (root / "part3" / "unreadable.txt").symlink_to(root / "nowhere")


def direct(files, *options):
    done = subprocess.run([LETTERFREQ, *options, "--", *files], capture_output=True)
    return done.stdout, done.stderr, done.returncode


class ClusterJob(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="letterfreq-corpus-")
        cls.root = pathlib.Path(cls.folder.name)
        make_corpus(cls.root)
        cls.files = [name for name, _ in count_corpus.list_files([str(cls.root)])]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def job(self, *options):
        done = subprocess.run(
            [sys.executable, str(HERE.parent / "cluster" / "count_corpus.py"), "--local", "3",
             "--letterfreq", LETTERFREQ, "--batch-bytes", "1000000", *options, str(self.root)],
            capture_output=True, timeout=300)
        return done.stdout, done.stderr, done.returncode

    def test_prints_what_one_letterfreq_prints(self):
        out, err, status = self.job("--format=json")
        expected_out, expected_err, expected_status = direct(self.files, "--format=json")
        self.assertEqual(out, expected_out)
        self.assertEqual(status, 1)
        self.assertEqual(expected_status, 1)
        self.assertIn(b"unreadable.txt: No such file or directory", err)
        self.assertEqual(err.count(b"letterfreq:"), 1)

    def test_table_total_under_view_options(self):
        out, _, status = self.job("--sort=count", "--ignore-case")
        expected, _, _ = direct(self.files, "--sort=count", "--ignore-case")
        total = expected[expected.index("=== Итого ===".encode("cp1251")):]
        self.assertEqual(out, total)
        self.assertEqual(status, 1)

    def test_a_worker_killed_while_it_runs(self):
        from distributed import Client, LocalCluster

        # Each batch takes a while, so that some are running when a worker goes.
        tools = tempfile.TemporaryDirectory(prefix="letterfreq-tools-")
        self.addCleanup(tools.cleanup)
        slow = pathlib.Path(tools.name) / "slow-letterfreq"
        slow.write_text(f"#!/bin/sh\nsleep 0.2\nexec '{LETTERFREQ}' \"$@\"\n")
        slow.chmod(0o755)
        arguments = count_corpus.parse_arguments(
            ["--local", "3", "--letterfreq", str(slow), "--batch-bytes", "300000", "-f", "json",
             str(self.root)])
        with LocalCluster(n_workers=3, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            pids = list(client.run(os.getpid).values())
            out, err = io.BytesIO(), io.BytesIO()
            finished = {}
            job = threading.Thread(target=lambda: finished.setdefault(
                "status", count_corpus.run(client, arguments, out, err)))
            job.start()
            time.sleep(1.0)
            os.kill(pids[0], signal.SIGKILL)
            job.join(timeout=300)
        expected, _, _ = direct(self.files, "--format=json")
        self.assertEqual(out.getvalue(), expected)
        self.assertEqual(finished.get("status"), 1)


if __name__ == "__main__":
    LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
