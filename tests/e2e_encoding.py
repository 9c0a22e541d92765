"""UTF-8 help files, whole lines and outside addresses through the real
binary: each case gives a help file and checks the page bytes that matter,
the warnings on standard error and the exit status."""

import os

from e2e_support import (FolderTest, cp866, done, main, overlong_warning,
                         read, run, write)

BOM = b"\xef\xbb\xbf"
CP866_META = b"<meta http-equiv=Content-Type content=text/html; charset=cp866>"
UTF8_META = b"<meta http-equiv=Content-Type content=text/html; charset=utf-8>"
TOPIC = b'<a name="T"><span class="top1"></span>\r\n\r\n'
RUSSIAN = "Программа преобразует файл помощи в страницу."


def link(href, text):
    return b'<a class="link1" href="' + href + b'">' + text + b"</a>"


def a(n):
    return b"a" * n


LONG_NAME = b"N" * 300
# 65,535 ASCII bytes and then "Ж", whose two bytes straddle the limit.
STRADDLE = a(65535) + "Ж".encode("utf-8") + b"tail"

# (what, help file, charset line, bytes the page must hold, bytes it must
# not hold, the warning lines on standard error)
CASES = [
    ("UTF-8 with a mark whose first line is a topic",
     BOM + "@Contents\r\n$Заголовок\r\nТекст\r\n".encode("utf-8"),
     UTF8_META,
     [b'<a name="Contents"><span class="top1">' +
      "Заголовок".encode("utf-8") + b"</span>", "Текст".encode("utf-8")],
     [BOM], b""),
    ("three marks", BOM * 3 + b"@T\r\nx\r\n", UTF8_META, [TOPIC + b"x"],
     [BOM], b""),
    ("UTF-8 without a mark, Russian",
     ("@T\r\n" + RUSSIAN + "\r\n").encode("utf-8"), UTF8_META,
     [TOPIC + RUSSIAN.encode("utf-8")], [], b""),
    ("valid UTF-8 but for its last byte",
     ("@T\r\n" + RUSSIAN).encode("utf-8") + b"\xd0", CP866_META,
     [TOPIC + RUSSIAN.encode("utf-8") + b"\xd0"], [], b""),
    ("an overlong form", b"@T\r\n\xc0\xaf and \xd0\x96", CP866_META,
     [TOPIC + b"\xc0\xaf and \xd0\x96"], [], b""),
    ("a mark in the middle of a line", b"@T\r\nx" + BOM + b"y\r\n",
     UTF8_META, [TOPIC + b"x" + BOM + b"y"], [], b""),
    ("ASCII", b"@T\r\nplain\r\n", CP866_META, [TOPIC + b"plain"], [], b""),
    ("300 characters and a link at the end",
     b"@T\r\n" + a(290) + b"~l~@Tgt@\r\n@Tgt\r\n", CP866_META,
     [a(290) + link(b"#Tgt", b"l")], [], b""),
    ("250 characters holding ten <",
     b"@T\r\n" + a(240) + b"<" * 10 + b"\r\nEnd", CP866_META,
     [a(240) + b"&lt;" * 10 + b"\r\n"], [b"&l\r\n"], b""),
    # A name over 255 bytes is too long for an anchor: it and the link to it
    # go by the topic's number.
    ("a topic name of 300 characters and a link to it",
     b"@" + LONG_NAME + b"\r\n~go~@" + LONG_NAME + b"@\r\n", CP866_META,
     [b'<a name="topic-1">', link(b"#topic-1", b"go")], [LONG_NAME],
     b""),
    ("a topic name of 255 characters keeps its anchor",
     b"@" + LONG_NAME[:255] + b"\r\n~go~@" + LONG_NAME[:255] + b"@\r\n",
     CP866_META,
     [b'<a name="' + LONG_NAME[:255] + b'">',
      link(b"#" + LONG_NAME[:255], b"go")], [b"topic-1"], b""),
    ("a line of 70,000 bytes",
     b"@T\r\nfirst\r\n" + a(70000) + b"\r\nlast", CP866_META,
     [TOPIC + b"first\r\n" + a(65536) + b"\r\nlast"], [a(65537)],
     overlong_warning(3)),
    ("a line of 70,000 bytes in UTF-8, cut inside a character",
     BOM + b"@T\r\n" + STRADDLE + b"\r\nlast", UTF8_META,
     [TOPIC + a(65535) + b"\r\nlast"], [a(65535) + b"\xd0"],
     overlong_warning(2)),
    ("https and httpsx",
     b"@T\r\n~s~@https://example.org/@ ~x~@httpsx@\r\n", CP866_META,
     [link(b"https://example.org/", b"s") + b" " + link(b"httpsx", b"x")],
     [b'href="#https'], b""),
]


class EncodingTest(FolderTest):
    def test_cases(self):
        for what, help_bytes, meta, present, absent, warnings in CASES:
            with self.subTest(what=what):
                write(self.path("h.hlf"), help_bytes)
                if os.path.exists(self.path("h.htm")):
                    os.remove(self.path("h.htm"))
                result = run(["h.hlf"], self.folder)
                self.assertEqual(result.status, 0, result)
                self.assertEqual(result.stdout, done(b"h.hlf", b"h.htm"))
                self.assertEqual(result.stderr, warnings)
                page = read(self.path("h.htm"))
                self.assertEqual(page.split(b"\r\n")[2], meta)
                for piece in present:
                    self.assertIn(piece, page)
                for piece in absent:
                    self.assertNotIn(piece, page)
                self.assertEqual(read(self.path("h.hlf")), help_bytes)

    def test_the_title_of_a_utf8_page_is_utf8(self):
        # The argument is code page 866; the file's name on disk is UTF-8.
        write(self.path("Справка.hlf"),
              ("@T\r\n" + RUSSIAN + "\r\n").encode("utf-8"))
        result = run([cp866("Справка")], self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("Справка.htm"))
        self.assertIn(b"<TITLE>" + "Справка".encode("utf-8") + b"</TITLE>",
                      page)

    def test_a_utf8_page_differs_in_two_places_only(self):
        """The same bytes as a UTF-8 and as a code page 866 help file: a
        mark makes the one, a stray byte that is not UTF-8 the other."""
        text = ("@T\r\n$Т\r\n" + RUSSIAN + " ~ссылка~@T@\r\n").encode("utf-8")
        write(self.path("u.hlf"), BOM + text + b"end")
        write(self.path("c.hlf"), text + b"end\xff")
        for name in ("u.hlf", "c.hlf"):
            self.assertEqual(run([name], self.folder).status, 0)
        utf8 = read(self.path("u.htm"))
        code_page = read(self.path("c.htm"))
        self.assertEqual(
            utf8.replace(UTF8_META, CP866_META).replace(b"<TITLE>u.hlf",
                                                        b"<TITLE>c.hlf"),
            code_page.replace(b"\xff", b""))


if __name__ == "__main__":
    main()
