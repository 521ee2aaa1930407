"""What the page's tests in headless chromium share: a browser, the
fixtures copied into a folder of their own, large files written from
them, the page's address, the command line's output for the same files
(LETTERFREQ, set by the test file run), and a base class of the calls
every test makes on the page."""
import ast
import os
import pathlib
import shutil
import subprocess
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"
LETTERFREQ = None
def browser():
    options = Options()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1100,1500"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def run_command_line(folder, names, *options, locale="C.UTF-8"):
    return subprocess.run([LETTERFREQ, *options, *names], cwd=folder, capture_output=True,
                          env={**os.environ, "LC_ALL": locale})


def russian(english, *values):
    """The Russian catalogue's words for the message `english` (po/ru.po),
    each %s filled in with the next of `values`: the page's language."""
    entries, field = {"msgid": [], "msgstr": []}, []
    for line in (HERE.parent / "po" / "ru.po").read_text(encoding="utf-8").splitlines():
        keyword, _, rest = line.partition(" ")
        if keyword.startswith("msg"):  # a plural's first form stands for it
            field = [ast.literal_eval(rest)]
            entries.get(keyword.replace("[0]", ""), []).append(field)
        elif line.startswith('"'):
            field.append(ast.literal_eval(line))
    catalogue = {"".join(i): "".join(s) for i, s in zip(entries["msgid"], entries["msgstr"])}
    words = catalogue[english]
    for value in values:
        words = words.replace("%s", value, 1)
    return words


def command_line(folder, names, *options):
    return run_command_line(folder, names, *options).stdout.decode("utf-8")


def fixtures_folder(prefix, names):
    """A temporary folder holding copies of the fixtures `names`: the
    folder, which removes itself, and its path."""
    folder = tempfile.TemporaryDirectory(prefix=prefix)
    root = pathlib.Path(folder.name)
    for name in names:
        shutil.copy(FIXTURES / name, root / name)
    return folder, root


def write_big(path, mebibytes):
    line = (FIXTURES / "sample.txt").read_bytes()[:80] + b"\r\n"  # before its 0x1A
    chunk = (line * ((1 << 20) // len(line) + 1))[:1 << 20]
    with open(path, "wb") as f:
        for _ in range(mebibytes):
            f.write(chunk)


def page_uri(folder):
    """The page, with its one test entry (window.letterfreqTest) made."""
    return (pathlib.Path(folder).resolve() / "index.html").as_uri() + "#test"


class PageTest(unittest.TestCase):
    """What the page's tests of one class share: its state awaited, files
    given to its file input (from the class's `root`), its exports and its
    choices. A class's own set-up makes `driver`, `folder` and `root`."""

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.folder.cleanup()

    @classmethod
    def wait_for(cls, state, seconds=120):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if cls.driver.execute_script("return document.body.dataset.state") == state:
                return
            time.sleep(0.05)
        raise AssertionError(f"the page never got to {state}")

    def give(self, names, state="counted"):
        self.driver.find_element(By.ID, "files").send_keys(
            "\n".join(str(self.root / name) for name in names))
        self.wait_for(state)

    def export(self, format):
        return self.driver.execute_script(f"return window.letterfreqTest.exported('{format}')")

    def choose(self, element, value):
        Select(self.driver.find_element(By.ID, element)).select_by_value(value)


# The page's next worker runs `arguments[0]` in place of its own script.
BROKEN_WORKER = """
const Real = Worker;
const script = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/javascript' }));
window.Worker = function Broken() {
  window.Worker = Real;
  return new Real(script);
};"""
