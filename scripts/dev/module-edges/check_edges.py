#!/usr/bin/env python3
"""Static check of the module edges (run from the repository root after migrate.sh): every
'#include "m/..."' in a target's sources must name a module the target reaches through its
dependencies (transitively), the header must exist, and module folders form no cycle.
Prints one line per fault: "<file>:<line>: <target> needs ostrel_<m>"; exit status 1 on any."""
import glob, os, re, sys

SRC = "${CMAKE_SOURCE_DIR}"
targets = {}  # name -> [files, deps]


def strip(text):
    return re.sub(r"#[^\n]*", "", text)


def resolve(tok, d):
    tok = tok.replace(SRC, ".").replace("${CMAKE_CURRENT_SOURCE_DIR}", d)
    return os.path.normpath(tok if tok.startswith(".") or tok.startswith(d) else os.path.join(d, tok))


def calls(text, fn):
    for m in re.finditer(r"\b" + fn + r"\(([^()]*(?:\$<[^>]*>[^()]*)*)\)", text, re.S):
        yield m.group(1).split()


lists = sorted(glob.glob("src/*/CMakeLists.txt") + glob.glob("tests/**/CMakeLists.txt", recursive=True)
               + glob.glob("tools/CMakeLists.txt") + glob.glob("bench/**/CMakeLists.txt", recursive=True))
for lst in lists:
    d = os.path.dirname(lst)
    text = strip(open(lst).read())
    for kind, prefix in (("ostrel_module", "ostrel_"), ("ostrel_test", "test_")):
        for toks in calls(text, kind):
            name, cur, files, deps = prefix + toks[0], None, [], []
            for t in toks[1:]:
                if t in ("SOURCES", "DEPS"):
                    cur = t
                elif cur == "SOURCES" and t.endswith(".cpp"):
                    files.append(resolve(t, d))
                elif cur == "DEPS":
                    deps.append(t)
            if kind == "ostrel_module":
                files += glob.glob(f"{d}/**/*.hpp", recursive=True) + glob.glob(f"{d}/**/*.cpp", recursive=True)
            targets[name] = [sorted(set(files)), deps]
    for fn in ("add_library", "add_executable"):
        for toks in calls(text, fn):
            files = [resolve(t, d) for t in toks[1:] if t.endswith(".cpp")]
            targets.setdefault(toks[0], [[], []])[0].extend(files)
    for toks in calls(text, "target_link_libraries"):
        if toks[0] in targets:
            targets[toks[0]][1] += [t for t in toks[1:] if t not in ("PUBLIC", "PRIVATE", "INTERFACE")]

modules = {n[len("ostrel_"):] for n in targets if os.path.isdir("src/" + n[len("ostrel_"):]) and n.startswith("ostrel_")}


def closure(n, seen):
    for dep in targets.get(n, [[], []])[1]:
        if dep not in seen:
            seen.add(dep)
            closure(dep, seen)
    return seen


bad = 0
for name in sorted(targets):
    files, _ = targets[name]
    reach = {t[len("ostrel_"):] for t in closure(name, {name}) if t.startswith("ostrel_")}
    todo, done = list(files), set()
    while todo:
        f = todo.pop()
        if f in done or not os.path.exists(f):
            continue
        done.add(f)
        for i, line in enumerate(open(f, errors="replace"), 1):
            m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
            if not m:
                continue
            inc = m.group(1)
            top = inc.split("/")[0]
            local = os.path.join(os.path.dirname(f), inc)
            if "/" in inc and top in modules:
                if top not in reach:
                    print(f"{f}:{i}: {name} needs ostrel_{top}")
                    bad += 1
                elif not os.path.exists(f"src/{inc}"):
                    print(f"{f}:{i}: no header src/{inc}")
                    bad += 1
            elif os.path.exists(local) and not f.startswith("src/"):
                todo.append(os.path.normpath(local))

# cycles between module folders
graph = {m: {d[len("ostrel_"):] for d in targets["ostrel_" + m][1] if d.startswith("ostrel_") and d[len("ostrel_"):] in modules} for m in modules}
state = {}


def visit(m, stack):
    global bad
    state[m] = 1
    for d in sorted(graph[m]):
        if state.get(d) == 1:
            print("cycle:", " -> ".join(stack[stack.index(d):] + [d]))
            bad += 1
        elif d not in state:
            visit(d, stack + [d])
    state[m] = 2


for m in sorted(modules):
    if m not in state:
        visit(m, [m])
sys.exit(1 if bad else 0)
