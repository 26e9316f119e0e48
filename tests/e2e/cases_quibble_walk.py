"""Multiple compares: the walk of the first tree, the pairing with the second
path, the counts, the summary and the notices about missing files."""
import os

from run_cases import case
from filesets import alert, same_pair, summary, cf_lines, unopenable

# dir1 against dir2: same, different, missing counterpart, a hidden file, a
# subdirectory with and one without a counterpart, one that exists only in dir2.
TREE = {
    "dir1/.h.txt": "h\n", "dir2/.h.txt": "h\n",
    "dir1/a.txt": "a\n", "dir2/a.txt": "a\n",
    "dir1/b.txt": "b\n", "dir2/b.txt": "B\n",
    "dir1/c.txt": "c\n",
    "dir1/only/e.txt": "e\n",
    "dir1/sub/d.txt": "d\n", "dir2/sub/d.txt": "d\n",
    "dir2/extra/f.txt": "f\n",
}


def differ(a, b, line1, line2):
    return ("\n** comparing (1) %s and (2) %s\n\n1.1>%s\n2.1>%s\n\n** Time: {SECS} s    "
            "Lines in file 1: 1   file 2: 1\n"
            "** The files are significantly different (1+1 lines in 1 block)\n"
            % (a, b, line1, line2))


TOP = (same_pair("dir1{S}.h.txt", "dir2{S}.h.txt") + same_pair("dir1{S}a.txt", "dir2{S}a.txt")
       + differ("dir1{S}b.txt", "dir2{S}b.txt", "b", "B"))
WHOLE = TOP + same_pair("dir1{S}sub{S}d.txt", "dir2{S}sub{S}d.txt")

# dir1{S}*.txt and *.md against dir2: one pair, one missing counterpart, one
# pattern that matches nothing.
SMALL = {"dir1/a.txt": "a\n", "dir1/c.txt": "c\n", "dir2/a.txt": "a\n"}
SMALL_ARGS = ["dir1{S}*.txt", "*.md", "dir2"]
NO_MATCH = "no files match dir1{S}*.md"
NO_OTHER = "dir2{S}c.txt not found in second directory"
A_PAIR = same_pair("dir1{S}a.txt", "dir2{S}a.txt")


def notice(text):
    """A missing-file notice repeated into a report that is not a console."""
    return "\nquibble warning: " + text + "\n"


def warn(text):
    return "quibble warning: " + text + "\n"


def entered(expected):
    """A check= function: the walk entered exactly these directories, in order."""
    def check(folder, plat, proc):
        with open(os.path.join(folder, "log.txt"), "rb") as f:
            lines = cf_lines(f.read().decode("latin-1").replace("\r\n", "\n"))
        got = [line[len("quibble CF: entering compareOneDir("):-len(") ...")]
               for line in lines if "entering compareOneDir(" in line]
        want = [d.replace("/", plat.sep) for d in expected]
        return None if got == want else "entered %r, expected %r" % (got, want)
    return check


def links_back(folder, plat):
    os.symlink("..", os.path.join(folder, "dir1/sub/up"))      # back to dir1
    os.symlink(".", os.path.join(folder, "dir1/only/self"))    # to itself


def fifo_and_dangling(folder, plat):
    os.mkfifo(os.path.join(folder, "dir1/pipe.txt"))
    os.symlink("nowhere.txt", os.path.join(folder, "dir1/dangling.txt"))


def unopenable_under_2(unopenable_side, newer):
    """A setup= function for /2: dir1/a.txt and dir2/a.txt of one time, and
    b.txt that cannot be opened on one side, with the newer b.txt on the side
    named by newer ("dir1" or "dir2")."""
    def setup(folder, plat):
        for name in ("dir1/a.txt", "dir2/a.txt"):
            os.utime(os.path.join(folder, name), (1000000000, 1000000000))
        os.remove(os.path.join(folder, unopenable_side, "b.txt"))
        unopenable(os.path.join(folder, unopenable_side, "b.txt"))
        # The file that cannot be opened keeps its own time, which is recent
        # (a kernel file's, or the moment it was made); the other is set.
        other = "dir2" if unopenable_side == "dir1" else "dir1"
        t = 1000000000 if newer == unopenable_side else 4102444800  # 2001 or 2100
        os.utime(os.path.join(folder, other, "b.txt"), (t, t))
    return setup


PAIRS_AB = {"dir1/a.txt": "a\n", "dir2/a.txt": "a\n", "dir1/b.txt": "b\n", "dir2/b.txt": "b\n"}
CANT_OPEN_B = warn("can't open dir1{S}b.txt for comparison")
NO_OTHER_B = "dir2{S}b.txt not found in second directory"

A100, B100, C100 = "a" * 100, "b" * 100, "c" * 100
DEEP = "dir1/%s/%s/%s" % (A100, B100, C100)

CASES = [
    case("a tree against a tree with subdirectories", args=["{O}S", "dir1", "dir2"], files=TREE,
         stdout=WHOLE, stderr="{LOGO}\n" + summary(3, 1, 2)),
    case("a directory against a directory, no subdirectories", args=["dir1", "dir2"], files=TREE,
         stdout=TOP, stderr="{LOGO}\n" + summary(2, 1, 1)),
    case("subdirectories, one line per pair, every notice",
         args=["{O}S", "{O}Q3", "{O}C3", "dir1", "dir2"], files=TREE,
         stdout="identical: dir1{S}.h.txt and dir2{S}.h.txt\n"
                "identical: dir1{S}a.txt and dir2{S}a.txt\n"
                "different: dir1{S}b.txt and dir2{S}b.txt\n"
                "not found: dir2{S}c.txt\n"
                "not found: dir2{S}only{S}e.txt\n"
                "identical: dir1{S}sub{S}d.txt and dir2{S}sub{S}d.txt\n",
         stderr=summary(3, 1, 2)),
    case("trailing separators name the directories",
         args=["{O}S", "dir1{S}", "dir2{S}"], files=TREE, stdout=WHOLE,
         stderr="{LOGO}\n" + summary(3, 1, 2)),
    case("trailing forward slashes name the directories", args=["dir1/", "dir2/"], files=TREE,
         stdout=TOP, stderr="{LOGO}\n" + summary(2, 1, 1)),
    case("a pattern in the current directory against another",
         args=["*.c", "other"],
         files={"a.c": "a\n", "b.c": "b\n", "x.h": "x\n", "other/a.c": "a\n",
                "other/b.c": "B\n", "other/x.h": "y\n"},
         stdout=same_pair(".{S}a.c", "other{S}a.c") + differ(".{S}b.c", "other{S}b.c", "b", "B"),
         stderr="{LOGO}\n" + summary(1, 1, 0)),
    case("one file against a directory: one pair and no summary", args=["a.txt", "dir2"],
         files={"a.txt": "a\n", "dir2/a.txt": "a\n"},
         stdout=same_pair(".{S}a.txt", "dir2{S}a.txt"), stderr="{LOGO}\n"),
    case("a file that two patterns match is compared twice",
         args=["dir1{S}*.txt", "a.txt", "dir2"], files=SMALL,
         stdout=A_PAIR + A_PAIR, stderr="{LOGO}\n" + summary(2, 0, 1)),
    case("subdirectories never take part as files", args=["dir1{S}*.txt", "dir2"],
         files={"dir1/a.txt": "a\n", "dir1/s.txt/": "", "dir2/a.txt": "a\n",
                "dir2/s.txt": "s\n"},
         stdout=A_PAIR, stderr="{LOGO}\n"),
    case("an empty start directory: every pattern is missing",
         args=["{O}S", "empty{S}*.c", "*.h", "dir2"], files={"empty/": "", "dir2/": ""},
         stderr="{LOGO}\n" + summary(0, 0, 2)),

    # Notices about missing files, by complaint level.
    case("complaint level 0: missing files are only counted", args=SMALL_ARGS, files=SMALL,
         stdout=A_PAIR, stderr="{LOGO}\n" + summary(1, 0, 2)),
    case("complaint level 1: a pattern that matches nothing",
         args=["{O}C1"] + SMALL_ARGS, files=SMALL,
         stdout=A_PAIR + notice(NO_MATCH), stderr="{LOGO}\n" + warn(NO_MATCH) + summary(1, 0, 2)),
    case("complaint level 2: a file without its counterpart",
         args=["{O}C2"] + SMALL_ARGS, files=SMALL,
         stdout=A_PAIR + notice(NO_OTHER), stderr="{LOGO}\n" + warn(NO_OTHER) + summary(1, 0, 2)),
    case("complaint level 3: both notices", args=["{O}C3"] + SMALL_ARGS, files=SMALL,
         stdout=A_PAIR + notice(NO_OTHER) + notice(NO_MATCH),
         stderr="{LOGO}\n" + warn(NO_OTHER) + warn(NO_MATCH) + summary(1, 0, 2)),
    case("complaint level 3 at quietness 3", args=["{O}C3", "{O}Q3"] + SMALL_ARGS, files=SMALL,
         stdout="identical: dir1{S}a.txt and dir2{S}a.txt\nnot found: dir2{S}c.txt\n"
                "not found: dir1{S}*.md\n",
         stderr=summary(1, 0, 2)),
    case("a file of the first tree that cannot be opened is missing",
         args=["dir1", "dir2"], files=SMALL, setup=lambda f, p: unopenable(f + "/dir1/b.txt"),
         stdout=A_PAIR,
         stderr="{LOGO}\n" + warn("can't open dir1{S}b.txt for comparison") + summary(1, 0, 2)),

    # Under /2 the pair is swapped when the first tree's file is newer: the
    # file that cannot be opened is still told by the tree it belongs to.
    case("/2: a newer file of the first tree that cannot be opened is missing",
         args=["{O}2", "dir1", "dir2"], files=PAIRS_AB, setup=unopenable_under_2("dir1", "dir1"),
         stdout=A_PAIR, stderr="{LOGO}\n" + CANT_OPEN_B + summary(1, 0, 1)),
    case("/2: the same with missing counterparts reported",
         args=["{O}2", "{O}C2", "dir1", "dir2"], files=PAIRS_AB,
         setup=unopenable_under_2("dir1", "dir1"),
         stdout=A_PAIR, stderr="{LOGO}\n" + CANT_OPEN_B + summary(1, 0, 1)),
    case("/2: an older counterpart that cannot be opened is not found",
         args=["{O}2", "{O}C2", "dir1", "dir2"], files=PAIRS_AB,
         setup=unopenable_under_2("dir2", "dir1"),
         stdout=A_PAIR + notice(NO_OTHER_B),
         stderr="{LOGO}\n" + warn(NO_OTHER_B) + summary(1, 0, 1)),
    case("/2: an older counterpart that cannot be opened, at quietness 3",
         args=["{O}2", "{O}Q3", "{O}C2", "dir1", "dir2"], files=PAIRS_AB,
         setup=unopenable_under_2("dir2", "dir1"),
         stdout="identical: dir1{S}a.txt and dir2{S}a.txt\nnot found: dir2{S}b.txt\n",
         stderr=summary(1, 0, 1)),

    # Exit codes see only differences.
    case("a difference under /1", args=["{O}1", "dir1", "dir2"], files=TREE, stdout=TOP,
         stderr="{LOGO}\n" + summary(2, 1, 1), code=1),
    case("only missing files under /0 is a run without differences",
         args=["{O}0", "dir1{S}c.txt", "dir2"], files=SMALL, stderr="{LOGO}\n", code=1),
    case("only missing files under /1", args=["{O}1", "{O}Q3", "dir1", "dir1{S}none{S}"],
         files=SMALL, stderr=summary(0, 0, 2)),

    # Links, special files and long paths.
    case("links back up the tree are walked once", args=["{O}Dlog.txt", "{O}S", "dir1", "dir2"],
         files=TREE, setup=links_back, timeout=30, stdout=WHOLE,
         stderr="{LOGO}\n" + summary(3, 1, 2),
         check=entered(["dir1", "dir1/only", "dir1/sub"])),
    case("a FIFO and a dangling link are not listed, nor opened",
         args=["{O}C1", "dir1{S}*", "pipe.txt", "dir2"], files=SMALL, platforms=("posix",),
         setup=fifo_and_dangling, timeout=20,
         stdout=A_PAIR + notice("no files match dir1/pipe.txt"),
         stderr="{LOGO}\n" + warn("no files match dir1/pipe.txt") + summary(1, 0, 2)),
    case("a counterpart that is a directory is missing", args=["{O}C2", "dir1", "dir2"],
         files={**SMALL, "dir2/c.txt/": ""}, stdout=A_PAIR + notice(NO_OTHER),
         stderr="{LOGO}\n" + warn(NO_OTHER) + summary(1, 0, 1)),
    case("a counterpart that is a FIFO is missing, not opened", platforms=("posix",),
         args=["{O}C2", "dir1", "dir2"], files=SMALL, timeout=20,
         setup=lambda f, p: os.mkfifo(f + "/dir2/c.txt"), stdout=A_PAIR + notice(NO_OTHER),
         stderr="{LOGO}\n" + warn(NO_OTHER) + summary(1, 0, 1)),
    case("paths longer than the platform limit are walked", platforms=("posix",),
         args=["{O}S", "dir1", "dir2"],
         files={DEEP + "/x.txt": "x\n", DEEP.replace("dir1", "dir2") + "/x.txt": "x\n"},
         stdout=same_pair(DEEP + "/x.txt", DEEP.replace("dir1", "dir2") + "/x.txt"),
         stderr="{LOGO}\n" + summary(1, 0, 3)),
    case("a path longer than the platform limit is refused", platforms=("win",),
         args=["{O}S", "dir1", "dir2"], files={DEEP + "/x.txt": "x\n", "dir2/": ""},
         stderr=alert("path too long: " + DEEP.replace("/", "\\")), code=255),
    case("a first spec longer than the platform limit is refused", platforms=("win",),
         args=["x" * 300 + "{S}*.c", "dir2"], files={"dir2/": ""},
         stderr=alert("path too long: " + "x" * 300 + "\\"), code=255),
]
