#!/usr/bin/env python3
"""Compares two vellomar programs, an old and a new one, on many help files
and reports every difference in what they do: a tool for refactors that
must change no output byte. Not a ctest test: run it by hand beside the
build of a change.

    python3 tests/compare_programs.py OLD NEW [--count 3000] [--seed 866]
        [--jobs 4] [--locale C] [--no-bench-files] [--save DIR]

For instance, with a program built before the change at /tmp/old-vellomar:

    python3 tests/compare_programs.py /tmp/old-vellomar build/vellomar

The help files are --count random ones made from --seed (the same seed
gives the same files), the samples in examples/ and tests/golden/, and the
benchmark's generated files (bench/run: the realistic and the worst case, in
code page 866 and in UTF-8, at a few sizes). The random ones are byte soup
biased to the help-file markup: option lines (.Options CtrlColorChar=\\ and
others, .Language, .PluginContents), @Topic lines, $ title lines, @+ and @-,
~text~@target@ links, # highlights, ^ centred lines, colour codes, the
characters <>&" that the page escapes, CR LF, LF and lone CR line ends, SUB,
UTF-8 (valid and not) and code page 866 bytes, byte order marks (at the start
and elsewhere), and now and then a line over 65,536 bytes.

Each program converts each file in a folder of its own, with standard input
from /dev/null and the same environment (LC_ALL set to --locale, so that the
user's locale does not make the two differ), writing the page to a file, or
for one file in ten to standard output through "-". The page's bytes,
standard output, standard error and exit status must be the same. Each
difference is printed with the first differing byte, and the help files that
gave one are kept (in --save, or a folder the report names). Exit status:
0 no difference, 1 a difference, 2 a program could not be run.
"""

import argparse
import concurrent.futures
import importlib.machinery
import importlib.util
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
LINE_LIMIT = 65536
TIMEOUT_SECONDS = 120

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


def random_help_file(rng):
    colour = rng.choice(COLOUR_CHARS)
    out = bytearray()
    if rng.random() < 0.25:
        out += rng.choice(BOMS)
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
        return b".Language=Russian,Russian (" + CP866[0] + b")"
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
    if choice < 0.18:
        return b"@" + rng.choice(
            WORDS + [b"", b"+", b"-", b"Contents", b"Topic With Space",
                     b"@", b"~", CP866[0], UTF8[0], text_run(rng, colour, 1)])
    if choice < 0.25:
        return b"$" + rng.choice([b" ", b"", b"  "]) + text_run(rng, colour, 3)
    if choice < 0.28:
        return rng.choice([b"@+", b"@-", b"@+ ", b"@-x"])
    if choice < 0.33:
        return b"^" + text_run(rng, colour, 4)
    if choice < 0.36:
        return option_line(rng, colour)
    if choice < 0.39:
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
    if choice < 0.47:
        return b"#" + rng.choice(WORDS + [b"", b"#"]) + rng.choice([b"#", b""])
    if choice < 0.57:
        return colour + rng.choice(
            [b"1F", b"4f", b"E0", b"70", b"-", b"", b"G1", b"1", b"0",
             colour]) + rng.choice(WORDS)
    if choice < 0.67:
        return rng.choice([b"<", b">", b"&", b"\"", b"<>", b"&amp;",
                           b"\"<\"", b"</PRE>"])
    if choice < 0.75:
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
# Running and comparing.

class Outcome:
    def __init__(self, status, stdout, stderr, page):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.page = page  # None: no page file


class CouldNotRun(Exception):
    pass


def convert(program, folder, help_name, to_stdout, environment):
    """Runs program in folder on ../help/help_name; the page goes to
    page.htm there, or to standard output."""
    page = os.path.join(folder, "page.htm")
    if os.path.lexists(page):
        os.remove(page)
    argv = [program, os.path.join("..", "help", help_name),
            "-" if to_stdout else "page.htm"]
    try:
        completed = subprocess.run(
            argv, cwd=folder, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment,
            timeout=TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return Outcome("timed out after %d s" % TIMEOUT_SECONDS, b"", b"",
                       None)
    except OSError as error:
        raise CouldNotRun("%s: %s" % (program, error))
    content = None
    if os.path.exists(page):
        with open(page, "rb") as f:
            content = f.read()
        os.remove(page)
    return Outcome(completed.returncode, completed.stdout, completed.stderr,
                   content)


def first_difference(old, new):
    if old is None or new is None:
        return "%s page file on the old, %s on the new" % (
            "no" if old is None else "a", "no" if new is None else "a")
    length = min(len(old), len(new))
    at = next((i for i in range(length) if old[i] != new[i]), length)
    return "%d and %d bytes, first difference at byte %d: %r / %r" % (
        len(old), len(new), at, old[at:at + 40], new[at:at + 40])


def differences(old, new):
    found = []
    if old.status != new.status:
        found.append("exit status %s / %s" % (old.status, new.status))
    for name in ("stdout", "stderr", "page"):
        a, b = getattr(old, name), getattr(new, name)
        if a != b:
            found.append("%s: %s" % (name, first_difference(a, b)))
    return found


def compare_one(case, programs, work, environment):
    """Converts case's help file with both programs in this thread's
    folders; returns the differences found."""
    name, data_or_path, to_stdout = case
    slot = os.path.join(work, "slot-%d" % threading_slot())
    help_folder = os.path.join(slot, "help")
    help_name = os.path.basename(name)
    help_path = os.path.join(help_folder, help_name)
    if isinstance(data_or_path, bytes):
        with open(help_path, "wb") as f:
            f.write(data_or_path)
    else:
        shutil.copyfile(data_or_path, help_path)
    outcomes = [convert(program, os.path.join(slot, side), help_name,
                        to_stdout, environment)
                for program, side in zip(programs, ("old", "new"))]
    found = differences(*outcomes)
    os.remove(help_path)
    return found


_SLOTS = {}
_SLOTS_LOCK = threading.Lock()


def threading_slot():
    """A number for the calling worker thread, its folder's name."""
    with _SLOTS_LOCK:
        return _SLOTS.setdefault(threading.get_ident(), len(_SLOTS))


def make_slots(work, jobs):
    for number in range(jobs):
        for side in ("help", "old", "new"):
            os.makedirs(os.path.join(work, "slot-%d" % number, side))


def cases(arguments, work):
    """(name, bytes or path, page to standard output) for every help file;
    the random files are made as they are needed."""
    rng = random.Random(arguments.seed)
    listed = sample_files()
    if arguments.bench_files:
        listed += bench_files(work)
    for path in listed:
        yield os.path.basename(path), path, False
        yield "stdout-" + os.path.basename(path), path, True
    for number in range(arguments.count):
        case_rng = random.Random("%d:%d" % (arguments.seed, number))
        # A few plain names, and names the page's title must escape.
        extension = case_rng.choice([".hlf"] * 6 + ["", ".HLF", ".txt"])
        stem = "random-%d" % number
        if case_rng.random() < 0.05:
            stem += case_rng.choice(["<&>", "\"q\"", " space"])
        yield (stem + extension, random_help_file(case_rng),
               rng.random() < 0.1)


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
                        help="conversions at once (default 4)")
    parser.add_argument("--locale", default="C",
                        help="LC_ALL for both programs (default C)")
    parser.add_argument("--no-bench-files", dest="bench_files",
                        action="store_false",
                        help="leave out the benchmark's generated files")
    parser.add_argument("--save", help="folder for the help files that gave "
                        "a difference (default: a new folder under /tmp)")
    arguments = parser.parse_args()
    if arguments.count < 0 or arguments.jobs < 1:
        parser.error("--count must not be negative, --jobs must be positive")
    return arguments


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
    total = 0
    try:
        make_slots(work, arguments.jobs)
        with concurrent.futures.ThreadPoolExecutor(arguments.jobs) as pool:
            pending = {}
            for case in cases(arguments, work):
                pending[pool.submit(compare_one, case, programs, work,
                                    environment)] = case
                total += 1
                # Keep a bounded number of files in memory.
                if len(pending) >= 8 * arguments.jobs:
                    differing += collect(pending, wait_all=False)
            differing += collect(pending, wait_all=True)
    except CouldNotRun as error:
        print("compare_programs: could not run %s" % error, file=sys.stderr)
        return 2
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("compared %s and %s on %d help files (%d random, seed %d)" % (
        programs[0], programs[1], total, arguments.count, arguments.seed))
    if not differing:
        print("no difference in page bytes, standard output, standard error "
              "or exit status")
        return 0
    save = arguments.save or tempfile.mkdtemp(prefix="vellomar-differences-")
    os.makedirs(save, exist_ok=True)
    for (name, data_or_path, to_stdout), found in sorted(
            differing, key=lambda item: item[0][0]):
        print("DIFFERENT %s%s:" % (name, " (page to standard output)"
                                   if to_stdout else ""))
        for text in found:
            print("    " + text)
        kept = os.path.join(save, name)
        if isinstance(data_or_path, bytes):
            with open(kept, "wb") as f:
                f.write(data_or_path)
        else:
            shutil.copyfile(data_or_path, kept)
    print("%d of %d help files gave a difference; they are kept in %s" % (
        len(differing), total, save))
    return 1


def collect(pending, wait_all):
    done, _ = concurrent.futures.wait(
        pending, return_when=concurrent.futures.ALL_COMPLETED if wait_all
        else concurrent.futures.FIRST_COMPLETED)
    found = []
    for future in done:
        case = pending.pop(future)
        result = future.result()
        if result:
            found.append((case, result))
    return found


if __name__ == "__main__":
    sys.exit(main())
