#!/usr/bin/env python3
"""The web page's count in headless Chromium, in MB/s, against
`letterfreq -j 1` on the same page-cached file: the worker's own time for
the file (from its first read to its counts), the median of ROUNDS runs.
Then FILES small files (1.5 KB) given at once: the time until all are
counted and drawn, and how much of it the page's own thread was busy in
tasks of 50 ms or more.

Usage: bench/web_speed.py PAGE_FOLDER LETTERFREQ [MEBIBYTES] [ROUNDS] [FILES]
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


# The page's thread busy in long tasks, from now on.
LONG_TASKS = """window.busy = 0; new PerformanceObserver((list) => {
  for (const task of list.getEntries()) { window.busy += task.duration; } })
  .observe({ type: 'longtask' });"""


def wait_for(driver, state):
    while driver.execute_script("return document.body.dataset.state") != state:
        time.sleep(0.05)


def many_files(driver, folder, count):
    words = "съешь же ещё этих мягких французских булок да выпей чаю".split()
    names = []
    for i in range(count):
        path = pathlib.Path(folder) / f"small{i:04}.txt"
        path.write_text(" ".join(words[(i * 7 + j * 3) % len(words)] for j in range(200)))
        names.append(str(path))
    driver.execute_script("location.reload()")
    wait_for(driver, "ready")
    driver.execute_script(LONG_TASKS)
    start = time.perf_counter()
    driver.find_element(By.ID, "files").send_keys("\n".join(names))
    time.sleep(0.2)
    wait_for(driver, "counted")
    took = time.perf_counter() - start
    busy = driver.execute_script("return window.busy") / 1000
    print(f"{count} files of 1.5 KB: {took:.1f} s until all are drawn, "
          f"the page's thread {busy:.1f} s in long tasks")


def main():
    page, letterfreq = sys.argv[1], os.path.abspath(sys.argv[2])
    mebibytes = int(sys.argv[3]) if len(sys.argv) > 3 else 256
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
    files = int(sys.argv[5]) if len(sys.argv) > 5 else 200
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
                wait_for(driver, "ready")
                driver.find_element(By.ID, "files").send_keys(str(text))
                wait_for(driver, "counted")
                in_page.append(driver.execute_script("return window.letterfreqTest.seconds()[0]"))
            many_files(driver, folder, files)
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
