"""Headless Chromium driven over the DevTools protocol on a pipe (no port, no network): opens a page, runs
script in it, and keeps what the page logged. Only Python's standard library.

    with Browser() as browser:
        page = browser.Open("file:///.../index.html")
        page.Evaluate("1 + 1")
"""
import fcntl
import json
import os
import shutil
import subprocess
import tempfile
import time

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class BrowserError(RuntimeError):
    pass


class Browser:
    def __init__(self, width=1600, height=1000):
        self.profile = tempfile.mkdtemp(prefix="designer-chromium-")
        # The browser reads commands from its fd 3 and writes answers to its fd 4. The child's ends are moved
        # above the low numbers first, so that putting one on 3 cannot overwrite the other.
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()
        child_read = fcntl.fcntl(to_browser_read, fcntl.F_DUPFD, 100)
        child_write = fcntl.fcntl(from_browser_write, fcntl.F_DUPFD, 100)
        os.close(to_browser_read)
        os.close(from_browser_write)
        arguments = [CHROMIUM, "--headless=new", "--remote-debugging-pipe", "--no-sandbox", "--no-first-run",
                     "--no-default-browser-check", "--disable-gpu-sandbox", "--use-angle=swiftshader",
                     "--enable-unsafe-swiftshader", "--disable-background-timer-throttling",
                     "--disable-renderer-backgrounding", f"--window-size={width},{height}",
                     f"--user-data-dir={self.profile}", "about:blank"]

        def wire():
            os.dup2(child_read, 3)
            os.dup2(child_write, 4)

        # The fds to keep are the numbers after wire() has run (the child closes the others after it).
        self.process = subprocess.Popen(arguments, pass_fds=(3, 4), preexec_fn=wire, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(child_read)
        os.close(child_write)
        self.next_id = 0
        self.buffer = b""
        self.events = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.Close()

    def Close(self):
        if self.process.poll() is None:
            try:
                self.Send("Browser.close", timeout_s=10)
            except Exception:
                pass
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

    def Receive(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise BrowserError("the browser did not answer in time")
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise BrowserError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def Send(self, method, params=None, session=None, timeout_s=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout_s
        while True:
            answer = self.Receive(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise BrowserError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def Open(self, url, wait_for="document.body && document.body.dataset.ready === 'true'", timeout_s=60):
        target = self.Send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.Send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, session)
        for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
            self.Send(domain, session=session)
        self.Send("Page.navigate", {"url": url}, session=session)
        page.WaitFor(wait_for, timeout_s)
        return page


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def Send(self, method, params=None, timeout_s=120):
        return self.browser.Send(method, params, session=self.session, timeout_s=timeout_s)

    def Evaluate(self, expression, timeout_s=300):
        """The value of a script expression (promises awaited), as JSON."""
        result = self.Send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout_s=timeout_s)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError(f"script failed: {text}")
        return result["result"].get("value")

    def WaitFor(self, condition, timeout_s=60):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            try:
                if self.Evaluate(f"!!({condition})", timeout_s=10):
                    return
            except BrowserError:
                pass
            time.sleep(0.1)
        raise BrowserError(f"the page never reached: {condition}\nits messages: {self.Messages()}")

    def Messages(self):
        """What the page reported: (level, text) of console calls, exceptions and log entries."""
        found = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                found.append((params.get("type"), text))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append(("error", details.get("exception", {}).get("description") or details.get("text")))
            elif method == "Log.entryAdded":
                entry = params.get("entry", {})
                found.append((entry.get("level"), entry.get("text")))
        return found

    def Errors(self):
        self.Evaluate("0")  # takes in the events sent so far
        return [(level, text) for level, text in self.Messages() if level in ("error", "assert")]

    def Screenshot(self, path):
        import base64
        data = self.Send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
