"""quibble against faults of its surroundings and input that makes no sense:
files it may not read, entries that must never be opened, paths beyond the
system's limit, giant sparse files, odd names, binary garbage as text, and a
report that cannot be written."""
import os

from run_cases import case
from filesets import summary
from faults import (FAST_TMP, GIB, NOBODY, deep_path, deep_tree, garbage, make_device,
                    make_socket, need_sparse, need_setpriv, nested_tree, shrink, sparse,
                    unreadable, vanish)

LOGO = "{LOGO}\n"
AB = {"r1": "a\nb\n", "r2": "a\nb\n"}


def warn(text):
    return "quibble warning: " + text + "\n"


def head(a, b):
    return "\n** comparing (1) %s and (2) %s\n" % (a, b)


TREE = {"dir1/a.txt": "a\n", "dir1/b.txt": "b\n", "dir1/c.txt": "c\n",
        "dir2/a.txt": "a\n", "dir2/b.txt": "b\n", "dir2/c.txt": "c\n"}


def specials(folder, plat):
    """A socket, a device and a link to a device in the first tree, the same
    names as a socket and a device link in the second."""
    make_socket(os.path.join(folder, "dir1/sock.txt"))
    make_device(os.path.join(folder, "dir1/dev.txt"))
    os.symlink("/dev/zero", os.path.join(folder, "dir1/zero.txt"))
    os.remove(os.path.join(folder, "dir2/b.txt"))
    make_socket(os.path.join(folder, "dir2/b.txt"))
    os.remove(os.path.join(folder, "dir2/c.txt"))
    os.symlink("/dev/zero", os.path.join(folder, "dir2/c.txt"))


DEEP1 = deep_path("dir1", 18, "deep.txt")
DEEP2 = deep_path("dir2", 18, "deep.txt")


def deep_pair(folder, plat):
    deep_tree(folder, "dir1", 18, "deep.txt", b"deep\n")
    deep_tree(folder, "dir2", 18, "deep.txt", b"DEEP\n")


# A path of 4096 bytes or more is opened a piece at a time, each piece cut at
# the last separator within its first 4096 bytes (at 4095 or before in the
# text). Texts with runs of separators before, at, after and around such a cut
# must reach what the same text reaches without a length limit. An absolute
# text of known length begins with the link of a process to its working folder.
CWD = "/proc/self/cwd/"
CUT_LAYOUTS = [  # (what, {text position where a run begins: its separators})
    ("at the cut", {4095: 2}),
    ("around the cut", {4092: 6}),
    ("ending at the cut", {4093: 3}),
    ("just after the cut", {4096: 3}),
    ("at both cuts of a path cut twice", {4095: 2, 8192: 3}),
]


def runs_path(head, runs):
    """A text that begins with head (which ends in a separator) and goes down
    folders of "d"s, with a run of separators beginning at each position of
    runs and single ones elsewhere; returns the text (which ends in its last
    run) and the folder names, the top first."""
    text, names = head, []
    for at, count in sorted(runs.items()):
        room = at - len(text)  # for names and single separators
        n = (room + 200) // 201  # names of 200 characters at most
        chars = room - (n - 1)
        part = ["d" * (chars // n + (1 if i < chars % n else 0)) for i in range(n)]
        names += part
        text += "/".join(part) + "/" * count
    return text, names


def need_proc_cwd(plat):
    return None if os.path.isdir(CWD) else "no %s here" % CWD


def cut_tree(names, tail=(), files=(("f.txt", b"f\n"), ("g.txt", b"g\n"))):
    """A setup= function: deep/<names>/<tail>/ holding files, and other/
    holding f.txt and g.txt with other contents."""
    def setup(folder, plat):
        for name, content in files:
            nested_tree(folder, ["deep"] + names + list(tail), name, content)
        os.mkdir(os.path.join(folder, "other"))
        for name, content in (("f.txt", b"f\n"), ("g.txt", b"G\n")):
            with open(os.path.join(folder, "other", name), "wb") as f:
                f.write(content)
    return setup


BIG = 4 * GIB + 512  # beyond what 32 bits can count


def big_pair(tail1, tail2):
    def setup(folder, plat):
        sparse(os.path.join(folder, "big1"), BIG, tail1)
        sparse(os.path.join(folder, "big2"), BIG, tail2)
    return setup


def empty_and_giant(folder, plat):
    sparse(os.path.join(folder, "giant"), 5 * GIB)


def move_away(path, replacement=None):
    """A midway action: the folder is renamed, and with replacement (names
    and texts) another one is made in its place."""
    def action(folder, plat):
        os.rename(os.path.join(folder, path), os.path.join(folder, path + ".old"))
        for name, text in (replacement or {}).items():
            os.makedirs(os.path.join(folder, path), exist_ok=True)
            with open(os.path.join(folder, path, name), "w") as f:
                f.write(text)
    return action


OTHER_DIR1 = {"a.txt": "A\n", "b.txt": "B\n", "c.txt": "C\n"}
THREE_SAME = (head("dir1/a.txt", "dir2/a.txt") + "** The files are identical.\n" +
              head("dir1/b.txt", "dir2/b.txt") + "** The files are identical.\n" +
              head("dir1/c.txt", "dir2/c.txt") + "** The files are identical.\n" +
              summary(3, 0, 0))

G1, G2 = garbage(1, 40000), garbage(2, 40000)
GARBAGE = {"g1": G1, "g1c": G1, "g2": G2}
# Option sets that take every path of massaging and searching through garbage.
GARBAGE_OPTIONS = [[], ["{O}B"], ["{O}I"], ["{O}E"], ["{O}B", "{O}I", "{O}M"],
                   ["{O}B", "{O}I", "{O}E"], ["{O}W2"], ["{O}W20000"], ["{O}L3,1"],
                   ["{O}L2000,1"], ["{O}U"], ["{O}R"], ["{O}R", "{O}W2"], ["{O}2"]]

def newer_unreadable(path):
    """A setup= function: every file of TREE of one time, path a second newer
    and unreadable."""
    def setup(folder, plat):
        for name in TREE:
            t = 1000000100 if name == path else 1000000000
            os.utime(os.path.join(folder, name), (t, t))
        unreadable(path)(folder, plat)
    return setup


ODD = {"dir1/\udcff\udcfe.txt": "x\n", "dir2/\udcff\udcfe.txt": "x\n",
       "dir1/-d.txt": "d\n", "dir2/-d.txt": "D\n",
       "dir1/sp ace.txt": "s\n", "dir2/sp ace.txt": "s\n"}

CASES = [
    # Files and folders that the user may not read (permissions stop only
    # a user who is not the superuser).
    case("a first file that may not be read", args=["{O}Q1", "r1", "r2"], files=AB,
         platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=unreadable("r1"),
         stderr="quibble user alert: file 'r1' not found for comparison\n", code=254),
    case("a second file that may not be read", args=["{O}Q1", "r1", "r2"], files=AB,
         platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=unreadable("r2"),
         stderr="quibble user alert: file 'r2' not found for comparison\n", code=254),
    case("a file of the first tree that may not be read is missing",
         args=["{O}Q1", "{O}Q3", "dir1", "dir2"], files=TREE, platforms=("posix",),
         user=NOBODY, skip=need_setpriv, setup=unreadable("dir1/b.txt"),
         stdout="identical: dir1/a.txt and dir2/a.txt\nidentical: dir1/c.txt and dir2/c.txt\n",
         stderr=summary(2, 0, 1)),
    case("/2: a newer file of the first tree that may not be read is missing",
         args=["{O}Q1", "{O}2", "{O}C2", "dir1", "dir2"], files=TREE, platforms=("posix",),
         user=NOBODY, skip=need_setpriv, setup=newer_unreadable("dir1/b.txt"),
         stdout=head("dir1/a.txt", "dir2/a.txt") + "** The files are identical.\n" +
         head("dir1/c.txt", "dir2/c.txt") + "** The files are identical.\n",
         stderr=warn("can't open dir1/b.txt for comparison") + summary(2, 0, 1)),
    case("a counterpart that may not be read is missing",
         args=["{O}Q1", "{O}C2", "dir1", "dir2"], files=TREE, platforms=("posix",),
         user=NOBODY, skip=need_setpriv, setup=unreadable("dir2/b.txt"),
         stdout=head("dir1/a.txt", "dir2/a.txt") + "** The files are identical.\n" +
         "\nquibble warning: dir2/b.txt not found in second directory\n" +
         head("dir1/c.txt", "dir2/c.txt") + "** The files are identical.\n",
         stderr=warn("dir2/b.txt not found in second directory") + summary(2, 0, 1)),
    case("a subdirectory that may not be read matches nothing",
         args=["{O}Q3", "{O}S", "{O}C1", "dir1", "dir2"],
         files={"dir1/a.txt": "a\n", "dir2/a.txt": "a\n", "dir1/sub/x.txt": "x\n",
                "dir2/sub/x.txt": "y\n"}, platforms=("posix",), user=NOBODY,
         skip=need_setpriv, setup=unreadable("dir1/sub"),
         stdout="identical: dir1/a.txt and dir2/a.txt\nnot found: dir1/sub/*\n",
         stderr=summary(1, 0, 1)),

    # Entries that would block or never end are never opened.
    case("sockets and device links are not listed, nor opened as counterparts",
         args=["{O}Q3", "{O}C3", "dir1", "dir2"], files=TREE, platforms=("posix",),
         setup=specials, timeout=20,
         stdout="identical: dir1/a.txt and dir2/a.txt\nnot found: dir2/b.txt\n"
                "not found: dir2/c.txt\n",
         stderr=summary(1, 0, 2)),
    case("a device named for a single compare does not exist",
         args=["{O}Q1", "/dev/zero", "r1"], files=AB, platforms=("posix",), timeout=20,
         stderr="quibble user alert: file '/dev/zero' does not exist\n", code=254),

    # Paths far beyond the length that the system takes in one call.
    case("a walk reaches a file whose path is longer than 4096 characters",
         args=["{O}Q3", "{O}S", "{O}1", "dir1", "dir2"], platforms=("posix",),
         setup=deep_pair,
         stdout="different: %s and %s\n" % (DEEP1, DEEP2), stderr=summary(0, 1, 18), code=1),
    case("a single compare of two files whose paths are longer than 4096 characters",
         args=["{O}Q1", DEEP1, DEEP2], platforms=("posix",), setup=deep_pair,
         stdout=head(DEEP1, DEEP2) + "\n1.1>deep\n2.1>DEEP\n"
         "** The files are significantly different (1+1 lines in 1 block)\n"),

] + [
    case("a single compare of paths with a run of separators %s (%s)" % (what, form),
         args=["{O}Q3", text + "f.txt", text + "g.txt"], platforms=("posix",),
         setup=cut_tree(names), skip=need_proc_cwd if head == CWD else None,
         stdout="different: %sf.txt and %sg.txt\n" % (text, text))
    for what, runs in CUT_LAYOUTS
    for form, head in (("relative", "deep/"), ("absolute", CWD + "deep/"))
    for text, names in [runs_path(head, runs)]
] + [
    # Before, the rest after the cut was opened from the root.
    case("a run of separators at the cut never leads to a path from the root",
         args=["{O}Q1", text + "proc/self/cwd/other/f.txt", "other/f.txt"],
         platforms=("posix",), setup=cut_tree(names), skip=need_proc_cwd,
         stderr="quibble user alert: file '%sproc/self/cwd/other/f.txt' does not exist\n"
         % text, code=254)
    for text, names in [runs_path("deep/", {4095: 2})]
] + [
    case("a walk of a first tree named with a run of separators at the cut (%s)" % form,
         args=["{O}Q3", text + "e", "other"], platforms=("posix",),
         setup=cut_tree(names, ["e"]), skip=need_proc_cwd if head == CWD else None,
         stdout="identical: %se/f.txt and other/f.txt\ndifferent: %se/g.txt and other/g.txt\n"
         % (text, text), stderr=summary(1, 1, 0))
    for form, head in (("relative", "deep/"), ("absolute", CWD + "deep/"))
    for text, names in [runs_path(head, {4095: 2})]
] + [
    case("a walk into a second tree named with a run of separators at the cut (%s)" % form,
         args=["{O}Q3", "other", text], platforms=("posix",),
         setup=cut_tree(names), skip=need_proc_cwd if head == CWD else None,
         stdout="identical: other/f.txt and %sf.txt\ndifferent: other/g.txt and %sg.txt\n"
         % (text, text), stderr=summary(1, 1, 0))
    for form, head in (("relative", "deep/"), ("absolute", CWD + "deep/"))
    for text, names in [runs_path(head, {4095: 2})]
] + [

    # Sparse files beyond 4 GiB: positions past 32 bits (the last chunk of 254
# bytes is chunk 16909323 and holds 20 bytes).
    case("binary files beyond 4 GiB that differ in their last byte",
         args=["{O}Q1", "{O}R", "big1", "big2"],
         setup=big_pair(b"x", b"y"), tmpdir=FAST_TMP, skip=need_sparse(2 * BIG), timeout=120,
         stdout=head("big1", "big2") + "\n1.16909323>" + "<00>" * 19 + "x\n2.16909323>" +
         "<00>" * 19 + "y\n** The files are significantly different (1+1 lines in 1 block)\n"),
    case("binary files beyond 4 GiB that are the same",
         args=["{O}Q3", "{O}R", "big1", "big2"],
         setup=big_pair(b"z", b"z"), tmpdir=FAST_TMP, skip=need_sparse(2 * BIG), timeout=120,
         stdout="identical: big1 and big2\n"),
    case("an empty file against a giant: only the look-ahead of the giant is read",
         args=["{O}R", "{O}W4", "{O}L4,2", "{O}Q1", "empty", "giant"], files={"empty": ""},
         setup=empty_and_giant, tmpdir=FAST_TMP,
         skip=need_sparse(5 * GIB), timeout=60,
         stdout=head("empty", "giant") + "\n2.1><00><00><00><00>\n2.2><00><00><00><00>\n"
         "2.3><00><00><00><00>\n2.4><00><00><00><00>\n"
         "** The files are significantly different (0+4 lines in 1 block)\n"),
    case("an empty file against a long text",
         args=["{O}L4,2", "{O}Q1", "empty", "long"],
         files={"empty": "", "long": "".join("line %d\n" % i for i in range(200000))},
         stdout=head("empty", "long") + "\n2.1>line 0\n2.2>line 1\n2.3>line 2\n2.4>line 3\n"
         "** The files are significantly different (0+4 lines in 1 block)\n"),

    # Names that a shell or a careless program would take apart.
    case("a name that begins with a dash is given as a path; a name with blanks",
         args=["{O}Q3", ".{S}-a.txt", "b c.txt"], files={"-a.txt": "a\n", "b c.txt": "a\n"},
         stdout="identical: .{S}-a.txt and b c.txt\n"),
    case("names with bytes that are no UTF-8, a leading dash and blanks in a walk",
         args=["{O}Q3", "dir1", "dir2"], files=ODD, platforms=("posix",),
         stdout="different: dir1/-d.txt and dir2/-d.txt\n"
                "identical: dir1/sp ace.txt and dir2/sp ace.txt\n"
                "identical: dir1/\xff\xfe.txt and dir2/\xff\xfe.txt\n",
         stderr=summary(2, 1, 0)),

    case("names that hold printf conversions are written as they are",
         args=["{O}Q1", "{O}C3", "dir1", "dir2"],
         files={"dir1/%s%n%x.txt": "a\n", "dir2/%s%n%x.txt": "a\n", "dir1/%d only": "d\n"},
         stdout="\nquibble warning: dir2{S}%d only not found in second directory\n" +
         head("dir1{S}%s%n%x.txt", "dir2{S}%s%n%x.txt") + "** The files are identical.\n",
         stderr=warn("dir2{S}%d only not found in second directory") + summary(1, 0, 1)),

    # Output that cannot be delivered.
    case("a report into a closed pipe ends the program by the broken pipe",
         args=["r1", "r2"], files=AB, platforms=("posix",), stdout_closed=True,
         stderr=LOGO, code=-13),
    case("a report into a closed pipe that does not end the program is a failure",
         args=["r1", "r2"], files=AB, stdout_closed=True, sigpipe="ignore",
         stderr=LOGO + "quibble failure: can't write standard output\n", code=254),
    case("a report into a full device is a failure, whatever /1 would say",
         args=["{O}1", "r1", "r2"], files=AB, stdout_to="/dev/full",
         stderr=LOGO + "quibble failure: can't write standard output\n", code=254),

    # Files that change between the listing and the reading: the program is
    # held in its write of the first pair's header while the file changes.
    # The walks compare one pair at a time, so that the change comes between
    # the listing and the reading of the later pairs.
    case("a listed file that is gone when its turn comes is missing",
         args=["--jobs=1", "{O}Q2", "dir1", "dir2"], files=TREE, platforms=("posix",),
         midway=("stderr", 0, vanish("dir1/b.txt")), timeout=20,
         stderr=head("dir1/a.txt", "dir2/a.txt") + "** The files are identical.\n" +
         warn("can't open dir1/b.txt for comparison") +
         head("dir1/c.txt", "dir2/c.txt") + "** The files are identical.\n" +
         summary(2, 0, 1)),
    # A directory's files are opened through the directory as it was when its
    # first file was opened, whatever comes to its path after that.
    case("a directory renamed after its first file was opened is read as it was",
         args=["--jobs=1", "{O}Q2", "dir1", "dir2"], files=TREE, platforms=("posix",),
         midway=("stderr", 0, move_away("dir1")), timeout=20, stderr=THREE_SAME),
    case("a directory replaced after its first file was opened is read as it was",
         args=["--jobs=1", "{O}Q2", "dir1", "dir2"], files=TREE, platforms=("posix",),
         midway=("stderr", 0, move_away("dir1", OTHER_DIR1)), timeout=20, stderr=THREE_SAME),
    case("a directory replaced after its first file was opened is read as it was, "
         "for every name pattern",
         args=["--jobs=1", "{O}Q2", "dir1/a.txt", "b.txt", "c.txt", "dir2"], files=TREE,
         platforms=("posix",), midway=("stderr", 0, move_away("dir1", OTHER_DIR1)),
         timeout=20, stderr=THREE_SAME),
    case("an open file that shrinks before it is read is compared as it is then",
         args=["--jobs=1", "{O}Q2", "r1", "r2"], files=AB, platforms=("posix",),
         midway=("stderr", 0, shrink("r1", 2)), timeout=20,
         stdout="2.2>b\n",
         stderr=head("r1", "r2") +
         "** The files are significantly different (0+1 line in 1 block)\n"),
]

# Binary garbage read as text, with every kind of massaging: no crash, and
# the same verdict whatever the options.
for opts in GARBAGE_OPTIONS:
    label = " ".join(o.replace("{O}", "/") for o in opts) or "no options"
    CASES.append(case("binary garbage as text (%s): different" % label,
                      args=["{O}Q3"] + opts + ["g1", "g2"], files=GARBAGE,
                      stdout="different: g1 and g2\n"))
    CASES.append(case("binary garbage as text (%s): identical" % label,
                      args=["{O}Q3"] + opts + ["g1", "g1c"], files=GARBAGE,
                      stdout="identical{~(?:/[a-z]+)*~}: g1 and g1c\n"))
for style in ([], ["{O}U"]):
    CASES.append(case("binary garbage as text: the whole report" +
                      (", UNIX style" if style else ""), args=["{O}Q1"] + style + ["g1", "g2"],
                      files=GARBAGE,
                      stdout=head("g1", "g2") + "{~(?s:.*)~}\n** The files are significantly "
                      "different ({~\\d+\\+\\d+~} lines in {~\\d+~} block{~s?~})\n",
                      stderr="{~(?s:.*)~}lines were truncated -- use {O}W{~\\d+~} for complete "
                      "comparison\n\n"))

# Windows: names that reach a device instead of a file, in any directory and
# whatever their extension or trailing blanks, name no file: never read (a
# serial port would block), missing in a walk, not there for a single compare.
# Under Wine a file made on the host with such a name maps to the device.
DEVICE_NAMES = ["AUX", "aux.", "aux.c", "COM1", "CON", "CONIN$", "LPT1", "NUL", "nul ",
                "nul.tar.gz", "nul.txt"]
DEVICE_TREE = {"%s/%s" % (top, name): top + "\n"
               for top in ("dir1", "dir2") for name in DEVICE_NAMES + ["sub/NUL.txt"]}
DEVICE_TREE.update({"dir1/a.txt": "a\n", "dir2/a.txt": "a\n"})
CASES += [
    case("names that reach a device are missing in a walk, never read",
         args=["{O}Q1", "{O}C2", "{O}S", "dir1", "dir2"], files=DEVICE_TREE,
         platforms=("win",), timeout=30,
         stdout=head("dir1{S}a.txt", "dir2{S}a.txt") + "** The files are identical.\n",
         stderr="".join(warn("can't open dir1{S}%s for comparison" % n)
                        for n in DEVICE_NAMES + ["sub{S}NUL.txt"]) + summary(1, 0, 12)),
] + [
    case("a name that reaches a device does not exist for a single compare "
         "(%d: '%s', %s)" % (i, name, "first" if first else "second"),
         args=["{O}Q1"] + ([name, "a.txt"] if first else ["a.txt", name]),
         files={"a.txt": "a\n", name.replace("{S}", "/"): "a\n"}, platforms=("win",),
         timeout=20, stderr="quibble user alert: file '%s' does not exist\n" % name, code=254)
    for i, name in enumerate(DEVICE_NAMES + ["sub{S}NUL.txt"])
    for first in (True, False)
]

# Windows: a second path whose full form passes the platform's limit.
LONG_B = "b/" + "y" * 240
CASES += [
    case("a second path whose full form is longer than the platform limit is refused",
         args=["dir1", LONG_B.replace("/", "{S}")], files={**TREE, LONG_B + "/": ""},
         platforms=("win",),
         stderr=LOGO + "quibble user alert: path too long: " + LONG_B.replace("/", "{S}") +
         "{S}\n     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n",
         code=255),
]
