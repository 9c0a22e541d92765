"""The failure sweep: a conversion is run once to learn its platform
operations, then once for every operation k with a failure injected at k.
Every run must end by the failure rule with the injected code, write
nothing after the failure, leave a page of whole buffers only, and leave the
help file byte-identical.

The two operations whose failure is an answer rather than a failure are
checked for their own outcome: the opening of the help file brings the
not-found message, and the existence test's open finds the page absent."""

import os

from e2e_support import (FolderTest, PAGE_BUFFER, big_help_file, main,
                         not_found, read, run_faulty, sample_path, write)

CODE = 77  # an error number no real operation of the run gives


class SweepTest(FolderTest):
    def sweep(self, help_bytes, stdin, page_exists):
        write(self.path("h.hlf"), help_bytes)
        old_page = b"old page\r\n"

        def prepare():
            if os.path.exists(self.path("h.htm")):
                os.remove(self.path("h.htm"))
            if page_exists:
                write(self.path("h.htm"), old_page)

        prepare()
        normal = run_faulty(["h.hlf"], self.folder, trace=True, stdin=stdin)
        self.assertEqual(normal.status, 0, normal)
        page = read(self.path("h.htm"))
        operations = [line.split(b" ", 1)[1].decode()
                      for line in normal.stderr.splitlines()]
        self.assertIn("allocate", operations)
        print("\n  %d operations: %s" % (
            len(operations),
            ", ".join("%s %d" % (name, operations.count(name))
                      for name in sorted(set(operations)))))

        for k in range(1, len(operations) + 1):
            name = operations[k - 1]
            with self.subTest(k=k, operation=name):
                prepare()
                result = run_faulty(["h.hlf"], self.folder, fail=(k, CODE),
                                    stdin=stdin)
                self.assertEqual(read(self.path("h.hlf")), help_bytes)
                if k == 1:
                    self.assertEqual(name, "open for reading")
                    self.assertEqual(result.status, CODE, result)
                    self.assertEqual(result.stdout, not_found(b"h.hlf"))
                    self.assertEqual(result.stderr, b"")
                    continue
                existence_close = (name == "close" and k > 1 and
                                   operations[k - 2] ==
                                   "open for reading and writing")
                if name == "open for reading and writing":
                    # The existence test: a failure means no page, and the
                    # page is written without a question.
                    self.assertEqual(result.status, 0, result)
                    self.assertEqual(read(self.path("h.htm")), page)
                    continue
                if existence_close:
                    # The file was only opened to see that it opens.
                    self.assertEqual(result.status, 0, result)
                    self.assertEqual(result.stdout, normal.stdout)
                    self.assertEqual(read(self.path("h.htm")), page)
                    continue
                self.assertEqual(result.status, CODE, result)
                self.assertTrue(result.stderr.startswith(
                    b"Runtime error %d at " % CODE), result)
                self.assertTrue(result.stderr.endswith(b"\r\n"))
                self.assertEqual(result.stderr.count(b"\n"), 1)
                # Nothing after the failure: what the console got is the
                # start of what a whole run writes there.
                self.assertTrue(normal.stdout.startswith(result.stdout),
                                result)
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
        # the existence tests and the deletion are swept too.
        self.sweep(sample, b"maybe\n\ny\n", page_exists=True)


if __name__ == "__main__":
    main()
