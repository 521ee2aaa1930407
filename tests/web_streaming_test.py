"""The web page with large files, in headless chromium: a file of 512 MiB
streams through the page while the browser's memory and the module's stay
flat, its counts those of the command line; a long count is cancelled, or
its worker breaks, and the page counts on.

Usage: python3 tests/web_streaming_test.py PAGE_FOLDER LETTERFREQ
"""
import json
import os
import pathlib
import sys
import threading
import time
import unittest

from selenium.webdriver.common.by import By

import web_page
from web_page import (BROKEN_WORKER, PageTest, browser, command_line, fixtures_folder, page_uri,
                      write_big)

PAGE = None


def chromium_rss_kib():
    """The resident memory of every chromium process, in KiB."""
    total = 0
    for status in pathlib.Path("/proc").glob("[0-9]*/status"):
        try:
            text = status.read_text()
        except OSError:
            continue
        if "\nName:\tchrom" not in "\n" + text.split("\n", 1)[0] + "\n" and \
                not text.startswith("Name:\tchrom"):
            continue
        for line in text.splitlines():
            if line.startswith("VmRSS:"):
                total += int(line.split()[1])
    return total


class LargeFiles(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder, cls.root = fixtures_folder("letterfreq-streaming-", ["short.txt", "sample.txt"])
        cls.driver = browser()
        cls.driver.get(page_uri(PAGE))
        cls.wait_for("ready")

    def grown_while_counting(self, name, mebibytes):
        """How much the browser's memory grew while it counted a file of
        that size, in MiB, the worker already started; the counts are
        checked against the command line's."""
        big = self.root / name
        write_big(big, mebibytes)
        self.driver.execute_script("location.reload()")
        self.wait_for("ready")
        self.give(["short.txt"])  # the worker and its module are there now
        before = chromium_rss_kib()
        largest = [before]
        done = threading.Event()

        def watch():
            while not done.is_set():
                largest[0] = max(largest[0], chromium_rss_kib())
                time.sleep(0.05)
        watcher = threading.Thread(target=watch)
        watcher.start()
        try:
            self.give([name])
        finally:
            done.set()
            watcher.join()
        self.assertEqual(json.loads(self.export("json")),
                         json.loads(command_line(self.root, ["short.txt", name], "-f", "json")))
        big.unlink()
        module_mib = self.driver.execute_script("return window.letterfreqTest.workerMemory()") / 2**20
        self.assertLess(module_mib, 64)
        return (largest[0] - before) / 1024

    def test_1_a_large_file_streams_in_flat_memory(self):
        # The module's memory stays as it was (checked in
        # grown_while_counting), and so does the browser's: a file four
        # times the size takes no more.
        small = self.grown_while_counting("medium.txt", 128)
        large = self.grown_while_counting("big.txt", 512)
        print(f"the browser grew by {small:.0f} MiB at most for 128 MiB, "
              f"by {large:.0f} MiB for 512 MiB", file=sys.stderr)
        self.assertLess(large, small + 48)
        self.assertLess(large, 96)

    def test_2_a_long_count_can_be_cancelled_and_the_page_goes_on(self):
        big = self.root / "long.txt"
        write_big(big, 768)  # about a second to count
        self.driver.execute_script("location.reload()")
        self.wait_for("ready")
        saving = [self.driver.find_element(By.ID, name) for name in ("export-csv", "export-json")]
        self.driver.find_element(By.ID, "pasted").send_keys("щи")
        self.driver.find_element(By.ID, "count-pasted").click()
        self.wait_for("counted")
        self.assertTrue(all(button.is_enabled() for button in saving))
        self.driver.find_element(By.ID, "files").send_keys(str(big))
        self.wait_for("counting")
        # What would be saved now is the pasted text's alone.
        self.assertFalse(any(button.is_enabled() for button in saving))
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")
        self.assertTrue(all(button.is_enabled() for button in saving))
        self.assertEqual(self.driver.find_element(By.ID, "status").text,
                         "Подсчёт файла long.txt отменён.")
        big.unlink()
        self.driver.find_element(By.ID, "pasted").clear()
        self.driver.find_element(By.ID, "pasted").send_keys("Ёж и ёлка")
        self.driver.find_element(By.ID, "count-pasted").click()
        self.wait_for("counted")
        document = json.loads(self.export("json"))
        self.assertEqual([f["encoding"] for f in document["files"]], ["utf-8", "utf-8"])
        self.assertEqual([f["characters"] for f in document["files"]], [2, 9])

    def test_3_a_worker_that_breaks_fails_its_file_and_the_next_is_counted(self):
        cases = [("throws", "self.onmessage = () => { throw new Error('сломан'); };", "сломан"),
                 ("cannot start", "self.onmessage = ;", "SyntaxError"),
                 ("says the module threw", "self.onmessage = (e) => self.postMessage("
                  "{ type: 'failed', thrown: true, failure: { what: e.data.name, reason: 'x' } });",
                  "не прочитан: x")]
        for failure, script, shown in cases:
            with self.subTest(failure=failure):
                self.driver.execute_script("location.reload()")
                self.wait_for("ready")
                self.driver.execute_script(BROKEN_WORKER, script)
                self.give(["short.txt"])
                rows = [row.text for row in
                        self.driver.find_elements(By.CSS_SELECTOR, "#file-list li")]
                self.assertIn("не прочитан", rows[0])
                self.assertIn(shown, rows[0])
                # The next file has a worker of its own, which counts.
                self.give(["sample.txt"])
                self.assertEqual(json.loads(self.export("json")),
                                 json.loads(command_line(self.root, ["sample.txt"], "-f", "json")))


if __name__ == "__main__":
    PAGE, web_page.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v"], verbosity=2)
