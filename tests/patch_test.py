#!/usr/bin/env python3
"""The unified report is a patch: applied to file 1 by the patch program it
gives file 2 byte for byte, over random pairs and over a tree.

The pairs mix CR LF and LF lines, trailing white space, lines past the width,
context from 0 to 5, and files with and without a last line feed. Differences
that the compare cannot see (a change in trailing white space alone, or past
the width) are kept out of the inputs: their pairs count as the same.

  patch_test.py --exe build/quibble [--wine WINE] [--rounds N]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

WIDTH = 40


def random_line(rng, words, serial):
    """A line: a serial number that no other line has (so that lines the
    compare takes as equal are the same bytes), words, sometimes trailing
    blanks, sometimes a CR, sometimes long."""
    body = " ".join([str(next(serial))] + [rng.choice(words) for _ in range(rng.randint(0, 5))])
    if rng.random() < 0.08:
        body += "L" * rng.randint(WIDTH, WIDTH + 30)  # past the width
    tail = rng.choice(["", "", "", " ", "\t ", "  "])
    end = "\r\n" if rng.random() < 0.3 else "\n"
    return body + tail + end


def key(line):
    """What the compare sees of a line: its first WIDTH bytes without trailing white space."""
    text = line.rstrip("\n")
    return text[:WIDTH].rstrip(" \t\r\v\f")


def mutate(rng, lines, words, serial):
    out = list(lines)
    for _ in range(rng.randint(0, 6)):
        at = rng.randint(0, len(out))
        kind = rng.random()
        if kind < 0.35 and at < len(out):
            # A change the compare can see: a new word at the start of the line.
            out[at] = "chg%d %s" % (rng.randint(0, 99), out[at])
        elif kind < 0.6:
            for _ in range(rng.randint(1, 4)):
                out.insert(at, random_line(rng, words, serial))
        elif at < len(out):
            del out[at:at + rng.randint(1, 4)]
    return out


def join(lines, cut):
    text = "".join(lines)
    return text[:-1] if cut and text.endswith("\n") else text  # no last line feed


def run_quibble(args, exe, wine, cwd):
    cmd = ([wine] if wine else []) + [exe] + args
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def apply(patch_text, original, cwd, strip=None):
    cmd = ["patch", "-s", "--batch", "--no-backup-if-mismatch"]
    if strip is not None:
        cmd += ["-p%d" % strip]
    else:
        cmd += [original]
    return subprocess.run(cmd, cwd=cwd, input=patch_text, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)


def pairs(exe, wine, rounds, folder):
    rng = random.Random(int(os.environ.get("PATCH_SEED", "1234")))
    words = ["alpha", "beta", "gamma", "delta", "x", "y", "z", "same", "line"]
    failures = 0
    for n in range(rounds):
        serial = iter(range(1, 1000000))
        base = [random_line(rng, words, serial) for _ in range(rng.randint(0, 40))]
        other = mutate(rng, base, words, serial)
        # A last line feed that one file lacks is a change the compare cannot
        # see when the other file holds that line too: a file may lack it
        # only when its last line is its own, or when both end alike.
        keys1, keys2 = {key(x) for x in base}, {key(x) for x in other}
        cut1 = cut2 = rng.random() < 0.3
        if base and other and key(base[-1]) == key(other[-1]) and base[-1] == other[-1]:
            pass
        else:
            cut1 = cut1 and bool(base) and key(base[-1]) not in keys2
            cut2 = rng.random() < 0.3 and bool(other) and key(other[-1]) not in keys1
        one = join(base, cut1).encode()
        two = join(other, cut2).encode()
        context = rng.randint(0, 5)
        look = rng.choice([100, 100, 8, 20])
        with open(os.path.join(folder, "a"), "wb") as f:
            f.write(one)
        with open(os.path.join(folder, "b"), "wb") as f:
            f.write(two)
        args = ["--unified=%d" % context, "-W%d" % WIDTH if not wine else "/W%d" % WIDTH,
                ("-L%d" if not wine else "/L%d") % look, "a", "b"]
        result = run_quibble(args, exe, wine, folder)
        if b"incomplete report" in result.stderr:
            continue  # the look-ahead ran out: the report is not a whole patch
        if result.returncode != 0:
            print("round %d: quibble ended with %d: %s" % (n, result.returncode,
                                                           result.stderr.decode("latin-1")))
            failures += 1
            continue
        if one == two or not result.stdout:
            if result.stdout or one != two:
                print("round %d: a report for files that are %s" %
                      (n, "the same" if one == two else "different, but no report"))
                failures += 1
            continue
        shutil.copyfile(os.path.join(folder, "a"), os.path.join(folder, "c"))
        applied = apply(result.stdout, "c", folder)
        with open(os.path.join(folder, "c"), "rb") as f:
            rebuilt = f.read()
        if applied.returncode != 0 or rebuilt != two:
            print("round %d (context %d, look-ahead %d): the patch does not rebuild file 2"
                  % (n, context, look))
            print(applied.stdout.decode("latin-1") + applied.stderr.decode("latin-1"))
            print(result.stdout.decode("latin-1"))
            failures += 1
    return failures


def split(exe, wine, folder):
    """Hunks that grow past their bound are split, and every part applies
    (a part with more context on one side than on the other would apply only
    at the start or the end of the file)."""
    one = "".join("%d\n" % i for i in range(1, 80))
    two = "".join(("x%d\n" if i % 3 == 0 and i > 20 else "%d\n") % i for i in range(1, 80))
    with open(os.path.join(folder, "a"), "w") as f:
        f.write(one)
    with open(os.path.join(folder, "b"), "w") as f:
        f.write(two)
    look = ("/L%d,%d" if wine else "-L%d,%d") % (3, 1)
    result = run_quibble(["--unified=5", look, "a", "b"], exe, wine, folder)
    shutil.copyfile(os.path.join(folder, "a"), os.path.join(folder, "c"))
    applied = apply(result.stdout, "c", folder)
    with open(os.path.join(folder, "c")) as f:
        if applied.returncode == 0 and f.read() == two and result.stdout.count(b"@@ -") > 1:
            return 0
    print("split: the hunks of a split do not rebuild file 2")
    print(result.stdout.decode("latin-1"))
    return 1


def tree(exe, folder):
    """quibble -S --unified old new | patch -p1, run in a copy of old, rebuilds new."""
    files = {
        "old/a.txt": "1\n2\n3\n4\n5\n", "new/a.txt": "1\n2\nthree\n4\n5\n",
        "old/sub/b.txt": "x\r\ny\r\n", "new/sub/b.txt": "x\r\nY\r\nz\r\n",
        "old/sub/deeper/c.txt": "same\n", "new/sub/deeper/c.txt": "same\n",
        "old/d.txt": "last", "new/d.txt": "last\nmore\n",
    }
    for path, text in files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(text.encode())
    result = run_quibble(["-S", "--unified", "old/*", "new"], exe, None, folder)
    if result.returncode != 0:
        print("tree: quibble ended with %d" % result.returncode)
        return 1
    shutil.copytree(os.path.join(folder, "old"), os.path.join(folder, "copy"))
    applied = apply(result.stdout, None, os.path.join(folder, "copy"), strip=1)
    failures = 0
    for path, text in files.items():
        if path.startswith("new/"):
            with open(os.path.join(folder, "copy", path[4:]), "rb") as f:
                if f.read() != text.encode():
                    print("tree: %s is not rebuilt" % path[4:])
                    failures += 1
    if applied.returncode != 0:
        print("tree: patch failed: " + applied.stderr.decode("latin-1"))
        failures += 1
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--wine")
    parser.add_argument("--rounds", type=int, default=300)
    opts = parser.parse_args()
    if shutil.which("patch") is None:
        print("SKIP the patch program is not installed")
        return 0
    folder = tempfile.mkdtemp(prefix="quibble-patch-")
    try:
        failures = pairs(os.path.abspath(opts.exe), opts.wine, opts.rounds, folder)
        failures += split(os.path.abspath(opts.exe), opts.wine, folder)
        if not opts.wine:
            tree_folder = os.path.join(folder, "tree")
            os.makedirs(tree_folder)
            failures += tree(os.path.abspath(opts.exe), tree_folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("%s: %d failure(s)" % ("FAIL" if failures else "ok", failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
