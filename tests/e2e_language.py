"""The messages in the reader's language, through the real binary: one
table of runs, each under several locales. A Russian, Ukrainian or
Belarusian locale, C, POSIX and none give the Russian texts of old, code
page 866 bytes (or UTF-8 where the locale's character set is UTF-8); any
other language gives English. LANGUAGE comes first, as gettext reads it,
but not in the C locale. The pages are the same in every language.

With VELLOMAR_E2E_OLD naming a program built before the messages had two
languages, every Russian run is also compared with that program's, byte
for byte."""

import locale
import os
import subprocess

from e2e_driver import help_screen, usage_screen
from e2e_support import EOL, FolderTest, main, read, run, write

HELP = (b"@Contents\r\n$ #Title#\r\n"
        b" ~Go~@Nowhere@ and ~Index~@index@ and ~Far~@:Main@\r\n"
        b"@Index\r\n$ #Index#\r\n text\r\n")
CLEAN = b"@Contents\r\n$ #Title#\r\n Some text.\r\n"
OVERLONG = b"@Contents\r\n" + b"x" * 70000 + b"\r\n"


def character_set_is_utf8(variables):
    """What the program's LC_CTYPE would be: UTF-8 only where the locale is
    installed."""
    name = (variables.get("LC_ALL") or variables.get("LC_CTYPE") or
            variables.get("LANG") or "C")
    try:
        locale.setlocale(locale.LC_CTYPE, name)
        utf8 = locale.nl_langinfo(locale.CODESET) == "UTF-8"
    except locale.Error:
        utf8 = False
    finally:
        locale.setlocale(locale.LC_CTYPE, "C")
    return utf8


class Way:
    def __init__(self, what, variables, english):
        self.what = what
        self.variables = variables
        self.english = english
        self.utf8 = character_set_is_utf8(variables)

    def russian(self, text):
        """The Russian text as this locale's console gets it."""
        if isinstance(text, bytes):
            text = text.decode("cp866")
        return text.encode("utf-8" if self.utf8 else "cp866")


WAYS = [
    Way("LANG=en_US.UTF-8", {"LANG": "en_US.UTF-8"}, True),
    Way("LANG=ru_RU.UTF-8", {"LANG": "ru_RU.UTF-8"}, False),
    Way("LC_ALL=C", {"LC_ALL": "C"}, False),
    Way("LC_ALL=C over LANG=en_US.UTF-8 and LANGUAGE=en",
        {"LC_ALL": "C", "LANG": "en_US.UTF-8", "LANGUAGE": "en"}, False),
    Way("no locale variable", {}, False),
    Way("LANGUAGE=en over LANG=ru_RU.UTF-8",
        {"LANG": "ru_RU.UTF-8", "LANGUAGE": "en"}, True),
    Way("LANGUAGE=uk:en over LANG=de_DE.UTF-8",
        {"LANG": "de_DE.UTF-8", "LANGUAGE": "uk:en"}, False),
    Way("LC_MESSAGES=de_DE.UTF-8 over LANG=ru_RU.UTF-8",
        {"LANG": "ru_RU.UTF-8", "LC_MESSAGES": "de_DE.UTF-8"}, True),
    Way("LANG=be_BY.UTF-8", {"LANG": "be_BY.UTF-8"}, False),
    Way("LANG=POSIX", {"LANG": "POSIX"}, False),
    # Installed everywhere: the Russian texts as UTF-8, the English ones
    # through the same conversion, unchanged.
    Way("LANG=C.UTF-8", {"LANG": "C.UTF-8"}, False),
    Way("LC_ALL=C.UTF-8 and LANGUAGE=en",
        {"LC_ALL": "C.UTF-8", "LANGUAGE": "en"}, False),
    Way("LC_CTYPE=C.UTF-8 and LANG=en_US.UTF-8",
        {"LC_CTYPE": "C.UTF-8", "LANG": "en_US.UTF-8"}, True),
]


class Case:
    """A run: its arguments, the files it starts with, its input, and per
    stream the English text and the Russian one (str, or code page 866
    bytes)."""

    def __init__(self, what, arguments, status, english, russian,
                 files=None, stdin=b"", stream="stdout", writes=()):
        self.what = what
        self.arguments = arguments
        self.status = status
        self.english = english.encode("ascii") if isinstance(
            english, str) else english
        self.russian = russian
        self.files = files if files is not None else {"h.hlf": HELP}
        self.stdin = stdin
        self.stream = stream
        self.writes = writes  # files whose bytes no language may change


def lines(*texts):
    return "".join(text + EOL.decode() for text in texts)


CASES = [
    Case("a conversion", ["h.hlf"], 0,
         lines("Converting file: h.hlf done. Written file: h.htm"),
         lines("Конвертирование файла: h.hlf завершено. Записан файл: "
               "h.htm"),
         writes=["h.htm"]),
    Case("a page to standard output", ["h.hlf", "-"], 0,
         lines("Converting file: h.hlf done. Written file: -"),
         lines("Конвертирование файла: h.hlf завершено. Записан файл: -"),
         stream="stderr"),
    Case("not found", ["x.hlf"], 2,
         lines("File : x.hlf not found!"),
         lines("Файл : x.hlf не найден!")),
    Case("the question answered n, then no name", ["h.hlf"], 1,
         'Warning. File "h.htm" already exists! Overwrite? (y/n) '
         "Enter another file name: " + lines("", "No answer, nothing written."),
         'Предупреждение. Файл "h.htm" уже существует! Перезаписать? (y/n) '
         "Введите другое имя файла: " +
         lines("", "Ответ не получен, ничего не записано."),
         files={"h.hlf": HELP, "h.htm": b"old"}, stdin=b"n\n"),
    Case("a page named as a help file", ["h.hlf", "p.hlf"], 1,
         lines('Warning. File "p.hlf" is a help file (.hlf), nothing '
               'written.'),
         lines('Предупреждение. Файл "p.hlf" - файл помощи (.hlf), ничего '
               'не записано.')),
    Case("an overlong line", ["o.hlf", "o.htm"], 0,
         lines("Warning. Line 2 is longer than 65536 bytes, its end skipped."),
         lines("Предупреждение. Строка 2 длиннее 65536 байт, её конец "
               "пропущен."),
         files={"o.hlf": OVERLONG}, stream="stderr", writes=["o.htm"]),
    Case("the check, a finding of each severity", ["--check", "h.hlf"], 1,
         lines('h.hlf:3: error: link to no topic or alias "Nowhere"; the '
               'page sends it to topic "Contents"',
               'h.hlf:3: warning: link "index" leads to topic "Index" only '
               'when letter case is ignored',
               'h.hlf:3: note: link to topic "Main" of FAR\'s help',
               "h.hlf: errors: 1, warnings: 1, notes: 1"),
         lines('h.hlf:3: error: нет ни темы, ни псевдонима "Nowhere"; на '
               'странице ссылка ведёт в тему "Contents"',
               'h.hlf:3: warning: ссылка "index" ведёт в тему "Index" лишь '
               'без учёта регистра букв',
               'h.hlf:3: note: ссылка на тему "Main" справки FAR',
               "h.hlf: ошибок: 1, предупреждений: 1, заметок: 1")),
    Case("the site's check", ["--site", "--check", "src"], 1,
         lines('src/a/h.hlf:3: error: link to no topic or alias "Nowhere"; '
               'the page sends it to topic "Contents"',
               'src/a/h.hlf:3: warning: link "index" leads to topic "Index" '
               'only when letter case is ignored',
               'src/a/h.hlf:3: note: link to topic "Main" of FAR\'s help',
               "src/a/h.hlf: errors: 1, warnings: 1, notes: 1"),
         lines('src/a/h.hlf:3: error: нет ни темы, ни псевдонима "Nowhere"; '
               'на странице ссылка ведёт в тему "Contents"',
               'src/a/h.hlf:3: warning: ссылка "index" ведёт в тему "Index" '
               'лишь без учёта регистра букв',
               'src/a/h.hlf:3: note: ссылка на тему "Main" справки FAR',
               "src/a/h.hlf: ошибок: 1, предупреждений: 1, заметок: 1"),
         files={"src/a/h.hlf": HELP}),
    Case("a site", ["--site", "out", "src"], 0,
         lines("Help files: 1, pages: 1, links: 3, of them without an "
               "address: 1. Index: out/index.html"),
         lines("Файлов помощи: 1, страниц: 1, ссылок: 3, из них без "
               "адреса: 1. Оглавление: out/index.html"),
         files={"src/a/h.hlf": HELP},
         writes=["out/index.html", "out/a/h.htm", "out/search-index.js"]),
    Case("a site's overlong line", ["--site", "out", "src"], 0,
         lines("src/o.hlf: Warning. Line 2 is longer than 65536 bytes, its "
               "end skipped."),
         lines("src/o.hlf: Предупреждение. Строка 2 длиннее 65536 байт, её "
               "конец пропущен."),
         files={"src/o.hlf": OVERLONG}, stream="stderr",
         writes=["out/o.htm"]),
    Case("a site without help files", ["--site", "out", "src"], 1,
         lines("No help files (.hlf) found."),
         lines("Файлы помощи (.hlf) не найдены."),
         files={"src/a.txt": b""}),
    Case("a site into its help files' folder", ["--site", "src", "src"], 1,
         lines('Warning. Site folder "src" is the folder of help files '
               '"src" or lies in it, nothing written.'),
         lines('Предупреждение. Папка сайта "src" совпадает с папкой '
               'файлов помощи "src" или лежит в ней, ничего не записано.'),
         files={"src/h.hlf": CLEAN}),
    Case("an unknown option", ["--bogus"], 2,
         lines("Unknown option: --bogus. Help: vellomar --help"),
         lines("Неизвестный параметр: --bogus. Справка: vellomar --help"),
         stream="stderr"),
    Case("an option of another command", ["h.hlf", "--jobs", "2"], 2,
         lines("Option out of place: --jobs. Help: vellomar --help"),
         lines("Параметр не к месту: --jobs. Справка: vellomar --help"),
         stream="stderr"),
]


class LanguageTest(FolderTest):
    def start(self, files):
        for name, data in files.items():
            os.makedirs(os.path.dirname(self.path(name)), exist_ok=True)
            write(self.path(name), data)

    def run_in(self, way, arguments, stdin=b"", binary=None):
        # A fresh folder for each run: a run must not meet another's page.
        return run(arguments, self.folder, stdin=stdin, binary=binary,
                   locale=way.variables)

    def test_table(self):
        old = os.environ.get("VELLOMAR_E2E_OLD")
        for case in CASES:
            written = {}
            for way in WAYS:
                with self.subTest(case=case.what, way=way.what):
                    self.tearDown()
                    self.setUp()
                    self.start(case.files)
                    result = self.run_in(way, case.arguments, case.stdin)
                    self.assertEqual(result.status, case.status, result)
                    got = (result.stdout if case.stream == "stdout"
                           else result.stderr)
                    expected = (case.english if way.english
                                else way.russian(case.russian))
                    self.assertEqual(got, expected)
                    # The pages are no message: the same in any language.
                    for name in case.writes:
                        data = read(self.path(name))
                        self.assertEqual(data, written.setdefault(name, data),
                                         name)
                    if old and not way.english:
                        self.tearDown()
                        self.setUp()
                        self.start(case.files)
                        before = self.run_in(way, case.arguments, case.stdin,
                                             binary=old)
                        self.assertEqual((result.status, result.stdout,
                                          result.stderr),
                                         (before.status, before.stdout,
                                          before.stderr))

    def test_screens(self):
        """The usage screen and --help: Russian as they were (--help with
        the language's lines after the options), English in the same
        layout, every line as wide as the Russian one."""
        old = os.environ.get("VELLOMAR_E2E_OLD")
        for arguments, russian in (([], usage_screen()),
                                   (["--help"], help_screen())):
            english = None
            for way in WAYS:
                with self.subTest(arguments=arguments, way=way.what):
                    result = self.run_in(way, arguments)
                    self.assertEqual(result.status, 0)
                    if not way.english:
                        self.assertEqual(result.stdout, way.russian(russian))
                        if old:
                            before = self.run_in(way, arguments, binary=old)
                            language = EOL.decode() + "  Язык сообщений:"
                            self.assertEqual(
                                result.stdout.split(way.russian(language))[0],
                                before.stdout)
                        continue
                    out = result.stdout
                    # Every English run gives the same screen.
                    if english is None:
                        english = out
                    self.assertEqual(out, english)
                    self.assertTrue(out.isascii())
                    mine = out.split(EOL)
                    theirs = russian.split(EOL)
                    self.assertEqual([len(line) for line in mine[2:]],
                                     [len(line) for line in theirs[2:]])
                    self.assertIn(b"  Usage:", out)
                    self.assertIn(b"  Vellomar[.exe] <hlf-file>[.hlf] "
                                  b"[<htm-file>]", out)
                    if arguments:
                        self.assertIn(b"  --check             check the help "
                                      b"files without writing pages", out)
                        self.assertIn(b"  Messages: English", out)
                        self.assertIn(b"LANGUAGE, LC_ALL, LC_MESSAGES, LANG",
                                      out)
                    else:
                        self.assertIn(b"  All options: vellomar --help; "
                                      b"check: --check; site: --site", out)

    def test_the_failure_line_stays_english(self):
        """The failure line is the same in every language, English as it
        was."""
        write(self.path("h.hlf"), HELP)
        os.mkdir(self.path("h.htm"))
        lines_of = set()
        for way in WAYS:
            result = self.run_in(way, ["h.hlf", "h.htm/x/p.htm"])
            self.assertNotEqual(result.status, 0, way.what)
            self.assertTrue(result.stderr.startswith(b"Runtime error "),
                            result)
            lines_of.add(result.stderr)
        self.assertEqual(len(lines_of), 1, lines_of)


if __name__ == "__main__":
    main()
