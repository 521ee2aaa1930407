"""The page's accessibility (axe-core over its main states in both colour
schemes) and its install (served over http, then used offline), run by
tests/web_workbench_test.py."""
import functools
import http.server
import json
import os
import pathlib
import shutil
import threading
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from web_page_driver import PageDriver
from web_page import FIXTURES, command_line


class Accessible(PageDriver):
    """axe-core over the main states, light and dark."""
    def axe_source(self):
        path = pathlib.Path(self.page).resolve().parent / "node_modules" / "axe-core" / "axe.min.js"
        if not path.exists():
            message = f"{path} is missing: npm install --prefix build/web axe-core"
            if os.environ.get("CI") == "true":
                self.fail(message)
            self.skipTest(message)
        return path.read_text(encoding="utf-8")

    def violations(self):
        """What axe finds at WCAG 2 A and AA, in either colour scheme."""
        found = {}
        for dark in (False, True):
            self.dark(dark)
            if not self.driver.execute_script("return typeof axe !== 'undefined'"):
                self.driver.execute_script(self.source)
            result = self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa']}})
                  .then((r) => done(r.violations.map((v) => v.id + ': ' + v.nodes.map(
                    (n) => n.target.join(' ') + ' ' + n.failureSummary).join('; '))))
                  .catch((error) => done(['axe: ' + error]));""")
            if result:
                found["dark" if dark else "light"] = result
        self.dark(False)
        return found

    def test_no_violation_in_the_main_states_in_either_scheme(self):
        self.source = self.axe_source()
        changing = self.root / "changing.txt"
        shutil.copy(FIXTURES / "sample.txt", changing)
        self.open()
        self.assertEqual(self.violations(), {}, "the empty page")
        self.give(["changing.txt", "pangram.utf-8.txt"])
        self.assertEqual(self.violations(), {}, "counted files")
        # A file changed after it was picked cannot be read: its error shown.
        with open(changing, "ab") as f:
            f.write(b" more")
        os.utime(changing, (time.time() + 5, time.time() + 5))
        self.choose("encoding", "utf-8")
        failures = self.driver.find_element(By.ID, "failures")
        self.assertIn("changing.txt: ", failures.text)
        self.assertEqual(failures.get_attribute("aria-live"), "assertive")
        self.assertEqual(self.violations(), {}, "a file that could not be read")
        self.choose("encoding", "")
        self.tick("compare")
        self.assertEqual(self.violations(), {}, "the comparison")
        self.tick("compare")
        self.choose("ngrams", "2")
        self.driver.find_element(By.CSS_SELECTOR, ".heat svg").send_keys(Keys.ARROW_RIGHT)
        self.assertEqual(self.violations(), {}, "the pairs and their heat map")
        self.choose("ngrams", "1")
        self.solve_pasted_caesar()
        self.assertEqual(self.violations(), {}, "the cipher panel")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class Installable(PageDriver):
    """Served over http: installable, and once its worker has its files,
    opened and used with the server gone and the network cut; an update on
    the server served at once."""
    def serve(self, folder):
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(
            QuietHandler, directory=str(folder)))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return f"http://127.0.0.1:{server.server_address[1]}/index.html#test"

    def test_an_update_on_the_server_is_not_served_stale(self):
        site = self.root / "site"
        shutil.copytree(pathlib.Path(self.page).resolve(), site)
        # Files a year old: a browser's cache would think them fresh for weeks.
        year_ago = time.time() - 365 * 86400
        for path in site.iterdir():
            os.utime(path, (year_ago, year_ago))
        uri = self.serve(site)
        self.open_under_service_worker(uri)
        for name, old, new in (("index.html", "<h1>Частота", "<h1>Обновлённая частота"),
                               ("style.css", "h1 { font-size", "h1 { color: rgb(1, 2, 3); font-size")):
            path = site / name
            path.write_text(path.read_text(encoding="utf-8").replace(old, new), encoding="utf-8")
            os.utime(path, (year_ago + 60, year_ago + 60))
        self.open(uri)
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text,
                         "Обновлённая частота русских букв")
        self.assertEqual(self.driver.execute_script(
            "return getComputedStyle(document.querySelector('h1')).color"), "rgb(1, 2, 3)")

    def test_served_installed_then_used_offline(self):
        self.open()
        self.assertIsNone(self.driver.execute_script(
            "return document.querySelector('link[rel=manifest]')"), "from file:// no manifest")
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(
            QuietHandler, directory=str(pathlib.Path(self.page).resolve())))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        uri = f"http://127.0.0.1:{server.server_address[1]}/index.html#test"
        try:
            self.open(uri)
            manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
            self.assertEqual(manifest["errors"], [])
            fields = json.loads(manifest["data"])
            self.assertEqual(fields["display"], "standalone")
            self.assertTrue(fields["icons"] and fields["start_url"] and fields["name"])
            self.open_under_service_worker(uri)
            installable = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            self.assertEqual(installable["installabilityErrors"], [])
        finally:
            server.shutdown()
            server.server_close()
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            self.open(uri)
            self.give(["sample.txt"])
            self.assertEqual(self.driver.execute_script(
                "return window.letterfreqTest.exported('json')"),
                command_line(self.root, ["sample.txt"], "-f", "json"))
        finally:
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
