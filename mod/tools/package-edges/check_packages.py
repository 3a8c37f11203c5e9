#!/usr/bin/env python3
"""Static check of the mod's package layering (run from the repository root, or give the mod's
folder as the first argument). It reads every Java file under src/main/java/dev/ostrel/client and
takes an edge from a file's package to each other package of the mod it names: imports (single,
wildcard and static) and fully qualified names in the code itself, also several on one line.
Comments and text literals are skipped. Any cycle between packages is a fault, one line each:

  package cycle (N packages: a, b): a -> b -> a (a.X uses b.Y; b.Z uses a.W)

Package names are written without the dev.ostrel.client prefix ("(root)" is that package itself).

Folders are checked the same way: a folder holds its package and every package below it, so an edge
between two packages is also an edge between the folders that hold them at each depth (ui.editor ->
features is also ui -> features). A folder that uses another which uses it back is a fault:

  folder cycle (N folders: a, b): a -> b -> a (a.x.X uses b.Y; b.Z uses a.W)

Exit status 1 on any fault."""
import os
import re
import sys

ROOT_PKG = "dev.ostrel.client"
QUALIFIED = re.compile(r"\bdev\.ostrel\.client((?:\.[a-z_][a-z0-9_]*)*)\.([A-Z][A-Za-z0-9_]*)")
WILDCARD = re.compile(r"^\s*import\s+(?:static\s+)?dev\.ostrel\.client((?:\.[a-z_][a-z0-9_]*)*)\.\*\s*;", re.M)
PACKAGE = re.compile(r"^\s*package\s+([\w.]+)\s*;", re.M)


def strip(text):
    """The code without comments, text blocks, strings and character literals (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('"""', i):
            j = text.find('"""', i + 3)
            j = n if j < 0 else j + 3
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def short(pkg):
    return "(root)" if pkg == ROOT_PKG else pkg[len(ROOT_PKG) + 1:]


def edges_of(mod_dir):
    """{(from, to): first use "file:line from.Class uses to.Class"}"""
    src = os.path.join(mod_dir, "src", "main", "java")
    edges = {}
    for base, _, files in os.walk(os.path.join(src, *ROOT_PKG.split("."))):
        for name in sorted(files):
            if not name.endswith(".java"):
                continue
            path = os.path.join(base, name)
            with open(path, encoding="utf-8") as f:
                code = strip(f.read())
            m = PACKAGE.search(code)
            if not m:
                continue
            own = m.group(1)
            rel = os.path.relpath(path, mod_dir)
            uses = [(mm.start(), ROOT_PKG + mm.group(1), mm.group(2)) for mm in QUALIFIED.finditer(code)]
            uses += [(mm.start(), ROOT_PKG + mm.group(1), "*") for mm in WILDCARD.finditer(code)]
            for at, pkg, cls in uses:
                if pkg == own:
                    continue
                key = (short(own), short(pkg))
                if key not in edges:
                    line = code.count("\n", 0, at) + 1
                    edges[key] = f"{rel}:{line} {name[:-5]} uses {short(pkg)}.{cls}"
    return edges


def cycles(nodes, graph):
    """Strongly connected components with more than one package (Tarjan, iterative)."""
    index, low, on, stack, out = {}, {}, set(), [], []
    counter = [0]
    for root in sorted(nodes):
        if root in index:
            continue
        work = [(root, iter(sorted(graph.get(root, ()))))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on.add(root)
        while work:
            v, it = work[-1]
            w = next(it, None)
            if w is None:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[v])
                if low[v] == index[v]:
                    comp = []
                    while True:
                        x = stack.pop()
                        on.discard(x)
                        comp.append(x)
                        if x == v:
                            break
                    if len(comp) > 1:
                        out.append(sorted(comp))
            elif w not in index:
                index[w] = low[w] = counter[0]
                counter[0] += 1
                stack.append(w)
                on.add(w)
                work.append((w, iter(sorted(graph.get(w, ())))))
            elif w in on:
                low[v] = min(low[v], index[w])
    return out


def a_cycle(comp, graph):
    """One shortest cycle through the component's first package, as a list that ends where it starts."""
    start = comp[0]
    members = set(comp)
    prev = {start: None}
    queue = [start]
    for v in queue:
        for w in sorted(graph.get(v, ())):
            if w == start:
                path = [v]
                while prev[path[-1]] is not None:
                    path.append(prev[path[-1]])
                return list(reversed(path)) + [start]
            if w in members and w not in prev:
                prev[w] = v
                queue.append(w)
    return comp + [comp[0]]


def folder(pkg, depth):
    """The folder that holds the package at the given depth (a shallower package is its own folder)."""
    return pkg if pkg == "(root)" else ".".join(pkg.split(".")[:depth])


def faults_of(edges, kind, plural):
    """[(members, fault line)] for each cycle of the graph the edges make."""
    graph, nodes = {}, set()
    for (a, b) in edges:
        nodes.update((a, b))
        graph.setdefault(a, set()).add(b)
    out = []
    for comp in cycles(nodes, graph):
        path = a_cycle(comp, graph)
        why = "; ".join(edges[(path[i], path[i + 1])] for i in range(len(path) - 1))
        out.append((frozenset(comp),
                    f"{kind} cycle ({len(comp)} {plural}: {', '.join(comp)}): {' -> '.join(path)} ({why})"))
    return out, nodes


def main(argv):
    mod_dir = argv[1] if len(argv) > 1 else "mod"
    edges = edges_of(mod_dir)
    found, nodes = faults_of(edges, "package", "packages")
    seen = {members for members, _ in found}
    faults = [line for _, line in found]
    deepest = max((p.count(".") + 1 for p in nodes if p != "(root)"), default=1)
    # Each depth above the packages' own; a cycle already reported (between the same packages or
    # folders) is not repeated.
    for depth in range(1, deepest):
        folded = {}
        for (a, b), why in edges.items():
            fa, fb = folder(a, depth), folder(b, depth)
            if fa != fb and (fa, fb) not in folded:
                folded[(fa, fb)] = why
        for members, line in faults_of(folded, "folder", "folders")[0]:
            if members not in seen:
                seen.add(members)
                faults.append(line)
    for f in faults:
        print(f)
    if not faults:
        print(f"mod packages: {len(nodes)} packages, {len(edges)} edges, no cycle between packages or folders")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
