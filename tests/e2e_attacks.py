"""Runs that try to break the program, through the real binary: closed
standard streams, help files that are pipes, FIFOs or change under the run,
consoles redirected into the help file, markup in the file's name, a memory
limit, and two runs writing one page. Each must end soundly: the page of the
help file as it was opened, or a clear failure that changes nothing."""

import errno
import os
import re
import shutil
import resource
import signal
import subprocess
import threading
import time

from e2e_support import EOL
from e2e_support import (FolderTest, NO_ANSWER, big_help_file, done, main,
                         overlong_warning, question, read, sample_path, write)
import e2e_support

CODE = 77  # an error number no real operation of the run gives


def binary():
    return e2e_support.OPTIONS.vellomar


def faulty():
    return e2e_support.OPTIONS.faulty


def untitled(page):
    """The page with its title left out: the title is the argument, which
    differs between ways of naming one help file."""
    return re.sub(rb"<TITLE>.*?</TITLE>", b"<TITLE></TITLE>", page, count=1)


def title_of(page):
    return re.search(rb"<TITLE>(.*?)</TITLE>", page).group(1)


def completed(process_arguments, cwd, stdin=b"", **options):
    result = subprocess.run(process_arguments, cwd=cwd, input=stdin,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=300, **options)
    return e2e_support.Run(result.returncode, result.stdout, result.stderr)


def in_shell(redirections, arguments, cwd, stdin=b""):
    """Runs the program from sh with its standard streams redirected, as a
    user's shell does: "<&-", "2>&-" and so on."""
    return completed(["sh", "-c", 'exec "$0" "$@" ' + redirections, binary()]
                     + arguments, cwd, stdin=stdin)


def feed_fifo(path, data):
    """A writer for the FIFO at path, once a reader opens it."""
    def writing():
        with open(path, "wb") as fifo:
            try:
                fifo.write(data)
            except BrokenPipeError:
                pass
    thread = threading.Thread(target=writing, daemon=True)
    thread.start()
    return thread


def release(fifo, process, timeout=60):
    """Waits until the run has reached its hold, where it opens the hold
    FIFO for reading, and returns the FIFO's writing end: the run goes on
    when that is closed. None when the run ended without reaching the
    hold."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            return os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as error:
            if error.errno != errno.ENXIO:
                raise
        if process.poll() is not None:
            return None
        time.sleep(0.01)
    return None


class AttackTest(FolderTest):
    def setUp(self):
        super().setUp()
        # A help file larger than a read buffer and a pipe's capacity, with
        # colours, so both passes matter for the page.
        with open(sample_path(), "rb") as f:
            self.help = f.read() + 2 * big_help_file()
        self.assertGreater(len(self.help), 3 * 65536)

    def reference(self, help_bytes=None):
        """The page the program writes for help_bytes as a file on disk."""
        folder = self.path("reference")
        os.makedirs(folder, exist_ok=True)
        write(os.path.join(folder, "ref.hlf"),
              self.help if help_bytes is None else help_bytes)
        if os.path.exists(os.path.join(folder, "ref.htm")):
            os.remove(os.path.join(folder, "ref.htm"))
        result = completed([binary(), "ref.hlf", "ref.htm"], folder)
        self.assertEqual(result.status, 0, result)
        return read(os.path.join(folder, "ref.htm"))

    def operations(self, arguments, stdin=b""):
        """The platform operations of an undisturbed run, by name."""
        traced = completed([faulty(), "--trace", "--"] + arguments,
                           self.folder, stdin=stdin)
        self.assertEqual(traced.status, 0, traced)
        lines = traced.stderr.splitlines()
        return [line.split(b" ", 1)[1].decode() for line in lines
                if re.match(rb"^\d+ ", line)]

    def held(self, k, arguments, change, stdin=b""):
        """Runs the test build held before its k-th operation, calls change
        there, and lets it finish; returns the run."""
        hold = self.path("hold.fifo")
        if not os.path.exists(hold):
            os.mkfifo(hold)
        # Standard input from a file, so that it is all there at once.
        write(self.path("stdin.txt"), stdin)
        with open(self.path("stdin.txt"), "rb") as answers:
            process = subprocess.Popen(
                [faulty(), "--hold", str(k), hold, "--"] + arguments,
                cwd=self.folder, stdin=answers, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE)
        writer = release(hold, process)
        self.assertIsNotNone(writer, "the run never reached its hold")
        try:
            change(process)
        finally:
            os.close(writer)
        stdout, stderr = process.communicate(timeout=300)
        return e2e_support.Run(process.returncode, stdout, stderr)

    # 1. A closed standard input.
    def test_a_closed_standard_input_answers_nothing(self):
        """The help file opened as descriptor 0 once answered the question
        from its own first lines and wrote the page over victim.txt."""
        crafted = b"n\r\nvictim.txt\r\ny\r\n@Contents\r\n$T\r\nhello\r\n"
        write(self.path("crafted.hlf"), crafted)
        write(self.path("victim.txt"), b"precious data\n")
        write(self.path("cpage.htm"), b"old\n")
        result = in_shell("<&-", ["crafted.hlf", "cpage.htm"], self.folder)
        self.assertEqual(result.status, 1, result)
        self.assertEqual(result.stdout,
                         question(b"cpage.htm") + EOL + NO_ANSWER)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(read(self.path("victim.txt")), b"precious data\n")
        self.assertEqual(read(self.path("cpage.htm")), b"old\n")
        self.assertEqual(read(self.path("crafted.hlf")), crafted)
        self.assertEqual(self.files(), ["cpage.htm", "crafted.hlf",
                                        "victim.txt"])

    def test_closed_standard_input_and_error_keep_warnings_out_of_the_page(
            self):
        """With descriptors 0 and 2 closed the page was opened as 2, and the
        overlong-line warnings were written into it."""
        help_bytes = (b"@T\r\nshort\r\n" + b"x" * 70000 + b"\r\nafter\r\n" +
                      b"y" * 70000 + b"\r\n")
        write(self.path("long.hlf"), help_bytes)
        result = in_shell("<&- 2>&-", ["long.hlf", "long.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, done(b"long.hlf", b"long.htm"))
        page = read(self.path("long.htm"))
        self.assertFalse(overlong_warning(3)[:20] in page,
                         "a warning in the page")
        self.assertEqual(untitled(page), untitled(self.reference(help_bytes)))
        # Closed standard output: the message goes nowhere, the page is
        # written all the same.
        os.remove(self.path("long.htm"))
        result = in_shell(">&-", ["long.hlf", "long.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(untitled(read(self.path("long.htm"))),
                         untitled(self.reference(help_bytes)))

    # 2. A help file that cannot be read twice by its name.
    def test_help_files_that_cannot_seek_give_the_page_of_the_file(self):
        write(self.path("h.hlf"), self.help)
        expected = untitled(self.reference())
        fifo = self.path("h.fifo")
        os.mkfifo(fifo)

        def standard_input():
            return completed([binary(), "/dev/stdin", "out.htm"], self.folder,
                             stdin=self.help), b"/dev/stdin"

        def cat_into_a_pipe():
            return completed(["sh", "-c", 'cat h.hlf | "$0" /dev/stdin out.htm',
                              binary()], self.folder), b"/dev/stdin"

        def another_descriptor():
            # A pipe that is not standard input, which stays free to answer
            # the question about the existing page.
            write(self.path("out.htm"), b"old\r\n")
            read_end, write_end = os.pipe()
            feeder = threading.Thread(
                target=lambda: (os.write(write_end, self.help),
                                os.close(write_end)), daemon=True)
            feeder.start()
            try:
                result = completed([binary(), "/dev/fd/%d" % read_end,
                                    "out.htm"], self.folder, stdin=b"y\n",
                                   pass_fds=(read_end,))
            finally:
                os.close(read_end)
                feeder.join()
            return result, b"/dev/fd/%d" % read_end

        def process_substitution():
            result = completed(["bash", "-c", 'exec "$0" <(cat h.hlf) out.htm',
                                binary()], self.folder)
            return result, re.search(rb": (/dev/fd/\d+|/proc/self/fd/\d+) ",
                                     result.stdout).group(1)

        def a_fifo():
            feeder = feed_fifo(fifo, self.help)
            result = completed([binary(), "h.fifo", "out.htm"], self.folder)
            feeder.join()
            return result, b"h.fifo"

        cases = [("standard input as /dev/stdin", standard_input),
                 ("cat into a pipe", cat_into_a_pipe),
                 ("a pipe on another descriptor", another_descriptor),
                 ("a process substitution", process_substitution),
                 ("a FIFO", a_fifo)]
        for what, convert in cases:
            with self.subTest(what=what):
                if os.path.exists(self.path("out.htm")):
                    os.remove(self.path("out.htm"))
                result, name = convert()
                self.assertEqual(result.status, 0, result)
                self.assertTrue(result.stdout.endswith(
                    done(name, b"out.htm")), result)
                self.assertEqual(result.stderr, b"")
                page = read(self.path("out.htm"))
                self.assertEqual(title_of(page), name)
                self.assertEqual(untitled(page), expected)
        self.assertEqual(read(self.path("h.hlf")), self.help)

    def test_standard_input_that_is_the_help_file_cannot_answer(self):
        """Its bytes would be taken for the answers, and taken from the
        help file."""
        write(self.path("out.htm"), b"old\r\n")
        result = completed([binary(), "/dev/stdin", "out.htm"], self.folder,
                           stdin=b"y\r\n" + self.help)
        self.assertEqual(result.status, 1, result)
        self.assertEqual(result.stdout,
                         question(b"out.htm") + EOL + NO_ANSWER)
        self.assertEqual(read(self.path("out.htm")), b"old\r\n")

    def test_the_name_changed_during_the_first_pass_changes_nothing(self):
        """The second pass once opened the name again: a rename gave a page
        mixed from two files, and the name made a hard link to the page
        made the run read its own output until the disk was full."""
        arguments = ["h.hlf", "out.htm"]
        write(self.path("h.hlf"), self.help)
        operations = self.operations(arguments)
        os.remove(self.path("out.htm"))
        # The rewind between the passes, and a read inside the first pass.
        seek = operations.index("seek") + 1
        second_read = [k for k, name in enumerate(operations, 1)
                       if name == "read"][1]
        self.assertLess(second_read, seek)
        other = b"@Other\r\n$Another file\r\nsaved under the name\r\n"

        def renamed_away():
            os.rename(self.path("h.hlf"), self.path("moved.hlf"))

        def replaced():
            write(self.path("new.hlf"), other)
            os.rename(self.path("new.hlf"), self.path("h.hlf"))

        def rewritten_under_a_new_name():
            os.remove(self.path("h.hlf"))
            write(self.path("h.hlf"), other)

        def made_a_link_to_the_page():
            os.remove(self.path("h.hlf"))
            os.link(self.path("out.htm"), self.path("h.hlf"))

        expected = self.reference()
        cases = [("renamed away", renamed_away),
                 ("replaced by a rename", replaced),
                 ("removed and written anew", rewritten_under_a_new_name),
                 ("made a hard link to the page", made_a_link_to_the_page)]
        for what, change in cases:
            for k in (second_read, seek):
                with self.subTest(what=what, at=operations[k - 1]):
                    for name in ("h.hlf", "moved.hlf", "out.htm"):
                        if os.path.lexists(self.path(name)):
                            os.remove(self.path(name))
                    write(self.path("h.hlf"), self.help)
                    result = self.held(k, arguments, lambda _: change())
                    # Never the page read as the help file: the page of the
                    # file opened, whole.
                    self.assertEqual(result.status, 0, result)
                    self.assertEqual(result.stderr, b"")
                    self.assertEqual(untitled(read(self.path("out.htm"))),
                                     untitled(expected))

    # 3. The old page until it must go.
    def test_a_failed_or_interrupted_first_pass_keeps_the_old_page(self):
        arguments = ["h.hlf", "out.htm"]
        write(self.path("h.hlf"), self.help)
        old = b"<HTML>the old page, byte for byte\r\n" * 1000
        write(self.path("out.htm"), old)
        operations = self.operations(arguments, stdin=b"y\n")
        reads = [k for k, name in enumerate(operations, 1) if name == "read"]
        seek = operations.index("seek") + 1
        first_pass_reads = [k for k in reads if k < seek]
        self.assertGreater(len(first_pass_reads), 1)
        for k in (first_pass_reads[0], first_pass_reads[-1], seek):
            with self.subTest(failed=operations[k - 1], k=k):
                write(self.path("out.htm"), old)
                result = completed([faulty(), "--fail", str(k), str(CODE),
                                    "--"] + arguments, self.folder,
                                   stdin=b"y\n")
                self.assertEqual(result.status, CODE, result)
                self.assertTrue(result.stderr.startswith(
                    b"Runtime error %d at " % CODE), result)
                self.assertEqual(read(self.path("out.htm")), old)
        with self.subTest(interrupted="Ctrl-C during the first pass"):
            write(self.path("out.htm"), old)
            result = self.held(first_pass_reads[-1], arguments,
                               lambda process: process.send_signal(
                                   signal.SIGINT), stdin=b"y\n")
            self.assertEqual(result.status, -signal.SIGINT, result)
            self.assertEqual(read(self.path("out.htm")), old)
        self.assertEqual(read(self.path("h.hlf")), self.help)

    # 4. The title.
    def test_markup_in_the_file_name_stays_text_in_the_title(self):
        name = "x</TITLE><script>alert(1)</script>.hlf"
        os.makedirs(self.path("x<", "TITLE><script>alert(1)<"))
        write(self.path(name), b"@Contents\r\n$T\r\nhello\r\n")
        result = completed([binary(), name, "inj.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("inj.htm"))
        self.assertIn(b"<TITLE>x&lt;/TITLE&gt;&lt;script&gt;alert(1)"
                      b"&lt;/script&gt;.hlf</TITLE>\r\n", page)
        self.assertNotIn(b"<script", page)
        self.assertEqual(page.count(b"</TITLE>"), 1)

    # 5. The consoles redirected into the help file.
    def test_a_console_that_is_the_help_file_is_refused(self):
        help_bytes = b"@Contents\r\n$T\r\nhello\r\n"
        line_out = (b'Runtime error 16 at OpenRead "h.hlf": standard output '
                    b'is the help file' + EOL)
        line_err = (b'Runtime error 16 at OpenRead "h.hlf": standard error '
                    b'is the help file' + EOL)
        # (what, redirections, page exists, stdout, stderr)
        cases = [
            (">> h.hlf", ">> h.hlf", False, None, line_out),
            (">> h.hlf over an existing page", ">> h.hlf", True, None,
             line_out),
            ("2>> h.hlf", "2>> h.hlf", False, line_err, None),
            ("2>> h.hlf over an existing page", "2>> h.hlf", True, line_err,
             None),
            ("both into h.hlf", ">> h.hlf 2>&1", True, None, None),
            ("- as the page into h.hlf", ">> h.hlf", False, None, line_out),
        ]
        for what, redirections, page_exists, stdout, stderr in cases:
            with self.subTest(what=what):
                for name in self.files():
                    os.remove(self.path(name))
                write(self.path("h.hlf"), help_bytes)
                if page_exists:
                    write(self.path("out.htm"), b"old\r\n")
                page = "-" if what.startswith("-") else "out.htm"
                result = in_shell(redirections, ["h.hlf", page], self.folder,
                                  stdin=b"y\n")
                self.assertEqual(result.status, 16, result)
                self.assertEqual(read(self.path("h.hlf")), help_bytes)
                if stdout is not None:
                    self.assertEqual(result.stdout, stdout)
                if stderr is not None:
                    self.assertEqual(result.stderr, stderr)
                self.assertEqual(self.files(), ["h.hlf", "out.htm"]
                                 if page_exists else ["h.hlf"])
                if page_exists:
                    self.assertEqual(read(self.path("out.htm")), b"old\r\n")

    # 6. Out of memory.
    def test_every_memory_limit_gives_the_page_or_203(self):
        if e2e_support.OPTIONS.sanitized:
            self.skipTest("a sanitizer's runtime keeps memory of its own")
        write(self.path("h.hlf"), self.help)
        expected = self.reference()
        outcomes = {}
        lowest_run = None
        for kib in range(2048, 16384, 64):
            if os.path.exists(self.path("h.htm")):
                os.remove(self.path("h.htm"))

            def limit(kib=kib):
                resource.setrlimit(resource.RLIMIT_AS,
                                   (kib * 1024, kib * 1024))
            result = completed([binary(), "h.hlf", "h.htm"], self.folder,
                               preexec_fn=limit)
            with self.subTest(kib=kib):
                self.assertIn(result.status, (0, 127, 203), result)
                if result.status == 127:
                    # The dynamic loader, before the program's first
                    # instruction; only below every limit it runs under.
                    self.assertIsNone(lowest_run, result)
                    self.assertNotIn(b"Runtime error", result.stderr)
                    continue
                if lowest_run is None:
                    lowest_run = kib
                outcomes[result.status] = outcomes.get(result.status, 0) + 1
                if result.status == 203:
                    self.assertRegex(result.stderr,
                                     rb"^Runtime error 203 at [^\r\n]*: out of "
                                     rb"memory" + re.escape(EOL) + rb"$")
                    self.assertEqual(result.stdout, b"")
                    if os.path.exists(self.path("h.htm")):
                        self.assertEqual(read(self.path("h.htm")), b"")
                else:
                    self.assertEqual(untitled(read(self.path("h.htm"))),
                                     untitled(expected))
            self.assertEqual(read(self.path("h.hlf")), self.help)
            if outcomes.get(0, 0) >= 3:
                break
        print("\n  from %s KiB on the program runs: %r" % (lowest_run,
                                                           outcomes))
        self.assertGreaterEqual(outcomes.get(203, 0), 3, outcomes)
        self.assertGreaterEqual(outcomes.get(0, 0), 3, outcomes)

    # 7. Two runs on one page.
    def test_two_runs_on_one_page_one_whole_page_and_one_failure(self):
        write(self.path("a.hlf"), self.help)
        write(self.path("b.hlf"), b"@B\r\n$The other help file\r\nb\r\n")
        old = b"old page\r\n"
        arguments = ["a.hlf", "p.htm"]
        for page_before in (None, old):
            with self.subTest(page_before=page_before):
                for name in ("p.htm",):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                if page_before is not None:
                    write(self.path("p.htm"), page_before)
                stdin = b"y\n" if page_before is not None else b""
                operations = self.operations(arguments, stdin=stdin)
                os.remove(self.path("p.htm"))
                if page_before is not None:
                    write(self.path("p.htm"), page_before)
                # The first run holds at the first read after its page is
                # locked: the first pass's.
                lock = operations.index("lock") + 1
                first_read = operations.index("read", lock) + 1
                second = []

                def run_the_second(_):
                    second.append(completed([binary(), "b.hlf", "p.htm"],
                                            self.folder, stdin=b"y\n"))
                    # Nothing of the page changed under the first run.
                    self.assertEqual(read(self.path("p.htm")),
                                     page_before or b"")
                first = self.held(first_read, arguments, run_the_second,
                                  stdin=stdin)
                self.assertEqual(first.status, 0, first)
                self.assertEqual(second[0].status, errno.EAGAIN, second[0])
                self.assertEqual(second[0].stdout, question(b"p.htm"))
                self.assertEqual(second[0].stderr,
                                 b'Runtime error 11 at Lock "p.htm": the page '
                                 b'is being written by another run' + EOL)
                self.assertEqual(untitled(read(self.path("p.htm"))),
                                 untitled(self.reference()))

    # 8. A FIFO as the page.
    def test_a_fifo_page_waits_for_its_reader(self):
        """Opened for reading and writing, a FIFO page with no reader once
        swallowed the page."""
        write(self.path("h.hlf"), self.help)
        os.mkfifo(self.path("page.fifo"))
        write(self.path("stdin.txt"), b"y\n")
        with open(self.path("stdin.txt"), "rb") as answers:
            process = subprocess.Popen([binary(), "h.hlf", "page.fifo"],
                                       cwd=self.folder, stdin=answers,
                                       stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE)
        with self.assertRaises(subprocess.TimeoutExpired):
            process.wait(timeout=1)
        with open(self.path("page.fifo"), "rb") as fifo:
            page = fifo.read()
        stdout, stderr = process.communicate(timeout=300)
        self.assertEqual(process.returncode, 0, stderr)
        self.assertEqual(stdout, question(b"page.fifo") +
                         done(b"h.hlf", b"page.fifo"))
        self.assertEqual(untitled(page), untitled(self.reference()))



def refused(kind, path, what):
    """The one line of a site's refusal of a name below OUTDIR."""
    return e2e_support.cp866('Предупреждение. %s "%s" %s, ничего не '
                             'записано.' % (kind, path, what)) + EOL


LINK = "- это ссылка"
TAKEN = "занята файлом"
FOLDER = "совпадает с папкой"


class SiteOutdirTest(e2e_support.FolderTest):
    """A site writes only inside OUTDIR and plans every name there before
    its first write: a symbolic link where a page or a folder goes, a
    folder where a page goes, a file where a folder goes and two help
    files for one page in any letter case are refused with one line and
    status 1, and nothing anywhere changes, outside OUTDIR least of all."""

    def snapshot(self):
        state = {}
        for root, dirs, names in os.walk(self.folder):
            for name in dirs + names:
                path = os.path.join(root, name)
                key = os.path.relpath(path, self.folder)
                if os.path.islink(path):
                    state[key] = ("link", os.readlink(path))
                elif os.path.isdir(path):
                    state[key] = "folder"
                else:
                    state[key] = read(path)
        return state

    def help_file(self, *parts):
        os.makedirs(self.path(*parts[:-1]), exist_ok=True)
        with open(sample_path(), "rb") as sample:
            write(self.path(*parts), sample.read())

    def test_planted_names_are_refused_before_any_write(self):
        # What to plant in a fresh folder, the inputs, the refusal.
        cases = [
            ("a page linked to a file outside",
             [("link", "out/Sample.htm", "../victim.txt")], ["in"],
             refused("Страница", "out/Sample.htm", LINK)),
            ("a page linked to nothing yet",
             [("link", "out/Sample.htm", "../victim2.txt")], ["in"],
             refused("Страница", "out/Sample.htm", LINK)),
            ("a folder linked to a folder outside",
             [("link", "out/Plug", "../elsewhere")], ["in"],
             refused("Папка", "out/Plug", LINK)),
            ("a folder linked deeper down",
             [("folder", "out/Plug"), ("link", "out/Plug/Deep", "../../x")],
             ["in"], refused("Папка", "out/Plug/Deep", LINK)),
            ("the index linked to nothing yet",
             [("link", "out/index.html", "../victim2.txt")], ["in"],
             refused("Страница", "out/index.html", LINK)),
            ("the index linked to a file outside",
             [("link", "out/index.html", "../victim.txt")], ["in"],
             refused("Страница", "out/index.html", LINK)),
            ("a file where a folder goes",
             [("file", "out/Plug")], ["in"],
             refused("Папка", "out/Plug", TAKEN)),
            ("a folder where a page goes",
             [("folder", "out/Sample.htm")], ["in"],
             refused("Страница", "out/Sample.htm", FOLDER)),
            ("a folder where the index goes",
             [("folder", "out/index.html")], ["in"],
             refused("Страница", "out/index.html", FOLDER)),
            ("a page where a folder of pages goes",
             [("help", "in/Plug.htm/B.hlf"), ("help", "in/Plug.hlf")],
             ["in"], refused("Страница", "out/Plug.htm", FOLDER)),
            ("the index where a folder of pages goes",
             [("help", "in/index.html/B.hlf")], ["in"],
             refused("Страница", "out/index.html", FOLDER)),
            # The search's two scripts, beside the index, as it.
            ("the search index linked to a file outside",
             [("link", "out/search-index.js", "../victim.txt")], ["in"],
             refused("Страница", "out/search-index.js", LINK)),
            ("the search script linked to nothing yet",
             [("link", "out/search.js", "../victim2.txt")], ["in"],
             refused("Страница", "out/search.js", LINK)),
            ("a folder where the search script goes",
             [("folder", "out/search.js")], ["in"],
             refused("Страница", "out/search.js", FOLDER)),
            ("the search index where a folder of pages goes",
             [("help", "in/Search-Index.js/B.hlf")], ["in"],
             refused("Страница", "out/search-index.js", FOLDER)),
            ("two folders' pages in two letter cases",
             [("help", "a/Help.hlf"), ("help", "b/help.hlf")], ["a", "b"],
             e2e_support.cp866(
                 'Предупреждение. Файлы помощи "a/Help.hlf" и "b/help.hlf" '
                 'дают одну страницу "out/help.htm", ничего не записано.')
             + EOL),
            ("one folder's pages in two letter cases",
             [("help", "c/Help.hlf"), ("help", "c/HELP.hlf")], ["c"],
             e2e_support.cp866(
                 'Предупреждение. Файлы помощи "c/HELP.hlf" и "c/Help.hlf" '
                 'дают одну страницу "out/Help.htm", ничего не записано.')
             + EOL),
        ]
        for what, planted, inputs, message in cases:
            with self.subTest(what):
                shutil.rmtree(self.folder)
                os.makedirs(self.path("elsewhere"))
                write(self.path("victim.txt"), b"precious")
                self.help_file("in", "Sample.hlf")
                self.help_file("in", "Plug", "P.hlf")
                self.help_file("in", "Plug", "Deep", "D.hlf")
                for kind, name, *target in planted:
                    os.makedirs(os.path.dirname(self.path(name)),
                                exist_ok=True)
                    if kind == "link":
                        os.symlink(target[0], self.path(name))
                    elif kind == "folder":
                        os.makedirs(self.path(name))
                    elif kind == "file":
                        write(self.path(name), b"mine")
                    else:
                        self.help_file(*name.split("/"))
                before = self.snapshot()
                result = e2e_support.run(["--site", "out"] + inputs,
                                         self.folder)
                self.assertEqual(result.status, 1, result)
                self.assertEqual(result.stdout, message)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(self.snapshot(), before)

    def test_a_site_through_outdir_linked_elsewhere_is_written_there(self):
        # OUTDIR itself is the user's to name, through a link too; only the
        # names below it are the site's.
        self.help_file("in", "Plug", "P.hlf")
        os.makedirs(self.path("real"))
        os.symlink("real", self.path("out"))
        result = e2e_support.run(["--site", "out", "in"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertTrue(os.path.isfile(self.path("real", "Plug", "P.htm")))
        self.assertTrue(os.path.isfile(self.path("real", "index.html")))


    def test_a_link_planted_after_the_plan_is_not_followed(self):
        """A link put where a folder or a page goes once the names were
        planned, just before the call that meets it: the folder is opened
        by its handle, the unfinished page is made new without following a
        link, and the rename into place replaces a link at the page's name
        rather than following it; nothing outside OUTDIR changes."""
        def swap_folder():
            os.rename(self.path("out", "Plug"), self.path("out", "Gone"))
            os.symlink("../elsewhere", self.path("out", "Plug"))

        def plant_unfinished():
            os.symlink("../../victim.txt",
                       self.path("out", "Plug", "P.htm.tmp"))

        def plant_page():
            os.symlink("../../victim.txt", self.path("out", "Plug", "P.htm"))

        cases = [
            ("open folder", swap_folder, errno.ELOOP,
             b'Runtime error %d at Create "out/Plug/P.htm"' % errno.ELOOP),
            ("create in folder", plant_unfinished, errno.EEXIST,
             b'Runtime error %d at Create "out/Plug/P.htm.tmp"'
             % errno.EEXIST),
            ("rename", plant_page, 0, b""),
        ]
        arguments = ["--site", "out", "in", "--jobs", "1"]
        for operation, change, status, line in cases:
            with self.subTest(operation):
                shutil.rmtree(self.folder)
                os.makedirs(self.path("elsewhere"))
                write(self.path("victim.txt"), b"precious")
                self.help_file("in", "Plug", "P.hlf")
                traced = e2e_support.run_faulty(arguments, self.folder,
                                                trace=True)
                self.assertEqual(traced.status, 0, traced)
                calls = [line.split(b" ", 1)[1].decode()
                         for line in traced.stderr.splitlines()]
                # The page's own call, once the second pass has begun.
                at = calls.index(operation, calls.index("allocate"))
                shutil.rmtree(self.path("out"))
                hold = self.path("hold.fifo")
                os.mkfifo(hold)
                process = subprocess.Popen(
                    [faulty(), "--hold", str(at + 1), hold, "--"]
                    + arguments, cwd=self.folder,
                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE)
                writer = release(hold, process)
                self.assertIsNotNone(writer, "the run never reached its hold")
                try:
                    change()
                finally:
                    os.close(writer)
                _, stderr = process.communicate(timeout=300)
                self.assertEqual(process.returncode, status, stderr)
                self.assertIn(line, stderr)
                self.assertEqual(os.listdir(self.path("elsewhere")), [])
                self.assertEqual(read(self.path("victim.txt")), b"precious")
                self.assertTrue(os.path.isfile(self.path("out", "index.html")))
                if status == 0:
                    page = self.path("out", "Plug", "P.htm")
                    self.assertFalse(os.path.islink(page))
                    self.assertTrue(os.path.isfile(page))


if __name__ == "__main__":
    main()
