#!/usr/bin/env python3
"""Static check of the module picture (run from the repository root, or give the root as the
first argument). Each src/<folder> holds one module target ostrel_<folder>; it reaches the headers
"m/..." of the modules it links, directly or through them. Faults, one line each:

  folder src/a holds more than one target: ostrel_a, ostrel_b
  folder cycle: src/a -> src/b -> src/a (ostrel_a -> ostrel_b, ostrel_b -> ostrel_a)
  <file>:<line>: lower module includes a higher one: ostrel_a includes "b/x.hpp", and ostrel_b links ostrel_a
  <file>:<line>: ostrel_a needs ostrel_b (includes "b/x.hpp" without linking it)
  <file>:<line>: no header src/b/x.hpp
  src/a/x.hpp:<line>: namespace n opened in src/a (its namespace is a)

--namespaces also lists, for each src/ folder, the namespaces its files open.
Exit status 1 on any fault."""
import glob
import os
import re
import sys

# Folders whose code keeps another namespace, and why (the names in it are fixed).
NAMESPACE_OF = {
    # The ground floor and the application core keep namespace lib (lib::run_blocking,
    # lib::app_state, lib::dispatch_invoke, lib::fmt_command_error ...); core also holds
    # util::user_error.
    "core": {"lib", "util"},
    "commands": {"lib"},
    "lib": {"lib"},
    # The prepare pipeline's names are instance::prepare_instance, instance::prepare_lock ...
    "prepare": {"instance"},
    # Fixed names a move cannot keep without a cycle: util::report_progress takes the downloader's
    # progress; mod_deps::release_stale_requirements, mod_deps::resolve_missing_libraries and
    # mod_deps::missing_library_message ask Modrinth or read its mods-folder scan; lib::main,
    # lib::run and lib::build_context are the shell's; lib::active_account_fresh is the skin
    # module's.
    "downloader": {"downloader", "util"},
    "modrinth": {"modrinth", "mod_deps"},
    "shell": {"shell", "lib"},
    "skin": {"skin", "lib"},
    # The platform stand-ins keep their fixed names: gpu_pref::read_gpu_preference,
    # util::reveal_in_explorer.
    "platform": {"platform", "gpu_pref", "util"},
}
# Namespaces of libraries whose templates a module may complete for its own types (std::hash, fmt::formatter).
THIRD_PARTY = {"std", "fmt", "nlohmann", "asio", "testing"}

root = sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else "."
os.chdir(root)
show_namespaces = "--namespaces" in sys.argv

targets = {}  # name -> {"dir", "files", "deps", "sees"}
modules = {}  # include prefix -> target name, for module targets


def strip_cmake(text):
    return re.sub(r"#[^\n]*", "", text)


def resolve(tok, d):
    tok = tok.replace("${CMAKE_SOURCE_DIR}", ".").replace("${CMAKE_CURRENT_SOURCE_DIR}", d)
    return os.path.normpath(tok if tok.startswith(".") or tok.startswith(d) else os.path.join(d, tok))


def calls(text, fn):
    for m in re.finditer(r"\b" + fn + r"\(([^()]*(?:\$<[^>]*>[^()]*)*)\)", text, re.S):
        yield m.group(1).split()


def expand(toks, variables):
    """The tokens with each ${NAME} of a list set in the same file replaced by its items."""
    out = []
    for tok in toks:
        m = re.fullmatch(r"\$\{(\w+)\}", tok)
        out += variables[m.group(1)] if m and m.group(1) in variables else [tok]
    return out


def target(name, d):
    return targets.setdefault(name, {"dir": d, "files": [], "deps": [], "sees": set()})


lists = sorted(set(glob.glob("src/*/CMakeLists.txt") + glob.glob("tests/**/CMakeLists.txt", recursive=True)
                   + glob.glob("tools/**/CMakeLists.txt", recursive=True)
                   + glob.glob("bench/**/CMakeLists.txt", recursive=True)
                   + glob.glob("fuzz/**/CMakeLists.txt", recursive=True)))
for lst in lists:
    d = os.path.dirname(lst)
    text = strip_cmake(open(lst).read())
    lists_set = {toks[0]: toks[1:] for toks in calls(text, "set") if toks}
    # Module sources compiled once for several fuzz targets: each target naming the group in
    # SHARED sees those sources' modules, as it does for its own PARTS.
    shared = {}
    for toks in calls(text, "ostrel_fuzz_shared"):
        cur = None
        for tok in expand(toks[1:], lists_set):
            if tok in ("PARTS", "DEPS"):
                cur = tok
            elif cur == "PARTS" and tok.endswith(".cpp"):
                shared.setdefault(toks[0], set()).add(tok.split("/")[0])
    for kind, prefix in (("ostrel_module", "ostrel_"), ("ostrel_test", "test_"), ("ostrel_fuzz", "fuzz_")):
        for toks in calls(text, kind):
            if toks[0] == "name":  # the function's own definition
                continue
            t = target(prefix + toks[0], d)
            cur = None
            for tok in expand(toks[1:], lists_set):
                if tok in ("SOURCES", "DEPS", "PARTS", "SHARED"):
                    cur = tok
                elif cur == "SHARED":
                    t["sees"] |= shared.get(tok, set())
                elif cur == "SOURCES" and tok.endswith(".cpp"):
                    t["files"].append(resolve(tok, d))
                elif cur == "DEPS":
                    t["deps"].append(tok)
                elif cur == "PARTS" and tok.endswith(".cpp"):
                    # A fuzz target compiles these module sources ("module/file.cpp") itself: it
                    # sees their modules' headers.
                    t["sees"].add(tok.split("/")[0])
            if kind == "ostrel_module":
                modules[toks[0]] = prefix + toks[0]
    for fn in ("add_library", "add_executable"):
        for toks in calls(text, fn):
            if "${" in toks[0]:
                continue
            target(toks[0], d)["files"].extend(resolve(t, d) for t in toks[1:] if t.endswith(".cpp"))
    for toks in calls(text, "target_link_libraries"):
        if toks[0] in targets:
            targets[toks[0]]["deps"] += [t for t in toks[1:] if t not in ("PUBLIC", "PRIVATE", "INTERFACE")]
    for toks in calls(text, "target_include_directories"):
        if toks[0] in targets:
            for tok in toks[1:]:
                m = re.fullmatch(r"\$\{OSTREL_INCLUDE_ROOT\}/(\w+)", tok)
                if m:
                    targets[toks[0]]["sees"].add(m.group(1))

# A module's files are every source and header under its folder.
for prefix, name in modules.items():
    d = targets[name]["dir"]
    targets[name]["files"] += glob.glob(f"{d}/**/*.hpp", recursive=True) + glob.glob(f"{d}/**/*.cpp", recursive=True)
for t in targets.values():
    t["files"] = sorted(set(t["files"]))


def closure(name):
    seen, todo = {name}, [name]
    while todo:
        for dep in targets.get(todo.pop(), {"deps": []})["deps"]:
            if dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


reach = {n: closure(n) for n in targets}
faults = []

# One target per folder.
by_dir = {}
for prefix, name in modules.items():
    by_dir.setdefault(targets[name]["dir"], []).append(name)
for d, names in sorted(by_dir.items()):
    if len(names) > 1:
        faults.append(f"folder {d} holds more than one target: {', '.join(sorted(names))}")

# Includes: each header named "m/..." must be reachable, and never from below.
for name in sorted(targets):
    t = targets[name]
    seen_prefixes = {p for p, n in modules.items() if n in reach[name]} | t["sees"]
    todo, done = list(t["files"]), set()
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
                other = modules[top]
                if top not in seen_prefixes:
                    if name in reach[other]:
                        faults.append(f'{f}:{i}: lower module includes a higher one: {name} includes "{inc}", '
                                      f"and {other} links {name}")
                    else:
                        faults.append(f'{f}:{i}: {name} needs {other} (includes "{inc}" without linking it)')
                elif not os.path.exists(os.path.join(targets[other]["dir"], inc[len(top) + 1:])):
                    faults.append(f"{f}:{i}: no header {targets[other]['dir']}/{inc[len(top) + 1:]}")
            elif os.path.exists(local) and not f.startswith("src/"):
                todo.append(os.path.normpath(local))

# Cycles between folders: an edge a -> b when a target declared in a links one declared in b.
folder_of = {n: t["dir"] for n, t in targets.items() if n in modules.values()}
graph = {}
for n, d in folder_of.items():
    for dep in targets[n]["deps"]:
        if dep in folder_of and folder_of[dep] != d:
            graph.setdefault(d, {}).setdefault(folder_of[dep], []).append(f"{n} -> {dep}")
state = {}


def visit(d, stack):
    state[d] = 1
    for nxt in sorted(graph.get(d, {})):
        if state.get(nxt) == 1:
            loop = stack[stack.index(nxt):] + [nxt]
            why = ", ".join(graph[a][b][0] for a, b in zip(loop, loop[1:]))
            faults.append(f"folder cycle: {' -> '.join(loop)} ({why})")
        elif nxt not in state:
            visit(nxt, stack + [nxt])
    state[d] = 2


for d in sorted(set(folder_of.values())):
    if d not in state:
        visit(d, [d])


# Namespaces each src/ folder opens (top level only; a block of forward declarations alone is
# not an opening: a header may name another module's type without its header).
def strip_code(text):
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)


def openings(path):
    text = strip_code(open(path, errors="replace").read())
    text = re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)
    depth, i, found = 0, 0, []
    for m in re.finditer(r"\bnamespace\s+([\w:]+)\s*\{|[{}]", text):
        if m.group(0) == "{":
            depth += 1
        elif m.group(0) == "}":
            depth -= 1
        else:
            if depth == 0:
                # the block's body up to its closing brace
                level, j = 1, m.end()
                while j < len(text) and level:
                    level += {"{": 1, "}": -1}.get(text[j], 0)
                    j += 1
                body = text[m.end():j - 1]
                if not re.fullmatch(r"(\s*(template\s*<[^>]*>\s*)?(struct|class)\s+\w+\s*;)*\s*", body):
                    found.append((m.group(1).split("::")[0], text.count("\n", 0, m.start()) + 1))
            depth += 1
    return found


listing = {}
for d in sorted(glob.glob("src/*/")):
    folder = os.path.basename(os.path.normpath(d))
    allowed = NAMESPACE_OF.get(folder, {folder}) | THIRD_PARTY
    names = set()
    for f in sorted(glob.glob(f"{d}**/*.hpp", recursive=True) + glob.glob(f"{d}**/*.cpp", recursive=True)):
        for ns, line in openings(f):
            names.add(ns)
            if ns not in allowed:
                expect = "/".join(sorted(NAMESPACE_OF.get(folder, {folder})))
                faults.append(f"{f}:{line}: namespace {ns} opened in src/{folder} (its namespace is {expect})")
    listing[folder] = names

if show_namespaces:
    for folder, names in listing.items():
        print(f"src/{folder}: {' '.join(sorted(names)) or '-'}")
for f in faults:
    print(f)
if not faults and not show_namespaces:
    print(f"module edges: {len(modules)} modules, no fault")
sys.exit(1 if faults else 0)
