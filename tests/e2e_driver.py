"""The driver through the real binary: usage screen, file names, the
not-found message and the overwrite dialogue. The protection of the help
file and the options are in e2e_command_line.py."""

import os

from e2e_support import EOL, WINDOWS_PROGRAM
from e2e_support import (FolderTest, NEW_NAME_PROMPT, NO_ANSWER, cp866, done,
                         help_file_name, main, not_found, question, read, run,
                         write)

HELP = b"@Contents\r\n$Title\r\nSome text.\r\n"


def looks_like_page(data):
    return data.startswith(b"<HTML>\r\n") and data.endswith(b"</HTML>\r\n")


def screen():
    """The original program's 22 lines, filled to their widths."""
    def wide(text):
        return cp866(text).ljust(74) + EOL
    empty = EOL
    address = "https://github.com/vellomar/vellomar"
    return b"".join([
        empty,
        (b"  Vellomar".ljust(50) + b"Version 1.0 (25.10.02)") + EOL,
        wide("  " + "-" * 70),
        wide("  Программа предназначена для конвертирования файлов помощи FAR`a в"),
        wide("гипертекстовые документы. Полезна для распечатки на принтере или создания"),
        wide("публикации в интернет."),
        empty,
        wide("  Использование:"),
        wide("  Vellomar[.exe] <hlf-file>[.hlf] [<htm-file>]"),
        empty,
        wide("  Где:"),
        wide("  <hlf-file> - имя файла помощи FAR;"),
        wide("  <htm-file> - имя файла для записи;"),
        empty,
        wide("  Пример:"),
        wide("  Vellomar RarEze.hlf RarEze.htm"),
        empty,
        wide("  "),
        wide("  Автор: Vellomar contributors (" + address + ")"),
        empty,
        wide("  Последнюю доступную версию можно найти по адресу:"),
        wide("  " + address),
    ])


def usage_screen():
    """A run without arguments: the screen, then a line pointing to the
    options."""
    return screen() + EOL + cp866(
        "  Все параметры: vellomar --help; проверка: --check; сайт: --site"
    ).ljust(74) + EOL


def help_screen():
    """What -h, --help, -? and /? show: the screen, then the options, then
    the language in force and what chooses it."""
    def wide(text):
        return cp866(text).ljust(74) + EOL
    return screen() + b"".join([
        EOL,
        wide("  Параметры:"),
        wide("  -                   вместо <htm-file>: страница в стандартный "
             "вывод"),
        wide("  --version           версия программы"),
        wide("  --check             проверить файлы помощи, не записывая "
             "страниц"),
        wide('  --main-help URL     адрес справки FAR для ссылок ":Тема"'),
        wide("  --site OUTDIR       страницы файлов помощи и оглавление в "
             "OUTDIR"),
        wide("  --jobs N            потоков для --site (по умолчанию все "
             "процессоры)"),
        wide("  --utf-8             страница в UTF-8 при любой кодировке "
             "файла"),
        wide("  --strict            с --check: предупреждения тоже дают код 1"),
        wide("  --layout far|lines  как в окне справки FAR или строки как "
             "есть"),
        wide("  --width N           строки FAR для окна в N колонок "
             "(20-1000)"),
        wide("  --                  дальше только имена файлов"),
        wide("  -h, --help, -?, /?  этот экран и список параметров"),
        EOL,
        wide("  Язык сообщений: русский"),
    ] + ([
        wide("  Его выбирает кодовая страница консоли (chcp):"),
        wide("  866 - русский, любая другая - английский"),
    ] if WINDOWS_PROGRAM else [
        wide("  Его выбирают LANGUAGE, LC_ALL, LC_MESSAGES, LANG, как в "
             "gettext:"),
        wide("  ru, uk, be, C, POSIX - русский, любой другой язык - "
             "английский"),
    ]))


class UsageTest(FolderTest):
    def test_no_argument_shows_the_screen_and_touches_nothing(self):
        for arguments in ([], [""], ["", ""]):
            with self.subTest(arguments=arguments):
                result = run(arguments, self.folder)
                self.assertEqual(result.status, 0, result)
                self.assertEqual(result.stdout, usage_screen())
                self.assertEqual(result.stderr, b"")
                self.assertEqual(self.files(), [])

    def test_line_widths(self):
        lines = run([], self.folder).stdout.split(EOL)
        self.assertEqual(lines[-1], b"")  # ends with a line end, no more
        widths = [len(line) for line in lines[:-1]]
        self.assertEqual(len(widths), 24)
        self.assertEqual(widths.count(0), 7)
        self.assertEqual(widths.count(72), 1)
        self.assertEqual(widths.count(74), 16)
        self.assertTrue(all(w <= 79 for w in widths))


class NamesTest(FolderTest):
    # (files present, arguments, expected stdout, page written, status)
    CASES = [
        (["RarEze.hlf"], ["RarEze"], done(b"RarEze.hlf", b"RarEze.htm"),
         "RarEze.htm", 0),
        (["RarEze.hlf"], ["RarEze.hlf"], done(b"RarEze.hlf", b"RarEze.htm"),
         "RarEze.htm", 0),
        (["a.b.c"], ["a.b.c"], done(b"a.b.c", b"a.b.htm"), "a.b.htm", 0),
        (["old.dir/help"], ["old.dir/help"],
         done(b"old.dir/help", b"old.htm"), "old.htm", 0),
        (["abc."], ["abc."], done(b"abc.", b"abc.htm"), "abc.htm", 0),
        # A second argument: no extension is added to either name.
        (["RarEze.hlf"], ["RarEze", "out.htm"], not_found(b"RarEze"),
         None, 2),
        (["RarEze"], ["RarEze", "out"], done(b"RarEze", b"out"), "out", 0),
        (["RarEze.hlf"], ["RarEze.hlf", "out.htm", "third"],
         done(b"RarEze.hlf", b"out.htm"), "out.htm", 0),
        # An empty argument is no argument and takes no place.
        (["RarEze.hlf"], ["", "RarEze.hlf"], done(b"RarEze.hlf", b"RarEze.htm"),
         "RarEze.htm", 0),
        (["My Help.hlf"], ["My Help.hlf"],
         done(b"My Help.hlf", b"My Help.htm"), "My Help.htm", 0),
        # A missing help file: the message names it as held, ".hlf" added.
        ([], ["Missing"], not_found(b"Missing.hlf"), None, 2),
        # Cyrillic names are code page 866 on the command line and UTF-8 on
        # the file system.
        (["Справка.hlf"], [cp866("Справка")],
         done(cp866("Справка.hlf"), cp866("Справка.htm")), "Справка.htm", 0),
    ]

    def test_names(self):
        for present, arguments, stdout, page, status in self.CASES:
            with self.subTest(arguments=arguments):
                self.tearDown()
                self.setUp()
                for name in present:
                    os.makedirs(os.path.dirname(self.path(name)),
                                exist_ok=True)
                    write(self.path(name), HELP)
                result = run(arguments, self.folder)
                self.assertEqual(result.status, status, result)
                self.assertEqual(result.stdout, stdout)
                self.assertEqual(result.stderr, b"")
                expected = sorted(present + ([page] if page else []))
                self.assertEqual(self.files(), expected)
                if page:
                    self.assertTrue(looks_like_page(read(self.path(page))))
                for name in present:
                    self.assertEqual(read(self.path(name)), HELP)


class DialogueTest(FolderTest):
    OLD_PAGE = b"old page\r\n"

    # (stdin, expected stdout, files afterwards with their contents, where
    # "page" is a converted page and "old" the untouched old one, status)
    CASES = [
        (b"yes\nY \n\ny\n", question(b"h.htm") * 4 + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        (b"n" * 11 + b"\ny\n", question(b"h.htm") * 2 + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        (b"Y\n", question(b"h.htm") + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        (b"y\r\n", question(b"h.htm") + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        (b"n\nout\n", question(b"h.htm") + NEW_NAME_PROMPT + done(b"h.hlf", b"out"),
         {"h.htm": "old", "out": "page"}, 0),
        (b"N\nh.htm\nn\nother.htm\n",
         question(b"h.htm") + NEW_NAME_PROMPT + question(b"h.htm") +
         NEW_NAME_PROMPT + done(b"h.hlf", b"other.htm"),
         {"h.htm": "old", "other.htm": "page"}, 0),
        # No input at all, and input that ends at the new-name prompt.
        (b"", question(b"h.htm") + EOL + NO_ANSWER, {"h.htm": "old"}, 1),
        (b"maybe", question(b"h.htm") * 2 + EOL + NO_ANSWER,
         {"h.htm": "old"}, 1),
        (b"n\n", question(b"h.htm") + NEW_NAME_PROMPT + EOL + NO_ANSWER,
         {"h.htm": "old"}, 1),
        # A SUB ends the input as its end does.
        (b"\x1ay\n", question(b"h.htm") + EOL + NO_ANSWER,
         {"h.htm": "old"}, 1),
        # The keys marked Y and N in the Russian layout: "н", "Н", "т", "Т"
        # in code page 866, from any input.
        (cp866("н\n"), question(b"h.htm") + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        (cp866("Н\n"), question(b"h.htm") + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        (cp866("т\nout\n"),
         question(b"h.htm") + NEW_NAME_PROMPT + done(b"h.hlf", b"out"),
         {"h.htm": "old", "out": "page"}, 0),
        (cp866("Т\nout\n"),
         question(b"h.htm") + NEW_NAME_PROMPT + done(b"h.hlf", b"out"),
         {"h.htm": "old", "out": "page"}, 0),
        # From a pipe the bytes are taken as they are: UTF-8 "н" is no
        # answer there.
        ("н\ny\n".encode("utf-8"),
         question(b"h.htm") * 2 + done(b"h.hlf", b"h.htm"),
         {"h.htm": "page"}, 0),
        # A new name of a help file is refused before anything is opened
        # for writing.
        (b"n\nother.HLF\n",
         question(b"h.htm") + NEW_NAME_PROMPT + help_file_name(b"other.HLF"),
         {"h.htm": "old"}, 1),
    ]

    def test_dialogue(self):
        for stdin, stdout, after, status in self.CASES:
            with self.subTest(stdin=stdin):
                self.tearDown()
                self.setUp()
                write(self.path("h.hlf"), HELP)
                write(self.path("h.htm"), self.OLD_PAGE)
                result = run(["h.hlf"], self.folder, stdin=stdin)
                self.assertEqual(result.status, status, result)
                self.assertEqual(result.stdout, stdout)
                self.assertEqual(result.stderr, b"")
                self.assertEqual(self.files(), sorted(["h.hlf"] + list(after)))
                self.assertEqual(read(self.path("h.hlf")), HELP)
                for name, kind in after.items():
                    data = read(self.path(name))
                    if kind == "old":
                        self.assertEqual(data, self.OLD_PAGE)
                    else:
                        self.assertTrue(looks_like_page(data), data[:100])

    def test_new_name_dash_sends_the_page_alone_to_standard_output(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), self.OLD_PAGE)
        result = run(["h.hlf"], self.folder, stdin=b"n\n-\n")
        self.assertEqual(result.status, 0, result)
        prefix = question(b"h.htm") + NEW_NAME_PROMPT
        self.assertTrue(result.stdout.startswith(prefix), result)
        self.assertTrue(looks_like_page(result.stdout[len(prefix):]), result)
        self.assertEqual(result.stderr, done(b"h.hlf", b"-"))
        self.assertEqual(read(self.path("h.htm")), self.OLD_PAGE)
        self.assertEqual(self.files(), ["h.hlf", "h.htm"])

    def test_empty_new_name_sends_the_page_to_standard_output(self):
        write(self.path("h.hlf"), HELP)
        write(self.path("h.htm"), self.OLD_PAGE)
        result = run(["h.hlf"], self.folder, stdin=b"n\n\n")
        self.assertEqual(result.status, 0, result)
        prefix = question(b"h.htm") + NEW_NAME_PROMPT
        suffix = done(b"h.hlf", b"")
        self.assertTrue(result.stdout.startswith(prefix), result)
        self.assertTrue(result.stdout.endswith(suffix), result)
        page = result.stdout[len(prefix):-len(suffix)]
        self.assertTrue(looks_like_page(page), page[:100])
        self.assertEqual(read(self.path("h.htm")), self.OLD_PAGE)
        self.assertEqual(self.files(), ["h.hlf", "h.htm"])


if __name__ == "__main__":
    main()
