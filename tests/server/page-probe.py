#!/usr/bin/python3
"""Opens pages in headless Chromium and reads what their scripts made of them, through the
DevTools protocol on a pipe (--remote-debugging-pipe: JSON messages ended by a NUL byte, on
file descriptors 3 and 4). Unlike --dump-dom, which reads the page at its load event (virtual
time does not wait for a web worker), it waits for what it is asked for: a search run in a
worker answers after the load.

  page-probe.py PROFILE [--shot FILE] URL EXPRESSION [[--shot FILE] URL EXPRESSION]...

Each URL is opened in turn in one browser; EXPRESSION (JavaScript) is evaluated in the page
every 100 ms until it gives a non-empty string, at most 10 s, and that string is printed on one
line (line breaks made blanks). With --shot, a screenshot of the page is written to FILE as
PNG. What went wrong on a page is printed to stderr, one line each: an uncaught script error, a
console error, an error the browser logs (a script refused for its type, say), an answer with
status 400 or more, a load that failed, a request that leaves the loopback (a book is read
offline), an expression that gave nothing in time. The icon that the browser asks for on its
own at the top of the origin (/favicon.ico) is left out: outside a book's secret path it is not
found, by the server's rule. Exit code 0 when nothing went wrong, 1 otherwise, 2 for bad
arguments."""
import base64
import json
import os
import select
import subprocess
import sys
import time
import urllib.parse

WAIT_SECONDS = 10


class Browser:
    def __init__(self, profile):
        commands_read, self.commands = os.pipe()
        self.replies, replies_write = os.pipe()

        def on_fds_3_and_4():
            # Copied first: either end may itself be 3 or 4.
            into, out_of = os.dup(commands_read), os.dup(replies_write)
            os.dup2(into, 3)
            os.dup2(out_of, 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--user-data-dir=" + profile, "--window-size=1024,768", "--remote-debugging-pipe",
             "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            close_fds=False, preexec_fn=on_fds_3_and_4)
        os.close(commands_read)
        os.close(replies_write)
        self.pending = b""
        self.next_id = 0
        self.events = []

    def receive(self, deadline):
        """The next message, or None when the deadline passed first."""
        while b"\0" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.replies], [], [], left)[0]:
                return None
            chunk = os.read(self.replies, 65536)
            if not chunk:
                raise RuntimeError("Chromium closed its DevTools pipe")
            self.pending += chunk
        message, self.pending = self.pending.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            reply = self.receive(deadline)
            if reply is None:
                raise RuntimeError(method + ": no answer from Chromium")
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(method + ": " + reply["error"].get("message", ""))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def close(self):
        try:
            self.call("Browser.close")
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def is_favicon(url):
    return urllib.parse.urlsplit(url).path == "/favicon.ico"


def problems_in(events, url):
    """The lines saying what went wrong on the page, from the events it sent."""
    problems = []
    requested = {}
    for event in events:
        method, params = event["method"], event.get("params", {})
        if method == "Network.requestWillBeSent":
            requested[params["requestId"]] = params["request"]["url"]
            address = urllib.parse.urlsplit(params["request"]["url"])
            if address.scheme in ("http", "https", "ws", "wss") and address.hostname != "127.0.0.1":
                problems.append("asks the web: " + params["request"]["url"])
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            problems.append("script error: " + text.splitlines()[0] if text else "script error")
        elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
            problems.append("console error: " + " ".join(str(a.get("value", a.get("description", "")))
                                                         for a in params.get("args", [])))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error" and \
                not is_favicon(params["entry"].get("url", "")):
            problems.append("browser error: " + params["entry"]["text"])
        elif method == "Network.responseReceived" and params["response"]["status"] >= 400 and \
                not is_favicon(params["response"]["url"]):
            problems.append("HTTP %d: %s" % (params["response"]["status"], params["response"]["url"]))
        elif method == "Network.loadingFailed" and not params.get("canceled"):
            problems.append("load failed (%s): %s" % (params.get("errorText", ""),
                                                     requested.get(params["requestId"], "")))
    return ["%s: %s" % (url, problem) for problem in problems]


def probe(browser, session, url, expression, shot):
    browser.events = []
    navigation = browser.call("Page.navigate", {"url": url}, session)
    if navigation.get("errorText"):
        return "", ["%s: not opened: %s" % (url, navigation["errorText"])]
    deadline = time.monotonic() + WAIT_SECONDS
    # The expression is evaluated in the new page only: once it has loaded.
    while not any(event["method"] == "Page.loadEventFired" for event in browser.events):
        event = browser.receive(deadline)
        if event is None:
            return "", ["%s: not loaded within %d s" % (url, WAIT_SECONDS)]
        if "method" in event:
            browser.events.append(event)
    value = ""
    while time.monotonic() < deadline:
        result = browser.call("Runtime.evaluate", {"expression": expression, "returnByValue": True}, session)
        if "exceptionDetails" not in result:
            value = result.get("result", {}).get("value")
            if isinstance(value, str) and value:
                break
        value = ""
        event = browser.receive(time.monotonic() + 0.1)
        if event is not None and "method" in event:
            browser.events.append(event)
    if shot:
        picture = browser.call("Page.captureScreenshot", {"format": "png"}, session)
        with open(shot, "wb") as file:
            file.write(base64.b64decode(picture["data"]))
    problems = problems_in(browser.events, url)
    if not value:
        problems.append("%s: nothing from %s within %d s" % (url, " ".join(expression.split()), WAIT_SECONDS))
    return " ".join(value.split("\n")), problems


def main(args):
    if len(args) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    profile, rest = args[0], args[1:]
    steps = []
    while rest:
        shot = None
        if rest[0] == "--shot":
            shot, rest = rest[1], rest[2:]
        if len(rest) < 2:
            print(__doc__, file=sys.stderr)
            return 2
        steps.append((rest[0], rest[1], shot))
        rest = rest[2:]

    browser = Browser(profile)
    problems = []
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Log"):
            browser.call(domain + ".enable", {}, session)
        for url, expression, shot in steps:
            value, found = probe(browser, session, url, expression, shot)
            print(value, flush=True)
            problems += found
    finally:
        browser.close()
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
