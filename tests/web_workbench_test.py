"""The page's work around the counting, in headless Chromium: each chart
saved as SVG and PNG (standalone, titled, as dark or light as the page it
came from), the heat map readable on a phone with a scale and a value on a
tap or a key, no table wider than a phone, axe-core finding nothing at WCAG
2 A and AA in either colour scheme, the page served over http, installed by
its service worker and then opened and used with the network cut, and
screenshots of the main states at 1280 and 400 px in the build tree.

Usage: python3 tests/web_workbench_test.py PAGE_FOLDER LETTERFREQ [TEST...]
axe-core is looked for in PAGE_FOLDER/../node_modules (npm install --prefix
build/web axe-core); without it those tests skip, or fail under CI=true.
"""
import json
import os
import pathlib
import struct
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import web_page
from web_page_access import Accessible, Installable  # noqa: F401 (run from here)
from web_page_keyboard import KeyboardAndAnnouncements  # noqa: F401 (run from here)
from web_page_saving import SavedCharts  # noqa: F401 (run from here)
from web_page_driver import NAMES, PageDriver
from web_page import command_line

class HeatMapAndPhoneWidth(PageDriver):
    def test_heat_map_readable_on_a_phone_with_a_scale_and_values_on_tap_and_keys(self):
        self.open(width=400)
        self.choose("ngrams", "2")
        self.give(["sample.txt"])
        pairs = {row["ngram"]: row["count"] for row in json.loads(command_line(
            self.root, ["sample.txt"], "-f", "json", "-n", "2"))["files"][0]["ngrams"]["rows"]}
        heat = self.driver.find_element(By.CSS_SELECTOR, ".heat svg")
        smallest = self.driver.execute_script("""
            const drawing = arguments[0];
            const scale = drawing.getBoundingClientRect().width / drawing.viewBox.baseVal.width;
            return Math.min(...[...drawing.querySelectorAll('text')].map(
              (t) => parseFloat(getComputedStyle(t).fontSize) * scale));""", heat)
        self.assertGreaterEqual(smallest, 12)
        self.assertLessEqual(self.driver.execute_script(
            "return document.documentElement.scrollWidth"),
            self.driver.execute_script("return window.innerWidth"))
        scale = [t.text for t in heat.find_elements(By.CSS_SELECTOR, "text")][-3:]
        self.assertEqual(scale[0], "0")
        self.assertEqual(scale[-1], str(max(pairs.values())))
        # A tap on the cell of "их" (the one whose tooltip names it): its
        # count in the caption, which a phone shows with no hover.
        cell = next(rect for rect in heat.find_elements(By.CSS_SELECTOR, "rect")
                    if rect.get_attribute("textContent").startswith("их:"))
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center', inline: 'center'})",
                                   cell)
        ActionChains(self.driver).move_to_element(cell).click().perform()
        value = self.driver.find_element(By.CSS_SELECTOR, ".heat-value")
        self.assertEqual(value.text, f"их: {pairs['их']}")
        # From the keyboard: Tab reaches it, the arrows move along.
        heat.send_keys(Keys.ARROW_LEFT)
        self.assertEqual(value.text, f"иф: {pairs.get('иф', 0)}")
        heat.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(value.text, f"йф: {pairs.get('йф', 0)}")
        heat.send_keys(Keys.END)  # the row's last letter, ё, as the folded table has it
        self.assertEqual(value.text, f"йё: {pairs.get('йё', 0)}")

    def test_no_table_wider_than_a_phone(self):
        self.open(width=400)
        self.tick("compare")
        for ngrams in ("1", "2", "3"):
            self.choose("ngrams", ngrams)
            if ngrams == "1":
                self.give(NAMES)
            overflowing = self.driver.execute_script("""
                return [...document.querySelectorAll('table')].filter((table) => {
                  const box = table.parentElement;
                  return table.getBoundingClientRect().right > window.innerWidth + 0.5
                      || box.scrollWidth > box.clientWidth + 0.5;
                }).map((table) => table.caption ? table.caption.textContent : table.id);""")
            self.assertEqual(overflowing, [], f"n-grams {ngrams}")
            headings = self.driver.find_element(By.CSS_SELECTOR, "#results thead").text
            self.assertIn("Разница", headings)


class Screenshots(PageDriver):
    """The main states at 1280 and 400 px, into build/web/screenshots (the
    README's is pairs-1280.png); at 400 px none scrolls sideways."""
    def shoot(self, name, width):
        folder = pathlib.Path(self.page).resolve().parent / "screenshots"
        folder.mkdir(exist_ok=True)
        self.driver.execute_script("window.scrollTo(0, 0); document.activeElement.blur()")
        shot = folder / f"{name}-{width}.png"
        self.assertTrue(self.driver.save_screenshot(str(shot)))
        shown = struct.unpack(">I", shot.read_bytes()[16:20])[0]
        self.assertEqual(shown, self.driver.execute_script(
            "return Math.round(window.innerWidth * devicePixelRatio)"))
        self.assertLessEqual(
            self.driver.execute_script("return document.documentElement.scrollWidth"),
            self.driver.execute_script("return window.innerWidth"), f"{name} at {width} px")
        print(f"screenshot: {shot}", file=sys.stderr)

    def test_main_states_at_1280_and_400(self):
        for width in (1280, 400):
            self.open(width=width)
            self.driver.set_window_size(width, 2400 if width > 400 else 1600)
            self.shoot("empty", width)
            self.give(NAMES)
            self.shoot("counted", width)
            self.tick("compare")
            self.shoot("comparison", width)
            self.tick("compare")
            self.choose("sort", "count")
            self.choose("ngrams", "2")
            top = self.driver.find_element(By.ID, "top")
            top.clear()
            top.send_keys("16\n")
            self.shoot("pairs", width)
            self.solve_pasted_caesar()
            self.driver.execute_script("document.getElementById('cipher').scrollIntoView()")
            folder = pathlib.Path(self.page).resolve().parent / "screenshots"
            self.assertTrue(self.driver.save_screenshot(str(folder / f"cipher-{width}.png")))


if __name__ == "__main__":
    PageDriver.page, web_page.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], verbosity=2)
