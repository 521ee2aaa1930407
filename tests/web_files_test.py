"""The web page's list of files in headless Chromium: each file counted once
(a second pick of it changes nothing), the pasted text read as UTF-8
whatever the files' encoding, removed or cleared, a cancel that
takes only the file being counted, a view of a 512 MiB file drawn again
with no new read, files dropped anywhere on the page (a folder as its
files, or as a folder where they cannot be read), each file folded when
there are several, and the status bar in view at phone width. The totals
are held against the command line's JSON of the same files.

Usage: python3 tests/web_files_test.py PAGE_FOLDER LETTERFREQ
"""
import json
import os
import pathlib
import shutil
import sys
import time
import unittest

import web_page
from web_page import (FIXTURES, PageTest, browser, command_line, fixtures_folder, page_uri,
                      write_big)
from selenium.webdriver.common.by import By
from web_page_driver import wait_until

PAGE = None
BIG_MEBIBYTES = 512


class FileList(PageTest):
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

    def cells(self, kind):
        return [cell.text for cell in
                self.driver.find_elements(By.CSS_SELECTOR, f"#file-list li .{kind}")]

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

    def abouts(self):
        # Read whether or not the file's section is folded.
        return [p.get_attribute("textContent")
                for p in self.driver.find_elements(By.CSS_SELECTOR, "#results section.file > p")]

    def headings(self):
        return [f.find_element(By.TAG_NAME, "summary").text
                for f in self.driver.find_elements(By.CSS_SELECTOR, "#results details.fold")]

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

    def cancel_mid_way(self):
        self.give(["big.txt"], "counting")
        deadline = time.time() + 60
        while "из" not in self.driver.find_element(By.ID, "progress-label").text:
            self.assertLess(time.time(), deadline)
            time.sleep(0.02)
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")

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

    def test_files_dropped_on_the_body_are_counted(self):
        prevented = self.script("""
            const files = new DataTransfer();
            files.items.add(new File(['Ёж и ёлка'], 'брошенный.txt', { type: 'text/plain' }));
            document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: files,
                                                                    bubbles: true, cancelable: true }));
            const overlay = getComputedStyle(document.querySelector('.drop-overlay')).display;
            const drop = new DragEvent('drop', { dataTransfer: files, bubbles: true,
                                                 cancelable: true });
            document.body.dispatchEvent(drop);
            return [overlay, drop.defaultPrevented,
                    getComputedStyle(document.querySelector('.drop-overlay')).display];""")
        self.assertEqual(prevented, ["flex", True, "none"])
        self.wait_for("counted")
        files = self.exported()["files"]
        self.assertEqual([(f["file"], f["characters"]) for f in files], [("брошенный.txt", 9)])

    def test_a_dropped_folder_gives_its_files_or_is_said_to_be_one(self):
        # Read through the browser's entries, a folder is its files, its
        # folders' too, in the order of their names (entries made here: a
        # drop from a script has none).
        names = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const file = (name) => ({ isFile: true, name,
                file: (resolve) => resolve(new File(['Ёж'], name)) });
            const folder = (name, inside) => ({ isFile: false, isDirectory: true, name,
                createReader: () => { let given = false; return { readEntries: (resolve, reject) =>
                    inside ? resolve(given ? [] : (given = true, inside)) : reject(new Error()) }; } });
            const dropped = folder('папка', [folder('внутри', [file('в.txt')]), file('а.txt'),
                                             folder('закрытая', null), file('я.txt')]);
            const transfer = { files: [new File([''], 'папка')],
                               items: [{ kind: 'file', webkitGetAsEntry: () => dropped }] };
            window.letterfreqTest.dropped(transfer).then(({ files, folders }) =>
                done([files.map((f) => f.name), folders.map((f) => f.name)]));""")
        # A folder inside that cannot be read is one of its own, and the rest go on.
        self.assertEqual(names, [["а.txt", "в.txt", "я.txt"], ["закрытая"]])
        # A folder whose files the browser does not give is listed as one, and
        # a new encoding does not read it as a file.
        folder = self.root / "folder"
        folder.mkdir(exist_ok=True)
        (folder / "inside.txt").write_text("Ёж и ёлка")
        for kind in ("dragEnter", "dragOver", "drop"):
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {
                "type": kind, "x": 300, "y": 300,
                "data": {"items": [], "files": [str(folder)], "dragOperationsMask": 1}})
        wait_until(lambda: self.cells("state") != [], what="the dropped folder's row")
        self.assertEqual(self.cells("state"),
                         ["не прочитан: это папка: выберите или перетащите файлы из неё"])
        self.script("window.told = document.querySelector('#failures li')")
        self.change("encoding", "cp1251")
        self.wait_for("counted")
        self.assertIn("это папка", self.cells("state")[0])
        # Its failure told once in the assertive list, not again at each draw.
        self.give(["short.txt"])
        self.assertTrue(self.script(
            "return document.querySelectorAll('#failures li').length === 1"
            " && document.querySelector('#failures li') === window.told"))

    def test_several_files_are_folded_with_a_jump_to_the_total(self):
        self.give(["sample.txt"])
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#results details"), [])
        self.assertFalse(self.driver.find_element(By.ID, "to-total").is_displayed())
        self.give(["short.txt"])
        folds = self.driver.find_elements(By.CSS_SELECTOR, "#results details.fold")
        self.assertEqual([f.get_attribute("open") for f in folds], [None, None])
        self.assertEqual([f.find_element(By.TAG_NAME, "summary").text for f in folds],
                         ["sample.txt", "short.txt"])
        # One opened stays open through another view.
        folds[1].find_element(By.TAG_NAME, "summary").click()
        self.change("sort", "count")
        folds = self.driver.find_elements(By.CSS_SELECTOR, "#results details.fold")
        self.assertEqual([f.get_attribute("open") for f in folds], [None, "true"])
        jump = self.driver.find_element(By.ID, "to-total")
        self.assertTrue(jump.is_displayed())
        jump.click()
        total = self.driver.find_element(By.ID, "total")
        self.assertTrue(total.find_element(By.TAG_NAME, "h3").text.startswith("Итого"))
        self.assertLess(abs(self.script("return arguments[0].getBoundingClientRect().top", total)),
                        2)

    def test_at_phone_width_the_status_bar_is_in_view_while_a_file_is_counted(self):
        self.driver.set_window_size(400, 800)
        self.give(["sample.txt", "short.txt"])
        self.give(["big.txt"], "counting")
        self.script("window.scrollTo(0, document.body.scrollHeight)")
        for part in ("progress-area", "progress-file", "progress", "cancel"):
            box = self.script("""
                const box = document.getElementById(arguments[0]).getBoundingClientRect();
                return [box.left, box.top, box.right, box.bottom, innerWidth, innerHeight];""",
                              part)
            left, top, right, bottom, width, height = box
            self.assertTrue(0 <= left < right <= width and 0 <= top < bottom <= height,
                            f"{part}: {box}")
        self.assertEqual(self.driver.find_element(By.ID, "progress-file").text, "big.txt")
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")
        shot = pathlib.Path(PAGE).resolve().parent / "screenshot-400-cancelled.png"
        self.assertTrue(self.driver.save_screenshot(str(shot)))


if __name__ == "__main__":
    PAGE, web_page.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], verbosity=2)
