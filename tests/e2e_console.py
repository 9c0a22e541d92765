"""The consoles through the real binary. The messages follow the locale's
character set: where it is UTF-8 (LANG=C.UTF-8) they read as UTF-8 Russian
at a pseudo-terminal and through pipes alike, and what comes in, typed or
piped, in UTF-8, is understood; with no locale variables, LANG=C or any
other character set every byte is as it always was. A page sent to
standard output is no message: a pipe gets its own bytes in every locale,
and only a UTF-8 terminal shows a code page 866 page as its characters.

Each case runs in every way of WAYS; what is typed is given as text and
sent in UTF-8 where the locale is UTF-8, in code page 866 elsewhere. Each
way must give exactly the bytes of the code page 866 pipes, or their
characters in UTF-8.

"""

import os
import pty
import select
import subprocess
import termios

from e2e_support import EOL
import e2e_support
from e2e_driver import HELP, looks_like_page, usage_screen
from e2e_support import (NEW_NAME_PROMPT, NO_ANSWER, FolderTest, cp866, done,
                         main, not_found, overlong_warning, question, read,
                         run, write)

OLD = b"old page\r\n"


def shown(cp866_bytes):
    """What a UTF-8 terminal shows for code page 866 text."""
    return cp866_bytes.decode("cp866").encode("utf-8")


def terminal():
    """A pseudo-terminal that passes bytes as they are written: no echo of
    what is typed, no CR added to a line end. Lines are still typed whole,
    so answers can be typed ahead."""
    master, slave = pty.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.OPOST
    attributes[3] &= ~termios.ECHO
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    return master, slave


# The end of a line typed at the terminal, and Ctrl+D, which ends its input
# at the start of a line.
LINE = "\n"
END_OF_INPUT = b"\x04"


def run_at_terminal(arguments, cwd, typed=b"", lang="C.UTF-8"):
    """Runs the program with standard input and output on one terminal and
    standard error on another; returns status, output and error."""
    environment = {k: v for k, v in os.environ.items()
                   if not k.startswith("LC_") and k != "LANG"}
    environment["LANG"] = lang
    out_master, out_slave = terminal()
    err_master, err_slave = terminal()
    process = subprocess.Popen(
        [e2e_support.OPTIONS.vellomar] +
        [os.fsencode(a) if isinstance(a, str) else a for a in arguments],
        cwd=cwd, stdin=out_slave, stdout=out_slave, stderr=err_slave,
        env=environment)
    os.close(out_slave)
    os.close(err_slave)
    # Typed ahead, then the end of the input: a program that asks more
    # than expected gets no answer instead of waiting for ever.
    os.write(out_master, typed + END_OF_INPUT)
    received = {out_master: b"", err_master: b""}
    open_masters = [out_master, err_master]
    while open_masters:
        ready, _, _ = select.select(open_masters, [], [], 300)
        if not ready:
            process.kill()
            raise AssertionError("no output for 300 s")
        for master in ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: the program has closed the terminal
                chunk = b""
            if chunk:
                received[master] += chunk
            else:
                open_masters.remove(master)
                os.close(master)
    status = process.wait(timeout=300)
    return status, received[out_master], received[err_master]




class Way:
    """A terminal or pipes, under the given locale variables (the others
    are unset), and whether the program's text is UTF-8 there."""

    def __init__(self, what, at_terminal, locale, utf8):
        self.what = what
        self.at_terminal = at_terminal
        self.locale = locale
        self.utf8 = utf8

    def text(self, cp866_bytes):
        """The program's code page 866 text as this way gets it."""
        return shown(cp866_bytes) if self.utf8 else cp866_bytes

    def typed(self, text):
        return text.encode("utf-8") if self.utf8 else cp866(text)

    def page(self, cp866_page):
        """A code page 866 page sent to standard output."""
        return shown(cp866_page) if self.at_terminal else cp866_page

    def __repr__(self):
        return self.what


UTF8 = {"LANG": "C.UTF-8"}
WAYS = [
    Way("a terminal, LANG=C.UTF-8", True, UTF8, True),
    Way("pipes, no locale variables", False, {}, False),
    Way("pipes, LANG=C", False, {"LANG": "C"}, False),
    Way("pipes, LC_ALL=C over LANG=C.UTF-8", False,
        {"LANG": "C.UTF-8", "LC_ALL": "C"}, False),
    Way("pipes, LANG=C.UTF-8", False, UTF8, True),
    Way("pipes, LC_CTYPE=C.UTF-8", False, {"LC_CTYPE": "C.UTF-8"}, True),
]


def bytes_run(runs):
    """Of the results of ConsoleTest.runs, that of code page 866 pipes."""
    return [result for way, result in runs
            if not way.at_terminal and not way.utf8][0]


class ConsoleTest(FolderTest):
    def runs(self, arguments, typed="", before=None):
        """Runs the same case in every way, each in a fresh folder holding
        the files of before; returns each way with its status, standard
        output, standard error and the files the run left."""
        results = []
        for way in WAYS:
            self.tearDown()
            self.setUp()
            for name, data in (before or {}).items():
                os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
                write(self.path(name), data)
            if way.at_terminal:
                status, stdout, stderr = run_at_terminal(
                    arguments, self.folder, way.typed(typed),
                    lang=way.locale["LANG"])
            else:
                result = run(arguments, self.folder, stdin=way.typed(typed),
                             locale=way.locale)
                status, stdout, stderr = (result.status, result.stdout,
                                          result.stderr)
            files = {name: read(self.path(name)) for name in self.files()}
            results.append((way, (status, stdout, stderr, files)))
        return results

    def check(self, arguments, status, stdout, stderr=b"", typed="",
              before=None, after=None):
        """stdout and stderr are the code page 866 bytes of today; after
        lists the files of every run, a page by True."""
        for way, result in self.runs(arguments, typed, before):
            with self.subTest(way=way):
                self.assertEqual(result[:3], (status, way.text(stdout),
                                              way.text(stderr)))
                files = result[3]
                self.assertEqual(sorted(files), sorted(after or before or {}))
                for name, data in (after or before or {}).items():
                    if data is True:
                        self.assertTrue(looks_like_page(files[name]), name)
                    else:
                        self.assertEqual(files[name], data, name)

    def test_usage_screen(self):
        self.check([], 0, usage_screen())

    def test_not_found(self):
        self.check(["Missing"], 2, not_found(b"Missing.hlf"))

    def test_completion_message(self):
        self.check(["h.hlf"], 0, done(b"h.hlf", b"h.htm"),
                   before={"h.hlf": HELP}, after={"h.hlf": HELP, "h.htm": True})

    def test_question_answered_with_the_russian_yes(self):
        for yes in ("н", "Н", "y"):
            with self.subTest(answer=yes):
                self.check(["h.hlf"], 0,
                           question(b"h.htm") + done(b"h.hlf", b"h.htm"),
                           typed=yes + LINE,
                           before={"h.hlf": HELP, "h.htm": OLD},
                           after={"h.hlf": HELP, "h.htm": True})

    def test_a_cyrillic_new_name(self):
        """"т" answers no, and the name typed next names a file with those
        letters."""
        self.check(["h.hlf"], 0,
                   question(b"h.htm") + NEW_NAME_PROMPT +
                   done(b"h.hlf", cp866("Вывод.htm")),
                   typed="т" + LINE + "Вывод.htm" + LINE,
                   before={"h.hlf": HELP, "h.htm": OLD},
                   after={"h.hlf": HELP, "h.htm": OLD, "Вывод.htm": True})

    def test_an_answer_that_does_not_count(self):
        self.check(["h.hlf"], 0,
                   question(b"h.htm") * 2 + done(b"h.hlf", b"h.htm"),
                   typed="да" + LINE + "y" + LINE,
                   before={"h.hlf": HELP, "h.htm": OLD},
                   after={"h.hlf": HELP, "h.htm": True})

    def test_a_cyrillic_argument(self):
        self.check(["Справка.hlf"], 0,
                   done(cp866("Справка.hlf"), cp866("Справка.htm")),
                   before={"Справка.hlf": HELP},
                   after={"Справка.hlf": HELP, "Справка.htm": True})

    def test_overlong_line_warning_on_standard_error(self):
        help_bytes = b"@T\r\n" + b"x" * 70000 + b"\r\n"
        self.check(["h.hlf"], 0, done(b"h.hlf", b"h.htm"),
                   stderr=overlong_warning(2), before={"h.hlf": help_bytes},
                   after={"h.hlf": help_bytes, "h.htm": True})

    def test_failure_line_names_the_file_in_its_letters(self):
        name = cp866("нет/Вывод.htm")
        self.check(["h.hlf", "нет/Вывод.htm"], 2, b"",
                   stderr=b'Runtime error 2 at Create "' + name +
                   b'": No such file or directory' + EOL,
                   before={"h.hlf": HELP})

    def test_page_name_of_a_help_file(self):
        self.check(["h.hlf", "Справка.HLF"], 1,
                   cp866("Предупреждение. Файл \"Справка.HLF\" - файл помощи "
                         "(.hlf), ничего не записано.") + EOL,
                   before={"h.hlf": HELP})

    def test_not_found_with_its_reason(self):
        """The reason line names the file in its letters, as the failure
        line does."""
        name = cp866("Папка.hlf")
        self.check(["Папка.hlf"], 21, not_found(name),
                   stderr=b'Runtime error 21 at Open "' + name +
                   b'": Is a directory' + EOL,
                   before={"Папка.hlf/keep": b""})

    def page_runs(self, arguments, help_bytes):
        """The runs of a case that sends the page to standard output, and
        the run of the code page 866 pipes."""
        runs = self.runs(arguments, before={"h.hlf": help_bytes})
        return runs, bytes_run(runs)

    def test_a_page_sent_to_standard_output(self):
        """A pipe gets a code page 866 page's own bytes in every locale, a
        UTF-8 terminal shows its characters; standard output holds the page
        alone, the completion message is on standard error."""
        help_bytes = cp866("@T\r\n$Заголовок\r\nТекст ║ ~ссылка~@T@\r\n")
        runs, reference = self.page_runs(["h.hlf", "-"], help_bytes)
        page = reference[1]
        self.assertTrue(looks_like_page(page))
        self.assertIn(cp866("Текст ║"), page)
        for way, result in runs:
            with self.subTest(way=way):
                self.assertEqual(result[:3], (0, way.page(page),
                                              way.text(done(b"h.hlf", b"-"))))

    def test_a_utf8_page_is_never_changed(self):
        help_bytes = "@T\r\n$Заголовок\r\nТекст ║\r\n".encode("utf-8")
        runs, reference = self.page_runs(["h.hlf", "-"], help_bytes)
        page = reference[1]
        self.assertIn(b"charset=utf-8", page)
        self.assertIn("Текст ║".encode("utf-8"), page)
        for way, result in runs:
            with self.subTest(way=way):
                self.assertEqual(result[:3],
                                 (0, page, way.text(done(b"h.hlf", b"-"))))

    def test_the_page_after_an_empty_name_then_the_message(self):
        """The page goes out in its own encoding; the message after it is
        the program's text again."""
        help_bytes = "@T\r\nТекст\r\n".encode("utf-8")
        runs = self.runs(["h.hlf"], typed="n" + LINE + LINE,
                         before={"h.hlf": help_bytes, "h.htm": OLD})
        prefix = question(b"h.htm") + NEW_NAME_PROMPT
        suffix = done(b"h.hlf", b"")
        status, stdout, _, _ = bytes_run(runs)
        self.assertEqual(status, 0)
        self.assertTrue(stdout.startswith(prefix) and stdout.endswith(suffix))
        page = stdout[len(prefix):-len(suffix)]
        self.assertTrue(looks_like_page(page))
        for way, result in runs:
            with self.subTest(way=way):
                self.assertEqual(result[:3], (0, way.text(prefix) + page +
                                              way.text(suffix), b""))

    def test_input_ended_at_the_question(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), OLD)
        status, stdout, stderr = run_at_terminal(["h.hlf"], self.folder)
        self.assertEqual((status, stdout, stderr),
                         (1, shown(question(b"h.htm") + EOL + NO_ANSWER),
                          b""))
        self.assertEqual(read(self.path("h.htm")), OLD)

    def test_a_terminal_of_another_character_set_gets_the_bytes(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), OLD)
        for lang in ("C", "POSIX"):
            with self.subTest(lang=lang):
                status, stdout, stderr = run_at_terminal(
                    ["h.hlf"], self.folder, cp866("н\n"), lang=lang)
                self.assertEqual((status, stdout, stderr),
                                 (0, question(b"h.htm") +
                                  done(b"h.hlf", b"h.htm"), b""))
                write(self.path("h.htm"), OLD)

    def test_version(self):
        status, stdout, _ = run_at_terminal(["--version"], self.folder)
        self.assertEqual((status, stdout), (0, e2e_support.VERSION_LINE))


if __name__ == "__main__":
    main()
