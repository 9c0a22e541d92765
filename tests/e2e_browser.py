"""Pages of the real binary as a browser reads them: headless Chromium loads
each page with a script appended after its last byte, and the script
reports, from the page's own DOM and computed styles, whether

- encoding: the declared encoding is the one the browser uses and a known
  Cyrillic sentence reads back as written (wrapped or not);
- links: every internal link names an existing anchor;
- colours: every colour span has the palette's colours for its two digits;
- styles: titles, highlighted and centred text have their styles;
- pre: the whole text is inside exactly one preformatted block;
- fixed_width: that block is set in a fixed-width font.

The example style sheet examples/custom.css, put beside a page (which links
custom.css), must restyle it as its rules say, dark, and leave every check
but the page's own colours passing.

A help file written for reading shows, in a window 800 pixels wide, that

- carried_end: a colour carried to the next line is there, and the text
  after its colour end has the page's own colour and no background;
- glyphs: control bytes show as code page 866's glyphs (the arrows);
- wrap: a line far wider than the window wraps within it.

A table of deliberate breakages of each page shows that each check fails
when, and only when, its own part of the page is wrong.

A site of many help files (tests/e2e_site.py's fixture), served over HTTP
as a web server would serve it, is walked as a reader walks it: the index,
a plugin's page from there, a link into the other plugin's help file, and
from there the language link to the same topic in Russian. Its index's
search box, from that server and from file://, finds the topics of a word
typed into it, titles first, and its first result opens at its anchor.

Chromium is found on PATH or through VELLOMAR_CHROMIUM; without it every
test is skipped."""

import base64
import functools
import http.server
import json
import os
import pathlib
import re
import shutil
import subprocess
import tempfile
import threading
import unittest

from chromium_pipe import Chromium
from e2e_support import FolderTest, main, read, run, write
import e2e_site
import e2e_support

CHECKS = ("encoding", "links", "colours", "styles", "pre", "fixed_width")

SENTENCE = "Программа Vellomar преобразует файл помощи FAR в страницу HTML."

# The sixteen colours of a colour code's digits, as computed styles give them.
PALETTE_HEX = {
    "0": "000000", "1": "000099", "2": "009900", "3": "009999",
    "4": "990000", "5": "990099", "6": "666600", "7": "CCCCCC",
    "8": "999999", "9": "0000FF", "A": "00FF00", "B": "00FFFF",
    "C": "FF0000", "D": "FF00FF", "E": "FFFF00", "F": "FFFFFF",
}
PALETTE = {digit: "rgb(%d, %d, %d)" % tuple(int(h[i:i + 2], 16)
                                            for i in (0, 2, 4))
           for digit, h in PALETTE_HEX.items()}

STYLES = {
    "top1": {"fontWeight": "700", "color": "rgb(0, 0, 102)",
             "fontFamily": "Tahoma, Arial, sans-serif"},
    "high1": {"fontWeight": "700", "color": "rgb(0, 0, 0)"},
    "center1": {"textAlign": "left", "fontWeight": "700"},
}

# The frame of a checking script: the results by check and fail(); and,
# for a script whose own checks run in a try, the end that writes the
# results into the pre the test reads back.
CHECKS_START = r"""
<script>
(function (config) {
  var results = {};
  config.checks.forEach(function (name) { results[name] = []; });
  function fail(check, text) {
    if (results[check].length < 20) results[check].push(text);
  }
"""
CHECKS_END = r"""  } catch (e) {
    info.error = String(e && e.stack || e);
  }
  var out = document.createElement("pre");
  out.id = "vellomar-result";
  out.textContent = JSON.stringify({checks: results, info: info}).replace(
      /[^\x20-\x7e]|[<>&]/g, function (c) {
        return "\\u" + ("000" + c.charCodeAt(0).toString(16)).slice(-4);
      });
  document.body.appendChild(out);
})(CONFIG);
</script>
"""

# Appended after the page's last byte, so the page is parsed exactly as the
# program wrote it. ASCII only, since the page may be code page 866 or UTF-8;
# it never contains a closing script tag. The result goes into an element it
# creates last, after every count, as JSON with everything beyond printable
# ASCII and the characters <, > and & escaped, so the dumped DOM carries it
# unchanged.
SCRIPT = CHECKS_START + r"""  function each(list, action) { Array.prototype.forEach.call(list, action); }
  function insideScript(node) {
    for (var n = node.parentNode; n; n = n.parentNode)
      if (n.nodeName === "SCRIPT") return true;
    return false;
  }
  // The text of an element without the text of scripts in it.
  function textOf(root) {
    var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    var parts = [];
    for (var n = walker.nextNode(); n; n = walker.nextNode())
      if (!insideScript(n)) parts.push(n.data);
    return parts.join("");
  }
  function describe(element) {
    var text = "<" + element.nodeName.toLowerCase();
    each(element.attributes, function (a) {
      text += " " + a.name + "=" + JSON.stringify(a.value);
    });
    return text + ">";
  }
  var body = document.body;
  var pres = document.getElementsByTagName("pre");
  var pre = pres[0] || null;
  var info = {characterSet: document.characterSet,
              compatMode: document.compatMode, pres: pres.length,
              computed: {}};
  try {
    // The computed value of each asked property of the first element its
    // selector finds, for the tests to compare.
    config.computed.forEach(function (asked) {
      var element = document.querySelector(asked[0]);
      info.computed[asked[0] + " " + asked[1]] =
          element ? getComputedStyle(element)[asked[1]] : null;
    });
    // encoding
    if (document.characterSet !== config.charset)
      fail("encoding", "characterSet is " + document.characterSet +
           ", not " + config.charset);
    // A sentence may be wrapped: any run of white space counts as one space.
    var pageText = textOf(body).replace(/\s+/g, " ");
    if (pageText.indexOf(config.sentence.replace(/\s+/g, " ")) < 0)
      fail("encoding", "the sentence is not in the text; it begins " +
           JSON.stringify(pageText.slice(0, 60)));

    // links
    var anchors = Object.create(null);
    var anchorCount = 0;
    each(document.querySelectorAll("a[name]"), function (a) {
      anchors[a.getAttribute("name")] = true;
      anchorCount++;
    });
    var internal = 0;
    each(document.querySelectorAll("a.link1"), function (a) {
      var href = a.getAttribute("href");
      if (href === null || href.charAt(0) !== "#") return;
      internal++;
      if (!(href.slice(1) in anchors))
        fail("links", "no anchor named " + JSON.stringify(href.slice(1)));
    });
    if (!internal) fail("links", "no internal links");
    info.anchors = anchorCount;
    info.internalLinks = internal;

    // colours: first digit background, second foreground
    var colourSpans = 0;
    each(document.getElementsByTagName("span"), function (span) {
      var m = /^c([0-9A-Fa-f])([0-9A-Fa-f])$/.exec(span.className);
      if (!m) return;
      colourSpans++;
      var style = getComputedStyle(span);
      var background = config.palette[m[1].toUpperCase()];
      var colour = config.palette[m[2].toUpperCase()];
      if (style.backgroundColor !== background)
        fail("colours", span.className + " background " +
             style.backgroundColor + ", not " + background);
      if (style.color !== colour)
        fail("colours", span.className + " colour " + style.color +
             ", not " + colour);
    });
    if (!colourSpans) fail("colours", "no colour spans");
    info.colourSpans = colourSpans;

    // styles
    Object.keys(config.styles).forEach(function (name) {
      var elements = document.getElementsByClassName(name);
      if (!elements.length) fail("styles", "no element of class " + name);
      var expected = config.styles[name];
      each(elements, function (element) {
        var style = getComputedStyle(element);
        Object.keys(expected).forEach(function (property) {
          if (style[property] !== expected[property])
            fail("styles", name + " " + property + " is " +
                 JSON.stringify(style[property]) + ", not " +
                 JSON.stringify(expected[property]));
        });
      });
    });

    // pre
    if (pres.length !== 1) {
      fail("pre", pres.length + " pre elements");
    } else {
      // An anchor still open when the pre closes is reopened by the parser
      // for the whitespace after it: an empty copy of an anchor in the pre.
      var reopened = function (element) {
        if (element.nodeName !== "A" || !element.hasAttribute("name") ||
            element.attributes.length !== 1 || /\S/.test(textOf(element)))
          return false;
        var name = element.getAttribute("name");
        var found = false;
        each(pre.querySelectorAll("a[name]"), function (a) {
          if (a.getAttribute("name") === name) found = true;
        });
        return found;
      };
      each(body.querySelectorAll("a, span"), function (element) {
        if (!pre.contains(element) && !reopened(element))
          fail("pre", describe(element) + " outside the pre");
      });
      var walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT);
      for (var n = walker.nextNode(); n; n = walker.nextNode())
        if (!pre.contains(n) && !insideScript(n) && /\S/.test(n.data))
          fail("pre", "text outside the pre: " +
               JSON.stringify(n.data.slice(0, 60)));
    }

    // fixed_width, measured last: the probe is a span of its own
    var target = pre || body;
    var probe = document.createElement("span");
    target.appendChild(probe);
    probe.textContent = new Array(41).join("i");
    var narrow = probe.getBoundingClientRect().width;
    probe.textContent = new Array(41).join("W");
    var wide = probe.getBoundingClientRect().width;
    target.removeChild(probe);
    info.preFont = getComputedStyle(target).fontFamily;
    info.widths = [narrow, wide];
    if (!(narrow > 0) || Math.abs(narrow - wide) > 0.5)
      fail("fixed_width", "40 i measure " + narrow + "px, 40 W " + wide +
           "px in " + info.preFont);
  } catch (e) {
    info.error = String(e && e.stack || e);
  }
  var out = document.createElement("pre");
  out.id = "vellomar-result";
  out.textContent = JSON.stringify({checks: results, info: info}).replace(
      /[^\x20-\x7e]|[<>&]/g, function (c) {
        return "\\u" + ("000" + c.charCodeAt(0).toString(16)).slice(-4);
      });
  body.appendChild(out);
})(CONFIG);
</script>
"""

RESULT = re.compile(rb'<pre id="vellomar-result">([^<]*)</pre>')

READING_CHECKS = ("carried_end", "glyphs", "wrap")

# The colour of "\1F" comes with the next line; its end comes on that line.
READING_HELP = (b".Options CtrlColorChar=\\\r\n@Contents\r\n$Reading\r\n"
                b"\\1Fcoloured line\r\nstill coloured\\- after the end\r\n"
                b"plain line\r\n" + b"long " + b"word " * 150 +
                b"end of the long line\r\n"
                b"Arrows: \x18\x19\x1a\x1b shown\r\n")
ARROWS = "Arrows: \u2191\u2193\u2192\u2190 shown"

# Like SCRIPT, for the reading help file's page.
READING_SCRIPT = CHECKS_START + r"""  var info = {};
  try {
    var pre = document.getElementsByTagName("pre")[0];
    // The text node of the pre that holds piece, and where.
    function find(piece) {
      var walker = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
      for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        var at = n.data.indexOf(piece);
        if (at >= 0) return {node: n, at: at};
      }
      return null;
    }
    var preStyle = getComputedStyle(pre);

    // carried_end
    var carried = find("still coloured");
    if (!carried) {
      fail("carried_end", "no carried text");
    } else {
      var style = getComputedStyle(carried.node.parentNode);
      if (style.color !== config.white ||
          style.backgroundColor !== config.blue)
        fail("carried_end", "the carried text is " + style.color + " on " +
             style.backgroundColor);
    }
    var after = find(" after the end");
    if (!after) {
      fail("carried_end", "no text after the colour end");
    } else {
      var parent = after.node.parentNode;
      info.afterParent = parent.nodeName;
      if (getComputedStyle(parent).color !== preStyle.color)
        fail("carried_end", "the text after the end is " +
             getComputedStyle(parent).color + ", the page's " +
             preStyle.color);
      for (var e = parent; e && e !== pre.parentNode; e = e.parentNode) {
        var background = getComputedStyle(e).backgroundColor;
        if (background !== "rgba(0, 0, 0, 0)")
          fail("carried_end", "the text after the end stands on " +
               background + " of a " + e.nodeName);
      }
    }

    // glyphs
    if (!find(config.arrows))
      fail("glyphs", "no line " + JSON.stringify(config.arrows));

    // wrap: the long line against one line's height and the window
    var plain = find("plain line");
    var start = find("long word");
    var end = find("end of the long line");
    if (!plain || !start || !end) {
      fail("wrap", "the plain or the long line is missing");
    } else {
      var range = document.createRange();
      range.setStart(plain.node, plain.at);
      range.setEnd(plain.node, plain.at + "plain line".length);
      var one = range.getBoundingClientRect().height;
      range.setStart(start.node, start.at);
      range.setEnd(end.node, end.at + "end of the long line".length);
      var long = range.getBoundingClientRect();
      var width = document.documentElement.clientWidth;
      info.wrap = {line: one, height: long.height, right: long.right,
                   window: width};
      if (!(one > 0) || long.height < 2 * one)
        fail("wrap", "the long line is " + long.height + "px high, one line " +
             one + "px");
      if (long.right > width + 0.5)
        fail("wrap", "the long line ends at " + long.right +
             "px, the window at " + width + "px");
    }
""" + CHECKS_END


def chromium():
    # A browser named in VELLOMAR_CHROMIUM is used even when it cannot be
    # run, so that a wrong name fails the tests instead of skipping them.
    named = os.environ.get("VELLOMAR_CHROMIUM")
    if named:
        return shutil.which(named) or named
    return shutil.which("chromium")


def chromium_command(profile, url, size="800,600"):
    command = [chromium(), "--user-data-dir=" + profile, "--headless",
               "--disable-gpu", "--no-first-run", "--window-size=" + size,
               "--disable-background-networking",
               "--disable-component-update", "--disable-sync",
               "--disable-quic"]
    # Chromium's sandbox refuses to start as root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        command.append("--no-sandbox")
    return command + [url]


def script_for(charset, computed):
    config = {"charset": charset, "sentence": SENTENCE, "palette": PALETTE,
              "styles": STYLES, "checks": list(CHECKS),
              "computed": [list(asked) for asked in computed]}
    return SCRIPT.replace("CONFIG", json.dumps(config, ensure_ascii=True))


def reading_script():
    config = {"checks": list(READING_CHECKS), "arrows": ARROWS,
              "white": PALETTE["F"], "blue": PALETTE["1"]}
    return READING_SCRIPT.replace("CONFIG",
                                  json.dumps(config, ensure_ascii=True))


def browse(page, charset, folder, beside=None, computed=(), script=None,
           size="800,600"):
    """Loads the page's bytes with the checking script appended (the
    sample's checks unless another script is given), from a folder that
    holds beside's files too (a name and its bytes each); returns the
    checks' failures (a list of texts for each check) and the facts the
    script recorded, among them info["computed"]["SELECTOR PROPERTY"] for
    each (selector, property) in computed."""
    scratch = tempfile.mkdtemp(prefix="browse-", dir=folder)
    path = os.path.join(scratch, "page.htm")
    script = script or script_for(charset, computed)
    write(path, page + script.encode("ascii"))
    for name, data in (beside or {}).items():
        write(os.path.join(scratch, name), data)
    profile = os.path.join(scratch, "profile")
    os.mkdir(profile)
    completed = subprocess.run(
        chromium_command(profile, pathlib.Path(path).as_uri(), size) +
        ["--dump-dom", "--virtual-time-budget=2000"],
        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
        stderr=subprocess.PIPE, timeout=300)
    shutil.rmtree(scratch, ignore_errors=True)
    found = RESULT.search(completed.stdout)
    if not found:
        raise AssertionError(
            "no result in the dumped DOM (status %d): %r ... %r" % (
                completed.returncode, completed.stdout[-400:],
                completed.stderr[-800:]))
    result = json.loads(found.group(1).decode("ascii"))
    if "error" in result["info"]:
        raise AssertionError("the checking script failed: " +
                             result["info"]["error"])
    return result["checks"], result["info"]


def failed(checks):
    return {name: problems for name, problems in checks.items() if problems}


def sub(old, new):
    def change(page):
        if old not in page:
            raise AssertionError("the page has no %r to break" % old)
        return page.replace(old, new, 1)
    return change


def sub_re(pattern, new):
    def change(page):
        changed, count = re.subn(pattern, new, page, count=1)
        if not count:
            raise AssertionError("the page has no %r to break" % pattern)
        return changed
    return change


# Each breakage of the sample's page and the one check it must fail.
BREAKAGES = [
    ("declared as KOI8-R", "encoding",
     sub(b"charset=cp866>", b"charset=koi8-r>")),
    ("an anchor removed", "links", sub(b'<a name="Outside">', b"")),
    ("a link to a topic that is not there", "links",
     sub(b'href="#Usage"', b'href="#Usage of the program"')),
    ("no internal link left", "links",
     lambda page: page.replace(b'href="#', b'href="other.htm#')),
    ("a wrong colour in a colour rule", "colours",
     sub(b".c2A { color: #00FF00}", b".c2A { color: #00FF01}")),
    ("a wrong background for a lower-case class", "colours",
     sub(b".cE0 { background-color: #FFFF00}",
         b".cE0 { background-color: #FFFF01}")),
    ("a colour rule dropped", "colours",
     sub(b".c77 { color: #CCCCCC}\r\n", b"")),
    ("no colour span left", "colours",
     lambda page: re.sub(rb"<span class=c[0-9A-Fa-f]{2}>", b"<span>", page)),
    ("the title's colour changed", "styles",
     sub(b"font-weight: bold; color: #000066}",
         b"font-weight: bold; color: #000067}")),
    ("the title's family changed", "styles",
     sub(b".top1 { font-family: Tahoma, Arial, sans-serif;",
         b".top1 { font-family: Tahoma, sans-serif;")),
    ("highlighted text not bold", "styles",
     sub(b".high1 { color: #000000; font-weight: bold}",
         b".high1 { color: #000000; font-weight: normal}")),
    ("centred text centred by the browser", "styles",
     sub(b".center1 { text-align: left;", b".center1 { text-align: center;")),
    ("the pre set in a proportional family", "fixed_width",
     sub_re(rb"pre \{ font-family: [^;]*;", b"pre { font-family: serif;")),
    ("text outside the pre", "pre",
     sub(b"</PRE>\r\n", b"</PRE>\r\nstray words\r\n")),
    ("an anchor outside the pre", "pre",
     sub(b"</PRE>\r\n", b'</PRE>\r\n<a name="Elsewhere"></a>\r\n')),
    ("the text in two pre blocks", "pre",
     sub(b'\r\n<a name="Outside">', b'</PRE>\r\n<PRE><a name="Outside">')),
]


# Each breakage of the reading page and the one check it must fail.
READING_BREAKAGES = [
    ("the carried colour left open past its end", "carried_end",
     sub(b"still coloured</span> after", b"still coloured after")),
    ("the carried colour not carried", "carried_end",
     sub(b"<span class=c1F>still coloured", b"still coloured")),
    ("an arrow written as its raw byte", "glyphs", sub(b"&#8593;", b"\x18")),
    ("the pre not wrapping", "wrap", sub(b"; white-space: pre-wrap}", b"}")),
]


def css_colours(text):
    """The colour declarations of a plain style sheet as (selector, computed
    style property, value as computed styles give it); selectors with a
    pseudo-class (a:visited) are left out, since a page cannot query them."""
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    colours = []
    for selectors, block in re.findall(r"([^{}]+)\{([^}]*)\}", text):
        for declaration in block.split(";"):
            if ":" not in declaration:
                continue
            name, value = (part.strip() for part in declaration.split(":", 1))
            found = re.fullmatch(r"#([0-9A-Fa-f]{6})", value)
            if not found or name not in ("color", "background-color"):
                continue
            rgb = tuple(int(found.group(1)[i:i + 2], 16) for i in (0, 2, 4))
            property_name = re.sub(r"-(.)", lambda m: m.group(1).upper(), name)
            for selector in selectors.split(","):
                selector = selector.strip()
                if ":" not in selector:
                    colours.append((selector, property_name,
                                    "rgb(%d, %d, %d)" % rgb))
    return colours


def luminance(computed):
    """The relative luminance (0 black, 1 white) of an rgb(...) value."""
    channels = [int(c) / 255 for c in re.findall(r"\d+", computed)[:3]]
    linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
              for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]


class BrowserTest(FolderTest):
    def setUp(self):
        if chromium() is None:
            self.skipTest("chromium was not found (on PATH or in "
                          "VELLOMAR_CHROMIUM)")
        super().setUp()

    def convert(self, name):
        shutil.copy(os.path.join(e2e_support.OPTIONS.source, "examples",
                                 name), self.path(name))
        page = os.path.splitext(name)[0] + ".htm"
        result = run([name, page], self.folder)
        self.assertEqual(result.status, 0, result)
        return read(self.path(page))

    def test_sample_page(self):
        checks, info = browse(self.convert("Sample.hlf"), "IBM866",
                              self.folder)
        self.assertEqual(failed(checks), {}, info)
        # The sample has links, colours of both letter cases and anchors.
        self.assertGreaterEqual(info["anchors"], 7, info)
        self.assertGreaterEqual(info["colourSpans"], 9, info)

    def test_utf8_sample_page(self):
        page = self.convert("Sample-utf8.hlf")
        checks, info = browse(page, "UTF-8", self.folder)
        self.assertEqual(failed(checks), {}, info)
        self.assertGreaterEqual(info["anchors"], 6, info)
        self.assertGreaterEqual(info["colourSpans"], 6, info)

    def test_example_custom_css_beside_the_page_restyles_it(self):
        with open(os.path.join(e2e_support.OPTIONS.source, "examples",
                               "custom.css"), "rb") as css_file:
            css = css_file.read()
        colours = css_colours(css.decode("ascii"))
        computed = [(selector, name) for selector, name, _ in colours]
        asked = {(selector, name) for selector, name in computed}
        for needed in (("body", "backgroundColor"), ("pre", "color")):
            self.assertIn(needed, asked, "custom.css sets no " + " ".join(
                needed))
        page = self.convert("Sample.hlf")
        checks, plain = browse(page, "IBM866", self.folder,
                               computed=computed)
        self.assertEqual(failed(checks), {}, plain)
        checks, styled = browse(page, "IBM866", self.folder,
                                beside={"custom.css": css},
                                computed=computed)
        # Every colour the style sheet gives is the one the browser uses,
        # where the page alone has another.
        for selector, name, value in colours:
            key = selector + " " + name
            with self.subTest(rule=key):
                self.assertEqual(styled["computed"][key], value, styled)
                self.assertNotEqual(plain["computed"][key], value, plain)
        # Dark: light text on a dark page.
        self.assertLess(luminance(styled["computed"]["body backgroundColor"]),
                        0.05, styled)
        self.assertGreater(luminance(styled["computed"]["pre color"]), 0.5,
                           styled)
        # Only the page's own colours of titles and highlights change: the
        # text stays in one fixed-width block, the colour codes keep theirs.
        self.assertEqual(sorted(failed(checks)), ["styles"], styled)

    def test_each_breakage_fails_its_own_check(self):
        page = self.convert("Sample.hlf")
        checks, info = browse(page, "IBM866", self.folder)
        self.assertEqual(failed(checks), {},
                         "the unbroken page must pass every check")
        for name, check, change in BREAKAGES:
            with self.subTest(breakage=name):
                checks, info = browse(change(page), "IBM866", self.folder)
                self.assertEqual(sorted(failed(checks)), [check],
                                 (failed(checks), info))

    def test_reading_page(self):
        write(self.path("Reading.hlf"), READING_HELP)
        result = run(["Reading.hlf", "Reading.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("Reading.htm"))
        checks, info = browse(page, "IBM866", self.folder,
                              script=reading_script())
        self.assertEqual(failed(checks), {}, info)
        for name, check, change in READING_BREAKAGES:
            with self.subTest(breakage=name):
                checks, info = browse(change(page), "IBM866", self.folder,
                                      script=reading_script())
                self.assertEqual(sorted(failed(checks)), [check],
                                 (failed(checks), info))


FAR_CHECKS = ("paragraphs", "hanging", "centred", "sticky", "links",
              "picture")

# A help file in FAR's layout: a header of two rows, two long paragraphs
# (the second with a hanging indent), a centred row, a picture, and enough
# rows after them that the topic scrolls under its header; two short topics
# after it, for the printed pages.
FAR_HELP = ("\ufeff.Options CtrlStartPosChar=^<wrap>\r\n"
            "@Contents\r\n$ #Fixture# & header\r\n$ second header row\r\n\r\n"
            " First paragraph: " + " ".join(["alpha beta gamma delta"] * 8) +
            ", and ~a link of several words~@Second@ inside it, " +
            " ".join(["then more words"] * 8) + " end.\r\n\r\n"
            " Hanging: ^<wrap>" + " ".join(["epsilon zeta eta"] * 12) +
            " end.\r\n\r\n^Centred row\r\n\r\n@-\r\n"
            " \u2554\u2550\u2550\u2550\u2550\u2557\r\n"
            " \u2551 Box\u2551\r\n"
            " \u255a\u2550\u2550\u2550\u2550\u255d\r\n@+\r\n" +
            "".join(" Filler row %d.\r\n\r\n" % i for i in range(60)) +
            "@Second\r\n$Second\r\n\r\n Back to ~Contents~@Contents@.\r\n"
            "@Third\r\n$Third\r\n\r\n The third topic.\r\n").encode("utf-8")

FAR_SCRIPT = CHECKS_START + r"""  function each(list, action) { Array.prototype.forEach.call(list, action); }
  var info = {};
  try {
    var canvas = document.querySelector(".far");
    var paragraphs = canvas.querySelectorAll("p");
    // One column: the font's advance, measured on the canvas.
    var probe = document.createElement("span");
    probe.textContent = "0000000000";
    paragraphs[0].appendChild(probe);
    var ch = probe.getBoundingClientRect().width / 10;
    paragraphs[0].removeChild(probe);
    info.ch = ch;
    var limit = Math.min(document.documentElement.clientWidth,
                         document.documentElement.getBoundingClientRect().right);
    info.window = limit;
    // The words of an element with their boxes, in order.
    function words(element) {
      var list = [];
      var walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      for (var n = walker.nextNode(); n; n = walker.nextNode()) {
        var pattern = /\S+/g, m;
        while ((m = pattern.exec(n.data))) {
          var range = document.createRange();
          range.setStart(n, m.index);
          range.setEnd(n, m.index + m[0].length);
          list.push({text: m[0], rect: range.getBoundingClientRect()});
        }
      }
      return list;
    }

    // paragraphs: each is one block, from its first word to its last
    var texts = [];
    each(paragraphs, function (p) { texts.push(p.textContent); });
    info.paragraphs = texts.length;
    config.paragraphs.forEach(function (ends) {
      var found = texts.some(function (t) {
        return t.indexOf(ends[0]) >= 0 && t.indexOf(ends[1]) >= 0;
      });
      if (!found) fail("paragraphs", "no block holds " + ends.join(" ... "));
    });
    each(paragraphs, function (p) {
      if (p.classList.contains("center")) return;
      var box = p.getBoundingClientRect();
      if (box.width > 77 * ch + 1)
        fail("paragraphs", "a paragraph " + box.width + "px wide, 77 columns " +
             77 * ch + "px");
      if (box.right > limit + 0.5)
        fail("paragraphs", "a paragraph ends at " + box.right + "px");
    });

    // hanging: every row after a paragraph's first starts K columns in
    var wrapped = 0;
    info.hanging = [];
    each(paragraphs, function (p) {
      if (p.classList.contains("center")) return;
      var k = parseFloat(getComputedStyle(p).getPropertyValue("--k")) || 1;
      var left = p.getBoundingClientRect().left;
      var list = words(p);
      if (!list.length) return;
      var top = list[0].rect.top;
      if (Math.abs(list[0].rect.left - (left + ch)) > 2 &&
          Math.abs(list[0].rect.left - left) > 2)
        fail("hanging", "the first row starts at " + list[0].rect.left);
      for (var i = 1; i < list.length; i++) {
        if (list[i].rect.top <= list[i - 1].rect.top + 1) continue;
        wrapped++;
        var offset = (list[i].rect.left - left) / ch;
        info.hanging.push([k, offset]);
        if (Math.abs(list[i].rect.left - (left + k * ch)) > 2)
          fail("hanging", JSON.stringify(list[i].text) + " starts " + offset +
               " columns in, not " + k);
      }
      void top;
    });
    info.wrapped = wrapped;
    if (!wrapped) fail("hanging", "no paragraph has a second row");

    // centred: the row's middle is the canvas's
    var centred = canvas.querySelectorAll("p.center");
    if (!centred.length) fail("centred", "no centred row");
    each(centred, function (p) {
      var list = words(p);
      var box = p.getBoundingClientRect();
      var middle = (list[0].rect.left + list[list.length - 1].rect.right) / 2;
      info.centred = [middle, box.left, box.right];
      if (Math.abs(middle - (box.left + box.right) / 2) > ch)
        fail("centred", "the row's middle at " + middle + ", the canvas's " +
             (box.left + box.right) / 2);
      if (box.width > 78 * ch + 1)
        fail("centred", "the canvas is " + box.width / ch + " columns");
      if (getComputedStyle(p).fontWeight !== "400")
        fail("centred", "the centred row is bold");
    });

    // picture: the rows never reflowed are one block, set as written
    var pictures = canvas.querySelectorAll("pre");
    var picture = null;
    each(pictures, function (pre) {
      if (pre.textContent.indexOf("\u2554") >= 0) picture = pre;
    });
    if (!picture || picture.textContent.indexOf("\u255a") < 0)
      fail("picture", "the box's rows are not one block");
    else if (getComputedStyle(picture).whiteSpace !== "pre")
      fail("picture", "the picture is " + getComputedStyle(picture).whiteSpace);

    // links: no link's text breaks
    var links = canvas.querySelectorAll("a.link1");
    if (!links.length) fail("links", "no links");
    each(links, function (a) {
      if (a.getClientRects().length !== 1)
        fail("links", JSON.stringify(a.textContent) + " in " +
             a.getClientRects().length + " pieces");
    });

    // sticky, last, since it scrolls: the header stays at the window's
    // top while its topic scrolls under it
    var header = canvas.querySelector(".topic .top1");
    var topic = header.parentNode;
    var start = topic.getBoundingClientRect().top + window.scrollY;
    window.scrollTo(0, start + 600);
    var at = header.getBoundingClientRect();
    info.sticky = {top: at.top, bottom: at.bottom, scrolled: window.scrollY};
    if (window.scrollY < start + 500)
      fail("sticky", "the page did not scroll: " + window.scrollY);
    if (Math.abs(at.top) > 1 || at.bottom <= 0)
      fail("sticky", "the header is at " + at.top + "px after scrolling");
    window.scrollTo(0, 0);
""" + CHECKS_END


# Headless Chromium's window is never narrower than 500 pixels: a phone's
# 412 are the page's own width.
NARROW = b"<style>html { max-width: 412px }</style>"


def at_width(page, width):
    return page + NARROW if width == 412 else page


def far_script():
    config = {"checks": list(FAR_CHECKS),
              "paragraphs": [["First paragraph", "then more words end."],
                             ["Hanging:", "eta end."]]}
    return FAR_SCRIPT.replace("CONFIG", json.dumps(config, ensure_ascii=True))


def pdf_pages(pdf):
    """The pages of a PDF: pdfinfo's count where it is installed, else its
    page objects."""
    if shutil.which("pdfinfo"):
        completed = subprocess.run(["pdfinfo", "-"], input=pdf,
                                   stdout=subprocess.PIPE, check=True)
        found = re.search(rb"^Pages:\s+(\d+)", completed.stdout, re.M)
        return int(found.group(1))
    return len(re.findall(rb"/Type\s*/Page\b", pdf))


# Each breakage of the page in FAR's layout and the one check it must fail
# (at both widths, but for a row too wide for FAR, which only the wide
# window shows).
FAR_BREAKAGES = [
    ("paragraphs wider than FAR's rows", "paragraphs",
     sub(b".far p { max-width: 77ch}", b".far p { max-width: 90ch}")),
    ("no hanging indent", "hanging",
     sub(b"text-indent: calc(var(--k, 1) * -1ch)}", b"}")),
    ("centred rows on the left", "centred",
     sub(b"text-indent: 0; text-align: center}", b"text-indent: 0}")),
    ("the header scrolls away", "sticky",
     sub(b".top1 { position: sticky;", b".top1 {")),
    ("the picture reflowed", "picture",
     sub(b"<pre>\r\n \xe2\x95\x94", b"<pre style=\"white-space: normal\">"
         b"\r\n \xe2\x95\x94")),
]


class FarLayoutBrowserTest(FolderTest):
    def setUp(self):
        if chromium() is None:
            self.skipTest("chromium was not found (on PATH or in "
                          "VELLOMAR_CHROMIUM)")
        super().setUp()

    def far_page(self):
        write(self.path("Far.hlf"), FAR_HELP)
        result = run(["--layout", "far", "Far.hlf", "Far.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        return read(self.path("Far.htm"))

    def test_the_page_reads_as_far_shows_it(self):
        page = self.far_page()
        for width in (1200, 412):
            with self.subTest(width=width):
                checks, info = browse(at_width(page, width), "UTF-8",
                                      self.folder, script=far_script(),
                                      size="1200,800")
                self.assertEqual(failed(checks), {}, info)
                # A paragraph wraps to more rows in the narrow window.
                self.assertGreaterEqual(info["wrapped"], 2, info)
                # The window is the one asked for, less its scroll bar.
                self.assertLessEqual(info["window"], width, info)
                self.assertGreater(info["window"], width - 20, info)
                self.assertTrue(any(k != 1 for k, _ in info["hanging"]), info)

    def test_each_breakage_fails_its_own_check(self):
        page = self.far_page()
        for name, check, change in FAR_BREAKAGES:
            # The window narrower than FAR's rows hides a row too wide.
            widths = (1200,) if "FAR's rows" in name else (1200, 412)
            for width in widths:
                with self.subTest(breakage=name, width=width):
                    checks, info = browse(at_width(change(page), width),
                                          "UTF-8", self.folder,
                                          script=far_script(),
                                          size="1200,800")
                    self.assertEqual(sorted(failed(checks)), [check],
                                     (failed(checks), info))

    def print_pages(self, page):
        path = self.path("print.htm")
        write(path, page)
        profile = tempfile.mkdtemp(prefix="profile-", dir=self.folder)
        pdf = self.path("print.pdf")
        completed = subprocess.run(
            chromium_command(profile, pathlib.Path(path).as_uri()) +
            ["--print-to-pdf=" + pdf, "--no-pdf-header-footer"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, timeout=300)
        self.assertTrue(os.path.isfile(pdf), completed.stderr[-800:])
        return pdf_pages(read(pdf))

    def test_each_topic_prints_on_pages_of_its_own(self):
        help_text = (b"@One\r\n$One\r\n\r\n First.\r\n"
                     b"@Two\r\n\r\n Second, with no header.\r\n"
                     b"@Three\r\n$Three\r\n\r\n Third.\r\n")
        write(self.path("Print.hlf"), help_text)
        result = run(["--layout", "far", "Print.hlf", "Print.htm"],
                     self.folder)
        self.assertEqual(result.status, 0, result)
        page = read(self.path("Print.htm"))
        self.assertEqual(self.print_pages(page), 3)
        # The count can fail: without the page breaks the three fit one.
        self.assertEqual(self.print_pages(sub(
            b".topic + .topic { break-before: page}", b"")(page)), 1)


# The walk through a site: a page of the same origin that opens the site's
# pages in a frame, one after the other, each by a click on a link of the
# one before, and records what each shows.
SITE_WALK = r"""<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<iframe id="site" src="out/index.html" width="800" height="600"></iframe>
<script>
(function () {
  var frame = document.getElementById("site");
  var steps = [];
  var report = {steps: steps};
  function finish(error) {
    if (error) report.error = String(error);
    var out = document.createElement("pre");
    out.id = "vellomar-result";
    out.textContent = JSON.stringify(report).replace(
        /[^\x20-\x7e]|[<>&]/g, function (c) {
          return "\\u" + ("000" + c.charCodeAt(0).toString(16)).slice(-4);
        });
    document.body.appendChild(out);
  }
  // What the page in the frame shows now.
  function look() {
    var doc = frame.contentDocument;
    var target = doc.querySelector(":target");
    var title = null;
    if (target) {
      // The lines' title span, or FAR's layout's header block, whose
      // first row is the title.
      var span = target.querySelector(".top1") ||
                 (target.nextElementSibling &&
                  target.nextElementSibling.matches(".top1") &&
                  target.nextElementSibling);
      if (span && span.matches("div")) span = span.firstElementChild;
      title = span ? span.textContent : null;
    }
    return {path: frame.contentWindow.location.pathname,
            hash: decodeURIComponent(frame.contentWindow.location.hash),
            charset: doc.characterSet,
            target: target ? target.getAttribute("name") : null,
            title: title};
  }
  // Clicks the first link of the page in the frame whose address, as the
  // page writes it, and text match; then the next step, once loaded.
  function click(address, text, next) {
    var links = frame.contentDocument.querySelectorAll("a[href]");
    for (var i = 0; i < links.length; i++) {
      var a = links[i];
      if (a.getAttribute("href") === address &&
          (text === null || a.textContent === text)) {
        frame.onload = function () {
          try { steps.push(look()); next(); } catch (e) { finish(e); }
        };
        a.click();
        return;
      }
    }
    finish("no link " + address + " " + text + " on " +
           frame.contentWindow.location.pathname);
  }
  frame.onload = function () {
    try {
      steps.push(look());
      click(CONFIG.first, null, function () {
        click(CONFIG.crossFile, null, function () {
          click(CONFIG.language, CONFIG.label, function () { finish(); });
        });
      });
    } catch (e) { finish(e); }
  };
})();
</script>
</body></html>
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class ServedSiteTest(FolderTest):
    """A site's test in the browser, which may serve its folder."""

    def setUp(self):
        if chromium() is None:
            self.skipTest("chromium was not found (on PATH or in "
                          "VELLOMAR_CHROMIUM)")
        super().setUp()

    def serve(self):
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0),
            functools.partial(QuietHandler, directory=self.folder))
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return "http://127.0.0.1:%d/" % server.server_address[1]


class SiteBrowserTest(ServedSiteTest):
    def test_a_reader_walks_the_site(self):
        e2e_site.make_tree(self.path("tree"))
        result = run(["--site", "out", "tree/Plugins", "tree/Far/FarEng.hlf"],
                     self.folder)
        self.assertEqual(result.status, 0, result)
        config = {"first": "Alpha/AlphaEng.htm",
                  "crossFile": "../Beta/BetaEng.htm#Setup",
                  "language": "BetaRus.htm#Setup",
                  "label": e2e_site.RUSSIAN_LABEL}
        write(self.path("walk.html"), SITE_WALK.replace(
            "CONFIG", json.dumps(config, ensure_ascii=True)).encode("utf-8"))
        base = self.serve()
        profile = self.path("profile")
        os.mkdir(profile)
        completed = subprocess.run(
            chromium_command(profile, base + "walk.html") +
            ["--dump-dom", "--virtual-time-budget=10000"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, timeout=300)
        found = RESULT.search(completed.stdout)
        self.assertIsNotNone(found, completed.stderr[-800:])
        report = json.loads(found.group(1).decode("ascii"))
        self.assertNotIn("error", report, report)
        # FAR's layout keeps a header row's blanks ("$ Title").
        for step in report["steps"]:
            if step["title"] is not None:
                step["title"] = step["title"].strip()
        self.assertEqual(report["steps"], [
            {"path": "/out/index.html", "hash": "", "charset": "UTF-8",
             "target": None, "title": None},
            {"path": "/out/Alpha/AlphaEng.htm", "hash": "", "charset": "UTF-8",
             "target": None, "title": None},
            # Into the other plugin's help file, at the topic.
            {"path": "/out/Beta/BetaEng.htm", "hash": "#Setup",
             "charset": "UTF-8", "target": "Setup", "title": "Beta setup"},
            # The same topic in Russian, from a code page 866 help file.
            {"path": "/out/Beta/BetaRus.htm", "hash": "#Setup",
             "charset": "UTF-8", "target": "Setup",
             "title": "Настройка Беты"},
        ])


# Types the query into the page's search box, as input events, and gives
# what its results show once they are there.
SEARCH = r"""(async function (query) {
  var box = document.querySelector(".vellomar-search");
  var input = box.querySelector("input");
  input.focus();
  input.value = query;
  input.dispatchEvent(new Event("input", {bubbles: true}));
  var list = box.querySelector(".vellomar-search-results");
  for (var i = 0; i < 200 && !list.firstElementChild; i++) {
    await new Promise(function (done) { setTimeout(done, 25); });
  }
  return Array.prototype.map.call(list.children, function (item) {
    var link = item.querySelector("a");
    var file = item.querySelector(".file");
    var snippet = item.querySelector(".snippet");
    return {title: link ? link.textContent : null,
            file: file ? file.textContent : null,
            href: link ? link.getAttribute("href") : null,
            marked: snippet ? Array.prototype.map.call(
                snippet.querySelectorAll("mark"),
                function (m) { return m.textContent; }) : [],
            note: item.className === "note" ? item.textContent : null};
  });
})(QUERY)"""

# Where the browser is, and the title of the topic it shows.
LANDED = r"""(function () {
  var target = document.querySelector(":target");
  var next = target && target.nextElementSibling;
  var title = target && (target.querySelector(".top1") ||
                         (next && next.matches(".top1") && next));
  if (title && title.matches("div")) title = title.firstElementChild;
  return {path: location.pathname, hash: decodeURIComponent(location.hash),
          target: target ? target.getAttribute("name") : null,
          title: title ? title.textContent.trim() : null};
})()"""


def search(browser, query):
    return browser.evaluate(SEARCH.replace("QUERY", json.dumps(query)))


# The page's frame as the browser lays it out: the panel's box, the main
# text's, the body's colours, the title and the panel's mark.
FRAME = r"""(function () {
  function box(selector) {
    var e = document.querySelector(selector);
    if (!e) return null;
    var r = e.getBoundingClientRect(), s = getComputedStyle(e);
    return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
            width: r.width, display: s.display, position: s.position};
  }
  var current = document.querySelector('.side a[aria-current]');
  return {side: box(".side"), main: box("main.far"), search: box(
              ".side .vellomar-search"), theme: box(".side .theme"),
          steps: box(".steps"), body: getComputedStyle(document.body)
              .backgroundColor, text: getComputedStyle(
              document.querySelector(".far p") || document.body).color,
          title: document.title, viewport: innerWidth,
          current: current ? current.textContent : null,
          theme_value: document.documentElement.getAttribute("data-theme")};
})()"""

CHOOSE = r"""(function (value) {
  var s = document.getElementById("vellomar-theme");
  s.value = value;
  s.dispatchEvent(new Event("change"));
  return localStorage.getItem("vellomar-theme");
})(VALUE)"""

BACKGROUNDS = {"light": "rgb(255, 255, 255)", "dark": "rgb(22, 24, 28)",
               "far": "rgb(0, 0, 128)"}


class SiteFrameBrowserTest(ServedSiteTest):
    """A site's page in the browser: its themes, the panel beside the text
    or above it on a phone, the title following the topic, its print."""

    def page(self, width=1200, height=800):
        e2e_site.make_tree(self.path("tree"))
        result = run(["--site", "out", "tree/Plugins", "tree/Far/FarEng.hlf"],
                     self.folder)
        self.assertEqual(result.status, 0, result)
        profile = tempfile.mkdtemp(prefix="profile-", dir=self.folder)
        browser = Chromium(chromium_command(profile, "about:blank")[:-1])
        self.addCleanup(browser.close)
        browser.command("Emulation.setDeviceMetricsOverride", session=True,
                        width=width, height=height, deviceScaleFactor=1,
                        mobile=False)
        url = pathlib.Path(self.path("out", "Alpha", "AlphaEng.htm")).as_uri()
        # A page in front, whose frames are drawn (and scroll events sent).
        browser.command("Page.bringToFront", session=True)
        browser.navigate(url)
        return browser, url

    def test_the_three_themes_switch_and_stay(self):
        browser, url = self.page()
        frame = browser.evaluate(FRAME)
        # The switch shows once its script runs; the system's light first.
        self.assertNotEqual(frame["theme"]["display"], "none")
        self.assertGreater(frame["theme"]["width"], 0)
        self.assertEqual(frame["body"], BACKGROUNDS["light"])
        for value in ("dark", "far", "light"):
            with self.subTest(theme=value):
                kept = browser.evaluate(CHOOSE.replace("VALUE",
                                                       json.dumps(value)))
                self.assertEqual(kept, value)
                frame = browser.evaluate(FRAME)
                self.assertEqual(frame["body"], BACKGROUNDS[value])
        # FAR's: cyan text on the blue panel; the choice kept for the next
        # page.
        browser.evaluate(CHOOSE.replace("VALUE", '"far"'))
        browser.navigate(url.replace("AlphaEng", "AlphaRus"))
        frame = browser.evaluate(FRAME)
        self.assertEqual((frame["theme_value"], frame["body"], frame["text"]),
                         ("far", BACKGROUNDS["far"], "rgb(0, 255, 255)"))
        # "System": a dark system gets the dark theme.
        browser.evaluate(CHOOSE.replace("VALUE", '""'))
        browser.command("Emulation.setEmulatedMedia", session=True,
                        features=[{"name": "prefers-color-scheme",
                                   "value": "dark"}])
        self.assertEqual(browser.evaluate(FRAME)["body"], BACKGROUNDS["dark"])

    def test_the_title_and_the_mark_follow_the_topic(self):
        # A window lower than the page, which scrolls.
        browser, _ = self.page(height=300)
        frame = browser.evaluate(FRAME)
        self.assertEqual((frame["title"], frame["current"]),
                         ("Alpha plugin", "Alpha plugin"))
        browser.evaluate('location.hash = "#Options"')
        browser.evaluate("new Promise(function (done) {"
                         " setTimeout(done, 100); })")
        frame = browser.evaluate(FRAME)
        self.assertEqual((frame["title"], frame["current"]),
                         ("Alpha plugin \u2014 Alpha options",
                          "Alpha options"))
        # Scrolled to a topic, no link followed: the mark and title go there.
        browser.evaluate("new Promise(function (done) {"
                         " setTimeout(done, 400); })")
        # Headless Chromium draws no frames here, so sends no scroll
        # event of its own: the test sends the one a browser would.
        browser.evaluate("scrollTo(0, document.documentElement.scrollHeight);"
                         "dispatchEvent(new Event('scroll'))")
        browser.evaluate("new Promise(function (done) {"
                         " setTimeout(done, 300); })")
        frame = browser.evaluate(FRAME)
        self.assertEqual((frame["title"], frame["current"]),
                         ("Alpha plugin \u2014 Nothing links here",
                          "Nothing links here"))

    def test_a_panel_beside_the_text_and_a_bar_above_it_on_a_phone(self):
        for width in (1200, 412):
            with self.subTest(width=width):
                browser, _ = self.page(width)
                frame = browser.evaluate(FRAME)
                self.assertEqual(frame["viewport"], width)
                side, main = frame["side"], frame["main"]
                if width == 1200:
                    self.assertEqual(side["position"], "fixed")
                    self.assertLessEqual(side["right"], main["left"] + 1)
                    self.assertLess(side["width"], 400)
                else:
                    self.assertEqual(side["position"], "static")
                    self.assertGreaterEqual(side["width"], width - 20)
                    self.assertLessEqual(side["bottom"], main["top"] + 1)

    def test_printing_hides_the_panel_search_and_switch(self):
        browser, _ = self.page()
        pdf = base64.b64decode(
            browser.command("Page.printToPDF", session=True)["data"])
        # A topic to a sheet: the page's three topics.
        self.assertEqual(pdf_pages(pdf), 3)
        browser.command("Emulation.setEmulatedMedia", session=True,
                        media="print")
        frame = browser.evaluate(FRAME)
        for part in ("side", "search", "theme", "steps"):
            with self.subTest(part=part):
                self.assertEqual(frame[part]["width"], 0)
        self.assertLessEqual(frame["main"]["left"], 10)
        self.assertEqual(frame["body"], BACKGROUNDS["light"])
        # On screen again, the panel is back.
        browser.command("Emulation.setEmulatedMedia", session=True, media="")
        self.assertGreater(browser.evaluate(FRAME)["side"]["width"], 100)


class SiteSearchTest(ServedSiteTest):
    # The query, and the results' titles and files, in their order.
    CASES = [
        # The title's match first, then the texts' in the site's order.
        ("setup", [("Beta setup", "BetaEng.hlf"),
                   ("Alpha plugin", "AlphaEng.hlf"),
                   ("Beta plugin", "BetaEng.hlf")]),
        # Prefixes of words, any letter case, every word of the query.
        # Both in the title, one, none: "Alpha's options" in the texts.
        ("ALPH OPT", [("Alpha options", "AlphaEng.hlf"),
                      ("Alpha plugin", "AlphaEng.hlf"),
                      ("Beta plugin", "BetaEng.hlf")]),
        ("тем", [("Удалённая тема", "BetaRus.hlf"),
                 ("Тема с русским именем", "BetaRus.hlf"),
                 ("Модуль Альфа", "AlphaRus.hlf"),
                 ("Модуль Бета", "BetaRus.hlf")]),
        # Ё is ё in small letters, and no Е.
        ("ЕЁ", [("Тема с русским именем", "BetaRus.hlf")]),
        ("ее", []),
        # Inside a word is no match.
        ("lpha", []),
    ]

    def site(self):
        e2e_site.make_tree(self.path("tree"))
        result = run(["--site", "out", "tree/Plugins", "tree/Far/FarEng.hlf"],
                     self.folder)
        self.assertEqual(result.status, 0, result)

    def browser(self):
        profile = tempfile.mkdtemp(prefix="profile-", dir=self.folder)
        browser = Chromium(chromium_command(profile, "about:blank")[:-1])
        self.addCleanup(browser.close)
        return browser

    def check_search(self, index):
        browser = self.browser()
        browser.navigate(index)
        for query, expected in self.CASES:
            with self.subTest(index=index, query=query):
                results = search(browser, query)
                found = [(r["title"], r["file"]) for r in results
                         if r["note"] is None]
                self.assertEqual(found, expected, results)
                if not expected:
                    self.assertEqual(len(results), 1)
                    # The site is English for most of its files: the
                    # search speaks the index's language.
                    self.assertEqual(results[0]["note"], "Nothing found")
        results = search(browser, "setup")
        self.assertEqual(results[0]["href"], "Beta/BetaEng.htm#Setup")
        # The words marked in the snippets: "Setup text.", "Beta's setup".
        self.assertEqual([r["marked"] for r in results],
                         [["Setup"], ["setup"], ["Setup"]])
        start = len(browser.events)
        browser.evaluate('document.querySelector('
                         '".vellomar-search-results a").click()')
        browser.wait_for_event("Page.loadEventFired", start)
        landed = browser.evaluate(LANDED)
        self.assertTrue(landed["path"].endswith("/out/Beta/BetaEng.htm"),
                        landed)
        self.assertEqual((landed["hash"], landed["target"], landed["title"]),
                         ("#Setup", "Setup", "Beta setup"))
        # A topic of a Cyrillic name, by Enter on the first result.
        browser.navigate(index)
        self.assertEqual(search(browser, "cyrillic")[0]["href"],
                         "Beta/BetaEng.htm#%D0%A2%D0%B5%D0%BC%D0%B0")
        start = len(browser.events)
        browser.evaluate(
            'document.querySelector(".vellomar-search input").dispatchEvent('
            'new KeyboardEvent("keydown", {key: "Enter", bubbles: true}))')
        browser.wait_for_event("Page.loadEventFired", start)
        landed = browser.evaluate(LANDED)
        self.assertEqual((landed["hash"], landed["target"], landed["title"]),
                         ("#Тема", "Тема", "A topic of a Cyrillic name"))

    def test_the_index_searches_over_http(self):
        self.site()
        self.check_search(self.serve() + "out/index.html")

    def test_the_index_searches_from_file_addresses(self):
        self.site()
        self.check_search(pathlib.Path(self.path("out", "index.html"))
                          .as_uri())


if __name__ == "__main__":
    main()
