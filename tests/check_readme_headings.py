#!/usr/bin/env python3
"""No section of the README is lost, no link between the documents goes
nowhere, and the README's test command is the one CI runs.

The README was once one long file; it became a user's README with the rules
in docs/behaviour.md and the design in docs/design.md. Every heading it had
then is listed below, and each must still be a heading of README.md or of a
Markdown file in docs/ (a moved section keeps its heading text). Every
relative link of those files must reach a file that exists and, with a
#fragment into a Markdown file, a heading of it (the anchor as GitHub makes
it from the heading's text). The quick start's test command (its code line
that runs ctest) must be a line of .ci/run as it stands, so that what a
newcomer types is what CI proves.

    check_readme_headings.py SOURCE_ROOT
    check_readme_headings.py --self-test SOURCE_ROOT

--self-test shows on a copy of the documents that the check fails for each
heading taken away, for a link to a heading or a file that is not there,
and for a test command that CI does not run.
"""

import os
import re
import shutil
import sys
import tempfile
import unicodedata

# The headings of the README before it was split; a section added since
# belongs here too once it has been released.
HEADINGS = (
    "Vellomar",
    "Quick start",
    "Usage",
    "Help files of today",
    "The command line and the consoles of today",
    "Linux terminals",
    "Windows console",
    "Exit statuses",
    "Safety and exit statuses",
    "Tests, fuzzing, benchmark",
    "Speed",
    "Installing",
    "Licence",
    "Layout",
    "Links",
    "Checking a help file",
    "A site from many help files",
)

FENCE = re.compile(r"^ {0,3}(```|~~~)")
HEADING = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$")
# [text](target) and ![alt](target), the target without spaces.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
CODE_SPAN = re.compile(r"`+[^`]*`+")


def prose_lines(text):
    """The lines of a Markdown text outside code blocks, fenced or
    indented, as (number, line)."""
    fenced = False
    indented = False
    blank_before = True
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            blank_before = False
            continue
        if fenced:
            continue
        blank = line.strip() == ""
        starts_code = line.startswith("    ") or line.startswith("\t")
        indented = (starts_code and not blank and
                    (blank_before or indented)) or (indented and blank)
        blank_before = blank
        if indented or blank:
            continue
        yield number, line


def headings(text):
    found = []
    for _, line in prose_lines(text):
        match = HEADING.match(line)
        if match:
            found.append(match.group(2).strip())
    return found


def slug(heading):
    """The anchor GitHub gives a heading: small letters, every character
    but letters, marks, digits, "_", "-" and spaces dropped, spaces as
    "-"."""
    text = CODE_SPAN.sub(lambda m: m.group(0).strip("`"), heading).lower()
    kept = "".join(
        c for c in text
        if c in " -_" or unicodedata.category(c)[0] in "LMN")
    return kept.replace(" ", "-")


def anchors(text):
    seen = {}
    result = set()
    for heading in headings(text):
        base = slug(heading)
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else "%s-%d" % (base, count))
    return result


def documents(root):
    """README.md and the Markdown files of docs/, by path from root."""
    paths = ["README.md"]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        paths += sorted("docs/" + name for name in os.listdir(docs)
                        if name.endswith(".md"))
    texts = {}
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8") as f:
            texts[path] = f.read()
    return texts


def lost_headings(texts):
    present = set()
    for text in texts.values():
        present.update(headings(text))
    return [h for h in HEADINGS if h not in present]


def broken_links(root, texts):
    broken = []
    for path, text in texts.items():
        # The text outside code, line for line, so that a link's text may
        # run over a line's end.
        lines = text.splitlines()
        kept = dict(prose_lines(text))
        prose = "\n".join(CODE_SPAN.sub("", kept[n]) if n in kept else ""
                           for n in range(1, len(lines) + 1))
        for match in LINK.finditer(prose):
            target = match.group(1)
            number = prose.count("\n", 0, match.start()) + 1
            if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                continue  # an outside address
            file_part, _, fragment = target.partition("#")
            if file_part:
                linked = os.path.normpath(
                    os.path.join(os.path.dirname(path), file_part))
            else:
                linked = path
            where = "%s:%d: %s" % (path, number, target)
            full = os.path.join(root, linked)
            if not os.path.exists(full):
                broken.append(where + " (no such file)")
                continue
            if not fragment or not linked.endswith(".md"):
                continue
            if linked in texts:
                linked_text = texts[linked]
            else:
                with open(full, encoding="utf-8") as f:
                    linked_text = f.read()
            if fragment not in anchors(linked_text):
                broken.append(where + " (no such heading)")
    return broken


def quick_start_commands(readme):
    """The code lines of the README's Quick start section."""
    commands = []
    inside = False
    for line in readme.splitlines():
        match = HEADING.match(line)
        if match:
            inside = match.group(2).strip() == "Quick start"
        elif inside and line.startswith("    ") and line.strip():
            commands.append(line.strip())
    return commands


def ci_problems(root, readme):
    tests = [c for c in quick_start_commands(readme) if "ctest " in c]
    if len(tests) != 1:
        return ["the Quick start has %d test commands, not one" % len(tests)]
    with open(os.path.join(root, ".ci", "run"), encoding="utf-8") as f:
        ci = [line.rstrip() for line in f]
    # A line of its own, or the first part of "COMMAND ||" with the exit
    # on the next line.
    if not any(line == tests[0] or
               (line.endswith("||") and line[:-2].rstrip() == tests[0])
               for line in ci):
        return ["the Quick start's test command is not a line of .ci/run: "
                + tests[0]]
    return []


def problems(root):
    texts = documents(root)
    found = ["heading lost: " + h for h in lost_headings(texts)]
    found += ["link goes nowhere: " + b for b in broken_links(root, texts)]
    found += ci_problems(root, texts["README.md"])
    return found


def copy_documents(root, folder):
    """The documents and every file they link, in a scratch folder."""
    shutil.copy(os.path.join(root, "README.md"), folder)
    shutil.copytree(os.path.join(root, "docs"), os.path.join(folder, "docs"))
    for path in ("LICENSE", "fuzz/README.md", "examples", ".ci/run"):
        source = os.path.join(root, path)
        target = os.path.join(folder, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.isdir(source):
            shutil.copytree(source, target)
        elif os.path.exists(source):
            shutil.copy(source, target)


def edit(folder, path, old, new):
    full = os.path.join(folder, path)
    with open(full, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


def self_test(root):
    failures = []

    def expect(label, folder, wanted):
        got = problems(folder)
        if got != wanted:
            failures.append("%s: expected %r, got %r" % (label, wanted, got))

    with tempfile.TemporaryDirectory() as scratch:
        clean = os.path.join(scratch, "clean")
        os.mkdir(clean)
        copy_documents(root, clean)
        expect("the documents as they are", clean, [])
        texts = documents(clean)
        # Each heading taken away, wherever it stands, is missed: as a
        # heading line dropped and as a heading turned into plain text or
        # into a line of a code block.
        for heading in HEADINGS:
            holder = next(p for p, t in texts.items()
                          if heading in headings(t))
            line = next(l for l in texts[holder].splitlines()
                        if HEADING.match(l) and
                        HEADING.match(l).group(2).strip() == heading)
            for how, replacement in (("dropped", ""),
                                     ("made text", heading),
                                     ("fenced", "```\n" + line + "\n```")):
                folder = os.path.join(scratch, "x")
                shutil.rmtree(folder, ignore_errors=True)
                os.mkdir(folder)
                copy_documents(root, folder)
                edit(folder, holder, line + "\n", replacement + "\n")
                got = problems(folder)
                if "heading lost: " + heading not in got:
                    failures.append("%s %s in %s: not missed, got %r" %
                                    (heading, how, holder, got))
        # A link to a heading that is not there, to a file that is not
        # there, and to a heading by a wrong anchor.
        for label, text, wanted in (
                ("no such heading", "[x](docs/behaviour.md#no-such-rule)",
                 "README.md:1: docs/behaviour.md#no-such-rule (no such heading)"),
                ("no such file", "[x](docs/nothing.md)",
                 "README.md:1: docs/nothing.md (no such file)"),
                ("own anchor", "[x](#Quick-start)",
                 "README.md:1: #Quick-start (no such heading)"),
                ("over two lines", "a [link's\ntext](#nowhere)",
                 "README.md:1: #nowhere (no such heading)")):
            folder = os.path.join(scratch, "x")
            shutil.rmtree(folder, ignore_errors=True)
            os.mkdir(folder)
            copy_documents(root, folder)
            with open(os.path.join(folder, "README.md"), encoding="utf-8") as f:
                readme = f.read()
            with open(os.path.join(folder, "README.md"), "w",
                      encoding="utf-8") as f:
                f.write(text + "\n" + readme)
            expect(label, folder, ["link goes nowhere: " + wanted])
        # CI running the tests otherwise than the README says.
        folder = os.path.join(scratch, "x")
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        copy_documents(root, folder)
        command = next(c for c in quick_start_commands(texts["README.md"])
                       if "ctest " in c)
        edit(folder, ".ci/run", command, command.replace('-j "$(nproc)"',
                                                         "-j 4"))
        expect("CI's own test command", folder, [
            "the Quick start's test command is not a line of .ci/run: " +
            command])
    # GitHub's anchors, on headings of the kinds the documents have.
    for heading, wanted in (("Quick start", "quick-start"),
                            ("Tests, fuzzing, benchmark",
                             "tests-fuzzing-benchmark"),
                            ("FAR's markup of today", "fars-markup-of-today"),
                            ("The options in --help", "the-options-in---help"),
                            ("Lines that begin with @", "lines-that-begin-with-"),
                            ("`custom.css` and you", "customcss-and-you"),
                            ("Справка по-русски", "справка-по-русски")):
        if slug(heading) != wanted:
            failures.append("slug(%r) = %r, not %r" %
                            (heading, slug(heading), wanted))
    return failures


def main(argv):
    args = argv[1:]
    testing = args[:1] == ["--self-test"]
    if testing:
        args = args[1:]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    root = args[0]
    found = self_test(root) if testing else problems(root)
    for line in found:
        print(line, file=sys.stderr)
    if found:
        return 1
    if testing:
        print("self-test: the check finds each fault it was shown")
    else:
        print("README: %d headings kept, every link reaches its place, "
              "CI runs the test command" % len(HEADINGS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
