"""The Dask job on a LocalCluster of 3 workers over a generated corpus of a
few hundred files (mixed sizes and encodings, some empty, a link that is
not followed): it prints what one letterfreq over the same files prints,
tallies the link in one line with status 0, and gives the same total when a worker is
killed while it runs; on a terminal, its line of progress gives way to
each message. What once went wrong with other corpora is in
tests/cluster_corpora_test.py.

Usage: python3 tests/cluster_test.py LETTERFREQ
"""
import io
import json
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
import corpus_files  # noqa: E402
import corpus_job  # noqa: E402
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
    # Met while walking, a link is not followed, as grep -r does not follow it.
    (root / "part3" / "unreadable.txt").symlink_to(root / "nowhere")


def own_lines(err):
    """The job's lines and letterfreq's, without what Dask logs on a busy
    machine (an event loop slow to answer, say)."""
    return b"".join(line for line in err.splitlines(keepends=True)
                    if line.startswith((b"count_corpus.py: ", b"letterfreq: ")))


def direct(files, *options):
    done = subprocess.run([LETTERFREQ, *options, "--", *files], capture_output=True)
    return done.stdout, done.stderr, done.returncode


class TemporaryFolders:
    """For a test case: a folder of its own for each call, removed after the test."""

    def folder(self):
        folder = tempfile.TemporaryDirectory(prefix="letterfreq-corpus-")
        self.addCleanup(folder.cleanup)
        return pathlib.Path(folder.name)


class ClusterJob(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="letterfreq-corpus-")
        cls.root = pathlib.Path(cls.folder.name)
        make_corpus(cls.root)
        listed, _ = corpus_files.list_files([str(cls.root)], io.BytesIO())
        cls.files = [name for name, _ in listed]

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
        self.assertEqual((status, expected_status), (0, 0))
        self.assertEqual(own_lines(err), b"count_corpus.py: 1 symbolic link not followed"
                              b" (--follow follows them)\n")

    def test_table_total_under_view_options(self):
        out, _, status = self.job("--sort=count", "--ignore-case")
        expected, _, _ = direct(self.files, "--sort=count", "--ignore-case")
        total = expected[expected.index("=== Итого ===".encode("cp1251")):]
        self.assertEqual(out, total)
        self.assertEqual(status, 0)

    def test_compared_with_russian_or_with_a_document(self):
        # --compare=FILE in one word, as letterfreq takes it: it was refused.
        # A bare --compare is Russian's, and the path after it stays a path.
        folder = tempfile.TemporaryDirectory(prefix="letterfreq-corpus-")
        self.addCleanup(folder.cleanup)
        document = pathlib.Path(folder.name) / "part.json"
        document.write_bytes(direct(self.files[:2], "-f", "json")[0])
        marker = "=== Итого ===".encode("cp1251")
        for options in (("--compare",), (f"--compare={document}",),
                        (f"--compare={document}", "-f", "json")):
            out, err, status = self.job(*options)
            expected, _, _ = direct(self.files, *options)
            total = expected[expected.index(marker):] if marker in expected else expected
            self.assertEqual((status, out), (0, total), (options, err))

    def test_ngrams_with_top_applied_after_the_merge(self):
        # Across batches the twenty most frequent pairs are those of the
        # whole corpus: each batch keeps all of its pairs until the merge.
        for options in (("-n", "2", "--top=20"), ("--ngrams=3", "--top=5", "-f", "csv")):
            out, _, status = self.job(*options)
            expected, _, _ = direct(self.files, *options)
            marker = "=== Итого ===".encode("cp1251")
            total = expected[expected.index(marker):] if marker in expected else expected
            if options[-1] == "csv":
                # The total's rows, which follow the files' own.
                header = expected.split(b"\r\n", 1)[0] + b"\r\n"
                total = header + b"".join(row + b"\r\n" for row in expected.split(b"\r\n")
                                          if row.startswith(b","))
                out = header + b"".join(row + b"\r\n" for row in out.split(b"\r\n")
                                        if row.startswith(b","))
            self.assertEqual(out, total, options)
            self.assertEqual(status, 0)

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
                "status", corpus_job.run(client, arguments, out, err)))
            job.start()
            time.sleep(1.0)
            self.assertTrue(job.is_alive(), "the job ended before the worker was killed")
            os.kill(pids[0], signal.SIGKILL)
            job.join(timeout=300)
        expected, _, _ = direct(self.files, "--format=json")
        self.assertEqual(out.getvalue(), expected)
        self.assertEqual(finished.get("status"), 0)


class Terminal(io.BytesIO):
    def isatty(self):
        return True


class ProgressOnATerminal(TemporaryFolders, unittest.TestCase):
    def test_each_message_starts_a_line_of_its_own(self):
        from distributed import Client, LocalCluster

        root, tools = self.folder(), self.folder()
        for name in ("a.txt", "b.txt", "c.txt"):
            (root / name).write_bytes("щи да каша\n".encode("cp1251"))
        # The second batch (b.txt) has a message of letterfreq's; the third
        # (c.txt) kills it.
        program = tools / "letterfreq"
        program.write_text(
            "#!/bin/sh\nnames=$(mktemp)\ncat >\"$names\"\n"
            "grep -q b.txt \"$names\" && echo 'letterfreq: b.txt: a message' >&2\n"
            "grep -q c.txt \"$names\" && kill -SEGV $$\n"
            f"exec '{LETTERFREQ}' \"$@\" <\"$names\"\n")
        program.chmod(0o755)
        arguments = count_corpus.parse_arguments(
            ["--local", "1", "--letterfreq", str(program), "--batch-bytes", "1", str(root)])
        err = Terminal()
        with LocalCluster(n_workers=1, threads_per_worker=1, processes=False,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            status = corpus_job.run(client, arguments, io.BytesIO(), err)
        self.assertEqual(status, 1)
        # The line of progress is blanked before each message, which ends a
        # line of its own; the next progress starts below it.
        lines = [line for line in err.getvalue().split(b"\n") if line]
        self.assertEqual(lines, [
            b"\r1/3 batches, 0 of 0 MiB\r\x1b[Kletterfreq: b.txt: a message",
            b"\r2/3 batches, 0 of 0 MiB\r\x1b[Kcount_corpus.py: " + bytes(program)
            + b" was killed on a worker by SIGSEGV"])


def scheduler_and_worker(test, scheduler_folder, worker_folder):
    """A scheduler and a worker of 2 threads, each started in its folder,
    killed after the test: the scheduler's address and process."""
    address_file = scheduler_folder / "scheduler.json"
    scheduler = subprocess.Popen(
        ["dask-scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
         "--scheduler-file", str(address_file)],
        cwd=scheduler_folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.addCleanup(scheduler.wait)
    test.addCleanup(scheduler.kill)
    for _ in range(200):
        if address_file.exists() and address_file.stat().st_size > 0:
            break
        time.sleep(0.1)
    worker = subprocess.Popen(
        ["dask-worker", "--nthreads", "2", "--no-dashboard",
         "--scheduler-file", str(address_file)],
        cwd=worker_folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.addCleanup(worker.wait)
    test.addCleanup(worker.kill)
    address = json.loads(address_file.read_text())["address"]
    from distributed import Client
    with Client(address, timeout=60) as client:
        client.wait_for_workers(1, timeout=60)
    return address, scheduler


def job(*arguments, cwd=None, timeout=300):
    done = subprocess.run(
        [sys.executable, str(HERE.parent / "cluster" / "count_corpus.py"),
         "--letterfreq", LETTERFREQ, *arguments], capture_output=True, timeout=timeout, cwd=cwd)
    return done.stdout, done.stderr, done.returncode


if __name__ == "__main__":
    LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
