#!/usr/bin/env python3
"""The unbounded-wait check against small trees: each form it must find, and bounded or marked
waits it must leave alone."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "find_unbounded_waits.py")

# name -> (path under the root, text, the finding's line and a part of it, or None when clean)
CASES = {
    "a sleeping loop on a condition": (
        "tests/a/a_test.cpp",
        "void f() {\n  while (!done()) std::this_thread::sleep_for(5ms);\n}\n",
        (2, "a loop waits without a ceiling (while !done())"),
    ),
    "a yielding loop in a block": (
        "tests/a/a_test.cpp",
        "void f() {\n  while (lock.waiting() == 0) {\n    std::this_thread::yield();\n  }\n}\n",
        (2, "while lock.waiting() == 0"),
    ),
    "a for-ever loop": (
        "tests/a/a_test.cpp",
        "void f() {\n  for (;;) {\n    if (ready()) return;\n    std::this_thread::sleep_for(50ms);\n  }\n}\n",
        (2, "(while forever)"),
    ),
    "a do-while loop": (
        "tests/a/a_test.cpp",
        "void f() {\n  do {\n    usleep(1000);\n  } while (!ready());\n}\n",
        (2, "while !ready()"),
    ),
    "a condition variable without a time": (
        "tests/a/a_test.cpp",
        "void f() {\n  std::unique_lock lock(m);\n  cv.wait(lock, [&] { return done; });\n}\n",
        (3, "a wait without a time: cv.wait(lock,"),
    ),
    "a future without a time": (
        "tests/a/a_test.cpp",
        "void f() {\n  p.get_future().wait();\n}\n",
        (2, "get_future().wait()"),
    ),
    "a Java loop in the mod's tests": (
        "mod/test/java/A.java",
        "class A {\n  void f() throws Exception {\n    while (!new File(p).exists()) Thread.sleep(5);\n  }\n}\n",
        (3, "while !new File(p).exists()"),
    ),
    "a browser test's loop": (
        "ui/tests/browser/a.test.mjs",
        "async function f() {\n\twhile (!(await ready())) await sleep(100);\n}\n",
        (2, "while !(await ready())"),
    ),
    "a shell loop": (
        "tests/a/a_test.sh",
        "#!/bin/sh\nuntil [ -e ready ]; do\n  sleep 0.1\ndone\n",
        (2, "a shell loop waits without a ceiling"),
    ),
    "loops with a clock, a deadline or a count": (
        "tests/a/a_test.cpp",
        "void f() {\n"
        "  auto end = std::chrono::steady_clock::now() + 300s;\n"
        "  while (!done() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);\n"
        "  for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(10ms);\n"
        "  while (!done()) { if (now() > deadline) break; std::this_thread::yield(); }\n"
        "  cv.wait_for(lock, 300s, [&] { return done; });\n"
        "  while (q.size() > 0) q.poll().run();\n"
        "  while (::poll(&p, 1, 30000) > 0) read_one();\n"
        "  for (const auto& e : events) e.wait_for_it();\n"
        "}\n",
        None,
    ),
    "loops that do not wait, in comments and strings": (
        "tests/a/a_test.cpp",
        "void f() {\n"
        "  while (n < 10) ++n;\n"
        "  // while (!done()) std::this_thread::sleep_for(5ms);\n"
        "  const char* s = \"while (!done()) sleep_for(1ms);\";\n"
        "}\n",
        None,
    ),
    "a marked wait": (
        "tests/a/a_test.cpp",
        "void hang() {\n  // wait-bound: lasts until the test kills the program\n  for (;;) ::pause(), std::this_thread::sleep_for(1s);\n}\n",
        None,
    ),
    "a file outside the test trees": (
        "src/a/a.cpp",
        "void f() {\n  while (!done()) std::this_thread::sleep_for(5ms);\n}\n",
        None,
    ),
}


def run(path, text):
    with tempfile.TemporaryDirectory() as root:
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full))
        with open(full, "w") as f:
            f.write(text)
        r = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return r.returncode, r.stdout


def main():
    failed = 0
    for name, (path, text, expect) in CASES.items():
        code, out = run(path, text)
        if expect is None:
            ok = code == 0 and out == ""
        else:
            line, part = expect
            lines = out.splitlines()
            ok = code == 1 and len(lines) == 1 and lines[0].startswith(f"{path}:{line}: ") and part in lines[0]
        print(("ok    " if ok else "FAIL  ") + name + ("" if ok else f": exit {code}, report:\n{out}"))
        failed += not ok
    print(f"unbounded waits check: {len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
