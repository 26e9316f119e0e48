"""The compare plan: single or multiple compare, the rules for the file specs,
and the plan as the debug log shows it."""
from run_cases import case
from filesets import alert, missing, same_pair, summary, log_check, plan_check

LAST_WILD = alert("last filespec must not contain wild cards ? and *")
FINAL_FILE = alert("multiple compare--final file spec must be a bare drive or path.")
TREE = {"a.txt": "a\n", "b.txt": "a\n", "x.c": "c\n", "sub/": "", "d2/a.txt": "a\n",
        "d2/x.c": "c\n"}


def dump_multiple(path_a, path_b, *names):
    return (["quibble CF: multiple compare:", "            path A = " + path_a,
             "            path B = " + path_b] +
            ["            file name(s) %d = %s" % (i + 1, n) for i, n in enumerate(names)])


def start(single, specs, subdirs):
    return ["quibble CF: starting with singleCompare==%d" % single,
            "            filespecs: %d   subdirs? %d" % (specs, subdirs)]


CASES = [
    # Rules of the specs.
    case("last spec with a wildcard, though there are two", args=["a.txt", "b*.txt"],
         files=TREE, stderr=LAST_WILD, code=255),
    case("last spec with a question mark in a multiple compare", args=["*.c", "d?"],
         files=TREE, stderr=LAST_WILD, code=255),
    case("middle spec with a path", args=["*.c", "sub{S}x.h", "d2"], files=TREE,
         stderr=alert("'sub{S}x.h' -- only the first and last file specs may contain paths"),
         code=255),
    case("middle spec . counts as a path", args=["*.c", ".", "d2"], files=TREE,
         stderr=alert("'.' -- only the first and last file specs may contain paths"), code=255),
    case("middle spec .. counts as a path too", args=["*.c", "..", "d2"], files=TREE,
         stderr=alert("'..' -- only the first and last file specs may contain paths"), code=255),
    case("middle spec that is a directory under path A", args=["*.c", "sub", "d2"], files=TREE,
         stderr=alert("'sub' is a directory, but only the first and last specs may have paths"),
         code=255),
    case("a middle spec is looked for under path A, not here",
         args=["d2{S}*.c", "sub", "other{S}"], files=TREE,
         stderr="{LOGO}\n" + summary(0, 0, 2)),
    case("subdirectories alone make a multiple compare", args=["{O}S", "a.txt", "b.txt"],
         files=TREE, stderr=FINAL_FILE, code=255),
    case("final spec is a file", args=["*.c", "b.txt"], files=TREE, stderr=FINAL_FILE, code=255),
    case("final spec names nothing", args=["*.c", "x.h", "nothing"], files=TREE,
         stderr=FINAL_FILE, code=255),
    case("final spec with a trailing separator need not exist", args=["a.txt", "nodir{S}"],
         files=TREE, stderr="{LOGO}\n"),
    case("single compare of files that do not exist: the first is named",
         args=["none1.txt", "none2.txt"], stderr=missing("file 'none1.txt' does not exist"),
         code=254),
    case("single compare: the second does not exist", args=["a.txt", "none2.txt"], files=TREE,
         stderr=missing("file 'none2.txt' does not exist"), code=254),
    case("single compare: a directory as second spec makes it multiple", args=["a.txt", "d2"],
         files=TREE, stdout=same_pair(".{S}a.txt", "d2{S}a.txt"), stderr="{LOGO}\n"),
    case("path A that does not exist", args=["nodir{S}*.c", "d2"], files=TREE,
         stderr=missing("path nodir{S} does not exist"), code=254),
    case("path A that does not exist, written with the other separator",
         args=["nodir/sub/*.c", "d2"], files=TREE,
         stderr=missing("path nodir{S}sub{S} does not exist"), code=254),
    case("a single-compare name longer than the platform limit", platforms=("win",),
         args=["x" * 300, "a.txt"], files=TREE, stderr=alert("path too long: " + "x" * 300),
         code=255),
    case("a single-compare name too long for the file system does not exist", platforms=("posix",),
         args=["x" * 300, "a.txt"], files=TREE,
         stderr=missing("file '" + "x" * 300 + "' does not exist"), code=254),

    # The plan in the debug log.
    case("debug log of a single compare", args=["{O}Dlog.txt", "a.txt", "b.txt"], files=TREE,
         stdout=same_pair("a.txt", "b.txt"), stderr="{LOGO}\n",
         check=log_check(start(1, 2, 0) + [
             "quibble CF: single compare:", "            file spec 1 = a.txt",
             "            file spec 2 = b.txt", "quibble CF: comparing 'a.txt' and 'b.txt'"])),
    case("debug log: two patterns, current directory as path A",
         args=["{O}Dlog.txt", "*.c", "*.h", "d2"], files=TREE,
         stdout=same_pair(".{S}x.c", "d2{S}x.c"), stderr="{LOGO}\n" + summary(1, 0, 1),
         check=log_check(start(0, 3, 0) + dump_multiple(".{S}", "d2{S}", "*.c", "*.h") + [
             "quibble CF: entering compareOneDir(.) ...",
             "quibble CF:     other directory is d2{S}",
             "quibble CF: check files matching .{S}*.c ...",
             "quibble CF: -------------------------------------",
             "quibble CF:     found x.c in .",
             "quibble CF: comparing '.{S}x.c' and 'd2{S}x.c'",
             "quibble CF: check files matching .{S}*.h ...",
             "quibble CF:     no matching files",
             "quibble CF: ===========================================================",
         ])),
    case("debug log: a directory first is path A with every name",
         args=["{O}Dlog.txt", "d2", "sub"], files=TREE, stderr="{LOGO}\n" +
         summary(0, 0, 2),
         check=log_check(start(1, 2, 0) + [
             "quibble CF: first file spec not a directory: not single compare"] +
             dump_multiple("d2{S}", "sub{S}", "*") + [
             "quibble CF: entering compareOneDir(d2) ...",
             "quibble CF:     other directory is sub{S}",
             "quibble CF: check files matching d2{S}* ...",
             "quibble CF: -------------------------------------",
             "quibble CF:     found a.txt in d2",
             "quibble CF: comparing 'd2{S}a.txt' and 'sub{S}a.txt'",
             "quibble CF:     bypassed: other file 'sub{S}a.txt' not found",
             "quibble CF: -------------------------------------",
             "quibble CF:     found x.c in d2",
             "quibble CF: comparing 'd2{S}x.c' and 'sub{S}x.c'",
             "quibble CF:     bypassed: other file 'sub{S}x.c' not found",
             "quibble CF: ===========================================================",
         ])),
    case("debug log: a file and a directory", args=["{O}Dlog.txt", "a.txt", "d2"], files=TREE,
         stdout=same_pair(".{S}a.txt", "d2{S}a.txt"), stderr="{LOGO}\n",
         check=log_check(start(1, 2, 0) + [
             "quibble CF: no base name for second spec, or it's a directory: not single compare"]
             + dump_multiple(".{S}", "d2{S}", "a.txt") + [
             "quibble CF: entering compareOneDir(.) ...",
             "quibble CF:     other directory is d2{S}",
             "quibble CF: check files matching .{S}a.txt ...",
             "quibble CF: -------------------------------------",
             "quibble CF:     found a.txt in .",
             "quibble CF: comparing '.{S}a.txt' and 'd2{S}a.txt'",
             "quibble CF: ===========================================================",
         ])),
    case("debug log: trailing separators on both specs, subdirectories",
         args=["{O}Dlog.txt", "{O}S", "d2/", "sub/"], files=TREE, stderr="{LOGO}\n" +
         summary(0, 0, 2),
         check=plan_check(start(0, 2, 1) + dump_multiple("d2{S}", "sub{S}", "*"))),
    case("debug log: the name pattern points into the first spec",
         args=["{O}Dlog.txt", "d2{S}?.c", "sub"], files=TREE, stderr="{LOGO}\n",
         check=plan_check(start(0, 2, 0) + dump_multiple("d2{S}", "sub{S}", "?.c"))),
    case("a bare drive as final spec is its current directory", platforms=("win",),
         args=["{O}Dlog.txt", "a.txt", "Z:"], files=TREE,
         stdout=same_pair(".\\a.txt", "Z:.\\a.txt"), stderr="{LOGO}\n",
         check=plan_check(start(1, 2, 0) + [
             "quibble CF: no base name for second spec, or it's a directory: not single compare"]
             + dump_multiple(".\\", "Z:.\\", "a.txt"))),
    # The case's folder, below the root, is the current directory of Z:.
    case("a bare drive as first spec is its current directory", platforms=("win",),
         args=["{O}Dd2{S}log.txt", "{O}Q3", "{O}C1", "Z:", "d2"],
         files={"a.txt": "a\n", "d2/a.txt": "a\n"},
         stdout="identical: Z:.\\a.txt and d2\\a.txt\n",
         check=plan_check(start(1, 2, 0) + [
             "quibble CF: first file spec not a directory: not single compare"]
             + dump_multiple("Z:.\\", "d2\\", "*"), log="d2/log.txt")),
    case("a drive root as first spec is a directory", platforms=("win",),
         args=["{O}Dlog.txt", "C:\\", "d2"], files=TREE, stderr="{~.*~}",
         check=plan_check(start(1, 2, 0) + [
             "quibble CF: first file spec not a directory: not single compare"]
             + dump_multiple("C:\\", "d2\\", "*"))),

]

# A list of names that a POSIX shell expanded from a pattern: each carries the
# first name's directory as the shell wrote it.

SHELL_TREE = {"src/a.c": "a\n", "src/b.c": "b\n", "src/sub/": "", "other/b.c": "b\n",
              "backup/a.c": "a\n", "backup/b.c": "B\n"}
SHELL_OUT = "identical: %sa.c and backup{S}a.c\ndifferent: %sb.c and backup{S}b.c\n"
ONLY_FIRST = "'%s' -- only the first and last file specs may contain paths"


def shell_list(name, args, stdout, stderr=summary(1, 1, 0), **kw):
    return case(name, args=["{O}Q3"] + args, files=SHELL_TREE, platforms=("posix",),
                stdout=stdout, stderr=stderr, **kw)


def shell_alert(name, args, text, platforms=("posix",)):
    return case(name, args=args, files=SHELL_TREE, platforms=platforms, stderr=alert(text),
                code=255)


CASES += [
    shell_list("names expanded by the shell in a relative directory",
               ["{O}Dlog.txt", "src/a.c", "src/b.c", "backup"], SHELL_OUT % ("src/", "src/"),
               check=plan_check(start(0, 3, 0) +
                                dump_multiple("src/", "backup/", "a.c", "b.c"))),
    shell_list("names expanded by the shell in an absolute directory",
               ["{O}Dlog.txt", "{TMP}/src/a.c", "{TMP}/src/b.c", "backup"],
               SHELL_OUT % ("{TMP}/src/", "{TMP}/src/"),
               check=lambda folder, plat, proc: plan_check(start(0, 3, 0) + dump_multiple(
                   folder + "/src/", "backup/", "a.c", "b.c"))(folder, plat, proc)),
    shell_list("the first spec a pattern, later names in its directory",
               ["{O}Dlog.txt", "src/?.c", "src/b.c", "backup"],
               "identical: src/a.c and backup/a.c\ndifferent: src/b.c and backup/b.c\n"
               "different: src/b.c and backup/b.c\n", stderr=summary(1, 2, 0),
               check=plan_check(start(0, 3, 0) +
                                dump_multiple("src/", "backup/", "?.c", "b.c"))),
    case("a first spec that names a directory: names written under it",
         args=["{O}Dlog.txt", "{O}Q3", "src", "src/b.c", "backup"], files=SHELL_TREE,
         platforms=("posix",), stdout=SHELL_OUT % ("src/", "src/") +
         "different: src/b.c and backup/b.c\n", stderr=summary(1, 2, 0),
         check=plan_check(start(0, 3, 0) + dump_multiple("src/", "backup/", "*", "b.c"))),
    shell_alert("a name in another directory keeps the error",
                ["src/a.c", "other/b.c", "backup"], ONLY_FIRST % "other/b.c"),
    shell_alert("the same directory written another way keeps the error",
                ["src/a.c", "./src/b.c", "backup"], ONLY_FIRST % "./src/b.c"),
    shell_alert("a name below the first spec's directory keeps the error",
                ["src/a.c", "src/sub/b.c", "backup"], ONLY_FIRST % "src/sub/b.c"),
    shell_alert("the directory alone is no name", ["src/a.c", "src/", "backup"],
                ONLY_FIRST % "src/"),
    shell_alert("a directory that the shell listed among the names",
                ["src/a.c", "src/sub", "backup"],
                "'src/sub' is a directory, but only the first and last specs may have paths"),
    shell_alert("on Windows every middle path is the error", ["src\\a.c", "src\\b.c", "backup"],
                ONLY_FIRST % "src\\b.c", platforms=("win",)),
]
