"""Pages that exist without being readable, inputs without end, and a site
under a memory limit, through the real binary.

- The existence test asks the file system and never opens the page: a
  write-only page and a FIFO with its reader waiting get the question like
  any other page, and "< /dev/null" keeps them.
- A device as the help file (/dev/zero, /dev/null) is refused in every
  command, status 19; a pipe's copy stops at 256 MiB, status 27, with
  nothing of it left in the temporary folder.
- A site whose threads cannot all start goes on with fewer; a help file
  that runs out of memory is left out, its old page kept, the index and
  the search index without it, and the run ends with 203; either way no
  page is left half-written."""

import os
import re
import resource
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import unittest

from e2e_support import EOL
import e2e_support
from e2e_support import (NO_ANSWER, FolderTest, cp866, main, not_found,
                         question, read, run, sample_path, write)

OLD = b"old page\r\n"


def binary():
    return e2e_support.OPTIONS.vellomar


def nobody_prefix(folder):
    """The prefix that runs a command as nobody, so that file modes hold
    even for root; [] when not root, None when it cannot be done."""
    if os.geteuid() != 0:
        return []
    setpriv = shutil.which("setpriv")
    if setpriv is None:
        return None
    os.chmod(folder, 0o777)
    return [setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


def sample():
    return read(sample_path())


class ExistingPageTest(FolderTest):
    def test_a_write_only_page_gets_the_question(self):
        """Opened for reading and writing, the page once failed the test
        and was overwritten without a question."""
        prefix = nobody_prefix(self.folder)
        if prefix is None:
            self.skipTest("root without setpriv: a write-only page is "
                          "readable to root")
        write(self.path("h.hlf"), sample())
        write(self.path("wo.htm"), OLD)
        os.chmod(self.path("h.hlf"), 0o644)
        os.chmod(self.path("wo.htm"), 0o222)
        try:
            for stdin, status, stdout, page in (
                    (b"", 1, question(b"wo.htm") + EOL + NO_ANSWER, OLD),
                    (b"n\n", 1, question(b"wo.htm") +
                     cp866("Введите другое имя файла: ") + EOL +
                     NO_ANSWER, OLD)):
                with self.subTest(stdin=stdin):
                    result = run(["h.hlf", "wo.htm"], self.folder,
                                 stdin=stdin, prefix=prefix)
                    self.assertEqual(result.status, status, result)
                    self.assertEqual(result.stdout, stdout)
                    self.assertEqual(result.stderr, b"")
                    os.chmod(self.path("wo.htm"), 0o644)
                    self.assertEqual(read(self.path("wo.htm")), page)
                    os.chmod(self.path("wo.htm"), 0o222)
            # "y" replaces it, written without being read.
            result = run(["h.hlf", "wo.htm"], self.folder, stdin=b"y\n",
                         prefix=prefix)
            self.assertEqual(result.status, 0, result)
            os.chmod(self.path("wo.htm"), 0o644)
            self.assertTrue(read(self.path("wo.htm")).startswith(b"<HTML>"))
        finally:
            os.chmod(self.path("wo.htm"), 0o644)

    def test_a_fifo_page_with_its_reader_waiting_gets_the_question(self):
        """Opening the FIFO to test it once released the waiting reader
        with an empty page."""
        write(self.path("h.hlf"), sample())
        os.mkfifo(self.path("page.fifo"))
        for stdin, status in ((b"", 1), (b"y\n", 0)):
            with self.subTest(stdin=stdin):
                got = []
                reader = threading.Thread(
                    target=lambda: got.append(read(self.path("page.fifo"))),
                    daemon=True)
                reader.start()
                result = run(["h.hlf", "page.fifo"], self.folder, stdin=stdin)
                self.assertEqual(result.status, status, result)
                self.assertTrue(result.stdout.startswith(
                    question(b"page.fifo")), result)
                if status == 1:
                    self.assertEqual(result.stdout, question(b"page.fifo") +
                                     EOL + NO_ANSWER)
                    # The reader still waits: the run never opened the page.
                    reader.join(timeout=0.5)
                    self.assertTrue(reader.is_alive())
                    with open(self.path("page.fifo"), "wb"):
                        pass
                reader.join(timeout=60)
                self.assertFalse(reader.is_alive())
                if status == 1:
                    self.assertEqual(got, [b""])
                else:
                    self.assertTrue(got[0].startswith(b"<HTML>"), got[0][:80])
                    self.assertTrue(got[0].endswith(b"</HTML>\r\n"))


DEVICE_LINE = (b'Runtime error 19 at Open "/dev/zero": a device, not a help '
               b'file' + EOL)
NO_PAGES = cp866("Файлов помощи: 1, страниц: 0, ссылок: 0, из них без адреса:"
                 " 0. Оглавление: out/index.html") + EOL


@unittest.skipUnless(sys.platform.startswith("linux"), "needs /dev/zero")
class EndlessInputTest(FolderTest):
    def test_a_device_is_refused_in_every_command(self):
        """/dev/zero once grew a deleted temporary file without end."""
        for arguments, stdout in (
                (["/dev/zero", "z.htm"], not_found(b"/dev/zero")),
                (["--check", "/dev/zero"], not_found(b"/dev/zero")),
                (["--check", "/dev/null"], not_found(b"/dev/null")),
                (["--site", "out", "/dev/zero"],
                 not_found(b"/dev/zero") + NO_PAGES),
                (["--site", "--check", "/dev/zero"],
                 not_found(b"/dev/zero"))):
            with self.subTest(arguments=arguments):
                shutil.rmtree(self.path("out"), ignore_errors=True)
                result = run(arguments, self.folder)
                self.assertEqual(result.status, 19, result)
                self.assertEqual(result.stdout, stdout)
                device = [a for a in arguments if a.startswith("/dev/")][0]
                self.assertEqual(result.stderr, DEVICE_LINE.replace(
                    b"/dev/zero", device.encode()))
                self.assertFalse(os.path.exists(self.path("z.htm")))
                self.assertFalse(os.path.exists(self.path("out", "zero.htm")))

    def test_a_pipe_longer_than_256_mib_ends_with_27(self):
        """300 MiB through standard input: the copy stops at 256 MiB and
        goes, and no page is written."""
        failure = (b'Runtime error 27 at ReadLine "/dev/stdin": a help file '
                   b'read from a pipe may be at most 256 MiB' + EOL)
        site_failure = cp866("Файл помощи не конвертирован: /dev/stdin") + EOL
        temporary = tempfile.gettempdir()
        for arguments, stderr in (
                (["/dev/stdin", "x.htm"], failure),
                (["--check", "/dev/stdin"], failure),
                (["--site", "out", "/dev/stdin"], site_failure + failure),
                (["--site", "--check", "/dev/stdin"],
                 site_failure + failure)):
            with self.subTest(arguments=arguments):
                shutil.rmtree(self.path("out"), ignore_errors=True)
                before = set(os.listdir(temporary))
                completed = subprocess.run(
                    ["sh", "-c",
                     "yes '@Topic text text text' | head -c 300M | "
                     '"$0" "$@"', binary()] + arguments,
                    cwd=self.folder, stdout=subprocess.PIPE,
                    stderr=subprocess.PIPE, timeout=300)
                self.assertEqual(completed.returncode, 27, completed.stderr)
                self.assertEqual(completed.stderr, stderr)
                # The C library's temporary files are "tmp" and six
                # characters; other runs sharing the folder make folders and
                # longer names.
                left = [name for name in set(os.listdir(temporary)) - before
                        if re.fullmatch(r"tmp\w{6}", name) and os.path.isfile(
                            os.path.join(temporary, name))]
                self.assertEqual(left, [])
                # A page made before the first pass is at most empty.
                if os.path.exists(self.path("x.htm")):
                    self.assertEqual(read(self.path("x.htm")), b"")
                    os.remove(self.path("x.htm"))
                self.assertFalse(os.path.exists(self.path("out", "stdin.htm")))

    def test_a_pipe_just_under_the_limit_is_converted(self):
        """The limit is on the copy: a page of 255 MiB is still made."""
        if e2e_support.OPTIONS.sanitized:
            self.skipTest("255 MiB through a sanitizer's build takes long")
        completed = subprocess.run(
            ["sh", "-c", "{ echo @Contents; yes 'text text text' | "
             "head -c 255M; } | \"$0\" /dev/stdin - | wc -c", binary()],
            cwd=self.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            timeout=300)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertGreater(int(completed.stdout), 255 << 20)


class SiteUnderMemoryLimitTest(FolderTest):
    """With ulimit -v the site's threads once could not start, and nothing
    caught the error: "terminate called", status 134, pages half-written."""

    def test_every_limit_gives_a_whole_site_or_203(self):
        if e2e_support.OPTIONS.sanitized:
            self.skipTest("a sanitizer's runtime keeps memory of its own")
        os.mkdir(self.path("in"))
        for i in range(40):
            write(self.path("in", "S%02d.hlf" % i), sample())
        reference = run(["--site", "ref", "in", "--jobs", "15"], self.folder)
        self.assertEqual(reference.status, 0, reference)
        pages = sorted(os.listdir(self.path("ref")))
        outcomes = {}
        for kib in (400000, 300000, 200000, 150000, 100000, 80000, 60000,
                    40000, 20000):
            shutil.rmtree(self.path("out"), ignore_errors=True)
            os.mkdir(self.path("out"))
            # Old pages, each to stay as it is or to be replaced whole.
            for name in pages:
                write(self.path("out", name), OLD)

            def limit(kib=kib):
                resource.setrlimit(resource.RLIMIT_AS,
                                   (kib * 1024, kib * 1024))
            completed = subprocess.run(
                [binary(), "--site", "out", "in", "--jobs", "15"],
                cwd=self.folder, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, preexec_fn=limit, timeout=300)
            status = completed.returncode
            with self.subTest(kib=kib, status=status):
                self.assertIn(status, (0, 127, 203), completed.stderr)
                outcomes[status] = outcomes.get(status, 0) + 1
                if status == 127:
                    continue  # the dynamic loader, before the program
                self.assertNotIn(b"terminate", completed.stderr)
                left = sorted(os.listdir(self.path("out")))
                if status == 0:
                    self.assertEqual(left, pages)
                    for name in pages:
                        self.assertEqual(read(self.path("out", name)),
                                         read(self.path("ref", name)), name)
                    continue
                # Each line says what ran out of memory, or which help file
                # was left out for it.
                failed = set()
                for line in completed.stderr.split(EOL)[:-1]:
                    if re.fullmatch(rb"Runtime error 203 at .*: out of memory",
                                    line):
                        continue
                    named = re.fullmatch(rb".*: in/(S\d\d)\.hlf", line)
                    self.assertIsNotNone(named, completed.stderr)
                    failed.add(named.group(1).decode() + ".htm")
                self.assertTrue(completed.stderr.endswith(EOL),
                                completed.stderr)
                for name in pages:
                    page = read(self.path("out", name))
                    if name in failed:
                        self.assertEqual(page, OLD, name)
                    elif name in ("index.html", "search-index.js"):
                        # Whole, without the files left out: the index
                        # links no page that was not written.
                        if page in (OLD, read(self.path("ref", name))):
                            continue
                        self.assertTrue(failed, name)
                        self.assertTrue(page.rstrip().endswith(
                            (b"</html>", b"};")), name)
                        for gone in failed:
                            self.assertNotIn(gone.encode(), page, name)
                    else:
                        self.assertIn(page, (OLD, read(self.path("ref", name))),
                                      name)
                # The end leaves no name but the pages': the unfinished
                # files being written when memory ran out went with it.
                self.assertEqual(sorted(set(left) - set(pages)), [])
                self.assertEqual(left, pages)
        print("\n  outcomes by status: %r" % outcomes)
        # 400 MB, the limit of the report, among the whole sites.
        self.assertGreaterEqual(outcomes.get(0, 0), 2, outcomes)
        self.assertGreaterEqual(outcomes.get(203, 0), 1, outcomes)


if __name__ == "__main__":
    main()
