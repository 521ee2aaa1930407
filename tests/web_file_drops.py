"""The web page's files dropped anywhere on it (a folder as its files, or
as a folder where they cannot be read), several files folded with a jump
to the total, and the status bar in view at phone width, in headless
Chromium. Run from tests/web_files_test.py.
"""
import pathlib

import web_file_list
from web_file_list import FileListPage
from selenium.webdriver.common.by import By
from web_page_driver import wait_until


class DroppedAndFolded(FileListPage):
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
        shot = pathlib.Path(web_file_list.PAGE).resolve().parent / "screenshot-400-cancelled.png"
        self.assertTrue(self.driver.save_screenshot(str(shot)))
