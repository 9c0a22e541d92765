"""Shared pieces of the end-to-end tests: running the real binary in a
fresh folder and the console texts as code page 866 bytes."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

OPTIONS = None


def cp866(text):
    return text.encode("cp866")


# The line end of the program's messages: LF on POSIX, CR LF for the
# Windows program (tests/windows_e2e.py runs it under Wine and says so by
# VELLOMAR_E2E_WINDOWS before it imports this). A page's lines end in CR LF
# everywhere.
WINDOWS_PROGRAM = (sys.platform == "win32" or
                   os.environ.get("VELLOMAR_E2E_WINDOWS") == "1")
EOL = b"\r\n" if WINDOWS_PROGRAM else b"\n"


NOT_FOUND_START = cp866("Файл : ")
NOT_FOUND_END = cp866(" не найден!") + EOL
QUESTION_START = cp866("Предупреждение. Файл ")
QUESTION_END = cp866(" уже существует! Перезаписать? (y/n) ")
NEW_NAME_PROMPT = cp866("Введите другое имя файла: ")
DONE_START = cp866("Конвертирование файла: ")
DONE_MIDDLE = cp866(" завершено. Записан файл: ")
NO_ANSWER = cp866("Ответ не получен, ничего не записано.") + EOL
VERSION_LINE = b"Vellomar Version 1.0 (25.10.02)" + EOL

PAGE_BUFFER = 65528


def overlong_warning(number):
    return (cp866("Предупреждение. Строка %d длиннее 65536 байт, её конец "
                  "пропущен." % number) + EOL)


def unknown(option):
    """The line for an option the program lacks."""
    return (cp866("Неизвестный параметр: ") + option +
            cp866(". Справка: vellomar --help") + EOL)


def misplaced(option):
    """The line for an option of another command."""
    return (cp866("Параметр не к месту: ") + option +
            cp866(". Справка: vellomar --help") + EOL)


def question(name):
    return QUESTION_START + b'"' + name + b'"' + QUESTION_END


def done(hlf, htm):
    return DONE_START + hlf + DONE_MIDDLE + htm + EOL


def not_found(hlf):
    return NOT_FOUND_START + hlf + NOT_FOUND_END


def help_file_name(htm):
    """The refusal of a page name ending in ".hlf"."""
    return (cp866("Предупреждение. Файл ") + b'"' + htm + b'"' +
            cp866(" - файл помощи (.hlf), ничего не записано.") + EOL)


class Run:
    def __init__(self, status, stdout, stderr):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr

    def __repr__(self):
        return "status=%r stdout=%r stderr=%r" % (
            self.status, self.stdout[:300], self.stderr[:300])


def without_locale():
    """The environment without any locale variable: the C locale, where the
    messages are code page 866 bytes."""
    return {name: value for name, value in os.environ.items()
            if name != "LANG" and not name.startswith("LC_")}


def run(arguments, cwd, stdin=b"", binary=None, prefix=(), locale=None):
    """Runs the program with already split arguments (bytes or str); locale
    holds the locale variables to set, none by default."""
    binary = binary or OPTIONS.vellomar
    completed = subprocess.run(
        list(prefix) + [binary] + [os.fsencode(a) if isinstance(a, str) else a
                                   for a in arguments],
        cwd=cwd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        env=dict(without_locale(), **(locale or {})), timeout=300)
    return Run(completed.returncode, completed.stdout, completed.stderr)


def run_faulty(arguments, cwd, fail=None, trace=False, stdin=b""):
    prefix = [OPTIONS.faulty]
    if fail is not None:
        prefix += ["--fail", str(fail[0]), str(fail[1])]
    if trace:
        prefix += ["--trace"]
    prefix += ["--"]
    completed = subprocess.run(
        prefix + [os.fsencode(a) if isinstance(a, str) else a
                  for a in arguments],
        cwd=cwd, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        timeout=300)
    return Run(completed.returncode, completed.stdout, completed.stderr)


# A child's peak resident memory includes what its parent had when it forked,
# since Linux keeps that peak across exec. So the program is started by a
# shell in the background: it then leaves the shell's small memory at exec,
# and a process that is the subreaper of its descendants reaps it and reads
# its own peak. That process is a separate Python, started for each run.
PEAK_SCRIPT = r"""
import ctypes, os, subprocess, sys
ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)
shell = subprocess.Popen(["sh", "-c", '"$@" >/dev/null </dev/null & exit 0',
                          "sh"] + sys.argv[1:])
status = peak = None
for _ in range(2):
    pid, code, usage = os.wait4(-1, 0)
    if pid != shell.pid:
        status, peak = os.waitstatus_to_exitcode(code), usage.ru_maxrss
shell.returncode = 0
print(status, peak)
"""


def peak_kilobytes(arguments):
    """Runs the program with arguments; returns its exit status and its own
    peak resident memory in KiB."""
    out = subprocess.run([sys.executable, "-c", PEAK_SCRIPT, OPTIONS.vellomar]
                         + list(arguments), stdout=subprocess.PIPE,
                         check=True).stdout.split()
    return int(out[0]), int(out[1])


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def big_help_file():
    """A help file whose page needs more than three buffers."""
    lines = [b".Options CtrlColorChar=\\", b"@Contents", b"$Contents"]
    for i in range(2600):
        lines.append(b"Line %05d of the text, with \\1Fcolour\\- and "
                     b"#highlight#." % i)
    return b"\r\n".join(lines) + b"\r\n"


def sample_path():
    return os.path.join(OPTIONS.source, "examples", "Sample.hlf")


class FolderTest(unittest.TestCase):
    """Each test runs in a fresh empty folder."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vellomar-e2e-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def files(self):
        found = []
        for root, dirs, names in os.walk(self.folder):
            for name in names + [d for d in dirs
                                 if os.path.islink(os.path.join(root, d))]:
                found.append(os.path.relpath(os.path.join(root, name),
                                             self.folder))
        return sorted(found)


def main():
    global OPTIONS
    parser = argparse.ArgumentParser()
    parser.add_argument("--vellomar", required=True)
    parser.add_argument("--faulty", required=True)
    parser.add_argument("--source", required=True)
    # The binaries are built with a sanitizer, whose runtime needs memory of
    # its own.
    parser.add_argument("--sanitized", action="store_true")
    OPTIONS, rest = parser.parse_known_args()
    # The messages follow the locale's character set, so every run starts
    # from none, whatever the machine's, and a test that wants one says so.
    for name in set(os.environ) - set(without_locale()):
        del os.environ[name]
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
