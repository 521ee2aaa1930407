"""The page's list of files, opened afresh for each test in headless
Chromium over fixtures of its own: what tests/web_files_test.py and
tests/web_file_drops.py share.
"""
import json
import os
import shutil
import time

from web_page import (FIXTURES, PageTest, browser, command_line, fixtures_folder, page_uri,
                      write_big)
from selenium.webdriver.common.by import By

PAGE = None  # the page's folder, set by the test program that runs
BIG_MEBIBYTES = 512


class FileListPage(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder, cls.root = fixtures_folder(
            "letterfreq-web-files-", ("sample.txt", "short.txt", "pangram.utf-8.txt",
                                      "pangram.koi8-r.txt"))
        write_big(cls.root / "big.txt", BIG_MEBIBYTES)
        (cls.root / "empty.txt").write_bytes(b"")
        # Another sample.txt, in a folder of its own: short.txt's text.
        (cls.root / "other").mkdir()
        shutil.copy(FIXTURES / "short.txt", cls.root / "other" / "sample.txt")
        # Two files of one name, size and time, as an archive leaves them,
        # whose bytes differ.
        for folder, letter in (("one", "а"), ("two", "б")):
            (cls.root / folder).mkdir()
            (cls.root / folder / "same.txt").write_bytes((letter * 4 + "\n").encode("cp1251"))
            os.utime(cls.root / folder / "same.txt", (1e9, 1e9))
        cls.driver = browser()

    def setUp(self):
        self.driver.set_window_size(1100, 1500)
        self.driver.get(page_uri(PAGE))
        self.script("location.reload()")  # the same address: a fresh page all the same
        self.wait_for("ready")

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def exported(self):
        text = self.script("return window.letterfreqTest.exported('json')")
        return text and json.loads(text)

    def expected(self, names, *options):
        return json.loads(command_line(self.root, names, "-f", "json", *options))

    def reads(self):
        return self.script("return window.letterfreqTest.reads()")

    def rows(self):
        return [row.text for row in self.driver.find_elements(By.CSS_SELECTOR, "#file-list li")]

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def cells(self, kind):
        return [cell.text for cell in
                self.driver.find_elements(By.CSS_SELECTOR, f"#file-list li .{kind}")]

    def abouts(self):
        # Read whether or not the file's section is folded.
        return [p.get_attribute("textContent")
                for p in self.driver.find_elements(By.CSS_SELECTOR, "#results section.file > p")]

    def headings(self):
        return [f.find_element(By.TAG_NAME, "summary").text
                for f in self.driver.find_elements(By.CSS_SELECTOR, "#results details.fold")]

    def cancel_mid_way(self):
        self.give(["big.txt"], "counting")
        deadline = time.time() + 60
        while "из" not in self.driver.find_element(By.ID, "progress-label").text:
            self.assertLess(time.time(), deadline)
            time.sleep(0.02)
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")

    def change(self, control, value):
        """Sets a control as a reader would and gives the milliseconds until
        the page has drawn its new view (it draws in the change's handler)."""
        return self.script("""
            const control = document.getElementById(arguments[0]);
            const started = performance.now();
            if (control.type === 'checkbox') { control.checked = arguments[1]; }
            else { control.value = arguments[1]; }
            control.dispatchEvent(new Event('change'));
            return performance.now() - started;""", control, value)
