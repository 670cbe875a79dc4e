#!/usr/bin/python3
"""A real browser for the end-to-end tests: headless Chromium driven through Selenium, one
command per line on standard input (JSON), one JSON answer per line on standard output.

The first line says whether the browser started: {"ready": true} or {"ready": false, "error":
...}. Commands ("cmd"):
  open {url, tab}        load url (in a new tab when tab is true)
  text {css}             the element's text
  wait_text {css, text, ms, contains}
                         waits in the page until the element's text is (or contains) text;
                         answers {ok, ms, text}
  click {css}            a mouse click
  hold {css, touch}      presses the mouse (or a finger) on the element and keeps it down
  release {}             lifts it
  type {css, text, enter}
  select {css, value}    chooses an option of a <select> (the change event follows)
  eval {js}              runs "return ..." style script; answers {value}
  viewport {width, height}
                         a phone's screen: the layout viewport and touch
  close_tab {}           closes the current tab and goes back to the first
  kill {}                kills the browser's processes at once (a crash)
  quit {}
"""
import json
import os
import signal
import sys
import time


def answer(message):
    sys.stdout.write(json.dumps(message) + "\n")
    sys.stdout.flush()


def descendants(pid):
    """Every process below pid, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def die_with_parent():
    """chromedriver ends with this driver, should the test kill it."""
    import ctypes
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def main():
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select

    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-extensions", "--window-size=1024,900"):
        options.add_argument(argument)
    binary = os.environ.get("OLVANE_CHROMIUM", "/usr/bin/chromium")
    options.binary_location = binary
    try:
        driver = webdriver.Chrome(
            service=Service(os.environ.get("OLVANE_CHROMEDRIVER", "/usr/bin/chromedriver"),
                            popen_kw={"preexec_fn": die_with_parent}),
            options=options)
    except (WebDriverException, OSError) as e:
        answer({"ready": False, "skip": True,
                "error": "Chromium (%s) did not start: %s" % (binary, str(e).strip()[:300])})
        return
    driver.set_script_timeout(30)
    answer({"ready": True})

    held = None  # the pointer kept down: (kind, builder)
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        try:
            c = json.loads(line)
            cmd = c.get("cmd")
            if cmd == "quit":
                break
            if cmd == "open":
                if c.get("tab"):
                    driver.switch_to.new_window("tab")
                driver.get(c["url"])
                answer({"ok": True})
            elif cmd == "text":
                answer({"ok": True, "text": driver.find_element(By.CSS_SELECTOR, c["css"]).text})
            elif cmd == "wait_text":
                # Measured in the page itself: no round trip through this driver per look.
                result = driver.execute_async_script("""
                    const [css, text, ms, contains, done] = arguments;
                    const start = performance.now();
                    const look = () => {
                      const el = document.querySelector(css);
                      const now = el ? el.textContent.trim() : null;
                      const hit = now !== null && (contains ? now.includes(text) : now === text);
                      const spent = performance.now() - start;
                      if (hit || spent >= ms) done({ok: hit, ms: spent, text: now});
                      else requestAnimationFrame(look);
                    };
                    look();
                """, c["css"], c["text"], c.get("ms", 5000), bool(c.get("contains")))
                answer(result)
            elif cmd == "click":
                driver.find_element(By.CSS_SELECTOR, c["css"]).click()
                answer({"ok": True})
            elif cmd == "hold":
                element = driver.find_element(By.CSS_SELECTOR, c["css"])
                if c.get("touch"):
                    # A finger on the screen, as the browser's input layer gets it from a
                    # touch screen: the page sees touch pointer events.
                    box = driver.execute_script(
                        "const r = arguments[0].getBoundingClientRect();"
                        "return [r.left + r.width / 2, r.top + r.height / 2];", element)
                    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
                        "type": "touchStart", "touchPoints": [{"x": box[0], "y": box[1]}]})
                    held = ("touch", box)
                else:
                    ActionChains(driver).move_to_element(element).click_and_hold().perform()
                    held = ("mouse", None)
                answer({"ok": True})
            elif cmd == "release":
                if held and held[0] == "touch":
                    driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                           {"type": "touchEnd", "touchPoints": []})
                else:
                    ActionChains(driver).release().perform()
                held = None
                answer({"ok": True})
            elif cmd == "type":
                element = driver.find_element(By.CSS_SELECTOR, c["css"])
                element.clear()
                element.send_keys(c["text"] + (Keys.ENTER if c.get("enter") else ""))
                answer({"ok": True})
            elif cmd == "select":
                Select(driver.find_element(By.CSS_SELECTOR, c["css"])).select_by_value(c["value"])
                answer({"ok": True})
            elif cmd == "eval":
                answer({"ok": True, "value": driver.execute_script(c["js"])})
            elif cmd == "viewport":
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": c["width"], "height": c["height"], "deviceScaleFactor": 2,
                    "mobile": True})
                driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True})
                answer({"ok": True})
            elif cmd == "close_tab":
                driver.close()
                driver.switch_to.window(driver.window_handles[0])
                answer({"ok": True})
            elif cmd == "kill":
                pids = descendants(driver.service.process.pid)
                for pid in pids:
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except OSError:
                        pass
                answer({"ok": True, "killed": len(pids)})
            else:
                answer({"ok": False, "error": "unknown command %r" % cmd})
        except Exception as e:  # the test reads the failure; the driver goes on
            answer({"ok": False, "error": "%s: %s" % (type(e).__name__, str(e).strip()[:500])})
    try:
        driver.quit()
    except Exception:
        pass


if __name__ == "__main__":
    try:
        main()
    except ImportError as e:
        answer({"ready": False, "error": "Selenium is missing: %s" % e})
