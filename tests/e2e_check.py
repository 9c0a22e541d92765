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
# file writes them. Each finding is (line, severity, text), the severity
# in English as compilers write it.
def missing(target, sent_to):
    return ('error', 'нет ни темы, ни псевдонима "%s"; на странице ссылка '
            'ведёт в тему "%s"' % (target, sent_to))


def empty_target(sent_to):
    return ('error', 'у ссылки нет цели; на странице ссылка ведёт в тему '
            '"%s"' % sent_to)


def case_only(target, topic):
    return ('warning', 'ссылка "%s" ведёт в тему "%s" лишь без учёта '
            'регистра букв' % (target, topic))


def main_help(topic):
    return ('note', 'ссылка на тему "%s" справки FAR' % topic)


def other_file(target):
    return ('note', 'ссылка в другой файл помощи "%s"' % target)


def twins(topic, other, line):
    return ('error', 'темы "%s" и "%s" (строка %d) различаются только '
            'регистром букв' % (topic, other, line))


def twice(topic, line):
    return ('error', 'тема "%s" уже есть в строке %d' % (topic, line))


def unreached(topic):
    return ('note', 'на тему "%s" не ведёт ни одна ссылка и ни один '
            'псевдоним' % topic)


def alias_without_topic(alias, topic):
    return ('warning', 'псевдоним "%s" ведёт в тему "%s", которой нет' %
            (alias, topic))


INCOMPLETE = ('error', 'незавершённая ссылка: нет парной "~" или '
              'закрывающей "@"')
SPLIT = ('note', 'ссылка продолжается на следующей строке')
OVERLONG = ('warning', 'строка длиннее 65536 байт, её конец пропущен')


def long_line(characters):
    return ('warning', 'строка длиннее предела FAR в 300 символов: %d' %
            characters)


def summary(name, errors, warnings, notes):
    return "%s: ошибок: %d, предупреждений: %d, заметок: %d" % (
        name, errors, warnings, notes)


def report(name, findings):
    """A file's lines: (line, (severity, text)) each, then the summary,
    which counts each severity."""
    severities = [severity for _, (severity, _) in findings]
    return (["%s:%d: %s: %s" % (name, line, severity, text)
             for line, (severity, text) in findings] +
            [summary(name, severities.count("error"),
                     severities.count("warning"), severities.count("note"))])


def help_file(lines, encoding="cp866"):
    return ("\r\n".join(lines) + "\r\n").encode(encoding)


class Case:
    def __init__(self, what, lines, findings, status, encoding="cp866",
                 strict=False):
        self.what = what
        self.help = help_file(lines, encoding)
        self.findings = findings
        self.status = status
        self.arguments = ["--check"] + (["--strict"] if strict else [])


CASES = [
    Case("a missing target goes to Contents",
         ["@Contents", "$Contents", "~Go~@Nowhere@ and ~back~@Contents@"],
         [(3, missing("Nowhere", "Contents"))], 1),
    Case("without Contents, to the first topic",
         ["@Intro", "~Self~@Intro@ and ~go~@Nowhere@"],
         [(2, missing("Nowhere", "Intro"))], 1),
    Case("Contents found in another letter case",
         ["@First", "~a~@contents@ ~b~@First@", "@contents",
          "~x~@Nowhere@"],
         [(4, missing("Nowhere", "contents"))], 1),
    Case("an empty target",
         ["@Contents", "~Empty~@@"],
         [(2, empty_target("Contents"))], 1),
    # FAR 3 and far2l compare names without letter case: a warning, which
    # fails the check with --strict only.
    Case("a link in another letter case",
         ["@Contents", "~Index~@index@", "@Index"],
         [(2, case_only("index", "Index"))], 0),
    Case("--strict: a link in another letter case fails",
         ["@Contents", "~Index~@index@", "@Index"],
         [(2, case_only("index", "Index"))], 1, strict=True),
    # Letters with cases in code page 866: 80-9F with A0-AF and E0-EF, and
    # F0-F7 (Ё ё Є є Ї ї Ў ў) in pairs.
    Case("code page 866 Cyrillic in another letter case",
         ["@Contents", "~a~@СПРАВКА@ ~b~@ЁЖ@ ~c~@ЇЎЄ@", "@Справка", "@ёж",
          "@їўє"],
         [(2, case_only("СПРАВКА", "Справка")), (2, case_only("ЁЖ", "ёж")),
          (2, case_only("ЇЎЄ", "їўє"))], 0),
    Case("UTF-8 Cyrillic in another letter case",
         ["@Contents", "~a~@СПРАВКА@ ~b~@ЁЖ@", "@Справка", "@ёж"],
         [(2, case_only("СПРАВКА", "Справка")), (2, case_only("ЁЖ", "ёж"))],
         0, encoding="utf-8"),
    # Ђ (U+0402) and ђ (U+0452) have cases in UTF-8 but no place in code
    # page 866: where the console shows bytes, they show as "?".
    Case("UTF-8 letters that code page 866 lacks",
         ["@Contents", "~a~@ЂАК@", "@ђак"],
         [(2, case_only("ЂАК", "ђак"))], 0, encoding="utf-8"),
    Case("a link to FAR's main help is a note",
         ["@Contents", "~Masks~@:FileMasks@"],
         [(2, main_help("FileMasks"))], 0),
    Case("links to other help files are notes",
         ["@Contents", r"~Book~@<FMP\AddressBook\>Topic@",
          "~Dll~@<Module.dll>Topic@"],
         [(2, other_file(r"<FMP\AddressBook\>Topic")),
          (3, other_file("<Module.dll>Topic"))], 0),
    # A link reaches the first of two topics of one name: the second is
    # unreached too.
    Case("topics that differ only in letter case, or not at all",
         ["@Contents", "~a~@CodePages@ ~b~@Codepages@ ~c~@Dup@",
          "@CodePages", "@Codepages", "@Dup", "@Dup"],
         # A second topic of a name is, to a link, the first one.
         [(4, twins("Codepages", "CodePages", 3)), (6, twice("Dup", 5))],
         1),
    # The topics FAR opens itself are never reported; an alias names its
    # topic. A plugin opens its dialogs' topics from its code: a note.
    Case("a topic that nothing names",
         ["@Contents", "$Contents", "@Config", "@Editor", "@Viewer",
          "@HelpOnHelp", "@Help", "@Lonely", "$Lonely", "@Named",
          "@Other=Named"],
         [(8, unreached("Lonely"))], 0),
    Case("--strict: a topic that nothing names is still a note",
         ["@Contents", "@Lonely"], [(2, unreached("Lonely"))], 0,
         strict=True),
    # FAR compares those names without letter case too.
    Case("lower-case contents and the others FAR opens",
         ["@contents", "$Contents", "@CONFIG", "@editor", "@helpme",
          "@Lonely"],
         [(6, unreached("Lonely"))], 0),
    Case("an alias from inside, exactly and in another letter case",
         ["@Contents", "~a~@Short@ ~b~@SHORT@", "@Short=Target", "@Target"],
         [(2, case_only("SHORT", "Target"))], 0),
    # An alias reaches its topic in another letter case as a link does.
    Case("an alias whose topic is missing",
         ["@Contents", "$Contents", "@Gone=Nowhere", "text", "@Kept=contents"],
         [(3, alias_without_topic("Gone", "Nowhere"))], 0),
    Case("--strict: an alias whose topic is missing fails",
         ["@Contents", "@Gone=Nowhere"],
         [(2, alias_without_topic("Gone", "Nowhere"))], 1, strict=True),
    Case("far2l anchors and outside addresses are no finding",
         ["@Contents", "~a~@Other??part@ ~b~@??here@",
          "~c~@https://example.org/@ ~d~@mailto:a@@b.org@", "@Other"],
         [], 0),
    Case("incomplete links",
         ["@Contents", "~open~@Contents", "a lone ~ tilde",
          "~~ is a tilde, and so is ~~ here"],
         [(2, INCOMPLETE), (3, INCOMPLETE)], 1),
    # FAR joins a line that starts in column 0 onto the paragraph above: a
    # link over the line end is one link, checked as any, told at its
    # first line; the topic it reaches is reached.
    Case("a link over a line end that FAR joins",
         ["@Contents", "see the ~host configuration  ",
          "dialog~@Dialog@ and more", "", "@Dialog", "$Dialog"],
         [(2, SPLIT)], 0),
    Case("a link over a line end to a missing topic",
         ["@Contents", "see ~the", "missing~@Nowhere@ topic"],
         [(2, SPLIT), (2, missing("Nowhere", "Contents"))], 1),
    # What stands before the link belongs to the first line, what follows
    # it to the second, which may hold back a link of its own.
    Case("links over line ends, with findings before and after them",
         ["@Contents", "~x~@Nope1@ then ~split", "link~@A@ then ~y~@Nope2@",
          "a ~one", "link~@Contents@ and ~two", "links~@A@", "@A"],
         [(2, missing("Nope1", "Contents")), (2, SPLIT),
          (3, missing("Nope2", "Contents")), (4, SPLIT), (5, SPLIT)], 1),
    # FAR joins every such line: a link's text may run over several.
    Case("a link over two line ends that FAR joins",
         ["@Contents", "see the ~long", "host", "configuration~@Dialog@ and",
          "~a~@Nope@", "@Dialog"],
         [(2, SPLIT), (5, missing("Nope", "Contents"))], 1),
    Case("a link whose middle line FAR does not join",
         ["@Contents", "a ~link", " middle", "over~@A@", "@A"],
         [(2, INCOMPLETE), (4, INCOMPLETE), (5, unreached("A"))], 1),
    # FAR puts a "#" in front of a line of an odd number of them: it starts
    # in column 0 then.
    Case("a link over a line end onto a line of an odd highlight",
         ["@Contents", "a ~link", "  #over~@A@", "@A"], [(2, SPLIT)], 0),
    Case("a link over a line end that FAR does not join",
         ["@Contents", "a ~link", " over~@A@", "", "b ~link", "",
          "over~@A@", "@-", "c ~link", "over~@A@", "@+", "d ~link",
          "@A", "over~@A@"],
         [(2, INCOMPLETE), (3, INCOMPLETE), (5, INCOMPLETE),
          (7, INCOMPLETE), (9, INCOMPLETE), (10, INCOMPLETE),
          (12, INCOMPLETE), (13, unreached("A")), (14, INCOMPLETE)], 1),
    # FAR 1.x's limit, which FAR 3 and far2l do not have: it counts
    # characters, so a UTF-8 letter is one.
    Case("lines longer than FAR 1.x's 300 characters",
         ["@Contents", "x" * 300, "x" * 301, "ж" * 300, "ж" * 302],
         [(3, long_line(301)), (5, long_line(302))], 0, encoding="utf-8"),
    Case("--strict: a line longer than 300 characters fails",
         ["@Contents", "x" * 301], [(2, long_line(301))], 1, strict=True),
    # What FAR shows of it is counted: the 65,536 bytes kept.
    Case("an overlong line",
         ["@Contents", "x" * 70000],
         [(2, OVERLONG), (2, long_line(65536))], 0),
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
                self.check(case.arguments + ["h.hlf"], case.status,
                           report("h.hlf", case.findings))

    def test_table_in_a_utf8_locale(self):
        """Where the console shows characters, every name reaches it in its
        own letters, those code page 866 lacks too."""
        for case in CASES:
            with self.subTest(case=case.what):
                self.tearDown()
                self.setUp()
                write(self.path("h.hlf"), case.help)
                self.check(case.arguments + ["h.hlf"], case.status,
                           report("h.hlf", case.findings), locale=UTF8)

    def test_the_samples_give_only_a_note_for_their_split_link(self):
        # The Layout topic shows a link over a line end, which FAR joins
        # into one link: a note, and the status 0.
        for name in ("Sample.hlf", "Sample-utf8.hlf"):
            shutil.copy(os.path.join(os.path.dirname(sample_path()), name),
                        self.path(name))
        lines = {"Sample.hlf": [], "Sample-utf8.hlf": []}
        for name in lines:
            with open(self.path(name), "rb") as help_bytes:
                for number, line in enumerate(help_bytes.read().split(b"\n")):
                    if line.rstrip().endswith(("~this one to the".encode(),
                                               "~эта ссылка на".encode())):
                        lines[name] += [(number + 1, SPLIT)]
        self.assertEqual([len(found) for found in lines.values()], [1, 1])
        self.check(["--check", "Sample.hlf", "Sample-utf8.hlf"], 0,
                   report("Sample.hlf", lines["Sample.hlf"]) +
                   report("Sample-utf8.hlf", lines["Sample-utf8.hlf"]))
        self.check(["--check", "--strict", "Sample.hlf", "Sample-utf8.hlf"],
                   0, report("Sample.hlf", lines["Sample.hlf"]) +
                   report("Sample-utf8.hlf", lines["Sample-utf8.hlf"]))

    def test_each_file_on_its_own(self):
        write(self.path("clean.hlf"), help_file(["@Contents", "~a~@B@",
                                                 "@B"]))
        write(self.path("faulty.hlf"), help_file(["@Contents", "~a~@C@",
                                                  "@B"]))
        write(self.path("warned.hlf"), help_file(["@Contents", "~a~@b@",
                                                  "@B"]))
        write(self.path("notes.hlf"), help_file(["@Contents", "~a~@:Masks@"]))
        clean = [summary("clean.hlf", 0, 0, 0)]
        faulty = report("faulty.hlf", [(2, missing("C", "Contents")),
                                       (3, unreached("B"))])
        warned = report("warned.hlf", [(2, case_only("b", "B"))])
        notes = report("notes.hlf", [(2, main_help("Masks"))])
        self.check(["--check", "clean.hlf", "notes.hlf"], 0, clean + notes)
        self.check(["--check", "clean.hlf", "warned.hlf", "notes.hlf"], 0,
                   clean + warned + notes)
        self.check(["--check", "clean.hlf", "faulty.hlf", "notes.hlf"], 1,
                   clean + faulty + notes)
        # --strict fails a file's warning; a note never.
        self.check(["--check", "--strict", "clean.hlf", "warned.hlf",
                    "notes.hlf"], 1, clean + warned + notes)
        self.check(["--check", "--strict", "clean.hlf", "notes.hlf"], 0,
                   clean + notes)
        # The same file twice is checked twice; the names are as given.
        self.check(["--check", "faulty.hlf", "./faulty.hlf"], 1,
                   faulty + report("./faulty.hlf",
                                   [(2, missing("C", "Contents")),
                                    (3, unreached("B"))]))

    def test_strict_anywhere_with_the_check(self):
        write(self.path("w.hlf"), help_file(["@Contents", "~a~@b@", "@B"]))
        warned = report("w.hlf", [(2, case_only("b", "B"))])
        for arguments in (["--strict", "--check", "w.hlf"],
                          ["--check", "--strict", "w.hlf"],
                          ["--check", "w.hlf", "--strict"],
                          ["--check", "w.hlf", "--strict", "--strict"],
                          ["--main-help", "F.htm", "--strict", "--check",
                           "w.hlf"]):
            with self.subTest(arguments=arguments):
                self.check(arguments, 1, warned)
        self.check(["--check", "w.hlf"], 0, warned)
        # --strict is no help file: with none, the usage screen.
        for arguments in (["--check", "--strict"], ["--strict", "--check"]):
            with self.subTest(arguments=arguments):
                self.check(arguments, 2, usage_screen())

    def test_a_file_that_cannot_be_opened(self):
        """Said as the conversion says it; the others are checked all the
        same, and the status is the first failure's."""
        write(self.path("faulty.hlf"), help_file(["@Contents", "~a~@b@",
                                                  "@B"]))
        os.mkdir(self.path("dir.hlf"))
        faulty = stdout_of(report("faulty.hlf", [(2, case_only("b", "B"))]),
                           "cp866")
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
        notes = report("notes.hlf", [(2, main_help("Masks"))])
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
