"""Failures injected into the real driver (the test build with the fault
seam): each run ends by the failure rule, the page holds only whole
buffers, and the help file keeps every byte."""

import errno
import os
import shutil
import sys
import unittest

from e2e_support import EOL
from e2e_support import (FolderTest, PAGE_BUFFER, big_help_file, done, main,
                         read, run, run_faulty, write)


class FaultTest(FolderTest):
    def setUp(self):
        super().setUp()
        self.help = big_help_file()
        write(self.path("big.hlf"), self.help)
        normal = run_faulty(["big.hlf", "big.htm"], self.folder, trace=True)
        self.assertEqual(normal.status, 0, normal)
        self.page = read(self.path("big.htm"))
        self.whole_buffers = len(self.page) // PAGE_BUFFER
        self.assertGreaterEqual(self.whole_buffers, 3)
        self.assertNotEqual(len(self.page) % PAGE_BUFFER, 0)
        self.operations = [line.split(b" ", 1)[1].decode()
                           for line in normal.stderr.splitlines()]
        self.allocate = self.operations.index("allocate") + 1
        self.last_close = len(self.operations) - \
            self.operations[::-1].index("close")

    def nth_after(self, name, start, n):
        """The number of the n-th operation called name after start."""
        seen = 0
        for k in range(start + 1, len(self.operations) + 1):
            if self.operations[k - 1] == name:
                seen += 1
                if seen == n:
                    return k
        self.fail("no %d-th %s after %d" % (n, name, start))

    def fail_at(self, k, code):
        os.remove(self.path("big.htm"))
        result = run_faulty(["big.hlf", "big.htm"], self.folder,
                            fail=(k, code))
        self.assertEqual(result.status, code, result)
        self.assertTrue(
            result.stderr.startswith(b"Runtime error %d at " % code), result)
        self.assertTrue(result.stderr.endswith(EOL), result)
        self.assertEqual(result.stderr.count(b"\n"), 1, result)
        self.assertEqual(read(self.path("big.hlf")), self.help)
        return result

    def test_failure_while_the_second_buffer_is_filled(self):
        second_write = self.nth_after("write", self.allocate, 2)
        result = self.fail_at(second_write, 28)  # no space left on device
        self.assertEqual(result.stdout, b"")
        self.assertEqual(read(self.path("big.htm")), self.page[:PAGE_BUFFER])

    def test_failure_of_the_final_write_out(self):
        final_write = self.last_close - 1
        self.assertEqual(self.operations[final_write - 1], "write")
        result = self.fail_at(final_write, 5)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(read(self.path("big.htm")),
                         self.page[:self.whole_buffers * PAGE_BUFFER])

    def test_no_memory_for_the_buffer(self):
        self.fail_at(self.allocate, 203)
        self.assertEqual(read(self.path("big.htm")), b"")

    def test_failure_of_the_completion_message(self):
        message_write = self.nth_after("write", self.last_close, 1)
        result = self.fail_at(message_write, 5)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(read(self.path("big.htm")), self.page)

    def test_a_closed_pipe_for_the_completion_message(self):
        # A pipe without a reader ends the run quietly, the page whole.
        os.remove(self.path("big.htm"))
        message_write = self.nth_after("write", self.last_close, 1)
        result = run_faulty(["big.hlf", "big.htm"], self.folder,
                            fail=(message_write, errno.EPIPE))
        self.assertEqual((result.status, result.stdout, result.stderr),
                         (141, b"", b""), result)
        self.assertEqual(read(self.path("big.htm")), self.page)

    def test_the_shipped_program_writes_the_same_page(self):
        result = run(["big.hlf", "other.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, done(b"big.hlf", b"other.htm"))
        self.assertEqual(read(self.path("other.htm")), self.page)


class TemporaryCopyTest(FolderTest):
    """A help file from a pipe is kept in a temporary copy for the second
    pass; when memory for that copy cannot be had, every command ends with
    the program's own out of memory, as for any buffer."""

    HELP = b"@Contents\r\n$ #Contents#\r\nText ~link~@Contents@\r\n"
    FAILURE = (b'Runtime error 203 at taking a temporary copy of '
               b'"/dev/stdin": out of memory' + EOL)

    @unittest.skipUnless(sys.platform.startswith("linux"), "needs /dev/stdin")
    def test_no_memory_for_the_temporary_copy(self):
        # The site names a failed file before its failure line.
        site_failure = ("Файл помощи не конвертирован: /dev/stdin"
                        .encode("cp866")) + EOL + self.FAILURE
        # A site goes on to its index, of no page.
        summary = ("Файлов помощи: 1, страниц: 0, ссылок: 0, из них без "
                   "адреса: 0. Оглавление: out/index.html").encode("cp866") + EOL
        for arguments, stdout, stderr in (
                (["/dev/stdin", "page.htm"], b"", self.FAILURE),
                (["--check", "/dev/stdin"], b"", self.FAILURE),
                (["--site", "out", "/dev/stdin"], summary, site_failure),
                (["--site", "--check", "/dev/stdin"], b"", site_failure)):
            with self.subTest(arguments=arguments):
                traced = run_faulty(arguments, self.folder, trace=True,
                                    stdin=self.HELP)
                self.assertEqual(traced.status, 0, traced)
                calls = [line.split(b" ", 1)[1] for line in
                         traced.stderr.splitlines()
                         if line[:1].isdigit()]
                k = calls.index(b"open temporary") + 1
                # The failing run finds what the first found.
                shutil.rmtree(self.path("out"), ignore_errors=True)
                if os.path.exists(self.path("page.htm")):
                    os.remove(self.path("page.htm"))
                result = run_faulty(arguments, self.folder,
                                    fail=(k, 203), stdin=self.HELP)
                self.assertEqual(result.status, 203, result)
                self.assertEqual(result.stderr, stderr)
                self.assertEqual(result.stdout, stdout)
                self.assertFalse(os.path.exists(self.path("page.htm")))
                self.assertFalse(os.path.exists(self.path("out", "stdin.htm")))


if __name__ == "__main__":
    main()
