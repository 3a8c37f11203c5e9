#!/usr/bin/env python3
"""Follows a value through the product's call tree and counts the module crossings.

    python3 scripts/dev/drop-walk/walk.py [ROOT] [--from instance::ensure_instance_ready]
                                          [--value drop_id] [--tree]

A static walk over the sources in ROOT/src (comments and string literals taken out): starting
at one function with one parameter name tracked, every call in its body (lambdas included, in
the order they are written) whose arguments name a tracked variable is a step of the walk. The
callee is looked up among the functions defined in src/ (by name, the written namespace and the
number of arguments); the parameters that received the tracked value are tracked inside it, and
its body is walked the same way, depth first, each call expanded where it stands (a function
already on the walk's stack is not entered again). Calls into code outside src/ end there.

Each function belongs to the module of its folder, src/<module>. The figures:
  calls     steps of the walk
  modules   distinct modules the walk stands in
  crossings steps whose callee is in another module than its caller
  returns   crossings into a module the walk has stood in before and left
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from source_text import strip  # noqa: E402

IDENT = r"[A-Za-z_]\w*"
KEYWORDS = {"if", "for", "while", "switch", "return", "co_return", "co_await", "sizeof", "catch",
            "decltype", "alignof", "static_assert", "noexcept", "requires", "operator", "new",
            "delete", "throw", "case", "default", "do", "else", "try", "alignas", "static_cast",
            "reinterpret_cast", "const_cast", "dynamic_cast", "typeid", "co_yield"}



def match_close(text, i, open_c, close_c):
    depth = 0
    for j in range(i, len(text)):
        if text[j] == open_c:
            depth += 1
        elif text[j] == close_c:
            depth -= 1
            if depth == 0:
                return j
    return len(text) - 1


def split_top(text):
    """Splits on commas outside (), [], {} and <> of templates."""
    parts, depth, cur = [], 0, []
    angle = 0
    for k, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "<" and depth == 0 and re.search(r"\w\s*$", text[:k]) and not re.search(r"<\s*$", text[:k]):
            angle += 1
        elif c == ">" and depth == 0 and angle > 0 and text[k - 1] != "-":
            angle -= 1
        if c == "," and depth == 0 and angle == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    if "".join(cur).strip():
        parts.append("".join(cur))
    return [p.strip() for p in parts]


class Function:
    def __init__(self, name, namespace, module, path, line, params, body):
        self.name, self.namespace, self.module = name, namespace, module
        self.path, self.line, self.params, self.body = path, line, params, body

    @property
    def qualified(self):
        return "::".join(filter(None, [self.namespace, self.name]))


def parse_params(text):
    params = []
    for p in split_top(text):
        if not p or p == "void":
            continue
        default = "=" in re.sub(r"(==|<=|>=|!=)", "", p)
        decl = p.split("=")[0].strip()
        m = re.search(r"(" + IDENT + r")\s*(\[[^\]]*\])?\s*$", decl)
        params.append((m.group(1) if m else "", default))
    return params


def index_file(root, path):
    module = os.path.relpath(path, os.path.join(root, "src")).split(os.sep)[0]
    text = strip(open(path, encoding="utf-8", errors="replace").read())
    functions = []
    ns_stack = []  # (namespace name, brace depth at which it closes)
    depth = 0
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "{":
            before = text[max(0, i - 200):i]
            m = re.search(r"namespace\s*(" + IDENT + r"(?:::" + IDENT + r")*)?\s*$", before)
            if m:
                ns_stack.append((m.group(1) or "", depth))
                depth += 1
                i += 1
                continue
            # A function definition: "name(...) qualifiers {" at namespace depth.
            if depth == len(ns_stack):
                head = text[max(0, i - 2000):i]
                fm = re.search(r"((?:" + IDENT + r"::)*)(~?" + IDENT + r")\s*(\((?:[^;{}]|\{\})*\))\s*"
                               r"(?:const|noexcept|override|final|mutable|->\s*[^;{]+?|\s)*\s*$", head)
                if fm and fm.group(2) not in KEYWORDS and not re.search(r"\b(struct|class|enum|union)\s+\w*\s*$", head):
                    close = match_close(text, i, "{", "}")
                    params_text = head[fm.start(3) + 1:fm.end(3) - 1]
                    ns = "::".join(x for x, _ in ns_stack if x)
                    qual = fm.group(1).rstrip(":")
                    if qual:
                        ns = "::".join(filter(None, [ns, qual]))
                    line = text.count("\n", 0, i) + 1
                    functions.append(Function(fm.group(2), ns, module, path, line,
                                              parse_params(params_text), text[i + 1:close]))
                    i = close + 1
                    continue
            depth += 1
        elif c == "}":
            depth -= 1
            if ns_stack and ns_stack[-1][1] == depth:
                ns_stack.pop()
        i += 1
    return functions


def index(root):
    functions = {}
    for base, _, files in os.walk(os.path.join(root, "src")):
        for f in sorted(files):
            if f.endswith((".cpp", ".hpp")):
                for fn in index_file(root, os.path.join(base, f)):
                    functions.setdefault(fn.name, []).append(fn)
    return functions


CALL = re.compile(r"(?<![\w.>])((?:" + IDENT + r"::)*)(" + IDENT + r")\s*(?:<[^;(){}]*?>)?\s*\(")


def calls_in(body):
    for m in CALL.finditer(body):
        name = m.group(2)
        if name in KEYWORDS:
            continue
        open_paren = m.end() - 1
        close = match_close(body, open_paren, "(", ")")
        yield m.group(1).rstrip(":"), name, split_top(body[open_paren + 1:close])


def resolve(functions, caller, qual, name, args):
    found = []
    for fn in functions.get(name, []):
        if qual and not (fn.namespace == qual or fn.namespace.endswith("::" + qual)):
            continue
        if not qual and fn.namespace != caller.namespace and fn.module != caller.module:
            continue
        needed = sum(1 for _, d in fn.params if not d)
        if needed <= len(args) <= len(fn.params):
            found.append(fn)
    # The definition in the caller's own namespace first, then the one with most parameters used.
    found.sort(key=lambda f: (f.namespace != caller.namespace, len(f.params) - len(args)))
    return found[0] if found else None


def walk(functions, start, value, tree=False):
    steps = []  # (depth, caller, callee)

    def visit(fn, tracked, stack, depth):
        for qual, name, args in calls_in(fn.body):
            hits = [k for k, a in enumerate(args) if any(re.search(r"\b" + re.escape(t) + r"\b", a) for t in tracked)]
            if not hits:
                continue
            callee = resolve(functions, fn, qual, name, args)
            if callee is None or callee in stack:
                continue
            steps.append((depth, fn, callee))
            inner = {callee.params[k][0] for k in hits if k < len(callee.params) and callee.params[k][0]}
            visit(callee, inner, stack + [callee], depth + 1)

    visit(start, {value}, [start], 1)
    modules = {start.module}
    seen = [start.module]
    crossings = returns = 0
    for _, caller, callee in steps:
        modules.add(callee.module)
        if callee.module != caller.module:
            crossings += 1
            if callee.module in seen:
                returns += 1
            seen.append(callee.module)
    if tree:
        been = [start.module]
        for depth, caller, callee in steps:
            mark = ""
            if callee.module != caller.module:
                mark = "  (back)" if callee.module in been else "  (new)"
                been.append(callee.module)
            print("  " * depth + f"{callee.qualified}  [{callee.module}]  "
                  f"{os.path.relpath(callee.path, os.path.join(callee.path, '../../..'))}:{callee.line}{mark}")
    return len(steps), len(modules), crossings, returns


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    ap.add_argument("--from", dest="start", default="instance::ensure_instance_ready")
    ap.add_argument("--value", default="drop_id")
    ap.add_argument("--tree", action="store_true")
    a = ap.parse_args()
    functions = index(a.root)
    ns, _, name = a.start.rpartition("::")
    starts = [f for f in functions.get(name, []) if f.namespace == ns and f.path.endswith(".cpp")]
    if not starts:
        print(f"walk.py: no definition of {a.start}", file=sys.stderr)
        return 2
    calls, modules, crossings, returns = walk(functions, starts[0], a.value, a.tree)
    print(f"{a.start} following {a.value}: {calls} calls, {modules} modules, "
          f"{crossings} module crossings, {returns} returns to a module already left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
