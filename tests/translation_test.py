"""The command line in the user's language: --help, a wrong option and
--version in Russian under a Russian locale (in the locale's encoding,
KOI8-R too), English where the locale or LANGUAGE asks for it; every
English --help line with its Russian one, laid out by characters; and the
catalogue whole: every message translated, the template current.

Usage: python3 tests/translation_test.py LETTERFREQ
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
PO = HERE.parent / "po"
LETTERFREQ = None

ENGLISH_USAGE = "Usage: letterfreq [OPTION]... [FILE]..."
RUSSIAN_USAGE = "Использование: letterfreq [ПАРАМЕТР]… [ФАЙЛ]…"
HINT = "По команде «letterfreq --help» можно получить дополнительную информацию.\n"
HELP_COLUMN = 25  # where an option's help begins, after its names
WIDTH = 79


def locales():
    done = subprocess.run(["locale", "-a"], capture_output=True, text=True)
    return {name.lower().replace("-", "") for name in done.stdout.split()}


def run(environment, *arguments):
    """letterfreq's output, status and standard error under only `environment`."""
    done = subprocess.run([LETTERFREQ, *arguments], capture_output=True,
                          env={"PATH": os.environ["PATH"], **environment})
    return done.stdout, done.returncode, done.stderr


# An option line's names: -s, --sort=ORDER, or --chart alone.
NAMES = re.compile(r"^(  -[a-zA-Z], |      )--\S+")
SPELLING = re.compile(r"^(  -[a-zA-Z], |      )--[a-z0-9-]+")  # without its argument


def option_lines(help_text):
    return [line for line in help_text.splitlines() if NAMES.match(line)]


def help_part(line):
    """An option line without its names, the help alone."""
    return line[NAMES.match(line).end():].lstrip()


class Languages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        missing = {"ru_RU.UTF-8", "ru_RU.KOI8-R"} - {
            name for name in ("ru_RU.UTF-8", "ru_RU.KOI8-R")
            if name.lower().replace("-", "") in locales()}
        if missing:
            raise unittest.SkipTest(f"no locale {', '.join(sorted(missing))} here")
        cls.english = run({}, "--help")[0].decode()

    def test_the_locale_chooses_the_language(self):
        # (environment, Russian?): gettext's order, and C, POSIX and English for English.
        for environment, russian in (
                ({"LANG": "ru_RU.UTF-8"}, True),
                ({"LC_ALL": "ru_RU.UTF-8"}, True),
                ({"LC_MESSAGES": "ru_RU.UTF-8", "LC_CTYPE": "ru_RU.UTF-8"}, True),
                ({"LANGUAGE": "de:ru", "LANG": "ru_RU.UTF-8"}, True),
                ({"LC_ALL": "C"}, False),
                ({"LANG": "POSIX"}, False),
                ({"LANGUAGE": "en", "LANG": "ru_RU.UTF-8"}, False),
                ({"LANG": "ru_RU.UTF-8", "LC_ALL": "C"}, False),
                ({"LANG": "ru_RU.UTF-8", "LC_MESSAGES": "C"}, False),
                ({"LANGUAGE": "ru", "LC_ALL": "C"}, False)):
            out, status, err = run(environment, "--help")
            self.assertEqual((status, err), (0, b""), environment)
            first = out.decode().splitlines()[0]
            self.assertEqual(first, RUSSIAN_USAGE if russian else ENGLISH_USAGE, environment)
            if not russian:
                self.assertEqual(out.decode(), self.english, environment)

    def test_every_help_line_has_its_russian_one(self):
        russian = run({"LANG": "ru_RU.UTF-8"}, "--help")[0].decode()
        english_options = option_lines(self.english)
        russian_options = option_lines(russian)
        self.assertEqual(len(russian_options), len(english_options))
        self.assertGreater(len(english_options), 10)
        for english, translated in zip(english_options, russian_options):
            self.assertEqual(SPELLING.match(english)[0], SPELLING.match(translated)[0])
            self.assertNotEqual(help_part(english), help_part(translated))
        # Only a line of names (the encodings: cp866, koi8-r) is the same in both.
        unchanged = set(self.english.splitlines()) & set(russian.splitlines())
        prose = {line for line in unchanged if not all(re.search(r"[0-9-]", word) for word in line.split())}
        self.assertEqual(prose, set())

    def test_help_is_laid_out_by_characters_in_every_encoding(self):
        for environment, encoding in (({"LANG": "ru_RU.UTF-8"}, "utf-8"),
                                      ({"LANG": "ru_RU.KOI8-R"}, "koi8-r"),
                                      ({"LC_ALL": "C"}, "ascii")):
            lines = run(environment, "--help")[0].decode(encoding).splitlines()
            for line in lines:
                self.assertLessEqual(len(line), WIDTH, (environment, line))
                names = NAMES.match(line)
                if names and names.end() <= HELP_COLUMN - 2:
                    self.assertEqual(line[HELP_COLUMN - 1:HELP_COLUMN + 1], " " + line[HELP_COLUMN],
                                     (environment, line))
                    self.assertNotEqual(line[HELP_COLUMN], " ", (environment, line))
                elif line.startswith(" " * (HELP_COLUMN + 2)):
                    self.assertNotEqual(line[HELP_COLUMN + 2], " ", (environment, line))

    def test_a_wrong_command_line_in_russian(self):
        for arguments, first in (
                (["--bogus"], "letterfreq: нераспознанный параметр «--bogus»\n"),
                (["-q"], "letterfreq: неверный параметр — «q»\n"),
                (["--jobs=x"], "letterfreq: неверное число потоков: «x»\n"),
                (["--sort=x"], "letterfreq: недопустимый аргумент «x» для «--sort»\n"
                               "Допустимые аргументы:\n  - «alphabet»\n  - «count»\n"),
                (["--c"], "letterfreq: параметр «--c» неоднозначен; возможные варианты:"
                          " «--chart» «--compare»\n"),
                (["--solve", "-i", "x"], "letterfreq: --ignore-case задаёт вид таблиц подсчёта,"
                                         " а --solve их не выводит\n")):
            out, status, err = run({"LANG": "ru_RU.UTF-8"}, *arguments)
            self.assertEqual((out, status, err.decode()), (b"", 2, first + HINT), arguments)

    def test_a_refused_environment_in_russian(self):
        for variable, value, message in (
                ("LETTERFREQ_KERNEL", "sse4",
                 "LETTERFREQ_KERNEL: неизвестное ядро «sse4» (допустимы: scalar, sse2, avx2, avx512)"),
                ("LETTERFREQ_READ", "x",
                 "LETTERFREQ_READ: неизвестный способ чтения «x» (допустимы: mapped, positional)")):
            out, status, err = run({"LANG": "ru_RU.UTF-8", variable: value}, "--version")
            self.assertEqual((out, status, err.decode()), (b"", 2, f"letterfreq: {message}\n"), variable)

    def test_a_document_refused_in_russian(self):
        # The reasons are whole sentences: the file, the key and its value each in their place.
        for document, reason in (
                ('{"files": [{"file": "a", "encoding": "x"}]}',
                 "файл «a»: «encoding» — «x», такой кодировки letterfreq не пишет"),
                ('{"files": [{"file": "a", "letters": {}}]}',
                 "файл «a»: «letters» — объект, а letterfreq здесь такого не пишет"),
                ('{"files": [{"file": "a", "characters": true}]}',
                 "файл «a»: «characters» — не счёт (целое число от 0 до 18446744073709551615)"),
                ('{"files": [], "version": "99.0"}',
                 "записано letterfreq 99.0, более новой, чем "),
                ('{"files": [{]', "не JSON (на байте 13)"),
                ('[1]', "не JSON letterfreq (нет «files»)")):
            done = subprocess.run([LETTERFREQ, "--merge", "-"], input=document.encode(), capture_output=True,
                                  env={"PATH": os.environ["PATH"], "LANG": "ru_RU.UTF-8"})
            self.assertEqual((done.stdout, done.returncode), (b"", 1), document)
            self.assertIn(f"letterfreq: -: {reason}", done.stderr.decode(), document)

    def test_counts_that_do_not_add_up_refused_in_the_users_language(self):
        def document(length, characters=None):
            out = subprocess.run([LETTERFREQ, "-f", "json", "-n", str(length), "-"], input="абв".encode(),
                                 capture_output=True, check=True).stdout
            if characters is None:
                return out
            # Counts near the top of 64 bits: two of them cannot be added.
            parsed = json.loads(out)
            del parsed["total"]
            parsed["files"][0]["characters"] = characters
            for letter in parsed["files"][0]["letters"]:
                letter["count"] = characters if letter["letter"] == "а" else 0
            return json.dumps(parsed).encode()
        big = 2 ** 63
        for pair, english, russian in (
                ((document(2), document(3)), "n-grams of another length than the files before",
                 "n-граммы не той длины, что в прежних файлах"),
                ((document(1), document(2)), "n-grams in some files and not in others",
                 "n-граммы есть в одних файлах и нет в других"),
                ((document(1, big), document(1, big)), "the total would not fit in 64 bits",
                 "итог не поместился бы в 64 бита")):
            with tempfile.TemporaryDirectory() as work:
                names = [os.path.join(work, f"{i}.json") for i in range(2)]
                for name, text in zip(names, pair):
                    pathlib.Path(name).write_bytes(text)
                for environment, reason in (({"LANG": "ru_RU.UTF-8"}, russian), ({"LC_ALL": "C"}, english)):
                    out, status, err = run(environment, "--merge", *names)
                    self.assertEqual((out, status, err.decode()),
                                     (b"", 1, f"letterfreq: {names[1]}: {reason}\n"), environment)

    def test_koi8_r_gets_koi8_r(self):
        out, status, err = run({"LANG": "ru_RU.KOI8-R"}, "--bogus")
        self.assertEqual((out, status), (b"", 2))
        # «» are not in KOI8-R: the C library writes << >> for them.
        self.assertEqual(err.decode("koi8-r"), "letterfreq: нераспознанный параметр <<--bogus>>\n"
                                               + HINT.replace("«", "<<").replace("»", ">>"))

    def test_version_and_its_licence(self):
        for environment, lines in (
                ({"LC_ALL": "C"}, ["License MIT (Expat): <https://opensource.org/license/mit>.",
                                   "There is NO WARRANTY, to the extent permitted by law."]),
                ({"LANG": "ru_RU.UTF-8"}, ["Лицензия MIT (Expat): <https://opensource.org/license/mit>.",
                                           "Это свободное ПО: вы можете изменять и распространять его."])):
            text = run(environment, "--version")[0].decode().splitlines()
            self.assertEqual(text[1], "Copyright (c) 2026 The letterfreq developers")
            for line in lines:
                self.assertIn(line, text, environment)


class Catalogue(unittest.TestCase):
    def test_every_message_is_translated(self):
        if shutil.which("msgattrib") is None:
            self.skipTest("no msgattrib (Debian's gettext)")
        for catalogue in PO.glob("*.po"):
            for which in ("--untranslated", "--only-fuzzy"):
                left = subprocess.run(["msgattrib", which, "--no-obsolete", str(catalogue)],
                                      capture_output=True, text=True, check=True).stdout
                self.assertEqual(left, "", (catalogue.name, which))

    def test_the_template_has_every_marked_text(self):
        if shutil.which("xgettext") is None:
            self.skipTest("no xgettext (Debian's gettext)")
        written = subprocess.run(["sh", str(PO / "update.sh"), "xgettext", "msgmerge", "--template-only"],
                                 capture_output=True, text=True, check=True, cwd=PO.parent).stdout

        def undated(text):
            return re.sub(r'"POT-Creation-Date: [^"]*"\n', "", text)
        self.assertEqual(undated(written), undated((PO / "letterfreq.pot").read_text()),
                         "po/letterfreq.pot is not current: run the letterfreq_update_po target")


if __name__ == "__main__":
    LETTERFREQ = str(pathlib.Path(sys.argv.pop(1)).resolve())
    unittest.main(verbosity=2)
