#!/usr/bin/env python3
"""Writes a help file of about 2.5 MB, a page of many write buffers, with
every kind of markup: usage make_large_help.py FILE."""
import sys

with open(sys.argv[1], "wb") as f:
    f.write(b".Options CtrlColorChar=\\\r\n@Contents\r\n$Title\r\n\r\n")
    for topic in range(2000):
        f.write(b"@T%d\r\n$ #Topic %d#\r\n\r\n" % (topic, topic))
        f.write(b"Text with ~a link~@Contents@, #highlight#, \\1Fcolour\\- "
                b"and <escapes> & \"quotes\".\r\n" * 20)
