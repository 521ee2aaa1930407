"""Each chart saved as SVG and PNG, standalone, titled, as dark or light
as the page it came from, under a name of its own and with a title that
fits; run by tests/web_workbench_test.py."""
import base64
import json
import struct
import xml.etree.ElementTree as ElementTree

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from web_page_driver import NAMES, PageDriver, contrast, luminance, style_of, wait_until
from web_page import FIXTURES, command_line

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

    def test_a_png_that_cannot_be_drawn_is_said_so_in_russian(self):
        self.open()
        self.give(NAMES)
        self.driver.execute_script(
            "HTMLCanvasElement.prototype.toBlob = function (done) { done(null); };")
        self.save("sample.txt: Доля букв, %", "png")
        status = self.driver.find_element(By.ID, "status")
        wait_until(lambda: "PNG" in status.text, seconds=10, what="the failure")
        self.assertEqual(status.text, "sample-letters.png: не удалось нарисовать PNG")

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
