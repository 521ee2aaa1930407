"""The Dask job never holds the list of its corpus: the walk yields the
files as it meets them (its messages on the spot), the batches go to the
cluster as they are cut with few of them in flight, and a message of the
walk's on a terminal still starts a line of its own. The client once listed
every file before the first batch went, some 200 bytes a file.

Usage: python3 tests/cluster_streaming_test.py LETTERFREQ
"""
import io
import os
import pathlib
import sys
import unittest

import cluster_test  # first: it puts cluster/ on the path
from cluster_test import TemporaryFolders, Terminal, direct
import batch_messages
import batches_in_flight
import corpus_files
import corpus_job
import count_corpus


def one_cluster():
    """A cluster of one worker thread in this process, and its client."""
    from distributed import Client, LocalCluster

    cluster = LocalCluster(n_workers=1, threads_per_worker=1, processes=False,
                           dashboard_address=None)
    return cluster, Client(cluster)


class Streaming(TemporaryFolders, unittest.TestCase):
    def test_the_walk_yields_files_as_it_meets_them(self):
        root = self.folder()
        for folder in ("a", "b"):
            (root / folder).mkdir()
            (root / folder / "text.txt").write_bytes("щи да каша\n".encode("cp1251"))
        # Met last: a FIFO, named as the walk reaches it, and a link tallied then.
        os.mkfifo(root / "b" / "fifo")
        (root / "b" / "link.txt").symlink_to(root / "a" / "text.txt")
        err = io.BytesIO()
        files, tally = corpus_files.list_files([str(root)], err)
        self.assertEqual(next(files), (str(root / "a" / "text.txt"), 11))
        self.assertEqual((err.getvalue(), tally), (b"", corpus_files.Tally()))
        self.assertEqual(list(files), [(str(root / "b" / "text.txt"), 11)])
        self.assertEqual(err.getvalue(), f"count_corpus.py: {root / 'b' / 'fifo'}:"
                                         " not a regular file, skipped\n".encode())
        self.assertEqual(tally, corpus_files.Tally(links=1, failures=1))

    def test_batches_go_as_they_are_cut_with_few_in_flight(self):
        root, documents = self.folder(), self.folder()
        names = [str(root / f"{number:02}.txt") for number in range(20)]
        for name in names:
            pathlib.Path(name).write_bytes("ёж\n".encode("cp1251"))
        cluster, client = one_cluster()
        self.addCleanup(cluster.close)
        self.addCleanup(client.close)
        bound = batches_in_flight.in_flight_bound(client)
        # At each batch asked for: those already cut, and the documents written.
        asked = []

        def batches():
            for number, name in enumerate(names):
                asked.append((number, len(os.listdir(documents))))
                yield [name], 3

        sent, status = batches_in_flight.count_batches(
            client, cluster_test.LETTERFREQ, [], batches(), str(documents),
            batches_in_flight.Messages(io.BytesIO()))
        self.assertEqual((sent, status), ([(name, 1) for name in names], 0))
        self.assertLess(bound, len(names))
        for cut, written in asked:
            self.assertLessEqual(cut - written, bound, asked)
        # Each document is its batch's, by number, as the merge takes them.
        for number, name in enumerate(names):
            document = pathlib.Path(batch_messages.document_path(str(documents), number))
            self.assertEqual(document.read_bytes(), direct([name], "--format=json")[0])

    def test_a_scheduler_that_cannot_tell_its_threads_leaves_the_bound_as_it_was(self):
        # The bound is asked for again as batches go: a scheduler lost just
        # then is told by the batches in flight, never by a traceback.
        from distributed.comm.core import CommClosedError

        root, documents = self.folder(), self.folder()
        names = [str(root / f"{number:02}.txt") for number in range(12)]
        for name in names:
            pathlib.Path(name).write_bytes("ёж\n".encode("cp1251"))
        cluster, client = one_cluster()
        self.addCleanup(cluster.close)
        self.addCleanup(client.close)

        class LosingClient:
            """The client, but its scheduler stops answering the threads' count."""
            asked = 0

            def nthreads(self):
                self.asked += 1
                if self.asked > 1:
                    raise CommClosedError("ConnectionPool closing.")
                return client.nthreads()

            def submit(self, *arguments, **keywords):
                return client.submit(*arguments, **keywords)

        losing = LosingClient()
        sent, status = batches_in_flight.count_batches(
            losing, cluster_test.LETTERFREQ, [], (([name], 3) for name in names),
            str(documents), batches_in_flight.Messages(io.BytesIO()))
        self.assertGreater(losing.asked, 1)
        self.assertEqual((sent, status), ([(name, 1) for name in names], 0))

    def test_a_walk_message_on_a_terminal_starts_a_line_of_its_own(self):
        root = self.folder()
        names = [str(root / f"{number:02}.txt") for number in range(10)]
        for name in names:
            pathlib.Path(name).write_bytes("щи да каша\n".encode("cp1251"))
        # Sorted last, it is met after batches have come back and shown progress.
        os.mkfifo(root / "zz")
        cluster, client = one_cluster()
        self.addCleanup(cluster.close)
        self.addCleanup(client.close)
        arguments = count_corpus.parse_arguments(
            ["--local", "1", "--letterfreq", cluster_test.LETTERFREQ, "--batch-bytes", "1",
             "-f", "json", str(root)])
        out, err = io.BytesIO(), Terminal()
        self.assertEqual(corpus_job.run(client, arguments, out, err), 1)
        self.assertEqual(out.getvalue(), direct(names, "--format=json")[0])
        self.assertIn(f" MiB\r\x1b[Kcount_corpus.py: {root / 'zz'}: not a regular file,"
                      " skipped\n".encode(), err.getvalue())
        self.assertTrue(err.getvalue().endswith(b"\r10/10 batches, 0 of 0 MiB\r\x1b[K"))


if __name__ == "__main__":
    cluster_test.LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
