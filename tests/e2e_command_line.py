"""The command line through the real binary, one table: arguments typed in
UTF-8 or code page 866, the options, "-" as the page, page names that are
refused, pages that are replaced in place, and the help file under each of
its names. Every case gives the files before, the command line and the
answers, and checks the exit status, both standard streams byte for byte
and every file afterwards."""

import os
import shutil
import stat
import subprocess

from e2e_support import EOL, misplaced, unknown
import e2e_support
from e2e_driver import HELP, help_screen, looks_like_page
from e2e_support import (VERSION_LINE, FolderTest, cp866, done,
                         help_file_name, main, not_found, question, read, run,
                         write)

OLD = b"old page\r\n"
PAGE = "page"  # in "after": a converted page of HELP


def busy(name):
    return (b'Runtime error 16 at Create "' + name +
            b'": the page is the help file itself' + EOL)


class Case:
    def __init__(self, what, arguments, status, stdout, stderr=b"",
                 before=None, links=(), modes=(), stdin=b"", after=None,
                 as_nobody=False, title=None):
        self.what = what
        self.arguments = arguments
        self.status = status
        self.stdout = stdout  # bytes, or PAGE for exactly the page
        self.stderr = stderr
        self.before = before if before is not None else {"h.hlf": HELP}
        # (kind, target, name): "soft" or "hard" links, or "null" for a
        # device node like /dev/null (target unused)
        self.links = links
        self.modes = modes    # (name, mode), set after the links
        self.stdin = stdin
        # Every file afterwards with its bytes, or PAGE; None: as before.
        self.after = after
        self.as_nobody = as_nobody
        self.title = title    # the title the page must carry, when given


SPRAVKA_HLF = "Справка.hlf"
CASES = [
    # Arguments typed at a UTF-8 terminal, and the same in code page 866.
    Case("a UTF-8 argument", [SPRAVKA_HLF.encode("utf-8")], 0,
         done(cp866(SPRAVKA_HLF), cp866("Справка.htm")),
         before={SPRAVKA_HLF: HELP},
         after={SPRAVKA_HLF: HELP, "Справка.htm": PAGE},
         title=cp866(SPRAVKA_HLF)),
    Case("the same name in code page 866", [cp866(SPRAVKA_HLF)], 0,
         done(cp866(SPRAVKA_HLF), cp866("Справка.htm")),
         before={SPRAVKA_HLF: HELP},
         after={SPRAVKA_HLF: HELP, "Справка.htm": PAGE},
         title=cp866(SPRAVKA_HLF)),
    Case("a UTF-8 page name", [b"h.hlf", "Вывод.htm".encode("utf-8")], 0,
         done(b"h.hlf", cp866("Вывод.htm")),
         after={"h.hlf": HELP, "Вывод.htm": PAGE}),
    # "€" is not in code page 866: the bytes are taken as code page 866,
    # as always, and name another file.
    Case("a name with a character code page 866 lacks",
         ["Spr€.hlf".encode("utf-8")], 2,
         not_found("Spr€.hlf".encode("utf-8")),
         before={"Spr€.hlf": HELP}),
    # FF is the no-break space of code page 866.
    Case("invalid UTF-8 is code page 866", [b"\xff.hlf"], 0,
         done(b"\xff.hlf", b"\xff.htm"),
         before={"\u00a0.hlf": HELP},
         after={"\u00a0.hlf": HELP, "\u00a0.htm": PAGE}),
    # The options, exactly as typed, as the first argument.
    # Asked for, the screen is followed by the options (e2e_driver.py has
    # it alone, without arguments).
    Case("-h", ["-h"], 0, help_screen()),
    Case("--help", ["--help"], 0, help_screen()),
    Case("-?", ["-?"], 0, help_screen()),
    Case("/?", ["/?"], 0, help_screen()),
    Case("--help with a page name", ["--help", "x.htm"], 0, help_screen()),
    Case("--version", ["--version"], 0, VERSION_LINE),
    # A name that begins with "-" is an option until "--".
    Case("--help.hlf is no option", ["--help.hlf"], 2, b"",
         stderr=unknown(b"--help.hlf"), before={"--help.hlf": HELP},
         after={"--help.hlf": HELP}),
    Case("--help.hlf after -- is a help file's name", ["--", "--help.hlf"], 0,
         done(b"--help.hlf", b"--help.htm"), before={"--help.hlf": HELP},
         after={"--help.hlf": HELP, "--help.htm": PAGE}),
    Case("--HELP after -- is a help file's name", ["--", "--HELP"], 2,
         not_found(b"--HELP.hlf")),
    # A help file that cannot be opened: the not-found message on standard
    # output and the error number as the status, whatever the reason; but
    # for a missing file, the reason follows on standard error.
    Case("a missing help file", ["Missing"], 2, not_found(b"Missing.hlf")),
    Case("a folder as the help file", ["dir.hlf"], 21, not_found(b"dir.hlf"),
         stderr=b'Runtime error 21 at Open "dir.hlf": Is a directory' + EOL,
         before={"dir.hlf/keep": b""}),
    Case("a help file without access", ["locked.hlf"], 13,
         not_found(b"locked.hlf"),
         stderr=b'Runtime error 13 at Open "locked.hlf": Permission denied'
                + EOL,
         before={"locked.hlf": HELP}, modes=[("locked.hlf", 0o000)],
         as_nobody=True),
    Case("a file on the help file's way", ["h.hlf/x.hlf"], 20,
         not_found(b"h.hlf/x.hlf"),
         stderr=b'Runtime error 20 at Open "h.hlf/x.hlf": Not a directory'
                + EOL),
    # "-": the page alone on standard output, with no question even when a
    # file of that name exists.
    Case("- as the page", ["h.hlf", "-"], 0, PAGE,
         stderr=done(b"h.hlf", b"-")),
    Case("- as the page beside a file named -", ["h.hlf", "-"], 0, PAGE,
         stderr=done(b"h.hlf", b"-"), before={"h.hlf": HELP, "-": OLD}),
    # A page name ending in ".hlf" is refused before anything is opened
    # for writing: "vellomar *.hlf" in a folder of help files.
    Case("a page name b.HLF", ["h.hlf", "b.HLF"], 1, help_file_name(b"b.HLF")),
    Case("vellomar *.hlf", ["a.hlf", "b.hlf", "c.hlf"], 1,
         help_file_name(b"b.hlf"),
         before={"a.hlf": HELP, "b.hlf": b"@B\r\n", "c.hlf": b"@C\r\n"}),
    Case("a page name .hlf before a missing help file", ["none", "x.hLf"], 1,
         help_file_name(b"x.hLf")),
    # Replacing writes into the page: a link stays a link.
    Case("a symbolic link page", ["h.hlf", "link.htm"], 0,
         question(b"link.htm") + done(b"h.hlf", b"link.htm"),
         before={"h.hlf": HELP, "target.htm": OLD},
         links=[("soft", "target.htm", "link.htm")], stdin=b"y\n",
         after={"h.hlf": HELP, "target.htm": PAGE, "link.htm": "->target.htm"}),
    Case("a hard link page", ["h.hlf", "hard.htm"], 0,
         question(b"hard.htm") + done(b"h.hlf", b"hard.htm"),
         before={"h.hlf": HELP, "target.htm": OLD},
         links=[("hard", "target.htm", "hard.htm")], stdin=b"y\n",
         after={"h.hlf": HELP, "target.htm": PAGE, "hard.htm": PAGE}),
    # As root, "echo y | vellomar S.hlf /dev/stdout" once deleted the device;
    # a device node of the folder's own stands for it.
    Case("a device page", ["h.hlf", "null.htm"], 0,
         question(b"null.htm") + done(b"h.hlf", b"null.htm"),
         links=[("null", None, "null.htm")], stdin=b"y\n"),
    Case("a page in a read-only folder", ["h.hlf", "ro/page.htm"], 0,
         question(b"ro/page.htm") + done(b"h.hlf", b"ro/page.htm"),
         before={"h.hlf": HELP, "ro/page.htm": OLD},
         modes=[("ro/page.htm", 0o666), ("ro", 0o555)], stdin=b"y\n",
         after={"h.hlf": HELP, "ro/page.htm": PAGE}, as_nobody=True),
    # Not asked about, since it cannot be opened for writing.
    Case("a read-only page", ["h.hlf", "ro.htm"], 13, b"",
         stderr=b'Runtime error 13 at Create "ro.htm": Permission denied' + EOL,
         before={"h.hlf": HELP, "ro.htm": OLD}, modes=[("ro.htm", 0o444)],
         as_nobody=True),
    # The help file under each of its names; its name does not end in
    # ".hlf", or the name alone would be refused.
    Case("the help file by its own name", ["help", "help"], 16,
         question(b"help"), stderr=busy(b"help"), before={"help": HELP},
         stdin=b"y\n"),
    Case("the help file by ./name", ["help", "./help"], 16,
         question(b"./help"), stderr=busy(b"./help"), before={"help": HELP},
         stdin=b"y\n"),
    Case("the help file by a hard link", ["help", "hard.htm"], 16,
         question(b"hard.htm"), stderr=busy(b"hard.htm"),
         before={"help": HELP}, links=[("hard", "help", "hard.htm")],
         stdin=b"y\n"),
    Case("the help file by a symbolic link", ["help", "soft.htm"], 16,
         question(b"soft.htm"), stderr=busy(b"soft.htm"),
         before={"help": HELP}, links=[("soft", "help", "soft.htm")],
         stdin=b"y\n"),
    Case("the help file by a link in another folder", ["help", "sub/up.htm"],
         16, question(b"sub/up.htm"), stderr=busy(b"sub/up.htm"),
         before={"help": HELP, "sub/keep": b""},
         links=[("soft", "../help", "sub/up.htm")], stdin=b"y\n"),
    Case("the help file, then another name", ["help", "help"], 0,
         question(b"help") + cp866("Введите другое имя файла: ") +
         done(b"help", b"h.htm"),
         before={"help": HELP}, stdin=b"n\nh.htm\n",
         after={"help": HELP, "h.htm": PAGE}),
]


class CommandLineTest(FolderTest):
    def nobody_prefix(self):
        """The command's prefix that runs it as nobody, so that file modes
        hold even for root; None when that cannot be done."""
        if os.geteuid() != 0:
            return []
        setpriv = shutil.which("setpriv")
        if setpriv is None:
            return None
        os.chmod(self.folder, 0o777)
        return [setpriv, "--reuid=nobody", "--regid=nogroup",
                "--clear-groups"]

    def make(self, case):
        for name, data in case.before.items():
            os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
            write(self.path(name), data)
            os.chmod(self.path(name), 0o644)
        for kind, target, name in case.links:
            if kind == "soft":
                os.symlink(target, self.path(name))
            elif kind == "hard":
                os.link(self.path(target), self.path(name))
            else:
                try:
                    os.mknod(self.path(name), stat.S_IFCHR | 0o666,
                             os.makedev(1, 3))
                except OSError as error:
                    self.skipTest("cannot make a device node here: %s" %
                                  error)

    def contents(self):
        found = {}
        for name in self.files():
            path = self.path(name)
            if os.path.islink(path):
                found[name] = "->" + os.readlink(path)
            elif stat.S_ISCHR(os.stat(path).st_mode):
                found[name] = "character device %d" % os.stat(path).st_rdev
            else:
                found[name] = read(path)
        return found

    def check(self, case):
        prefix = []
        if case.as_nobody:
            prefix = self.nobody_prefix()
            if prefix is None:
                self.skipTest("running as root without setpriv, so the "
                              "file modes would not hold")
        self.make(case)
        for name, mode in case.modes:
            os.chmod(self.path(name), mode)
        before = self.contents()
        try:
            result = run(case.arguments, self.folder, stdin=case.stdin,
                         prefix=prefix)
        finally:
            for name, _ in case.modes:
                os.chmod(self.path(name), 0o755)
        self.assertEqual(result.status, case.status, result)
        if case.stdout is PAGE:
            self.assertTrue(looks_like_page(result.stdout), result)
        else:
            self.assertEqual(result.stdout, case.stdout)
        self.assertEqual(result.stderr, case.stderr)
        after = self.contents()
        expected = case.after if case.after is not None else before
        self.assertEqual(sorted(after), sorted(expected))
        for name, data in expected.items():
            if data is PAGE:
                self.assertTrue(looks_like_page(after[name]), name)
                if case.title is not None:
                    self.assertIn(b"<TITLE>" + case.title + b"</TITLE>",
                                  after[name])
            else:
                self.assertEqual(after[name], data, name)

    def test_cases(self):
        for case in CASES:
            with self.subTest(case=case.what):
                self.tearDown()
                self.setUp()
                self.check(case)

    def test_standard_output_that_is_the_help_file(self):
        """"vellomar help - >>help" would read its own page without end."""
        write(self.path("help"), HELP)
        with open(self.path("help"), "ab") as out:
            result = run_to(["help", "-"], self.folder, out)
        self.assertEqual(result[0], 16, result)
        self.assertEqual(result[1], b'Runtime error 16 at OpenRead "help": '
                         b'standard output is the help file' + EOL)
        self.assertEqual(read(self.path("help")), HELP)


def run_to(arguments, cwd, stdout):
    """Runs the program with standard output on the given file."""
    completed = subprocess.run(
        [e2e_support.OPTIONS.vellomar] + arguments, cwd=cwd,
        stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE,
        timeout=300)
    return completed.returncode, completed.stderr


if __name__ == "__main__":
    main()
