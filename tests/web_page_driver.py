"""What the page's workbench tests share: a browser on the page (opened
from file:// or from a server), the fixtures and a download folder of its
own, the colour schemes, and WCAG's contrast of two colours.

PageDriver.page is the page's folder, set by tests/web_workbench_test.py."""
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from web_page import FIXTURES, browser, fixtures_folder, page_uri

NAMES = ["sample.txt", "pangram.utf-8.txt"]


def wait_until(condition, seconds=60, what="the page"):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError(f"{what} never got there")


def luminance(colour):
    """The relative luminance of "rgb(r, g, b)", as WCAG reckons it."""
    channels = [int(c) / 255 for c in colour[colour.index("(") + 1:-1].split(",")[:3]]
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


def contrast(one, other):
    lighter, darker = sorted([luminance(one), luminance(other)], reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def style_of(element):
    return dict(part.split(":", 1) for part in element.get("style", "").split(";") if part)


class PageDriver(unittest.TestCase):
    """A browser on the page, the fixtures in a folder of their own, and
    downloads landing in another."""
    page = None

    @classmethod
    def setUpClass(cls):
        cls.folder, cls.root = fixtures_folder("letterfreq-workbench-", NAMES)
        cls.downloads = cls.root / "downloads"
        cls.downloads.mkdir()
        cls.driver = browser()
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(cls.downloads)})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.folder.cleanup()

    def open(self, uri=None, width=1280):
        self.driver.set_window_size(width, 1500)
        self.driver.get("about:blank")  # the same page again, not a move to its #test
        self.driver.get(uri or page_uri(self.page))
        self.wait_for("ready")

    def state(self):
        return self.driver.execute_script("return document.body.dataset.state")

    def wait_for(self, state):
        wait_until(lambda: self.state() == state, what=f"the page's {state}")

    def give(self, names):
        self.driver.find_element(By.ID, "files").send_keys(
            "\n".join(str(self.root / name) for name in names))
        self.wait_for("counted")
        self.unfold()

    def unfold(self):
        """Opens each file's folded tables, as a reader would, so that its
        charts and their buttons can be seen; they stay open on redraws."""
        for summary in self.driver.find_elements(By.CSS_SELECTOR,
                                                 "#results details.fold:not([open]) > summary"):
            summary.click()

    def solve_pasted_caesar(self):
        """The cipher panel solving a pasted Caesar ciphertext."""
        self.driver.execute_script("arguments[0].value = arguments[1]",
                                   self.driver.find_element(By.ID, "pasted"),
                                   (FIXTURES / "cipher_caesar.utf-8.txt").read_text(encoding="utf-8"))
        self.driver.find_element(By.ID, "solve").click()
        wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('cipher').dataset.state") == "solved")

    def open_under_service_worker(self, uri):
        """The page served at `uri`, opened until its service worker is
        active and then controls it."""
        self.open(uri)
        self.assertTrue(self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then((r) => done(Boolean(r.active)));"""))
        self.open(uri)
        self.assertTrue(self.driver.execute_script(
            "return navigator.serviceWorker.controller !== null"))

    def choose(self, element, value):
        """Chooses; a choice that counts the files again is waited for."""
        counted = self.state() == "counted"
        Select(self.driver.find_element(By.ID, element)).select_by_value(value)
        if counted and element in ("ngrams", "encoding"):
            self.wait_for("counted")

    def tick(self, element):
        self.driver.find_element(By.ID, element).click()

    def dark(self, on):
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [
            {"name": "prefers-color-scheme", "value": "dark" if on else "light"}]})

    def downloaded(self, name):
        path = self.downloads / name
        wait_until(lambda: path.exists() and path.stat().st_size > 0, what=name)
        time.sleep(0.1)  # the browser renames the whole file into place
        data = path.read_bytes()
        path.unlink()
        return data
