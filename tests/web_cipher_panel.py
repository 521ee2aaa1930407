"""The cipher panel of the page in headless Chromium, for its tests: the
page loaded once for a class, a scratch folder for its files, and the
panel's keys pressed as a user would (solve, edit a key's letter)."""
import pathlib
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from web_page import browser, page_uri


class CipherPanelCase:
    """A mixin for unittest.TestCase; the class's `page` is the page's folder."""
    page = None

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="letterfreq-cipher-")
        cls.root = pathlib.Path(cls.folder.name)
        cls.driver = browser()
        cls.driver.get(page_uri(cls.page))
        cls.wait_for_body("ready")

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.folder.cleanup()

    @classmethod
    def wait_for_body(cls, state, seconds=120):
        cls.wait_until(lambda: cls.driver.execute_script(
            "return document.body.dataset.state") == state, seconds)

    @staticmethod
    def wait_until(condition, seconds=120):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise AssertionError("the page never got there")

    def find(self, id):
        return self.driver.find_element(By.ID, id)

    def value(self, id):
        return self.find(id).get_attribute("value")

    def solve(self, text=None, source="", kind="auto"):
        """Solves the pasted text (`text`) or a file counted, from the
        keyboard; the panel's state after it."""
        if text is not None:
            self.driver.execute_script("arguments[0].value = arguments[1]", self.find("pasted"),
                                       text)
        Select(self.find("cipher-source")).select_by_value(source)
        Select(self.find("cipher-kind")).select_by_value(kind)
        self.driver.execute_script("document.getElementById('cipher').dataset.state = ''")
        self.find("solve").send_keys(Keys.ENTER)
        state = lambda: self.driver.execute_script(
            "return document.getElementById('cipher').dataset.state")
        self.wait_until(lambda: state() in ("solved", "refused"))
        return state()

    def plain_letters(self):
        inputs = self.driver.find_elements(By.CSS_SELECTOR, "#cipher-key-fields input")
        return {i.get_attribute("data-cipher"): i for i in inputs}

    def type_into(self, element, keys):
        element.click()  # selects what it holds, which the keys replace
        element.send_keys(Keys.CONTROL, "a")
        element.send_keys(keys)
