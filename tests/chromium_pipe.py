"""Headless Chromium driven over its DevTools protocol on a pipe
(--remote-debugging-pipe: commands in on descriptor 3, answers out on 4,
each a JSON text ended by NUL), so a test can load a page, run script in
it, wait for a navigation and read where the browser landed, with no
module beyond Python's own."""

import json
import os
import subprocess
import threading


class ChromiumError(Exception):
    pass


class Chromium:
    """One browser with one page; command(method, **params) answers with
    the result, evaluate(expression) with the expression's value."""

    def __init__(self, command, timeout=60):
        self.timeout = timeout
        to_browser, self.commands = os.pipe()
        self.answers, from_browser = os.pipe()

        def descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self.process = subprocess.Popen(
            command + ["--remote-debugging-pipe"], pass_fds=(3, 4),
            preexec_fn=descriptors, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(to_browser)
        os.close(from_browser)
        self.next_id = 0
        self.replies = {}
        self.events = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        target = self.command("Target.createTarget", url="about:blank")
        self.session = self.command("Target.attachToTarget",
                                    targetId=target["targetId"],
                                    flatten=True)["sessionId"]
        self.command("Page.enable", session=True)
        self.command("Runtime.enable", session=True)

    def read(self):
        pending = b""
        with os.fdopen(self.answers, "rb", buffering=0) as answers:
            while True:
                chunk = answers.read(65536)
                if not chunk:
                    break
                pending += chunk
                *messages, pending = pending.split(b"\0")
                with self.changed:
                    for message in messages:
                        answer = json.loads(message)
                        if "id" in answer:
                            self.replies[answer["id"]] = answer
                        else:
                            self.events.append(answer)
                    self.changed.notify_all()
        with self.changed:
            self.closed = True
            self.changed.notify_all()

    def command(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        os.write(self.commands, json.dumps(message).encode() + b"\0")
        with self.changed:
            if not self.changed.wait_for(
                    lambda: self.next_id in self.replies or
                    getattr(self, "closed", False), self.timeout):
                raise ChromiumError("no answer to " + method)
            if self.next_id not in self.replies:
                raise ChromiumError("the browser ended: " +
                                    self.process.stderr.read()[-800:].decode(
                                        "utf-8", "replace"))
            answer = self.replies.pop(self.next_id)
        if "error" in answer:
            raise ChromiumError("%s: %s" % (method, answer["error"]))
        return answer["result"]

    def wait_for_event(self, method, start):
        """The first event of that method after the first start events."""
        def found():
            for event in self.events[start:]:
                if event.get("method") == method:
                    return event
            return None
        with self.changed:
            if not self.changed.wait_for(lambda: found() is not None,
                                         self.timeout):
                raise ChromiumError("no " + method)
            return found()

    def navigate(self, url):
        start = len(self.events)
        self.command("Page.navigate", session=True, url=url)
        self.wait_for_event("Page.loadEventFired", start)

    def evaluate(self, expression):
        result = self.command("Runtime.evaluate", session=True,
                              expression=expression, awaitPromise=True,
                              returnByValue=True)
        if "exceptionDetails" in result:
            raise ChromiumError("script failed: %r" %
                                result["exceptionDetails"])
        return result["result"].get("value")

    def close(self):
        try:
            self.command("Browser.close")
        except ChromiumError:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.commands)
        self.process.stderr.close()
