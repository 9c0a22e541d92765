"""Every internal link of a page leads to an anchor of that page: the
examples and many random help files, converted by the real binary, have
for each href="#X" an anchor name="X"."""

import os
import random
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_support  # noqa: E402
from e2e_support import FolderTest, read, run, write  # noqa: E402

HREF = re.compile(rb'<a class="link1" href="#([^"]*)"')
NAME = re.compile(rb'<a name="([^"]*)"')

# Pieces of help files that make links of every kind: to topics that exist,
# in another letter case, through aliases, to far2l anchors, to nothing.
PIECES = [b"@Contents\r\n", b"@Keys\r\n", b"@keys\r\n", b"@Other \r\n",
          b"@\xd0\x96\xd1\x83\xd0\xba\r\n", b"@\x86\xe3\xaa\r\n",
          b"@Old=Keys\r\n", b"@Lost=Nowhere\r\n", b"@??here\r\n", b"$Title\r\n",
          b"~a~@Keys@", b"~b~@KEYS@", b"~c~@old@", b"~d~@Nowhere@", b"~e~@@",
          b"~f~@Other??here@", b"~g~@??here@", b"~h~@\xd0\xb6\xd0\xa3\xd0\x9a@",
          b"~i~@\xa6\xe3\xaa@", b"~j~@:FarTopic@", b"~k~@<Path\\>T@",
          b"~l~@http://x.org/@", b"~~", b"@@", b" text ", b"\r\n", b"#",
          b"\\1F", b"<", b"\"", b"\x01", b"\t"]


class LinksTest(FolderTest):
    def check_page(self, page, what):
        anchors = set(NAME.findall(page))
        for target in HREF.findall(page):
            self.assertIn(target, anchors,
                          "%s: href=\"#%r\" has no anchor" % (what, target))

    def convert(self, help_bytes):
        write(self.path("h.hlf"), help_bytes)
        if os.path.exists(self.path("h.htm")):
            os.remove(self.path("h.htm"))
        result = run(["h.hlf", "h.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        return read(self.path("h.htm"))

    def test_the_examples(self):
        folder = os.path.join(e2e_support.OPTIONS.source, "examples")
        for name in sorted(os.listdir(folder)):
            if name.lower().endswith(".hlf"):
                with self.subTest(name=name):
                    self.check_page(
                        self.convert(read(os.path.join(folder, name))), name)

    def test_random_help_files(self):
        generator = random.Random(20261225)
        for round_ in range(300):
            parts = [b".Options CtrlColorChar=\\\r\n"]
            if round_ % 2:
                parts.insert(0, b"\xef\xbb\xbf")  # some files in UTF-8
            parts += [generator.choice(PIECES)
                      for _ in range(generator.randint(1, 60))]
            help_bytes = b"".join(parts)
            with self.subTest(round=round_):
                page = self.convert(help_bytes)
                # A file with no topic has no anchor to lead to at all.
                if NAME.search(page):
                    self.check_page(page, "round %d" % round_)


if __name__ == "__main__":
    e2e_support.main()
