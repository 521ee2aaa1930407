"""The page used from the keyboard and heard through a screen reader: the
focus kept in the list when a file is removed, the list cleared or a count
cancelled; the heat map's cell, moved by the keys, kept in view at phone
width; the counting announced once per file, its progress not read out on
every step; a file named as long as a file name can be, at phone width,
neither widening the page nor hiding its foot under the status bar; the
list's sizes in the words Russian counts them with. Run by
tests/web_workbench_test.py."""
import shutil

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from web_page_driver import PageDriver, wait_until
from web_page import FIXTURES, write_big

BIG_MEBIBYTES = 512  # long enough to be counting while the test looks


class KeyboardAndAnnouncements(PageDriver):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        shutil.copy(FIXTURES / "short.txt", cls.root / "short.txt")
        write_big(cls.root / "big.txt", BIG_MEBIBYTES)

    def focused(self):
        return self.driver.execute_script("""
            const active = document.activeElement;
            return active.getAttribute('aria-label') || active.id || active.tagName;""")

    def press_remove(self, name):
        self.driver.find_element(By.CSS_SELECTOR, f"[aria-label='Убрать файл {name}']").send_keys(
            Keys.ENTER)

    def start_big(self):
        self.driver.find_element(By.ID, "files").send_keys(str(self.root / "big.txt"))
        self.wait_for("counting")
        wait_until(lambda: "из" in self.driver.find_element(By.ID, "progress-label").text,
                   what="big.txt's progress")

    def test_the_focus_stays_in_the_list_when_files_go(self):
        self.open()
        self.give(["sample.txt", "short.txt", "pangram.utf-8.txt"])
        for removed, then in (("short.txt", "Убрать файл pangram.utf-8.txt"),  # the next row
                              ("pangram.utf-8.txt", "Убрать файл sample.txt"),  # the last row
                              ("sample.txt", "files")):  # the list gone: the picker
            self.press_remove(removed)
            self.assertEqual(self.focused(), then, f"after {removed} was removed")
        self.give(["sample.txt"])
        self.start_big()
        self.driver.find_element(By.ID, "cancel").send_keys(Keys.ENTER)
        self.wait_for("cancelled")
        self.assertEqual(self.focused(), "Убрать файл big.txt")
        # A file dropped and counted meanwhile draws the list again, the focus where it was.
        self.driver.execute_script("""
            const files = new DataTransfer();
            files.items.add(new File(['Ёж'], 'брошенный.txt', { type: 'text/plain' }));
            document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true,
                                                                cancelable: true }));""")
        self.wait_for("counted")
        self.assertEqual(self.focused(), "Убрать файл big.txt")
        self.driver.find_element(By.ID, "clear-files").send_keys(Keys.ENTER)
        self.assertEqual(self.focused(), "files")

    def test_counting_announced_once_not_at_every_step(self):
        self.open()
        self.start_big()
        # Nothing that changes ten times a second is in a live region.
        self.assertEqual(self.driver.execute_script("""
            for (let at = document.getElementById('progress-label'); at; at = at.parentElement) {
              const live = at.getAttribute('aria-live');
              if ((live && live !== 'off')
                  || ['status', 'log', 'alert', 'timer', 'marquee'].includes(at.getAttribute('role'))) {
                return at.id || at.tagName;
              }
            }
            return null;"""), None)
        self.assertEqual(self.driver.find_element(By.ID, "status").text, "Считается файл big.txt.")
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")
        self.assertEqual(self.driver.find_element(By.ID, "status").text,
                         "Подсчёт файла big.txt отменён.")

    def test_the_heat_maps_cell_stays_in_view_at_phone_width(self):
        self.open(width=400)
        self.give(["sample.txt"])
        self.choose("ngrams", "2")
        drawing = self.driver.find_element(By.CSS_SELECTOR, ".heat svg")
        self.driver.execute_script("arguments[0].scrollIntoView()", drawing)
        for key in (Keys.END, Keys.ARROW_DOWN, Keys.HOME, Keys.END):
            drawing.send_keys(key)
            inside = self.driver.execute_script("""
                const cell = document.querySelector('.heat-marker').getBoundingClientRect();
                const box = document.querySelector('.heat-box').getBoundingClientRect();
                return box.left <= cell.left && cell.right <= box.right;""")
            self.assertTrue(inside, f"after {key!r}")

    def wider_than_the_screen(self):
        return self.driver.execute_script("return document.documentElement.scrollWidth - innerWidth")

    def test_the_longest_name_at_phone_width(self):
        longest = "Я" * 125 + ".txt"  # 254 bytes of the 255 a file's name may have
        shutil.copy(self.root / "big.txt", self.root / longest)
        self.open(width=320)
        self.assertLessEqual(self.wider_than_the_screen(), 0, "wider than the screen at the start")
        self.driver.find_element(By.ID, "files").send_keys(str(self.root / longest))
        self.wait_for("counting")
        bar, clear, wide = self.driver.execute_script("""
            return [document.getElementById('progress-area').offsetHeight,
                    parseFloat(getComputedStyle(document.body).paddingBottom),
                    document.documentElement.scrollWidth - innerWidth];""")
        self.assertLessEqual(bar, clear, "the page's foot is under the status bar")
        self.assertLess(bar, 120, "a status bar that fills the screen")
        self.driver.find_element(By.ID, "cancel").click()
        self.wait_for("cancelled")
        self.assertLessEqual(wide, 0, "wider than the screen while counting")
        self.assertLessEqual(self.wider_than_the_screen(), 0, "wider than the screen once cancelled")
        # Counted, the name is among the cipher panel's texts too.
        counted = "Ж" * 125 + ".txt"
        shutil.copy(FIXTURES / "short.txt", self.root / counted)
        self.driver.find_element(By.ID, "files").send_keys(str(self.root / counted))
        self.wait_for("counted")
        self.assertLessEqual(self.wider_than_the_screen(), 0, "wider than the screen once counted")

    def test_sizes_in_the_list_as_russian_counts_them(self):
        sizes = {1: "1 байт", 2: "2 байта", 4: "4 байта", 5: "5 байт", 11: "11 байт",
                 12: "12 байт", 14: "14 байт", 21: "21 байт", 22: "22 байта", 104: "104 байта",
                 112: "112 байт"}
        self.open()
        self.driver.execute_script("""
            const files = new DataTransfer();
            for (const size of arguments[0]) {
              files.items.add(new File(['x'.repeat(size)], `${size}.txt`, { type: 'text/plain' }));
            }
            document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: files, bubbles: true,
                                                                cancelable: true }));""",
            list(sizes))
        self.wait_for("counted")
        shown = [size.text for size in self.driver.find_elements(By.CSS_SELECTOR, "#file-list .size")]
        self.assertEqual(shown, list(sizes.values()))
