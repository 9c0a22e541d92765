"""Output bounded by the input and no control byte sent, through the real
binary: a topic name of 65,000 characters that 32,700 links fall back to, a
folder of many languages, a help file whose names hold escape sequences."""

import os
import re
import shutil

from e2e_support import EOL
from e2e_support import FolderTest, main, peak_kilobytes, read, run
import e2e_support


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    e2e_support.write(path, data)

LONG_NAME_FILE = (b"@" + b"N" * 65000 + b"\n$t\n"
                  + (b"~a~@b@" * 10900 + b"\n") * 3)
ESCAPES = b"@Contents\n~x~@M\x1b]0;PWNED\x07@\n"
# Every control byte but TAB, LF and CR, which are whitespace in a page.
CONTROL = re.compile(rb"[\x00-\x08\x0b\x0c\x0e-\x1f\x7f]")


class LongNameTest(FolderTest):
    def test_the_long_name_file_gives_small_pages_in_little_memory(self):
        write(self.path("in", "amp.hlf"), LONG_NAME_FILE)
        result = run(["in/amp.hlf", "amp.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("amp.htm"))
        self.assertLess(len(page), 2 * 1024 * 1024)
        self.assertEqual(page.count(b'href="#topic-1"'), 32700)
        self.assertNotIn(b"N" * 256, page)
        os.chdir(self.folder)
        # A sanitizer's runtime puts red zones around every allocation and
        # keeps freed memory a while: the bound is the program's own.
        most = (96 if e2e_support.OPTIONS.sanitized else 64) * 1024
        for arguments, status in [(["--check", "in/amp.hlf"], 1),
                                  (["--site", "out", "in"], 0),
                                  (["--site", "out", "in", "--check"], 1)]:
            with self.subTest(arguments=arguments):
                code, peak = peak_kilobytes(arguments)
                self.assertEqual(code, status)
                print("\n  peak memory of %s: %d KiB" % (" ".join(arguments),
                                                       peak))
                self.assertLess(peak, most)
        site_page = read(self.path("out", "amp.htm"))
        self.assertLess(len(site_page), 2 * 1024 * 1024)

    def test_a_link_from_another_file_meets_the_short_anchor(self):
        long_name = b"L" * 300
        write(self.path("in", "A", "A.hlf"),
              b"@Contents\n$A\n\n@" + long_name + b"\n$Long\nx\n")
        write(self.path("in", "B.hlf"),
              b"@Contents\n~go~@<A\\>" + long_name + b"@\n")
        result = run(["--site", "out", "in"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertIn(b'<a name="topic-2">', read(self.path("out", "A", "A.htm")))
        self.assertIn(b'href="A/A.htm#topic-2"',
                      read(self.path("out", "B.htm")))


def languages(folder, count, topics, shared):
    """count help files of one folder, each its own language; each has the
    same topics when shared, else topics of its own."""
    size = 0
    for f in range(count):
        text = b".Language=L%d,Lang%d\n" % (f, f)
        for t in range(topics):
            name = b"T%d" % t if shared else b"F%dT%d" % (f, t)
            text += b"@" + name + b"\n$ " + name + b"\ntext\n"
        write(os.path.join(folder, "H%03d.hlf" % f), text)
        size += len(text)
    return size


class LanguagesTest(FolderTest):
    def test_language_links_stand_once_per_topic_and_other_language(self):
        # Up to eight other languages each topic links each; beyond them
        # one link to the topic's entry on the languages page.
        for count, topics, each in ((9, 40, True), (40, 40, False)):
            with self.subTest(count=count):
                for folder in ("in", "out"):
                    shutil.rmtree(self.path(folder), ignore_errors=True)
                self.check_language_links(count, topics, each)

    def check_language_links(self, count, topics, each):
        languages(self.path("in"), count, topics, shared=True)
        # A topic that comes twice gets its language links once.
        with open(self.path("in", "H000.hlf"), "ab") as f:
            f.write(b"@T0\n$ again\ntext\n")
        result = run(["--site", "out", "in"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(os.path.exists(self.path("out", "languages.html")),
                         not each)
        for f in range(count):
            help_size = os.path.getsize(self.path("in", "H%03d.hlf" % f))
            page = read(self.path("out", "H%03d.htm" % f))
            links = re.findall(rb'<a class="link1" href="H\d+\.htm#T\d+">'
                               rb'[^<]*</a>', page)
            shared = re.findall(rb'<a class="link1" href="languages\.html'
                                rb'#g1-t\d+">[^<]*</a>', page)
            if each:
                self.assertEqual(len(links), topics * (count - 1))
                self.assertEqual(shared, [])
            else:
                self.assertEqual(links, [])
                self.assertEqual(len(shared), topics)
                links = shared
            # Apart from their blocks and the site's panel and steps, a
            # small multiple of its help file.
            blocks = re.findall(rb'<div class="lang">.*?</div>\r\n', page)
            self.assertEqual(len(blocks), topics)
            self.assertEqual(sum(len(re.findall(rb'<a ', block))
                                 for block in blocks), len(links))
            frame = re.findall(rb'<nav class="side">.*?</nav>'
                               rb'|<nav class="steps">.*?</nav>'
                               rb'|<script>\(function.*?</script>', page, re.S)
            self.assertGreater(len(frame), topics)
            rest = (len(page) - sum(len(block) for block in blocks)
                    - sum(len(part) for part in frame))
            self.assertLess(rest, 2 * help_size + 4096)

    def test_a_missing_translation_is_told_once_per_topic(self):
        languages(self.path("in"), 3, 2, shared=False)
        os.mkdir(self.path("out"))
        # A warning: it fails a strict check only.
        result = run(["--site", "out", "in", "--check"], self.folder)
        self.assertEqual(result.status, 0, result)
        result = run(["--site", "out", "in", "--check", "--strict"],
                     self.folder)
        self.assertEqual(result.status, 1, result)
        lines = [l for l in result.stdout.split(EOL) if b": warning: " in l]
        self.assertEqual(len(lines), 6, result.stdout)
        # In one language of three: that one named, the two others counted.
        self.assertIn(b"in/H000.hlf:2: warning: " + "тема ".encode("cp866")
                      + b'"F0T0"' + " есть только на языках: ".encode(
                          "cp866") + b"Lang0" + "; других языков, где её "
                      "нет: 2".encode("cp866"), lines)
        # In two of three, the one lacking it is named, by the first file
        # that has it alone.
        with open(self.path("in", "H002.hlf"), "ab") as f:
            f.write(b"@F0T0\n$ F0T0\ntext\n")
        result = run(["--site", "out", "in", "--check"], self.folder)
        lines = [l for l in result.stdout.split(EOL) if b'"F0T0"' in l
                 and b": warning: " in l]
        self.assertEqual(lines, [
            b"in/H000.hlf:2: warning: " + "тема ".encode("cp866")
            + b'"F0T0"' + " не переведена: её нет в файле ".encode("cp866")
            + b'"in/H001.hlf" (Lang1)'], result.stdout)

    def test_many_languages_give_a_check_bounded_by_the_input(self):
        """200 languages of 200 topics each, none shared: each topic is
        told once, naming its one language and counting the others, so the
        check is a small multiple of the help files, not of their square."""
        size = languages(self.path("in"), 200, 200, shared=False)
        result = run(["--site", "--check", "in"], self.folder)
        self.assertEqual(result.status, 0, result)
        print("help files: %d bytes; --site --check: %d bytes (%.1f times)"
              % (size, len(result.stdout), len(result.stdout) / size))
        # A note and a warning for each topic of some 20 bytes.
        self.assertLess(len(result.stdout), 12 * size)
        warnings = result.stdout.count(b": warning: ")
        self.assertEqual(warnings, 200 * 200)
        self.assertEqual(result.stdout.count(
            "других языков, где её нет: 199".encode("cp866")), warnings)

    def test_one_missing_translation_keeps_its_text(self):
        languages(self.path("in"), 2, 1, shared=False)
        os.mkdir(self.path("out"))
        result = run(["--site", "out", "in", "--check"], self.folder)
        self.assertIn(b"in/H000.hlf:2: warning: " + "тема ".encode("cp866")
                      + b'"F0T0"' + " не переведена: её нет в файле ".encode(
                          "cp866") + b'"in/H001.hlf" (Lang1)' + EOL,
                      result.stdout)


class ControlBytesTest(FolderTest):
    def test_the_check_prints_no_control_byte(self):
        write(self.path("e.hlf"), ESCAPES)
        write(self.path("in", "e.hlf"), ESCAPES)
        os.mkdir(self.path("out"))
        utf8 = {"LC_ALL": "C.UTF-8"}
        cases = [
            (["--check", "e.hlf"], None, b"M^[]0;PWNED^G"),
            (["--check", "e.hlf"], utf8,
             "M\u2190]0;PWNED\u2022".encode("utf-8")),
            (["--site", "out", "in", "--check"], None, b"M^[]0;PWNED^G"),
        ]
        for arguments, locale, shown in cases:
            with self.subTest(arguments=arguments, locale=locale):
                result = run(arguments, self.folder, locale=locale)
                self.assertEqual(result.status, 1, result)
                self.assertIn(shown, result.stdout)
                self.assertIsNone(CONTROL.search(result.stdout), result)

    def test_index_and_title_hold_no_control_byte(self):
        write(self.path("in", "c\x01.hlf"),
              b"@Cont\x01ents\x1b\n$Ti\x7ftle\x00\x1b\n\nx\n@T\x1bwo\n$x\n")
        result = run(["--site", "out", "in"], self.folder)
        self.assertEqual(result.status, 0, result)
        index = read(self.path("out", "index.html"))
        self.assertIsNone(CONTROL.search(index))
        self.assertIn("Ti&#8962;tle&#8592;".encode(), index)
        # The index's links and the page's anchors meet.
        anchor = "Cont\u263aents\u2190".encode()
        self.assertIn(b'href="c%01.htm#' + anchor + b'"', index)
        page = read(self.path("out", "c\x01.htm"))
        self.assertIn(b'<a name="' + anchor + b'">', page)
        title = re.search(rb"<title>(.*?)</title>", page, re.I).group(1)
        # The plugin's name, its Contents title; no path of the input.
        self.assertEqual(title, b"Ti&#8962;tle&#8592;")


if __name__ == "__main__":
    main()
