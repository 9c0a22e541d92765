"""The house's shape, checked: each folder includes only from the folders
below it, the parser and the passes in convert/ write no HTML (no writer,
no tag: the renderers in html/ write every tag), and the shipped program
carries no code of the fault seam.

    check_layering.py SOURCE_ROOT [VELLOMAR_BINARY]
"""

import os
import re
import shutil
import subprocess
import sys

# What each folder's code may include, besides system headers. Unit tests
# (*_test.cc) may also include the test support in tests/.
ALLOWED = {
    "text": {"text"},
    "platform": {"text", "platform"},
    "convert": {"text", "convert"},
    "html": {"text", "convert", "html"},
    "app": {"text", "platform", "html", "convert", "app"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# A string literal that holds the start of a tag: "<a", "</span", "<PRE".
TAG = re.compile(r'"(?:[^"\\\n]|\\.)*<[A-Za-z/](?:[^"\\\n]|\\.)*"')
COMMENT = re.compile(r'//[^\n]*')
# What a folder that writes no page may not include.
WRITERS = {"text/text_writer.h"}


def writes_html(folder, name, text):
    """What in a file of convert/ would write HTML: a writer, or a tag."""
    if folder != "convert" or name.endswith("_test.cc"):
        return []
    found = []
    for included in INCLUDE.findall(text):
        if included in WRITERS:
            found.append("%s/%s includes %s: convert/ writes nothing"
                         % (folder, name, included))
    code = COMMENT.sub("", text)
    for literal in TAG.findall(code):
        found.append("%s/%s writes a tag: %s" % (folder, name, literal))
    return found


def violations(root):
    found = []
    for folder, allowed in ALLOWED.items():
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if not name.endswith((".cc", ".h")):
                continue
            path = os.path.join(folder, name)
            with open(os.path.join(root, path), encoding="utf-8") as f:
                text = f.read()
            test = name.endswith("_test.cc")
            for included in INCLUDE.findall(text):
                home = included.split("/", 1)[0]
                if home in allowed or (test and home == "tests"):
                    continue
                found.append("%s includes %s" % (path, included))
            found += writes_html(folder, name, text)
            if "#ifdef _WIN32" in text or "#if defined(_WIN32)" in text:
                if folder != "platform":
                    found.append("%s tests _WIN32 outside platform/" % path)
    return found


def seam_symbols(binary):
    nm = shutil.which("nm")
    if nm is None or not os.path.exists(binary):
        return None
    symbols = subprocess.run([nm, "-C", binary], stdout=subprocess.PIPE,
                             check=True, text=True).stdout
    return [line for line in symbols.splitlines()
            if "FaultPlatform" in line or "fault_seam" in line]


def main():
    root = sys.argv[1]
    problems = violations(root)
    if len(sys.argv) > 2:
        seam = seam_symbols(sys.argv[2])
        if seam is None:
            print("nm not found: the fault-seam check of the binary is skipped")
        else:
            problems += ["the shipped program holds " + s for s in seam]
    for problem in problems:
        print(problem)
    if problems:
        sys.exit(1)
    print("layering ok")


if __name__ == "__main__":
    main()
