"""Headless Debian Chromium or Firefox ESR, driven by puppeteer-core (DevTools protocol for Chromium, WebDriver
BiDi for Firefox) through browser_bridge.mjs: opens pages, runs script in them, chooses files in their file
inputs and keeps what they logged.

    with Browser() as browser:                # or Browser(kind="firefox")
        page = browser.Open("file:///.../index.html")
        page.Evaluate("1 + 1")

The bridge's packages come from package.json beside this file (`npm ci` in this folder; scripts/setup.sh runs it).
"""
import json
import os
import select
import shutil
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BROWSERS = {
    "chromium": shutil.which("chromium") or "/usr/bin/chromium",
    "firefox": shutil.which("firefox-esr") or "/usr/bin/firefox-esr",
}
# Chromium draws WebGL with its software rasteriser (no graphics card here) and keeps a page in the background
# running at full speed.
CHROMIUM_ARGS = ["--no-sandbox", "--no-first-run", "--no-default-browser-check", "--disable-gpu-sandbox",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-timer-throttling",
                 "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows"]


class BrowserError(RuntimeError):
    pass


class Browser:
    def __init__(self, width=1600, height=1000, kind="chromium"):
        if not os.path.isdir(os.path.join(HERE, "node_modules", "puppeteer-core")):
            raise BrowserError(f"puppeteer-core is not installed: run `npm ci` in {HERE}")
        self.kind = kind
        self.process = subprocess.Popen(["node", os.path.join(HERE, "browser_bridge.mjs")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=HERE)
        self.next_id = 0
        self.buffer = b""
        arguments = CHROMIUM_ARGS + [f"--window-size={width},{height}"] if kind == "chromium" else []
        try:
            self.version = self.Send({"op": "launch", "browser": kind, "executable": BROWSERS[kind],
                                      "args": arguments, "width": width, "height": height}, timeout_s=120)["version"]
        except Exception:
            self.Close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.Close()

    def Close(self):
        if self.process.poll() is None:
            try:
                self.Send({"op": "close"}, timeout_s=30)
            except Exception:
                pass
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def Send(self, request, timeout_s=300):
        self.next_id += 1
        request = dict(request, id=self.next_id)
        self.process.stdin.write(json.dumps(request).encode() + b"\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + timeout_s
        while True:
            while b"\n" not in self.buffer:
                left = deadline - time.monotonic()
                if left <= 0:
                    raise BrowserError(f"{request['op']}: the browser did not answer in {timeout_s} s")
                ready, _, _ = select.select([self.process.stdout], [], [], left)
                if ready:
                    chunk = os.read(self.process.stdout.fileno(), 1 << 20)
                    if not chunk:
                        raise BrowserError(f"{request['op']}: the browser's driver ended")
                    self.buffer += chunk
            line, self.buffer = self.buffer.split(b"\n", 1)
            answer = json.loads(line)
            if answer.get("id") != self.next_id:
                continue
            if "error" in answer:
                raise BrowserError(f"{request['op']}: {answer['error']}")
            return answer

    def Open(self, url, wait_for="document.body && document.body.dataset.ready === 'true'", timeout_s=120):
        page = Page(self, self.Send({"op": "open", "url": url}, timeout_s=timeout_s)["page"])
        page.WaitFor(wait_for, timeout_s)
        return page


class Page:
    def __init__(self, browser, number):
        self.browser = browser
        self.number = number

    def Evaluate(self, expression, timeout_s=300):
        """The value of a script expression (promises awaited), as JSON."""
        try:
            return self.browser.Send({"op": "evaluate", "page": self.number, "expression": expression},
                                     timeout_s=timeout_s)["value"]
        except BrowserError as error:
            raise BrowserError(f"script failed: {error}") from None

    def WaitFor(self, condition, timeout_s=60):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            try:
                if self.Evaluate(f"!!({condition})", timeout_s=30):
                    return
            except BrowserError:
                pass
            time.sleep(0.1)
        raise BrowserError(f"the page never reached: {condition}\nits messages: {self.Messages()}")

    def Messages(self):
        """What the page reported: (level, text) of console calls and uncaught exceptions."""
        return [tuple(m) for m in self.browser.Send({"op": "messages", "page": self.number})["messages"]]

    def Errors(self):
        return [(level, text) for level, text in self.Messages() if level in ("error", "assert")]

    def SetFiles(self, selector, paths):
        """Chooses files in the page's file input, as a user does."""
        self.browser.Send({"op": "setFiles", "page": self.number, "selector": selector, "files": list(paths)})

    def Screenshot(self, path):
        self.browser.Send({"op": "screenshot", "page": self.number, "path": os.path.abspath(path)})
