"""Hostile help files and page names through the real binary: any content
gives a page, any bad page name a clear error, and the help file keeps
every byte."""

import os
import random
import resource
import shutil
import subprocess
import sys
import time

from e2e_support import (PAGE_BUFFER, FolderTest, big_help_file, done, main,
                         overlong_warning, read, run, write)
from e2e_support import EOL
import e2e_support

FOOT = b"</PRE>\r\n</BODY>\r\n</HTML>\r\n"


def body(page):
    """What the topic pass wrote: the page between its head and its foot."""
    head_end = page.index(b"<PRE>\r\n") + len(b"<PRE>\r\n")
    assert page.endswith(FOOT), page[-200:]
    return page[head_end:-len(FOOT)]


class ContentTest(FolderTest):
    def convert(self, help_bytes, warnings=b""):
        if os.path.exists(self.path("h.htm")):
            os.remove(self.path("h.htm"))
        write(self.path("h.hlf"), help_bytes)
        result = run(["h.hlf"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, done(b"h.hlf", b"h.htm"))
        self.assertEqual(result.stderr, warnings)
        self.assertEqual(read(self.path("h.hlf")), help_bytes)
        page = read(self.path("h.htm"))
        self.assertTrue(page.startswith(b"<HTML>\r\n"))
        return page

    # (what, help file, expected body of the page)
    CASES = [
        ("empty file", b"", b""),
        # A SUB is a character but for the final one, the arrow of code
        # page 866: the header line it begins is no topic line.
        ("SUB first", b"\x1a@T\r\nText\r\n", b"Text"),
        ("SUB in the middle", b"@T\r\nA\r\nB\x1aC\r\n@U\r\n",
         b'<a name="T"><span class="top1"></span>\r\n\r\nA\r\nB&#8594;C\r\n'
         b'<a name="U"><span class="top1"></span>'),
        ("a final SUB and line ends", b"@T\r\nA\x1a\r\n\x1a\x1a\n",
         b'<a name="T"><span class="top1"></span>\r\n\r\nA'),
        ("CR-only line ends are one line", b"@T\rone\rtwo",
         b'<a name="Tonetwo"><span class="top1"></span>'),
        # NUL has no glyph and HTML allows none: it goes.
        ("NUL bytes are dropped", b"@T\r\n\x00a\x00\r\nlast\x00",
         b'<a name="T"><span class="top1"></span>\r\n\r\na\r\nlast'),
        ("only a last line", b"no topic at all", b"no topic at all"),
        ("last line a topic", b"@T\r\nx\r\n@U",
         b'<a name="T"><span class="top1"></span>\r\n\r\nx\r\n'
         b'<a name="U"><span class="top1"></span>'),
    ]

    def test_contents(self):
        for what, help_bytes, expected in self.CASES:
            with self.subTest(what=what):
                self.assertEqual(body(self.convert(help_bytes)), expected)

    def test_lines_around_the_limit(self):
        """Lines are whole up to 65,536 bytes, whatever escaping makes of
        them; the limit cuts only the bytes beyond it."""
        def page_body(line):
            # A colour left in force goes on in the next line's own span.
            after = (b"<span class=c1F>End</span>"
                     if line.endswith(b"<span class=c1F></span>") else b"End")
            return (b'<a name="T"><span class="top1"></span>\r\n\r\n' + line +
                    b"\r\n" + after)

        limit = 65536
        a = lambda n: b"a" * n
        # (line as in the help file, what the page shows of it)
        cases = [
            (a(254) + b"#x", a(254) + b'<span class="high1">x</span>'),
            (a(253) + b"~~x", a(253) + b"~x"),
            (a(250) + b"~t~@T@", a(250) + b'<a class="link1" href="#T">t</a>'),
            (a(253) + b"\\1F", a(253) + b"<span class=c1F></span>"),
            (a(254) + b"<", a(254) + b"&lt;"),
            (b"<" * 100, b"&lt;" * 100),
            (b"^" + a(254) + b"#", b'<span class="center1">' + a(254) +
             b'<span class="high1"></span></span>'),
            (a(limit - 1) + b"#", a(limit - 1) + b'<span class="high1"></span>'),
            (a(limit - 2) + b"~~", a(limit - 2) + b"~"),
            (a(limit - 3) + b"\\1F", a(limit - 3) + b"<span class=c1F></span>"),
            (b"<" * limit, b"&lt;" * limit),
        ]
        for line, shown in cases:
            with self.subTest(length=len(line), line=line[-12:]):
                help_bytes = (b".Options CtrlColorChar=\\\r\n@T\r\n" + line +
                              b"\r\nEnd\r\n")
                self.assertEqual(body(self.convert(help_bytes)),
                                 page_body(shown))

    def test_random_bytes(self):
        generator = random.Random(20261222)
        for size in (1, 100, 4096, 1 << 20):
            with self.subTest(size=size):
                data = bytes(generator.getrandbits(8) for _ in range(size))
                self.convert(data)

    def test_ten_megabyte_line_without_line_end(self):
        page = self.convert(b"@T\r\n" + b"x" * (10 << 20),
                            warnings=overlong_warning(2))
        self.assertEqual(body(page), b'<a name="T"><span class="top1"></span>'
                         b"\r\n\r\n" + b"x" * 65536)

    def test_lines_of_characters_that_cost_the_most(self):
        """A thousand full lines of "<", of "~", and of "~a" without a closing
        tilde: each line is converted in one pass over it. The rates are
        printed beside those of short lines of the same size."""
        line = 65536
        cases = [
            ("short lines", (b"a" * 62 + b"\r\n") * 1000 * 1024,
             lambda page: page.count(b"a" * 62) == 1000 * 1024),
            ("lines of <", (b"<" * line + b"\r\n") * 1000,
             lambda page: page.count(b"&lt;") == 1000 * line),
            ("lines of ~", (b"~" * line + b"\r\n") * 1000,
             lambda page: page.count(b"~") == 1000 * line // 2),
            ("lines of ~a", (b"~a" * (line // 2) + b"\r\n") * 1000,
             lambda page: page.count(b"~a") == 1000 * line // 2),
        ]
        for what, help_bytes, check in cases:
            with self.subTest(what=what):
                start = time.monotonic()
                page = self.convert(b"@T\r\n" + help_bytes)
                seconds = time.monotonic() - start
                self.assertTrue(check(page))
                print("\n  %s: %.0f MiB/s" % (
                    what, len(help_bytes) / (1 << 20) / max(seconds, 1e-6)))

    def test_hundred_thousand_topics(self):
        topics = b"".join(b"@T%d\r\n$Title %d\r\nText ~next~@T%d@\r\n" %
                          (i, i, i + 1) for i in range(100000))
        page = self.convert(topics + b"End")
        self.assertEqual(page.count(b'<a name="T'), 100000)
        self.assertEqual(page.count(b'<a class="link1" href="#T'), 100000)
        self.assertTrue(page.endswith(b"End" + FOOT))


class StreamingTest(FolderTest):
    """The conversion holds one line at a time: its peak memory is the same
    for a small help file and for one of a gigabyte."""

    def peak_kilobytes(self, help_bytes_writer):
        help_path = self.path("h.hlf")
        help_bytes_writer(help_path)
        page = self.path("h.htm")
        if os.path.exists(page):
            os.remove(page)
        status, peak = e2e_support.peak_kilobytes([help_path, page])
        self.assertEqual(status, 0)
        size = os.path.getsize(page)
        os.remove(page)
        os.remove(help_path)
        return peak, size

    def test_peak_memory_does_not_grow_with_the_file(self):
        gigabyte = 1 << 30
        free = shutil.disk_usage(self.folder).free
        if free < 4 * gigabyte:
            self.skipTest("needs 4 GiB free for a 1 GiB help file and its "
                          "page; %d MiB free" % (free >> 20))
        # The first pass keeps the names of the topics, and nothing else:
        # a file of many lines, not of many topics.
        chunk = (b"@Topic\r\n$Title\r\n" +
                 b"Some #text# with a ~link~@Topic@ and <angle brackets>.\r\n"
                 * 8192)
        body = chunk[chunk.index(b"Some"):]
        long_lines = (b"Long line with a ~link~@Topic@ and <angle brackets>. " *
                      1100)[:60000] + b"\r\n"

        def small(path):
            write(path, chunk[:4096])

        def huge(path):
            with open(path, "wb") as f:
                f.write(chunk)
                for _ in range(gigabyte // len(body) + 1):
                    f.write(body)

        def long(path):
            write(path, b"@Topic\r\n" + long_lines * 1000)

        def one_long(path):
            write(path, b"@Topic\r\n" + long_lines)

        small_peak, _ = self.peak_kilobytes(small)
        huge_peak, page_size = self.peak_kilobytes(huge)
        one_long_peak, _ = self.peak_kilobytes(one_long)
        long_peak, _ = self.peak_kilobytes(long)
        print("\n  peak memory: %d KiB for 4 KiB, %d KiB for 1 GiB "
              "(page of %d MiB), %d KiB for one line of 60,000 bytes, "
              "%d KiB for 1,000 of them" % (
                  small_peak, huge_peak, page_size >> 20, one_long_peak,
                  long_peak))
        self.assertGreater(page_size, gigabyte)
        # The same within what the runtime's own allocations may vary, more
        # under a sanitizer, whose runtime keeps caches and shadow memory.
        slack = 4096 if e2e_support.OPTIONS.sanitized else 1024
        self.assertLess(huge_peak, small_peak + slack)
        # A line's marks are held while it is parsed: memory grows with the
        # longest line (a few runs for each of its 1,100 links), never with
        # the number of lines.
        self.assertLess(one_long_peak, small_peak + 4 * slack)
        self.assertLess(long_peak, one_long_peak + slack)


class OutputLimitTest(FolderTest):
    """Real write failures, not injected ones: they end the run by the
    failure rule rather than by a signal."""

    def test_a_file_size_limit_leaves_whole_buffers_only(self):
        help_bytes = big_help_file()
        write(self.path("h.hlf"), help_bytes)
        limit = 100000  # the second buffer goes over it half way

        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        completed = subprocess.run(
            [e2e_support.OPTIONS.vellomar, "h.hlf"], cwd=self.folder,
            preexec_fn=limited, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        self.assertEqual(completed.returncode, 27, completed)  # EFBIG
        self.assertEqual(completed.stderr,
                         b'Runtime error 27 at Write "h.htm": File too large'
                         + EOL)
        page = read(self.path("h.htm"))
        self.assertEqual(len(page), PAGE_BUFFER)
        self.assertTrue(page.startswith(b"<HTML>\r\n"))
        self.assertEqual(read(self.path("h.hlf")), help_bytes)

    def test_a_closed_standard_output(self):
        # As a POSIX tool that SIGPIPE ends: quietly, with 141.
        reader, writer = os.pipe()
        os.close(reader)
        completed = subprocess.run(
            [e2e_support.OPTIONS.vellomar], cwd=self.folder, stdout=writer,
            stderr=subprocess.PIPE, timeout=300)
        os.close(writer)
        self.assertEqual(completed.returncode, 141, completed)
        self.assertEqual(completed.stderr, b"")


class PageNameTest(FolderTest):
    HELP = b"@T\r\nText\r\n"

    def refused(self, page, code, stdin=b""):
        write(self.path("h.hlf"), self.HELP)
        result = run(["h.hlf", page], self.folder, stdin=stdin)
        self.assertEqual(result.status, code, result)
        self.assertTrue(result.stderr.startswith(b"Runtime error %d at " %
                                                 code), result)
        self.assertEqual(read(self.path("h.hlf")), self.HELP)
        return result

    def test_a_directory(self):
        os.mkdir(self.path("folder.htm"))
        result = self.refused("folder.htm", 21)  # EISDIR, with no question
        self.assertEqual(result.stdout, b"")

    def test_a_file_in_a_missing_directory(self):
        result = self.refused("missing/page.htm", 2)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(self.files(), ["h.hlf"])

    def test_a_read_only_page(self):
        prefix = []
        if os.geteuid() == 0:
            setpriv = shutil.which("setpriv")
            if setpriv is None:
                self.skipTest("running as root and setpriv is missing, so "
                              "the page's mode would not be enforced")
            prefix = [setpriv, "--reuid=65534", "--regid=65534",
                      "--clear-groups"]
            os.chmod(self.folder, 0o777)
        write(self.path("h.hlf"), self.HELP)
        write(self.path("ro.htm"), b"old")
        os.chmod(self.path("ro.htm"), 0o444)
        os.chmod(self.path("h.hlf"), 0o444)
        result = run(["h.hlf", "ro.htm"], self.folder, prefix=prefix)
        # Not asked about, since it cannot be opened for writing.
        self.assertEqual(result.status, 13, result)  # EACCES
        self.assertEqual(result.stdout, b"")
        self.assertTrue(result.stderr.startswith(b"Runtime error 13 at "))
        self.assertEqual(read(self.path("ro.htm")), b"old")
        self.assertEqual(read(self.path("h.hlf")), self.HELP)


if __name__ == "__main__":
    main()
