"""The Dask job over corpora where it once went wrong: the client's time
against the number of files, entries that are no regular files (a FIFO
once hung the job), options checked before any batch, relative paths on a
scheduler and a worker started in other folders, standard output closed
early, 20,000 small files, and the job's options beside letterfreq's. A
cluster that fails the job is in tests/cluster_failures_test.py.

Usage: python3 tests/cluster_corpora_test.py LETTERFREQ
"""
import io
import os
import pathlib
import re
import subprocess
import sys
import time
import unittest

import cluster_test  # first: it puts cluster/ on the path
from cluster_test import TemporaryFolders, direct, job, scheduler_and_worker
import corpus_batches
import corpus_files
import corpus_job


def make_small_files(root, count, per_folder=100):
    for number in range(count):
        folder = root / f"f{number // per_folder:05}"
        if number % per_folder == 0:
            folder.mkdir()
        (folder / f"{number:06}.txt").write_bytes("щи да каша\n".encode("cp1251"))


class Corpora(TemporaryFolders, unittest.TestCase):
    def test_client_work_is_linear_in_the_files(self):
        steps = {}
        # Eight times the files: linear work takes about 8 times as long,
        # quadratic 64 times; the bound of 16 leaves room for a busy machine.
        for count in (2000, 16000):
            root = self.folder()
            make_small_files(root, count)
            best = None
            # The processor time of the client's steps, the least of five, so
            # that other work on the machine does not count.
            for _ in range(5):
                start = time.process_time()
                files, _ = corpus_files.list_files([str(root)], io.BytesIO())
                batches = list(corpus_batches.batches_of(files, 1000))
                elapsed = time.process_time() - start
                best = elapsed if best is None else min(best, elapsed)
            steps[count] = best
            self.assertEqual(sum(len(names) for names, _ in batches), count)
        self.assertLessEqual(steps[16000], 16 * max(steps[2000], 0.01), steps)

    def test_batches_are_cut_by_bytes_and_by_files(self):
        # A batch's document grows with its files, small or big: many small
        # files are many batches, as a few big ones are. None: the default.
        for files, batch_bytes, batch_files, counts in (
                ([1] * 2500, 256 << 20, None, [1000, 1000, 500]),
                ([5, 5, 5, 5, 5], 10, None, [2, 2, 1]),
                ([5, 5, 5, 5, 5], 10, 1, [1, 1, 1, 1, 1]),
                ([30, 1, 1, 1], 10, 2, [1, 2, 1])):
            listed = [(f"{number}.txt", size) for number, size in enumerate(files)]
            cap = () if batch_files is None else (batch_files,)
            batches = list(corpus_batches.batches_of(listed, batch_bytes, *cap))
            case = (files[:5], batch_bytes, batch_files)
            self.assertEqual([len(names) for names, _ in batches], counts, case)
            # In order, each file once, each batch with the bytes of its files.
            start = 0
            for names, size in batches:
                self.assertEqual(names, [name for name, _ in listed[start:start + len(names)]])
                self.assertEqual(size, sum(files[start:start + len(names)]), case)
                start += len(names)
            self.assertEqual(start, len(files), case)

    def test_entries_that_are_no_files_are_named_and_skipped(self):
        root = self.folder()
        (root / "text.txt").write_bytes("щи да каша\n".encode("cp1251"))
        os.mkfifo(root / "fifo")
        (root / "inner").mkdir()
        (root / "inner" / "more.txt").write_bytes("ёж\n".encode("cp1251"))
        (root / "linked").symlink_to(root / "inner")
        (root / "device").symlink_to("/dev/null")
        missing = root / "missing.txt"  # named on the command line, read by letterfreq
        out, err, status = job("--local", "2", "-f", "csv", str(root), str(missing), timeout=120)
        expected, _, _ = direct([str(root / "text.txt"), str(root / "inner" / "more.txt")],
                                "-f", "csv")
        total = [line for line in expected.splitlines(keepends=True) if line.startswith(b",")]
        self.assertEqual(out, expected.splitlines(keepends=True)[0] + b"".join(total))
        self.assertEqual(status, 1)
        self.assertIn(f"count_corpus.py: {root / 'fifo'}: not a regular file, skipped\n".encode(),
                      err)
        self.assertIn(b"count_corpus.py: 2 symbolic links not followed (--follow follows them)\n",
                      err)
        self.assertIn(f"letterfreq: {missing}: No such file or directory".encode(), err)

    def test_a_link_named_on_the_command_line_is_followed(self):
        root = self.folder()
        (root / "inner").mkdir()
        (root / "inner" / "more.txt").write_bytes("ёж\n".encode("cp1251"))
        (root / "linked").symlink_to(root / "inner")
        out, err, status = job("--local", "1", "-e", "cp1251", "-f", "csv", str(root / "linked"))
        self.assertEqual(status, 0, err)
        self.assertIn(",ё,1,", out.decode())

    def test_options_are_checked_before_any_batch(self):
        root = self.folder()
        make_small_files(root, 10)
        for arguments in (["--local", "1", "-s", "bogus"], ["--local", "1", "-e", "bogus"],
                          ["--local", "-1"], ["--local", "0"]):
            start = time.perf_counter()
            out, err, status = job(*arguments, str(root), timeout=60)
            self.assertEqual(status, 2, (arguments, err))
            self.assertEqual(out, b"")
            self.assertNotIn(b"Traceback", err)
            self.assertLess(time.perf_counter() - start, 20, arguments)
        _, err, _ = job("--local", "1", "-s", "bogus", str(root))
        self.assertIn(b"letterfreq: invalid argument 'bogus' for '--sort'", err)
        # --compare's document, which letterfreq reads only for the merge.
        for document, reason in (("missing.json", b"letterfreq: missing.json: "),
                                 ("-", b"letterfreq: -: read for --compare")):
            out, err, status = job("--local", "1", f"--compare={document}", str(root), timeout=60)
            self.assertEqual((status, out), (1, b""), err)
            self.assertIn(reason, err)

    def test_relative_paths_on_a_scheduler_and_a_worker_in_other_folders(self):
        client_folder, scheduler_folder, worker_folder = self.folder(), self.folder(), self.folder()
        (client_folder / "corpus").mkdir()
        make_small_files(client_folder / "corpus", 250)
        address, _ = scheduler_and_worker(self, scheduler_folder, worker_folder)
        out, err, status = job("--scheduler", address, "-f", "csv", "corpus",
                               cwd=client_folder, timeout=120)
        self.assertEqual(status, 0, err)
        self.assertIn(",щ,250,", out.decode())

    def test_standard_output_closed_early(self):
        # As `| head -c 10`: the total (a JSON of 400 files) is more than a
        # pipe holds, so the job's write fails in the middle.
        root = self.folder()
        make_small_files(root, 400)
        running = subprocess.Popen(
            [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
             "--letterfreq", cluster_test.LETTERFREQ, "--local", "1", "-f", "json", str(root)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(running.kill)
        self.assertEqual(running.stdout.read(10), b'{"version"')
        running.stdout.close()
        err = running.stderr.read()
        self.assertEqual(running.wait(timeout=120), 1, err)
        self.assertEqual(err, b"count_corpus.py: standard output: Broken pipe\n")

    def test_standard_output_that_cannot_be_written(self):
        # One line as letterfreq says it, never a traceback.
        root = self.folder()
        make_small_files(root, 3)
        command = [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
                   "--letterfreq", cluster_test.LETTERFREQ, "--local", "1", str(root)]
        for output, reason in (("/dev/full", "No space left on device"),
                               (None, "Bad file descriptor")):
            with self.subTest(output=output):
                if output:
                    with open(output, "wb") as full:
                        done = subprocess.run(command, stdout=full, stderr=subprocess.PIPE,
                                              timeout=120)
                else:  # closed, as `>&-`
                    done = subprocess.run(["sh", "-c", '"$@" >&-', "sh", *command],
                                          stderr=subprocess.PIPE, timeout=120)
                self.assertEqual((done.returncode, done.stderr),
                                 (1, f"count_corpus.py: standard output: {reason}\n".encode()))

    def test_names_are_the_clients_bytes_in_a_worker_of_another_locale(self):
        # The worker encoded the names it was sent in its own locale's
        # encoding, and found no such files.
        scheduler_folder, worker_folder, client_folder = self.folder(), self.folder(), self.folder()
        (client_folder / "русский.txt").write_bytes("Привет\n".encode("cp1251"))
        address, _ = scheduler_and_worker(self, scheduler_folder, worker_folder)
        done = subprocess.run(
            [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
             "--letterfreq", cluster_test.LETTERFREQ, "--scheduler", address, "-f", "csv", "."],
            capture_output=True, timeout=120, cwd=client_folder,
            env={**os.environ, "LC_ALL": "ru_RU.KOI8-R"})
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(",П,1,", done.stdout.decode())

    def test_twenty_thousand_small_files(self):
        root = self.folder()
        make_small_files(root, 20000)
        out, err, status = job("--local", "2", "--batch-bytes", "20000", "-f", "csv", str(root),
                               timeout=600)
        self.assertEqual(status, 0, err)
        self.assertIn(",щ,20000,", out.decode())


class LetterfreqsOptions(unittest.TestCase):
    # Not the job's: it counts on the workers' threads, merges itself, takes
    # its names from the walk, and solves no cipher.
    LEFT_OUT = {"jobs", "merge", "files0-from", "solve", "help", "version"}

    def test_the_job_passes_on_each_option_of_letterfreqs_own(self):
        """The job declares letterfreq's options a second time, for
        argparse: an option added to letterfreq is to be added there too,
        and passed on to the count or to the merge."""
        def long_options(*command):
            shown = subprocess.run(command, capture_output=True, text=True,
                                   env={**os.environ, "LC_ALL": "C"}).stdout
            return {word[2:] for word in re.findall(r"--[a-z0-9][a-z0-9-]*", shown)}

        letterfreqs = long_options(cluster_test.LETTERFREQ, "--help") - self.LEFT_OUT
        self.assertLessEqual(letterfreqs, long_options(
            sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"), "--help"))
        passed = {name.replace("_", "-")
                  for name in corpus_job.COUNT_OPTIONS + corpus_job.MERGE_OPTIONS}
        self.assertEqual(passed, letterfreqs)

if __name__ == "__main__":
    cluster_test.LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
