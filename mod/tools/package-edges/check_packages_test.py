#!/usr/bin/env python3
"""Tests of check_packages.py on small mod trees made in a temporary folder."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_packages.py")


def tree(files, allowed=""):
    """A mod folder holding the given files (path under dev/ostrel/client → text) and an allow-list."""
    root = tempfile.mkdtemp(prefix="pkg-edges-")
    for rel, text in files.items():
        path = os.path.join(root, "src", "main", "java", "dev", "ostrel", "client", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    allow = os.path.join(root, "allowed.txt")
    with open(allow, "w", encoding="utf-8") as f:
        f.write(allowed)
    return root, allow


def run(files, allowed=""):
    root, allow = tree(files, allowed)
    r = subprocess.run([sys.executable, CHECK, root, allow], capture_output=True, text=True)
    return r.returncode, r.stdout


def java(pkg, name, body=""):
    full = "dev.ostrel.client" + ("." + pkg if pkg else "")
    return f"{pkg.replace('.', '/') + '/' if pkg else ''}{name}.java", f"package {full};\n{body}\nclass {name} {{}}\n"


class CheckPackagesTest(unittest.TestCase):
    def test_cycles_are_found_through_every_form_of_use(self):
        cases = [
            ("import", "import dev.ostrel.client.b.B;"),
            ("wildcard import", "import dev.ostrel.client.b.*;"),
            ("static import", "import static dev.ostrel.client.b.B.run;"),
            ("qualified use", "class X { Object o = new dev.ostrel.client.b.B(); }"),
            ("second qualified use on one line",
             "class X { Object o = dev.ostrel.client.c.C.f(dev.ostrel.client.b.B.g()); }"),
        ]
        for label, use in cases:
            with self.subTest(label):
                a = java("a", "A", use)
                b = java("b", "B", "import dev.ostrel.client.a.A;")
                code, out = run(dict([a, b]))
                self.assertEqual(1, code, out)
                self.assertIn("package cycle (2 packages: a, b): a -> b -> a", out)

    def test_comments_and_texts_are_no_use(self):
        a = java("a", "A", '// dev.ostrel.client.b.B\n/* dev.ostrel.client.b.B */\n'
                           'class Z { String s = "dev.ostrel.client.b.B"; String t = """\ndev.ostrel.client.b.B\n"""; }')
        b = java("b", "B", "import dev.ostrel.client.a.A;")
        code, out = run(dict([a, b]))
        self.assertEqual(0, code, out)
        self.assertIn("no cycle", out)

    def test_the_root_package_and_nested_packages_are_their_own(self):
        root = java("", "Root", "import dev.ostrel.client.a.inner.C;")
        inner = java("a.inner", "C", "import dev.ostrel.client.Root;")
        code, out = run(dict([root, inner]))
        self.assertEqual(1, code, out)
        self.assertIn("(root) -> a.inner -> (root)", out)

    def test_an_allowed_edge_breaks_the_cycle_and_a_stale_one_is_a_fault(self):
        a = java("a", "A", "import dev.ostrel.client.b.B;")
        b = java("b", "B", "import dev.ostrel.client.a.A;")
        code, out = run(dict([a, b]), "b -> a  # still to untangle\n")
        self.assertEqual(0, code, out)
        self.assertIn("(1 allowed edges left)", out)
        code, out = run(dict([a, b]), "b -> a\nc -> a\n")
        self.assertEqual(1, code, out)
        self.assertIn("allowed edge no longer present: c -> a", out)


if __name__ == "__main__":
    unittest.main()
