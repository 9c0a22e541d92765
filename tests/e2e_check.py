"""The link check through the real binary: "vellomar --check" on small
faulty help files, one row each, with exactly the lines it prints and its
exit status; the two sample help files, which give nothing; several files
at once, one of them missing; "--main-help" anywhere, and without its value.
A check never writes a file."""

import os
import shutil
import subprocess

from e2e_support import EOL
import e2e_support

from e2e_driver import looks_like_page, usage_screen
from e2e_support import (FolderTest, done, main, not_found, read, run,
                         sample_path, write)

UTF8 = {"LANG": "C.UTF-8"}


# The texts, as the program says them; each takes the names as the help
# file writes them.
def missing(target, sent_to):
    return ('нет ни темы, ни псевдонима "%s"; на странице ссылка ведёт в '
            'тему "%s"' % (target, sent_to))


def empty_target(sent_to):
    return 'у ссылки нет цели; на странице ссылка ведёт в тему "%s"' % sent_to


def case_only(target, topic):
    return ('ссылка "%s" ведёт в тему "%s" лишь без учёта регистра букв' %
            (target, topic))


def main_help(topic):
    return 'note: ссылка на тему "%s" справки FAR' % topic


def other_file(target):
    return 'note: ссылка в другой файл помощи "%s"' % target


def twins(topic, other, line):
    return ('темы "%s" и "%s" (строка %d) различаются только регистром букв' %
            (topic, other, line))


def twice(topic, line):
    return 'тема "%s" уже есть в строке %d' % (topic, line)


def unreached(topic):
    return 'на тему "%s" не ведёт ни одна ссылка и ни один псевдоним' % topic


INCOMPLETE = 'незавершённая ссылка: нет парной "~" или закрывающей "@"'
OVERLONG = "строка длиннее 65536 байт, её конец пропущен"


def long_line(characters):
    return "строка длиннее предела FAR в 300 символов: %d" % characters


def summary(name, problems, notes):
    return "%s: проблем: %d, заметок: %d" % (name, problems, notes)


def report(name, findings, problems, notes):
    """A file's lines: (line, text) each, then the summary."""
    return (["%s:%d: %s" % (name, line, text) for line, text in findings] +
            [summary(name, problems, notes)])


def help_file(lines, encoding="cp866"):
    return ("\r\n".join(lines) + "\r\n").encode(encoding)


class Case:
    def __init__(self, what, lines, findings, problems, notes, status,
                 encoding="cp866"):
        self.what = what
        self.help = help_file(lines, encoding)
        self.findings = findings
        self.problems = problems
        self.notes = notes
        self.status = status


CASES = [
    Case("a missing target goes to Contents",
         ["@Contents", "$Contents", "~Go~@Nowhere@ and ~back~@Contents@"],
         [(3, missing("Nowhere", "Contents"))], 1, 0, 1),
    Case("without Contents, to the first topic",
         ["@Intro", "~Self~@Intro@ and ~go~@Nowhere@"],
         [(2, missing("Nowhere", "Intro"))], 1, 0, 1),
    Case("Contents found in another letter case",
         ["@First", "~a~@contents@ ~b~@First@", "@contents",
          "~x~@Nowhere@"],
         [(4, missing("Nowhere", "contents"))], 1, 0, 1),
    Case("an empty target",
         ["@Contents", "~Empty~@@"],
         [(2, empty_target("Contents"))], 1, 0, 1),
    Case("a link in another letter case",
         ["@Contents", "~Index~@index@", "@Index"],
         [(2, case_only("index", "Index"))], 1, 0, 1),
    # Letters with cases in code page 866: 80-9F with A0-AF and E0-EF, and
    # F0-F7 (Ё ё Є є Ї ї Ў ў) in pairs.
    Case("code page 866 Cyrillic in another letter case",
         ["@Contents", "~a~@СПРАВКА@ ~b~@ЁЖ@ ~c~@ЇЎЄ@", "@Справка", "@ёж",
          "@їўє"],
         [(2, case_only("СПРАВКА", "Справка")), (2, case_only("ЁЖ", "ёж")),
          (2, case_only("ЇЎЄ", "їўє"))], 3, 0, 1),
    Case("UTF-8 Cyrillic in another letter case",
         ["@Contents", "~a~@СПРАВКА@ ~b~@ЁЖ@", "@Справка", "@ёж"],
         [(2, case_only("СПРАВКА", "Справка")), (2, case_only("ЁЖ", "ёж"))],
         2, 0, 1, encoding="utf-8"),
    # Ђ (U+0402) and ђ (U+0452) have cases in UTF-8 but no place in code
    # page 866: where the console shows bytes, they show as "?".
    Case("UTF-8 letters that code page 866 lacks",
         ["@Contents", "~a~@ЂАК@", "@ђак"],
         [(2, case_only("ЂАК", "ђак"))], 1, 0, 1, encoding="utf-8"),
    Case("a link to FAR's main help is a note",
         ["@Contents", "~Masks~@:FileMasks@"],
         [(2, main_help("FileMasks"))], 0, 1, 0),
    Case("links to other help files are notes",
         ["@Contents", r"~Book~@<FMP\AddressBook\>Topic@",
          "~Dll~@<Module.dll>Topic@"],
         [(2, other_file(r"<FMP\AddressBook\>Topic")),
          (3, other_file("<Module.dll>Topic"))], 0, 2, 0),
    # A link reaches the first of two topics of one name: the second is
    # unreached too.
    Case("topics that differ only in letter case, or not at all",
         ["@Contents", "~a~@CodePages@ ~b~@Codepages@ ~c~@Dup@",
          "@CodePages", "@Codepages", "@Dup", "@Dup"],
         # A second topic of a name is, to a link, the first one.
         [(4, twins("Codepages", "CodePages", 3)), (6, twice("Dup", 5))],
         2, 0, 1),
    # The topics FAR opens itself are never reported; an alias names its
    # topic.
    Case("a topic that nothing names",
         ["@Contents", "$Contents", "@Config", "@Editor", "@Viewer",
          "@HelpOnHelp", "@Help", "@Lonely", "$Lonely", "@Named",
          "@Other=Named"],
         [(8, unreached("Lonely"))], 1, 0, 1),
    Case("an alias from inside, exactly and in another letter case",
         ["@Contents", "~a~@Short@ ~b~@SHORT@", "@Short=Target", "@Target"],
         [(2, case_only("SHORT", "Target"))], 1, 0, 1),
    Case("far2l anchors and outside addresses are no finding",
         ["@Contents", "~a~@Other??part@ ~b~@??here@",
          "~c~@https://example.org/@ ~d~@mailto:a@@b.org@", "@Other"],
         [], 0, 0, 0),
    Case("incomplete links",
         ["@Contents", "~open~@Contents", "a lone ~ tilde",
          "~~ is a tilde, and so is ~~ here"],
         [(2, INCOMPLETE), (3, INCOMPLETE)], 2, 0, 1),
    # FAR's limit counts characters, so a UTF-8 letter is one.
    Case("lines longer than FAR's 300 characters",
         ["@Contents", "x" * 300, "x" * 301, "ж" * 300, "ж" * 302],
         [(3, long_line(301)), (5, long_line(302))], 2, 0, 1,
         encoding="utf-8"),
    # What FAR shows of it is counted: the 65,536 bytes kept.
    Case("an overlong line",
         ["@Contents", "x" * 70000],
         [(2, OVERLONG), (2, long_line(65536))], 2, 0, 1),
]


def stdout_of(lines, encoding):
    return b"".join(line.encode(encoding, "replace") + EOL for line in lines)


class CheckTest(FolderTest):
    def check(self, arguments, status, lines, locale=None, stderr=b""):
        """Runs the check; compares its output, line for line, and its
        status, and that no file was written."""
        before = {name: read(self.path(name)) for name in self.files()}
        result = run(arguments, self.folder, locale=locale)
        encoding = "utf-8" if locale else "cp866"
        expected = lines if isinstance(lines, bytes) else stdout_of(lines,
                                                                    encoding)
        self.assertEqual(result.stdout.split(EOL), expected.split(EOL),
                         result)
        self.assertEqual(result.stderr, stderr, result)
        self.assertEqual(result.status, status, result)
        self.assertEqual({name: read(self.path(name))
                          for name in self.files()}, before)

    def test_table(self):
        for case in CASES:
            with self.subTest(case=case.what):
                self.tearDown()
                self.setUp()
                write(self.path("h.hlf"), case.help)
                self.check(["--check", "h.hlf"], case.status,
                           report("h.hlf", case.findings, case.problems,
                                  case.notes))

    def test_table_in_a_utf8_locale(self):
        """Where the console shows characters, every name reaches it in its
        own letters, those code page 866 lacks too."""
        for case in CASES:
            with self.subTest(case=case.what):
                self.tearDown()
                self.setUp()
                write(self.path("h.hlf"), case.help)
                self.check(["--check", "h.hlf"], case.status,
                           report("h.hlf", case.findings, case.problems,
                                  case.notes), locale=UTF8)

    def test_the_samples_give_only_their_split_link(self):
        # The Layout topic shows a link over a line end, which FAR's layout
        # joins into one link; the check reads each line on its own.
        for name in ("Sample.hlf", "Sample-utf8.hlf"):
            shutil.copy(os.path.join(os.path.dirname(sample_path()), name),
                        self.path(name))
        lines = {"Sample.hlf": [], "Sample-utf8.hlf": []}
        for name in lines:
            with open(self.path(name), "rb") as help_bytes:
                for number, line in enumerate(help_bytes.read().split(b"\n")):
                    if line.rstrip().endswith(("~this one to the".encode(),
                                               "~эта ссылка на".encode())):
                        lines[name] += [(number + 1, INCOMPLETE),
                                        (number + 2, INCOMPLETE)]
        self.assertEqual([len(found) for found in lines.values()], [2, 2])
        self.check(["--check", "Sample.hlf", "Sample-utf8.hlf"], 1,
                   report("Sample.hlf", lines["Sample.hlf"], 2, 0) +
                   report("Sample-utf8.hlf", lines["Sample-utf8.hlf"], 2, 0))

    def test_each_file_on_its_own(self):
        write(self.path("clean.hlf"), help_file(["@Contents", "~a~@B@",
                                                 "@B"]))
        write(self.path("faulty.hlf"), help_file(["@Contents", "~a~@b@",
                                                  "@B"]))
        write(self.path("notes.hlf"), help_file(["@Contents", "~a~@:Masks@"]))
        clean = [summary("clean.hlf", 0, 0)]
        faulty = report("faulty.hlf", [(2, case_only("b", "B"))], 1, 0)
        notes = report("notes.hlf", [(2, main_help("Masks"))], 0, 1)
        self.check(["--check", "clean.hlf", "notes.hlf"], 0, clean + notes)
        self.check(["--check", "clean.hlf", "faulty.hlf", "notes.hlf"], 1,
                   clean + faulty + notes)
        # The same file twice is checked twice; the names are as given.
        self.check(["--check", "faulty.hlf", "./faulty.hlf"], 1,
                   faulty + report("./faulty.hlf", [(2, case_only("b", "B"))],
                                   1, 0))

    def test_a_file_that_cannot_be_opened(self):
        """Said as the conversion says it; the others are checked all the
        same, and the status is the first failure's."""
        write(self.path("faulty.hlf"), help_file(["@Contents", "~a~@b@",
                                                  "@B"]))
        os.mkdir(self.path("dir.hlf"))
        faulty = stdout_of(report("faulty.hlf", [(2, case_only("b", "B"))],
                                  1, 0), "cp866")
        self.check(["--check", "missing.hlf", "faulty.hlf"], 2,
                   not_found(b"missing.hlf") + faulty)
        self.check(["--check", "faulty.hlf", "dir.hlf", "missing.hlf"], 21,
                   faulty + not_found(b"dir.hlf") + not_found(b"missing.hlf"),
                   stderr=b'Runtime error 21 at Open "dir.hlf": Is a '
                          b'directory' + EOL)
        # No ".hlf" is added: the names are taken as given.
        write(self.path("Named.hlf"), help_file(["@Contents"]))
        self.check(["--check", "Named"], 2, not_found(b"Named"))

    def test_a_console_that_is_the_help_file(self):
        """Refused before the findings could reach the help file; the
        failure line goes to the console that is not it."""
        content = help_file(["@Contents", "~a~@b@", "@B"])
        write(self.path("faulty.hlf"), content)
        for stream, other in (("stdout", "stderr"), ("stderr", "stdout")):
            with self.subTest(stream=stream):
                with open(self.path("faulty.hlf"), "ab") as appended:
                    streams = {stream: appended, other: subprocess.PIPE}
                    completed = subprocess.run(
                        [e2e_support.OPTIONS.vellomar, "--check",
                         "faulty.hlf"],
                        cwd=self.folder, stdin=subprocess.DEVNULL,
                        timeout=300, **streams)
                self.assertEqual(completed.returncode, 16)
                self.assertEqual(read(self.path("faulty.hlf")), content)
                self.assertEqual(
                    getattr(completed, other),
                    b'Runtime error 16 at OpenRead "faulty.hlf": %s is the '
                    b'help file' % ("standard output" if stream ==
                                    "stdout" else "standard error")
                    .encode() + EOL)

    def test_main_help_anywhere(self):
        write(self.path("notes.hlf"), help_file(["@Contents", "~a~@:Masks@"]))
        notes = report("notes.hlf", [(2, main_help("Masks"))], 0, 1)
        for arguments in (["--main-help", "FarEng.htm", "--check",
                           "notes.hlf"],
                          ["--check", "--main-help", "FarEng.htm",
                           "notes.hlf"],
                          ["--check", "notes.hlf", "--main-help",
                           "https://example.org/FarEng.htm"]):
            with self.subTest(arguments=arguments):
                self.check(arguments, 0, notes)

    def test_the_conversion_takes_main_help_anywhere(self):
        write(self.path("h.hlf"), help_file(["@Contents", "~a~@:Masks@"]))
        for arguments, page in ((["--main-help", "FarEng.htm", "h.hlf"],
                                 "h.htm"),
                                (["h.hlf", "--main-help", "FarEng.htm",
                                  "o.htm"], "o.htm"),
                                (["h.hlf", "o2.htm", "--main-help",
                                  "FarEng.htm"], "o2.htm")):
            with self.subTest(arguments=arguments):
                result = run(arguments, self.folder)
                self.assertEqual(result.status, 0, result)
                self.assertEqual(result.stdout,
                                 done(b"h.hlf", page.encode()))
                data = read(self.path(page))
                self.assertTrue(looks_like_page(data))
                self.assertIn(b'href="FarEng.htm#Masks"', data)

    def test_usage_when_something_is_missing(self):
        """An option without its value, or no help file: the usage screen,
        status 2, and nothing read or written."""
        write(self.path("h.hlf"), help_file(["@Contents", "~a~@:Masks@"]))
        for arguments in (["--main-help"], ["h.hlf", "--main-help"],
                          ["--main-help", "--check", "h.hlf"],
                          ["--check", "h.hlf", "--main-help"],
                          ["--main-help", "FarEng.htm"], ["--check"],
                          ["--check", "--main-help", "FarEng.htm"]):
            with self.subTest(arguments=arguments):
                self.check(arguments, 2, usage_screen())
        self.assertEqual(self.files(), ["h.hlf"])


if __name__ == "__main__":
    main()
