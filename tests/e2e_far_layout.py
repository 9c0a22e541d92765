"""FAR's layout through the real binary: small help files converted with
--layout far --width 78 give exactly FAR's rows (the header's and the
body's, tags stripped), and the layout options' errors give the usage
screen."""

import html
import os
import re

from e2e_support import FolderTest, main, run, write

ROWS = re.compile(rb"<pre class=\"rows\">(?:\r?\n)?(.*?)</pre>", re.S)
HEADER = re.compile(rb"<div class=\"top1\"><pre>(?:\r?\n)?(.*?)</pre>", re.S)
TAG = re.compile(r"<[^>]*>")


def text(fragment):
    return html.unescape(TAG.sub("", fragment.decode("cp866")
                                 .replace("\r\n", "\n")))


def screen(page):
    """Each topic's header rows, prefixed "$", then its body rows."""
    rows = []
    for topic in page.split(b'<div class="topic">')[1:]:
        header = HEADER.search(topic)
        if header:
            rows += ["$" + row for row in text(header.group(1)).split("\n")]
        body = ROWS.search(topic)
        if body:
            rows += text(body.group(1)).rstrip("\n").split("\n")
    return rows


LONG = ("one two three four five six seven eight nine ten eleven twelve "
        "thirteen fourteen fifteen")


class FarRowsTest(FolderTest):
    def test_rows_on_a_canvas_of_78(self):
        cases = [
            ("a column-0 line joins, an indented one starts a paragraph",
             ["@T", "   First", "goes on.", "  Second"],
             ["   First goes on.", "  Second"]),
            ("cut at the last blank that fits, continuation at column 1",
             ["@T", LONG + " " + LONG],
             ["one two three four five six seven eight nine ten eleven "
              "twelve thirteen",
              " fourteen fifteen one two three four five six seven eight "
              "nine ten eleven",
              " twelve thirteen fourteen fifteen"]),
            ("#drag and / drop#: a literal # and a highlight",
             ["@T", "Text", "#drag and", "drop#"],
             ["Text #drag and drop"]),
            ("a split link is one link",
             ["@T", "See ~host configuration", "dialog~@B@ now.", "@B"],
             ["See host configuration dialog now."]),
            ("@- rows stand whole; @+ joins again",
             ["@T", "@-", "  " + LONG + " " + LONG, "@+", "a", "b"],
             ["  " + LONG + " " + LONG, "a b"]),
            ("a hanging indent, taken from the line after",
             [".Options CtrlStartPosChar=^<wrap>", "@T", "  -x " + LONG,
              "  -y   ^<wrap>z", "", "  -w " + LONG],
             ["  -x one two three four five six seven eight nine ten eleven"
              " twelve thirteen",
              "       fourteen fifteen", "  -y   z", "",
              "  -w one two three four five six seven eight nine ten eleven"
              " twelve thirteen",
              " fourteen fifteen"]),
            ("centred at (78 - L) / 2; a joined ^ is text",
             ["@T", "^Centred", "", "Text", "^joined"],
             [" " * 35 + "Centred", "", "Text ^joined"]),
            ("a header, and the empty line after it is a row",
             ["@T", "$ #Title#", "", "Text"],
             ["$ Title", "", "Text"]),
            ("@=: a blank, 76 characters, a blank",
             ["@T", "@=*"], [" " + "*" * 76 + " "]),
            ("every character as written, the console's default colour",
             [".Options CtrlColorChar=\\", "@T",
              "\\(800000:800000) C:\\> \\- &nbsp;"],
             [" C:\\>  &nbsp;"]),
        ]
        for what, lines, rows in cases:
            with self.subTest(what):
                write(self.path("t.hlf"), ("\r\n".join(lines) + "\r\n")
                      .encode("cp866"))
                result = run(["--layout", "far", "--width", "78", "t.hlf",
                              "-"], self.folder)
                self.assertEqual(result.status, 0, result)
                self.assertEqual(screen(result.stdout), rows)

    def test_the_default_colour_paints_nothing(self):
        write(self.path("t.hlf"),
              b".Options CtrlColorChar=\\\r\n@T\r\n\\(800000:800000) C:\\> \r\n")
        for layout in (["--layout", "far"], []):
            with self.subTest(layout=layout):
                result = run(layout + ["t.hlf", "-"], self.folder)
                self.assertEqual(result.status, 0, result)
                self.assertIn(b" C:\\&gt;", result.stdout)
                self.assertNotIn(b"<span style", result.stdout)

    def test_lower_case_colour_digits_keep_their_colour(self):
        # An HTML5 page matches class names with their letter case: the
        # class is written as the page's rule names it.
        write(self.path("t.hlf"),
              b".Options CtrlColorChar=\\\r\n@T\r\n\\e0yellow\\-\r\n")
        result = run(["--layout", "far", "t.hlf", "-"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertIn(b"<span class=cE0>yellow</span>", result.stdout)
        self.assertIn(b".cE0 { background-color: #FFFF00}", result.stdout)

    def test_layout_options_that_cannot_be_met(self):
        write(self.path("t.hlf"), b"@T\r\nText\r\n")
        for arguments in (["--layout", "wide"], ["--width", "19"],
                          ["--width", "x"], ["--layout", "lines", "--width",
                                             "40"], ["--layout"]):
            with self.subTest(arguments=arguments):
                result = run(arguments + ["t.hlf", "t.htm"], self.folder)
                self.assertEqual(result.status, 2, result)
                self.assertFalse(os.path.exists(self.path("t.htm")))


if __name__ == "__main__":
    main()
