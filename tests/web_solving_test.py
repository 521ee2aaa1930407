"""The page's solving in headless Chromium: the cipher panel solves in a
worker, so that the page's own thread keeps running through a long solve
(a timer on it keeps ticking); a solve asked while one runs replaces it,
and only the last one's answer is shown; a worker that fails is shown as
the panel's refusal, and the next solve has a worker that works; a
count's cancel takes effect during a solve, and leaves the solve be.

Usage: python3 tests/web_solving_test.py PAGE_FOLDER [LETTERFREQ]"""
import pathlib
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By

from known_ciphers import PLAIN, caesar, enciphered, substitution, vigenere
from web_file_list import BIG_MEBIBYTES
from web_page_driver import wait_until
from web_page import BROKEN_WORKER, browser, page_uri, write_big

PAGE = None
# As many letters as the solver reads: its longest solve.
LONG = "\n".join([PLAIN] * 20)

# Clicks "solve" on `text`; `record` is a script run just before the click.
SOLVE = """
const [text, record] = arguments;
document.getElementById('pasted').value = text;
document.getElementById('cipher').dataset.state = '';
new Function(record)();
document.getElementById('solve').click();"""

# A timer on the page's thread, and the longest wait between its ticks
# from now until the panel has its answer, and how long that took.
TICKING = """
const started = performance.now();
let last = started;
window.watched = { gap: 0, took: 0 };
const tick = () => {
  const now = performance.now();
  window.watched.gap = Math.max(window.watched.gap, now - last);
  last = now;
};
const ticker = setInterval(tick, 10);
new MutationObserver((changes, observer) => {
  if (document.getElementById('cipher').dataset.state === 'solved') {
    tick();
    window.watched.took = performance.now() - started;
    clearInterval(ticker);
    observer.disconnect();
  }
}).observe(document.getElementById('cipher'), { attributes: true });"""

# Each kind that the panel shows, in turn, from now on.
KINDS_SHOWN = """
window.kindsShown = [];
new MutationObserver(() => window.kindsShown.push(
  document.getElementById('cipher-answer').dataset.kind))
  .observe(document.getElementById('cipher-answer'), { attributeFilter: ['data-kind'] });"""

# When the count was cancelled and when the panel had its answer, from
# now on; the count's cancel is pressed just after the solve is asked.
CANCELLED_DURING = """
window.ended = {};
for (const [id, key, state] of [['cipher', 'solved', 'solved'], [null, 'cancelled', 'cancelled']]) {
  const element = id ? document.getElementById(id) : document.body;
  new MutationObserver(() => {
    if (element.dataset.state === state && !(key in window.ended)) {
      window.ended[key] = performance.now();
    }
  }).observe(element, { attributeFilter: ['data-state'] });
}
setTimeout(() => document.getElementById('cancel').click(), 20);"""

class Solving(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = browser()

        cls.folder = tempfile.TemporaryDirectory(prefix="letterfreq-solving-")
        cls.big = pathlib.Path(cls.folder.name) / "big.txt"
        write_big(cls.big, BIG_MEBIBYTES)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.folder.cleanup()

    def setUp(self):
        """A page of its own, with no worker started yet."""
        self.driver.get("about:blank")
        self.driver.get(page_uri(PAGE))
        wait_until(lambda: self.driver.execute_script(
            "return document.body.dataset.state") == "ready", what="the page's start")

    def state(self):
        return self.driver.execute_script("return document.getElementById('cipher').dataset.state")

    def solve(self, text, record=""):
        self.driver.execute_script(SOLVE, text, record)

    def solved(self, text, record=""):
        self.solve(text, record)
        wait_until(lambda: self.state() in ("solved", "refused"), seconds=120, what="an answer")
        return self.state()

    def shown(self, id):
        return self.driver.find_element(By.ID, id).get_attribute("value")

    def test_the_page_keeps_running_through_a_long_solve(self):
        self.assertEqual(self.solved(enciphered(PLAIN, caesar(3))), "solved")  # the solver started
        self.assertEqual(self.solved(enciphered(LONG, substitution(7)), TICKING), "solved")
        self.assertEqual(self.shown("plaintext"), LONG)
        watched = self.driver.execute_script("return window.watched")
        # Held by the solve, the timer would wait for all of it; a machine
        # that solves in less than ten ticks cannot show the difference.
        if watched["took"] <= 100:
            self.skipTest(f"the solve took {watched['took']:.0f} ms: too short to tell")
        self.assertLess(watched["gap"], watched["took"] / 2, watched)

    def test_the_last_solve_asked_is_the_one_shown(self):
        self.solve(enciphered(LONG, substitution(7)), KINDS_SHOWN)
        self.assertEqual(self.solved(enciphered(PLAIN, caesar(5))), "solved")
        self.assertEqual(self.shown("plaintext"), PLAIN)
        # The first solve's answer never comes after it: the next shown is
        # the next asked.
        self.assertEqual(self.solved(enciphered(LONG, vigenere("шифр"))), "solved")
        self.assertEqual(self.shown("plaintext"), LONG)
        self.assertEqual(self.driver.execute_script("return window.kindsShown"),
                         ["caesar", "vigenere"])

    def test_a_count_is_cancelled_during_a_solve_and_the_solve_goes_on(self):
        self.assertEqual(self.solved(enciphered(PLAIN, caesar(3))), "solved")
        self.driver.find_element(By.ID, "files").send_keys(str(self.big))
        wait_until(lambda: "из" in self.driver.find_element(By.ID, "progress-label").text,
                   what="the count's progress")
        self.assertEqual(self.solved(enciphered(LONG, substitution(7)), CANCELLED_DURING), "solved")
        self.assertEqual(self.shown("plaintext"), LONG)
        wait_until(lambda: self.driver.execute_script(
            "return document.body.dataset.state") == "cancelled", what="the cancel")
        ended = self.driver.execute_script("return window.ended")
        self.assertLess(ended["cancelled"], ended["solved"], ended)

    def test_a_worker_that_fails_is_refused_and_replaced(self):
        cases = [("throws", "self.onmessage = () => { throw new Error('сломан'); };"),
                 ("cannot start", "self.onmessage = ;"),
                 ("says the module threw", "self.onmessage = () => self.postMessage({ thrown: 'x' });")]
        for failure, script in cases:
            with self.subTest(failure=failure):
                self.setUp()
                self.driver.execute_script(BROKEN_WORKER, script)
                self.assertEqual(self.solved(enciphered(PLAIN, caesar(3))), "refused")
                self.assertTrue(self.driver.find_element(By.ID, "cipher-status").text
                                .startswith("вставленный текст: "))
                self.assertFalse(self.driver.find_element(By.ID, "cipher-answer").is_displayed())
                self.assertEqual(self.solved(enciphered(PLAIN, caesar(4))), "solved")
                self.assertEqual(self.shown("plaintext"), PLAIN)


if __name__ == "__main__":
    PAGE = sys.argv[1]
    unittest.main(argv=[sys.argv[0], "-v"], verbosity=2)
