"""The cipher panel's refusals, for tests/web_cipher_test.py's panel: a
text with nothing to solve in the solver's words, and a file that the
browser no longer reads in the count's."""
from known_ciphers import PLAIN, caesar, enciphered
from web_page import russian


class Refusals:
    def test_5_nothing_to_solve_is_refused_in_the_solvers_words(self):
        # In the page's language, the catalogue's words for the solver's reasons.
        cases = [("ааааа ааа аааааа", "one letter repeated has no statistics to solve"),
                 ("12345, 678!", "no Russian letters to solve"),
                 ("аб", "too few letters to tell one key from another")]
        for text, english in cases:
            reason = russian(english)
            with self.subTest(text=text):
                self.assertEqual(self.solve(text), "refused")
                self.assertEqual(self.find("cipher-status").text, f"вставленный текст: {reason}")
                self.assertFalse(self.find("cipher-answer").is_displayed())

    def test_5a_a_file_that_cannot_be_read_again_is_refused_in_the_counts_words(self):
        # Changed after it was counted, the browser reads the file no more.
        name = "changed.txt"
        (self.root / name).write_bytes(enciphered(PLAIN, caesar(3)).encode("cp1251"))
        self.find("files").send_keys(str(self.root / name))
        self.wait_for_body("counted")
        with open(self.root / name, "ab") as file:
            file.write(b"more")
        self.assertEqual(self.solve(source=name), "refused")
        self.assertTrue(self.find("cipher-status").text.startswith(
            f"{name}: Ошибка при чтении указанного файла! "), self.find("cipher-status").text)
