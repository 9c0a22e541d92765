"""A site of many languages through the real binary: 200 help files of one
folder, each its own language, with the same 200 topics. Each topic's
header and each page's panel link the other languages one by one up to
eight of them, and beyond that link the languages page once, so the pages
stay a small multiple of the help files; every address of every page and
of the languages page leads to a file and an anchor. A site of a few
languages, and one of eight other languages, gives the landed program's
bytes; the languages page is written whole or not at all under failures."""

import functools
import os
import re
import shutil

from e2e_support import FolderTest, main, read, run, run_faulty
import e2e_site

# The landed program, where there is one, for the comparison of bytes.
OLD_PROGRAM = os.environ.get("VELLOMAR_OLD", "/tmp/old-vellomar")
# The pages may be at most this multiple of the help files.
MOST_GROWTH = 60


def write_languages(folder, count, topics):
    """count help files of one folder, each its own language, with the same
    topics, a link between two of them; returns their size in bytes."""
    os.makedirs(folder, exist_ok=True)
    size = 0
    for f in range(count):
        # The first Russian, in code page 866: its page speaks Russian.
        if f == 0:
            head = (".Language=Russian,Russian (Русский)\n@Contents\n"
                    "$ Содержание\n").encode("cp866")
        else:
            head = b".Language=L%d,Lang %d\n@Contents\n$ Contents %d\n" % (
                f, f, f)
        text = head + b"See ~one~@T1@.\n"
        for t in range(1, topics):
            text += b"@T%d\n$ Topic %d\nText %d.\n" % (t, t, t)
        # A topic of the last file alone.
        if f == count - 1:
            text += b"@Last\n$ Last\nOnly here.\n"
        with open(os.path.join(folder, "H%03d.hlf" % f), "wb") as out:
            out.write(text)
        size += len(text)
    return size


def tree_size(folder):
    return sum(os.path.getsize(os.path.join(root, name))
               for root, _, names in os.walk(folder) for name in names)


def tree_bytes(folder):
    return {os.path.relpath(os.path.join(root, name), folder):
            read(os.path.join(root, name))
            for root, _, names in os.walk(folder) for name in names}


class ManyLanguagesTest(FolderTest):
    # The check of addresses and anchors the site's own test makes.
    assertAddressesLead = e2e_site.SiteTest.assertAddressesLead

    def assertAllLead(self, out):
        # Each page's anchors read once: the pages do not change meanwhile.
        anchors_of = e2e_site.anchors_of
        e2e_site.anchors_of = functools.lru_cache(maxsize=None)(anchors_of)
        try:
            return self.assertAddressesLead(out)
        finally:
            e2e_site.anchors_of = anchors_of

    def test_200_languages_of_200_topics_stay_a_multiple_of_the_help(self):
        for layout in ([], ["--layout", "lines"]):
            with self.subTest(layout=layout):
                shutil.rmtree(self.path("out"), ignore_errors=True)
                help_size = write_languages(self.path("in"), 200, 200)
                result = run(["--site", "out", "in"] + layout, self.folder)
                self.assertEqual(result.status, 0, result)
                out = self.path("out")
                pages = tree_size(out)
                print("\n200 help files x 200 topics%s: help files %d bytes, "
                      "site %d bytes (languages.html %d), %.1f times" % (
                          " (lines)" if layout else "", help_size, pages,
                          os.path.getsize(os.path.join(out, "languages.html")),
                          pages / help_size))
                self.assertLess(pages, MOST_GROWTH * help_size)
                self.check_pages(out, lines=bool(layout))
                self.assertGreater(self.assertAllLead(out), 200 * 200)

    def check_pages(self, out, lines):
        russian = read(os.path.join(out, "H000.htm"))
        other = read(os.path.join(out, "H007.htm"))
        # One link per topic, in the page's words, to its entry; the text
        # of a code page 866 file writes them as references.
        all_ru = "Все языки".encode("ascii", "xmlcharrefreplace")
        self.assertIn(b'href="languages.html#g1-t2">' + all_ru + b"</a>",
                      russian)
        self.assertIn(b'href="languages.html#g1-t2">All languages</a>', other)
        for page in (russian, other):
            self.assertNotIn(b'href="H001.htm#T1"', page)
            self.assertEqual(page.count(b'href="languages.html#g1-t'), 200)
        # The panel of FAR's layout: the group on the languages page, once.
        panel = (b'<ul class="langs">\r\n<li><a href="languages.html#g1">'
                 b"All languages</a></li>\r\n</ul>")
        self.assertEqual(other.count(panel), 0 if lines else 1)
        languages = read(os.path.join(out, "languages.html"))
        # Every topic once, in the first file's order, then the last's own;
        # a link per language that has it.
        entries = re.findall(rb'<li id="(g1-t\d+)">(.*?)</li>', languages)
        self.assertEqual([e[0] for e in entries],
                         [b"g1-t%d" % n for n in range(1, 202)])
        self.assertEqual(entries[1][1].count(b"<a "), 200)
        self.assertTrue(entries[-1][1].startswith(
            b'Last: <a href="H199.htm#Last">'), entries[-1])
        self.assertEqual(entries[-1][1].count(b"<a "), 1)
        self.assertTrue(languages.endswith(b"</html>\r\n"))

    def test_a_few_languages_give_the_landed_programs_bytes(self):
        if not os.access(OLD_PROGRAM, os.X_OK):
            self.skipTest("no landed program at " + OLD_PROGRAM)
        # Up to eight other languages nothing changes: no languages page.
        for count in (3, 9):
            for layout in ([], ["--layout", "lines"]):
                with self.subTest(count=count, layout=layout):
                    for folder in ("in", "old", "new"):
                        shutil.rmtree(self.path(folder), ignore_errors=True)
                    write_languages(self.path("in"), count, 20)
                    for program, out in ((OLD_PROGRAM, "old"), (None, "new")):
                        result = run(["--site", out, "in"] + layout,
                                     self.folder, binary=program)
                        self.assertEqual(result.status, 0, result)
                    new = tree_bytes(self.path("new"))
                    self.assertNotIn("languages.html", new)
                    self.assertEqual(new, tree_bytes(self.path("old")))

    def test_ten_languages_link_the_languages_page(self):
        # Nine other languages: the first count beyond the pages' links.
        write_languages(self.path("in"), 10, 3)
        result = run(["--site", "out", "in"], self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("out", "H003.htm"))
        self.assertEqual(page.count(b'href="languages.html#g1-t'), 3)
        self.assertNotIn(b'href="H004.htm#', page)
        self.assertGreater(self.assertAllLead(self.path("out")), 30)


class LanguagesPageFailureTest(FolderTest):
    """Every call of the run failing in turn: the run ends with the failure
    line and the code, or with the whole site; the help files never
    change, and the languages page is the whole new page or absent."""
    snapshot = e2e_site.FaultSweepTest.snapshot

    def test_every_call_failing_in_turn(self):
        write_languages(self.path("in"), 10, 2)
        arguments = ["--site", "out", "in", "--jobs", "1"]
        tree = self.snapshot("in")
        normal = run_faulty(arguments, self.folder, trace=True)
        self.assertEqual(normal.status, 0, normal)
        calls = [line.split(b" ", 1)[1].decode()
                 for line in normal.stderr.splitlines()]
        site = self.snapshot("out")
        page = site[os.path.join("out", "languages.html")]
        for k, call in enumerate(calls, 1):
            shutil.rmtree(self.path("out"), ignore_errors=True)
            result = run_faulty(arguments, self.folder, fail=(k, 5))
            with self.subTest(k=k, call=call):
                self.assertIn(result.status, (0, 5), result)
                written = self.snapshot("out")
                if result.status == 5:
                    self.assertIn(b"Runtime error 5 at ", result.stderr)
                    # The page of the pages written, whole.
                    made = written.get(os.path.join("out", "languages.html"))
                    if made is not None:
                        self.assertTrue(made.startswith(page[:200]))
                        self.assertTrue(made.endswith(b"</html>\r\n"))
                        self.assertEqual(made.count(b"<section "), 1)
                else:
                    self.assertEqual(written, site)
                self.assertEqual(self.snapshot("in"), tree)
        # The languages page is made, renamed into place, swept too.
        self.assertGreater(len(calls), 50)


if __name__ == "__main__":
    main()
