#!/usr/bin/env python3
"""Compares two vellomar programs, an old and a new one, on many help files
and reports every difference in what they do: a tool for refactors that
must change no output byte. Not a ctest test: run it by hand beside the
build of a change.

    python3 tests/compare_programs.py OLD NEW [--count 3000] [--seed 866]
        [--jobs 4] [--modes page,check,site] [--timeout 120]
        [--locale C] [--no-bench-files] [--save DIR] [--true-colours]

For instance, with a program built before the change at /tmp/old-vellomar:

    python3 tests/compare_programs.py /tmp/old-vellomar build/vellomar

The help files are --count random ones made from --seed (the same seed
gives the same files), the samples in examples/ and tests/golden/, and the
benchmark's generated files (bench/run: the realistic and the worst case, in
code page 866 and in UTF-8, at a few sizes). The random ones are byte soup
biased to the help-file markup: option lines (.Options CtrlColorChar=\\ and
others, .Language=Name,Own name lines in several forms, .PluginContents),
@Topic lines, aliases, far2l anchors, rules, $ title lines, @+ and @-,
~text~@target@ links (within the file, into FAR's help as :Topic, and into
other help files as <..\\Folder\\>Topic or <..\\Folder\\Module.dll>Topic),
# highlights, ^ centred lines, colour codes (FAR 3's true colours among
them, "(FG:BG)" after the marker), the characters <>&" that the
page escapes, CR LF, LF and lone CR line ends, SUB, UTF-8 (valid and not)
and code page 866 bytes, byte order marks (at the start and elsewhere), and
now and then a line over 65,536 bytes. Topic names come from a small list,
so that links across files find their topic now and then, and translations
share some topics and lack others.

--modes picks the commands compared (all three by default):

  page   "vellomar FILE page.htm", and for one file in ten "vellomar FILE -"
         (the page to standard output); now and then also with --utf-8 or
         --main-help VALUE at some place on the command line, and
         "vellomar FILE" (the page's name made from the help file's).
  check  "vellomar --check FILE" for every file, and "vellomar --check" over
         each group of files below (now and then with a missing one, or with
         --main-help).
  site   the random files in groups of 2 to 6, laid out in a tree of folders
         (Plugins/Alpha, Plugins/Alpha/Sub, Plugins/Beta, Far, the top),
         named as translations (AlphaEng.hlf, AlphaRus.hlf, FarEng.hlf...):
         "vellomar --site OUTDIR INPUT..." and "vellomar --site --check
         INPUT...", the inputs being the whole tree, its folders or its
         files, with --jobs, and now and then --main-help naming one of the
         files or an address; and one site of the sample files.

Each command runs for each program in an empty folder of its own, with the
help files in a folder beside it named by relative paths, standard input
from /dev/null and the same environment (LC_ALL set to --locale, so that the
user's locale does not make the two differ). Standard output, standard error,
exit status and every file the run leaves in its folder or beside the help
files (the set of files and folders, and each file's bytes: the page, a
site's pages and index.html) must be the same. A run that takes longer than
--timeout seconds is killed with anything it started, and is a difference.
--jobs jobs (a help file's commands, or a group's) run at once.

--true-colours counts a difference in a random file's page or check as one
of its true-colour codes when both programs do the same on the file's twin,
made by the same random choices with the codes left out: the measure of a
change in how those codes are read, and in nothing else. The report counts
such jobs and commands apart.

The report gives the old program's exit statuses for each kind of command,
to show that the commands did what they were meant to, then each
difference with its command line and the first differing byte; the help
files of the jobs that gave one are kept with those command lines, in
commands.txt beside help/ (in --save, or a folder the report names). Exit
status: 0 no difference, 1 a difference, 2 a program could not be run.
"""

import argparse
import collections
import concurrent.futures
import importlib.machinery
import importlib.util
import os
import random
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LINE_LIMIT = 65536
MODES = ("page", "check", "site")

# ---------------------------------------------------------------------------
# Random help files.

WORDS = [b"Panels", b"Editor", b"Keys", b"file", b"press", b"the", b"menu",
         b"Contents", b"Help", b"text", b"window", b"macro"]
# Code page 866 Cyrillic and pseudographics, and the same words in UTF-8.
CP866 = ["Файл".encode("cp866"), "Справка".encode("cp866"),
         bytes([0xB3, 0xC4, 0xDA, 0xBF, 0xF0, 0xF1, 0xFF])]
UTF8 = ["Файл".encode(), "Справка".encode(), "ё€😀".encode(),
        "ÄÖü".encode()]
# Broken UTF-8: a lone continuation byte, a cut sequence, an overlong form,
# a surrogate, beyond U+10FFFF.
BAD_UTF8 = [b"\x80", b"\xd0", b"\xe2\x82", b"\xc0\xaf", b"\xed\xa0\x80",
            b"\xf4\x90\x80\x80", b"\xff\xfe"]
BOMS = [b"\xef\xbb\xbf", b"\xff\xfe", b"\xfe\xff"]
COLOUR_CHARS = [b"\\", b"\\", b"\\", b"%", b"^", b"~", b"#", b"@", b"$", b""]
LINE_ENDS = [b"\r\n"] * 8 + [b"\n"] * 3 + [b"\r"]

# The .Language lines a site reads: the language (compared in any letter
# case) and its own name, in both encodings, and broken forms.
LANGUAGES = [
    b".Language=English,English", b".Language=English,English",
    b".Language=Russian,Russian (" + CP866[0] + b")",
    b".Language=Russian,Russian (" + UTF8[0] + b")",
    b".Language=russian,Russian", b".Language=German,Deutsch",
    b".Language=english,English <&>", b".Language=English",
    b".Language=,Nothing", b".Language=Russian,", b".Language=Eng lish,X",
    b".Language= English , English ", b".Language=" + UTF8[1] + b"," +
    UTF8[1], b".LANGUAGE=English,English"]
# The folders of a site's tree (see site_job) and links into them from the
# folders they may stand in: some reach a help file, some none.
FILE_TARGETS = [b"<..\\Beta\\>", b"<../Beta/>", b"<..\\Alpha\\>",
                b"<..\\Alpha\\Alpha.dll>", b"<..\\Beta\\Beta.dll>",
                b"<Sub\\>", b"<..\\Sub\\>", b"<..\\..\\Beta\\>",
                b"<..\\..\\Far\\>", b"<..\\Far\\>", b"<Plugins\\Alpha\\>",
                b"<..\\Plugins\\Beta\\>", b"<.\\>", b"<>",
                b"<..\\Missing\\>", b"<..\\beta\\>", b"<..\\Alpha",
                b"<" + CP866[1] + b"\\>", b"<C:\\Far\\>"]
# The topics links across files name: a few that many files have.
TOPICS = [b"Contents", b"Contents", b"Keys", b"Editor", b"Panels",
          b"FileMasks", b"keys", b"Contents??a", b"??a", b"Alias", b"",
          CP866[0], UTF8[0]]


def random_help_file(rng):
    colour = rng.choice(COLOUR_CHARS)
    out = bytearray()
    if rng.random() < 0.25:
        out += rng.choice(BOMS)
    # Most files say their language first, as translations do.
    if rng.random() < 0.65:
        out += rng.choice(LANGUAGES) + rng.choice(LINE_ENDS)
    for _ in range(rng.choice((0, 1, 1, 2, 3, 5))):
        out += option_line(rng, colour) + rng.choice(LINE_ENDS)
    lines = [random_line(rng, colour)
             for _ in range(rng.choice((0, 1, 3, 10, 30, 100, 300)))]
    # Now and then one or two lines over the line limit, which the reader
    # reports and cuts.
    if rng.random() < 0.04:
        for _ in range(rng.randint(1, 2)):
            lines.insert(rng.randint(0, len(lines)), long_line(rng, colour))
    for line in lines:
        out += line + rng.choice(LINE_ENDS)
    if rng.random() < 0.7:
        # The last line without a line end, now and then.
        out = out[:-1] if out.endswith(b"\n") and rng.random() < 0.3 else out
    if rng.random() < 0.03:
        out += b"\x1a" + random_bytes(rng, rng.randint(0, 50))
    return bytes(out)


def option_line(rng, colour):
    choice = rng.random()
    if choice < 0.35:
        return b".Options CtrlColorChar=" + colour
    if choice < 0.5:
        return b".Options TabSize=" + str(rng.randint(0, 12)).encode()
    if choice < 0.6:
        return rng.choice(LANGUAGES)
    if choice < 0.7:
        return b".PluginContents=" + text_run(rng, b"\\", 3)
    if choice < 0.8:
        return b".Options " + rng.choice(
            [b"CtrlStartPosChar=^", b"CtrlColorChar", b"ctrlcolorchar=#",
             b"CtrlColorChar=\\\\", b"CtrlColorChar= ", b""])
    return b"." + text_run(rng, colour, 2)


def random_line(rng, colour):
    choice = rng.random()
    if choice < 0.1:
        return b""
    if choice < 0.2:
        return b"@" + rng.choice(
            WORDS + TOPICS + [b"", b"+", b"-", b"Contents", b"FileMasks",
                              b"Topic With Space", b"@", b"~", CP866[0],
                              UTF8[0], text_run(rng, colour, 1)])
    if choice < 0.22:
        # An alias, a far2l anchor, a rule.
        return rng.choice([b"@Alias=" + rng.choice(TOPICS + WORDS),
                           b"@" + rng.choice(WORDS) + b"=Contents",
                           b"@??" + rng.choice([b"a", b"b", CP866[0]]),
                           b"@=", b"@=" + rng.choice(CP866 + UTF8 + [b"*"])])
    if choice < 0.28:
        return b"$" + rng.choice([b" ", b"", b"  "]) + text_run(rng, colour, 3)
    if choice < 0.31:
        return rng.choice([b"@+", b"@-", b"@+ ", b"@-x"])
    if choice < 0.35:
        return b"^" + text_run(rng, colour, 4)
    if choice < 0.38:
        return option_line(rng, colour)
    if choice < 0.41:
        return random_bytes(rng, rng.randint(1, 80))
    prefix = rng.choice([b"   ", b"", b" ", b"\t", b"    "])
    return prefix + text_run(rng, colour, rng.randint(1, 12))


def long_line(rng, colour):
    piece = text_run(rng, colour, 8) or b"x"
    length = LINE_LIMIT + rng.choice((-1, 0, 1, 2, 100, 5000, LINE_LIMIT))
    return (piece * (length // len(piece) + 1))[:length]


def text_run(rng, colour, count):
    return b"".join(token(rng, colour) for _ in range(count))


def token(rng, colour):
    choice = rng.random()
    if choice < 0.3:
        return rng.choice(WORDS) + b" "
    if choice < 0.4:
        return (b"~" + rng.choice(WORDS + [b"", CP866[0], b"<a>"]) + b"~@" +
                rng.choice(WORDS + [b"", b"https://x.org/?a=1&b=\"2\"",
                                    b"Topic With Space", UTF8[0]]) +
                rng.choice([b"@", b"@", b""]))
    if choice < 0.46:
        # Links out of the file: into another help file, into FAR's help.
        target = (rng.choice(FILE_TARGETS) if rng.random() < 0.7 else b":")
        return (b"~" + rng.choice(WORDS + [CP866[0]]) + b"~@" + target +
                rng.choice(TOPICS) + rng.choice([b"@", b"@", b"@", b""]))
    if choice < 0.52:
        return b"#" + rng.choice(WORDS + [b"", b"#"]) + rng.choice([b"#", b""])
    if choice < 0.6:
        if rng.random() < 0.25:
            code = colour + true_colour_code(rng)
            return (code if _WRITE_TRUE_COLOURS else b"") + rng.choice(WORDS)
        return colour + rng.choice(
            [b"1F", b"4f", b"E0", b"70", b"-", b"", b"G1", b"1", b"0",
             colour]) + rng.choice(WORDS)
    if choice < 0.69:
        return rng.choice([b"<", b">", b"&", b"\"", b"<>", b"&amp;",
                           b"\"<\"", b"</PRE>"])
    if choice < 0.76:
        return rng.choice(CP866)
    if choice < 0.83:
        return rng.choice(UTF8)
    if choice < 0.86:
        return rng.choice(BAD_UTF8)
    if choice < 0.88:
        return rng.choice(BOMS)
    if choice < 0.9:
        return rng.choice([b"\x1a", b"\r", b"\t", b"\x00", b"\x1b"])
    if choice < 0.95:
        return rng.choice([b"~", b"@", b"$", b"^", b"\\", b"~~", b"@@",
                           b"##"])
    return random_bytes(rng, rng.randint(1, 6))


# FAR 3's true-colour codes "(FG:BG)": console colour indexes of the page's
# sixteen colours and of xterm's palette, the console's default (0x800000),
# "T" and 24 bits (an alpha byte before them now and then).
TRUE_COLOUR_PARTS = [b"", b"", b"1", b"F", b"0C", b"10", b"E7", b"E8", b"FF",
                     b"1F0", b"800000", b"800000", b"FF800007", b"T0",
                     b"TFF8000", b"T00FF0000", b"Tabcdef"]


# False while the files are made without their true-colour codes (their
# twins for --true-colours): the same random choices, the codes left out.
_WRITE_TRUE_COLOURS = True


def true_colour_code(rng):
    parts = [rng.choice(TRUE_COLOUR_PARTS + [b"%X" % rng.randrange(1 << 24)])
             for _ in range(rng.choice((1, 2, 2, 2, 4)))]
    return b"(" + b":".join(parts) + b")"


def without_true_colours(make, *arguments):
    """What make(*arguments) makes with every true-colour code left out."""
    global _WRITE_TRUE_COLOURS
    _WRITE_TRUE_COLOURS = False
    try:
        return make(*arguments)
    finally:
        _WRITE_TRUE_COLOURS = True


def random_bytes(rng, count):
    return bytes(rng.randrange(256) for _ in range(count))


# ---------------------------------------------------------------------------
# The other help files.

def bench_files(work):
    """The benchmark's help files, written by bench/run's own generator."""
    loader = importlib.machinery.SourceFileLoader(
        "vellomar_bench_run", os.path.join(ROOT, "bench", "run"))
    spec = importlib.util.spec_from_loader(loader.name, loader)
    bench = importlib.util.module_from_spec(spec)
    loader.exec_module(bench)
    blocks = bench.Blocks()
    files = []
    for kind in bench.KINDS:
        for encoding in bench.ENCODINGS:
            for size in (1000, 100 * 1024, 3 * bench.MIB):
                path = os.path.join(work, "bench-%s-%s-%d.hlf" % (
                    kind, encoding, size))
                blocks.help_file(kind, encoding, size, path)
                files.append(path)
    return files


def sample_files():
    files = []
    for folder in ("examples", os.path.join("tests", "golden")):
        path = os.path.join(ROOT, folder)
        files += sorted(os.path.join(path, name) for name in os.listdir(path)
                        if name.endswith(".hlf"))
    return files


# ---------------------------------------------------------------------------
# Jobs: help files and the commands run on them.

class Job:
    """Help files, each a path under the help folder and its bytes or the
    path of a file to copy, and the commands to run on them: (label,
    arguments), the arguments bytes or text, the help files named as
    ../help/PATH from the command's own folder."""

    def __init__(self, name, files):
        self.name = name
        self.files = files
        self.commands = []
        # With --true-colours: the files without their true-colour codes;
        # None when they hold none.
        self.twin_files = None


def help_path(path):
    return "../help/" + path


# Values of --main-help on one page: relative, absolute, to escape, in code
# page 866 and UTF-8, and one the option does not take (it begins with -).
MAIN_HELP = [b"FarEng.htm", b"https://example.org/far/FarEng.htm?a=1&b=\"2\"",
             b"../Far <&>.htm", "Справка.htm".encode("cp866"),
             "Справка.htm".encode(), b"-x", b"#"]


def insert_anywhere(rng, arguments, option):
    at = rng.randint(0, len(arguments))
    return arguments[:at] + option + arguments[at:]


def page_job(name, data_or_path, to_stdout, rng, modes):
    """One help file: its page, to a file or standard output, with the
    options now and then; its check."""
    job = Job(name, [(name, data_or_path)])
    source = help_path(name)
    page = "-" if to_stdout else "page.htm"
    if "page" in modes:
        job.commands.append(("page", [source, page]))
        if rng.random() < 0.05:
            # The page's name made from the help file's, beside it.
            job.commands.append(("page of one argument", [source]))
        if rng.random() < 0.15:
            job.commands.append(("page --utf-8", insert_anywhere(
                rng, [source, page], ["--utf-8"])))
        if rng.random() < 0.15:
            value = rng.choice(MAIN_HELP)
            # Given last, it lacks its value.
            option = ["--main-help"] if rng.random() < 0.05 else [
                "--main-help", value]
            arguments = insert_anywhere(rng, [source, page], option)
            if rng.random() < 0.3:
                arguments = insert_anywhere(rng, arguments, ["--utf-8"])
            job.commands.append(("page --main-help", arguments))
    if "check" in modes:
        arguments = ["--check", source]
        if rng.random() < 0.1:
            arguments = ["--main-help", rng.choice(MAIN_HELP)] + arguments
        job.commands.append(("check", arguments))
    return job


# The folders of a site's tree, with the stem of their help files' names
# and how often a file goes there.
SITE_FOLDERS = [("Plugins/Alpha", "Alpha", 4), ("Plugins/Beta", "Beta", 4),
                ("Plugins/Alpha/Sub", "Sub", 1), ("Far", "Far", 2),
                ("", "Main", 1)]
LANGUAGE_TAGS = ["Eng", "Rus", "Ger", "Eng", "Rus"]


def site_layout(rng, count):
    """Paths in a tree for count help files: translations side by side,
    now and then names the site must refuse or cannot take."""
    # Two or three folders, so that most hold translations.
    folders = [f for f in rng.sample(SITE_FOLDERS, rng.randint(2, 3))
               for _ in range(f[2])]
    paths = []
    for _ in range(count):
        folder, stem, _ = rng.choice(folders)
        prefix = folder + "/" if folder else ""
        if paths and rng.random() < 0.01:
            # Two help files for one page: Help.hlf and Help.HLF.
            path = rng.choice(paths)
            paths.append(path[:-4] + path[-4:].swapcase())
            continue
        if rng.random() < 0.03:
            stem = rng.choice(["Справка", "Sp ace", "<&>", "Far"])
        extension = ".hlf" if rng.random() < 0.9 else rng.choice(
            [".HLF", ".Hlf"])
        names = [prefix + stem + tag for tag in LANGUAGE_TAGS]
        free = [n for n in names if not any(
            p.lower().startswith(n.lower() + ".") for p in paths)]
        name = rng.choice(free) if free else "%s%d" % (names[0], len(paths))
        paths.append(name + extension)
    return paths


def site_job(number, members, rng, modes):
    """A site of the group's help files laid out in folders, and the check
    of them all in one command."""
    paths = site_layout(rng, len(members))
    files = [("tree/" + path, data) for path, (_, data) in zip(paths, members)]
    # Neither is a help file: a source and a page.
    if rng.random() < 0.2:
        files.append(("tree/Plugins/Alpha/AlphaEng.hlf.m4", b"@Contents\r\n"))
        files.append(("tree/Plugins/Beta/readme.htm", b"<p>"))
    job = Job("site-%d" % number, files)
    helps = [help_path(path) for path, _ in files
             if path.lower().endswith(".hlf")]
    folders = sorted({os.path.dirname(p) for p in helps})
    choice = rng.random()
    if choice < 0.35:
        inputs = [help_path("tree")]
    elif choice < 0.6:
        inputs = ([help_path("tree/Plugins")] if any(
            "/Plugins/" in p for p in helps) else []) + [
            p for p in helps if "/Plugins/" not in p]
    elif choice < 0.8:
        inputs = [f for f in folders if not any(
            f.startswith(g + "/") for g in folders)]
    else:
        inputs = list(helps)
    if rng.random() < 0.3:
        rng.shuffle(inputs)
    if rng.random() < 0.05:
        inputs.insert(rng.randint(0, len(inputs)), help_path("missing.hlf"))
    if rng.random() < 0.03:
        inputs.append(rng.choice(inputs))
    # The pages are the same bytes whatever the number of threads; without
    # the option, as many as the processors.
    jobs = rng.choice((1, 2, 3, 4, None))
    options = ["--jobs", str(jobs)] if jobs else []
    choice = rng.random()
    if choice < 0.25 and helps:
        options += ["--main-help", rng.choice(helps)]
    elif choice < 0.35:
        options += ["--main-help", rng.choice(MAIN_HELP[:4])]
    if rng.random() < 0.05:
        options.append("--utf-8")
    outdir = rng.choice(["out"] * 12 + ["out/site", "site dir", ".",
                                        help_path("tree/out")])
    if "site" in modes:
        job.commands.append(("site", ["--site", outdir] +
                             insert_anywhere(rng, inputs, options)))
        job.commands.append(("site --check", ["--site", "--check"] +
                             insert_anywhere(rng, inputs, options)))
    if "check" in modes:
        arguments = ["--check"] + helps
        if rng.random() < 0.1:
            arguments.insert(rng.randint(1, len(arguments)),
                             help_path("missing.hlf"))
        if rng.random() < 0.1:
            arguments = ["--main-help", rng.choice(MAIN_HELP)] + arguments
        job.commands.append(("check of the group", arguments))
    return job


def samples_site_job(modes):
    """One site of the sample help files, in two folders."""
    files = []
    for path in sample_files():
        folder = os.path.basename(os.path.dirname(path))
        files.append(("samples/%s/%s" % (folder, os.path.basename(path)),
                      path))
    job = Job("site-of-the-samples", files)
    if "site" in modes:
        job.commands.append(("site", ["--site", "out", help_path("samples"),
                                      "--jobs", "3"]))
        job.commands.append(("site --check", ["--site", "--check",
                                              help_path("samples")]))
    return job


def jobs(arguments, work):
    """Every job; the random files are made as they are needed."""
    modes = arguments.modes
    rng = random.Random(arguments.seed)
    listed = sample_files()
    if arguments.bench_files:
        listed += bench_files(work)
    for path in listed:
        name = os.path.basename(path)
        options = random.Random("%d:%s" % (arguments.seed, name))
        yield page_job(name, path, False, options, modes)
        if "page" in modes:
            yield page_job("stdout-" + name, path, True, options, {"page"})
    if "site" in modes:
        yield samples_site_job(modes)
    group = []
    group_rng = random.Random("%d:groups" % arguments.seed)
    group_size = group_rng.randint(2, 6)
    for number in range(arguments.count):
        case_rng = random.Random("%d:%d" % (arguments.seed, number))
        # A few plain names, and names the page's title must escape.
        extension = case_rng.choice([".hlf"] * 6 + ["", ".HLF", ".txt"])
        stem = "random-%d" % number
        if case_rng.random() < 0.05:
            stem += case_rng.choice(["<&>", "\"q\"", " space"])
        name = stem + extension
        twin_rng = None
        if arguments.true_colours:
            twin_rng = random.Random()
            twin_rng.setstate(case_rng.getstate())
        data = random_help_file(case_rng)
        to_stdout = rng.random() < 0.1
        options = random.Random("%d:%d:options" % (arguments.seed, number))
        if "page" in modes or "check" in modes:
            job = page_job(name, data, to_stdout, options, modes)
            if twin_rng is not None:
                twin = without_true_colours(random_help_file, twin_rng)
                if twin != data:
                    job.twin_files = [(name, twin)]
            yield job
        group.append((name, data))
        if len(group) == group_size:
            if "site" in modes or "check" in modes:
                yield site_job(number, group, group_rng, modes)
            group = []
            group_size = group_rng.randint(2, 6)


# ---------------------------------------------------------------------------
# Running and comparing.

class Outcome:
    def __init__(self, status, stdout, stderr, files, timed_out=False):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.files = files  # path in the run's folder: bytes, or None
        self.timed_out = timed_out


class CouldNotRun(Exception):
    pass


def snapshot(folder):
    """Every file and folder below folder: its bytes, None for a folder,
    ("link", target) for a symbolic link."""
    found = {}
    for root, dirs, names in os.walk(folder):
        for name in dirs + names:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, folder)
            if os.path.islink(path):
                found[relative] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                found[relative] = None
            else:
                with open(path, "rb") as f:
                    found[relative] = f.read()
    return found


def run(program, folder, arguments, environment, timeout, help_folder,
        help_files):
    """Runs program in folder, emptied first, and takes what it left there
    and beside the help files (help_files, the paths under help_folder),
    which it takes away."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    argv = [program] + list(arguments)
    timed_out = False
    try:
        # A session of its own, so that a hung run is killed with anything
        # it started.
        process = subprocess.Popen(
            argv, cwd=folder, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
            start_new_session=True)
    except OSError as error:
        raise CouldNotRun("%s: %s" % (program, error))
    try:
        stdout, stderr = process.communicate(timeout=timeout)
        status = process.returncode
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        stdout, stderr = process.communicate()
        status = None
        timed_out = True
    files = snapshot(folder)
    # "vellomar FILE" writes its page beside the help file.
    for path, content in snapshot(help_folder).items():
        if path not in help_files:
            files[os.path.join("..", "help", path)] = content
    for path in sorted(files, reverse=True):
        if path.startswith(".."):
            full = os.path.join(folder, path)
            if os.path.isdir(full) and not os.path.islink(full):
                os.rmdir(full)
            else:
                os.remove(full)
    return Outcome(status, stdout or b"", stderr or b"", files, timed_out)


def first_difference(old, new):
    length = min(len(old), len(new))
    at = next((i for i in range(length) if old[i] != new[i]), length)
    return "%d and %d bytes, first difference at byte %d: %r / %r" % (
        len(old), len(new), at, old[at:at + 40], new[at:at + 40])


def differences(old, new, timeout):
    found = []
    for side, outcome in (("old", old), ("new", new)):
        if outcome.timed_out:
            found.append("the %s program did not end within %s s" % (
                side, timeout))
    if old.status != new.status and not (old.timed_out or new.timed_out):
        found.append("exit status %s / %s" % (old.status, new.status))
    for name in ("stdout", "stderr"):
        a, b = getattr(old, name), getattr(new, name)
        if a != b:
            found.append("%s: %s" % (name, first_difference(a, b)))
    for path in sorted(set(old.files) | set(new.files)):
        a, b = old.files.get(path, "missing"), new.files.get(path, "missing")
        if a == b:
            continue
        if isinstance(a, bytes) and isinstance(b, bytes):
            found.append("file %s: %s" % (path, first_difference(a, b)))
        else:
            found.append("file %s: %s on the old, %s on the new" % (
                path, kind(a), kind(b)))
    return found


def kind(entry):
    if entry == "missing":
        return "nothing"
    if entry is None:
        return "a folder"
    if isinstance(entry, tuple):
        return "a link to %r" % entry[1]
    return "a file of %d bytes" % len(entry)


def write_files(folder, files):
    for path, data_or_path in files:
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if isinstance(data_or_path, bytes):
            with open(full, "wb") as f:
                f.write(data_or_path)
        else:
            shutil.copyfile(data_or_path, full)


def compare_job(job, programs, work, environment, timeout):
    """Runs job's commands with both programs in this thread's folders;
    returns [(label, arguments, differences)] for those that differ, and
    (label, the old program's status) for every command. A command that
    differs where both programs do the same on job.twin_files is counted
    as TRUE_COLOURS_ONLY instead."""
    slot = os.path.join(work, "slot-%d" % threading_slot())
    help_folder = os.path.join(slot, "help")
    shutil.rmtree(help_folder, ignore_errors=True)
    write_files(help_folder, job.files)
    help_files = set()
    for path, _ in job.files:
        while path:
            help_files.add(path)
            path = os.path.dirname(path)
    found = []
    statuses = []
    for label, arguments in job.commands:
        outcomes = [run(program, os.path.join(slot, side), arguments,
                        environment, timeout, help_folder, help_files)
                    for program, side in zip(programs, ("old", "new"))]
        different = differences(*outcomes, timeout)
        if different and job.twin_files is not None:
            write_files(help_folder, job.twin_files)
            twins = [run(program, os.path.join(slot, side), arguments,
                         environment, timeout, help_folder, help_files)
                     for program, side in zip(programs, ("old", "new"))]
            write_files(help_folder, job.files)
            if not differences(*twins, timeout):
                statuses.append((TRUE_COLOURS_ONLY, label))
                different = []
        if different:
            found.append((label, arguments, different))
        statuses.append((label, "timed out" if outcomes[0].timed_out
                         else outcomes[0].status))
    if any(label == TRUE_COLOURS_ONLY for label, _ in statuses):
        statuses.append((TRUE_COLOURS_ONLY, "jobs"))
    return found, statuses


# The label of the commands that differ only as --true-colours allows.
TRUE_COLOURS_ONLY = "differing only in true-colour codes"
_SLOTS = {}
_SLOTS_LOCK = threading.Lock()


def threading_slot():
    """A number for the calling worker thread, its folder's name."""
    with _SLOTS_LOCK:
        return _SLOTS.setdefault(threading.get_ident(), len(_SLOTS))


def parse_modes(text):
    modes = set(m.strip() for m in text.split(",") if m.strip())
    unknown = modes - set(MODES)
    if unknown or not modes:
        raise argparse.ArgumentTypeError(
            "modes are a comma-separated list of %s" % ",".join(MODES))
    return modes


def parse_arguments():
    parser = argparse.ArgumentParser(
        description="Reports every difference between two vellomar programs "
                    "on random and generated help files.")
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--count", type=int, default=3000,
                        help="random help files (default 3000)")
    parser.add_argument("--seed", type=int, default=866)
    parser.add_argument("--jobs", type=int, default=4,
                        help="jobs at once, each running one command at a "
                        "time (default 4)")
    parser.add_argument("--modes", type=parse_modes, default=set(MODES),
                        help="the commands compared, from %s (default: all)"
                        % ",".join(MODES))
    parser.add_argument("--timeout", type=float, default=120,
                        help="seconds a run may take before it is killed "
                        "and counted a difference (default 120)")
    parser.add_argument("--locale", default="C",
                        help="LC_ALL for both programs (default C)")
    parser.add_argument("--no-bench-files", dest="bench_files",
                        action="store_false",
                        help="leave out the benchmark's generated files")
    parser.add_argument("--true-colours", action="store_true",
                        help="count a difference in a random file as one "
                        "of its FAR 3 true-colour codes when the programs "
                        "do the same on the file made without them")
    parser.add_argument("--save", help="folder for the help files that gave "
                        "a difference (default: a new folder under /tmp)")
    arguments = parser.parse_args()
    if arguments.count < 0 or arguments.jobs < 1 or arguments.timeout <= 0:
        parser.error("--count must not be negative, --jobs and --timeout "
                     "must be positive")
    return arguments


def shown(arguments):
    return " ".join(shlex.quote(os.fsdecode(a) if isinstance(a, bytes) else a)
                    for a in arguments)


def main():
    arguments = parse_arguments()
    programs = [os.path.abspath(p) for p in (arguments.old, arguments.new)]
    for program in programs:
        if not os.access(program, os.X_OK):
            print("compare_programs: %s is not a program" % program,
                  file=sys.stderr)
            return 2
    environment = dict(os.environ, LC_ALL=arguments.locale)
    work = tempfile.mkdtemp(prefix="vellomar-compare-")
    differing = []
    statuses = collections.Counter()
    counts = {"jobs": 0, "commands": 0}
    started = time.monotonic()
    try:
        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            pending = {}
            for job in jobs(arguments, work):
                if not job.commands:
                    continue
                pending[pool.submit(compare_job, job, programs, work,
                                    environment, arguments.timeout)] = job
                counts["jobs"] += 1
                counts["commands"] += len(job.commands)
                # Keep a bounded number of files in memory.
                if len(pending) >= 8 * arguments.jobs:
                    differing += collect(pending, statuses, wait_all=False)
            differing += collect(pending, statuses, wait_all=True)
        # Before the work folder goes: the benchmark's files are there.
        return report(arguments, programs, time.monotonic() - started,
                      counts, statuses, differing)
    except CouldNotRun as error:
        print("compare_programs: could not run %s" % error, file=sys.stderr)
        return 2
    finally:
        shutil.rmtree(work, ignore_errors=True)


def report(arguments, programs, seconds, counts, statuses, differing):
    """Prints what was compared and every difference, keeps the jobs that
    gave one; returns the exit status."""
    print("compared %s and %s on %d jobs, %d command lines each (%d random "
          "help files, seed %d, modes %s) in %.1f s" % (
              programs[0], programs[1], counts["jobs"], counts["commands"],
              arguments.count, arguments.seed,
              ",".join(m for m in MODES if m in arguments.modes), seconds))
    # What the commands did, to tell a harness that runs nothing useful.
    for label in sorted({label for label, _ in statuses} -
                        {TRUE_COLOURS_ONLY}):
        print("  %s: exit status %s" % (label, ", ".join(
            "%s %d times" % (status, count) for (each, status), count in
            sorted(statuses.items(), key=lambda item: str(item[0][1]))
            if each == label)))
    explained = sorted((each, count) for (label, each), count in
                       statuses.items() if label == TRUE_COLOURS_ONLY)
    if explained:
        # The jobs first: a random help file is one job.
        print("  %s: %s" % (TRUE_COLOURS_ONLY, ", ".join(
            "%s %d times" % item for item in
            sorted(explained, key=lambda item: item[0] != "jobs"))))
    if not differing:
        print("no difference in written files, standard output, standard "
              "error or exit status")
        return 0
    save = arguments.save or tempfile.mkdtemp(prefix="vellomar-differences-")
    os.makedirs(save, exist_ok=True)
    for job, found in sorted(differing, key=lambda item: item[0].name):
        print(printable("DIFFERENT %s:" % job.name))
        kept = os.path.join(save, safe_name(job.name))
        write_files(os.path.join(kept, "help"), job.files)
        # The names' bytes as the programs got them.
        with open(os.path.join(kept, "commands.txt"), "w", encoding="utf-8",
                  errors="surrogateescape") as f:
            f.write("# Run from an empty folder beside help/:\n")
            for label, command, texts in found:
                print(printable("  %s: vellomar %s" % (label, shown(command))))
                for text in texts:
                    print(printable("    " + text))
                f.write("vellomar %s\n" % shown(command))
    print("%d of %d jobs gave a difference; their help files and command "
          "lines are kept in %s" % (len(differing), counts["jobs"], save))
    return 1


def printable(text):
    """text with the bytes of names that are no UTF-8 as escapes."""
    return text.encode("utf-8", "surrogateescape").decode(
        "utf-8", "backslashreplace")


def safe_name(name):
    return "".join(c if c.isalnum() or c in "-_." else "_" for c in name)


def collect(pending, statuses, wait_all):
    done, _ = concurrent.futures.wait(
        pending, return_when=concurrent.futures.ALL_COMPLETED if wait_all
        else concurrent.futures.FIRST_COMPLETED)
    found = []
    for future in done:
        job = pending.pop(future)
        result, job_statuses = future.result()
        statuses.update(job_statuses)
        if result:
            found.append((job, result))
    return found


if __name__ == "__main__":
    sys.exit(main())
