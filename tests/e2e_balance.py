"""Every page line stands on its own: the real binary converts the two
sample help files and a few hundred random ones made from a seed, heavy in
markup, and each line of a page's body is followed tag by tag. At the end of
a page line no span and no link opened on it is still open; the one span
allowed to run on is the title span of a topic with several title lines.
So a colour, a highlight or a link can never style the rest of a page.

VELLOMAR_BALANCE_SEED picks another seed; a failure names the seed, the
file's number and the line."""

import os
import random
import re

from e2e_support import FolderTest, main, read, run, write
import e2e_support

FOOT = b"</PRE>\r\n</BODY>\r\n</HTML>\r\n"
SEED = int(os.environ.get("VELLOMAR_BALANCE_SEED", "20261018"))
RANDOM_FILES = 300

# The tags the converter writes: spans (title, centring, highlight, colour
# classes, true-colour styles), links and anchors. Text holds no "<": the
# converter writes the help text's "<" as "&lt;".
TAG = re.compile(rb"<(/?)(span|a)\b([^>]*)>")
TITLE_OPEN = b'<span class="top1">'


def body(page):
    """What the topic pass wrote: the page between its head and its foot."""
    start = page.index(b"<PRE>\r\n") + len(b"<PRE>\r\n")
    if not page.endswith(FOOT):
        raise AssertionError("the page does not end with its foot: %r"
                             % page[-200:])
    return page[start:-len(FOOT)]


def unbalanced_lines(page_body):
    """The page lines at whose end a span or link is still open, or that
    close one they did not open, as (line number, what, line) triples. The
    title span may stay open between the title lines of its topic. A topic's
    anchor, <a name="X"> directly followed by its title span, is never closed
    by design and counts for nothing; <a name="X"></a> is a closed pair."""
    problems = []
    open_tags = []  # (kind, the opening tag), innermost last
    lines = page_body.split(b"\r\n")
    for number, line in enumerate(lines, 1):
        for match in TAG.finditer(line):
            closing, kind, _ = match.groups()
            tag = match.group(0)
            if kind == b"a" and not closing and tag.startswith(b"<a name="):
                rest = line[match.end():]
                if not rest.startswith(b"</a>") and \
                        not rest.startswith(TITLE_OPEN):
                    problems.append((number, "an anchor that neither closes "
                                     "nor opens a title", line))
                if rest.startswith(TITLE_OPEN):
                    continue
            if not closing:
                open_tags.append((kind, tag))
            elif not open_tags or open_tags[-1][0] != kind:
                problems.append((number, "a closing </%s> with no %s open"
                                 % (kind.decode(), kind.decode()), line))
            else:
                open_tags.pop()
        still = [tag for _, tag in open_tags]
        last = number == len(lines)
        if still == [TITLE_OPEN] and not last:
            continue
        if still:
            problems.append((number, "open at the line's end: " +
                             b" ".join(still).decode("latin-1"), line))
            open_tags = []
    return problems


# Pieces of help text, heavy in markup. The marker is "\" unless a file
# names another.
WORDS = [b"text", b"FAR", b"help", b"line", b"a", b"of", b"the", b"Vellomar",
         b"\xa2\xe0\xa5\xac\xef", b"\x8f\xe0\xa8\xac\xa5\xe0", b"x < y",
         b'"q"', b"&amp;", b"50%", b"a@b", b"c:\\dir"]


def colour_code(generator, marker):
    digits = b"0123456789ABCDEFabcdef"
    return marker + bytes([generator.choice(digits), generator.choice(digits)])


def true_colour(generator, marker):
    parts = [generator.choice([b"", b"T0", b"TFFFFFF", b"T00ff00", b"E", b"1",
                               b"1F", b"TG", b"x"])
             for _ in range(generator.randint(1, 5))]
    closing = b")" if generator.random() < 0.9 else b""
    return marker + b"(" + b":".join(parts) + closing


def link(generator):
    text = generator.choice([b"see", b"the topic", b"~~x", b"a##b", b"\\1Fc"])
    target = generator.choice([b"Contents", b"T1", b"T2", b"http://x.org/",
                               b"Alias.One", b"T1??here", b""])
    form = generator.random()
    if form < 0.8:
        return b"~" + text + b"~@" + target + b"@"
    if form < 0.9:
        return b"~" + text + b"~@" + target  # no closing "@"
    return b"~" + text  # no partner at all


def text_line(generator, marker):
    pieces = []
    if generator.random() < 0.15:
        pieces.append(b"^")
    for _ in range(generator.randint(0, 9)):
        choice = generator.random()
        if choice < 0.30:
            pieces.append(generator.choice(WORDS))
        elif choice < 0.47:
            pieces.append(colour_code(generator, marker))
        elif choice < 0.57:
            pieces.append(marker + b"-")
        elif choice < 0.67:
            pieces.append(b"#")
        elif choice < 0.75:
            pieces.append(link(generator))
        elif choice < 0.80:
            pieces.append(true_colour(generator, marker))
        elif choice < 0.84:
            pieces.append(generator.choice([b"##", b"~~", b"@@", b"\\\\"]))
        elif choice < 0.88:
            pieces.append(b"\t")
        elif choice < 0.92:
            pieces.append(bytes([generator.choice(b"\x01\x07\x10\x18\x19"
                                                  b"\x1a\x1b\x1f\x7f")]))
        elif choice < 0.95:
            pieces.append(b"^<wrap>")
        else:
            pieces.append(b" " * generator.randint(1, 4))
    return b" ".join(pieces) if generator.random() < 0.7 else b"".join(pieces)


def special_line(generator, marker):
    choice = generator.random()
    if choice < 0.15:
        return b"@=" + generator.choice([b"", b"*", b"-", b"<", b"\x10", b" "])
    if choice < 0.30:
        return b"@??" + generator.choice([b"here", b"there", b"a b", b""])
    if choice < 0.45:
        return generator.choice([b"@Alias.One=Contents", b"@A=T1", b"@B=T2 ",
                                 b"@x y=T1", b"@=T1"])
    if choice < 0.55:
        return b"<!Macro:" + generator.choice([b"Editor!>", b"Shell!>"])
    if choice < 0.70:
        return generator.choice([b"@+", b"@-"])
    return b""


def topic_line(generator, number):
    name = generator.choice([b"Contents", b"T1", b"T2", b"Topic %d" % number,
                             b"Tables \t", b"x<y"])
    return b"@" + name


def random_help_file(generator):
    marker = generator.choice([b"\\"] * 6 + [b"#", b";", b"%", b"~"])
    lines = []
    if generator.random() < 0.9:
        lines.append(b".Options CtrlColorChar=" + marker)
    if generator.random() < 0.4:
        lines.append(b".Options TabSize=" +
                     generator.choice([b"4", b"0", b" 4", b"16", b"x"]))
    if generator.random() < 0.3:
        lines.append(b".Options CtrlStartPosChar=" +
                     generator.choice([b"^<wrap>", b"|", b"\xb3"]))
    for _ in range(generator.randint(0, 3)):
        lines.append(special_line(generator, marker))
    for number in range(generator.randint(0, 6)):
        lines.append(topic_line(generator, number))
        for _ in range(generator.choice([0, 1, 1, 2, 3])):
            lines.append(b"$" + text_line(generator, marker))
            if generator.random() < 0.1:
                lines.append(special_line(generator, marker))
        for _ in range(generator.randint(0, 12)):
            if generator.random() < 0.25:
                lines.append(special_line(generator, marker))
            else:
                lines.append(text_line(generator, marker))
    if lines and generator.random() < 0.3:
        lines.append(generator.choice([
            b"@end", b"$last title", b"@=", b"@??last", b"@X=T1", b"last"]))
    ending = generator.choice([b"\r\n", b"\r\n", b"", b"\r\n\x1a"])
    help_bytes = b"\r\n".join(lines) + ending
    if generator.random() < 0.1:
        # A SUB inside the text is a character like any other.
        at = generator.randint(0, len(help_bytes))
        help_bytes = help_bytes[:at] + b"\x1a" + help_bytes[at:]
    return help_bytes


# Pages, or their bodies, with the problem the check must find.
BROKEN = [
    ("a colour span open at a line's end", b"<span class=c1F>x\r\ny",
     [1]),
    ("a highlight open at the last line's end",
     b'a\r\n<span class="high1">b', [2]),
    ("a link open at a line's end", b'<a class="link1" href="#x">x\r\n</a>',
     [1, 2]),
    ("a closing tag with nothing open", b"x</span>\r\n", [1]),
    ("the title span open after the body's last line",
     b'<a name="T"><span class="top1">A\r\nB', [2]),
    ("a true-colour span open",
     b'<span style="color:#00FF00">x\r\n', [1]),
    ("a colour span inside a title left open between its lines",
     b'<a name="T"><span class="top1"><span class=c1F>A\r\nB</span></span>',
     [1, 2]),
]

BALANCED = [
    ("a title over two lines", b'<a name="T"><span class="top1">A\r\n'
     b'B</span>\r\n\r\ntext'),
    ("a far2l anchor and a closed colour",
     b'<a name="T??a"></a><span class=c1F>x</span>\r\n'),
    ("a centred line with its spans",
     b'<span class="center1"><span class=c1F>x</span></span>'),
]


class BalanceTest(FolderTest):
    def convert(self, help_bytes):
        """The page, written to standard output."""
        write(self.path("h.hlf"), help_bytes)
        result = run(["h.hlf", "-"], self.folder)
        self.assertEqual(result.status, 0, result)
        return result.stdout

    def test_the_check_finds_each_fault(self):
        for what, page_body, lines in BROKEN:
            with self.subTest(what=what):
                found = sorted({number for number, _, _ in
                                unbalanced_lines(page_body)})
                self.assertEqual(found, lines)
        for what, page_body in BALANCED:
            with self.subTest(what=what):
                self.assertEqual(unbalanced_lines(page_body), [])

    def test_sample_pages(self):
        for name in ("Sample.hlf", "Sample-utf8.hlf"):
            with self.subTest(example=name):
                help_bytes = read(os.path.join(e2e_support.OPTIONS.source,
                                               "examples", name))
                page = self.convert(help_bytes)
                self.assertEqual(unbalanced_lines(body(page)), [])

    def test_carried_colours_close_at_each_line(self):
        # What a help file of today writes: a heading's colour ended on the
        # next line, a highlight left open, a colour into a centred line.
        help_bytes = (b".Options CtrlColorChar=\\\r\n@Contents\r\n"
                      b"$\\0F Heading\r\n\\-\r\n#open\r\n\\1Fa\r\n^b\r\n"
                      b"c\\-\r\nplain\r\n")
        page_body = body(self.convert(help_bytes))
        self.assertEqual(unbalanced_lines(page_body), [], page_body)
        self.assertEqual(page_body.count(b"<span"),
                         page_body.count(b"</span>"), page_body)

    def test_random_help_files(self):
        generator = random.Random(SEED)
        failures = []
        for number in range(RANDOM_FILES):
            help_bytes = random_help_file(generator)
            page = self.convert(help_bytes)
            problems = unbalanced_lines(body(page))
            if problems:
                line, what, text = problems[0]
                failures.append(
                    "file %d (seed %d): page line %d: %s: %r\n  help file: %r"
                    % (number, SEED, line, what, text[:160],
                       help_bytes[:400]))
        if failures:
            self.fail("%d of %d pages have unbalanced lines; the first:\n%s"
                      % (len(failures), RANDOM_FILES,
                         "\n".join(failures[:3])))


if __name__ == "__main__":
    main()
