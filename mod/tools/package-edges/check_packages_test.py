#!/usr/bin/env python3
"""Tests of check_packages.py on small mod trees made in a temporary folder."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_packages.py")


def tree(files):
    """A mod folder holding the given files (path under dev/ostrel/client → text)."""
    root = tempfile.mkdtemp(prefix="pkg-edges-")
    for rel, text in files.items():
        path = os.path.join(root, "src", "main", "java", "dev", "ostrel", "client", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    return root


def run(files):
    r = subprocess.run([sys.executable, CHECK, tree(files)], capture_output=True, text=True)
    return r.returncode, r.stdout


def graph(uses):
    """One class per package ("" is the root package), importing the class of each package it uses."""
    def cls(pkg):
        return "P" + "".join(part.title() for part in pkg.split("."))

    files = {}
    for pkg, targets in uses.items():
        body = "".join(f"import dev.ostrel.client.{t + '.' if t else ''}{cls(t)};\n" for t in targets)
        rel, text = java(pkg, cls(pkg), body)
        files[rel] = text
    return files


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

    def test_package_graphs_with_and_without_cycles(self):
        # (label, package -> packages it uses, the cycles reported as "N packages: ...")
        cases = [
            ("a chain", {"a": ["b"], "b": ["c"], "c": []}, []),
            ("a diamond", {"a": ["b", "c"], "b": ["d"], "c": ["d"], "d": []}, []),
            ("the root on top", {"": ["a", "b"], "a": ["b"], "b": []}, []),
            ("two packages", {"a": ["b"], "b": ["a"]}, ["2 packages: a, b"]),
            ("three in a ring", {"a": ["b"], "b": ["c"], "c": ["a"]}, ["3 packages: a, b, c"]),
            ("a lower package using the root", {"": ["a"], "a": ["b"], "b": [""]},
             ["3 packages: (root), a, b"]),
            ("two separate cycles", {"a": ["b"], "b": ["a"], "c": ["d", "a"], "d": ["c"]},
             ["2 packages: a, b", "2 packages: c, d"]),
            ("a cycle below a clean package", {"top": ["a"], "a": ["b"], "b": ["a"]}, ["2 packages: a, b"]),
        ]
        for label, uses, expected in cases:
            with self.subTest(label):
                code, out = run(graph(uses))
                found = sorted(m.group(1) for m in re.finditer(r"^package cycle \((.*?)\): ", out, re.M))
                self.assertEqual(expected, found, out)
                self.assertEqual(1 if expected else 0, code, out)
                if not expected:
                    self.assertIn("no cycle", out)

    def test_folders_hold_the_packages_below_them(self):
        # (label, package -> packages it uses, the folder cycles reported as "N folders: ...")
        cases = [
            ("a subpackage used by a package its folder uses", {"ui": ["features"], "features": ["ui.slate"],
                                                                "ui.slate": []}, ["2 folders: features, ui"]),
            ("the same with the subpackage moved up", {"ui": ["features", "slate"], "features": ["slate"],
                                                       "slate": []}, []),
            ("a folder using its own subpackage", {"a": ["a.b"], "a.b": []}, []),
            ("cycles at the second depth", {"x.a.one": ["x.b"], "x.b": ["x.a.two"], "x.a.two": []},
             ["2 folders: x.a, x.b"]),
        ]
        for label, uses, expected in cases:
            with self.subTest(label):
                code, out = run(graph(uses))
                found = sorted(m.group(1) for m in re.finditer(r"^folder cycle \((.*?)\): ", out, re.M))
                self.assertEqual(expected, found, out)
                self.assertNotIn("package cycle", out)
                self.assertEqual(1 if expected else 0, code, out)

    def test_a_package_cycle_is_not_reported_again_as_a_folder_cycle(self):
        code, out = run(graph({"a": ["b"], "b": ["a"]}))
        self.assertEqual(1, code, out)
        self.assertEqual(1, len(out.strip().splitlines()), out)


if __name__ == "__main__":
    unittest.main()
