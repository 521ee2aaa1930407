"""The files that the Dask job counts, on a LocalCluster: links met while
walking (not followed, or followed with each file once and a loop named),
binary files, --include and --exclude, an empty corpus, a Python
without Dask; the job's messages in the user's language are
tests/cluster_messages_test.py.

Usage: python3 tests/cluster_files_test.py LETTERFREQ
"""
import io
import json
import os
import pathlib
import struct
import subprocess
import sys
import unittest

import cluster_test
import corpus_files
from cluster_test import TemporaryFolders, direct, job, own_lines

TEXT = "щи да каша\n"


def total_rows(csv):
    """A CSV's header and the rows of its total, which have no file name."""
    lines = csv.splitlines(keepends=True)
    return lines[0] + b"".join(line for line in lines if line.startswith(b","))


def counted_names(document):
    return [entry["file"] for entry in json.loads(document)["files"]]


class FilesOfTheCorpus(TemporaryFolders, unittest.TestCase):
    def test_links_met_while_walking(self):
        # As fortunes-ru has them: a folder of links to the texts of another.
        root = self.folder()
        (root / "texts").mkdir()
        (root / "texts" / "a.txt").write_bytes(TEXT.encode("cp1251"))
        (root / "texts" / "b.txt").write_bytes("ёж\n".encode("koi8_r"))
        (root / "u8").mkdir()
        (root / "u8" / "a.u8").symlink_to("../texts/a.txt")
        (root / "u8" / "b.u8").symlink_to("../texts/b.txt")
        (root / "texts_too").symlink_to("texts")
        texts = [str(root / "texts" / "a.txt"), str(root / "texts" / "b.txt")]
        expected = total_rows(direct(texts, "-f", "csv")[0])
        loop = root / "texts" / "up"
        for follow, make_loop, message, status in (
                (False, False, "3 symbolic links not followed (--follow follows them)\n", 0),
                (True, False, "", 0),
                (False, True, "4 symbolic links not followed (--follow follows them)\n", 0),
                (True, True, f"{loop}: a loop back to {root}, skipped\n", 1)):
            if make_loop and not loop.is_symlink():
                loop.symlink_to("..")
            options = ["--follow"] if follow else []
            out, err, got_status = job("--local", "1", "-f", "csv", *options, str(root))
            case = (follow, make_loop, err)
            self.assertEqual(total_rows(out), expected, case)
            expected_err = f"count_corpus.py: {message}".encode() if message else b""
            self.assertEqual(own_lines(err), expected_err, case)
            self.assertEqual(got_status, status, case)

    def test_a_name_with_control_characters_is_one_quoted_line(self):
        # FIFOs, which the walk names: a newline split the line in two, and
        # an escape reached the terminal.
        root = self.folder()
        (root / "a.txt").write_bytes(TEXT.encode("cp1251"))
        for name in ("esc\x1b[2J", "new\nline", "it's\ttab"):
            os.mkfifo(root / name)
        _, err, status = job("--local", "1", "-f", "csv", str(root))
        self.assertEqual(status, 1)
        skipped = ": not a regular file, skipped\n"
        self.assertEqual(sorted(own_lines(err).decode().splitlines(keepends=True)), sorted(
            f"count_corpus.py: {name}{skipped}" for name in (
                f"'{root}/esc'$'\\033''[2J'", f"'{root}/new'$'\\n''line'",
                f"'{root}/it'\\''s'$'\\t''tab'")))

    def test_follow_counts_a_file_once_in_any_order_of_the_paths(self):
        root = self.folder()
        (root / "a.txt").write_bytes(TEXT.encode("cp1251"))
        (root / "b.txt").write_bytes(TEXT.encode("cp1251"))
        (root / "also_a.txt").symlink_to("a.txt")
        a, b = str(root / "a.txt"), str(root / "b.txt")
        for paths, follow, counted in (
                ([root, root / "a.txt"], True, [a, b]),
                ([root / "a.txt", root], True, [a, b]),
                ([root / "also_a.txt", root / "a.txt", root], True, [str(root / "also_a.txt"), b]),
                ([root / "a.txt", root / "a.txt"], True, [a]),
                # Without --follow, every path named counts, as letterfreq counts it.
                ([root, root / "a.txt"], False, [a, b, a]),
                ([root / "a.txt", root / "a.txt"], False, [a, a])):
            listed, _ = corpus_files.list_files([str(path) for path in paths], io.BytesIO(),
                                                corpus_files.Choice(follow=follow))
            self.assertEqual([name for name, _ in listed], counted, (paths, follow))

    def test_binary_files_met_while_walking(self):
        root = self.folder()
        (root / "text.txt").write_bytes(TEXT.encode("cp1251"))
        # UTF-16 without a mark: its NULs, the high bytes of the blanks, all
        # sit in odd places; with a mark, U+0100 puts one in an even place.
        (root / "plain16.txt").write_bytes(TEXT.encode("utf-16-le"))
        (root / "marked16.txt").write_bytes(("Ā " + TEXT).encode("utf-16"))
        (root / "program").write_bytes(pathlib.Path(cluster_test.LETTERFREQ).read_bytes()[:65536])
        # A strfile index as fortune has it: a header of big-endian words,
        # then the offsets of the sayings.
        (root / "fortunes.dat").write_bytes(struct.pack(">6I", 2, 3, 40, 10, 0, ord("%") << 24)
                                            + struct.pack(">4I", 0, 12, 30, 55))
        texts = [str(root / name) for name in ("marked16.txt", "plain16.txt", "text.txt")]
        everything = sorted([str(root / name) for name in ("fortunes.dat", "program")] + texts)
        for options, files, message in (
                ([], texts, b"count_corpus.py: 2 binary files skipped"
                            b" (--binary=count counts them)\n"),
                (["--binary=count"], everything, b"")):
            out, err, status = job("--local", "1", "-f", "json", *options, str(root))
            self.assertEqual(out, direct(files, "-f", "json")[0], options)
            self.assertEqual(own_lines(err), message, options)
            self.assertEqual(status, 0, options)
        # Named on the command line, a binary file is letterfreq's to count.
        out, err, status = job("--local", "1", "-f", "json", str(root / "program"))
        self.assertEqual(counted_names(out), [str(root / "program")], err)

    def test_include_and_exclude_choose_by_base_name(self):
        root = self.folder()
        for name in ("a.txt", "b.u8", "notes.md", "inner/d.txt", "inner.txt/e.u8"):
            (root / name).parent.mkdir(exist_ok=True)
            (root / name).write_bytes(TEXT.encode("cp1251"))
        # grep's rule: the last option that matches decides; when none
        # matches, a file is counted unless the first option is --include.
        for options, names in (
                (["--include=*.txt"], ["a.txt", "inner/d.txt"]),
                (["--exclude=*.txt"], ["b.u8", "notes.md", "inner.txt/e.u8"]),
                (["--include=*.txt", "--include=*.md"], ["a.txt", "notes.md", "inner/d.txt"]),
                (["--include=*.txt", "--exclude=d.*"], ["a.txt"]),
                (["--exclude=d.*", "--include=*.txt"],
                 ["a.txt", "b.u8", "notes.md", "inner/d.txt", "inner.txt/e.u8"]),
                (["--exclude=inner*"], ["a.txt", "b.u8", "notes.md", "inner/d.txt",
                                        "inner.txt/e.u8"])):
            out, err, status = job("--local", "1", "-f", "json", *options, str(root))
            self.assertEqual(counted_names(out), [str(root / name) for name in names], options)
            self.assertEqual((own_lines(err), status), (b"", 0), options)

    def test_an_empty_corpus_is_the_zero_total(self):
        empty = self.folder()
        nothing_counted = self.folder()  # a link and a binary file, both skipped
        (nothing_counted / "link.txt").symlink_to("/etc/hostname")
        (nothing_counted / "index.dat").write_bytes(b"\0\0\0\2" * 8)
        names = self.folder() / "names"
        names.write_bytes(b"")
        zero = subprocess.run([cluster_test.LETTERFREQ, "-f", "json", f"--files0-from={names}"],
                              capture_output=True, check=True).stdout
        for root, message in (
                (empty, b""),
                (nothing_counted, b"count_corpus.py: 1 symbolic link not followed (--follow"
                                  b" follows them), 1 binary file skipped (--binary=count"
                                  b" counts them)\n")):
            out, err, status = job("--local", "1", "-f", "json", str(root))
            self.assertEqual((out, own_lines(err), status), (zero, message, 0), root)
            out, err, status = job("--local", "1", "--sort=count", str(root))
            self.assertEqual(status, 0, err)
            rows = out.decode("cp1251").splitlines()
            self.assertEqual(rows[0], "=== Итого ===")
            self.assertEqual(len(rows), 2 + 66, rows)
            self.assertTrue(all(row.split("\t")[1] == "0" for row in rows[2:]), rows)

    def test_a_python_without_dask_names_the_package(self):
        blocked = self.folder()
        (blocked / "distributed.py").write_text("raise ImportError('no Dask here')\n")
        root = self.folder()
        (root / "text.txt").write_bytes(TEXT.encode("cp1251"))
        environment = dict(os.environ, PYTHONPATH=str(blocked))
        done = subprocess.run(
            [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
             "--local", "1", "--letterfreq", cluster_test.LETTERFREQ, str(root)],
            capture_output=True, env=environment, timeout=60)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr, b"count_corpus.py: the Dask package is missing: apt-get"
                                      b" install python3-distributed (or pip install"
                                      b" 'dask[distributed]')\n")
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    cluster_test.LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
