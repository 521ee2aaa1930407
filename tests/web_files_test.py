"""The web page's list of files in headless Chromium: each file counted once
(a second pick of it changes nothing, but a file alike in name, size and
time with other bytes is counted), the pasted text read as UTF-8 whatever
the files' encoding, removed or cleared, a cancel that takes only the file
being counted, a view of a 512 MiB file drawn again with no new read; and,
from tests/web_file_drops.py, files dropped, folded, and the status bar at
phone width. The totals are held against the command line's JSON of the
same files.

Usage: python3 tests/web_files_test.py PAGE_FOLDER LETTERFREQ
"""
import os
import sys
import time
import unittest

import web_file_list
import web_page
from web_file_list import FileListPage
from web_file_drops import DroppedAndFolded  # noqa: F401 (run from here)
from selenium.webdriver.common.by import By


class FileList(FileListPage):
    def test_a_second_pick_of_the_same_file_leaves_the_total_alone(self):
        self.give(["sample.txt", "short.txt"])
        self.assertEqual(self.reads(), 2)
        self.give(["short.txt"])
        self.assertEqual(self.status(), "Уже в списке, не посчитан ещё раз: short.txt.")
        self.give(["sample.txt", "pangram.utf-8.txt"])
        self.assertEqual(self.reads(), 3)
        self.assertEqual(self.exported(),
                         self.expected(["sample.txt", "short.txt", "pangram.utf-8.txt"]))
        rows = self.rows()
        self.assertEqual(len(rows), 3)
        self.assertIn("utf-8 (определена)", rows[2])
        self.assertIn("посчитан", rows[2])

    def test_files_alike_but_for_their_bytes_are_both_counted(self):
        self.give(["one/same.txt", "two/same.txt"])
        self.assertEqual(self.cells("name"), ["same.txt", "same (2).txt"])
        self.assertEqual(self.exported()["total"],
                         self.expected(["one/same.txt", "two/same.txt"])["total"])
        self.give(["two/same.txt"])
        self.assertEqual(self.status(), "Уже в списке, не посчитан ещё раз: same (2).txt.")

    def test_an_empty_file_shows_no_encoding_detected(self):
        self.give(["empty.txt", "pangram.utf-8.txt"])
        self.assertEqual(self.cells("encoding"), ["—", "utf-8 (определена)"])
        self.assertEqual(self.cells("state"), ["посчитан: файл пуст", "посчитан"])
        self.assertEqual(self.abouts(), ["Кодировка: —. Символов: 0.",
                                         "Кодировка: utf-8 (определена). Символов: 109."])
        # Chosen, it is the encoding the empty file was read in.
        self.change("encoding", "cp1251")
        self.wait_for("counted")
        self.assertEqual(self.cells("encoding"), ["cp1251 (задана)", "cp1251 (задана)"])
        self.assertEqual(self.cells("state"), ["посчитан: файл пуст", "посчитан"])

    def test_pasted_text_is_read_as_the_pages_own_utf8_whatever_the_files_are_read_in(self):
        self.change("encoding", "koi8-r")
        self.driver.find_element(By.ID, "pasted").send_keys("Привет, мир")
        self.driver.find_element(By.ID, "count-pasted").click()
        self.wait_for("counted")
        [pasted] = self.exported()["files"]
        self.assertEqual(pasted["characters"], 11)
        counted = {row["letter"]: row["count"] for row in pasted["letters"] if row["count"] > 0}
        self.assertEqual(counted, {"П": 1, "р": 2, "и": 2, "в": 1, "е": 1, "т": 1, "м": 1})
        # Read again with the files in another encoding, it is still UTF-8.
        self.change("encoding", "cp1251")
        self.wait_for("counted")
        self.assertEqual(self.exported()["files"][0]["characters"], 11)

    def test_files_of_one_name_are_told_apart(self):
        # From two folders, and the same file given again once changed.
        self.give(["sample.txt", "other/sample.txt"])
        self.assertEqual(self.cells("name"), ["sample.txt", "sample (2).txt"])
        changed = self.root / "short.txt"
        os.utime(changed, (0, 0))
        self.give(["short.txt"])
        os.utime(changed, (1, 1))
        self.give(["short.txt"])
        names = ["sample.txt", "sample (2).txt", "short.txt", "short (2).txt"]
        self.assertEqual(self.cells("name"), names)
        self.assertEqual(self.headings(), names)
        self.assertEqual([f["file"] for f in self.exported()["files"]], names)
        self.assertIsNotNone(self.driver.find_element(
            By.CSS_SELECTOR, "[aria-label='Убрать файл sample (2).txt']"))
        # A name given up is free again; one still taken is not.
        self.driver.find_element(By.CSS_SELECTOR, "[aria-label='Убрать файл sample.txt']").click()
        os.utime(changed, (2, 2))
        self.give(["sample.txt", "short.txt"])
        self.assertEqual(self.cells("name"), ["sample (2).txt", "short.txt", "short (2).txt",
                                              "sample.txt", "short (3).txt"])

    def test_remove_one_and_clear_all(self):
        self.give(["sample.txt", "short.txt", "pangram.koi8-r.txt"])
        self.driver.find_element(By.CSS_SELECTOR, "[aria-label='Убрать файл short.txt']").click()
        self.assertEqual(self.exported(), self.expected(["sample.txt", "pangram.koi8-r.txt"]))
        self.assertEqual(len(self.rows()), 2)
        # Removed, it is a new file again.
        self.give(["short.txt"])
        self.assertEqual(self.exported(),
                         self.expected(["sample.txt", "pangram.koi8-r.txt", "short.txt"]))
        self.driver.find_element(By.ID, "clear-files").click()
        self.assertEqual(self.rows(), [])
        self.assertIsNone(self.exported())
        self.assertFalse(self.driver.find_element(By.ID, "file-area").is_displayed())
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#results table"), [])

    def test_a_cancel_takes_only_the_file_being_counted(self):
        self.give(["sample.txt", "short.txt"])
        self.cancel_mid_way()
        self.assertEqual(self.status(), "Подсчёт файла big.txt отменён.")
        self.assertEqual(self.exported(), self.expected(["sample.txt", "short.txt"]))
        self.assertIn("отменён", self.rows()[2])
        before = self.reads()
        self.give(["pangram.utf-8.txt"])
        self.assertEqual(self.reads(), before + 1)  # the cancelled one not read again
        self.assertEqual(self.exported(),
                         self.expected(["sample.txt", "short.txt", "pangram.utf-8.txt"]))

    def test_the_status_says_which_file_is_counted_for_as_long_as_it_is(self):
        # A worker that never answers: the count goes on past the pause after
        # which the page is drawn again.
        self.script(web_page.BROKEN_WORKER, "self.onmessage = () => {};")
        self.give(["sample.txt"], "counting")
        time.sleep(1.5)
        self.assertEqual(self.status(), "Считается файл sample.txt.")
        # And through a view drawn again for a control changed meanwhile.
        self.change("ignore-case", True)
        self.assertEqual(self.status(), "Считается файл sample.txt.")
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")

    def test_a_view_of_a_large_file_is_drawn_again_with_no_new_read(self):
        self.give(["short.txt", "big.txt"])
        reads = self.reads()
        drawn = {}
        for control, value in (("sort", "count"), ("ignore-case", True), ("share", "letters"),
                               ("ngrams", "2"), ("compare", True), ("ngrams", "3"),
                               ("top", "7"), ("ngrams", "1")):
            drawn[f"{control}={value}"] = self.change(control, value)
            self.assertEqual(self.script("return document.body.dataset.state"), "counted")
        self.assertEqual(self.reads(), reads)
        print("redrawn after 512 MiB, ms: "
              + ", ".join(f"{name} {ms:.0f}" for name, ms in drawn.items()), file=sys.stderr)
        self.assertEqual(self.exported(),
                         self.expected(["short.txt", "big.txt"], "--sort=count", "-i",
                                       "--share=letters", "--compare", "--top=7"))
        self.change("ngrams", "3")
        self.assertEqual(self.exported(),
                         self.expected(["short.txt", "big.txt"], "--sort=count", "-i",
                                       "--share=letters", "--compare", "--top=7", "-n", "3"))
        # Only another encoding reads again.
        self.change("encoding", "cp1251")
        self.wait_for("counted")
        self.assertEqual(self.reads(), reads + 2)


if __name__ == "__main__":
    web_file_list.PAGE, web_page.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], verbosity=2)
