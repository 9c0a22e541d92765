"""The Windows program, cross-built with MinGW-w64, run under Wine: through
pipes the same usage screen, the same page, the same dialogue, options and
protection of the help file as on Linux, byte for byte; at Wine's console
(a pseudo-terminal, where Wine gives one) the same texts as characters.
A help file of 3 MB, many page buffers long, gives the page that the Linux
program gives (with --linux). Run by CI when Wine is
installed:

    python3 tests/windows_e2e.py --exe build-win/vellomar.exe --source . \
        --linux build/vellomar
"""

import argparse
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import time
import unittest

# The program under test is the Windows one: its messages end in CR LF.
os.environ["VELLOMAR_E2E_WINDOWS"] = "1"

import e2e_check as check_cases  # noqa: E402
from e2e_driver import HELP, help_screen, looks_like_page, usage_screen
from e2e_support import (NEW_NAME_PROMPT, NO_ANSWER, VERSION_LINE, FolderTest,
                         cp866, done, help_file_name, not_found, question,
                         read, write)

OPTIONS = None


def wine():
    for candidate in ("wine64", "/usr/lib/wine/wine64", "wine"):
        found = shutil.which(candidate)
        if found:
            return found
    return None


# The program's language follows the console's code page, which Wine takes
# from the locale of LC_ALL: a Russian one gives code page 866 and the
# Russian messages of old, the locale these tests read them in. (LANG alone
# leaves Wine's code page at 437.)
RUSSIAN_CONSOLE = {"LC_ALL": "ru_RU.UTF-8"}


class WindowsTest(FolderTest):
    def run_exe(self, arguments, stdin=b"", console=RUSSIAN_CONSOLE):
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("LC_") and k != "LANGUAGE"}
        environment.update(console, WINEDEBUG="-all")
        completed = subprocess.run(
            [wine(), OPTIONS.exe] + arguments, cwd=self.folder, input=stdin,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
            timeout=300)
        return completed.returncode, completed.stdout, completed.stderr

    def test_usage_screen(self):
        status, stdout, _ = self.run_exe([])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, usage_screen())

    def test_the_console_code_page_chooses_the_language(self):
        """866 gives the Russian texts, another code page (Wine's 437 for
        an English locale) the English ones; LANG and LANGUAGE, which the
        Windows program never reads, change nothing."""
        write(self.path("h.hlf"), HELP)
        english = {"LC_ALL": "en_US.UTF-8"}
        status, _, stderr = self.run_exe(["--bogus"], console=english)
        self.assertEqual(status, 2)
        self.assertEqual(stderr, b"Unknown option: --bogus. Help: vellomar "
                                 b"--help\r\n")
        status, _, stderr = self.run_exe(
            ["--bogus"], console=dict(RUSSIAN_CONSOLE, LANGUAGE="en",
                                      LANG="en_US.UTF-8"))
        self.assertEqual(status, 2)
        self.assertEqual(stderr, cp866("Неизвестный параметр: --bogus. "
                                       "Справка: vellomar --help") + b"\r\n")
        status, stdout, _ = self.run_exe(["h.hlf"], console=english)
        self.assertEqual((status, stdout), (
            0, b"Converting file: h.hlf done. Written file: h.htm\r\n"))
        status, stdout, _ = self.run_exe(["--help"], console=english)
        self.assertEqual(status, 0)
        self.assertIn(b"  Messages: English", stdout)
        self.assertIn(b"  Chosen by the console's code page (chcp):", stdout)
        status, stdout, _ = self.run_exe(["--help"])
        self.assertEqual(stdout, help_screen())

    def test_sample_page_is_the_golden_page(self):
        os.mkdir(self.path("examples"))
        shutil.copy(os.path.join(OPTIONS.source, "examples", "Sample.hlf"),
                    self.path("examples", "Sample.hlf"))
        status, stdout, _ = self.run_exe(["examples/Sample.hlf", "Sample.htm"])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, done(b"examples/Sample.hlf", b"Sample.htm"))
        self.assertEqual(read(self.path("Sample.htm")), read(os.path.join(
            OPTIONS.source, "tests", "golden", "Sample.expected.htm")))

    def test_a_large_help_file_gives_the_page_of_the_linux_program(self):
        if OPTIONS.linux is None:
            self.skipTest("no Linux program to compare with (--linux)")
        subprocess.run([sys.executable, os.path.join(
            OPTIONS.source, "tests", "make_large_help.py"),
            self.path("Large.hlf")], check=True)
        status, _, _ = self.run_exe(["Large.hlf", "Windows.htm"])
        self.assertEqual(status, 0)
        subprocess.run([OPTIONS.linux, "Large.hlf", "Linux.htm"],
                       cwd=self.folder, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL)
        self.assertGreater(os.path.getsize(self.path("Linux.htm")), 3 << 20)
        self.assertTrue(read(self.path("Windows.htm")) ==
                        read(self.path("Linux.htm")),
                        "the Windows page differs from the Linux page")

    def test_names_from_one_command_line(self):
        # Wine hands the program one command line, quoted where an argument
        # holds a space; an empty argument arrives as "".
        write(self.path("My Help.hlf"), HELP)
        status, stdout, _ = self.run_exe(["", "My Help.hlf"])
        self.assertEqual(status, 0)
        self.assertEqual(stdout, done(b"My Help.hlf", b"My Help.htm"))
        self.assertTrue(looks_like_page(read(self.path("My Help.htm"))))

    def test_help_files_that_cannot_be_opened(self):
        """The not-found message for every reason; the reason follows on
        standard error, but for a missing file or folder."""
        os.mkdir(self.path("dir.hlf"))
        cases = [
            (["Missing"], 2, not_found(b"Missing.hlf"), b""),
            (["no/such.hlf"], 3, not_found(b"no/such.hlf"), b""),
            (["dir.hlf"], 5, not_found(b"dir.hlf"),  # ERROR_ACCESS_DENIED
             re.compile(rb'Runtime error 5 at Open "dir\.hlf": [^\r\n]+\r\n\Z')),
        ]
        for arguments, status, stdout, stderr in cases:
            with self.subTest(arguments=arguments):
                result = self.run_exe(arguments)
                self.assertEqual(result[:2], (status, stdout))
                if isinstance(stderr, bytes):
                    self.assertEqual(result[2], stderr)
                else:
                    self.assertRegex(result[2], stderr)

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

    def test_the_help_file_is_never_replaced(self):
        write(self.path("help"), HELP)
        os.link(self.path("help"), self.path("hard.htm"))
        for page in ("help", "./help", "hard.htm"):
            with self.subTest(page=page):
                status, stdout, stderr = self.run_exe(["help", page],
                                                      b"y\r\n")
                self.assertEqual(status, 16, stderr)
                self.assertEqual(stdout, question(page.encode()))
                self.assertEqual(stderr, b'Runtime error 16 at Create "' +
                                 page.encode() +
                                 b'": the page is the help file itself\r\n')
                self.assertEqual(read(self.path("help")), HELP)

    def test_a_help_file_named_as_a_device_is_refused(self):
        """CON, NUL, COM1 and the others are devices in every folder, with
        any extension and in any letter case: such a help file is refused
        by its name as /dev/zero is on Linux, never opened (CON would wait
        on the console), by the conversion, the check and a site alike. A
        site writes the other files' pages and none for the device."""
        write(self.path("h.hlf"), HELP)
        site_summary = cp866("Файлов помощи: 2, страниц: 1, ")
        cases = [
            # arguments, the help file refused, stdout after its line
            (["CON.hlf", "x.htm"], b"CON.hlf", b""),
            (["NUL.hlf", "x.htm"], b"NUL.hlf", b""),
            (["com1.hlf"], b"com1.hlf", b""),
            (["lpt9.x.hlf", "x.htm"], b"lpt9.x.hlf", b""),
            (["none/aux.HLF", "x.htm"], b"none/aux.HLF", b""),
            (["--check", "Con.hlf"], b"Con.hlf", b""),
            (["--site", "out", "NUL.hlf"], b"NUL.hlf",
             cp866("Файлов помощи: 1, страниц: 0, ")),
            (["--site", "out", "h.hlf", "con.x.hlf"], b"con.x.hlf",
             site_summary),
        ]
        for arguments, name, after in cases:
            with self.subTest(arguments=arguments):
                status, stdout, stderr = self.run_exe(arguments)
                self.assertEqual(status, 19, stderr)
                self.assertTrue(stdout.startswith(not_found(name) + after),
                                stdout)
                self.assertEqual(stderr, b'Runtime error 19 at Open "' +
                                 name + b'": a device, not a help file\r\n')
                self.assertNotIn("x.htm", self.files())
        self.assertEqual(sorted(os.listdir(self.path("out"))),
                         ["h.htm", "index.html", "search-index.js",
                          "search.js", "site.css"])
        # A page named as a device is written to it, as to /dev/null.
        status, stdout, stderr = self.run_exe(["h.hlf", "NUL"], b"y\r\n")
        self.assertEqual(status, 0, stderr)
        self.assertEqual(stdout, question(b"NUL") + done(b"h.hlf", b"NUL"))

    def test_the_title_is_escaped(self):
        write(self.path("a&b.hlf"), HELP)
        status, _, stderr = self.run_exe(["a&b.hlf", "out.htm"])
        self.assertEqual(status, 0, stderr)
        self.assertIn(b"<TITLE>a&amp;b.hlf</TITLE>", read(self.path("out.htm")))

    def test_options(self):
        for option in ("-h", "--help", "-?", "/?"):
            with self.subTest(option=option):
                self.assertEqual(self.run_exe([option])[:2],
                                 (0, help_screen()))
        self.assertEqual(self.run_exe(["--version"])[:2], (0, VERSION_LINE))

    def test_the_check(self):
        """Through pipes the check's lines are code page 866 bytes, as on
        Linux without a locale: a letter that code page lacks shows as
        "?"."""
        for case in check_cases.CASES:
            with self.subTest(case=case.what):
                write(self.path("h.hlf"), case.help)
                status, stdout, _ = self.run_exe(case.arguments + ["h.hlf"])
                self.assertEqual(stdout, check_cases.stdout_of(
                    check_cases.report("h.hlf", case.findings), "cp866"))
                self.assertEqual(status, case.status)
        self.assertEqual(self.files(), ["h.hlf"])

    def test_main_help_from_one_command_line(self):
        # The option and its value are read from the one command line after
        # the quotes, so an address may hold a space.
        write(self.path("My Help.hlf"), b"@Contents\r\n~a~@:Masks@\r\n")
        status, stdout, _ = self.run_exe(["--main-help", "Far Help.htm",
                                          "My Help.hlf"])
        self.assertEqual((status, stdout),
                         (0, done(b"My Help.hlf", b"My Help.htm")))
        self.assertIn(b'href="Far Help.htm#Masks"',
                      read(self.path("My Help.htm")))
        self.assertEqual(self.run_exe(["My Help.hlf", "--main-help"])[:2],
                         (2, usage_screen()))

    def test_page_names(self):
        write(self.path("h.hlf"), HELP)
        status, stdout, stderr = self.run_exe(["h.hlf", "-"])
        self.assertEqual(status, 0, stderr)
        self.assertTrue(looks_like_page(stdout), stdout[:100])
        self.assertEqual(stderr, done(b"h.hlf", b"-"))
        self.assertEqual(self.run_exe(["h.hlf", "b.HLF"])[:2],
                         (1, help_file_name(b"b.HLF")))
        self.assertEqual(self.files(), ["h.hlf"])
        # The Russian yes replaces the page in place, through a pipe too.
        write(self.path("h.htm"), b"an old page, longer than none\r\n")
        status, stdout, _ = self.run_exe(["h.hlf"], cp866("н\r\n"))
        self.assertEqual((status, stdout),
                         (0, question(b"h.htm") + done(b"h.hlf", b"h.htm")))
        self.assertTrue(looks_like_page(read(self.path("h.htm"))))

    def test_a_site_writes_only_inside_outdir(self):
        """A site through the Windows half of its folder calls: pages made
        by the folders' handles; a link below OUTDIR (a reparse point to
        Windows), a device name and two pages in two letter cases refused
        with nothing written."""
        sample = read(os.path.join(OPTIONS.source, "examples", "Sample.hlf"))
        for name in ("in/Sample.hlf", "in/Plug/P.hlf", "dev/Con/x.hlf",
                     "a/Help.hlf", "b/help.hlf"):
            os.makedirs(self.path(os.path.dirname(name)), exist_ok=True)
            write(self.path(name), sample)
        status, stdout, stderr = self.run_exe(["--site", "out", "in"])
        self.assertEqual(status, 0, stderr)
        for page in ("Sample.htm", "Plug/P.htm", "index.html"):
            self.assertTrue(os.path.isfile(self.path("out", page)), page)
        shutil.rmtree(self.path("out"))
        os.makedirs(self.path("out"))
        os.makedirs(self.path("elsewhere"))
        os.symlink("../elsewhere", self.path("out", "Plug"))
        cases = [
            (["in"], 'Папка "out/Plug" - это ссылка'),
            (["dev"], 'Папка "out/Con" - это имя устройства Windows'),
            (["a", "b"], 'Файлы помощи "a/Help.hlf" и "b/help.hlf" дают одну '
                         'страницу "out/help.htm"'),
        ]
        for inputs, refusal in cases:
            with self.subTest(inputs=inputs):
                status, stdout, stderr = self.run_exe(["--site", "out"]
                                                      + inputs)
                self.assertEqual(status, 1, stderr)
                self.assertEqual(stdout, cp866(
                    "Предупреждение. %s, ничего не записано.\r\n"
                    % refusal))
                self.assertEqual(sorted(os.listdir(self.path("out"))),
                                 ["Plug"])
                self.assertEqual(os.listdir(self.path("elsewhere")), [])

    def test_a_site_another_run_writes_is_refused(self):
        """The site's lock on Windows is a file of OUTDIR that no one else
        may share: while another process holds it open the run is refused
        before it writes; once it is free the site is written and the file
        is gone."""
        os.makedirs(self.path("in"))
        os.makedirs(self.path("out"))
        shutil.copy(os.path.join(OPTIONS.source, "examples", "Sample.hlf"),
                    self.path("in"))
        lock = self.path("out", ".vellomar-lock")
        environment = dict(os.environ, WINEDEBUG="-all")
        holder = subprocess.Popen(
            [wine(), "cmd", "/c", "pause > out\\.vellomar-lock"],
            cwd=self.folder, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, env=environment)
        try:
            for _ in range(600):
                if os.path.exists(lock):
                    break
                time.sleep(0.1)
            self.assertTrue(os.path.exists(lock))
            status, _, stderr = self.run_exe(["--site", "out", "in"])
            self.assertEqual(status, 33, stderr)
            self.assertEqual(stderr, b'Runtime error 33 at Lock "out": the '
                             b'site is being written by another run\r\n')
            self.assertEqual(os.listdir(self.path("out")), [".vellomar-lock"])
        finally:
            holder.communicate(b"\r\n", timeout=60)
        status, _, stderr = self.run_exe(["--site", "out", "in"])
        self.assertEqual(status, 0, stderr)
        self.assertEqual(sorted(os.listdir(self.path("out"))), [
            "Sample.htm", "index.html", "search-index.js", "search.js",
            "site.css"])

    def test_the_failure_line_says_why(self):
        write(self.path("h.hlf"), HELP)
        status, stdout, stderr = self.run_exe(["h.hlf", "none/page.htm"])
        self.assertEqual((status, stdout), (3, b""))  # ERROR_PATH_NOT_FOUND
        prefix = b'Runtime error 3 at Create "none/page.htm": '
        self.assertTrue(stderr.startswith(prefix), stderr)
        reason = stderr[len(prefix):]
        self.assertTrue(reason.endswith(b"\r\n") and len(reason) > 4, stderr)
        self.assertNotIn(b"\r\n", reason[:-2])
        self.assertFalse(reason[:-2].endswith(b"."), stderr)


# The control sequences Wine's console writes to the terminal around its
# text: moving the cursor forward stands for spaces, the rest is dropped.
CURSOR_FORWARD = re.compile(rb"\x1b\[(\d*)C")
CONTROL = re.compile(rb"\x1b\[[?0-9;]*[A-Za-z]")


def screen_text(output):
    text = CURSOR_FORWARD.sub(lambda m: b" " * int(m.group(1) or b"1"),
                              output)
    return CONTROL.sub(b"", text).replace(b"\r", b"")


class WineConsoleTest(FolderTest):
    """Wine gives a program started on a terminal its own console, which
    shows what WriteConsoleW writes in the terminal's character set and
    hands ReadConsoleW what is typed there."""

    def run_at_console(self, arguments, answers=(), code_page=866):
        """Runs the program on a pseudo-terminal whose character set is
        UTF-8. answers are pairs of a prompt's end and the text typed once
        the screen shows it (Wine's console reads the terminal itself, so
        nothing can be typed ahead). Returns the status and the screen's
        text."""
        environment = {k: v for k, v in os.environ.items()
                       if not k.startswith("LC_")}
        environment.update(LANG="C.UTF-8", WINEDEBUG="-all")
        # The console's code page 866, for the Russian messages, is set on
        # the console itself: a Russian LC_ALL, which the machine may lack,
        # would cost the terminal its UTF-8. cmd passes the program's status
        # on. Wine quotes each word of the command that needs it.
        command = ["chcp", str(code_page), ">nul", "&&", OPTIONS.exe_windows]
        master, slave = pty.openpty()
        process = subprocess.Popen([wine(), "cmd", "/c"] + command + arguments,
                                   cwd=self.folder, stdin=slave, stdout=slave,
                                   stderr=slave, env=environment)
        os.close(slave)
        output = b""
        answers = list(answers)
        seen = 0  # where the next wait_for is looked for
        deadline = time.monotonic() + 300  # against a hang only
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 1)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    break
                output += chunk
                continue
            # A second without output: the program waits. Text typed while
            # Wine's console is still busy writing may be lost.
            text = screen_text(output)
            if answers and text.find(answers[0][0], seen) >= 0:
                wait_for, typed = answers.pop(0)
                seen = text.find(wait_for, seen) + len(wait_for)
                os.write(master, typed.encode("utf-8") + b"\r")
        os.close(master)
        if process.poll() is None:
            process.kill()
        status = process.wait(timeout=60)
        if b"\x1b[" not in output:
            self.skipTest("Wine gave the program no console on the terminal")
        return status, screen_text(output)

    def test_messages_and_answers(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), b"old")
        status, text = self.run_at_console(
            ["h.hlf"], [(b"(y/n)", "maybe"), (b"(y/n)", "т"),
                        (b":", "Вывод.htm")])
        self.assertEqual(status, 0, text)
        question_text = ('Предупреждение. Файл "h.htm" уже существует! '
                         'Перезаписать? (y/n)').encode("utf-8")
        self.assertEqual(text.count(question_text), 2, text)
        self.assertIn("Введите другое имя файла:".encode("utf-8"), text)
        self.assertIn(("Конвертирование файла: h.hlf завершено. Записан "
                       "файл: Вывод.htm").encode("utf-8"), text)
        self.assertEqual(read(self.path("h.htm")), b"old")
        self.assertTrue(looks_like_page(read(self.path("Вывод.htm"))))

    def test_the_russian_yes(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), b"old")
        status, text = self.run_at_console(["h.hlf"], [(b"(y/n)", "н")])
        self.assertEqual(status, 0, text)
        self.assertIn("Записан файл: h.htm".encode("utf-8"), text)
        self.assertTrue(looks_like_page(read(self.path("h.htm"))))

    def test_the_check_shows_names_in_their_letters(self):
        """A name from a UTF-8 help file with letters code page 866 lacks
        reaches the console as those letters."""
        write(self.path("h.hlf"), "@Contents\r\n~a~@ЂАК@\r\n@ђак\r\n"
              .encode("utf-8"))
        status, text = self.run_at_console(["--check", "--strict", "h.hlf"])
        self.assertEqual(status, 1, text)
        self.assertIn('h.hlf:2: warning: ссылка "ЂАК" ведёт в тему "ђак"'
                      .encode("utf-8"), text)
        self.assertIn("h.hlf: ошибок: 0, предупреждений: 1, заметок: 0"
                      .encode("utf-8"), text)

    def test_english_on_a_console_of_another_code_page(self):
        status, text = self.run_at_console(["x.hlf"], code_page=437)
        self.assertEqual(status, 2, text)
        self.assertIn(b"File : x.hlf not found!", text)

    def test_not_found(self):
        status, text = self.run_at_console(["Справка"])
        self.assertEqual(status, 2, text)
        self.assertIn("Файл : Справка.hlf не найден!".encode("utf-8"), text)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--linux")
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.exe = os.path.abspath(OPTIONS.exe)
    # The same program by its name in Wine's drive Z:, the file system's
    # root, for cmd.
    OPTIONS.exe_windows = "Z:" + OPTIONS.exe.replace("/", "\\")
    if OPTIONS.linux is not None:
        OPTIONS.linux = os.path.abspath(OPTIONS.linux)
    OPTIONS.source = os.path.abspath(OPTIONS.source)
    if wine() is None:
        print("Wine is not installed; the Windows program was not run")
        sys.exit(1)
    # A new Wine prefix is made by the first program run in it, which then
    # says so on its standard error: made here, before any test reads one.
    subprocess.run([wine(), "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, WINEDEBUG="-all"), timeout=600)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
