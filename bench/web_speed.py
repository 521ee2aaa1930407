#!/usr/bin/env python3
"""The web page's count in headless Chromium, in MB/s, against
`letterfreq -j 1` on the same page-cached file: the worker's own time for
the file (from its first read to its counts), the median of ROUNDS runs.

Usage: bench/web_speed.py PAGE_FOLDER LETTERFREQ [MEBIBYTES] [ROUNDS]
Needs chromium, chromium-driver and python3-selenium."""
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests"))
from web_page import browser, page_uri, write_big  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402


def main():
    page, letterfreq = sys.argv[1], os.path.abspath(sys.argv[2])
    mebibytes = int(sys.argv[3]) if len(sys.argv) > 3 else 256
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    with tempfile.TemporaryDirectory(prefix="letterfreq-web-bench-") as folder:
        text = pathlib.Path(folder) / "text.txt"
        write_big(text, mebibytes)
        subprocess.run(["cat", str(text)], stdout=subprocess.DEVNULL, check=True)
        native = []
        for _ in range(rounds):
            start = time.perf_counter()
            subprocess.run([letterfreq, "-j", "1", str(text)], stdout=subprocess.DEVNULL, check=True)
            native.append(time.perf_counter() - start)
        driver = browser()
        try:
            driver.get(page_uri(page))
            in_page = []
            for _ in range(rounds):
                driver.execute_script("location.reload()")
                while driver.execute_script("return document.body.dataset.state") != "ready":
                    time.sleep(0.05)
                driver.find_element(By.ID, "files").send_keys(str(text))
                while driver.execute_script("return document.body.dataset.state") != "counted":
                    time.sleep(0.05)
                in_page.append(driver.execute_script("return window.letterfreqTest.seconds()[0]"))
        finally:
            driver.quit()
    size_mb = mebibytes * 2**20 / 1e6
    browser_rate = size_mb / statistics.median(in_page)
    native_rate = size_mb / statistics.median(native)
    print(f"{mebibytes} MiB, medians of {rounds}: page {browser_rate:.0f} MB/s, "
          f"letterfreq -j 1 {native_rate:.0f} MB/s (with process start), "
          f"ratio {browser_rate / native_rate:.2f}")


if __name__ == "__main__":
    main()
