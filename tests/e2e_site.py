"""A site from many help files through the real binary: two plugins, each
with an English and a Russian help file (one in code page 866, one in
UTF-8), links between them and into a small FarEng.hlf among the inputs.

Every address of every page and of the index must lead to a file of the
site and to an anchor there; the language links, the links across files
and the index's entries are checked one by one; the site is the same bytes
with one thread and with eight. "--site --check" on a faulty tree gives
exactly its lines and status; the refusals write nothing; a failing help
file is reported while the others are written; the progress line shows on
a terminal only; "--utf-8" gives the one-file command a UTF-8 page."""

import fcntl
import html
import json
import os
import pty
import re
import shutil
import subprocess
import urllib.parse

from e2e_support import EOL, FolderTest, main, read, run, run_faulty, write
import e2e_support


def cp866(text):
    """A message in code page 866, its line ends ("\\n") the platform's."""
    return e2e_support.cp866(text).replace(b"\n", EOL)

RUSSIAN_LABEL = "Russian (Русский)"

ALPHA_ENG = r"""
.Language=English,English
.Options CtrlColorChar=\
@Contents
$ #Alpha plugin#
  Alpha's ~options~@Options@, Beta's ~setup~@<..\Beta\>Setup@ and its
  ~remote topic~@<..\Beta\>Remote@; FAR's ~file masks~@:FileMasks@.
  \1FColoured\- text.

@Options
$ #Alpha options#
  Back to ~Contents~@Contents@.

@Lonely
$ Nothing links here
  Only in English.
"""

ALPHA_RUS = r"""
.Language=Russian,Russian (Русский)
@Contents
$ #Модуль Альфа#
  ~Настройки~@Options@, ~настройка Беты~@<../Beta/>Setup@,
  ~тема Беты~@<..\Beta\>Тема@, ~маски файлов~@:FileMasks@.

@Options
$ #Настройки Альфы#
  Назад в ~содержание~@Contents@.
"""

BETA_ENG = r"""
.Language=English,English
@Contents
$ Beta plugin
  ~Setup~@Setup@ and ~Alpha's options~@<..\Alpha\Alpha.dll>Options@,
  FAR's ~keys~@:Keys@.

@Setup
$ Beta setup
  Setup text.

@Remote
$ Reached from Alpha only

@Тема
$ A topic of a Cyrillic name
  Its text.
"""

BETA_RUS = r"""
.Language=Russian,Russian (Русский)
@Contents
$ Модуль Бета
  ~Настройка~@Setup@, ~Альфа~@<../Alpha/>Options@, ~удалённая~@Remote@,
  ~тема~@Тема@, ~она же~@<..\Beta\>Тема@.

@Setup
$ Настройка Беты

@Remote
$ Удалённая тема

@Тема
$ Тема с русским именем
  Её текст.
"""

FAR_ENG = r"""
.Language=English,English
@Contents
$ FAR manager
@FileMasks
$ File masks
@Keys
$ Keys
"""


def help_bytes(text, encoding):
    data = text.lstrip("\n").replace("\n", "\r\n")
    if encoding == "utf-8-bom":
        return b"\xEF\xBB\xBF" + data.encode("utf-8")
    return data.encode(encoding)


def make_tree(root):
    """The fixture: Plugins/Alpha, Plugins/Beta, Far/FarEng.hlf."""
    files = {
        "Plugins/Alpha/AlphaEng.hlf": (ALPHA_ENG, "cp866"),
        "Plugins/Alpha/AlphaRus.hlf": (ALPHA_RUS, "utf-8"),
        "Plugins/Beta/BetaEng.hlf": (BETA_ENG, "utf-8-bom"),
        "Plugins/Beta/BetaRus.hlf": (BETA_RUS, "cp866"),
        "Far/FarEng.hlf": (FAR_ENG, "cp866"),
        # Neither is a help file: a source and a page.
        "Plugins/Alpha/AlphaEng.hlf.m4": ("@Contents\n", "cp866"),
        "Plugins/Alpha/readme.htm": ("<p>", "cp866"),
    }
    for path, (text, encoding) in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        write(full, help_bytes(text, encoding))


PAGES = ["Alpha/AlphaEng.htm", "Alpha/AlphaRus.htm", "Beta/BetaEng.htm",
         "Beta/BetaRus.htm", "FarEng.htm", "index.html"]
# The search's two scripts and the site's style sheet beside the index.
SCRIPTS = ["search-index.js", "search.js", "site.css"]
# The files of the search index, in the order found: page, Contents'
# title, language; and the topics of each page.
SEARCHED_FILES = [
    ("Alpha/AlphaEng.htm", "Alpha plugin", "English"),
    ("Alpha/AlphaRus.htm", "Модуль Альфа", RUSSIAN_LABEL),
    ("Beta/BetaEng.htm", "Beta plugin", "English"),
    ("Beta/BetaRus.htm", "Модуль Бета", RUSSIAN_LABEL),
    ("FarEng.htm", "FAR manager", "English"),
]
TOPICS = {
    "Alpha/AlphaEng.htm": {"Contents", "Options", "Lonely"},
    "Alpha/AlphaRus.htm": {"Contents", "Options"},
    "Beta/BetaEng.htm": {"Contents", "Setup", "Remote", "Тема"},
    "Beta/BetaRus.htm": {"Contents", "Setup", "Remote", "Тема"},
    "FarEng.htm": {"Contents", "FileMasks", "Keys"},
}

# The addresses of links (a page's style sheet link, custom.css, is the
# reader's own and may be missing).
HREF = re.compile(r'<a\b[^>]*\bhref="([^"]*)"')
NAME = re.compile(r'<a name="([^"]*)"')
ID = re.compile(r'<[a-z0-9]+ id="([^"]*)"')


def page_text(path):
    return read(path).decode("utf-8")


def anchors_of(path):
    """The names a fragment may reach: the pages' anchors, and the ids of
    the languages page's entries."""
    text = page_text(path)
    return {html.unescape(name)
            for name in NAME.findall(text) + ID.findall(text)}


def site_files(folder):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            found.append(os.path.relpath(os.path.join(root, name), folder))
    return sorted(found)


def outside(address):
    return re.match(r"(https?|ftp|file|mailto|news|telnet):", address)


class SiteTest(FolderTest):
    def build(self, out="out", jobs=None, extra=()):
        make_tree(self.path("tree"))
        arguments = ["--site", out, "tree/Plugins", "tree/Far/FarEng.hlf"]
        if jobs is not None:
            arguments += ["--jobs", str(jobs)]
        return run(arguments + list(extra), self.folder)

    def assertAddressesLead(self, out):
        """Every href of every page and of the index names a file of the
        site and an anchor of it; returns how many were followed."""
        followed = 0
        for name in site_files(out):
            if name in SCRIPTS:
                continue
            page = os.path.join(out, name)
            for raw in HREF.findall(page_text(page)):
                address = html.unescape(raw)
                if outside(address):
                    continue
                path, _, fragment = address.partition("#")
                target = page if not path else os.path.normpath(os.path.join(
                    os.path.dirname(page), urllib.parse.unquote(path)))
                with self.subTest(page=name, address=address):
                    self.assertTrue(os.path.isfile(target))
                    self.assertTrue(os.path.realpath(target).startswith(
                        os.path.realpath(out) + os.sep))
                    if fragment:
                        self.assertIn(urllib.parse.unquote(fragment),
                                      anchors_of(target))
                followed += 1
        return followed

    def test_every_address_leads_to_a_page_and_an_anchor(self):
        result = self.build(jobs=2)
        self.assertEqual(result.status, 0, result)
        out = self.path("out")
        self.assertEqual(site_files(out), sorted(PAGES + SCRIPTS))
        self.assertGreater(self.assertAddressesLead(out), 60)
        for name in PAGES:
            text = page_text(os.path.join(out, name))
            self.assertTrue("charset=utf-8" in text or 'charset="utf-8"' in text)
        self.assertEqual(result.stderr, b"")
        summary = re.fullmatch(
            cp866("Файлов помощи: 5, страниц: 5, ссылок: ").decode("cp866") +
            r"(\d+)" + cp866(", из них без адреса: ").decode("cp866") +
            r"(\d+)" + cp866(". Оглавление: ").decode("cp866") +
            r"out/index.html" + re.escape(EOL.decode()),
            result.stdout.decode("cp866"))
        self.assertIsNotNone(summary, result.stdout)
        links = sum(page_text(os.path.join(out, p)).count('<a class="link1" ')
                    for p in PAGES[:-1])
        self.assertEqual(int(summary.group(1)), links)
        self.assertEqual(int(summary.group(2)), 0)

    def test_links_across_files_and_into_fars_help(self):
        self.assertEqual(self.build().status, 0)
        out = self.path("out")
        expected = {
            "Alpha/AlphaEng.htm": ['../Beta/BetaEng.htm#Setup',
                                   '../Beta/BetaEng.htm#Remote',
                                   '../FarEng.htm#FileMasks'],
            # A UTF-8 page: the Russian page of Beta, the Cyrillic anchor as
            # it is.
            "Alpha/AlphaRus.htm": ['../Beta/BetaRus.htm#Setup',
                                   '../Beta/BetaRus.htm#Тема',
                                   '../FarEng.htm#FileMasks'],
            # A module names its folder.
            "Beta/BetaEng.htm": ['../Alpha/AlphaEng.htm#Options',
                                 '../FarEng.htm#Keys'],
            # A code page 866 page: the address's letters as %XX.
            "Beta/BetaRus.htm": ['../Alpha/AlphaRus.htm#Options',
                                 'BetaRus.htm#%D0%A2%D0%B5%D0%BC%D0%B0'],
        }
        for name, addresses in expected.items():
            found = HREF.findall(page_text(os.path.join(out, name)))
            for address in addresses:
                with self.subTest(page=name, address=address):
                    self.assertIn(address, found)
        # Inside a code page 866 help file's page the link within the file
        # and the anchor keep the name's characters.
        beta_rus = page_text(os.path.join(out, "Beta/BetaRus.htm"))
        self.assertIn('href="#Тема"', beta_rus)
        self.assertIn('<a name="Тема">', beta_rus)

    def test_language_links_after_each_title(self):
        self.assertEqual(self.build().status, 0)
        out = self.path("out")

        def language_links(name):
            lines = page_text(os.path.join(out, name)).split("\r\n")
            links = {}
            for i, line in enumerate(lines):
                # FAR's layout: a topic's box, its anchors, then its header
                # block, whose last line before the body holds the links.
                box = re.fullmatch(r'(?:<a name="[^"]*"></a>)*'
                                   r'<a name="([^"]*)"></a>', line)
                if box and i > 0 and lines[i - 1] == '<div class="topic">':
                    k = i + 1
                    while (k < len(lines) and lines[k] != '<div class="topic">'
                           and not lines[k].startswith('<div class="lang">')):
                        k += 1
                    after = lines[k] if k < len(lines) else ""
                    links[box.group(1)] = [
                        (html.unescape(a), html.unescape(t)) for a, t in
                        re.findall(r'<a class="link1" href="([^"]*)">'
                                   r'([^<]*)</a>', after)]
                    continue
                topic = re.match(r'(?:<a name="[^"]*"></a>)*<a name="([^"]*)">'
                                 r'<span class="top1">', line)
                if not topic:
                    continue
                # The title's lines end at its span's end; the next line is
                # the one the page left empty.
                k = i
                while "</span>" not in lines[k]:
                    k += 1
                after = lines[k + 1]
                links[topic.group(1)] = [
                    (html.unescape(a), html.unescape(t)) for a, t in
                    re.findall(r'<a class="link1" href="([^"]*)">([^<]*)</a>',
                               after)]
            return links

        self.assertEqual(language_links("Alpha/AlphaEng.htm"), {
            "Contents": [("AlphaRus.htm#Contents", RUSSIAN_LABEL)],
            "Options": [("AlphaRus.htm#Options", RUSSIAN_LABEL)],
            # Only in English: no link.
            "Lonely": [],
        })
        self.assertEqual(language_links("Alpha/AlphaRus.htm"), {
            "Contents": [("AlphaEng.htm#Contents", "English")],
            "Options": [("AlphaEng.htm#Options", "English")],
        })
        self.assertEqual(language_links("Beta/BetaRus.htm"), {
            "Contents": [("BetaEng.htm#Contents", "English")],
            "Setup": [("BetaEng.htm#Setup", "English")],
            "Remote": [("BetaEng.htm#Remote", "English")],
            "Тема": [("BetaEng.htm#Тема", "English")],
        })
        # FAR's help is alone in its folder.
        self.assertEqual(language_links("FarEng.htm"),
                         {"Contents": [], "FileMasks": [], "Keys": []})

    def test_the_index_lists_every_file_by_folder_and_language(self):
        self.assertEqual(self.build().status, 0)
        index = page_text(self.path("out", "index.html"))
        self.assertIn('<meta name="viewport"', index)
        # The one script fetched is the search box's; the theme's few
        # lines are the page's own.
        self.assertEqual(re.findall(r"<script [^>]*>", index),
                         ['<script src="search.js" defer>'])
        self.assertEqual(index.count("<script>"), 2)
        # In the language of most of the files: English.
        self.assertIn('<html lang="en">', index)
        folders = re.findall(r"<h2>([^<]*)</h2>", index)
        self.assertEqual(folders, ["Top folder", "Alpha", "Beta"])
        entries = re.findall(
            r'<h3><a href="([^"]*)">([^<]*)</a></h3>\r\n'
            r'<p class="about">([^<]*)</p>', index)
        self.assertEqual(entries, [
            ("FarEng.htm", "FAR manager", "English · FarEng.hlf · topics: 3"),
            ("Alpha/AlphaEng.htm", "Alpha plugin",
             "English · AlphaEng.hlf · topics: 3"),
            ("Alpha/AlphaRus.htm", "Модуль Альфа",
             html.escape(RUSSIAN_LABEL) + " · AlphaRus.hlf · topics: 2"),
            ("Beta/BetaEng.htm", "Beta plugin",
             "English · BetaEng.hlf · topics: 4"),
            ("Beta/BetaRus.htm", "Модуль Бета",
             html.escape(RUSSIAN_LABEL) + " · BetaRus.hlf · topics: 4"),
        ])
        # Each file's topics twice, by their titles, in file order and A
        # to Z, each at its anchor.
        beta = index[index.index('"Beta/BetaEng.htm"'):
                     index.index('"Beta/BetaRus.htm"')]
        ordered = re.findall(r'#([^"]*)">([^<]*)<', beta[beta.index("<ol>"):
                                                        beta.index("</ol>")])
        sorted_ = re.findall(r'#([^"]*)">([^<]*)<', beta[beta.index("<ul>"):
                                                        beta.index("</ul>")])
        titles = [("Contents", "Beta plugin"), ("Setup", "Beta setup"),
                  ("Remote", "Reached from Alpha only"),
                  ("Тема", "A topic of a Cyrillic name")]
        self.assertEqual(ordered, titles)
        self.assertEqual(sorted_, [titles[3], titles[0], titles[1],
                                   titles[2]])
        # The author's findings (Lonely is reached from nowhere) are the
        # check's, never the site's.
        for name in PAGES:
            text = page_text(self.path("out", name))
            with self.subTest(page=name):
                self.assertNotIn("unreached", text)
                self.assertNotIn("нет ссылок", text)

    def test_the_search_index_names_every_topic_at_its_anchor(self):
        self.assertEqual(self.build().status, 0)
        out = self.path("out")
        script = read(os.path.join(out, "search-index.js"))
        self.assertTrue(script.startswith(b"\xEF\xBB\xBF//"), script[:40])
        line = script.index(b"\n") + 1
        start = b"window.vellomarSearch="
        self.assertEqual(script[line:line + len(start)], start)
        self.assertTrue(script.endswith(b";\n"))
        index = json.loads(script[line + len(start):-2].decode("utf-8"))
        self.assertEqual(read(os.path.join(out, "search.js")), read(
            os.path.join(e2e_support.OPTIONS.source, "html", "assets",
                         "search.js")))
        # Every page in the order of the files, with its file's name and
        # its Contents' title, and every topic of it, in file order.
        self.assertEqual(
            [(f["page"], f["file"], f["title"], f["language"])
             for f in index["files"]],
            [(page, page.split("/")[-1].replace(".htm", ".hlf"), title,
              label) for page, title, label in SEARCHED_FILES])
        topics = {f["page"]: [t[0] for t in f["topics"]]
                  for f in index["files"]}
        for page in PAGES[:-1]:
            with self.subTest(page=page):
                names = [html.unescape(n) for n in NAME.findall(
                    page_text(os.path.join(out, page)))]
                self.assertEqual(topics[page],
                                 [n for n in names if n in topics[page]])
                self.assertEqual(set(topics[page]), TOPICS[page])
        beta = {t[0]: t[1:] for t in index["files"][2]["topics"]}
        self.assertEqual(beta["Тема"], ["A topic of a Cyrillic name",
                                        "Its text."])
        russian = {t[0]: t[1:] for t in index["files"][3]["topics"]}
        self.assertEqual(russian["Тема"], ["Тема с русским именем",
                                           "Её текст."])
        # A link's text is text; its target is not.
        alpha = {t[0]: t[1:] for t in index["files"][0]["topics"]}
        self.assertEqual(alpha["Contents"][0], "Alpha plugin")
        self.assertIn("Beta's setup and its remote topic; FAR's file masks.",
                      alpha["Contents"][1])
        self.assertNotIn("@", alpha["Contents"][1])

    def test_the_same_bytes_whatever_the_number_of_threads(self):
        self.assertEqual(self.build("one", jobs=1).status, 0)
        self.assertEqual(self.build("eight", jobs=8).status, 0)
        self.assertEqual(self.build("default").status, 0)
        one = self.path("one")
        for other in ("eight", "default"):
            self.assertEqual(site_files(self.path(other)), site_files(one))
            for name in site_files(one):
                with self.subTest(other=other, page=name):
                    self.assertEqual(read(self.path(other, name)),
                                     read(os.path.join(one, name)))

    def test_pages_are_replaced_without_a_question(self):
        self.assertEqual(self.build().status, 0)
        before = read(self.path("out", "Alpha", "AlphaEng.htm"))
        write(self.path("out", "Alpha", "AlphaEng.htm"), b"old page")
        again = self.build()
        self.assertEqual(again.status, 0, again)
        self.assertNotIn(cp866("Перезаписать"), again.stdout)
        self.assertEqual(read(self.path("out", "Alpha", "AlphaEng.htm")), before)

    def test_a_site_another_run_writes_is_refused(self):
        """Two runs writing one site renamed each other's unfinished pages
        into place; the second is now refused before it writes."""
        self.assertEqual(self.build("ref").status, 0)
        reference = {name: read(self.path("ref", name))
                     for name in site_files(self.path("ref"))}
        # The lock another run would hold: the folder's own.
        os.makedirs(self.path("out"))
        folder = os.open(self.path("out"), os.O_RDONLY)
        try:
            fcntl.flock(folder, fcntl.LOCK_EX)
            held = self.build()
        finally:
            os.close(folder)
        self.assertEqual(held.status, 11, held)
        self.assertEqual(held.stderr, b'Runtime error 11 at Lock "out": the '
                         b'site is being written by another run' + EOL)
        self.assertEqual(os.listdir(self.path("out")), [])
        # Two real runs at once, again and again: each ends whole or is
        # refused, and the site is the one site whichever wrote it.
        make_tree(self.path("tree"))
        arguments = [e2e_support.OPTIONS.vellomar, "--site", "out",
                     "tree/Plugins", "tree/Far/FarEng.hlf"]
        statuses = {}
        for _ in range(20):
            runs = [subprocess.Popen(arguments, cwd=self.folder,
                                     stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
                    for _ in range(2)]
            for process in runs:
                stderr = process.communicate(timeout=60)[1]
                self.assertIn(process.returncode, (0, 11), stderr)
                statuses[process.returncode] = (
                    statuses.get(process.returncode, 0) + 1)
            self.assertEqual(site_files(self.path("out")), sorted(reference))
            for name, page in reference.items():
                self.assertEqual(read(self.path("out", name)), page, name)
        print("\n  two runs at once, by status: %r" % statuses)
        self.assertGreaterEqual(statuses.get(0, 0), 20, statuses)

    def test_the_summary_counts_the_links_of_pages_of_many_buffers(self):
        # Links of every length before them, so that across the page's
        # buffers some are cut at every place; every seventh has no address.
        lines = ["@Contents", "$ Many links", ""]
        for i in range(6000):
            target = ":Keys" if i % 7 == 0 else "Contents"
            lines.append("x" * (i % 23) + " ~link %d~@%s@" % (i, target))
        os.makedirs(self.path("big"))
        write(self.path("big", "Big.hlf"), "\r\n".join(lines).encode("cp866"))
        result = run(["--site", "out", "big"], self.folder)
        self.assertEqual(result.status, 0, result)
        page = page_text(self.path("out", "Big.htm"))
        self.assertGreater(len(page), 4 * e2e_support.PAGE_BUFFER)
        self.assertEqual(page.count('<a class="link1" '), 6000)
        self.assertIn(cp866("ссылок: 6000, из них без адреса: %d."
                            % len(range(0, 6000, 7))), result.stdout)

    def test_a_help_file_from_a_pipe_is_read_twice_from_its_copy(self):
        make_tree(self.path("tree"))
        result = run(["--site", "out", "tree/Plugins", "/dev/stdin"],
                     self.folder, stdin=help_bytes(FAR_ENG, "cp866"))
        self.assertEqual(result.status, 0, result)
        page = page_text(self.path("out", "stdin.htm"))
        for topic in ("Contents", "FileMasks", "Keys"):
            self.assertIn('<a name="%s">' % topic, page)
        self.assertIn("File masks", page)

    def test_main_help_given_as_an_input_or_an_address(self):
        make_tree(self.path("tree"))
        shutil.copy(self.path("tree", "Far", "FarEng.hlf"),
                    self.path("tree", "Far", "Main.hlf"))
        result = run(["--site", "out", "tree/Plugins", "tree/Far/Main.hlf",
                      "--main-help", "tree/Far/Main.hlf"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertIn('href="../Main.htm#FileMasks"',
                      page_text(self.path("out", "Alpha", "AlphaEng.htm")))
        result = run(["--site", "url", "tree/Plugins", "--main-help",
                      "https://example.org/far/FarEng.htm"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertIn('href="https://example.org/far/FarEng.htm#FileMasks"',
                      page_text(self.path("url", "Alpha", "AlphaEng.htm")))
        # Without either, ":Topic" has no address, and is counted so.
        result = run(["--site", "none", "tree/Plugins"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertIn('<a class="link1" title="FileMasks">',
                      page_text(self.path("none", "Alpha", "AlphaEng.htm")))
        self.assertIn(cp866(", из них без адреса: 3."), result.stdout)
        self.assertAddressesLead(self.path("none"))


# The lines of "--site --check" for the faulty tree below, code page 866 as
# a console without a locale gets them.
FAULTY = {
    "bad/One/OneEng.hlf": r"""
.Language=English,English
@Contents
$ One
  ~two~@<..\Two\>Present@ ~no folder~@<..\Three\>X@ ~no topic~@<..\Two\>Absent@ ~missing~@:Missing@ ~keys~@:Keys@
  ~case~@contents@

@Extra
$ Only in English
  Back ~home~@Contents@.
""",
    "bad/One/OneRus.hlf": r"""
.Language=Russian,Russian (Русский)
@Contents
$ Один
  ~Ещё~@Еще@

@Еще
$ Только по-русски
""",
    "bad/Two/TwoEng.hlf": r"""
.Language=English,English
@Contents
$ Two
@Present
$ Reached from One alone
""",
}

FAULTY_LINES = """\
bad/One/OneEng.hlf:4: error: ссылка "<..\\Three\\>X" не находит файла помощи в папке "bad/Three"
bad/One/OneEng.hlf:4: error: ссылка "<..\\Two\\>Absent": в файле "bad/Two/TwoEng.hlf" нет такой темы; на странице ссылка ведёт в тему "Contents"
bad/One/OneEng.hlf:4: error: ссылка ":Missing": в файле "FarEng.hlf" нет такой темы; на странице ссылка ведёт в тему "Contents"
bad/One/OneEng.hlf:5: warning: ссылка "contents" ведёт в тему "Contents" лишь без учёта регистра букв
bad/One/OneEng.hlf:7: note: на тему "Extra" не ведёт ни одна ссылка и ни один псевдоним
bad/One/OneEng.hlf:7: warning: тема "Extra" не переведена: её нет в файле "bad/One/OneRus.hlf" (Russian (Русский))
bad/One/OneEng.hlf: ошибок: 3, предупреждений: 2, заметок: 1
bad/One/OneRus.hlf:6: warning: тема "Еще" не переведена: её нет в файле "bad/One/OneEng.hlf" (English)
bad/One/OneRus.hlf: ошибок: 0, предупреждений: 1, заметок: 0
bad/Two/TwoEng.hlf: ошибок: 0, предупреждений: 0, заметок: 0
FarEng.hlf: ошибок: 0, предупреждений: 0, заметок: 0
"""


class SiteCheckTest(FolderTest):
    def make(self, files):
        for path, text in files.items():
            os.makedirs(os.path.dirname(self.path(path)) or self.folder,
                        exist_ok=True)
            write(self.path(path), help_bytes(text, "cp866"))

    def test_the_faulty_tree_gives_exactly_its_lines(self):
        self.make(FAULTY)
        self.make({"FarEng.hlf": "@Contents\n$ FAR\n@Keys\n$ Keys\n"})
        for jobs in ("1", "8"):
            result = run(["--site", "--check", "bad", "FarEng.hlf",
                          "--jobs", jobs], self.folder)
            self.assertEqual(result.status, 1, result)
            self.assertEqual(result.stdout.decode("cp866"),
                             FAULTY_LINES.replace("\n", EOL.decode()))
            self.assertEqual(result.stderr, b"")
        # Nothing was written.
        self.assertEqual(sorted(os.listdir(self.folder)), ["FarEng.hlf", "bad"])

    def test_notes_alone_leave_the_status_zero(self):
        self.make({"plugin/Plugin.hlf":
                   "@Contents\n$ Plugin\n  ~keys~@:Keys@ ~other~@<..\\x\\>T@\n"})
        self.make({"x/X.hlf": "@Contents\n@T\n$ T\n"})
        result = run(["--site", "--check", "plugin", "x"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout.decode("cp866"), (
            'plugin/Plugin.hlf:3: note: ссылка на тему "Keys" справки FAR\n'
            "plugin/Plugin.hlf: ошибок: 0, предупреждений: 0, заметок: 1\n"
            "x/X.hlf: ошибок: 0, предупреждений: 0, заметок: 0\n"))

    def test_warnings_fail_only_a_strict_check(self):
        """A translation that lacks a topic and a link in another letter
        case are warnings: the status is 0, and 1 with --strict wherever it
        stands; a link over a line end that FAR joins is a note in FAR's
        layout and in the layout of lines."""
        self.make({"p/PEng.hlf": ".Language=English,English\n@Contents\n"
                   "$ P\n  ~a~@contents@ a ~link over\nthe end~@Only@\n"
                   "@Only\n$ Only\n",
                   "p/PRus.hlf": ".Language=Russian,Russian\n@Contents\n"
                   "$ P\n"})
        lines = (
            'p/PEng.hlf:4: warning: ссылка "contents" ведёт в тему '
            '"Contents" лишь без учёта регистра букв\n'
            "p/PEng.hlf:4: note: ссылка продолжается на следующей строке"
            "\n"
            'p/PEng.hlf:6: warning: тема "Only" не переведена: её нет в '
            'файле "p/PRus.hlf" (Russian)\n'
            "p/PEng.hlf: ошибок: 0, предупреждений: 2, заметок: 1\n"
            "p/PRus.hlf: ошибок: 0, предупреждений: 0, заметок: 0\n")
        for arguments, status in (
                (["--site", "--check", "p"], 0),
                (["--site", "--check", "p", "--layout", "lines"], 0),
                (["--site", "--check", "--strict", "p"], 1),
                (["--strict", "--site", "--check", "p"], 1),
                (["--site", "--check", "p", "--strict"], 1)):
            with self.subTest(arguments=arguments):
                result = run(arguments, self.folder)
                self.assertEqual(result.status, status, result)
                self.assertEqual(result.stdout.decode("cp866"), lines)
                self.assertEqual(result.stderr, b"")

    def test_the_two_language_sample_keeps_its_findings(self):
        """Two languages: a topic one of them lacks is told by the other
        file, naming the file and language that lack it, as ever."""
        make_tree(self.folder)
        result = run(["--site", "--check", "Plugins", "Far"], self.folder)
        self.assertEqual(result.status, 0, result)
        self.assertEqual(result.stdout.decode("cp866"), (
            'Plugins/Alpha/AlphaEng.hlf:13: note: на тему "Lonely" не ведёт '
            "ни одна ссылка и ни один псевдоним\n"
            'Plugins/Alpha/AlphaEng.hlf:13: warning: тема "Lonely" не '
            'переведена: её нет в файле "Plugins/Alpha/AlphaRus.hlf" '
            "(Russian (Русский))\n"
            "Plugins/Alpha/AlphaEng.hlf: ошибок: 0, предупреждений: 1, "
            "заметок: 1\n"
            "Plugins/Alpha/AlphaRus.hlf: ошибок: 0, предупреждений: 0, "
            "заметок: 0\n"
            'Plugins/Beta/BetaEng.hlf:14: note: на тему "Тема" не ведёт ни '
            "одна ссылка и ни один псевдоним\n"
            "Plugins/Beta/BetaEng.hlf: ошибок: 0, предупреждений: 0, "
            "заметок: 1\n"
            "Plugins/Beta/BetaRus.hlf: ошибок: 0, предупреждений: 0, "
            "заметок: 0\n"
            "Far/FarEng.hlf: ошибок: 0, предупреждений: 0, заметок: 0\n"
        ).replace("\n", EOL.decode()))

    def test_a_file_that_cannot_be_read_is_told_and_the_others_checked(self):
        self.make({"plugin/Plugin.hlf": "@Contents\n$ Plugin\n"})
        result = run(["--site", "--check", "plugin", "missing.hlf"],
                     self.folder)
        self.assertEqual(result.status, 2, result)
        self.assertEqual(result.stdout.decode("cp866"), (
            "Файл : missing.hlf не найден!\n"
            "plugin/Plugin.hlf: ошибок: 0, предупреждений: 0, заметок: 0"
            "\n"))


def refusal_folder(outdir, input_):
    return cp866('Предупреждение. Папка сайта "%s" совпадает с папкой файлов '
                 'помощи "%s" или лежит в ней, ничего не записано.\n'
                 % (outdir, input_))


class RefusalTest(FolderTest):
    def snapshot(self):
        state = {}
        for root, dirs, names in os.walk(self.folder):
            for name in dirs + names:
                path = os.path.join(root, name)
                state[os.path.relpath(path, self.folder)] = (
                    None if os.path.isdir(path) else read(path))
        return state

    def assertRefused(self, arguments, message):
        before = self.snapshot()
        result = run(arguments, self.folder)
        self.assertEqual(result.status, 1, result)
        self.assertEqual(result.stdout, message)
        self.assertEqual(self.snapshot(), before)

    def test_a_site_folder_in_an_input_folder(self):
        make_tree(self.path("tree"))
        cases = [
            ("tree/Plugins", "tree/Plugins"),
            ("tree/Plugins/", "tree/Plugins"),
            ("tree/Plugins/site", "tree/Plugins"),
            ("tree/Plugins/Alpha/deep/er", "tree/Plugins"),
            # Through "..", and through a folder that is not there yet.
            ("tree/Far/../Plugins/site", "tree/Plugins"),
            ("tree/none/../Plugins/site", "tree/Plugins"),
            ("tree/x/../../tree/Plugins/Beta", "tree/Plugins"),
        ]
        for outdir, input_ in cases:
            with self.subTest(outdir=outdir):
                self.assertRefused(["--site", outdir, input_],
                                   refusal_folder(outdir, input_))
        # Through a link to the folder.
        os.symlink("tree/Plugins", self.path("link"))
        self.assertRefused(["--site", "link/site", "tree/Plugins"],
                           refusal_folder("link/site", "tree/Plugins"))

    def test_a_page_in_the_place_of_a_help_file(self):
        write(self.path("Help.htm"), help_bytes("@Contents\n", "cp866"))
        self.assertRefused(
            ["--site", ".", "Help.htm"],
            cp866('Предупреждение. Страница "./Help.htm" - это файл помощи '
                  '"Help.htm", ничего не записано.\n'))
        write(self.path("index.html"), help_bytes("@Contents\n", "cp866"))
        self.assertRefused(
            ["--site", ".", "index.html"],
            cp866('Предупреждение. Страница "./index.html" - это файл помощи '
                  '"index.html", ничего не записано.\n'))

    def test_two_help_files_for_one_page(self):
        os.makedirs(self.path("in"))
        write(self.path("in", "Help.hlf"), b"@Contents\r\n")
        write(self.path("in", "Help.HLF"), b"@Contents\r\n")
        self.assertRefused(
            ["--site", "out", "in"],
            cp866('Предупреждение. Файлы помощи "in/Help.HLF" и "in/Help.hlf" '
                  'дают одну страницу "out/Help.htm", ничего не записано.\n'))

    def test_a_console_that_is_an_input_help_file(self):
        make_tree(self.path("tree"))
        help_file = self.path("tree", "Far", "FarEng.hlf")
        before = self.snapshot()
        for stream in ("stdout", "stderr"):
            with self.subTest(stream=stream):
                with open(help_file, "ab") as appended:
                    completed = subprocess.run(
                        [e2e_support.OPTIONS.vellomar, "--site", "out",
                         "missing", "tree/Plugins", "tree/Far/FarEng.hlf"],
                        cwd=self.folder, stdin=subprocess.DEVNULL,
                        stdout=appended if stream == "stdout" else subprocess.PIPE,
                        stderr=appended if stream == "stderr" else subprocess.PIPE,
                        timeout=300)
                self.assertEqual(completed.returncode, 16)
                # Not even the not-found line of the missing input.
                self.assertEqual(self.snapshot(), before)
                # The failure line on the console that is not the help file.
                self.assertEqual(
                    completed.stderr if stream == "stdout" else
                    completed.stdout,
                    b'Runtime error 16 at OpenRead "tree/Far/FarEng.hlf": '
                    b'%s is the help file' % (
                        b"standard output" if stream == "stdout" else
                        b"standard error") + EOL)

    def test_command_lines_the_usage_screen_answers(self):
        make_tree(self.path("tree"))
        for arguments in (["--site"], ["--site", "out"],
                          ["--site", "out", "tree", "--jobs"],
                          ["--site", "out", "tree", "--jobs", "0"],
                          ["--site", "out", "tree", "--jobs", "x"],
                          ["--site", "out", "tree", "--main-help"],
                          ["--site", "--check"],
                          ["--site", "--check", "--strict"]):
            with self.subTest(arguments=arguments):
                self.assertRefused_usage(arguments)

    def assertRefused_usage(self, arguments):
        before = self.snapshot()
        result = run(arguments, self.folder)
        self.assertEqual(result.status, 2, result)
        self.assertIn(b"--site OUTDIR", result.stdout)
        self.assertEqual(self.snapshot(), before)

    def test_no_help_file_at_all(self):
        os.makedirs(self.path("empty"))
        result = run(["--site", "out", "empty"], self.folder)
        self.assertEqual(result.status, 1, result)
        self.assertEqual(result.stdout,
                         cp866("Файлы помощи (.hlf) не найдены.\n"))
        self.assertFalse(os.path.exists(self.path("out")))


class FailureTest(FolderTest):
    def test_a_failing_file_is_told_and_the_others_are_written(self):
        make_tree(self.path("tree"))
        # A folder where the page's unfinished file goes, which the run
        # cannot take away: that page fails, and no other.
        os.makedirs(self.path("out", "Alpha", "AlphaEng.htm.tmp"))
        write(self.path("out", "Alpha", "AlphaEng.htm"), b"old page")
        result = run(["--site", "out", "tree/Plugins", "missing",
                      "tree/Far/FarEng.hlf"], self.folder)
        # The first failure in the order of the inputs: the missing one.
        self.assertEqual(result.status, 2, result)
        self.assertEqual(result.stderr, (
            cp866("Файл помощи не конвертирован: tree/Plugins/Alpha/"
                  "AlphaEng.hlf\n") +
            b'Runtime error 21 at Remove "out/Alpha/AlphaEng.htm.tmp": '
            b'Is a directory' + EOL))
        self.assertTrue(result.stdout.startswith(
            cp866("Файл : missing не найден!\n")), result)
        self.assertIn(cp866("Файлов помощи: 5, страниц: 4, "), result.stdout)
        for page in ("Alpha/AlphaRus.htm", "Beta/BetaEng.htm",
                     "Beta/BetaRus.htm", "FarEng.htm", "index.html"):
            self.assertTrue(os.path.isfile(self.path("out", page)), page)
        # The old page stays as it was.
        self.assertEqual(read(self.path("out", "Alpha", "AlphaEng.htm")),
                         b"old page")
        index = page_text(self.path("out", "index.html"))
        self.assertNotIn('href="Alpha/AlphaEng.htm"', index)
        self.assertIn('href="Alpha/AlphaRus.htm"', index)
        # Without the missing input, the status is the failed page's.
        result = run(["--site", "out", "tree/Plugins"], self.folder)
        self.assertEqual(result.status, 21, result)

    def test_an_index_that_cannot_be_written_is_not_announced(self):
        make_tree(self.path("tree"))
        os.makedirs(self.path("out", "index.html.tmp"))
        result = run(["--site", "out", "tree/Plugins"], self.folder)
        self.assertEqual(result.status, 21, result)
        self.assertEqual(result.stderr,
                         b'Runtime error 21 at Remove "out/index.html.tmp": '
                         b'Is a directory' + EOL)
        self.assertEqual(result.stdout, cp866(
            "Файлов помощи: 4, страниц: 4, ссылок: 30, из них без "
            "адреса: 3.\n"))
        self.assertFalse(os.path.exists(self.path("out", "index.html")))


class FaultSweepTest(FolderTest):
    """Every platform call of a site's run, one at a time, made to fail:
    the run ends with the failure line and the code, or, where the failure
    is one it can do without, with the whole site; the help files never
    change."""

    def test_every_call_failing_in_turn(self):
        make_tree(self.path("tree"))
        self.sweep(["--site", "out", "tree/Plugins", "tree/Far/FarEng.hlf",
                    "--jobs", "1"], "tree", 50)

    def test_every_call_failing_with_the_authors_style_sheet(self):
        # The copy of custom.css too: whole, or the run fails with its line.
        make_small(self.path("small"))
        write(self.path("small", "custom.css"), b"body { color: red }\n")
        self.sweep(["--site", "out", "small", "--jobs", "1"], "small", 30)

    def sweep(self, arguments, inputs, least):
        tree = self.snapshot(inputs)
        normal = run_faulty(arguments, self.folder, trace=True)
        self.assertEqual(normal.status, 0, normal)
        calls = [line.split(b" ", 1)[1].decode()
                 for line in normal.stderr.splitlines()]
        self.assertGreater(len(calls), least)
        site = self.snapshot("out")
        for k, call in enumerate(calls, 1):
            shutil.rmtree(self.path("out"), ignore_errors=True)
            result = run_faulty(arguments, self.folder, fail=(k, 5))
            with self.subTest(k=k, call=call):
                self.assertIn(result.status, (0, 5), result)
                if result.status == 5:
                    self.assertIn(b"Runtime error 5 at ", result.stderr)
                else:
                    self.assertEqual(self.snapshot("out"), site)
                self.assertEqual(self.snapshot(inputs), tree)

    def snapshot(self, folder):
        files = {}
        for root, _, names in os.walk(self.path(folder)):
            for name in names:
                path = os.path.join(root, name)
                files[os.path.relpath(path, self.folder)] = read(path)
        return files


class ProgressTest(FolderTest):
    def run_on_terminal(self, arguments):
        master, slave = pty.openpty()
        completed = subprocess.run(
            [e2e_support.OPTIONS.vellomar] + arguments, cwd=self.folder,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=slave,
            timeout=300)
        os.close(slave)
        shown = b""
        while True:
            try:
                piece = os.read(master, 4096)
            except OSError:
                break
            if not piece:
                break
            shown += piece
        os.close(master)
        return completed, shown

    def test_a_terminal_sees_the_files_counted_and_the_line_cleared(self):
        make_tree(self.path("tree"))
        completed, shown = self.run_on_terminal(
            ["--site", "out", "tree/Plugins", "--jobs", "2"])
        self.assertEqual(completed.returncode, 0)
        self.assertIn(cp866("\rЧтение файлов помощи: 4 из 4"), shown)
        self.assertIn(cp866("\rЗапись страниц: 4 из 4"), shown)
        # Cleared at the end: spaces over the line, the cursor at its start.
        self.assertRegex(shown, rb"\r +\r$")
        # Not a terminal: nothing at all.
        piped = run(["--site", "out2", "tree/Plugins"], self.folder)
        self.assertEqual(piped.status, 0)
        self.assertEqual(piped.stderr, b"")


# Small help folders, each a plugin: one in three languages, one with
# .PluginContents, one whose Contents has no title line.
SMALL = {
    "Three/ThreeEng.hlf": ".Language=English,English\n@Contents\n$ #Three#\n"
                          "  See ~next~@Next@.\n@Next\n$ Next topic\n  x\n"
                          "@Last\n$ Last topic\n  y\n",
    "Three/ThreeRus.hlf": ".Language=Russian,Russian (Русский)\n@Contents\n"
                          "$ Три\n  ~Дальше~@Next@.\n@Next\n$ Следующая тема\n",
    "Three/ThreeGer.hlf": ".Language=German,Deutsch\n@Contents\n$ Drei\n"
                          "@Next\n$ Weiter\n",
    "Named/Named.hlf": ".Language=English,English\n"
                       ".PluginContents=Named & plugin\n@Intro\n$ Introduction\n"
                       "@Contents\n$ Named contents\n",
    "Bare/Bare.hlf": "@Contents\n  Text with no title.\n@Other\n$ Other\n",
}
SMALL_TITLES = {
    # The page's title without script: the plugin's name and the first
    # topic (the plugin's name alone where the two are the same).
    "Three/ThreeEng.htm": "Three",
    "Three/ThreeRus.htm": "Три",
    "Three/ThreeGer.htm": "Drei",
    "Named/Named.htm": "Named & plugin — Introduction",
    "Bare/Bare.htm": "Bare.hlf — Contents",
}
SMALL_PANELS = {
    "Three/ThreeEng.htm": ("en", ["Three", "Next topic", "Last topic"],
                           [("ThreeGer.htm", "Deutsch"),
                            ("ThreeRus.htm", "Russian (Русский)")]),
    "Three/ThreeRus.htm": ("ru", ["Три", "Следующая тема"],
                           [("ThreeEng.htm", "English"),
                            ("ThreeGer.htm", "Deutsch")]),
    "Three/ThreeGer.htm": ("de", ["Drei", "Weiter"],
                           [("ThreeEng.htm", "English"),
                            ("ThreeRus.htm", "Russian (Русский)")]),
    "Named/Named.htm": ("en", ["Introduction", "Named contents"], []),
    "Bare/Bare.htm": (None, ["Contents", "Other"], []),
}
PANEL = re.compile(r'<nav class="side">\r\n(.*?)</nav>', re.S)


def make_small(root, files=SMALL):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        encoding = "utf-8-bom" if any(ord(c) > 127 for c in text) else "cp866"
        write(full, help_bytes(text, encoding))


class SiteFrameTest(FolderTest):
    """The frame of a site's pages: title, panel, steps, language, style."""

    def small_site(self, files=SMALL, css=None):
        make_small(self.path("small"), files)
        if css is not None:
            write(self.path("small", "custom.css"), css)
        # The input by its whole path: none of it may reach the site.
        result = run(["--site", "out", self.path("small")], self.folder)
        self.assertEqual(result.status, 0, result)
        return self.path("out")

    def test_titles_headings_and_no_path_of_the_input(self):
        out = self.small_site()
        for page, title in SMALL_TITLES.items():
            text = page_text(os.path.join(out, page))
            with self.subTest(page=page):
                found = re.search(r"<title>(.*?)</title>", text).group(1)
                self.assertEqual(html.unescape(found), title)
        # A Contents topic of no title is headed by the plugin's name.
        bare = page_text(os.path.join(out, "Bare/Bare.htm"))
        self.assertIn('<a name="Contents"></a>\r\n<div class="top1"><div>'
                      'Bare.hlf</div>', bare)
        # No output file names the author's folders.
        where = os.path.realpath(self.folder).encode()
        for name in site_files(out):
            data = read(os.path.join(out, name))
            with self.subTest(file=name):
                self.assertNotIn(where, data)
                self.assertNotIn(urllib.parse.quote(where).encode(), data)
                self.assertNotIn(b"small/", data)

    def test_every_page_has_the_panel_and_steps_and_they_lead(self):
        out = self.small_site()
        for page, (lang, titles, languages) in SMALL_PANELS.items():
            text = page_text(os.path.join(out, page))
            with self.subTest(page=page):
                self.assertEqual(
                    re.search(r"<html[^>]*>", text).group(0),
                    '<html lang="%s">' % lang if lang else "<html>")
                panel = PANEL.search(text).group(1)
                self.assertTrue(panel.startswith(
                    '<a class="site-name" href="../index.html">'), panel)
                toc = re.findall(r'<li><a href="#([^"]*)" data-topic="(\d+)"'
                                 r'( aria-current="true")?>([^<]*)</a>', panel)
                self.assertEqual([html.unescape(t[3]) for t in toc], titles)
                self.assertEqual([int(t[1]) for t in toc],
                                 list(range(len(titles))))
                # Without script the page is at its first topic.
                self.assertEqual([bool(t[2]) for t in toc],
                                 [True] + [False] * (len(titles) - 1))
                found = re.findall(r'<ul class="langs">(.*?)</ul>', panel,
                                   re.S)
                self.assertEqual(
                    [(a, html.unescape(t)) for a, t in re.findall(
                        r'<li><a href="([^"]*)">([^<]*)</a></li>',
                        found[0] if found else "")], languages)
                # Each topic ends with the links to its neighbours, in file
                # order.
                anchors = [t[0] for t in toc]
                steps = re.findall(r'<nav class="steps">(.*?)</nav>', text)
                self.assertEqual(len(steps), len(anchors))
                for k, step in enumerate(steps):
                    wanted = []
                    if k > 0:
                        wanted.append(("prev", anchors[k - 1]))
                    if k + 1 < len(anchors):
                        wanted.append(("next", anchors[k + 1]))
                    self.assertEqual(re.findall(
                        r'rel="(prev|next)" href="#([^"]*)"', step), wanted)
        # Every address of every page, panel and steps too, leads.
        self.assertGreater(SiteTest.assertAddressesLead(self, out), 40)

    def test_the_index_speaks_the_language_of_most_files(self):
        cases = [
            ("english", {"P/Eng.hlf": ".Language=English,English\n@Contents"
                                      "\n$ Plugin\n@Zed\n$ Zed\n"},
             "en", "Topics A to Z", "Top folder"),
            ("russian", {"P/Rus.hlf": ".Language=Russian,Russian\n@Contents"
                                      "\n$ Модуль\n@Zed\n$ Последняя\n",
                         "P/Eng.hlf": ".Language=English,English\n"
                                      "@Contents\n$ Plugin\n",
                         "Q/Rus.hlf": ".Language=Russian,Russian\n@Contents"
                                      "\n$ Другой\n"},
             "ru", "Темы от А до Я", "Папка сайта"),
        ]
        for name, files, lang, alphabetical, _ in cases:
            with self.subTest(name):
                shutil.rmtree(self.path("small"), ignore_errors=True)
                shutil.rmtree(self.path("out"), ignore_errors=True)
                out = self.small_site(files)
                index = page_text(os.path.join(out, "index.html"))
                self.assertIn('<html lang="%s">' % lang, index)
                self.assertIn("<summary>%s</summary>" % alphabetical, index)
                # Every entry of the index leads to its page and anchor.
                self.assertGreater(SiteTest.assertAddressesLead(self, out), 3)
        # A site of one plugin is named after it; of many, "Help files".
        english = page_text(self.path("out", "P", "Rus.htm"))
        self.assertIn('<a class="site-name" href="../index.html">'
                      'Файлы помощи</a>', english)

    def test_a_long_topic_name_is_reached_at_its_short_anchor(self):
        # A name over 255 bytes is "topic-N" on its page: the index, the
        # panel and the steps link there too.
        long_name = "L" * 300
        out = self.small_site({"P/Long.hlf": "@Contents\n$ Start\n@%s\n"
                                             "$ Long one\n" % long_name})
        index = page_text(os.path.join(out, "index.html"))
        page = page_text(os.path.join(out, "P", "Long.htm"))
        self.assertIn('<a name="topic-2">', page)
        self.assertIn('href="P/Long.htm#topic-2">Long one</a>', index)
        self.assertIn('<a href="#topic-2" data-topic="1">Long one</a>', page)
        self.assertIn('rel="next" href="#topic-2"', page)
        self.assertNotIn(long_name, index)
        self.assertGreater(SiteTest.assertAddressesLead(self, out), 5)

    def test_the_page_of_lines_is_titled_by_its_plugin(self):
        make_small(self.path("small"))
        result = run(["--site", "out", self.path("small"), "--layout",
                      "lines"], self.folder)
        self.assertEqual(result.status, 0, result)
        for page, plugin in (("Named/Named.htm", "Named &amp; plugin"),
                             ("Three/ThreeRus.htm", "Три"),
                             ("Bare/Bare.htm", "Bare.hlf")):
            with self.subTest(page=page):
                text = page_text(self.path("out", page))
                self.assertIn("<TITLE>%s</TITLE>" % plugin, text)

    def test_a_site_of_the_two_samples(self):
        examples = os.path.join(e2e_support.OPTIONS.source, "examples")
        result = run(["--site", "out", examples], self.folder)
        self.assertEqual(result.status, 0, result)
        out = self.path("out")
        self.assertEqual(site_files(out), sorted(
            ["Sample.htm", "Sample-utf8.htm", "index.html", "custom.css"] +
            SCRIPTS))
        where = os.path.realpath(examples).encode()
        for name in site_files(out):
            with self.subTest(file=name):
                self.assertNotIn(where, read(os.path.join(out, name)))
        for page in ("Sample.htm", "Sample-utf8.htm"):
            text = page_text(os.path.join(out, page))
            with self.subTest(page=page):
                self.assertRegex(text, r"<title>Vellomar( — [^<]+)?</title>")
                panel = PANEL.search(text).group(1)
                toc = re.findall(r'data-topic="\d+"', panel)
                boxes = text.count('<div class="topic">')
                self.assertGreater(len(toc), 5)
                self.assertEqual(text.count('<nav class="steps">'), boxes)
        self.assertGreater(SiteTest.assertAddressesLead(self, out), 100)

    def test_one_style_sheet_and_the_authors_after_it(self):
        css = b"/* the author's */ body { font-size: 20px }\n"
        out = self.small_site(css=css)
        self.assertEqual(read(os.path.join(out, "custom.css")), css)
        sheet = page_text(os.path.join(out, "site.css"))
        for rule in (":root[data-theme=far]", "prefers-color-scheme:dark",
                     "@media print", "@media (max-width:700px)"):
            self.assertIn(rule, sheet)
        for page in list(SMALL_TITLES) + ["index.html"]:
            text = page_text(os.path.join(out, page))
            up = "../" if "/" in page else ""
            with self.subTest(page=page):
                links = re.findall(r'<link rel="stylesheet" href="([^"]*)">',
                                   text)
                self.assertEqual(links, [up + "site.css", up + "custom.css"])
                # What the page keeps inline is its own: widths, colours.
                style = re.findall(r"<style>(.*?)</style>", text, re.S)
                self.assertNotIn("position", "".join(style))
        # Without one, none is linked and none is made.
        shutil.rmtree(self.path("small"))
        shutil.rmtree(out)
        out = self.small_site()
        self.assertFalse(os.path.exists(os.path.join(out, "custom.css")))
        self.assertNotIn("custom.css",
                         page_text(os.path.join(out, "Bare/Bare.htm")))


class OneFileUtf8Test(FolderTest):
    def test_utf8_option_makes_the_one_file_page_utf8(self):
        source = os.path.join(e2e_support.OPTIONS.source, "examples",
                              "Sample.hlf")
        plain = run([source, self.path("plain.htm")], self.folder)
        utf8 = run(["--utf-8", source, self.path("utf8.htm")], self.folder)
        self.assertEqual((plain.status, utf8.status), (0, 0))
        cp866_page = read(self.path("plain.htm")).decode("cp866")
        utf8_page = read(self.path("utf8.htm")).decode("utf-8")
        self.assertIn("charset=cp866", cp866_page)
        self.assertIn("charset=utf-8", utf8_page)
        # The same text once references and charsets are read.
        self.assertEqual(
            html.unescape(utf8_page.replace("charset=utf-8", "charset=X")),
            html.unescape(cp866_page.replace("charset=cp866", "charset=X")))
        # The option may stand anywhere.
        last = run([source, self.path("last.htm"), "--utf-8"], self.folder)
        self.assertEqual(last.status, 0)
        self.assertEqual(read(self.path("last.htm")), read(self.path("utf8.htm")))


if __name__ == "__main__":
    main()
