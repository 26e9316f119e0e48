#!/usr/bin/env python3
"""Checks the manuals, the installation and the packages of one build.

  packaging_test.py manuals  --docs DIR --exe PROGRAM [--wine WINE]
  packaging_test.py install  --build DIR --programs quibble,gemel
  packaging_test.py deb      --build DIR --programs quibble,gemel
  packaging_test.py zip      --build DIR --programs quibble,gemel --wine WINE
  packaging_test.py completion --build DIR --programs quibble,gemel
"""

import argparse
import glob
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SECTIONS = ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "ENVIRONMENT", "EXAMPLES",
            "SEE ALSO", "REPORTING BUGS", "COPYRIGHT")
MAINTAINER = "quibble and gemel authors <authors@example.org>"


def fail(msg):
    print("FAIL: " + msg)
    sys.exit(1)


def run(cmd, **kw):
    if "input" not in kw:
        kw["stdin"] = subprocess.DEVNULL
    return subprocess.run(cmd, capture_output=True, timeout=300, **kw)


def render_cleanly(page):
    """groff and man stay silent on the page (man reads a compressed one too)."""
    if page.endswith(".gz"):
        with gzip.open(page) as f:
            source = f.read()
    else:
        with open(page, "rb") as f:
            source = f.read()
    proc = run(["groff", "-ww", "-man", "-t", "-Tutf8"], input=source)
    if proc.returncode != 0 or proc.stderr:
        fail("%s does not render cleanly:\n%s" % (page, proc.stderr.decode()))
    if shutil.which("man") is None:
        fail("man is missing (Debian's man-db)")
    proc = run(["man", "--warnings", "-l", page], env=dict(os.environ, MANWIDTH="80",
                                                            MANPAGER="cat", PAGER="cat"))
    if proc.returncode != 0 or proc.stderr:
        fail("man --warnings complains about %s:\n%s" % (page, proc.stderr.decode()))


def ascii_text(source):
    return run(["groff", "-man", "-t", "-Tascii", "-P-cbou"], input=source).stdout.decode()


ROW = re.compile(r"^ {7}\d+ {2,}\S")


def exit_rows(text):
    """The line numbers of the rows of the EXIT STATUS table in a rendered page."""
    lines = text.split("\n")
    start = lines.index("EXIT STATUS")
    rows = []
    for i in range(start + 1, len(lines)):
        if lines[i] and not lines[i].startswith(" "):
            break
        if ROW.match(lines[i]):
            rows.append(i)
    return rows


def check_exit_table(page):
    """The rows of the EXIT STATUS table follow each other without an empty line,
    wherever the table falls: an empty line once showed inside it where groff
    crosses the 66-line length of a page (which it does in continuous output too)."""
    with open(page, "rb") as f:
        source = f.read()
    if b"\n.TS\n" not in source:
        return
    first = source.index(b"\n.SH ") + 1

    def rows_when_lower(shift):
        padded = source[:first] + b".SH PADDING\n" + b"x\n.br\n" * shift + source[first:]
        return exit_rows(ascii_text(padded))

    base = rows_when_lower(0)
    if not base:
        fail("%s: no rows in the EXIT STATUS table" % page)
    # Shifts that put a page boundary before, between and after the rows.
    boundary = 66 - base[0] % 66
    for k in range(-2, len(base) + 2):
        shift = (boundary + k) % 66
        rows = rows_when_lower(shift)
        if rows[-1] - rows[0] + 1 != len(rows):
            fail("%s: an empty line in the EXIT STATUS table when it starts %d lines lower"
                 % (page, shift))


def check_manuals(opts):
    pages = sorted(glob.glob(os.path.join(opts.docs, "*.1")))
    if not pages:
        fail("no manual pages in " + opts.docs)
    for page in pages:
        render_cleanly(page)
        check_exit_table(page)
        with open(page) as f:
            headings = re.findall(r"^\.SH (.*)$", f.read(), re.M)
        headings = [h.strip('"') for h in headings]
        lacking = [h for h in SECTIONS if h not in headings]
        if lacking:
            fail("%s lacks the sections %s" % (page, ", ".join(lacking)))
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
    # And every long option that --help names.
    proc = run(cmd[:-1] + ["--help"])
    names = set(re.findall(r"^  (?:[-/]\S, |    )(--[a-z][a-z-]*)",
                           proc.stdout.decode("latin-1").replace("\r\n", "\n"), re.M))
    if proc.returncode != 0 or not names:
        fail("no long options from %s --help (exit code %d)" % (opts.exe, proc.returncode))
    missing = sorted(n for n in names - {"--"} if n.replace("-", "\\-") not in manual)
    if missing:
        fail("long options of --help missing from quibble.1: " + " ".join(missing))


COMPLETIONS = os.path.join("share", "bash-completion", "completions")
HELP_LINE = re.compile(r"^  (?:[-/]\S, |    )?(--[a-z][a-z-]*)(=|\[=)?")


def completed(script, program, words):
    """What bash offers for the last of the words after the program's name,
    with the completion script loaded, and how the script registers itself."""
    words = [program] + words
    code = ('source "$1" || exit 1; complete -p %s; COMP_WORDS=(%s); COMP_CWORD=%d; '
            '_%s 2>/dev/null; printf "%%s\\n" "${COMPREPLY[@]}"'
            % (program, " ".join("'%s'" % w for w in words), len(words) - 1, program))
    proc = run(["bash", "--norc", "--noprofile", "-c", code, "bash", script])
    if proc.returncode != 0:
        fail("bash could not use %s:\n%s" % (script, proc.stderr.decode()))
    lines = proc.stdout.decode().split("\n")
    return lines[0], {w for w in lines[1:] if w}


def help_words(exe):
    """The long options that --help names, each as the completion offers it:
    with "=" where a value is required."""
    proc = run([exe, "--help"])
    words = set()
    for line in proc.stdout.decode("latin-1").split("\n"):
        m = HELP_LINE.match(line)
        if m and m.group(1) != "--":
            words.add(m.group(1) + ("=" if m.group(2) == "=" else ""))
    if proc.returncode != 0 or not words:
        fail("no long options in what %s --help writes" % exe)
    return words


def check_completion(opts):
    for program in opts.programs.split(","):
        script = os.path.join(opts.build, "completions", program)
        registered, offered = completed(script, program, ["--"])
        if registered != "complete -o default -F _%s %s" % (program, program):
            fail("%s registers itself as %r" % (script, registered))
        wanted = help_words(os.path.join(opts.build, program))
        if offered != wanted:
            fail("%s offers %s; --help names %s" % (script, sorted(offered), sorted(wanted)))
        # After "--" every word is a file: the script offers nothing, and the
        # shell completes file names.
        if completed(script, program, ["--", "--"])[1]:
            fail("%s offers options after --" % script)
    script = os.path.join(opts.build, "completions", "quibble")
    offered = completed(script, "quibble", ["--ig"])[1]
    if offered != {"--ignore-case", "--ignore-empty-lines"}:
        fail("quibble --ig completes to %s" % sorted(offered))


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
            render_cleanly(os.path.join(prefix, "share", "man", "man1", program + ".1.gz"))
            if not os.path.isfile(os.path.join(prefix, COMPLETIONS, program)):
                fail("the bash completion of %s was not installed" % program)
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


def license_body():
    """The licence text after its copyright line, as words."""
    with open(os.path.join(os.path.dirname(__file__), "..", "LICENSE")) as f:
        text = f.read()
    return text[text.index("Permission"):].split()


def control_fields(deb):
    proc = run(["dpkg-deb", "-f", deb])
    fields = {}
    for line in proc.stdout.decode().split("\n"):
        m = re.match(r"^([A-Za-z-]+): (.*)$", line)
        if m:
            fields[m.group(1)] = m.group(2)
    return fields


def needed_packages(binaries):
    """The packages that hold the shared libraries the binaries load."""
    packages = set()
    for binary in binaries:
        dump = run(["objdump", "-p", binary]).stdout.decode()
        for lib in re.findall(r"^\s+NEEDED\s+(\S+)$", dump, re.M):
            if lib.startswith("ld-linux"):
                continue
            path = run(["sh", "-c", "ldconfig -p | awk '$1 == \"%s\" {print $NF; exit}'" % lib])
            where = path.stdout.decode().strip()
            owner = where and (run(["dpkg", "-S", where]).stdout.decode() or
                               run(["dpkg", "-S", os.path.realpath(where)]).stdout.decode())
            if not owner:
                fail("no package holds %s, needed by %s" % (lib, binary))
            packages.add(owner.split(":")[0])
    return packages


def ensure_lintian():
    if shutil.which("lintian"):
        return
    if os.geteuid() != 0:
        fail("lintian is missing: apt-get install lintian")
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    proc = run(["apt-get", "install", "-y", "-q", "lintian"], env=env)
    if proc.returncode != 0 or not shutil.which("lintian"):
        fail("lintian could not be installed:\n" + proc.stdout.decode() + proc.stderr.decode())


def check_deb(opts):
    out, deb = make_package(opts, "DEB", "*.deb")
    try:
        root = os.path.join(out, "root")
        proc = run(["dpkg-deb", "-x", deb, root])
        if proc.returncode != 0:
            fail("dpkg-deb -x failed:\n" + proc.stderr.decode())
        fields = control_fields(deb)
        package = fields.get("Package")
        doc = os.path.join(root, "usr", "share", "doc", package)
        programs = opts.programs.split(",")
        binaries = [os.path.join(root, "usr", "bin", p) for p in programs]
        for rel in (["usr/bin/" + p for p in programs] +
                    ["usr/share/man/man1/%s.1.gz" % p for p in programs] +
                    ["usr/%s/%s" % (COMPLETIONS, p) for p in programs] +
                    ["usr/share/doc/%s/%s" % (package, n)
                     for n in ("README", "copyright", "changelog.gz")]):
            if not os.path.exists(os.path.join(root, rel)):
                fail("the package lacks /" + rel)
        for binary in binaries:
            kind = run(["file", "-b", binary]).stdout.decode()
            if "not stripped" in kind or "stripped" not in kind:
                fail("%s is not stripped: %s" % (binary, kind))
        for page in glob.glob(os.path.join(root, "usr", "share", "man", "man1", "*")):
            render_cleanly(page)
        with open(os.path.join(doc, "copyright")) as f:
            copyright = f.read()
        if not copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                    "copyright-format/1.0/\n") \
                or "\nLicense: Expat\n" not in copyright \
                or "\nCopyright: 2026 the quibble and gemel authors\n" not in copyright \
                or [w for w in copyright.split() if w != "."][-len(license_body()):] \
                != license_body():
            fail("the copyright file is not LICENSE in the machine-readable format:\n" + copyright)
        with gzip.open(os.path.join(doc, "changelog.gz")) as f:
            top = f.readline().decode()
        if not top.startswith("%s (%s) " % (package, fields.get("Version"))):
            fail("the change log does not begin with this version: " + top)
        # The README for users, which names every long option, and not the
        # developers' one.
        if os.path.exists(os.path.join(doc, "README.md")):
            fail("the package holds the developers' README.md")
        with open(os.path.join(doc, "README")) as f:
            readme = f.read()
        for binary in binaries:
            unnamed = sorted(w for w in help_words(binary)
                             if re.search(re.escape(w.rstrip("=")) + r"\b(?!-)", readme) is None)
            if unnamed:
                fail("the package's README does not name " + " ".join(unnamed))
        if fields.get("Maintainer") != MAINTAINER:
            fail("Maintainer is %r" % fields.get("Maintainer"))
        # The dependencies are exactly the packages of the libraries loaded.
        declared = {d.split()[0] for d in fields.get("Depends", "").split(", ") if d}
        if declared != needed_packages(binaries):
            fail("Depends: %s, but the programs load libraries of %s" % (
                fields.get("Depends"), ", ".join(sorted(needed_packages(binaries)))))
        proc = run([os.path.join(root, "usr", "bin", "quibble")])
        if proc.returncode != 255:
            fail("packaged quibble without arguments ended with %d" % proc.returncode)
        ensure_lintian()
        proc = run(["lintian", "--fail-on", "error,warning", deb])
        if proc.returncode != 0:
            fail("lintian:\n" + proc.stdout.decode() + proc.stderr.decode())
    finally:
        shutil.rmtree(out, ignore_errors=True)


def pe_stripped(path):
    """True when a PE file has no COFF symbol table and no debug sections."""
    with open(path, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        fail(path + " is not a PE file")
    sections, _, symtab, symbols, optsize = struct.unpack_from("<HIIIH", data, pe + 6)
    names = []
    for i in range(sections):
        name = data[pe + 24 + optsize + 40 * i:][:8].rstrip(b"\0")
        if name.startswith(b"/"):  # a long name, kept in the string table
            at = symtab + 18 * symbols + int(name[1:])
            name = data[at:data.index(b"\0", at)]
        names.append(name)
    return symbols == 0 and not any(n.startswith(b".debug") for n in names)


def version_info(path):
    """The strings and the fixed version numbers of a PE file's version resource."""
    with open(path, "rb") as f:
        data = f.read()
    key = "VS_VERSION_INFO\0".encode("utf-16-le")
    start = data.find(key)
    if start < 0:
        fail(path + " has no version resource")
    start -= 6

    def align(n):
        return (n + 3) & ~3

    def block(pos):
        length, value_len, kind = struct.unpack_from("<HHH", data, pos)
        end = pos + length
        k = pos + 6
        while data[k:k + 2] != b"\0\0":
            k += 2
        name = data[pos + 6:k].decode("utf-16-le")
        p = align(k + 2)
        size = value_len * 2 if kind == 1 else value_len
        value = data[p:p + size]
        children = []
        p = align(p + size)
        while p < end:
            child, p = block(p)
            children.append(child)
            p = align(p)
        return (name, value, kind, children), end

    top, _ = block(start)
    fixed = top[1]
    if struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
        fail(path + ": no fixed version information")
    ms, ls = struct.unpack_from("<II", fixed, 8)
    strings = {}
    for child in top[3]:
        if child[0] == "StringFileInfo":
            for table in child[3]:
                for name, value, kind, _ in table[3]:
                    strings[name] = value.decode("utf-16-le").rstrip("\0")
    return strings, (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def program_version(wine, exe, program):
    """The version the program shows: in its banner, and on --version's first
    line where the program has that option."""
    proc = run([wine, exe])
    text = (proc.stdout + proc.stderr).decode("latin-1")
    m = re.search(r"^quibble\d+ (\S+) " if program == "quibble"
                  else r"Marlin File Compare R(\S+)", text, re.M)
    if not m:
        fail("no version in what %s writes:\n%s" % (exe, text))
    shown = {m.group(1)}
    proc = run([wine, exe, "--version"])
    if proc.returncode == 0:
        first = proc.stdout.decode("latin-1").split("\n")[0].split()
        shown.add(first[-1] if first else "")
    if len(shown) != 1:
        fail("%s shows the versions %s" % (exe, ", ".join(sorted(shown))))
    return shown.pop()


def check_zip(opts):
    out, archive = make_package(opts, "ZIP", "*.zip")
    try:
        proc = run(["unzip", "-q", archive, "-d", out])
        if proc.returncode != 0:
            fail("unzip failed:\n" + proc.stderr.decode())
        top = os.path.join(out, os.path.splitext(os.path.basename(archive))[0])
        programs = opts.programs.split(",")
        texts = ["README.txt", "LICENSE.txt"] + [p + ".txt" for p in programs]
        expected = sorted(texts + [p + ".exe" for p in programs])
        if sorted(os.listdir(top)) != expected:
            fail("the archive holds %s, not %s" % (sorted(os.listdir(top)), expected))
        for name in texts:
            with open(os.path.join(top, name), "rb") as f:
                data = f.read()
            if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
                fail("%s has lines that do not end in CR LF" % name)
        with open(os.path.join(top, "LICENSE.txt"), "rb") as f:
            if f.read().decode().split()[-len(license_body()):] != license_body():
                fail("LICENSE.txt is not the licence")
        for program in programs:
            exe = os.path.join(top, program + ".exe")
            if not pe_stripped(exe):
                fail(program + ".exe is not stripped")
            strings, numbers = version_info(exe)
            version = program_version(opts.wine, exe, program)
            for name in ("CompanyName", "LegalCopyright", "FileDescription"):
                if not strings.get(name):
                    fail("%s.exe: the version resource lacks %s" % (program, name))
            if "the quibble and gemel authors" not in strings["LegalCopyright"]:
                fail("%s.exe: LegalCopyright is %r" % (program, strings["LegalCopyright"]))
            parts = tuple(int(p) for p in version.split("."))
            for name in ("FileVersion", "ProductVersion"):
                if strings.get(name) != version:
                    fail("%s.exe shows %s, its %s is %r" % (program, version, name,
                                                             strings.get(name)))
            if numbers != (parts + (0, 0, 0, 0))[:4]:
                fail("%s.exe shows %s, its version numbers are %s" % (
                    program, version, ".".join(map(str, numbers))))
        proc = run([opts.wine, os.path.join(top, "quibble.exe")])
        if proc.returncode != 255:
            fail("quibble.exe from the archive ended with %d" % proc.returncode)
    finally:
        shutil.rmtree(out, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["manuals", "install", "deb", "zip", "completion"])
    ap.add_argument("--docs")
    ap.add_argument("--exe")
    ap.add_argument("--wine")
    ap.add_argument("--build")
    ap.add_argument("--programs", default="quibble")
    opts = ap.parse_args()
    {"manuals": check_manuals, "install": check_install, "deb": check_deb,
     "zip": check_zip, "completion": check_completion}[opts.what](opts)
    print("ok")


if __name__ == "__main__":
    main()
