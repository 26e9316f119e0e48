"""Walks that leave names out (--exclude, --exclude-from) and report the files
that only the second tree holds (--extra): what is compared, counted and
entered, the order of the notices, the summary, and every error of the
options with its message."""
import os

from cases_quibble_walk import notice, warn
from filesets import alert, missing, plan_check, same_pair, summary, unopenable
from run_cases import case

CMD = "command line"
ENV = "environment variable HVR_QUIBBLE"
INDENT = " " * (len("quibble") + 13)

# dir1 against dir2: a pair that is the same, object files that differ, a
# directory of the first tree only (build), one of the second tree only with
# a subdirectory (gen), one in both trees whose files differ (.git), a
# subdirectory in both with a file of the second tree only, and a file of
# the second tree only at the top.
TREE = {
    "dir1/a.txt": "a\n", "dir2/a.txt": "a\n",
    "dir1/b.o": "b\n", "dir2/b.o": "B\n",
    "dir2/d.txt": "d\n",
    "dir1/.git/h": "1\n", "dir2/.git/h": "2\n",
    "dir1/build/x.txt": "x\n",
    "dir2/gen/y.txt": "y\n", "dir2/gen/deep/z.txt": "z\n",
    "dir1/sub/s.txt": "s\n", "dir2/sub/s.txt": "s\n", "dir2/sub/t.txt": "t\n",
}
LEAVE_OUT = ["--exclude=*.o", "--exclude", "build", "--exclude=.git"]

A_PAIR = same_pair("dir1{S}a.txt", "dir2{S}a.txt")
S_PAIR = same_pair("dir1{S}sub{S}s.txt", "dir2{S}sub{S}s.txt")
NO_X = "dir2{S}build{S}x.txt not found in second directory"


def differ(a, b, line1, line2):
    return ("\n** comparing (1) %s and (2) %s\n\n1.1>%s\n2.1>%s\n\n** Time: {SECS} s    "
            "Lines in file 1: 1   file 2: 1\n"
            "** The files are significantly different (1+1 lines in 1 block)\n"
            % (a, b, line1, line2))


def with_extra(same, different, missing_, extra):
    """The summary line of a run with --extra."""
    return summary(same, different, missing_)[:-1] + ", extra %d\n" % extra


def extra(name):
    return name + " not found in first directory"


def brief(*lines):
    return "".join(line + "\n" for line in lines)


def rejected(name, args, text, files=None, env=None, platforms=("posix", "win")):
    return case(name, args=args, files=files or TREE, env=env, stderr=alert(text), code=255,
                platforms=platforms)


def no_value(name, shown, source=CMD):
    return ("--%s option: bad chars or no value\n%s(found in '%s' in %s)"
            % (name, INDENT, shown, source))


def in_source(text, source=CMD):
    return text + " in " + source


UNFILTERED = (A_PAIR + differ("dir1{S}b.o", "dir2{S}b.o", "b", "B")
              + differ("dir1{S}.git{S}h", "dir2{S}.git{S}h", "1", "2") + notice(NO_X) + S_PAIR)
UNFILTERED_ERR = "{LOGO}\n" + warn(NO_X) + summary(2, 2, 1)
FILTERED = A_PAIR + S_PAIR
FILTERED_ERR = "{LOGO}\n" + summary(2, 0, 0)

CASES = [
    # Exclusion: not compared, not counted, not entered, in either tree.
    case("the tree as it is, for the cases below", args=["{O}S", "{O}C2", "dir1", "dir2"],
         files=TREE, stdout=UNFILTERED, stderr=UNFILTERED_ERR),
    case("files, a directory of one tree only and one of both trees left out",
         args=["{O}S", "{O}C2"] + LEAVE_OUT + ["dir1", "dir2"], files=TREE, stdout=FILTERED,
         stderr=FILTERED_ERR),
    case("an exclusion file: a CR before the line feed, empty lines, no last line feed",
         args=["{O}S", "{O}C2", "--exclude-from=ex.txt", "dir1", "dir2"],
         files={**TREE, "ex.txt": "*.o\r\n\r\n\nbuild\n.git"}, stdout=FILTERED,
         stderr=FILTERED_ERR),
    case("an exclusion file and patterns together",
         args=["{O}S", "{O}C2", "--exclude-from", "ex.txt", "--exclude=.git", "dir1", "dir2"],
         files={**TREE, "ex.txt": "*.o\nbuild\n"}, stdout=FILTERED, stderr=FILTERED_ERR),
    case("an empty exclusion file leaves nothing out",
         args=["{O}S", "{O}C2", "--exclude-from=ex.txt", "dir1", "dir2"],
         files={**TREE, "ex.txt": ""}, stdout=UNFILTERED, stderr=UNFILTERED_ERR),
    case("exclusions from the environment variable",
         args=["{O}S", "{O}C2", "dir1", "dir2"], files=TREE,
         env={"HVR_QUIBBLE": "--exclude=*.o --exclude=build --exclude=.git"},
         stdout=FILTERED, stderr=FILTERED_ERR),
    case("/Z drops the exclusions and --extra",
         args=LEAVE_OUT + ["--extra", "{O}Z", "{O}S", "{O}C2", "dir1", "dir2"], files=TREE,
         stdout=UNFILTERED, stderr=UNFILTERED_ERR),
    case("a pattern whose every match is left out is no missing file",
         args=["{O}C1", "--exclude=b.*", "dir1{S}*.o", "dir2"], files=TREE,
         stderr="{LOGO}\n"),
    case("a file named with the directory: a multiple compare, the name left out",
         args=["--exclude=a.txt", "dir1{S}a.txt", "dir2"], files=TREE, stderr="{LOGO}\n"),
    case("the two files of a two-file compare are never left out",
         args=["--exclude=*.txt", "--exclude-from=ex.txt", "dir1{S}a.txt", "dir2{S}a.txt"],
         files={**TREE, "ex.txt": "a.txt\n"}, stdout=A_PAIR, stderr="{LOGO}\n"),
    case("names the shell expanded are left out as if the walk found them",
         args=["--exclude=*.o", "--exclude=build", "dir1/a.txt", "dir1/b.o", "dir1/build",
               "dir2"], files=TREE, stdout=A_PAIR, stderr="{LOGO}\n", platforms=("posix",)),
    case("a directory that the shell expanded is still an error when not left out",
         args=["--exclude=*.o", "dir1/a.txt", "dir1/build", "dir2"], files=TREE,
         stderr=alert("'dir1/build' is a directory, but only the first and last specs may "
                      "have paths"), code=255, platforms=("posix",)),
    case("patterns match names case-sensitively on POSIX",
         args=["{O}Q3", "--exclude=*.O", "dir1", "dir2"], files=TREE,
         stdout=brief("identical: dir1/a.txt and dir2/a.txt", "different: dir1/b.o and dir2/b.o"),
         stderr=summary(1, 1, 0), platforms=("posix",)),
    case("patterns match names without regard to case on Windows",
         args=["{O}Q3", "--exclude=*.O", "dir1", "dir2"], files=TREE,
         stdout=brief("identical: dir1\\a.txt and dir2\\a.txt"), platforms=("win",)),
    case("*.* is every name on Windows",
         args=["{O}Q3", "{O}S", "--exclude=*.*", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/a.txt": "a\n", "dir1/sub/n": "n\n",
                "dir2/sub/n": "n\n"}, platforms=("win",)),
    case("*.* is only the names with a full stop on POSIX",
         args=["{O}Q3", "{O}S", "--exclude=*.*", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/a.txt": "a\n", "dir1/sub/n": "n\n",
                "dir2/sub/n": "n\n"},
         stdout=brief("identical: dir1/sub/n and dir2/sub/n"), platforms=("posix",)),

    # --extra: the files that only the second tree holds.
    case("--extra at /Q3: extras after a directory's pairs, second-tree directories last",
         args=["{O}S", "{O}Q3", "{O}1", "--extra", "dir1", "dir2"], files=TREE,
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt",
                      "different: dir1{S}b.o and dir2{S}b.o",
                      "extra: dir2{S}d.txt",
                      "different: dir1{S}.git{S}h and dir2{S}.git{S}h",
                      "identical: dir1{S}sub{S}s.txt and dir2{S}sub{S}s.txt",
                      "extra: dir2{S}sub{S}t.txt",
                      "extra: dir2{S}gen{S}y.txt",
                      "extra: dir2{S}gen{S}deep{S}z.txt"),
         stderr=with_extra(2, 2, 1, 4), code=1),
    case("--extra with exclusions",
         args=["{O}S", "{O}Q3", "--extra", "--exclude=gen", "--exclude=*.o", "--exclude=.git",
               "dir1", "dir2"], files=TREE,
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt",
                      "extra: dir2{S}d.txt",
                      "identical: dir1{S}sub{S}s.txt and dir2{S}sub{S}s.txt",
                      "extra: dir2{S}sub{S}t.txt"),
         stderr=with_extra(2, 0, 1, 2)),
    case("--extra leaves out names inside a second-tree directory",
         args=["{O}S", "{O}Q3", "--extra", "--exclude=deep", "--exclude=y*", "dir1{S}*.txt",
               "dir2"], files=TREE,
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt",
                      "extra: dir2{S}d.txt",
                      "identical: dir1{S}sub{S}s.txt and dir2{S}sub{S}s.txt",
                      "extra: dir2{S}sub{S}t.txt"),
         stderr=with_extra(2, 0, 2, 2)),
    case("--extra: notices as for a missing counterpart, without /C",
         args=["--extra", "dir1", "dir2"], files=TREE,
         stdout=A_PAIR + differ("dir1{S}b.o", "dir2{S}b.o", "b", "B")
                + notice(extra("dir2{S}d.txt")),
         stderr="{LOGO}\n" + warn(extra("dir2{S}d.txt")) + with_extra(1, 1, 0, 1)),
    case("--extra without /S enters no directory",
         args=["{O}Q3", "--extra", "dir1", "dir2"], files=TREE,
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt",
                      "different: dir1{S}b.o and dir2{S}b.o", "extra: dir2{S}d.txt"),
         stderr=with_extra(1, 1, 0, 1)),
    case("--extra takes only the files that match the pattern",
         args=["{O}Q3", "--extra", "dir1{S}*.o", "dir2"], files=TREE,
         stdout=brief("different: dir1{S}b.o and dir2{S}b.o")),
    case("extras are no differences for the exit code",
         args=["{O}Q3", "{O}1", "--extra", "dir1", "dir2"],
         files={"dir1/": "", "dir2/p.txt": "p\n", "dir2/q.txt": "q\n"},
         stdout=brief("extra: dir2{S}p.txt", "extra: dir2{S}q.txt"),
         stderr=with_extra(0, 0, 1, 2)),
    case("a pair and an extra are more than one",
         args=["{O}Q3", "--extra", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/a.txt": "a\n", "dir2/q.txt": "q\n"},
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt", "extra: dir2{S}q.txt"),
         stderr=with_extra(1, 0, 0, 1)),
    case("the summary says extra 0 under --extra",
         args=["{O}Q3", "--extra", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/a.txt": "a\n", "dir1/b.txt": "b\n",
                "dir2/b.txt": "b\n"},
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt",
                      "identical: dir1{S}b.txt and dir2{S}b.txt"),
         stderr=with_extra(2, 0, 0, 0)),
    case("a counterpart that differs in case only is no extra on Windows",
         args=["{O}Q3", "--extra", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/A.TXT": "a\n"},
         stdout=brief("identical: dir1\\a.txt and dir2\\a.txt"), platforms=("win",)),
    case("a name that differs in case is an extra on POSIX",
         args=["{O}Q3", "--extra", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/A.TXT": "a\n"},
         stdout=brief("extra: dir2/A.TXT"), stderr=with_extra(0, 0, 1, 1),
         platforms=("posix",)),
    case("a file of the second tree where the first has a directory is an extra",
         args=["{O}S", "{O}Q3", "--extra", "dir1", "dir2"],
         files={"dir1/n/f": "f\n", "dir2/n": "n\n", "dir2/n2/": ""},
         stdout=brief("extra: dir2{S}n"), stderr=with_extra(0, 0, 2, 1)),
    case("--extra under --unified: notices stay off standard output",
         args=["{O}Q1", "--unified=0", "--extra", "dir1", "dir2"],
         files={"dir1/a": "1\n", "dir2/a": "2\n", "dir2/b": "b\n"},
         stdout="--- dir1{S}a\t{~[^\\n]*~}\n+++ dir2{S}a\t{~[^\\n]*~}\n@@ -1 +1 @@\n-1\n+2\n",
         stderr="\n** comparing (1) dir1{S}a and (2) dir2{S}a\n** The files are significantly "
                "different (1+1 lines in 1 block)\n" + warn(extra("dir2{S}b"))
                + notice(extra("dir2{S}b")) + with_extra(0, 1, 0, 1)),
    case("--extra in a two-file compare does nothing",
         args=["--extra", "dir1{S}a.txt", "dir2{S}a.txt"], files=TREE, stdout=A_PAIR,
         stderr="{LOGO}\n"),
    case("--extra twice is --extra", args=["{O}Q3", "--extra", "--ext", "dir1{S}*.o", "dir2"],
         files=TREE, stdout=brief("different: dir1{S}b.o and dir2{S}b.o")),

    case("the debug log names the exclusions and --extra",
         args=["{O}Dlog.txt", "{O}Q3", "--exclude=*.o", "--exclude-from=ex.txt", "--extra",
               "dir1{S}*.txt", "dir2"], files={**TREE, "ex.txt": "build\n"},
         stdout=brief("identical: dir1{S}a.txt and dir2{S}a.txt", "extra: dir2{S}d.txt"),
         stderr=with_extra(1, 0, 0, 1),
         check=plan_check(["quibble CF: starting with singleCompare==0",
                           "            filespecs: 2   subdirs? 0",
                           "quibble CF: multiple compare:",
                           "            path A = dir1{S}",
                           "            path B = dir2{S}",
                           "            file name(s) 1 = *.txt",
                           "            excluded name 1 = *.o",
                           "            excluded name 2 = build",
                           "            files only in path B are reported"])),

    # Errors, each before anything is compared.
    rejected("a pattern with a separator", ["dir1", "dir2", "--exclude=sub{S}t.txt"],
             "--exclude takes a name, not a path: sub{S}t.txt"),
    rejected("a pattern with a forward slash on Windows", ["dir1", "dir2", "--exclude=sub/t.txt"],
             "--exclude takes a name, not a path: sub/t.txt", platforms=("win",)),
    rejected("a pattern with a drive on Windows", ["--exclude=c:*.o", "dir1", "dir2"],
             "--exclude takes a name, not a path: c:*.o", platforms=("win",)),
    case("a colon and a backslash are name characters on POSIX",
         args=["{O}Q3", "--exclude=c:*", "--exclude=a\\*", "dir1", "dir2"],
         files={"dir1/c:x": "1\n", "dir2/c:x": "2\n", "dir1/a\\b": "1\n", "dir2/a\\b": "2\n",
                "dir1/a.txt": "a\n", "dir2/a.txt": "a\n"},
         stdout=brief("identical: dir1/a.txt and dir2/a.txt"), platforms=("posix",)),
    rejected("a line of an exclusion file with a separator",
             ["--exclude-from=ex.txt", "dir1", "dir2"],
             "--exclude takes a name, not a path: sub/t.txt",
             files={**TREE, "ex.txt": "*.o\nsub/t.txt\n"}),
    rejected("a pattern with a separator in the environment", ["dir1", "dir2"],
             "--exclude takes a name, not a path: a/b", env={"HVR_QUIBBLE": "--exclude=a/b"}),
    case("an exclusion file that does not exist", args=["dir1", "dir2", "--exclude-from=none"],
         files=TREE, stderr=missing("file 'none' does not exist"), code=254),
    case("an exclusion file that is a directory", args=["--exclude-from=dir1", "dir1", "dir2"],
         files=TREE, stderr=missing("file 'dir1' does not exist"), code=254),
    case("an exclusion file that cannot be read", args=["--exclude-from=ex.txt", "dir1", "dir2"],
         files=TREE, setup=lambda f, p: unopenable(os.path.join(f, "ex.txt")),
         stderr=missing("file 'ex.txt' does not exist"),
         code=254, platforms=("posix",)),
    rejected("--exclude without its value", ["dir1", "dir2", "--exclude"],
             in_source("option '--exclude' requires a value")),
    rejected("--exclude-from without its value in the environment", ["dir1", "dir2"],
             in_source("option '--exclude-from' requires a value", ENV),
             env={"HVR_QUIBBLE": "--exclude-from"}),
    rejected("an empty pattern", ["--exclude=", "dir1", "dir2"],
             no_value("exclude", "--exclude=")),
    rejected("an empty exclusion file name", ["--exclude-from", "", "dir1", "dir2"],
             no_value("exclude-from", "--exclude-from=")),
    rejected("--extra with a value", ["--extra=1", "dir1", "dir2"],
             in_source("option '--extra' takes no value")),
    rejected("--exc begins two names", ["--exc=x", "dir1", "dir2"],
             in_source("option '--exc=x' is ambiguous")),
    case("--exclude-f is a prefix of --exclude-from",
         args=["--exclude-f=none", "dir1", "dir2"], files=TREE,
         stderr=missing("file 'none' does not exist"), code=254),
]
