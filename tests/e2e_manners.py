"""The command line's manners through the real binary: an option the
command does not read ends the run before anything is opened, "--" ends the
options, a pipe without a reader ends the run quietly with 141, and the
messages end their lines as the platform does while the page keeps CR LF."""

import os
import shutil
import subprocess

from e2e_support import (EOL, FolderTest, big_help_file, done, main,
                         misplaced, read, run, unknown, write)
import e2e_support

HELP = b"@Contents\r\n$Title\r\nSome text.\r\n"


class StrayOptionTest(FolderTest):
    # (arguments, the line on standard error)
    CASES = [
        (["--bogus"], unknown(b"--bogus")),
        (["-x", "Brack.hlf"], unknown(b"-x")),
        (["Brack.hlf", "-x"], unknown(b"-x")),
        (["Brack.hlf", "out.htm", "--bogus"], unknown(b"--bogus")),
        (["--utf-8", "Brack.hlf", "-"], None),  # "-" alone is the page
        (["Brack.hlf", "--version"], misplaced(b"--version")),
        (["Brack.hlf", "--jobs", "2"], misplaced(b"--jobs")),
        (["--strict", "Brack.hlf"], misplaced(b"--strict")),
        (["--help", "--bogus"], unknown(b"--bogus")),
        (["--main-help", "-x", "Brack.hlf"], unknown(b"-x")),
        (["--check", "--bogus", "Brack.hlf"], unknown(b"--bogus")),
        (["--check", "Brack.hlf", "-x"], unknown(b"-x")),
        (["--check", "Brack.hlf", "--help"], misplaced(b"--help")),
        (["--site", "s", "Brack.hlf", "--bogus"], unknown(b"--bogus")),
        (["--site", "s", "-x", "Brack.hlf"], unknown(b"-x")),
        (["--site", "--check", "Brack.hlf", "-h"], misplaced(b"-h")),
        (["--site", "s", "Brack.hlf", "--strict"], misplaced(b"--strict")),
        (["--site", "-x", "Brack.hlf"], unknown(b"-x")),
    ]

    def test_nothing_is_opened_or_written(self):
        for arguments, line in self.CASES:
            with self.subTest(arguments=arguments):
                write(self.path("Brack.hlf"), HELP)
                result = run(arguments, self.folder)
                if line is None:
                    self.assertEqual(result.status, 0, result)
                    continue
                self.assertEqual((result.status, result.stdout,
                                  result.stderr), (2, b"", line), result)
                self.assertEqual(self.files(), ["Brack.hlf"])

    def test_double_dash_ends_the_options(self):
        # (arguments, the files afterwards besides the help file)
        for arguments, made in (
                (["--", "-x.hlf"], ["-x.htm"]),
                (["--", "-x.hlf", "--page.htm"], ["--page.htm"]),
                (["--utf-8", "--", "-x"], ["-x.htm"]),
                (["--check", "--", "-x.hlf"], []),
                (["--site", "s", "--", "-x.hlf"],
                 ["s/-x.htm", "s/index.html", "s/search-index.js",
                  "s/search.js", "s/site.css"])):
            with self.subTest(arguments=arguments):
                for name in os.listdir(self.folder):
                    if os.path.isdir(self.path(name)):
                        shutil.rmtree(self.path(name))
                    else:
                        os.remove(self.path(name))
                write(self.path("-x.hlf"), HELP)
                result = run(arguments, self.folder)
                self.assertEqual(result.status, 0, result)
                self.assertEqual(result.stderr, b"", result)
                self.assertEqual(sorted(self.files()),
                                 sorted(["-x.hlf"] + made))
                for name in made:
                    if name.endswith(".htm"):
                        self.assertTrue(read(self.path(name)).lower()
                                        .startswith(b"<"), name)


def run_into_closed(arguments, cwd, stream, stdin=b""):
    """Runs the program with standard output or error a pipe whose reader
    has gone; the other stream is captured."""
    reader, writer = os.pipe()
    os.close(reader)
    try:
        other = subprocess.PIPE
        completed = subprocess.run(
            [e2e_support.OPTIONS.vellomar] + arguments, cwd=cwd, input=stdin,
            stdout=writer if stream == "stdout" else other,
            stderr=writer if stream == "stderr" else other,
            env=e2e_support.without_locale(), timeout=300)
    finally:
        os.close(writer)
    return completed.returncode, (completed.stderr if stream == "stdout"
                                  else completed.stdout)


class ClosedPipeTest(FolderTest):
    def test_the_run_ends_quietly_with_141(self):
        overlong = b"@T\r\n" + b"x" * 70000 + b"\r\nafter\r\n"
        # (arguments, the closed stream, a page in place that must be whole)
        cases = [
            (["--help"], "stdout", None),
            ([], "stdout", None),
            (["--version"], "stdout", None),
            (["big.hlf", "-"], "stdout", None),
            (["big.hlf", "big.htm"], "stdout", "big.htm"),
            (["missing.hlf"], "stdout", None),
            (["--bogus"], "stderr", None),
            # The warning meets the closed pipe half way through the page:
            # the page is finished first.
            (["long.hlf", "long.htm"], "stderr", "long.htm"),
            (["--check", "long.hlf"], "stdout", None),
            (["--site", "s", "big.hlf"], "stdout", "s/big.htm"),
        ]
        write(self.path("big.hlf"), big_help_file())
        write(self.path("long.hlf"), overlong)
        whole = {}
        for name in ("big", "long"):
            result = run([name + ".hlf", name + "-whole.htm"], self.folder)
            self.assertEqual(result.status, 0, result)
            whole[name] = read(self.path(name + "-whole.htm"))
        for arguments, stream, page in cases:
            with self.subTest(arguments=arguments, stream=stream):
                status, other = run_into_closed(arguments, self.folder,
                                                stream)
                self.assertEqual((status, other), (141, b""))
                if page is not None:
                    stem = os.path.basename(page).split(".")[0]
                    got = read(self.path(*page.split("/")))
                    if page.startswith("s/"):
                        self.assertTrue(got.endswith(b"</html>\r\n"))
                    else:
                        self.assertEqual(got, whole[stem])
                        os.remove(self.path(page))


class LineEndTest(FolderTest):
    def test_messages_end_in_the_platforms_line_end(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("long.hlf"), b"@T\r\n" + b"x" * 70000 + b"\r\n")
        for arguments in ([], ["--help"], ["h.hlf"], ["h.hlf", "-"],
                          ["missing.hlf"], ["long.hlf", "long.htm"],
                          ["--check", "long.hlf"], ["--bogus"],
                          ["--site", "s", "h.hlf"]):
            with self.subTest(arguments=arguments):
                result = run(arguments, self.folder)
                messages = result.stderr if arguments[1:] == ["-"] else (
                    result.stdout + result.stderr)
                self.assertTrue(messages.endswith(EOL), result)
                if EOL == b"\n":
                    self.assertNotIn(b"\r", messages, result)
        self.assertEqual(run(["h.hlf", "-"], self.folder).stdout,
                         read(self.path("h.htm")))
        self.assertTrue(read(self.path("h.htm")).endswith(b"</HTML>\r\n"))
        self.assertEqual(run(["h.hlf", "x.htm"], self.folder).stdout,
                         done(b"h.hlf", b"x.htm"))


if __name__ == "__main__":
    main()
