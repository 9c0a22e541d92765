"""Whole pages through the real binary, byte for byte: the sample help
file against its golden page, the eleven-line help file, and a style sheet
with its generated colour rules."""

import os
import re

from e2e_support import FolderTest, done, main, read, run, write
import e2e_support

def golden(name):
    return read(os.path.join(e2e_support.OPTIONS.source, "tests", "golden",
                             name))


def head(title, rules=b""):
    """The page head for a title and the generated colour rules, as the
    golden page of an empty help file has it."""
    page = golden("Empty.expected.htm")
    before, rest = page.split(b"<TITLE>Empty.hlf</TITLE>\r\n")
    style, after = rest.split(b"-->\r\n")
    after = after[:after.index(b"<PRE>\r\n") + 7]
    return (before + b"<TITLE>" + title + b"</TITLE>\r\n" + style + rules +
            b"-->\r\n" + after)


class PageTest(FolderTest):
    def test_sample_matches_its_golden_page(self):
        source = e2e_support.OPTIONS.source
        page = self.path("Sample.htm")
        result = run(["examples/Sample.hlf", page], source)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout,
                         done(b"examples/Sample.hlf", os.fsencode(page)))
        self.assertEqual(read(page), golden("Sample.expected.htm"))

    def test_utf8_sample_matches_its_golden_page(self):
        source = e2e_support.OPTIONS.source
        page = self.path("Sample-utf8.htm")
        result = run(["examples/Sample-utf8.hlf", page], source)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(read(page), golden("Sample-utf8.expected.htm"))

    def test_every_internal_link_of_the_sample_has_its_anchor(self):
        expected = golden("Sample.expected.htm")
        anchors = set(re.findall(rb'<a name="([^"]*)">', expected))
        targets = set(re.findall(rb'<a class="link1" href="#([^"]*)">',
                                 expected))
        self.assertGreaterEqual(len(anchors), 5)
        self.assertTrue(targets)
        self.assertEqual(targets - anchors, set())
        # One preformatted block holds the whole text.
        self.assertEqual(expected.count(b"<PRE>"), 1)
        self.assertEqual(expected.count(b"</PRE>"), 1)

    def test_eleven_line_help_file(self):
        lines = [b".Options CtrlColorChar=\\", b"", b"@Contents",
                 b"$ #First topic#", b"", b"This is the text.", b"@-", b"",
                 b"@Next", b"$Second topic", b"End."]
        write(self.path("RarEze.hlf"), b"".join(l + b"\r\n" for l in lines))
        result = run(["RarEze"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout, done(b"RarEze.hlf", b"RarEze.htm"))
        self.assertEqual(read(self.path("RarEze.htm")), head(b"RarEze") + (
            b'<a name="Contents"><span class="top1">First topic</span>\r\n'
            b"\r\n"
            b"This is the text.\r\n"
            b"\r\n"
            b'<a name="Next"><span class="top1">Second topic</span>\r\n'
            b"\r\n"
            b"End.</PRE>\r\n"
            b"</BODY>\r\n"
            b"</HTML>\r\n"))

    def test_style_sheet_with_three_pairs(self):
        write(self.path("c.hlf"),
              b".Options CtrlColorChar=\\\r\n@T\r\n\\1Fa\\70b\\1ec\r\n")
        result = run(["c.hlf", "c.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("c.htm"))
        self.assertTrue(page.startswith(head(b"c.hlf", (
            b".c1E, .c1F { background-color: #000099}\r\n"
            b".c70 { background-color: #CCCCCC}\r\n"
            b".c70 { color: #000000}\r\n"
            b".c1E { color: #FFFF00}\r\n"
            b".c1F { color: #FFFFFF}\r\n"))), page[:1200])
        self.assertTrue(page.endswith(
            b"<span class=c1F>a</span><span class=c70>b</span><span class=c1e>c"
            b"</span></PRE>\r\n</BODY>\r\n</HTML>\r\n"), page[-200:])

    def test_title_is_the_argument_as_typed(self):
        """The argument before ".hlf" is added, its path kept, escaped like
        all text of the page."""
        os.mkdir(self.path("dir"))
        write(self.path("dir", "A&B.hlf"), b"x")
        result = run(["dir/A&B"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertTrue(read(self.path("dir", "A&B.htm")).startswith(
            head(b"dir/A&amp;B")))


if __name__ == "__main__":
    main()
