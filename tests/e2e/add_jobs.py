#!/usr/bin/env python3
"""Which end-to-end cases run a walk, and so run a second time with --jobs.

run_cases.py --add-jobs=VALUE gives each such case --jobs=VALUE as its first
argument. A walk is a run that compares pairs that the program finds itself:

  quibble  a multiple compare: more than one file name pattern before the last
           path, a wildcard, /S (or -S, --recursive, also from HVR_QUIBBLE), or
           a first path that is a directory;
  gemel    a first path that is a directory or a pattern.

The case's arguments, its environment and its files are all the rule sees
(a directory is a path that the case's files make one: a key ending in "/" or
a file below it; "." always is). A case sets its own course with jobs=: None
lets the rule decide, True gives it the runner's value (for a tree that its
setup makes, which the rule cannot see), a text is the value it runs with,
False keeps it serial. A case that already gives --jobs, and a case that changes its tree
while the program runs (midway), runs serially.

Run this file to check the rule on a few command lines.
"""

import re

# Each program's long options: name -> how it takes a value ("no", "optional":
# only after "=", "required": after "=" or as the next argument).
LONG = {
    "quibble": dict(
        {n: "no" for n in (
            "binary", "ignore-case", "collapse-blanks", "ignore-empty-lines", "show-massaged",
            "recursive", "unix", "newer-second", "brief", "reset", "fail-if-same",
            "fail-if-different", "help", "version", "extra")},
        **{n: "required" for n in (
            "stop-after", "complain", "line-number-width", "lookahead", "separator", "width",
            "exclude", "exclude-from", "jobs")},
        **{n: "optional" for n in ("debug", "quiet", "unified", "color")}),
    "gemel": dict(
        {n: "no" for n in ("keep-going", "extra", "help", "version")},
        **{n: "required" for n in ("exclude", "exclude-from", "jobs")}),
}

WILD = re.compile(r"[*?]")


def long_name(program, arg):
    """The long option that arg ("--name" or "--name=value") names, or None
    when it names none or more than one (an exact name wins)."""
    name = arg[2:].split("=", 1)[0]
    names = LONG[program]
    if name in names:
        return name
    found = [n for n in names if n.startswith(name)]
    return found[0] if len(found) == 1 else None


def is_long(arg):
    return arg.startswith("--") and len(arg) > 2 and arg[2].isalpha()


def scan(program, args, platform, options_only=False):
    """Splits args into (options, paths): the options in their order, each
    (long option name or None, short option token or None); options_only:
    every argument is an option (the tokens of HVR_QUIBBLE, where "-" alone
    is an empty option token)."""
    options, paths = [], []
    starts = "-/" if platform == "win" and program == "quibble" else "-"
    i = 0
    while i < len(args):
        arg = args[i]
        i += 1
        if arg == "--" and not options_only:
            paths += args[i:]
            break
        if is_long(arg):
            name = long_name(program, arg)
            options.append((name or "?", None))
            if name and "=" not in arg and LONG[program][name] == "required":
                i += 1  # its value
        elif options_only or (program == "quibble" and arg[:1] in starts
                              and not (arg == "-" and platform == "posix")):
            options.append((None, arg))
        else:
            paths.append(arg)
    return options, paths


def subdirs_after(token, subdirs):
    """The /S setting after quibble's option token: each S reverses it, a Z
    resets it, and the values of D and N (the rest of the token) are skipped."""
    i = 1
    while i < len(token):
        c = token[i].upper()
        i += 1
        if c == "S":
            subdirs = not subdirs
        elif c == "Z":
            subdirs = False
        elif c in "DN":
            break
        elif c in "ACFWLQ":
            if c == "Q" and token[i:i + 1].upper() == "Q":
                i += 1
            while i < len(token) and (token[i].isdigit() or token[i] in "+-, \t"):
                i += 1
    return subdirs


def plain(path):
    """A path of a case as a key of its files: "/" separators, no working folder."""
    path = path.replace("{S}", "/").replace("\\", "/")
    for prefix in ("{TMP}/", "{TMP}"):
        if path.startswith(prefix):
            path = path[len(prefix):]
    while path.startswith("./"):
        path = path[2:]
    return path.rstrip("/")


def is_directory(path, files):
    path = plain(path)
    if path in ("", ".", ".."):
        return True
    for key in files:
        key = plain(key) + ("/" if key.endswith("/") else "")
        if key.startswith(path + "/"):
            return True
    return False


def runs_walk(program, args, env, files, platform):
    """True when the command line runs a walk (see the top of the file)."""
    opt = "/" if platform == "win" else "-"
    options, paths = scan(program, [a.replace("{O}", opt) for a in args], platform)
    if program == "quibble":
        tokens = [t.replace("{O}", opt) for t in env.get("HVR_QUIBBLE", "").split()]
        options = scan(program, tokens, platform, options_only=True)[0] + options
    names = [name for name, _ in options]
    if "help" in names or "version" in names or "?" in names:  # "?": unknown or ambiguous
        return False
    if program == "gemel":
        return len(paths) == 2 and (bool(WILD.search(paths[0]))
                                    or is_directory(paths[0], files))
    subdirs = False
    for name, token in options:
        if name == "recursive":
            subdirs = not subdirs
        elif name == "reset":
            subdirs = False
        elif token is not None:
            if "?" in token:
                return False
            subdirs = subdirs_after(token, subdirs)
    if len(paths) < 2 or WILD.search(paths[-1]):
        return False
    return (len(paths) > 2 or subdirs or any(WILD.search(p) for p in paths)
            or is_directory(paths[0], files))


def gives_jobs(program, args, env):
    tokens = env.get("HVR_QUIBBLE", "").split() if program == "quibble" else []
    return any(is_long(a) and long_name(program, a) == "jobs" for a in tokens + list(args))


def jobs_value(program, c, platform, value):
    """The value of --jobs that case c runs with under --add-jobs=value, or
    None when it runs serially."""
    if c.get("jobs") is False or c.get("midway") or gives_jobs(program, c["args"], c["env"]):
        return None
    if isinstance(c.get("jobs"), str):
        return c["jobs"]
    if c.get("jobs") is True or runs_walk(program, c["args"], c["env"], c["files"], platform):
        return value
    return None


def self_check():
    files = {"dir1/a.txt": "", "dir2/": "", "one": "", "two": ""}
    rows = [  # program, args, env, platform, walk?
        ("quibble", ["one", "two"], {}, "posix", False),
        ("quibble", ["dir1", "dir2"], {}, "posix", True),
        ("quibble", ["dir1{S}", "dir2"], {}, "win", True),
        ("quibble", ["{TMP}/dir1", "dir2"], {}, "posix", True),
        ("quibble", ["*.txt", "dir2"], {}, "posix", True),
        ("quibble", ["a.txt", "b*"], {}, "posix", False),      # the wildcard alert
        ("quibble", ["one", "two", "dir2"], {}, "posix", True),
        ("quibble", ["-S", "one", "dir2"], {}, "posix", True),
        ("quibble", ["-SS", "one", "dir2"], {}, "posix", False),
        ("quibble", ["/S", "one"], {}, "posix", False),  # a path on POSIX
        ("quibble", ["/S", "one", "dir2"], {}, "win", True),
        ("quibble", ["-S", "-Z", "one", "dir2"], {}, "posix", False),
        ("quibble", ["{O}S", "one", "dir2"], {}, "win", True),
        ("quibble", ["{O}Q1", "one", "two"], {}, "win", False),
        ("quibble", ["-Dlog.S", "one", "dir2"], {}, "posix", False),
        ("quibble", ["-W80S", "one", "dir2"], {}, "posix", True),
        ("quibble", ["--recursive", "one", "dir2"], {}, "posix", True),
        ("quibble", ["--rec", "one", "dir2"], {}, "posix", True),
        ("quibble", ["-S", "one", "dir2"], {"HVR_QUIBBLE": "-S"}, "posix", False),
        ("quibble", ["one", "dir2"], {"HVR_QUIBBLE": "-S -L50"}, "posix", True),
        ("quibble", ["one", "two"], {"HVR_QUIBBLE": "-"}, "posix", False),
        ("quibble", ["-Z", "one", "dir2"], {"HVR_QUIBBLE": "-S"}, "posix", False),
        ("quibble", ["--nosuch", "dir1", "dir2"], {}, "posix", False),
        ("quibble", ["--width", "-S", "one", "two"], {}, "posix", False),
        ("quibble", ["--", "-S", "one", "dir2"], {}, "posix", True),
        ("quibble", ["-?", "dir1", "dir2"], {}, "posix", False),
        ("quibble", ["--help", "dir1", "dir2"], {}, "posix", False),
        ("gemel", ["one", "two"], {}, "posix", False),
        ("gemel", ["dir1", "dir2"], {}, "posix", True),
        ("gemel", ["--keep-going", "dir1", "dir2"], {}, "posix", True),
        ("gemel", ["--exclude", "x", "dir1", "dir2"], {}, "posix", True),
        ("gemel", ["dir1{S}*.txt", "dir2"], {}, "win", True),
        ("gemel", ["dir1", "my", "dir2"], {}, "posix", False),  # words of paths with blanks
        ("gemel", ["--version"], {}, "posix", False),
    ]
    bad = [r for r in rows if runs_walk(r[0], r[1], r[2], files, r[3]) != r[4]]
    for row in bad:
        print("wrong: %r" % (row,))
    cases = [  # case fields, value expected under --add-jobs=4
        (dict(args=["dir1", "dir2"]), "4"),
        (dict(args=["dir1", "dir2"], jobs=False), None),
        (dict(args=["one", "two"], jobs="2"), "2"),
        (dict(args=["one", "two"], jobs=True), "4"),
        (dict(args=["--jobs=1", "dir1", "dir2"]), None),
        (dict(args=["--jo", "1", "dir1", "dir2"]), None),
        (dict(args=["dir1", "dir2"], midway=("stdout", 10, None)), None),
    ]
    for fields, want in cases:
        c = dict(dict(env={}, files=files, jobs=None, midway=None), **fields)
        got = jobs_value("gemel", c, "posix", "4")
        if got != want:
            bad.append(c)
            print("wrong: %r gives %r, expected %r" % (fields, got, want))
    print("add_jobs: %s" % ("%d wrong" % len(bad) if bad else "every rule holds"))
    return 1 if bad else 0


if __name__ == "__main__":
    raise SystemExit(self_check())
