"""The web page in a real browser: Debian's chromium, headless, driven by
Selenium. The page is opened from file:// and given files through its file
input: every encoding, several at once, one that can no longer be read, and
a text of one letter and one of none compared with Russian.
Its table is read, its CSV and JSON exports are compared byte for byte with
the command line's for the same files and views (the page's controls are the
command line's options, refused as it refuses them), no request may leave the
page, and a screenshot is kept in the build tree (large files and the
cancel: tests/web_streaming_test.py).

Usage: python3 tests/web_test.py PAGE_FOLDER LETTERFREQ
"""
import json
import os
import pathlib
import sys
import time
import unittest

from selenium.webdriver.common.by import By

import web_page
from web_page import (FIXTURES, PageTest, browser, command_line, fixtures_folder, page_uri,
                      run_command_line)

PAGE = None
ENCODED = ["pangram.cp1251.txt", "pangram.koi8-r.txt", "pangram.cp866.txt",
           "pangram.iso-8859-5.txt", "pangram.mac-cyrillic.txt", "pangram.utf-8.txt",
           "sample.txt", "short.txt"]


class WebPage(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder, cls.root = fixtures_folder("letterfreq-web-", ENCODED)
        text = (FIXTURES / "pangram.utf-8.txt").read_bytes().decode("utf-8")
        (cls.root / "pangram.utf-16le.txt").write_bytes(b"\xff\xfe" + text.encode("utf-16-le"))
        (cls.root / "pangram.utf-16be.txt").write_bytes(text.encode("utf-16-be"))
        cls.names = ENCODED + ["pangram.utf-16le.txt", "pangram.utf-16be.txt"]
        cls.driver = browser()
        cls.driver.get(page_uri(PAGE))
        cls.wait_for("ready")

    def test_1_every_encoding_read_and_exported_as_the_command_line_writes(self):
        self.give(self.names)
        self.assertEqual(self.driver.find_element(By.ID, "status").text, "Посчитано файлов: 10.")
        document = json.loads(self.export("json"))
        self.assertEqual([f["encoding"] for f in document["files"]],
                         ["cp1251", "koi8-r", "cp866", "iso-8859-5", "mac-cyrillic", "utf-8",
                          "cp1251", "cp1251", "utf-16le", "utf-16be"])
        # The table as a reader sees it, unfolded: the first file's row of а.
        self.driver.find_elements(By.CSS_SELECTOR, "#results summary")[0].click()
        first = self.driver.find_elements(By.CSS_SELECTOR, "#results table")[0]
        row = first.find_elements(By.TAG_NAME, "tr")[1]
        expected_a = document["files"][0]["letters"][0]
        self.assertEqual(row.text.split(), ["а", str(expected_a["count"]), str(expected_a["share"])])
        self.assertEqual(self.export("csv"), command_line(self.root, self.names, "-f", "csv"))
        self.assertEqual(self.export("json"), command_line(self.root, self.names, "-f", "json"))

    def test_2_views_export_as_the_command_line_does(self):
        self.choose("sort", "count")
        self.driver.find_element(By.ID, "ignore-case").click()
        self.assertEqual(self.export("csv"),
                         command_line(self.root, self.names, "-f", "csv", "--sort=count", "-i"))
        self.driver.find_element(By.ID, "compare").click()
        self.assertEqual(self.export("json"),
                         command_line(self.root, self.names, "-f", "json", "--sort=count", "-i",
                                      "--compare"))
        self.assertIn("Хи-квадрат", self.driver.find_element(By.ID, "results").text)
        self.driver.find_element(By.ID, "compare").click()
        self.choose("ngrams", "2")
        self.wait_for("counted")
        top = self.driver.find_element(By.ID, "top")
        top.clear()
        top.send_keys("12\n")
        self.assertEqual(self.export("csv"),
                         command_line(self.root, self.names, "-f", "csv", "--sort=count", "-i",
                                      "-n", "2", "--top=12"))
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, ".heat svg")), 11)
        # The order's default is the command line's: by count for n-grams.
        self.choose("sort", "")
        self.assertEqual(self.export("csv"),
                         command_line(self.root, self.names, "-f", "csv", "-i", "-n", "2",
                                      "--top=12"))
        self.choose("sort", "count")
        self.choose("ngrams", "3")
        self.wait_for("counted")
        self.assertEqual(self.export("json"),
                         command_line(self.root, self.names, "-f", "json", "--sort=count", "-i",
                                      "-n", "3", "--top=12"))
        self.choose("ngrams", "1")
        self.wait_for("counted")
        # The rows cut the letters too: the five most frequent.
        top.clear()
        top.send_keys("5\n")
        self.assertEqual(self.export("csv"),
                         command_line(self.root, self.names, "-f", "csv", "--sort=count", "-i",
                                      "--top=5"))
        self.assertEqual(len(self.driver.find_elements(
            By.CSS_SELECTOR, "#results table")[0].find_elements(By.TAG_NAME, "tr")), 6)
        top.clear()
        top.send_keys("\n")
        self.choose("sort", "")
        self.driver.find_element(By.ID, "ignore-case").click()

    def test_3_a_file_that_cannot_be_read_is_named_and_the_others_counted(self):
        # A file changed after it was picked can no longer be read through
        # its File object: the browser says so, as the program would.
        with open(self.root / "short.txt", "ab") as f:
            f.write(b" more")
        os.utime(self.root / "short.txt", (time.time() + 5, time.time() + 5))
        self.choose("encoding", "cp1251")  # a new count of the same files
        self.wait_for("counted")
        failures = self.driver.find_element(By.ID, "failures").text
        self.assertIn("short.txt: Ошибка при чтении указанного файла! ", failures)
        # With the browser's words for why.
        reason = failures.split("short.txt: Ошибка при чтении указанного файла! ")[1]
        self.assertGreater(len(reason.split("\n")[0].strip()), 10, failures)
        document = json.loads(self.export("json"))
        self.assertEqual(len(document["files"]), 9)
        self.choose("encoding", "")
        self.wait_for("counted")

    def test_3b_options_the_command_line_refuses_are_refused_in_its_russian_words(self):
        top = self.driver.find_element(By.ID, "top")
        top.clear()
        top.send_keys("0\n")
        refused = run_command_line(self.root, self.names, "--top=0", locale="ru_RU.UTF-8")
        self.assertEqual(refused.returncode, 2)
        self.assertEqual(self.driver.find_element(By.ID, "status").text,
                         refused.stderr.decode("utf-8").splitlines()[0])
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#results table"), [])
        self.assertIsNone(self.export("csv"))
        top.clear()
        top.send_keys("5\n")
        readable = [name for name in self.names if name != "short.txt"]  # see test_3
        self.assertEqual(self.export("csv"), command_line(self.root, readable, "-f", "csv",
                                                          "--top=5"))

    def test_3c_pairs_compared_with_russian_show_its_columns(self):
        self.driver.find_element(By.ID, "compare").click()
        self.choose("ngrams", "2")
        self.wait_for("counted")
        readable = [name for name in self.names if name != "short.txt"]  # see test_3
        self.assertEqual(self.export("csv"), command_line(self.root, readable, "-f", "csv",
                                                          "-n", "2", "--compare", "--top=5"))
        first = self.driver.find_elements(By.CSS_SELECTOR, "#results table")[0]
        headings = first.find_elements(By.TAG_NAME, "tr")[0].text
        self.assertIn("В языке %", headings)
        self.assertIn("Разница", headings)
        self.assertIn("Хи-квадрат", self.driver.find_element(By.ID, "results").text)
        self.driver.find_element(By.ID, "compare").click()
        top = self.driver.find_element(By.ID, "top")
        top.clear()
        top.send_keys("\n")
        self.choose("ngrams", "1")
        self.wait_for("counted")

    def test_4_no_request_leaves_the_page(self):
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                self.assertTrue(url.startswith(("file:", "data:", "blob:")), url)

    def test_7_phone_width_needs_no_sideways_scrolling(self):
        self.driver.set_window_size(400, 1500)
        try:
            self.driver.execute_script("location.reload()")
            self.wait_for("ready")
            self.driver.find_element(By.ID, "compare").click()  # the widest table
            self.give(["pangram.utf-8.txt"])
            width = self.driver.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, self.driver.execute_script("return window.innerWidth"))
        finally:
            self.driver.set_window_size(1100, 1500)

    def test_8_screenshot(self):
        self.driver.execute_script("location.reload()")
        self.wait_for("ready")
        self.driver.set_window_size(1100, 2300)
        self.choose("sort", "count")
        self.choose("ngrams", "2")
        top = self.driver.find_element(By.ID, "top")
        top.clear()
        top.send_keys("16")
        self.give(["pangram.utf-8.txt", "sample.txt"])
        shot = pathlib.Path(PAGE).resolve().parent / "screenshot.png"
        self.assertTrue(self.driver.save_screenshot(str(shot)))
        print(f"screenshot: {shot}", file=sys.stderr)


class FewLetters(PageTest):
    """A text of one letter, which has no pair to draw, and one of none."""

    @classmethod
    def setUpClass(cls):
        cls.names = ["one_letter.txt", "empty.txt"]
        cls.folder, cls.root = fixtures_folder("letterfreq-web-few-", cls.names)
        cls.driver = browser()
        cls.driver.get(page_uri(PAGE))
        cls.wait_for("ready")

    def test_an_index_of_coincidence_without_a_pair_is_named_so(self):
        self.driver.find_element(By.ID, "compare").click()
        self.give(self.names)
        self.assertEqual(self.export("json"),
                         command_line(self.root, self.names, "-f", "json", "--compare"))
        for summary in self.driver.find_elements(By.CSS_SELECTOR, "#results summary"):
            summary.click()  # each file's section, folded at first
        results = self.driver.find_element(By.ID, "results").text
        # The one letter's file and the total, and the file of none.
        self.assertEqual(results.count("Индекс совпадений: одна буква, пар нет."), 2, results)
        self.assertIn("Индекс совпадений: нет букв для сравнения.", results)


if __name__ == "__main__":
    PAGE, web_page.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v"], verbosity=2)
