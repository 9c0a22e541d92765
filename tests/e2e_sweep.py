"""The failure sweep: a conversion is run once to learn its platform
operations, then once for every operation k with a failure injected at k.
Every run must end by the failure rule with the injected code, write
nothing after the failure, leave a page of whole buffers only, and leave the
help file byte-identical.

The two operations whose failure is an answer rather than a failure are
checked for their own outcome: the opening of the help file brings the
not-found message, and the existence test (a question to the file system,
never an open) finds the page absent.

A page that exists is replaced in place: opened for writing without being
emptied and locked, then truncated through the open handle just before its
first write, so a failure of any of these, or of anything before the first
write, leaves the old page as it was. Nothing is ever removed. A help file
from a pipe is copied into a temporary file as the first pass reads it, and
the second pass reads the copy: its open, its writes and its seek are swept
as well."""

import os
import shutil

from e2e_support import EOL
from e2e_support import (FolderTest, PAGE_BUFFER, big_help_file, done, main,
                         not_found, read, run, run_faulty, sample_path,
                         write)

CODE = 77  # an error number no real operation of the run gives
# The help file is there, so the not-found message gets its reason.
def open_failed(name):
    return (b'Runtime error %d at Open "%s": %s' %
            (CODE, name, os.strerror(CODE).encode()) + EOL)


OPEN_FAILED = open_failed(b"h.hlf")


class SweepTest(FolderTest):
    def sweep(self, help_bytes, stdin, page_exists, piped=False):
        write(self.path("h.hlf"), help_bytes)
        # From a pipe the help file is standard input itself.
        arguments = ["/dev/stdin", "h.htm"] if piped else ["h.hlf"]
        help_name = b"/dev/stdin" if piped else b"h.hlf"
        if piped:
            stdin = help_bytes
        old_page = b"old page\r\n"

        def prepare():
            if os.path.exists(self.path("h.htm")):
                os.remove(self.path("h.htm"))
            if page_exists:
                write(self.path("h.htm"), old_page)

        prepare()
        normal = run_faulty(arguments, self.folder, trace=True, stdin=stdin)
        self.assertEqual(normal.status, 0, normal)
        page = read(self.path("h.htm"))
        operations = [line.split(b" ", 1)[1].decode()
                      for line in normal.stderr.splitlines()]
        self.assertIn("allocate", operations)
        print("\n  %d operations: %s" % (
            len(operations),
            ", ".join("%s %d" % (name, operations.count(name))
                      for name in sorted(set(operations)))))
        # The help file is opened once and rewound once, by a seek of its
        # handle or of its copy; no name is opened again.
        self.assertEqual(operations.count("open for reading"), 1)
        self.assertEqual(operations.count("seek"), 1)
        self.assertEqual(operations.count("open temporary"), int(piped))
        # The page is opened once for writing, locked at once, and emptied
        # once, whether it existed or not: after the first pass, just
        # before its first write. No name is looked up or removed; the
        # existence test asks once, before the page is opened.
        self.assertEqual(operations.count("probe page"), 1)
        self.assertLess(operations.index("probe page"),
                        operations.index("open for writing"))
        self.assertEqual(operations.count("open for writing"), 1)
        self.assertEqual(operations.count("lock"), 1)
        self.assertEqual(operations.index("lock"),
                         operations.index("open for writing") + 1)
        self.assertEqual(operations.count("truncate"), 1)
        truncate = operations.index("truncate")
        self.assertGreater(truncate, operations.index("seek"))
        self.assertEqual(operations[truncate + 1], "write")
        self.assertEqual([name for name in operations
                          if name in ("remove", "rename", "create")], [])

        for k in range(1, len(operations) + 1):
            name = operations[k - 1]
            with self.subTest(k=k, operation=name):
                prepare()
                result = run_faulty(arguments, self.folder, fail=(k, CODE),
                                    stdin=stdin)
                self.assertEqual(read(self.path("h.hlf")), help_bytes)
                if k == 1:
                    self.assertEqual(name, "open for reading")
                    self.assertEqual(result.status, CODE, result)
                    self.assertEqual(result.stdout, not_found(help_name))
                    self.assertEqual(result.stderr, open_failed(help_name))
                    continue
                if name == "probe page":
                    # The existence test, which never opens the page: a
                    # failure means no page, and the page is written
                    # without a question.
                    self.assertEqual(result.status, 0, result)
                    self.assertEqual(read(self.path("h.htm")), page)
                    continue
                self.assertEqual(result.status, CODE, result)
                self.assertTrue(result.stderr.startswith(
                    b"Runtime error %d at " % CODE), result)
                self.assertTrue(result.stderr.endswith(EOL))
                self.assertEqual(result.stderr.count(b"\n"), 1)
                # Nothing after the failure: what the console got is the
                # start of what a whole run writes there.
                self.assertTrue(normal.stdout.startswith(result.stdout),
                                result)
                if k <= truncate + 2:
                    # Up to the truncation (operation truncate + 1) the old
                    # page keeps every byte, at the first write after it
                    # the page is empty; a new page is at most an empty
                    # file.
                    expected = (old_page if page_exists and k <= truncate + 1
                                else b"")
                    if os.path.exists(self.path("h.htm")):
                        self.assertEqual(read(self.path("h.htm")), expected)
                    self.assertTrue(page_exists or
                                    name != "open for writing" or
                                    not os.path.exists(self.path("h.htm")))
                if os.path.exists(self.path("h.htm")):
                    left = read(self.path("h.htm"))
                    if left != old_page and left != page:
                        self.assertEqual(len(left) % PAGE_BUFFER, 0,
                                         len(left))
                        self.assertEqual(left, page[:len(left)])
        return len(operations)

    def test_big_help_file_into_a_new_page(self):
        count = self.sweep(big_help_file(), b"", page_exists=False)
        self.assertGreater(count, 10)

    def test_sample_over_an_existing_page(self):
        with open(sample_path(), "rb") as f:
            sample = f.read()
        # Two answers that do not count, then "y": the dialogue's reads,
        # the existence test and the replacing in place are swept too.
        self.sweep(sample, b"maybe\n\ny\n", page_exists=True)

    def test_sample_from_a_pipe(self):
        """Shorter than PIPE_BUF, the help file reaches the pipe in one
        write, so each run reads it in the same steps."""
        with open(sample_path(), "rb") as f:
            sample = f.read()
        self.assertLess(len(sample), 4096)
        count = self.sweep(sample, b"", page_exists=False, piped=True)
        self.assertGreater(count, 10)

    def test_a_site_over_its_old_pages(self):
        """A site writes each page under an unfinished name beside it and
        renames it into place: whatever operation fails, each page is its
        old bytes or the whole new page, and no unfinished page stays. A
        failure the run can do without (the close of a folder it only
        passed through, a look at a help file's name that its open then
        answers) leaves the whole new site and status 0."""
        os.mkdir(self.path("in"))
        with open(sample_path(), "rb") as f:
            helps = {"A.hlf": f.read(), "B.hlf": big_help_file()}
        for name, data in helps.items():
            write(self.path("in", name), data)
        arguments = ["--site", "out", "in", "--jobs", "1"]
        old_page = b"old page\r\n"
        names = ["A.htm", "B.htm", "index.html", "search-index.js",
                 "search.js", "site.css"]

        def prepare():
            shutil.rmtree(self.path("out"), ignore_errors=True)
            os.mkdir(self.path("out"))
            for name in names:
                write(self.path("out", name), old_page)

        # The page of each file in a site of that file alone: a site's
        # panel names the site after the files it could read.
        alone = {}
        for name, data in helps.items():
            shutil.rmtree(self.path("alone"), ignore_errors=True)
            os.makedirs(self.path("alone", "in"))
            write(self.path("alone", "in", name), data)
            result = run(arguments, self.path("alone"))
            self.assertEqual(result.status, 0, result)
            page = name[:-4] + ".htm"
            alone[page] = read(self.path("alone", "out", page))
        prepare()
        normal = run_faulty(arguments, self.folder, trace=True)
        self.assertEqual(normal.status, 0, normal)
        pages = {name: read(self.path("out", name)) for name in names}
        operations = [line.split(b" ", 1)[1].decode()
                      for line in normal.stderr.splitlines()]
        # Each page, the index, the search's two scripts and the style
        # sheet: its leftover removed, made new, renamed into place.
        self.assertEqual(operations.count("remove"), 6)
        self.assertEqual(operations.count("create in folder"), 6)
        self.assertEqual(operations.count("rename"), 6)
        for k in range(1, len(operations) + 1):
            with self.subTest(k=k, operation=operations[k - 1]):
                prepare()
                result = run_faulty(arguments, self.folder, fail=(k, CODE))
                if result.status == 0:
                    self.assertEqual(result.stderr, b"")
                    self.assertEqual(
                        {name: read(self.path("out", name)) for name in names},
                        pages)
                    continue
                self.assertEqual(result.status, CODE, result)
                self.assertIn(b"Runtime error %d at " % CODE, result.stderr)
                for name, data in helps.items():
                    self.assertEqual(read(self.path("in", name)), data)
                self.assertEqual(sorted(os.listdir(self.path("out"))), names)
                for name in names:
                    page = read(self.path("out", name))
                    if name == "index.html" and page != old_page:
                        # The index of the pages written, whole.
                        self.assertTrue(page.endswith(b"</html>\r\n"), page)
                        continue
                    if name == "search-index.js" and page != old_page:
                        # The search of the pages written, whole.
                        self.assertTrue(page.endswith(b"\n]};\n"), page)
                        continue
                    self.assertIn(page, (old_page, pages[name],
                                         alone.get(name)), name)

    def test_big_help_file_to_standard_output(self):
        """With "-" the page alone goes to standard output, in whole
        buffers up to a failure, and the completion message to standard
        error."""
        help_bytes = big_help_file()
        write(self.path("h.hlf"), help_bytes)
        arguments = ["h.hlf", "-"]
        normal = run_faulty(arguments, self.folder, trace=True)
        self.assertEqual(normal.status, 0, normal)
        page = normal.stdout
        self.assertTrue(page.startswith(b"<HTML>\r\n"), page[:100])
        self.assertTrue(page.endswith(b"</HTML>\r\n"), page[-100:])
        self.assertGreater(len(page), 3 * PAGE_BUFFER)
        trace = normal.stderr.splitlines()
        self.assertEqual(normal.stderr[:len(done(b"h.hlf", b"-"))],
                         done(b"h.hlf", b"-"))
        operations = [line.split(b" ", 1)[1].decode()
                      for line in trace[1:]]
        self.assertNotIn("probe page", operations)
        self.assertNotIn("open for writing", operations)
        for k in range(1, len(operations) + 1):
            name = operations[k - 1]
            with self.subTest(k=k, operation=name):
                result = run_faulty(arguments, self.folder, fail=(k, CODE))
                self.assertEqual(read(self.path("h.hlf")), help_bytes)
                self.assertEqual(self.files(), ["h.hlf"])
                if k == 1:
                    self.assertEqual(result.status, CODE, result)
                    self.assertEqual(result.stdout, not_found(b"h.hlf"))
                    self.assertEqual(result.stderr, OPEN_FAILED)
                    continue
                self.assertEqual(result.status, CODE, result)
                # Standard error: the start of the completion message, when
                # its writing failed, then the failure line.
                line_at = result.stderr.find(b"Runtime error %d at " % CODE)
                self.assertGreaterEqual(line_at, 0, result)
                self.assertTrue(done(b"h.hlf", b"-").startswith(
                    result.stderr[:line_at]), result)
                self.assertTrue(result.stderr.endswith(EOL), result)
                self.assertEqual(result.stderr.count(b"\n"), 1, result)
                self.assertTrue(page.startswith(result.stdout), result)
                if result.stdout != page:
                    self.assertEqual(len(result.stdout) % PAGE_BUFFER, 0,
                                     len(result.stdout))


if __name__ == "__main__":
    main()
