"""The Windows program, cross-built with MinGW-w64, run under Wine: the same
usage screen, the same page, the same dialogue and the same protection of
the help file as on Linux. Run by CI when Wine is installed:

    python3 tests/windows_e2e.py --exe build-win/vellomar.exe --source .
"""

import argparse
import os
import shutil
import subprocess
import sys
import unittest

from e2e_driver import HELP, looks_like_page, usage_screen
from e2e_support import (NEW_NAME_PROMPT, NO_ANSWER, FolderTest, done,
                         not_found, question, read, write)

OPTIONS = None


def wine():
    for candidate in ("wine64", "/usr/lib/wine/wine64", "wine"):
        found = shutil.which(candidate)
        if found:
            return found
    return None


class WindowsTest(FolderTest):
    def run_exe(self, arguments, stdin=b""):
        environment = dict(os.environ, WINEDEBUG="-all")
        completed = subprocess.run(
            [wine(), OPTIONS.exe] + arguments, cwd=self.folder, input=stdin,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
            timeout=300)
        return completed.returncode, completed.stdout, completed.stderr

    def test_usage_screen(self):
        status, stdout, _ = self.run_exe([])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, usage_screen())

    def test_sample_page_is_the_golden_page(self):
        os.mkdir(self.path("examples"))
        shutil.copy(os.path.join(OPTIONS.source, "examples", "Sample.hlf"),
                    self.path("examples", "Sample.hlf"))
        status, stdout, _ = self.run_exe(["examples/Sample.hlf", "Sample.htm"])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, done(b"examples/Sample.hlf", b"Sample.htm"))
        self.assertEqual(read(self.path("Sample.htm")), read(os.path.join(
            OPTIONS.source, "tests", "golden", "Sample.expected.htm")))

    def test_names_from_one_command_line(self):
        # Wine hands the program one command line, quoted where an argument
        # holds a space; an empty argument arrives as "".
        write(self.path("My Help.hlf"), HELP)
        status, stdout, _ = self.run_exe(["", "My Help.hlf"])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, done(b"My Help.hlf", b"My Help.htm"))
        self.assertTrue(looks_like_page(read(self.path("My Help.htm"))))

    def test_missing_help_file(self):
        status, stdout, _ = self.run_exe(["Missing"])
        self.assertEqual(status, 2)  # ERROR_FILE_NOT_FOUND
        self.assertEqual(stdout, not_found(b"Missing.hlf"))

    def test_dialogue(self):
        cases = [
            (b"yes\r\nY \r\n\r\ny\r\n", question(b"h.htm") * 4 +
             done(b"h.hlf", b"h.htm"), 0),
            (b"n\r\nout\r\n", question(b"h.htm") + NEW_NAME_PROMPT +
             done(b"h.hlf", b"out"), 0),
            (b"", question(b"h.htm") + b"\r\n" + NO_ANSWER, 1),
        ]
        for stdin, expected, expected_status in cases:
            with self.subTest(stdin=stdin):
                write(self.path("h.hlf"), HELP)
                write(self.path("h.htm"), b"old")
                status, stdout, _ = self.run_exe(["h.hlf"], stdin)
                self.assertEqual(status, expected_status)
                self.assertEqual(stdout, expected)
                self.assertEqual(read(self.path("h.hlf")), HELP)

    def test_the_help_file_is_never_deleted(self):
        write(self.path("h.hlf"), HELP)
        status, stdout, stderr = self.run_exe(["h.hlf", "h.hlf"], b"y\r\n")
        self.assertEqual(status, 16, stderr)
        self.assertEqual(stdout, question(b"h.hlf"))
        self.assertTrue(stderr.startswith(b"Runtime error 16 at "), stderr)
        self.assertEqual(read(self.path("h.hlf")), HELP)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--source", required=True)
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.exe = os.path.abspath(OPTIONS.exe)
    OPTIONS.source = os.path.abspath(OPTIONS.source)
    if wine() is None:
        print("Wine is not installed; the Windows program was not run")
        sys.exit(1)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
