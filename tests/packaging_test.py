#!/usr/bin/env python3
"""Checks the manuals, the installation and the packages of one build.

  packaging_test.py manuals  --docs DIR --exe PROGRAM [--wine WINE]
  packaging_test.py install  --build DIR --programs quibble,gemel
  packaging_test.py deb      --build DIR --programs quibble,gemel
  packaging_test.py zip      --build DIR --programs quibble,gemel --wine WINE
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, stdin=subprocess.DEVNULL, timeout=300, **kw)


def render_cleanly(page):
    proc = run(["groff", "-ww", "-man", "-t", "-Tutf8", page])
    if proc.returncode != 0 or proc.stderr:
        fail("%s does not render cleanly:\n%s" % (page, proc.stderr.decode()))


def check_manuals(opts):
    pages = sorted(glob.glob(os.path.join(opts.docs, "*.1")))
    if not pages:
        fail("no manual pages in " + opts.docs)
    for page in pages:
        render_cleanly(page)
    # Every option of quibble's usage text is described in its manual.
    cmd = ([opts.wine] if opts.wine else []) + [opts.exe, "/?" if opts.wine else "-?"]
    proc = run(cmd)
    usage = proc.stdout.decode("latin-1").replace("\r\n", "\n")
    letters = set(re.findall(r"^  [-/]([A-Za-z0-9?])", usage, re.M))
    if proc.returncode != 2 or not letters:
        fail("no usage text from %s (exit code %d)" % (opts.exe, proc.returncode))
    with open(os.path.join(opts.docs, "quibble.1")) as f:
        manual = f.read()
    missing = sorted(l for l in letters if "\\-" + l not in manual)
    if missing:
        fail("options of the usage text missing from quibble.1: " + " ".join(missing))


def check_install(opts):
    prefix = tempfile.mkdtemp(prefix="install-")
    try:
        proc = run(["cmake", "--install", opts.build, "--prefix", prefix])
        if proc.returncode != 0:
            fail("cmake --install failed:\n" + proc.stderr.decode())
        for program in opts.programs.split(","):
            exe = os.path.join(prefix, "bin", program)
            if not os.access(exe, os.X_OK):
                fail("%s was not installed" % exe)
            render_cleanly(os.path.join(prefix, "share", "man", "man1", program + ".1"))
        proc = run([os.path.join(prefix, "bin", "quibble")])
        if proc.returncode != 255:
            fail("installed quibble without arguments ended with %d" % proc.returncode)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


def make_package(opts, generator, pattern):
    out = tempfile.mkdtemp(prefix="package-")
    proc = run(["cpack", "-G", generator, "-B", out], cwd=opts.build)
    found = glob.glob(os.path.join(out, pattern))
    if proc.returncode != 0 or len(found) != 1:
        fail("cpack -G %s failed:\n%s%s" % (generator, proc.stdout.decode(),
                                            proc.stderr.decode()))
    return out, found[0]


def check_deb(opts):
    out, deb = make_package(opts, "DEB", "*.deb")
    try:
        root = os.path.join(out, "root")
        proc = run(["dpkg-deb", "-x", deb, root])
        if proc.returncode != 0:
            fail("dpkg-deb -x failed:\n" + proc.stderr.decode())
        for program in opts.programs.split(","):
            for rel in ("usr/bin/" + program, "usr/share/man/man1/%s.1" % program):
                if not os.path.exists(os.path.join(root, rel)):
                    fail("the package lacks /" + rel)
        proc = run([os.path.join(root, "usr", "bin", "quibble")])
        if proc.returncode != 255:
            fail("packaged quibble without arguments ended with %d" % proc.returncode)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def check_zip(opts):
    out, archive = make_package(opts, "ZIP", "*.zip")
    try:
        proc = run(["unzip", "-q", archive, "-d", out])
        if proc.returncode != 0:
            fail("unzip failed:\n" + proc.stderr.decode())
        top = os.path.join(out, os.path.splitext(os.path.basename(archive))[0])
        for program in opts.programs.split(","):
            for name in (program + ".exe", program + ".txt"):
                if not os.path.exists(os.path.join(top, name)):
                    fail("the archive lacks " + name)
        if not os.path.exists(os.path.join(top, "README.md")):
            fail("the archive lacks README.md")
        proc = run([opts.wine, os.path.join(top, "quibble.exe")])
        if proc.returncode != 255:
            fail("quibble.exe from the archive ended with %d" % proc.returncode)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["manuals", "install", "deb", "zip"])
    ap.add_argument("--docs")
    ap.add_argument("--exe")
    ap.add_argument("--wine")
    ap.add_argument("--build")
    ap.add_argument("--programs", default="quibble")
    opts = ap.parse_args()
    {"manuals": check_manuals, "install": check_install, "deb": check_deb,
     "zip": check_zip}[opts.what](opts)
    print("ok")


if __name__ == "__main__":
    main()
