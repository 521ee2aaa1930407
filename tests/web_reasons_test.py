"""The module's reasons on the Russian page in headless Chromium: a document
that the page cannot merge (one that is not JSON, letters merged with
pairs, a total past 64 bits, a table cut by --top, a reason in a plural
form) is refused in the words of po/ru.po, the same that
`letterfreq --merge` prints for it in a Russian locale.

Usage: python3 tests/web_reasons_test.py PAGE_FOLDER LETTERFREQ
"""
import json
import os
import sys
import unittest

import web_page
from web_page import (BROKEN_WORKER, PageTest, browser, command_line, fixtures_folder,
                      page_uri, run_command_line, russian)
from selenium.webdriver.common.by import By

PAGE = None
NAMES = ["short.txt", "pangram.utf-8.txt"]

# A counting worker that hands back, for each file, the documents of
# DOCUMENTS under its name, as if it had counted them.
COUNTED_AS = """
const DOCUMENTS = %s;
self.onmessage = (event) => self.postMessage({ type: 'counted', result: {
  documents: DOCUMENTS[event.data.name], detected: false, encoding: '—', decoder: 'utf-8',
  seconds: 0 } });"""


class BadDocuments(PageTest):
    @classmethod
    def setUpClass(cls):
        cls.folder, cls.root = fixtures_folder("letterfreq-web-reasons-", NAMES)
        (cls.root / "documents").mkdir()
        cls.driver = browser()

    def setUp(self):
        self.driver.get("about:blank")  # a fresh page: its first worker is the one given
        self.driver.get(page_uri(PAGE))
        self.wait_for("ready")

    def document(self, name, *options):
        """The command line's JSON of the fixture `name`, named by it."""
        return command_line(self.root, [name], "-f", "json", *options)

    def too_large(self, name):
        """The document of `name` as if it held 10**19 а and nothing else:
        two of them are past 64 bits."""
        document = json.loads(self.document(name))
        entry = document["files"][0]
        for letter in entry["letters"]:
            letter["count"] = 10**19 if letter["letter"] == "а" else 0
        entry["characters"] = 10**19
        del document["total"]
        return json.dumps(document, ensure_ascii=False)

    def pairs(self, name, field, value):
        """The pairs' document of `name`, its first row's ngram or the table's
        length set to `value`."""
        document = json.loads(self.document(name, "-n", "2"))
        table = document["files"][0]["ngrams"]
        (table["rows"][0] if field == "ngram" else table)[field] = value
        return json.dumps(document, ensure_ascii=False)

    def shown(self, documents):
        """What the page says of the files whose documents are `documents`
        (name to its text, as the page's view reads them), and what
        `letterfreq --merge` says of the same documents in Russian."""
        self.driver.execute_script(BROKEN_WORKER, COUNTED_AS % json.dumps(
            {name: [text] * 3 for name, text in documents.items()}))
        self.give(list(documents))
        for name, text in documents.items():
            (self.root / "documents" / name).write_text(text, encoding="utf-8")
        merged = run_command_line(self.root / "documents", list(documents), "--merge",
                                  locale="ru_RU.UTF-8")
        self.assertEqual(merged.returncode, 1)
        return (self.driver.find_element(By.ID, "status").text,
                merged.stderr.decode("utf-8").splitlines()[0])

    def test_a_bad_document_is_refused_in_russian_as_merge_refuses_it(self):
        cases = [
            ("not JSON", {"short.txt": "не JSON"},
             "short.txt", russian("not JSON (at byte %s)", "1")),
            ("letters merged with pairs",
             {"short.txt": self.document("short.txt"),
              "pangram.utf-8.txt": self.document("pangram.utf-8.txt", "-n", "2")},
             "pangram.utf-8.txt", russian("n-grams in some files and not in others")),
            ("a total past 64 bits",
             {name: self.too_large(name) for name in NAMES},
             "pangram.utf-8.txt", russian("the total would not fit in 64 bits")),
            ("a table cut by --top",
             {"short.txt": self.document("short.txt", "-n", "2", "--top", "1")},
             "short.txt", russian("file \"%s\": %s", "short.txt", russian(
                 "n-grams cut by --top: their rows do not add up to their total"))),
            # Plural forms: Russian has three, the page's catalogue chooses.
            ("a pair of three letters", {"short.txt": self.pairs("short.txt", "ngram", "абв")},
             "short.txt", russian("file \"%s\": %s", "short.txt", "«абв» — не 2 строчные буквы")),
            ("n-grams of one letter", {"short.txt": self.pairs("short.txt", "length", 1)},
             "short.txt", russian("file \"%s\": %s", "short.txt",
                                  "n-граммы из 1 буквы, а таких letterfreq не считает")),
        ]
        for case, documents, named, reason in cases:
            with self.subTest(case=case):
                self.setUp()
                page, merge = self.shown(documents)
                self.assertEqual(page, f"{named}: {reason}")
                self.assertEqual(merge, f"letterfreq: {page}")
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#results table"), [])


if __name__ == "__main__":
    PAGE, web_page.LETTERFREQ = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], verbosity=2)
