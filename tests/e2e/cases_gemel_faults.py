"""gemel against faults of its surroundings: files it may not read, entries
that must never be opened, paths beyond the system's limit, giant sparse
files, odd names, files that change while it works, and output that cannot
be delivered (the run then fails and says so)."""
import os

from run_cases import case
from cases_gemel_frame import (BANNER, HERE, NOT_IDENTICAL, RATE, browsing, closing, comparing,
                               identical, progress)
from faults import (FAST_TMP, GIB, NOBODY, deep_path, deep_tree, make_device, make_socket,
                    move_folder, names_to_length, need_sparse, need_setpriv, nested_tree, shrink,
                    sparse, unreadable, vanish)

PAIR = {"one": "12345", "two": "12345"}
LOST = "gemel: can't write standard output\n"
TREE = {"a/x": "xx", "a/y": "yyy", "b/x": "xx", "b/y": "yyy"}


def top(*parts):
    return "{TMP}{S}" + "".join(p + "{S}" for p in parts)


def single(tail):
    """A run on the pair one and two up to the line after the Comparing line."""
    return BANNER + browsing([(HERE, 0)]) + comparing("one", "two") + tail


def first_progress(size):
    return "File Size: " + size + ", 0 % complete (0.0 KB/sec)\r"


# The progress of a big pair up to where it is held, and the final
# percentage that follows a read error there.
LATER_PROGRESS = ("File Size: 16{TS}384.0 MB, 0 % complete (0.0 KB/sec)\r"
                  "{~(?:File Size: [^\\r\\n]*\\r)*~}")
AFTER_ERROR_AT = "{~\\d+~} % (" + RATE + " KB/sec)\r"


def held_after_browsing(folder):
    """Bytes written before the Comparing line and the progress text: the
    banner and one browsing line."""
    line = "Browsing " + folder + "/ (0)"
    return len(BANNER) + max(79, len(line)) + 1


def held_after_tree_browsing(folder):
    line = "Browsing " + folder + "/a/ (0)"
    return len(BANNER) + max(79, len(line)) + 1


def specials(folder, plat):
    """A socket, a device and a device link in the first tree; partners that are a
    socket and a device link."""
    a, b = os.path.join(folder, "a"), os.path.join(folder, "b")
    make_socket(os.path.join(a, "sock"))
    make_device(os.path.join(a, "dev"))
    os.symlink("/dev/zero", os.path.join(a, "zero"))
    make_socket(os.path.join(b, "s"))
    os.symlink("/dev/zero", os.path.join(b, "z"))


DEEP1 = deep_path("a", 18, "deep.bin")
DEEP2 = deep_path("b", 18, "deep.bin")


def deep(content2):
    def setup(folder, plat):
        deep_tree(folder, "a", 18, "deep.bin", b"same")
        deep_tree(folder, "b", 18, "deep.bin", content2)
    return setup


def exact_depth(length, absolute):
    """Trees deep/a and deep/b whose bottom folder (relative to the working
    folder, or absolute) is exactly length bytes long with its final
    separator; the file f at their bottom differs."""
    def setup(folder, plat):
        for top, content in (("a", b"same"), ("b", b"sane")):
            head = ((folder + "/") if absolute else "") + "deep/" + top + "/"
            nested_tree(folder, ["deep", top] + names_to_length(head, length), "f", content)
    return setup


# The browsing lines of so many folders, as one run of text without line ends
# (a pattern that repeats per line would recurse too deep).
DEEP_MISMATCH = ("{~[^\\n]*\\r~}" + comparing("f", "f") + first_progress("4 B") +
                 "\nData mismatch error at long index: 0\n$656D6173 | $656E6173\n" +
                 NOT_IDENTICAL)


def link_to_locked(folder, plat):
    """A link in the first tree to a file in a folder that may not be searched."""
    os.symlink("../locked/f", os.path.join(folder, "a", "y"))
    os.chmod(os.path.join(folder, "locked"), 0)


BIG = 4 * GIB + 4096  # 32768 blocks of 128 KB and one of 4 KB


# Pairs that take some seconds to read, so that a progress line is written
# while they are read.
HOLD = 16 * GIB


def big(tail1, tail2, size=BIG):
    def setup(folder, plat):
        sparse(os.path.join(folder, "one"), size, tail1)
        sparse(os.path.join(folder, "two"), size, tail2)
    return setup


def big_in_trees(folder, plat):
    sparse(os.path.join(folder, "a", "x"), HOLD)
    sparse(os.path.join(folder, "b", "x"), HOLD)


def giant(folder, plat):
    sparse(os.path.join(folder, "two"), 5 * GIB)


CASES = [
    # Files that the user may not read (as a user whom permissions stop).
    case("a first file that may not be read", args=["one", "two"], files=PAIR,
         platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=unreadable("one"),
         stdout=single('File 1 open error "one"\n' + NOT_IDENTICAL), code=1),
    case("a second file that may not be read", args=["one", "two"], files=PAIR,
         platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=unreadable("two"),
         stdout=single('\nFile 2 open error "two"\n' + NOT_IDENTICAL), code=1),
    case("a file of the tree that may not be read ends the run",
         args=["a", "b"], files=TREE, platforms=("posix",), user=NOBODY, skip=need_setpriv,
         setup=unreadable("a/y"),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") + progress("2 B") +
         identical(1, 2) + comparing("y", "y") + 'File 1 open error "a{S}y"\n' +
         NOT_IDENTICAL, code=1),

    # Entries that would block or never end are never opened.
    case("sockets and device links are not listed",
         args=["a", "b"], files={"a/x": "xx", "b/x": "xx"}, platforms=("posix",),
         setup=specials, timeout=20,
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") + progress("2 B") +
         identical(1, 1)),
    case("a partner that is a socket is an open error", args=["one", "b{S}s"],
         files={"one": "x", "a/": None, "b/": None}, platforms=("posix",), setup=specials,
         timeout=20,
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "s") +
         '\nFile 2 open error "b{S}s"\n' + NOT_IDENTICAL, code=1),
    case("a partner that leads to a device is an open error, never read",
         args=["one", "b{S}z"], files={"one": "x", "a/": None, "b/": None},
         platforms=("posix",),
         setup=specials, timeout=20,
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "z") +
         '\nFile 2 open error "b{S}z"\n' + NOT_IDENTICAL, code=1),

    # Paths far beyond the length that the system takes in one call.
    case("a tree with a file whose path is longer than 4096 characters: identical",
         args=["a", "b"], platforms=("posix",), setup=deep(b"same"),
         stdout=BANNER + "{~(?:[^\\r\\n]*\\r)+~}" + comparing("deep.bin", "deep.bin") +
         progress("4 B") + identical(1, 1)),
    case("a tree with a file whose path is longer than 4096 characters: different",
         args=["a", "b"], platforms=("posix",), setup=deep(b"sane"),
         stdout=BANNER + "{~(?:[^\\r\\n]*\\r)+~}" + comparing("deep.bin", "deep.bin") +
         first_progress("4 B") + "\nData mismatch error at long index: 0\n"
         "$656D6173 | $656E6173\n" + NOT_IDENTICAL, code=1),
    case("a pair named by paths longer than 4096 characters", args=[DEEP1, DEEP2],
         platforms=("posix",), setup=deep(b"same"),
         stdout=BANNER + "{~(?:[^\\r\\n]*\\r)+~}" + comparing("deep.bin", "deep.bin") +
         progress("4 B") + identical(1, 1)),

    # Every folder is reached whatever the length of its path: just below, at
    # and just above the length that the system takes in one call (4096 bytes
    # with the final separator), and twice that, written relative and absolute.
] + [
    case("a tree whose bottom folder path is %d bytes (%s) is walked to its bottom" %
         (length, "absolute" if absolute else "relative"),
         args=["{TMP}/deep/a", "{TMP}/deep/b"] if absolute else ["deep/a", "deep/b"],
         platforms=("posix",), setup=exact_depth(length, absolute),
         stdout=BANNER + DEEP_MISMATCH, code=1)
    for absolute, lengths in ((False, (4094, 4095, 4096, 4097, 8192)),
                              (True, (4095, 4096, 4097)))
    for length in lengths
] + [
    case("first and second paths that are folders of %d bytes with their separator" % length,
         args=["deep/%s/" % top + "/".join(names_to_length("deep/%s/" % top, length))
               for top in ("a", "b")],
         platforms=("posix",), setup=exact_depth(length, False),
         stdout=BANNER + DEEP_MISMATCH, code=1)
    for length in (4096, 4097)
] + [
    case("a listed link that cannot be followed is an open error, never passed over",
         args=["a", "b"], files={"a/x": "x", "b/x": "x", "b/y": "y", "locked/f": "y"},
         platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=link_to_locked,
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") + progress("1 B") +
         identical(1, 2) + comparing("y", "y") + 'File 1 open error "a{S}y"\n' +
         NOT_IDENTICAL, code=1),

    # Sparse files beyond 4 GiB: sizes and positions past 32 bits.
    case("files beyond 4 GiB that are the same", args=["one", "two"],
         setup=big(b"\x01\x02\x03\x04", b"\x01\x02\x03\x04"), tmpdir=FAST_TMP,
         skip=need_sparse(2 * BIG), timeout=120,
         stdout=single(progress("4{TS}096.0 MB") + identical(1, 1))),
    case("files beyond 4 GiB that differ in their last word", args=["one", "two"],
         setup=big(b"\x01\x02\x03\x04", b"\x01\x02\x03\x05"),
         tmpdir=FAST_TMP, skip=need_sparse(2 * BIG), timeout=120,
         stdout=single(first_progress("4{TS}096.0 MB") + "{~(?:File Size: [^\\r\\n]*\\r)*~}"
                       "\nData mismatch error at long index: 1{TS}073{TS}742{TS}847\n"
                       "$00000000 | $00000000\n$04030201 | $05030201\n" + NOT_IDENTICAL),
         code=1),
    case("an empty file against a giant: the sizes differ, nothing is read",
         args=["one", "two"], files={"one": ""}, platforms=("posix",), setup=giant,
         tmpdir=FAST_TMP, skip=need_sparse(5 * GIB),
         stdout=single("File size mismatch: 0 B <> 5{TS}120.0 MB\n" + NOT_IDENTICAL), code=1),

    # Names that a shell or a careless program would take apart.
    case("names that begin with a dash are paths", args=["-one", "-two"],
         files={"-one": "abc", "-two": "abc"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("-one", "-two") + progress("3 B") +
         identical(1, 1)),
    case("names with bytes that are no UTF-8 in a tree", args=["a", "b"],
         files={"a/\udcff\udcfe": "ff", "b/\udcff\udcfe": "ff", "a/-x y": "x",
                "b/-x y": "x"}, platforms=("posix",),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("-x y", "-x y") +
         progress("1 B") + identical(1, 2) + comparing("\xff\xfe", "\xff\xfe") +
         progress("2 B") + identical(2, 2) +
         "2 files with a total of 3 B compared within {SECS} seconds.\n"
         "{~(?:Average transfer speed over all files \\(without browsing\\): "
         "\\d+\\.\\d KB/sec\\n)?~}File compares successfully completed at {ANY}.\n"),

    # Output that cannot be delivered: whatever the comparison found, the run
    # says so on standard error and fails, unless the broken pipe ends it.
    # (Under Wine a failing run waits some seconds in its warning beep, so the
    # failing forms run natively only.)
    case("output into a closed pipe ends the program by the broken pipe",
         args=["one", "two"], files=PAIR, platforms=("posix",), stdout_closed=True, code=-13),
    case("output into a closed pipe that does not end the program: identical",
         args=["one", "two"], files=PAIR, stdout_closed=True, sigpipe="ignore",
         stderr=LOST, code=1),
    case("output into a closed pipe that does not end the program: different",
         args=["one", "two"], files={"one": "1", "two": "2"}, stdout_closed=True,
         sigpipe="ignore", stderr=LOST, code=1, platforms=("posix",)),
    # Wine takes the broken pipe for a failed write whatever the signal's disposition.
    case("output into a closed pipe of the Windows program", args=["one", "two"], files=PAIR,
         stdout_closed=True, stderr=LOST, code=1, platforms=("win",)),
    case("output into a full device: identical", args=["one", "two"], files=PAIR,
         stdout_to="/dev/full", stderr=LOST, code=1),
    case("output into a full device: different", args=["one", "two"],
         files={"one": "1", "two": "2"}, stdout_to="/dev/full", stderr=LOST, code=1,
         platforms=("posix",)),
    case("output into a full device: a verified tree", args=["a", "b"], files=TREE,
         stdout_to="/dev/full", stderr=LOST, code=1, platforms=("posix",)),
    case("--help into a full device", args=["--help"], stdout_to="/dev/full", stderr=LOST,
         code=1),

    # Files that change between the listing and the reading. Into a pipe the
    # progress text is written every 250 ms; the program is held in such a
    # write while it reads a big pair (in a tree: its first pair), and the file
    # changes then. They hold one pair at a time (--jobs=1): with pairs
    # compared at once, a later pair may be read before the change.
    case("a second file that shrinks after its size was taken is a read error",
         args=["--jobs=1", "one", "two"], platforms=("posix",), setup=big(b"", b"", HOLD),
         tmpdir=FAST_TMP, skip=need_sparse(2 * HOLD), timeout=120,
         midway=("stdout", held_after_browsing, shrink("two")),
         stdout=single(LATER_PROGRESS + 'Error reading "two"\n' + AFTER_ERROR_AT +
                       NOT_IDENTICAL), code=1),
    case("a first file that shrinks after its size was taken is a read error",
         args=["--jobs=1", "one", "two"], platforms=("posix",), setup=big(b"", b"", HOLD),
         tmpdir=FAST_TMP, skip=need_sparse(2 * HOLD), timeout=120,
         midway=("stdout", held_after_browsing, shrink("one")),
         stdout=single(LATER_PROGRESS + 'Error reading "one"\n' + AFTER_ERROR_AT +
                       NOT_IDENTICAL), code=1),
    case("a listed file that is gone when its turn comes is an open error",
         args=["--jobs=1", "a", "b"], files={"a/y": "y", "b/y": "y"}, platforms=("posix",),
         setup=big_in_trees, tmpdir=FAST_TMP, skip=need_sparse(2 * HOLD), timeout=120,
         midway=("stdout", held_after_tree_browsing, vanish("a/y")),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") +
         progress("16{TS}384.0 MB") + identical(1, 2) + comparing("y", "y") +
         'File 1 open error "a{S}y"\n' + NOT_IDENTICAL, code=1),
] + [
    # The files of a folder are opened through the folder as it was opened at
    # its first file: renamed, or replaced by another, after that, it is still
    # the folder whose files are read.
    case("a folder %s while its first file is compared: its next file is read from "
         "the folder as it was" % what,
         args=["--jobs=1", "a", "b"], files={"a/y": "same", "b/y": "same"}, platforms=("posix",),
         setup=big_in_trees, tmpdir=FAST_TMP, skip=need_sparse(2 * HOLD), timeout=120,
         midway=("stdout", held_after_tree_browsing, move_folder("a", "old", replacement)),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") +
         progress("16{TS}384.0 MB") + identical(1, 2) + comparing("y", "y") + progress("4 B") +
         identical(2, 2) + closing(2, "16{TS}384.0 MB"))
    for what, replacement in (("renamed", None),
                              ("replaced by another", {"y": b"diff", "x": b""}))
]

# Folders of the first tree that cannot be read fail the run as a file that
# cannot be opened, named by the folder; the files of other folders are
# compared first.
LONG_DIR = "a/" + "x" * 100 + "/" + "y" * 100 + "/" + "z" * 60 + "/"
# In a working folder Z:\tmp\e2e-XXXXXXXX, a folder whose full form is 257
# characters long: the folder itself is in reach, the listing of its
# entries ("\*.*" after it) is not.
TOP_NEAR_LIMIT = "top/" + "q" * 200 + "/" + "r" * 32


def with_mode(path, mode):
    def setup(folder, plat):
        os.chmod(os.path.join(folder, path), mode)
    return setup


def working_folder_of(length):
    """A setup= function for cases whose paths are measured against the
    length of the working folder."""
    def setup(folder, plat):
        if len(folder) != length:
            raise RuntimeError("working folder %s is not %d long" % (folder, length))
    return setup
CASES += [
    case("a subfolder that may not be read fails the run",
         args=["a", "b"], files={"a/x": "xx", "b/x": "xx", "a/sub/s": "s", "b/sub/s": "s"},
         platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=unreadable("a/sub"),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         comparing("x", "x") + progress("2 B") + identical(1, 2) +
         comparing("sub/", "sub/") + 'File 1 open error "a/sub/"\n' + NOT_IDENTICAL, code=1),
    case("a first folder that may not be read fails the run",
         args=["a", "b"], files={"a/x": "xx", "b/x": "xx"}, platforms=("posix",),
         user=NOBODY, skip=need_setpriv, setup=unreadable("a"),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("a/", "b/") +
         'File 1 open error "a/"\n' + NOT_IDENTICAL, code=1),
    # Only the folder of a pattern may be missing: the pattern matches nothing.
    case("a pattern in a folder that does not exist ends with 0", args=["no{S}*.txt", "b"],
         stdout=BANNER + browsing([(top("no"), 0)])),
    # A folder whose names can be read but not looked at (no search
    # permission): each of its files fails as a file that cannot be opened.
    case("a first folder whose names can be read but not looked at fails the run",
         args=["a", "b"], files={"a/x": "xx", "b/x": "xx"}, platforms=("posix",),
         user=NOBODY, skip=need_setpriv, setup=with_mode("a", 0o444),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") +
         'File 1 open error "a/x"\n' + NOT_IDENTICAL, code=1),
    case("a subfolder whose names can be read but not looked at fails the run",
         args=["a", "b"], files={"a/sub/x": "xx", "b/sub/x": "xx"}, platforms=("posix",),
         user=NOBODY, skip=need_setpriv, setup=with_mode("a/sub", 0o444),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 0)]) +
         comparing("x", "x") + 'File 1 open error "a/sub/x"\n' + NOT_IDENTICAL, code=1),
    case("a single file in a working folder that may not be listed: an open error of the "
         "folder", args=["one", "two"], files=PAIR, platforms=("posix",), user=NOBODY,
         skip=need_setpriv, setup=with_mode(".", 0o111),
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("", "") +
         'File 1 open error "./"\n' + NOT_IDENTICAL, code=1),
    case("a first folder whose listing would pass the platform's path limit in its full "
         "form fails the run", args=[TOP_NEAR_LIMIT.replace("/", "{S}"), "b"],
         files={TOP_NEAR_LIMIT + "/f": "f", "b/f": "f"}, platforms=("win",), tmpdir="/tmp",
         setup=working_folder_of(len("/tmp/e2e-12345678")),
         stdout=BANNER + "{~[^\\n]*\\r~}" + comparing("", "") + 'File 1 open error "' +
         TOP_NEAR_LIMIT.replace("/", "{S}") + '{S}"\n' + NOT_IDENTICAL, code=1),
    case("a subfolder whose listing would pass the platform's path limit fails the run",
         args=["a", "b"], files={"a/f": "f", "b/f": "f", LONG_DIR + "g": "g"},
         platforms=("win",),
         stdout=BANNER + "{~(?:[^\\r\\n]*\\r)+~}" + comparing("f", "f") + progress("1 B") +
         identical(1, 2) + comparing("", "") + 'File 1 open error "' +
         LONG_DIR.replace("/", "{S}") + '"\n' + NOT_IDENTICAL, code=1),
]

# A file given relative to the working folder Z:\tmp\e2e-XXXXXXXX whose full
# form is one short of the platform's limit, or at it: short as written, its
# full form decides.
def name_to_full_length(length):
    return "n" * (length - len("Z:/tmp/e2e-12345678/a/"))


CASES += [
    case("a listed file whose full form is %d characters: %s" % (length, what),
         args=["a", "b"], files={"a/" + name_to_full_length(length): "f",
                                 "b/" + name_to_full_length(length): "f"},
         platforms=("win",), tmpdir="/tmp", setup=working_folder_of(len("/tmp/e2e-12345678")),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("", "") + tail, code=code)
    for length, what, tail, code in (
        (259, "compared", progress("1 B") + identical(1, 1), 0),
        (260, "an open error", 'File 1 open error "a{S}' + name_to_full_length(260) + '"\n' +
         NOT_IDENTICAL, 1))
]

LONG_PARTNER = "b/" + "y" * 200 + "/" + "z" * 70
CASES += [
    case("a second path beyond the platform's limit is an open error of file 2, though "
         "the file is there", args=["one", LONG_PARTNER.replace("/", "{S}")],
         files={"one": "x", LONG_PARTNER: "x"}, platforms=("win",),
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "{ANY}") +
         '\nFile 2 open error "' + LONG_PARTNER.replace("/", "{S}") + '"\n' + NOT_IDENTICAL,
         code=1),
    # Written with "/", it is shortened at those separators all the same.
    case("a second path beyond the platform's limit written with / is shortened at its "
         "separators", args=["one", LONG_PARTNER], files={"one": "x", LONG_PARTNER: "x"},
         platforms=("win",),
         stdout=BANNER + browsing([(HERE, 0)]) + 'Comparing "{~[^"\\n]*~}one" and "b\\..\\' +
         "z" * 70 + '"\n' +
         '\nFile 2 open error "' + LONG_PARTNER + '"\n' + NOT_IDENTICAL, code=1),
]

# Windows: a name that reaches a device instead of a disk file (a reserved
# name in any folder, with any extension, trailing blanks or dots) names no
# file. Under Wine a file made with such a name leads to the device exactly as
# on Windows; it is never read (a serial port would never end), in a tree or
# as either path (where a file of that name is there for POSIX), and the run
# fails as on a file that cannot be opened.
DEVICE_NAMES = ["NUL", "nul.txt", "nul.tar.gz", "nul ", "aux.", "aux.c", "AUX", "COM1", "CON",
                "PRN", "LPT1", "CONIN$"]


def shown(name):
    """A name for a case's title: trailing blanks and dots spelt out."""
    if name.endswith(" "):
        return name.rstrip() + " with a trailing blank"
    if name.endswith("."):
        return name.rstrip(".") + " with a trailing dot"
    return name


CASES += [
    case("a file of the first tree named %s reaches a device: an open error" % shown(name),
         args=["a", "b"], files={"a/" + name: "1", "b/" + name: "2"}, platforms=("win",),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("", "") +
         'File 1 open error "a{S}' + name + '"\n' + NOT_IDENTICAL, code=1)
    for name in DEVICE_NAMES
] + [
    case("a file named NUL.txt in a subfolder reaches a device: an open error",
         args=["a", "b"], files={"a/sub/NUL.txt": "1", "b/sub/NUL.txt": "2"},
         platforms=("win",),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 0)]) + comparing("", "") +
         'File 1 open error "a{S}sub{S}NUL.txt"\n' + NOT_IDENTICAL, code=1),
] + [
    case("a first path %s names no file" % name, args=[name, "one"],
         files={"one": "x", name: "x"},
         platforms=("win",),
         stdout=BANNER + 'File 1 open error "' + name + '"\n', code=1)
    for name in ("NUL", "COM1", "CON", "CONIN$", "sub{S}nul.txt", "aux.c")
] + [
    case("a second path %s reaches a device: an open error of file 2" % shown(name),
         args=["one", name], files={"one": "abc", name: "abc"}, platforms=("win",),
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "") +
         '\nFile 2 open error "' + name + '"\n' + NOT_IDENTICAL, code=1)
    for name in ("NUL", "AUX", "COM1", "LPT1", "CONOUT$", "sub{S}nul.txt", "nul ")
]
