"""Several pairs at once (--jobs): a walk under several jobs writes what it
writes one pair at a time, byte for byte, its two streams joined in one file
included; a single compare and a debug log stay one pair at a time; the
values of --jobs and every error of them."""
import os
import re
import subprocess

from cases_quibble_optcheck import ON, settings
from filesets import same_pair, summary
from run_cases import case, render

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
INDENT = " " * (len("quibble") + 13)
CMD = "command line"
ENV = "environment variable HVR_QUIBBLE"
TIME = re.compile(rb"\*\* Time: \d+\.\d s")


def joined(plat, folder, args):
    """Standard output and standard error of a run, joined in one pipe, with
    the times of the time lines left out."""
    env = {k: v for k, v in os.environ.items() if k != "HVR_QUIBBLE"}
    env["LC_ALL"] = "C"
    cmd = [plat.exe] + [render(a, plat, folder, False) for a in args]
    if plat.wine:
        cmd = [plat.wine] + cmd
        env["WINEDEBUG"] = "-all"
        env["WINEPREFIX"] = plat.wineprefix
    proc = subprocess.run(cmd, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return proc.returncode, TIME.sub(b"** Time: s", proc.stdout)


def as_serial(args, more=None):
    """A check= function: the run with both streams in one pipe writes the
    very bytes, in the very order, that the run under --jobs=1 writes
    (args without their --jobs), and ends with its code; more(out) may add a
    check of that output."""
    serial = ["--jobs=1"]
    for i, a in enumerate(args):
        if not a.startswith("--jobs") and not (i > 0 and args[i - 1] == "--jobs"):
            serial.append(a)

    def check(folder, plat, proc):
        code, out = joined(plat, folder, args)
        want_code, want = joined(plat, folder, serial)
        if (code, out) != (want_code, want):
            where = next((i for i in range(min(len(out), len(want))) if out[i] != want[i]),
                         min(len(out), len(want)))
            return ("joined output differs from the serial run's at byte %d (exit codes %d "
                    "and %d):\n%r\nexpected:\n%r" % (where, code, want_code,
                                                     out[where:where + 200],
                                                     want[where:where + 200]))
        return more(out) if more else None
    return check


def limited(gib):
    """A preexec_fn: the address space of the process is held to gib GiB."""
    def limit():
        import resource
        size = int(gib * (1 << 30))
        resource.setrlimit(resource.RLIMIT_AS, (size, size))
    return limit


def fewer_engines(args, gib):
    """A check= function: with the address space held to what about one
    engine of these options needs, the run under --jobs=8 ends as the run
    under --jobs=1 ends, with the same output (never for want of memory),
    wherever the run under --jobs=1 works at all."""
    def check(folder, plat, proc):
        runs = []
        for jobs in ("--jobs=1", "--jobs=8"):
            p = subprocess.run([plat.exe, jobs] + args, cwd=folder, stdin=subprocess.DEVNULL,
                               capture_output=True, preexec_fn=limited(gib), timeout=120,
                               env={**os.environ, "LC_ALL": "C", "HVR_QUIBBLE": ""})
            runs.append((p.returncode, TIME.sub(b"", p.stdout), TIME.sub(b"", p.stderr)))
        if runs[0][0] != 0:
            return None  # one engine did not fit either (a sanitizer's shadow memory, say)
        return None if runs[1] == runs[0] else "under the limit: %r\nexpected: %r" % (
            runs[1][:1] + (runs[1][2][-300:],), runs[0][:1] + (runs[0][2][-300:],))
    return check


def jobs_case(name, args, **kw):
    return case(name, args=args, check=as_serial(args, kw.pop("more", None)), **kw)


# A tree of many small pairs: same ones, different ones, files without a
# namesake in dir2, a subdirectory on both sides and one in dir1 only.
TOP = ["f%02d.txt" % i for i in range(24)]
SUB = ["g%02d.txt" % i for i in range(8)]


def kind(i):
    return "missing" if i % 9 == 4 else "different" if i % 5 == 2 else "same"


def tree():
    files = {"dir1/lone/h.txt": "h\n"}
    for top, names in (("", TOP), ("sub/", SUB)):
        for i, name in enumerate(names):
            files["dir1/" + top + name] = "line %d\nsame\nsame\n" % i
            if kind(i) == "same":
                files["dir2/" + top + name] = "line %d\nsame\nsame\n" % i
            elif kind(i) == "different":
                files["dir2/" + top + name] = "LINE %d\nsame\nsame\n" % i
    return files


def pairs():
    """The pairs of the tree in the order of the walk: (dir, name, kind)."""
    out = [("", n, kind(i)) for i, n in enumerate(TOP)]
    out.append(("lone{S}", "h.txt", "missing"))
    out += [("sub{S}", n, kind(i)) for i, n in enumerate(SUB)]
    return out


def traditional():
    text = ""
    for d, name, k in pairs():
        a, b = "dir1{S}" + d + name, "dir2{S}" + d + name
        if k == "same":
            text += same_pair(a, b, 3)
        elif k == "different":
            n = int(name[1:3])
            text += ("\n** comparing (1) %s and (2) %s\n\n1.1>line %d\n2.1>LINE %d\n\n"
                     "** Time: {SECS} s    Lines in file 1: 3   file 2: 3\n"
                     "** The files are significantly different (1+1 lines in 1 block)\n"
                     % (a, b, n, n))
        else:
            text += "\nquibble warning: %s not found in second directory\n" % b
    return text


def missing_warnings():
    return "".join("quibble warning: dir2{S}%s%s not found in second directory\n" % (d, n)
                   for d, n, k in pairs() if k == "missing")


def counts():
    ks = [k for _, _, k in pairs()]
    return summary(ks.count("same"), ks.count("different"), ks.count("missing"))


TREE_ARGS = ["{O}S", "{O}C2", "dir1", "dir2"]
TREE_STDERR = "{LOGO}\n" + missing_warnings() + counts()

# Many pairs at /Q3, with extras: one line for each.
MANY = 300


def many():
    files = {}
    for i in range(MANY):
        files["dir1/m%03d.txt" % i] = "%d\n" % i
        if i % 50 != 7:
            files["dir2/m%03d.txt" % i] = ("%d\n" if i % 11 else "x%d\n") % i
    files["dir2/x.txt"] = "x\n"
    files["dir2/newdir/y.txt"] = "y\n"
    return files


def many_stdout():
    lines = []
    for i in range(MANY):
        a, b = "dir1{S}m%03d.txt" % i, "dir2{S}m%03d.txt" % i
        if i % 50 == 7:
            lines.append("not found: " + b)
        else:
            lines.append("%s: %s and %s" % ("identical" if i % 11 else "different", a, b))
    lines += ["extra: dir2{S}x.txt", "extra: dir2{S}newdir{S}y.txt"]
    return "".join(line + "\n" for line in lines)


def many_summary():
    missing = len([i for i in range(MANY) if i % 50 == 7])
    different = len([i for i in range(MANY) if i % 50 != 7 and i % 11 == 0])
    same = MANY - missing - different
    return ("\n** summary: %d pairs compared -- same %d, different %d, missing %d, extra 2\n"
            % (MANY, same, different, missing))


# A report of more than 1 MiB (the most a job holds before it waits for its
# turn) between small pairs.
# Every third line differs: a block of two lines for every three. first:
# the big pair is the first of the walk; else 20 small pairs come before it.
BIG_LINES = 90000


def big(first=False):
    files = {"dir1/z.txt": "z\n", "dir2/z.txt": "Z\n"}
    for d, word in (("dir1", "one"), ("dir2", "two")):
        files[d + "/m.txt"] = "".join("%s %07d ...............\n" % (word if i % 3 == 0 else "all", i)
                                      for i in range(BIG_LINES))
    for i in range(6 if first else 20):
        name = ("n%02d.txt" if first else "a%02d.txt") % i
        files["dir1/" + name] = files["dir2/" + name] = "n\n"
    return files


def over_a_mebibyte(out):
    return None if len(out) > (1 << 20) + (1 << 19) else "a report of only %d bytes" % len(out)


# Lines cut at the width in several pairs; the closing warning names the
# longest cut of them all, which is not in the first pair nor the last.
CUTS = {"dir1/a.txt": "x" * 30 + "\n", "dir2/a.txt": "x" * 30 + "\n",
        "dir1/b.txt": "y" * 60 + "\n", "dir2/b.txt": "y" * 60 + "\n",
        "dir1/c.txt": "z" * 20 + "\n", "dir2/c.txt": "z" * 20 + "\n"}
for _i in range(8):
    CUTS["dir1/d%d.txt" % _i] = CUTS["dir2/d%d.txt" % _i] = "w" * 12 + "\n"


# A read error in the middle of a walk: the pairs before it, the failure,
# and nothing of the pairs after it.
def unreadable_middle(folder, plat):
    os.symlink("/proc/self/mem", os.path.join(folder, "dir1", "m.txt"))


FAILING = {}
for _i in range(30):
    for _d in ("dir1", "dir2"):
        FAILING["%s/a%02d.txt" % (_d, _i)] = FAILING["%s/z%02d.txt" % (_d, _i)] = "x\n"
FAILING["dir2/m.txt"] = "x\n"
BEFORE_FAILING = "".join(same_pair("dir1{S}a%02d.txt" % i, "dir2{S}a%02d.txt" % i)
                         for i in range(30)) + "\n** comparing (1) dir1{S}m.txt and (2) dir2{S}m.txt\n"


# A pair whose name in the second tree is too long for Windows, after 20
# pairs that fit: the alert comes after them, and the run ends there.
DEEP_B = "d2/" + "b" * 180
LONG_NAME = "z" * 80 + ".txt"
TOO_LONG = {"d1/" + LONG_NAME: "x\n", DEEP_B + "/" + LONG_NAME: "x\n"}
for _i in range(20):
    TOO_LONG["d1/a%02d.txt" % _i] = TOO_LONG[DEEP_B + "/a%02d.txt" % _i] = "x\n"
BEFORE_TOO_LONG = "".join(same_pair("d1{S}a%02d.txt" % i, DEEP_B.replace("/", "{S}")
                                    + "{S}a%02d.txt" % i) for i in range(20))


def too_big(value, source=CMD):
    return ("{LOGO}\nquibble user alert: --jobs value out of range in %s in %s\n"
            "%s(values 1 to 1024 are allowed)\n" % (value, source, INDENT) + HINT)


def bad(value, source=CMD):
    return ("{LOGO}\nquibble user alert: --jobs option: bad chars or no value\n"
            "%s(found in '%s' in %s)\n" % (INDENT, value, source) + HINT)


def refused(name, args, stderr, env=None):
    return case(name, args=args + ["a.txt", "b.txt"], files={"a.txt": "a\n", "b.txt": "a\n"},
                env=env, stderr=stderr, code=255)


TWO = {"a.txt": "a\n", "b.txt": "b\n"}
TWO_STDOUT = ("\n** comparing (1) a.txt and (2) b.txt\n\n1.1>a\n2.1>b\n\n** Time: {SECS} s    "
              "Lines in file 1: 1   file 2: 1\n"
              "** The files are significantly different (1+1 lines in 1 block)\n")

CASES = [
    # The tree in every form of the count: the report of one pair at a time.
    jobs_case("a tree under four jobs", ["--jobs=4"] + TREE_ARGS, files=tree(),
              stdout=traditional(), stderr=TREE_STDERR),
    jobs_case("a tree under auto", ["--jobs=auto"] + TREE_ARGS, files=tree(),
              stdout=traditional(), stderr=TREE_STDERR),
    jobs_case("a count above the processors is capped", ["--jobs=1024"] + TREE_ARGS,
              files=tree(), stdout=traditional(), stderr=TREE_STDERR),
    jobs_case("the count as the next argument", ["--jobs", "3"] + TREE_ARGS, files=tree(),
              stdout=traditional(), stderr=TREE_STDERR),
    jobs_case("every other style under four jobs: UNIX", ["--jobs=4", "{O}U"] + TREE_ARGS,
              files=tree(), stdout="{~.*~}", stderr=TREE_STDERR),
    jobs_case("every other style under four jobs: /Q2", ["--jobs=4", "{O}Q2"] + TREE_ARGS,
              files=tree(), stdout="{~.*~}", stderr="{~.*~}"),
    jobs_case("every other style under four jobs: unified",
              ["--jobs=4", "--unified=1", "--extra"] + TREE_ARGS, files=tree(),
              stdout="{~.*~}", stderr="{~.*~}"),
    jobs_case("many pairs, one line each, with extras",
              ["--jobs=4", "{O}S", "{O}Q3", "{O}C3", "--extra", "dir1", "dir2"], files=many(),
              stdout=many_stdout(), stderr=many_summary(), timeout=120),
    jobs_case("a report of more than 1 MiB between small pairs",
              ["--jobs=4", "dir1", "dir2"], files=big(), stdout="{~.*~}",
              stderr="{LOGO}\n" + summary(20, 2, 0), more=over_a_mebibyte, timeout=120),
    jobs_case("a report of more than 1 MiB in the first pair of the walk",
              ["--jobs=4", "dir1", "dir2"], files=big(first=True), stdout="{~.*~}",
              stderr="{LOGO}\n" + summary(6, 2, 0), more=over_a_mebibyte, timeout=120),
    jobs_case("the closing warning names the longest cut of all pairs",
              ["--jobs=4", "{O}W10", "dir1", "dir2"], files=CUTS, stdout="{~.*~}",
              stderr="{~.*~}\nquibble warning: lines were truncated -- use {O}W60 for "
                     "complete comparison\n\n"),
    jobs_case("a read error ends the walk in its place", ["--jobs=4", "dir1", "dir2"],
              files=FAILING, setup=unreadable_middle, platforms=("posix",),
              stdout=BEFORE_FAILING, stderr="{LOGO}\nquibble failure: read error in dir1{S}m.txt\n",
              code=254),
    # Two windows of 2,000 records of 200,000 characters: some 800 MB of
    # address space for an engine (but few pages touched), so that 1 GiB
    # holds one and no more. The run of the case itself is one pair at a
    # time; the check makes the runs under the limit.
    case("where the memory for several engines cannot be had, fewer run",
         args=["--jobs=1", "{O}Q3", "{O}L2000", "{O}W200000", "dir1", "dir2"], files=CUTS,
         platforms=("posix",), stdout="{~.*~}", stderr="{~.*~}", timeout=120,
         check=fewer_engines(["-Q3", "-L2000", "-W200000", "dir1", "dir2"], 1.0)),
    jobs_case("a path too long ends the walk in its place",
              ["--jobs=4", "d1", DEEP_B.replace("/", "{S}")], files=TOO_LONG,
              platforms=("win",), stdout=BEFORE_TOO_LONG, code=255,
              stderr="{LOGO}\nquibble user alert: path too long: "
                     + DEEP_B.replace("/", "{S}") + "{S}" + LONG_NAME + "\n" + HINT),
    # A single compare is one pair, whatever the count.
    case("a single compare under four jobs", args=["--jobs=4", "a.txt", "b.txt"], files=TWO,
         stdout=TWO_STDOUT, stderr="{LOGO}\n"),
    # A debug log compares one pair at a time and says so.
    settings("a debug log under four jobs compares one pair at a time", ["--jobs=4", "{O}S"],
             {"S": ON["S"]}),
    settings("a debug log under auto compares one pair at a time", ["--jobs=auto", "{O}S"],
             {"S": ON["S"]}),
    settings("the last count given counts: a debug log still one pair",
             ["--jobs=2", "--jobs=1024", "{O}S"], {"S": ON["S"]}),

    # Values that are no count.
    refused("--jobs=0", ["--jobs=0"], too_big("--jobs=0")),
    refused("--jobs=1025", ["--jobs=1025"], too_big("--jobs=1025")),
    refused("a count past every integer", ["--jobs=99999999999999999999"],
            too_big("--jobs=99999999999999999999")),
    refused("--jobs=-1", ["--jobs=-1"], bad("--jobs=-1")),
    refused("--jobs=x", ["--jobs=x"], bad("--jobs=x")),
    refused("--jobs=4x", ["--jobs=4x"], bad("--jobs=4x")),
    refused("--jobs=+4", ["--jobs=+4"], bad("--jobs=+4")),
    refused("an empty count", ["--jobs="], bad("--jobs=")),
    refused("auto is written in lower case", ["--jobs=AUTO"], bad("--jobs=AUTO")),
    refused("a bad count as the next argument", ["--jobs", "x"], bad("--jobs=x")),
    case("a count that never comes", args=["a.txt", "b.txt", "--jobs"],
         files={"a.txt": "a\n", "b.txt": "a\n"}, code=255,
         stderr="{LOGO}\nquibble user alert: option '--jobs' requires a value in command line\n"
                + HINT),
    refused("a bad count in the environment variable", [], bad("--jobs=0x", ENV),
            env={"HVR_QUIBBLE": "--jobs=0x"}),
    refused("a count out of range in the environment variable", [], too_big("--jobs=0", ENV),
            env={"HVR_QUIBBLE": "--jobs=0"}),
    refused("a count in the environment variable comes in its token", [],
            "{LOGO}\nquibble user alert: option '--jobs' requires a value in " + ENV + "\n"
            + HINT, env={"HVR_QUIBBLE": "--jobs 4"}),
]
