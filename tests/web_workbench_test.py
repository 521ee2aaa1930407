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
import base64
import json
import os
import pathlib
import struct
import sys
import unittest
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import web_test
from web_page_access import Accessible, Installable  # noqa: F401 (run from here)
from web_page_keyboard import KeyboardAndAnnouncements  # noqa: F401 (run from here)
from web_page_driver import NAMES, PageDriver, contrast, luminance, style_of, wait_until
from web_test import FIXTURES, command_line

SVG = "{http://www.w3.org/2000/svg}"
PAIRS_TITLE = "Пары букв: первая по вертикали, вторая по горизонтали"


class SavedCharts(PageDriver):
    def save(self, label, format):
        """Saves the first section's chart whose button is named `label`."""
        buttons = [b for b in self.driver.find_elements(By.CSS_SELECTOR, f"[data-save={format}]")
                   if b.get_attribute("aria-label").startswith(f"Сохранить {format.upper()}: {label}")]
        self.assertTrue(buttons, label)
        buttons[0].click()

    def png_shown(self, png):
        """The PNG as the browser decodes it: its size, and how many of its
        pixels differ from its corner's."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const image = new Image();
            image.onload = () => {
              const canvas = document.createElement('canvas');
              canvas.width = image.width; canvas.height = image.height;
              const context = canvas.getContext('2d');
              context.drawImage(image, 0, 0);
              const pixels = context.getImageData(0, 0, image.width, image.height).data;
              let differ = 0;
              for (let i = 0; i < pixels.length; i += 4) {
                if (pixels[i] !== pixels[0] || pixels[i + 1] !== pixels[1] || pixels[i + 2] !== pixels[2]) {
                  ++differ;
                }
              }
              done([image.width, image.height, differ]);
            };
            image.onerror = () => done(null);
            image.src = 'data:image/png;base64,' + arguments[0];
        """, base64.b64encode(png).decode("ascii"))

    def check_saved(self, label, name, words, dark=False):
        """The chart saved both ways: an SVG that stands alone, with its
        title and labels (`words`), its text readable on its background;
        and a PNG twice its size, drawn."""
        self.dark(dark)
        self.save(label, "svg")
        drawing = ElementTree.fromstring(self.downloaded(f"{name}.svg"))
        self.assertEqual(drawing.tag, f"{SVG}svg")
        texts = [t.text for t in drawing.iter(f"{SVG}text")]
        for word in words:
            self.assertIn(word, texts, name)
        self.assertIsNone(next((e for e in drawing.iter() if e.get("class")), None),
                          "a class the page's style sheet would have to give")
        background = drawing.find(f"{SVG}rect").get("fill")
        for text in drawing.iter(f"{SVG}text"):
            fill = style_of(text)["fill"]
            self.assertGreaterEqual(contrast(fill, background), 4.5, (text.text, fill, background))
        self.assertEqual(luminance(background) < 0.2, dark, background)
        self.save(label, "png")
        png = self.downloaded(f"{name}.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", png[16:24])
        self.assertEqual((width, height),
                         (2 * int(drawing.get("width")), 2 * int(drawing.get("height"))))
        shown = self.png_shown(png)
        self.assertEqual(shown[:2], [width, height])
        self.assertGreater(shown[2], width * height // 100, "a blank PNG")
        self.dark(False)
        return drawing

    def test_each_chart_saved_as_svg_and_png_in_either_scheme(self):
        self.open()
        self.give(NAMES)
        counted = json.loads(command_line(self.root, NAMES, "-f", "json"))
        largest = max(counted["files"][0]["letters"], key=lambda row: row["share"])
        title = "sample.txt: Доля букв, %"
        for dark in (False, True):
            self.check_saved(title, "sample-letters", [title, "а", "Ё", str(largest["share"])], dark)
        self.tick("compare")
        compared = json.loads(command_line(self.root, NAMES, "-f", "json", "--compare"))
        top = max(max(row["share"], row["reference"]) for row in compared["files"][1]["letters"])
        self.check_saved("pangram.utf-8.txt: Доля букв", "pangram.utf-8-comparison",
                         ["pangram.utf-8.txt: Доля букв, %", str(top),
                          "(синим — текст, оранжевым — русский язык)"])
        self.tick("compare")
        self.choose("ngrams", "2")
        pairs = json.loads(command_line(self.root, NAMES, "-f", "json", "-n", "2"))
        most = pairs["total"]["ngrams"]["rows"][0]
        # A cell pointed at from the keyboard is the page's, not the chart's.
        self.driver.find_elements(By.CSS_SELECTOR, ".heat svg")[-1].send_keys(Keys.ARROW_RIGHT)
        drawing = self.check_saved("Итого: Пары букв", "Итого-pairs",
                                   [f"Итого: {PAIRS_TITLE}",
                                    "а", "я", "0", str(most["count"])])
        cells = [r for r in drawing.iter(f"{SVG}rect") if r.find(f"{SVG}title") is not None]
        self.assertIn(f"{most['ngram']}: {most['count']}",
                      [r.find(f"{SVG}title").text for r in cells])
        self.assertEqual(len(list(drawing.iter(f"{SVG}rect"))), len(cells) + 2,
                         "the cells, the scale's strip and the background alone")
        self.check_saved("Итого: Биграмма", "Итого-bigrams", [most["ngram"], str(most["share"])])
        self.choose("ngrams", "1")

    def test_a_file_named_as_long_as_a_file_name_can_be_still_saves(self):
        longest = "Я" * 125 + ".txt"  # 254 bytes of the 255 a file's name may have
        (self.root / longest).write_bytes((FIXTURES / "sample.txt").read_bytes())
        self.open()
        self.give([longest])
        self.save(longest, "svg")
        wait_until(lambda: any(p.suffix == ".svg" for p in self.downloads.iterdir()),
                   seconds=10, what="the saved SVG")
        saved = next(p.name for p in self.downloads.iterdir() if p.suffix == ".svg")
        self.assertTrue(saved.startswith("ЯЯЯ") and saved.endswith("-letters.svg"), saved)
        self.assertLessEqual(len(saved.encode("utf-8")), 255)
        self.assertEqual(ElementTree.fromstring(self.downloaded(saved)).tag, f"{SVG}svg")

    def test_files_of_one_name_save_under_names_of_their_own(self):
        (self.root / "other").mkdir(exist_ok=True)
        (self.root / "other" / "sample.txt").write_bytes(
            (FIXTURES / "pangram.utf-8.txt").read_bytes())
        self.open()
        self.give(["sample.txt", "other/sample.txt"])
        for name, stem in (("sample.txt", "sample"), ("sample (2).txt", "sample (2)")):
            self.check_saved(f"{name}: Доля букв", f"{stem}-letters", [f"{name}: Доля букв, %"])

    def title_box(self, source):
        """The saved SVG's title text, drawn: its left and right, and those
        of the drawing's view."""
        return self.driver.execute_script("""
            const drawing = new DOMParser().parseFromString(arguments[0], 'image/svg+xml')
              .documentElement;
            document.body.append(drawing);
            const box = drawing.querySelector('text').getBBox();
            const view = drawing.viewBox.baseVal;
            drawing.remove();
            return [box.x, box.x + box.width, view.x, view.x + view.width];""", source)

    def test_a_long_name_is_shortened_in_the_saved_title_and_whole_in_its_title(self):
        long = ("глава-" * 9)[:50] + ("chapter-" * 19)[:146] + ".txt"  # 200 letters, 242 bytes
        (self.root / long).write_bytes((FIXTURES / "sample.txt").read_bytes())
        self.open()
        self.give([long, "sample.txt"])
        # Each kind of chart; a short name's title as it is.
        for ngrams, kind, words in (("1", "letters", "Доля букв, %"),
                                    ("2", "pairs", PAIRS_TITLE)):
            self.choose("ngrams", ngrams)
            self.unfold()
            for name in (long, "sample.txt"):
                heading = f"{name}: {words}"
                self.save(heading, "svg")
                wait_until(lambda: any(p.suffix == ".svg" for p in self.downloads.iterdir()),
                           seconds=10, what="the saved SVG")
                saved = next(p.name for p in self.downloads.iterdir() if p.suffix == ".svg")
                self.assertTrue(saved.startswith(name[:-len(".txt")][:20]) and saved.endswith(f"-{kind}.svg"), saved)
                source = self.downloaded(saved)
                drawing = ElementTree.fromstring(source)
                self.assertEqual(drawing.find(f"{SVG}title").text, heading)
                title = drawing.find(f"{SVG}text").text
                left, right, view_left, view_right = self.title_box(source.decode("utf-8"))
                self.assertTrue(view_left <= left < right <= view_right,
                                (title, left, right, view_left, view_right))
                if name == long:
                    self.assertIn("…", title)
                    start, end = title.split("…")
                    self.assertTrue(heading.startswith(start) and heading.endswith(end), title)
                    self.assertTrue(end.endswith(f".txt: {words}"), "the chart's words whole")
                    self.assertGreater(len(title), 30, "shortened, not emptied")
                else:
                    self.assertEqual(title, heading)
        self.choose("ngrams", "1")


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
    PageDriver.page, web_test.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], verbosity=2)
