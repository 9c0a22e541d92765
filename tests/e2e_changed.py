"""A help file that changes while it is read: between the two passes of a
site, where the second reopens it by name, and in place under --check. The
run of that file ends with 206 and a line that names it; nothing crashes or
hangs, and the other pages of a site are whole."""

import os
import subprocess
import sys
import time
import unittest

import e2e_support
from e2e_support import FolderTest, main, read, run, write

CHANGED = b"the help file changed while it was read"


def big_help(lines):
    return b"@Big\r\n" + b"text text text\r\n" * lines


class SiteChangeTest(FolderTest):
    """The large file is read first; once its page appears, its second pass
    has begun, and the small file, whose second pass comes next, is
    changed."""

    def site_with_change(self, change):
        os.mkdir(self.path("in"))
        write(self.path("in", "Big.hlf"), big_help(1500000))
        write(self.path("S0.hlf"), b"@A\r\n@B\r\n")
        os.symlink(os.path.join("..", "S0.hlf"), self.path("in", "S.hlf"))
        child = subprocess.Popen(
            [e2e_support.OPTIONS.vellomar, "--site", "out", "in", "--jobs",
             "1"], cwd=self.folder, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=e2e_support.without_locale())
        deadline = time.monotonic() + 120
        while not os.path.exists(self.path("out", "Big.htm.tmp")):
            self.assertIsNone(child.poll(), "the site ended before its pages")
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.002)
        change()
        stdout, stderr = child.communicate(timeout=120)
        return child.returncode, stdout, stderr

    def test_each_change_ends_that_file_alone(self):
        fifo = self.path("fifo")
        os.mkfifo(fifo)

        def relink(target):
            def change():
                os.remove(self.path("in", "S.hlf"))
                os.symlink(target, self.path("in", "S.hlf"))
            return change

        cases = [
            # Rewritten in place: the same file, other bytes.
            ("rewritten", lambda: write(self.path("S0.hlf"), b"@B\r\n@A\r\n")),
            # The name now leads to another file, a device without end, a
            # FIFO that no one writes.
            ("another file", relink(os.path.join("..", "other.hlf"))),
            ("a device", relink("/dev/zero")),
            ("a FIFO", relink(fifo)),
        ]
        write(self.path("other.hlf"), b"@A\r\n@B\r\n")
        expected_big = None
        for name, change in cases:
            with self.subTest(name):
                for leftover in ("in", "out"):
                    subprocess.run(["rm", "-rf", self.path(leftover)])
                write(self.path("S0.hlf"), b"@A\r\n@B\r\n")
                status, stdout, stderr = self.site_with_change(change)
                self.assertEqual(status, 206, stderr)
                self.assertIn(b'"in/S.hlf": ' + CHANGED, stderr)
                big = read(self.path("out", "Big.htm"))
                if expected_big is None:
                    # The page of the same site, S.hlf unchanged.
                    subprocess.run(["rm", "-rf", self.path("out")])
                    write(self.path("S0.hlf"), b"@A\r\n@B\r\n")
                    os.remove(self.path("in", "S.hlf"))
                    os.symlink(os.path.join("..", "S0.hlf"),
                               self.path("in", "S.hlf"))
                    unchanged = run(["--site", "out", "in"], self.folder)
                    self.assertEqual(unchanged.status, 0, unchanged)
                    expected_big = read(self.path("out", "Big.htm"))
                    self.assertIn(b"<title>Big.hlf", expected_big)
                self.assertEqual(big, expected_big)
                self.assertTrue(os.path.exists(self.path("out", "index.html")))


class CheckChangeTest(FolderTest):
    def test_a_file_rewritten_in_place_under_the_check(self):
        """Its first line flips while --check reads it: each run ends with
        its findings or with 206, never by a signal."""
        first = b"@A\r\n$Title\r\n~x~@B@\r\n"
        second = b"@B\r\n$Title\r\n~x~@A@\r\n"
        body = b"text ~link~@A@ and ~other~@B@ more text\r\n" * 200000
        write(self.path("c.hlf"), first + body)
        statuses = set()
        for attempt in range(20):
            child = subprocess.Popen(
                [e2e_support.OPTIONS.vellomar, "--check", "c.hlf"],
                cwd=self.folder, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                env=e2e_support.without_locale())
            flips = 0
            while child.poll() is None and flips < 2000:
                with open(self.path("c.hlf"), "r+b") as f:
                    f.write(second if flips % 2 == 0 else first)
                flips += 1
                time.sleep(0.001)
            stderr = child.communicate(timeout=120)[1]
            with self.subTest(attempt=attempt):
                self.assertIn(child.returncode, (0, 1, 206), stderr)
                if child.returncode == 206:
                    self.assertIn(CHANGED, stderr)
            statuses.add(child.returncode)
            write(self.path("c.hlf"), first + body)
        # The flips do reach some runs.
        self.assertIn(206, statuses)


if __name__ == "__main__":
    main()
