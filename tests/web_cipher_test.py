"""The page's cipher panel in headless Chromium: a Russian text is
enciphered here with known keys (the four ciphers of
tests/known_ciphers.py), pasted or picked as a file, solved
from the keyboard, and the plaintext and the key that the panel shows are
checked; an edited key deciphers the text again at the letters it changed
alone; a text with nothing to solve is refused in the module's words
(tests/web_cipher_refusals.py).

Usage: python3 tests/web_cipher_test.py PAGE_FOLDER [LETTERFREQ]
With the command line given, the panel's answers are also held against
`letterfreq --solve -f json` on the same ciphertexts.
"""
import json
import subprocess
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from known_ciphers import (ALPHABET, PLAIN, affine, caesar, deciphered, enciphered, replaced,
                           substitution, vigenere)
from web_cipher_panel import CipherPanelCase
from web_cipher_refusals import Refusals
from web_page import FIXTURES

LETTERFREQ = None


class CipherPanel(Refusals, CipherPanelCase, unittest.TestCase):
    def test_1_each_kind_is_solved_and_its_key_shown(self):
        cases = [
            ("caesar", caesar(7), {"key-alphabet": "33", "key-shift": "7"}),
            ("affine", affine(5, 11), {"key-alphabet": "33", "key-a": "5", "key-b": "11"}),
            ("vigenere", vigenere("ключ"), {"key-alphabet": "33", "key-word": "ключ"}),
            ("substitution", substitution(3), {}),
        ]
        for kind, maps, fields in cases:
            for asked in ("auto", kind):
                with self.subTest(kind=kind, asked=asked):
                    self.assertEqual(self.solve(enciphered(PLAIN, maps), kind=asked), "solved")
                    self.assertEqual(self.find("cipher-answer").get_attribute("data-kind"), kind)
                    self.assertEqual(self.value("plaintext"), PLAIN)
                    self.assertEqual(self.value("ciphertext"), enciphered(PLAIN, maps))
                    self.assertEqual({id: self.value(id) for id in fields}, fields)
                    self.assertIn("почти наверняка", self.find("cipher-sureness").text)
        # The substitution's key: each cipher letter of the text over the
        # plain letter it stands for.
        cipher_of = substitution(3)[0]
        shown = self.plain_letters()
        used = {ALPHABET[cipher_of[ALPHABET.index(p)]]: p for p in set(PLAIN.lower()) & set(ALPHABET)}
        self.assertEqual({c: shown[c].get_attribute("value") for c in used}, used)
        # Beside it, its most frequent letter and Russian's: о for both here.
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#cipher-letters tbody tr")
        self.assertEqual(rows[0].text.split()[1], ALPHABET[cipher_of[ALPHABET.index("о")]])
        self.assertEqual(rows[0].text.split()[3], "о")

    def test_1a_a_text_too_short_to_tell_its_key_is_said_to_be(self):
        # Random letters that read as Russian under a key of the search:
        # neither sure nor said to be half solved.
        for text, kind in [("жмцйфдгт", "caesar"), ("жмцйфдгт", "auto"), ("иаме ил мм", "affine")]:
            with self.subTest(text=text, kind=kind):
                self.assertEqual(self.solve(text, kind=kind), "solved")
                self.assertIn("слишком короток", self.find("cipher-sureness").text)

    @unittest.skipUnless(len(sys.argv) > 2, "the command line was not given")
    def test_1b_the_same_answers_as_the_command_line(self):
        for name in ("cipher_caesar.utf-8.txt", "cipher_vigenere.utf-16le.txt"):
            with self.subTest(name=name):
                path = FIXTURES / name
                solved = json.loads(subprocess.run(
                    [LETTERFREQ, "--solve", "-f", "json", str(path)], capture_output=True,
                    check=True).stdout)["files"][0]
                text = path.read_bytes().decode("utf-16" if "utf-16" in name else "utf-8")
                self.assertEqual(self.solve(text.replace("\r\n", "\n")), "solved")
                self.assertEqual(self.find("cipher-answer").get_attribute("data-kind"),
                                 solved["cipher"])
                self.assertEqual(self.value("plaintext"), solved["plaintext"])

    def test_2_an_edited_substitution_letter_changes_the_plaintext_there_alone(self):
        cipher_of = substitution(5)[0]
        self.assertEqual(self.solve(enciphered(PLAIN, [cipher_of])), "solved")
        letters = self.plain_letters()
        for_o = letters[ALPHABET[cipher_of[ALPHABET.index("о")]]]
        for_y = letters[ALPHABET[cipher_of[ALPHABET.index("ы")]]]
        self.type_into(for_o, "ы")
        self.assertEqual(self.value("plaintext"), replaced(PLAIN, "о", "ы"))
        # Two cipher letters for ы now: both marked, and no other.
        marked = [i for i in self.plain_letters().values()
                  if i.get_attribute("aria-invalid") == "true"]
        self.assertEqual({e.id for e in marked}, {for_o.id, for_y.id})
        self.assertIn("изменён вами", self.find("cipher-found").text)
        self.type_into(for_o, "О")  # a capital is the same letter
        self.assertEqual(self.value("plaintext"), PLAIN)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[aria-invalid=true]"), [])
        self.type_into(for_o, Keys.BACKSPACE)
        self.assertEqual(self.value("plaintext"), PLAIN)  # as it was
        self.assertIn(f"«{ALPHABET[cipher_of[ALPHABET.index('о')]]}»",
                      self.find("cipher-key-status").text)

    def test_3_edited_keys_of_the_other_kinds(self):
        # A key that is none is named, and the text stays as the last key
        # that was one (each keystroke deciphers) deciphers it.
        cases = [
            (caesar(7), "key-shift", "8", caesar(8), False),
            (affine(5, 11), "key-b", "12", affine(5, 12), False),
            (vigenere("ключ"), "key-word", "ключи", vigenere("ключи"), False),
            (affine(5, 11), "key-a", "3", affine(5, 11), True),  # 3 divides 33
            (caesar(7), "key-shift", "33", caesar(3), True),
            (vigenere("ключ"), "key-word", "ключ1", vigenere("ключ"), True),
        ]
        for maps, id, keys, shown_by, refused in cases:
            with self.subTest(id=id, keys=keys):
                ciphertext = enciphered(PLAIN, maps)
                self.assertEqual(self.solve(ciphertext), "solved")
                self.type_into(self.find(id), keys)
                self.assertEqual(self.value("plaintext"), deciphered(ciphertext, shown_by))
                status = self.find("cipher-key-status").text
                self.assertEqual(status.startswith("ключ: "), refused, status)
                self.assertEqual(self.find(id).get_attribute("aria-invalid"), str(refused).lower())

    def test_4_a_file_is_read_in_the_encoding_of_its_count(self):
        # Each encoding given, one told by its byte-order mark, and the
        # single-byte ones told as --solve tells a ciphertext's (by what a
        # cipher keeps, not by how Russian the letters look).
        ciphertext = enciphered(PLAIN, caesar(4))
        cases = [("cp1251", "cp1251", b""), ("utf-8", "utf-8", b""), ("koi8-r", "koi8_r", b""),
                 ("cp866", "cp866", b""), ("iso-8859-5", "iso8859_5", b""),
                 ("mac-cyrillic", "mac_cyrillic", b""), ("utf-16le", "utf-16-le", b""),
                 ("utf-16be", "utf-16-be", b""), ("", "utf-16-le", b"\xff\xfe"),
                 ("", "cp1251", b""), ("", "koi8_r", b""), ("", "cp866", b"")]
        for index, (given, codec, mark) in enumerate(cases):
            with self.subTest(given=given, codec=codec):
                name = f"{index}.{codec}.txt"
                (self.root / name).write_bytes(mark + ciphertext.encode(codec))
                Select(self.find("encoding")).select_by_value(given)
                self.find("files").send_keys(str(self.root / name))
                self.wait_for_body("counted")
                self.assertEqual(self.solve(source=name), "solved")
                self.assertEqual(self.value("plaintext"), PLAIN)

    def test_4a_a_file_in_capitals_is_read_as_the_command_line_reads_it(self):
        # All capitals in Windows-1251 are all lower case in KOI8-R: the
        # case tells nothing, and the solver's answers choose.
        # The text-mode rules hold as on the command line: CR LF reads as LF,
        # and a 0x1A ends the text, what follows it (in one case or not)
        # neither solved nor shown.
        ciphertext = enciphered(PLAIN, caesar(4)).upper()
        endings = {"": lambda text: text, "crlf": lambda text: text.replace(b"\n", b"\r\n"),
                   "0x1a": lambda text: text + b"\x1a" + "конец".encode("cp1251") * 40}
        for codec, label in (("cp1251", "windows-1251"), ("koi8_r", "koi8-r")):
            for ending, written in endings.items():
                with self.subTest(codec=codec, ending=ending):
                    name = f"capitals{ending}.{codec}.txt"
                    (self.root / name).write_bytes(written(ciphertext.encode(codec)))
                    Select(self.find("encoding")).select_by_value("")
                    self.find("files").send_keys(str(self.root / name))
                    self.wait_for_body("counted")
                    self.assertEqual(self.solve(source=name), "solved")
                    self.assertEqual(self.value("plaintext"), PLAIN.upper())
                    self.assertEqual(self.value("ciphertext"), ciphertext)
                    self.assertIn(label, self.find("cipher-status").text)

    def test_4c_a_file_in_an_encoding_chosen_is_read_by_the_text_mode_rules_too(self):
        # As `--solve -e`: CR LF reads as LF, and nothing after a 0x1A is solved or shown.
        ciphertext = enciphered(PLAIN, caesar(6))
        written = ciphertext.replace("\n", "\r\n").encode("cp1251") + b"\x1a" + "хвост".encode("cp1251") * 40
        (self.root / "chosen.cp1251.txt").write_bytes(written)
        try:
            Select(self.find("encoding")).select_by_value("cp1251")
            self.find("files").send_keys(str(self.root / "chosen.cp1251.txt"))
            self.wait_for_body("counted")
            self.assertEqual(self.solve(source="chosen.cp1251.txt"), "solved")
            self.assertEqual(self.value("ciphertext"), ciphertext)
            self.assertEqual(self.value("plaintext"), PLAIN)
        finally:
            Select(self.find("encoding")).select_by_value("")

    def test_4b_a_chosen_file_stays_chosen_when_one_before_it_is_removed_or_all_are_read_again(self):
        names = {"before.txt": 3, "chosen.txt": 5, "after.txt": 7}
        for name, shift in names.items():
            (self.root / name).write_bytes(enciphered(PLAIN, caesar(shift)).encode("utf-8"))
        self.find("files").send_keys("\n".join(str(self.root / name) for name in names))
        self.wait_for_body("counted")
        Select(self.find("cipher-source")).select_by_visible_text("chosen.txt")
        self.driver.find_element(By.CSS_SELECTOR, "[aria-label='Убрать файл before.txt']").click()
        self.driver.execute_script("document.getElementById('cipher').dataset.state = ''")
        self.find("solve").send_keys(Keys.ENTER)
        self.wait_until(lambda: self.driver.execute_script(
            "return document.getElementById('cipher').dataset.state") == "solved")
        self.assertEqual(Select(self.find("cipher-source")).first_selected_option.text,
                         "chosen.txt")
        self.assertEqual(self.value("key-shift"), "5")
        try:
            Select(self.find("encoding")).select_by_value("utf-8")  # every file counted again
            self.wait_for_body("counted")
            self.assertEqual(Select(self.find("cipher-source")).first_selected_option.text,
                             "chosen.txt")
        finally:
            Select(self.find("encoding")).select_by_value("")
            self.wait_for_body("counted")

    def test_4d_a_long_pasted_text_is_cut_as_a_file_is(self):
        # Each edit of the key deciphers the whole ciphertext again.
        limit = 1 << 20
        ciphertext = enciphered(PLAIN, caesar(4))
        pasted = (ciphertext + "\n") * (limit // (len(ciphertext) + 1) + 2)
        self.assertEqual(self.solve(text=pasted), "solved")
        self.assertEqual(self.value("ciphertext"), pasted[:limit])
        self.assertEqual(self.value("key-shift"), "4")
        self.assertIn(f"Решена его первая часть: {limit} символов.", self.find("cipher-status").text)
        # Read as its count reads it: nothing after a 0x1A is solved or shown.
        self.assertEqual(self.solve(text=ciphertext + "\x1a" + "хвост" * 40), "solved")
        self.assertEqual(self.value("ciphertext"), ciphertext)
        self.assertEqual(self.value("key-shift"), "4")

    def test_6_labelled_and_fits_a_phone(self):
        self.driver.set_window_size(400, 1500)
        try:
            self.assertEqual(self.solve(enciphered(PLAIN, substitution(3))), "solved")
            width = self.driver.execute_script("return document.documentElement.scrollWidth")
            self.assertLessEqual(width, self.driver.execute_script("return window.innerWidth"))
        finally:
            self.driver.set_window_size(1100, 1500)
        unnamed = self.driver.execute_script("""
            return [...document.querySelectorAll('#cipher input, #cipher select, #cipher textarea')]
              .filter((e) => e.labels.length === 0 && !e.getAttribute('aria-label'))
              .map((e) => e.outerHTML);""")
        self.assertEqual(unnamed, [])

    def test_7_no_request_leaves_the_page(self):
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                self.assertTrue(url.startswith(("file:", "data:", "blob:")), url)


if __name__ == "__main__":
    CipherPanel.page = sys.argv[1]
    LETTERFREQ = sys.argv[2] if len(sys.argv) > 2 else None
    unittest.main(argv=[sys.argv[0], "-v"], verbosity=2)
