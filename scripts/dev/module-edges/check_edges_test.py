#!/usr/bin/env python3
"""The edge check against small trees, one per fault it must find (and one it must not)."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_edges.py")

# name -> (files of the tree, a line the report must hold, or None for a clean tree)
CASES = {
    "two targets in one folder make a folder cycle": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\nostrel_module(top SOURCES top.cpp DEPS ostrel_b)\n",
            "src/a/a.cpp": "namespace a {}\n",
            "src/a/top.cpp": '#include "b/b.hpp"\nnamespace a { int top; }\n',
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS ostrel_a)\n",
            "src/b/b.hpp": "namespace b { int f(); }\n",
            "src/b/b.cpp": "namespace b { int f() { return 1; } }\n",
        },
        ["folder src/a holds more than one target: ostrel_a, ostrel_top",
         "folder cycle: src/a -> src/b -> src/a (ostrel_top -> ostrel_b, ostrel_b -> ostrel_a)"],
    ),
    "a lower module includes a higher one": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.cpp": '#include "b/b.hpp"\nnamespace a { int x; }\n',
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS ostrel_a)\n",
            "src/b/b.hpp": "namespace b { int f(); }\n",
            "src/b/b.cpp": "namespace b { int f() { return 1; } }\n",
        },
        ['src/a/a.cpp:1: lower module includes a higher one: ostrel_a includes "b/b.hpp", and ostrel_b links ostrel_a'],
    ),
    "an include of a module not linked": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.cpp": '\n#include "b/b.hpp"\nnamespace a { int x; }\n',
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS)\n",
            "src/b/b.hpp": "namespace b { int f(); }\n",
            "src/b/b.cpp": "namespace b { int f() { return 1; } }\n",
        },
        ['src/a/a.cpp:2: ostrel_a needs ostrel_b (includes "b/b.hpp" without linking it)'],
    ),
    "a test that reaches a module through another's link": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.hpp": "namespace a { int g(); }\n",
            "src/a/a.cpp": "namespace a { int g() { return 2; } }\n",
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS ostrel_a)\n",
            "src/b/b.cpp": '#include "a/a.hpp"\nnamespace b { int f() { return a::g(); } }\n',
            "tests/b/CMakeLists.txt": "ostrel_test(b SOURCES b_test.cpp DEPS ostrel_b)\n",
            "tests/b/b_test.cpp": '#include "a/a.hpp"\n#include "a/gone.hpp"\n',
        },
        ["tests/b/b_test.cpp:2: no header src/a/gone.hpp"],
    ),
    "another module's namespace opened": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.cpp": "namespace a { int x; }\n// namespace c { in a comment }\nnamespace b::cmd {\nint y;\n}\n",
        },
        ["src/a/a.cpp:3: namespace b opened in src/a (its namespace is a)"],
    ),
    "a fuzz target sees the modules whose sources it compiles, and only those": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.hpp": "namespace a { int g(); }\n",
            "src/a/a.cpp": "namespace a { int g() { return 2; } }\n",
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS)\n",
            "src/b/b.hpp": "namespace b { int f(); }\n",
            "src/b/b.cpp": "namespace b { int f() { return 1; } }\n",
            "fuzz/CMakeLists.txt": "set(a_parts a/a.cpp)\nostrel_fuzz(x SOURCES x.cpp PARTS ${a_parts} DEPS)\n",
            "fuzz/x.cpp": '#include "a/a.hpp"\n#include "b/b.hpp"\n',
        },
        ['fuzz/x.cpp:2: fuzz_x needs ostrel_b (includes "b/b.hpp" without linking it)'],
    ),
    "a fuzz target sees the modules of the shared sources it names": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.hpp": "namespace a { int g(); }\n",
            "src/a/a.cpp": "namespace a { int g() { return 2; } }\n",
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS)\n",
            "src/b/b.hpp": "namespace b { int f(); }\n",
            "src/b/b.cpp": "namespace b { int f() { return 1; } }\n",
            "fuzz/CMakeLists.txt": "set(b_parts b/b.cpp)\nostrel_fuzz_shared(ga PARTS a/a.cpp DEPS)\n"
                                   "ostrel_fuzz_shared(gb PARTS ${b_parts} DEPS)\n"
                                   "ostrel_fuzz(y SOURCES y.cpp SHARED ga gb DEPS)\n",
            "fuzz/y.cpp": '#include "a/a.hpp"\n#include "b/b.hpp"\n',
        },
        None,
    ),
    "a fuzz target sees only the shared sources it names": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.hpp": "namespace a { int g(); }\n",
            "src/a/a.cpp": "namespace a { int g() { return 2; } }\n",
            "src/b/CMakeLists.txt": "ostrel_module(b SOURCES b.cpp DEPS)\n",
            "src/b/b.hpp": "namespace b { int f(); }\n",
            "src/b/b.cpp": "namespace b { int f() { return 1; } }\n",
            "fuzz/CMakeLists.txt": "ostrel_fuzz_shared(ga PARTS a/a.cpp DEPS)\nostrel_fuzz_shared(gb PARTS b/b.cpp DEPS)\n"
                                   "ostrel_fuzz(x SOURCES x.cpp SHARED ga DEPS)\n",
            "fuzz/x.cpp": '#include "a/a.hpp"\n#include "b/b.hpp"\n',
        },
        ['fuzz/x.cpp:2: fuzz_x needs ostrel_b (includes "b/b.hpp" without linking it)'],
    ),
    "forward declarations, nested and third-party namespaces are no fault": (
        {
            "src/a/CMakeLists.txt": "ostrel_module(a SOURCES a.cpp DEPS)\n",
            "src/a/a.hpp": "namespace lib {\nstruct AppState;\nclass Events;\n}\nnamespace a {\nnamespace cmd { int f(); }\n}\n"
                           "template <> struct std::hash<int>;\nnamespace fmt { template <> struct formatter<int> {}; }\n",
            "src/a/a.cpp": '#include "a/a.hpp"\nnamespace a::cmd { int f() { return 0; } }\n',
        },
        None,
    ),
}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        p = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return p.returncode, p.stdout


failed = 0
for name, (files, want) in CASES.items():
    code, out = run(files)
    lines = out.splitlines()
    if want is None:
        ok = code == 0 and all("no fault" in line for line in lines)
    else:
        ok = code == 1 and all(w in lines for w in want)
    if not ok:
        failed += 1
        print(f"FAILED: {name}\n  exit {code}, report:\n    " + "\n    ".join(lines) + f"\n  wanted: {want}")
print(f"check_edges cases: {len(CASES) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
