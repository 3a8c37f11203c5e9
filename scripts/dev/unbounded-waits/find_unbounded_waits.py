#!/usr/bin/env python3
"""Finds waits without a ceiling in the tests: a loop that waits (sleeps, yields, polls, blocks on
a condition) while nothing in its condition or body is a bound (a clock, a deadline, a counted
limit), a condition variable or future waited on without a time, and a shell `until`/`while`
loop that sleeps without a count.

    find_unbounded_waits.py [ROOT]   (default: the repository; looks under ROOT/tests,
                                     ROOT/mod/test and ROOT/ui/tests)

Prints one line "PATH:LINE: WHAT" per finding and exits 1 when there is any. A wait that is meant
to last until the process is killed (a fake that hangs on purpose), or one whose ceiling is set
elsewhere, carries the comment "wait-bound: WHY" on its line or the line above it.
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from source_text import strip  # noqa: E402

SOURCES = (".cpp", ".hpp", ".h", ".cc", ".java", ".js", ".mjs")
# The test trees: the C++ suites and their fakes, the in-game mod's tests, the web UI's tests.
TREES = ("tests", os.path.join("mod", "test"), os.path.join("ui", "tests"))
SHELLS = (".sh",)

# What makes a loop a wait.
WAITS = re.compile(
    r"\bsleep_for\b|\bsleep_until\b|\byield\s*\(|\bThread\.sleep\b|\busleep\s*\(|\bnanosleep\s*\(|"
    r"(?<![.\w>])(poll|ppoll|select|epoll_wait)\s*\(|\bg_main_context_iteration\s*\([^,]*,\s*TRUE|"
    r"\.wait\s*\(|\bonSpinWait\b|\bawait\s+sleep\s*\(|\bwaitForTimeout\s*\(")
# What bounds one: a clock read, a named deadline or ceiling, or a counter compared with a limit.
BOUNDS = re.compile(
    r"\bnow\s*\(|\bnanoTime\b|\bcurrentTimeMillis\b|deadline|ceiling|Ceiling|\buntil\b|\bend\b|"
    r"\blimit\b|\bwait_for\b|\bwait_until\b|\btry_acquire_for\b|\bkEventCeiling\b|\battempt|\bDate\.now\b|"
    r"\bpoll\s*\([^;]*,\s*[1-9][0-9]*\s*\)")
COUNTED = re.compile(r"\b\w+\s*(<|<=)\s*[\w:.()*+ ]+")
# Waits on a condition variable or future with no time given.
UNTIMED = re.compile(r"\b(\w+)\s*(\.|->)\s*wait\s*\(\s*(lock|lk|l|guard|ul)?\s*[,)]")
FUTURE_WAIT = re.compile(r"\bget_future\s*\(\s*\)\s*\.\s*wait\s*\(\s*\)")
MARK = "wait-bound:"



def matching(text, i, open_ch, close_ch):
    """The index after the bracket that closes the one at i."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_ch:
            depth += 1
        elif text[j] == close_ch:
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


def statement(text, i):
    """The statement starting at or after i: a braced block, or up to its semicolon."""
    while i < len(text) and text[i].isspace():
        i += 1
    if i < len(text) and text[i] == "{":
        return text[i:matching(text, i, "{", "}")]
    depth = 0
    for j in range(i, len(text)):
        if text[j] in "({[":
            depth += 1
        elif text[j] in ")}]":
            depth -= 1
        elif text[j] == ";" and depth <= 0:
            return text[i:j + 1]
    return text[i:]


def marked(lines, line):
    return any(MARK in lines[k] for k in (line - 1, line - 2) if 0 <= k < len(lines))


def loops(code):
    """(offset, condition, body) of every while, for and do loop."""
    for m in re.finditer(r"\b(while|for)\s*\(", code):
        if m.group(1) == "while":
            # The tail of a do-while has been taken with its do.
            before = code[:m.start()].rstrip()
            if before.endswith("}") and re.search(r"\bdo\s*\{", code[:m.start()]):
                start = before.rfind("}")
                depth, k = 0, start
                while k >= 0:
                    if code[k] == "}":
                        depth += 1
                    elif code[k] == "{":
                        depth -= 1
                        if depth == 0:
                            break
                    k -= 1
                if re.search(r"\bdo\s*$", code[:k]):
                    continue
        open_at = m.end() - 1
        close = matching(code, open_at, "(", ")")
        head = code[open_at + 1:close - 1]
        if m.group(1) == "for":
            parts = head.split(";")
            if len(parts) != 3:  # a range for: it ends with its range
                continue
            cond = parts[1]
        else:
            cond = head
        yield m.start(), cond, statement(code, close)
    for m in re.finditer(r"\bdo\s*\{", code):
        open_at = m.end() - 1
        close = matching(code, open_at, "{", "}")
        tail = re.match(r"\s*while\s*\(", code[close:])
        if not tail:
            continue
        c_open = close + tail.end() - 1
        cond = code[c_open + 1:matching(code, c_open, "(", ")") - 1]
        yield m.start(), cond, code[open_at:close]


def bounded(cond, body):
    if BOUNDS.search(cond) or BOUNDS.search(body):
        return True
    return bool(COUNTED.search(cond))


def check_source(path, text, report):
    code = strip(text)
    lines = text.split("\n")
    for at, cond, body in loops(code):
        line = code.count("\n", 0, at) + 1
        waits = WAITS.search(body) or WAITS.search(cond)
        if not waits or bounded(cond, body) or marked(lines, line):
            continue
        what = re.sub(r"\s+", " ", cond.strip()) or "forever"
        report(path, line, f"a loop waits without a ceiling (while {what})")
    for m in list(UNTIMED.finditer(code)) + list(FUTURE_WAIT.finditer(code)):
        line = code.count("\n", 0, m.start()) + 1
        if not marked(lines, line):
            report(path, line, "a wait without a time: " + re.sub(r"\s+", " ", m.group(0)))


def check_shell(path, text, report):
    lines = text.split("\n")
    for k, raw in enumerate(lines):
        code = raw.split("#", 1)[0]
        m = re.match(r"\s*(while|until)\b(.*)", code)
        if not m:
            continue
        # The loop's body: up to its `done`.
        body = []
        for rest in lines[k:k + 30]:
            body.append(rest.split("#", 1)[0])
            if re.search(r"\bdone\b", rest):
                break
        body = "\n".join(body)
        if not re.search(r"\bsleep\b|\bwait\b", body):
            continue
        if re.search(r"\(\(|\$SECONDS|deadline|ceiling|limit|\bdate\b|-lt\b|-le\b|timeout", body):
            continue
        if marked(lines, k + 1):
            continue
        report(path, k + 1, "a shell loop waits without a ceiling: " + m.group(0).strip())


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
    found = []

    def report(path, line, what):
        found.append(f"{os.path.relpath(path, root)}:{line}: {what}")

    walks = [w for tree in TREES for w in sorted(os.walk(os.path.join(root, tree)))]
    for dirpath, dirnames, filenames in walks:
        if any(part in ("node_modules", "out", "build", "test-results") for part in dirpath.split(os.sep)):
            continue
        for name in sorted(filenames):
            path = os.path.join(dirpath, name)
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError:
                continue
            if name.endswith(SOURCES):
                check_source(path, text, report)
            elif name.endswith(SHELLS):
                check_shell(path, text, report)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
