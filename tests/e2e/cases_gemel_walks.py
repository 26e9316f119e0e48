"""gemel's walks as people verify trees with them: names left out of both
trees (--exclude, --exclude-from), every pair compared before the run fails
(--keep-going), and what only the copy holds (--extra)."""
from run_cases import case
from cases_gemel_frame import (BANNER, HERE, NOT_IDENTICAL, browsing, closing, comparing,
                               identical, progress)
from faults import NOBODY, need_setpriv, unreadable

TRY = "Try 'gemel --help'.\n"


def top(*parts):
    return "{TMP}{S}" + "".join(p + "{S}" for p in parts)


def tree(first, second):
    out = {"a/" + k: v for k, v in first.items()}
    out.update({"b/" + k: v for k, v in second.items()})
    return out


def same(files):
    return tree(files, files)


def pair(name, size, i, n):
    """An identical pair, named by its path under both trees."""
    return comparing(name, name) + progress(size) + identical(i, n)


def totals(n, size):
    """The totals of a run that failed: no eject and no finishing line."""
    return ("%d files with a total of %s compared within {SECS} seconds.\n" % (n, size) +
            "{~(?:Average transfer speed over all files \\(without browsing\\): "
            "\\d+\\.\\d KB/sec\\n)?~}")


def failed(failures, checked):
    return "%d of %d files differ or could not be read.\n" % (failures, checked)


def excluded(files, dirs):
    return "Excluded: %d files, %d directories.\n" % (files, dirs)


def only(path):
    return 'Only in copy: "{TMP}{S}' + path + '"\n'


def refused(name, args, message, **kw):
    return case(name, args=args, stderr=message + "\n" + TRY, code=1, **kw)


def mismatch(name, word1, word2):
    """A data difference in the first word of a pair of 2-byte files."""
    return (comparing(name, name) + "File Size: 2 B, 0 % complete (0.0 KB/sec)\r" +
            "\nData mismatch error at long index: 0\n$%s | $%s\n" % (word1, word2) +
            NOT_IDENTICAL)


def size_mismatch(name):
    return comparing(name, name) + "File size mismatch: 2 B <> 3 B\n" + NOT_IDENTICAL


def open1(name, shown=None):
    """File 1 cannot be opened; shown: the tail of its name in the Comparing
    line (a name that reaches a device is shown as the device)."""
    tail = name if shown is None else shown
    return comparing(tail, tail) + 'File 1 open error "a{S}' + name + '"\n' + NOT_IDENTICAL


def open2(name):
    return comparing(name, name) + '\nFile 2 open error "b{S}' + name + '"\n' + NOT_IDENTICAL


SOURCE = {"x": "xx", "y.o": "o", ".git/obj": "1", "sub/z": "zz"}
COPY = {"x": "xx", "y.o": "p", ".git/obj": "2", "sub/z": "zz"}

EXCLUDE = [
    case("--exclude leaves out a directory and the files that match in both trees",
         args=["a", "b", "--exclude=.git", "--exclude", "*.o"], files=tree(SOURCE, COPY),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         pair("x", "2 B", 1, 2) + pair("sub{S}z", "2 B", 2, 2) + excluded(1, 1) +
         closing(2, "4 B")),
    case("a pattern that matches a directory of the first tree only",
         args=["a", "b", "--exclude=build"],
         files=tree({"x": "xx", "build/out": "1"}, {"x": "xx"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 1) + excluded(0, 1)),
    case("a pattern that matches a directory of the copy only: not an extra",
         args=["a", "b", "--extra", "--exclude=build"],
         files=tree({"x": "xx", "y": "yy"}, {"x": "xx", "y": "yy", "build/out": "1"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 2) +
         pair("y", "2 B", 2, 2) + closing(2, "4 B")),
    case("both trees left out at once: nothing is compared",
         args=["a", "b", "--extra", "--exclude=*"],
         files=tree({"x": "xx", "d/y": "y"}, {"x": "xy", "d/y": "z", "new": "n"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + excluded(1, 1)),
    case("the start directories are no entries of a walk: never left out",
         args=["a", "b", "--exclude=a", "--exclude=b"], files=same({"x": "xx", "a/y": "y"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 1) + excluded(0, 1)),
    case("--exclude-from: one pattern a line, empty lines and CRs ignored",
         args=["--exclude-from", "ex.txt", "a", "b"],
         files={**tree(SOURCE, COPY), "ex.txt": "*.o\r\n\r\n\n.git\r\nsu?"},
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 1) + excluded(1, 2)),
    case("an empty exclusion file leaves out nothing",
         args=["--exclude-from=ex.txt", "a", "b"], files={**same({"x": "xx"}), "ex.txt": ""},
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 1)),
    case("patterns of the command line and of a file together",
         args=["--exclude-from=ex.txt", "a", "b", "--exclude=x"],
         files={**same({"x": "xx", "y": "yy", "z": "zz"}), "ex.txt": "y\n"},
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("z", "2 B", 1, 1) + excluded(2, 0)),
    case("a wildcard run leaves out what its pattern found",
         args=["a{S}*.txt", "b{S}", "--exclude=x*"],
         files=same({"x.txt": "x", "y.txt": "yy", "z.dat": "z"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("y.txt", "2 B", 1, 1) +
         excluded(1, 0)),
    case("the files of a single pair are never left out", args=["one", "two", "--exclude=*"],
         files={"one": "12", "two": "12"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") + progress("2 B") +
         identical(1, 1)),
    case("the Excluded line comes before the end of a run that fails",
         args=["a", "b", "--exclude=.git"], files=tree({"x": "xx", ".git/o": "1"},
                                                       {"x": "xy", ".git/o": "2"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") +
         "File Size: 2 B, 0 % complete (0.0 KB/sec)\r" +
         "\nData mismatch error at long index: 0\n$00007878 | $00007978\n" + excluded(0, 1) +
         NOT_IDENTICAL, code=1),
    # The platform's own rules: case-blind, "*.*" for every name, on Windows.
    case("Windows matches names without regard to case", platforms=("win",),
         args=["a", "b", "--exclude=*.TXT", "--exclude=make*"],
         files=same({"r.txt": "r", "Makefile": "m", "Sub/s": "s"}),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "Sub"), 0)]) +
         pair("Sub{S}s", "1 B", 1, 1) + excluded(2, 0)),
    case("on Windows *.* matches every name, with or without a full stop", platforms=("win",),
         args=["a", "b", "--exclude=*.*"], files=same({"r.txt": "r", "Makefile": "m", "d/s": "s"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + excluded(2, 1)),
    case("POSIX matches names as they are written", platforms=("posix",),
         args=["a", "b", "--exclude=*.TXT", "--exclude=*.*", "--exclude=[s]"],
         files=same({"R.TXT": "r", "r.txt": "r", "Makefile": "mm", "[s]": "s", "s": "s"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("Makefile", "2 B", 1, 2) +
         pair("s", "1 B", 2, 2) + excluded(3, 0) + closing(2, "3 B")),
    case("a backslash is a name character on POSIX", platforms=("posix",),
         args=["a", "b", "--exclude=x\\y"], files=same({"x\\y": "1", "z": "2"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("z", "1 B", 1, 1) + excluded(1, 0)),

    # Errors, on standard error before anything is compared.
    refused("a pattern that holds a separator", ["a", "b", "--exclude=sub{S}x"],
            "--exclude takes a name, not a path: sub{S}x", files=same({"x": "x"})),
    refused("a slash separates names on Windows too", ["--exclude=sub/x", "a", "b"],
            "--exclude takes a name, not a path: sub/x", platforms=("win",)),
    refused("a pattern of an exclusion file that holds a separator",
            ["--exclude-from=ex.txt", "a", "b"], "--exclude takes a name, not a path: d/x",
            files={**same({"x": "x"}), "ex.txt": "ok\nd/x\r\n"}),
    refused("an exclusion file that does not exist", ["--exclude-from=nope.txt", "a", "b"],
            'Exclusion file open error "nope.txt"', files=same({"x": "x"})),
    refused("an exclusion file that is a folder", ["--exclude-from=d", "a", "b"],
            'Exclusion file open error "d"', files={"d/": None}),
    refused("an exclusion file that may not be read", ["--exclude-from=ex.txt", "a", "b"],
            'Exclusion file open error "ex.txt"', files={**same({"x": "x"}), "ex.txt": "x\n"},
            platforms=("posix",), user=NOBODY, skip=need_setpriv, setup=unreadable("ex.txt")),
    refused("the first bad source counts", ["--exclude-from=nope", "--exclude=a{S}b"],
            'Exclusion file open error "nope"'),
    refused("--exclude without its value", ["a", "b", "--exclude"],
            "option '--exclude' requires a value"),
    refused("--exclude-from without its value", ["--exclude-from"],
            "option '--exclude-from' requires a value"),
    refused("a prefix of both exclusion options", ["--exc=x", "a", "b"],
            "option '--exc=x' is ambiguous"),
    case("a prefix of --exclude-from and a value that begins with a dash",
         args=["--exclude-f", "-ex", "a", "b"], files={**same({"x": "xx", "y": "y"}), "-ex": "y"},
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 1) + excluded(1, 0)),
]

KEEP_GOING = [
    case("--keep-going on a clean run ends as before", args=["a", "b", "--keep-going"],
         files=same({"x": "xx", "y": "yy"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x", "2 B", 1, 2) +
         pair("y", "2 B", 2, 2) + closing(2, "4 B")),
    case("--keep-going through every kind of failure", platforms=("posix",),
         args=["--keep", "a", "b"], user=NOBODY, skip=need_setpriv,
         files=tree({"d": "xx", "f": "ff", "m": "mm", "ok": "ok", "s": "ss", "sub/t": "t"},
                    {"d": "xy", "f": "ff", "ok": "ok", "s": "sss", "sub/t": "t"}),
         setup=unreadable("a/f", "a/sub"),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 5)]) +
         mismatch("d", "00007878", "00007978") + open1("f") + open2("m") +
         pair("ok", "2 B", 4, 6) + size_mismatch("s") +
         comparing("sub/", "sub/") + 'File 1 open error "a/sub/"\n' + NOT_IDENTICAL +
         totals(6, "2 B") + failed(5, 6), code=1),
    case("--keep-going through every kind of failure", platforms=("win",),
         args=["--keep", "a", "b"],
         files=tree({"d": "xx", "m": "mm", "nul.txt": "n", "ok": "ok", "s": "ss"},
                    {"d": "xy", "nul.txt": "n", "ok": "ok", "s": "sss"}),
         stdout=BANNER + browsing([(top("a"), 0)]) +
         mismatch("d", "00007878", "00007978") + open2("m") + open1("nul.txt", "") +
         pair("ok", "2 B", 4, 5) + size_mismatch("s") + totals(5, "2 B") + failed(4, 5),
         code=1),
    case("--keep-going: a second file that may not be read", platforms=("posix",),
         args=["--keep-going", "a", "b"], user=NOBODY, skip=need_setpriv,
         files=same({"x": "xx", "y": "yy"}), setup=unreadable("b/x"),
         stdout=BANNER + browsing([(top("a"), 0)]) + open2("x") + pair("y", "2 B", 2, 2) +
         totals(2, "2 B") + failed(1, 2), code=1),
    case("--keep-going with one listed file: no totals, the count at the end",
         args=["a", "b", "--keep-going", "--exclude=*.o"],
         files=tree({"x": "xx", "y.o": "1"}, {"x": "xxx"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + size_mismatch("x") + excluded(1, 0) +
         failed(1, 1), code=1),
]

EXTRA_FILES = tree({"x": "xx", "sub/y": "yy"},
                   {"x": "xx", "sub/y": "yy", "sub/new": "n", "newdir/z": "z", "zz": "z"})

EXTRA = [
    case("--extra: the first entry only in the copy ends the run",
         args=["a", "b", "--extra"], files=EXTRA_FILES,
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         pair("x", "2 B", 1, 2) + pair("sub{S}y", "2 B", 2, 2) + only("b{S}newdir{S}") +
         NOT_IDENTICAL, code=1),
    case("--extra with --keep-going: every entry only in the copy, a directory once",
         args=["a", "b", "--extra", "--keep-going"], files=EXTRA_FILES,
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         pair("x", "2 B", 1, 2) + pair("sub{S}y", "2 B", 2, 2) + only("b{S}newdir{S}") +
         only("b{S}zz") + only("b{S}sub{S}new") + totals(2, "4 B") + failed(3, 5), code=1),
    case("--extra with exclusions: what they match is no extra",
         args=["a", "b", "--extra", "--keep-going", "--exclude=new*", "--exclude=y"],
         files=EXTRA_FILES,
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         pair("x", "2 B", 1, 1) + only("b{S}zz") + excluded(1, 0) + failed(1, 2), code=1),
    case("--extra with --keep-going after a failing pair",
         args=["a", "b", "--extra", "--keep-going"],
         files=tree({"x": "xx", "y": "yy"}, {"x": "xxx", "y": "yy", "w": "w"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + size_mismatch("x") +
         pair("y", "2 B", 2, 2) + only("b{S}w") + totals(2, "2 B") + failed(2, 3), code=1),
    case("--extra on trees that hold the same entries ends as before",
         args=["a", "b", "--extra"], files=same({"x": "xx", "d/y": "yy", "e/": None}),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "d"), 1), (top("a", "e"), 2)]) +
         pair("x", "2 B", 1, 2) + pair("d{S}y", "2 B", 2, 2) + closing(2, "4 B")),
    case("--extra: a file where the first tree has a directory, and the other way",
         args=["a", "b", "--extra", "--keep-going"],
         files=tree({"d/x": "x", "f": "f"}, {"d": "d", "f/x": "x"}),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "d"), 1)]) + open2("f") +
         comparing("d{S}x", "d{S}x") + '\nFile 2 open error "b{S}d{S}x"\n' + NOT_IDENTICAL +
         only("b{S}d") + only("b{S}f{S}") + totals(2, "0 B") + failed(4, 4), code=1),
    case("--extra in a wildcard run: the copy's entries that the pattern finds",
         args=["a{S}*.txt", "b{S}", "--extra"],
         files=tree({"x.txt": "x"}, {"x.txt": "x", "y.txt": "y", "z.dat": "z"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pair("x.txt", "1 B", 1, 1) +
         only("b{S}y.txt") + NOT_IDENTICAL, code=1),
    case("--extra does nothing in a run of one file pair", args=["a{S}x", "b{S}x", "--extra"],
         files=tree({"x": "xx"}, {"x": "xx", "w": "w"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") + progress("2 B") +
         identical(1, 1)),
    case("--extra: a folder of the copy that may not be read", platforms=("posix",),
         args=["a", "b", "--extra", "--keep-going"], user=NOBODY, skip=need_setpriv,
         files=tree({"x": "xx", "sub/": None}, {"x": "xx", "sub/y": "y"}),
         setup=unreadable("b/sub"),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         pair("x", "2 B", 1, 1) + 'File 2 open error "b/sub/"\n' + failed(1, 2), code=1),
]

CASES = EXCLUDE + KEEP_GOING + EXTRA
