"""The Dask job's messages in the user's language, from letterfreq's own
catalogue: the walk's tally in KOI8-R and in Russian's plural forms, a
Python without Dask, a worker that cannot run letterfreq.

Usage: python3 tests/cluster_messages_test.py LETTERFREQ
"""
import io
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

import cluster_test  # first: it puts cluster/ on the path
import corpus_files
import translation
from cluster_test import own_lines

TEXT = "щи да каша\n"


class Messages(unittest.TestCase):
    """In Russian under a Russian locale, from letterfreq's own catalogue."""
    def russian(self, locale="ru_RU.UTF-8"):
        name = locale.lower().replace("-", "")
        if name not in subprocess.run(["locale", "-a"], capture_output=True,
                                      text=True).stdout.lower().split():
            self.skipTest(f"no locale {locale} here")
        return {key: value for key, value in os.environ.items() if not key.startswith("LC_")} | {
            "LANG": locale}

    def test_the_tally_in_koi8_r_under_koi8_r(self):
        root = pathlib.Path(tempfile.mkdtemp(prefix="letterfreq-corpus-"))
        self.addCleanup(shutil.rmtree, root)
        (root / "link.txt").symlink_to("/etc/hostname")
        done = subprocess.run(
            [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
             "--local", "1", "--letterfreq", cluster_test.LETTERFREQ, "-f", "json", str(root)],
            capture_output=True, env=self.russian("ru_RU.KOI8-R"), timeout=300)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(own_lines(done.stderr).decode("koi8-r"),
                         "count_corpus.py: 1 символьная ссылка не пройдена (--follow проходит по"
                         " ссылкам)\n")

    def test_a_python_without_dask_in_russian(self):
        blocked = tempfile.TemporaryDirectory(prefix="letterfreq-corpus-")
        self.addCleanup(blocked.cleanup)
        (pathlib.Path(blocked.name) / "distributed.py").write_text("raise ImportError\n")
        done = subprocess.run(
            [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
             "--local", "1", "--letterfreq", cluster_test.LETTERFREQ, "."],
            capture_output=True, env=self.russian() | {"PYTHONPATH": blocked.name}, timeout=60)
        self.assertEqual((done.stdout, done.returncode), (b"", 2))
        self.assertEqual(done.stderr.decode(), "count_corpus.py: нет пакета Dask: apt-get install"
                                               " python3-distributed (или pip install"
                                               " 'dask[distributed]')\n")

    def test_the_tally_in_russian_plural_forms(self):
        self.addCleanup(setattr, translation._Catalogue, "translations",
                        translation._Catalogue.translations)  # English for the other tests
        with mock.patch.dict(os.environ, self.russian(), clear=True):
            translation.use_catalogue_of(cluster_test.LETTERFREQ)
        for links, binary, line in (
                (1, 2, "1 символьная ссылка не пройдена (--follow проходит по ссылкам), 2 двоичных"
                       " файла пропущены (--binary=count их считает)"),
                (3, 5, "3 символьные ссылки не пройдены (--follow проходит по ссылкам), 5 двоичных"
                       " файлов пропущено (--binary=count их считает)"),
                (11, 21, "11 символьных ссылок не пройдено (--follow проходит по ссылкам), 21"
                         " двоичный файл пропущен (--binary=count их считает)")):
            tally = corpus_files.Tally(links=links, binary=binary)
            self.assertEqual(tally.summary().decode(), f"count_corpus.py: {line}\n")

    def test_a_worker_that_cannot_run_letterfreq_in_russian(self):
        # The client's letterfreq passes the check; the workers' is missing.
        from distributed import Client, LocalCluster
        import corpus_job
        import count_corpus
        self.addCleanup(setattr, translation._Catalogue, "translations",
                        translation._Catalogue.translations)
        with mock.patch.dict(os.environ, self.russian(), clear=True):
            translation.use_catalogue_of(cluster_test.LETTERFREQ)
        root = pathlib.Path(tempfile.mkdtemp(prefix="letterfreq-corpus-"))
        self.addCleanup(shutil.rmtree, root)
        (root / "text.txt").write_text(TEXT)
        missing = str(root / "no-letterfreq")
        arguments = count_corpus.parse_arguments(["--local", "1", "--letterfreq", missing, str(root)])
        out, err = io.BytesIO(), io.BytesIO()
        with LocalCluster(n_workers=1, processes=False, dashboard_address=":0",
                          scheduler_kwargs={"dashboard": False}) as cluster, \
                Client(cluster) as client:
            status = corpus_job.run(client, arguments, out=out, err=err)
        self.assertEqual((status, out.getvalue()), (1, b""))
        self.assertEqual(own_lines(err.getvalue()).decode(),
                         f"count_corpus.py: не удаётся запустить {missing} на рабочем узле:"
                         f" {os.strerror(2)}\n")

    def test_the_systems_reasons_in_the_locales_language(self):
        # Python sets only the characters' locale; its strerror is English
        # until the job sets the messages' locale too.
        russian = self.russian()

        def reason(env):
            return subprocess.run(
                [sys.executable, "-c",
                 "import locale, os; locale.setlocale(locale.LC_ALL, ''); print(os.strerror(28))"],
                capture_output=True, text=True, env=env).stdout.strip()
        told = reason(russian)
        if told == reason(russian | {"LANG": "C"}):
            self.skipTest("no Russian messages of the C library here")
        root = pathlib.Path(tempfile.mkdtemp(prefix="letterfreq-corpus-"))
        self.addCleanup(shutil.rmtree, root)
        (root / "text.txt").write_text(TEXT)
        with open("/dev/full", "wb") as full:
            done = subprocess.run(
                [sys.executable, str(cluster_test.HERE.parent / "cluster" / "count_corpus.py"),
                 "--local", "1", "--letterfreq", cluster_test.LETTERFREQ, str(root)],
                stdout=full, stderr=subprocess.PIPE, env=russian, timeout=300)
        self.assertEqual((done.returncode, own_lines(done.stderr).decode()),
                         (1, f"count_corpus.py: standard output: {told}\n"))


if __name__ == "__main__":
    cluster_test.LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
