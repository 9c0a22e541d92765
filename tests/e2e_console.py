"""The consoles through the real binary: under a pseudo-terminal whose
character set is UTF-8 (LANG=C.UTF-8) the messages read as UTF-8 Russian
and what is typed there, in UTF-8, is understood; with pipes, or under a
terminal of another character set, every byte is as it always was.

Each case runs twice, at the terminal and through pipes; what is typed is
given as text and typed in UTF-8 at the terminal, in code page 866 into
the pipe. The terminal must show exactly the characters of the bytes the
pipe gets."""

import os
import pty
import select
import subprocess
import termios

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




class ConsoleTest(FolderTest):
    def both(self, arguments, typed="", before=None):
        """Runs the same case at the terminal and through pipes, each in a
        fresh folder holding the files of before; returns both results with
        the files each run left."""
        results = []
        for at_terminal in (True, False):
            self.tearDown()
            self.setUp()
            for name, data in (before or {}).items():
                write(self.path(name), data)
            if at_terminal:
                status, stdout, stderr = run_at_terminal(
                    arguments, self.folder, typed.encode("utf-8"))
            else:
                result = run(arguments, self.folder, stdin=cp866(typed))
                status, stdout, stderr = (result.status, result.stdout,
                                          result.stderr)
            files = {name: read(self.path(name)) for name in self.files()}
            results.append((status, stdout, stderr, files))
        return results

    def check(self, arguments, status, stdout, stderr=b"", typed="",
              before=None, after=None):
        """stdout and stderr are the bytes of the pipes, as they always
        were; after lists the files of both runs, a page by True."""
        terminal_run, pipe_run = self.both(arguments, typed, before)
        self.assertEqual(pipe_run[:3], (status, stdout, stderr))
        self.assertEqual(terminal_run[:3],
                         (status, shown(stdout), shown(stderr)))
        for files in (terminal_run[3], pipe_run[3]):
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
                   b'": No such file or directory\r\n',
                   before={"h.hlf": HELP})

    def test_page_name_of_a_help_file(self):
        self.check(["h.hlf", "Справка.HLF"], 1,
                   cp866("Предупреждение. Файл \"Справка.HLF\" - файл помощи "
                         "(.hlf), ничего не записано.") + b"\r\n",
                   before={"h.hlf": HELP})

    def test_a_page_sent_to_the_terminal(self):
        """A code page 866 page is shown as its characters; standard output
        holds the page alone, the completion message is on standard
        error."""
        help_bytes = cp866("@T\r\n$Заголовок\r\nТекст ║ ~ссылка~@T@\r\n")
        terminal_run, pipe_run = self.both(["h.hlf", "-"],
                                           before={"h.hlf": help_bytes})
        self.assertEqual(pipe_run[0], 0)
        page = pipe_run[1]
        self.assertTrue(looks_like_page(page))
        self.assertIn(cp866("Текст ║"), page)
        self.assertEqual(pipe_run[2], done(b"h.hlf", b"-"))
        self.assertEqual(terminal_run[:3],
                         (0, shown(page), shown(done(b"h.hlf", b"-"))))

    def test_a_utf8_page_is_shown_unchanged(self):
        help_bytes = "@T\r\n$Заголовок\r\nТекст ║\r\n".encode("utf-8")
        terminal_run, pipe_run = self.both(["h.hlf", "-"],
                                           before={"h.hlf": help_bytes})
        page = pipe_run[1]
        self.assertIn(b"charset=utf-8", page)
        self.assertIn("Текст ║".encode("utf-8"), page)
        self.assertEqual(terminal_run[:3],
                         (0, page, shown(done(b"h.hlf", b"-"))))

    def test_the_page_after_an_empty_name_then_the_message(self):
        """The page goes to the terminal in its own encoding; the message
        after it is code page 866 text again."""
        help_bytes = "@T\r\nТекст\r\n".encode("utf-8")
        terminal_run, pipe_run = self.both(
            ["h.hlf"], typed="n" + LINE + LINE,
            before={"h.hlf": help_bytes, "h.htm": OLD})
        prefix = question(b"h.htm") + NEW_NAME_PROMPT
        suffix = done(b"h.hlf", b"")
        status, stdout, _, _ = pipe_run
        self.assertEqual(status, 0)
        self.assertTrue(stdout.startswith(prefix) and stdout.endswith(suffix))
        page = stdout[len(prefix):-len(suffix)]
        self.assertTrue(looks_like_page(page))
        self.assertEqual(terminal_run[:3],
                         (0, shown(prefix) + page + shown(suffix), b""))

    def test_input_ended_at_the_question(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), OLD)
        status, stdout, stderr = run_at_terminal(["h.hlf"], self.folder)
        self.assertEqual((status, stdout, stderr),
                         (1, shown(question(b"h.htm") + b"\r\n" + NO_ANSWER),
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
