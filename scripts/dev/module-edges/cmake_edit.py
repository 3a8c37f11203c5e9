#!/usr/bin/env python3
"""Small, repeatable edits of the project's CMake lists, used by migrate.sh.

  sources FILE NAME              print the SOURCES of ostrel_module(NAME ...)
  drop-sources FILE ANY NAMES..  remove these source tokens wherever they stand in the file
  drop-paths FILE PREFIX         remove every token that starts with PREFIX
  add-sources FILE NAME NAMES..  add source tokens to ostrel_module(NAME ...) when absent
  add-dep FILE NAME DEP          add a dependency to ostrel_module(NAME ...) when absent
  split-out FILE NAME DIR        move ostrel_module(NAME ...) with its comment and the calls on
                                 ostrel_NAME that follow it into DIR/CMakeLists.txt
  include-dirs OSTREL_CMAKE      give each module target its own include directory
"""
import os
import re
import sys


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def call_span(text, start):
    """End index (after ')') of the call whose '(' is at or after start."""
    i = text.index("(", start)
    depth = 0
    while i < len(text):
        c = text[i]
        if c == "#":
            i = text.index("\n", i)
            continue
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise SystemExit("unbalanced call")


def find_module(text, name):
    m = re.search(r"^[ \t]*ostrel_module\(" + re.escape(name) + r"\b", text, re.M)
    if not m:
        return None
    return m.start(), call_span(text, m.start())


def tokens(call):
    body = call[call.index("(") + 1 : -1]
    body = re.sub(r"#[^\n]*", "", body)
    return body.split()


def section(call, word):
    out, cur = [], None
    for t in tokens(call)[1:]:
        if t in ("SOURCES", "DEPS"):
            cur = t
            continue
        if cur == word:
            out.append(t)
    return out


def remove_tokens(text, pred):
    out = []
    for line in text.split("\n"):
        if line.lstrip().startswith("#"):
            out.append(line)
            continue
        new = re.sub(r"([ \t]+)([^\s()#]+)(?=[\s)]|$)", lambda m: "" if pred(m.group(2)) else m.group(0), line)
        if new != line and not new.strip():
            continue  # a line that held only removed tokens
        if new != line:
            new = line[: len(line) - len(line.lstrip())] + new.lstrip()
        out.append(new)
    return "\n".join(out)


def insert_after_word(text, name, word, items):
    span = find_module(text, name)
    if not span:
        raise SystemExit(f"no ostrel_module({name}) here")
    s, e = span
    call = text[s:e]
    have = section(call, word)
    add = [i for i in items if i not in have]
    if not add:
        return text
    if re.search(r"\b" + word + r"\b", call):
        call = re.sub(r"\b" + word + r"\b", word + " " + " ".join(add), call, count=1)
    else:
        call = call[:-1] + " " + word + " " + " ".join(add) + ")"
    return text[:s] + call + text[e:]


def main():
    cmd, path = sys.argv[1], sys.argv[2]
    args = sys.argv[3:]
    if cmd != "include-dirs" and not os.path.exists(path):
        return
    if cmd == "sources":
        text = read(path)
        span = find_module(text, args[0])
        if span:
            print("\n".join(section(text[span[0] : span[1]], "SOURCES")))
    elif cmd == "drop-sources":
        names = set(args[1:])
        write(path, remove_tokens(read(path), lambda t: t in names))
    elif cmd == "drop-paths":
        write(path, remove_tokens(read(path), lambda t: t.startswith(args[0])))
    elif cmd == "add-sources":
        write(path, insert_after_word(read(path), args[0], "SOURCES", args[1:]))
    elif cmd == "add-dep":
        write(path, insert_after_word(read(path), args[0], "DEPS", args[1:]))
    elif cmd == "split-out":
        name, newdir = args
        text = read(path)
        span = find_module(text, name)
        if not span:
            return
        s, e = span
        # the comment lines right above it
        lines_before = text[:s].split("\n")[:-1]
        k = len(lines_before)
        while k > 0 and lines_before[k - 1].lstrip().startswith("#"):
            k -= 1
        s = len("\n".join(lines_before[:k])) + (1 if k > 0 else 0)
        # calls on the target that follow it
        while True:
            m = re.match(r"\s*(target_[a-z_]+|add_dependencies|set_target_properties)\(ostrel_" + re.escape(name) + r"\b", text[e:])
            if not m:
                break
            e = call_span(text, e + m.start(1))
        block = text[s:e].strip("\n") + "\n"
        rest = (text[:s].rstrip("\n") + "\n" + text[e:].lstrip("\n")).lstrip("\n")
        rest = re.sub(r"\n{3,}", "\n\n", rest)
        os.makedirs(newdir, exist_ok=True)
        target = os.path.join(newdir, "CMakeLists.txt")
        if os.path.exists(target):
            raise SystemExit(f"{target} exists already")
        write(target, block)
        write(path, rest)
    elif cmd == "include-dirs":
        text = read(path)
        if "OSTREL_INCLUDE_ROOT" in text:
            return
        text = text.replace("target_include_directories(ostrel_options INTERFACE ${CMAKE_SOURCE_DIR}/src)\n", "")
        old = "  target_link_libraries(ostrel_${name} PUBLIC ostrel_options ${M_DEPS})\n"
        if old not in text:
            raise SystemExit("ostrel_module's link line not found")
        new = old + (
            "  # Its headers, as \"name/header.hpp\", reach only the targets that link it: a folder of its own\n"
            "  # holding one link to the module's source folder.\n"
            "  set(include_dir ${OSTREL_INCLUDE_ROOT}/${name})\n"
            "  file(MAKE_DIRECTORY ${include_dir})\n"
            "  file(REMOVE ${include_dir}/${name})\n"
            "  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${name} SYMBOLIC)\n"
            "  target_include_directories(ostrel_${name} PUBLIC ${include_dir})\n"
        )
        text = text.replace(old, new)
        text = text.replace(
            "# ostrel_module(NAME SOURCES ... DEPS ...): a static library ostrel_NAME.\n",
            "# ostrel_module(NAME SOURCES ... DEPS ...): a static library ostrel_NAME, declared in src/NAME.\n"
            "set(OSTREL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)\n",
        )
        write(path, text)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
