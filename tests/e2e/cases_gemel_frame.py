"""gemel's program frame: banner, usage screen, arguments, single-file runs, exit codes.

The helpers below build the expected texts; the other gemel tables use them too.
"""
from run_cases import case

BANNER = "\nMarlin File Compare R2002.0304\n\n"

USAGE_HEAD = """\
Gemel is a file compare utility that compares two complete subdirectories
or drives including all subdirectories. It also measures the time and shows
the data transfer rate.

Usage:   Gemel <path1> <path2>
"""
USAGE_PATHS = {
    "win": """\
  <path1> and <path2> are fully qualified path names. UNC allowed.
  Use trailing backslashes ('\\') to indicate directories.
Example: Gemel c:\\xyz\\ d:\\xyz1\\
  This compares recursively all files c:\\xyz with all files in d:\\xyz1
""",
    "posix": """\
  <path1> and <path2> are path names.
  Use trailing slashes ('/') to indicate directories.
Example: Gemel /xyz/ /mnt/xyz1/
  This compares recursively all files /xyz with all files in /mnt/xyz1
""",
}
USAGE_TAIL = """\

Gemel halts on data mismatch or read errors and returns ErrorCode 1 for
batch or Make-file handling.
"""
SCREEN = {p: BANNER + USAGE_HEAD + USAGE_PATHS[p] + USAGE_TAIL for p in USAGE_PATHS}
LONG = """\

Long options (a prefix of a name that begins no other name will do):
  --exclude=PATTERN     Leave out the entries of both trees that match.
  --exclude-from=FILE   The same for each pattern of FILE, one a line.
  --keep-going          Compare every pair; fail at the end if any failed.
  --extra               Also report what only the copy holds, as failures.
  --jobs=N              Compare up to N pairs at once (1 to 1024, or auto).
  --help                Display this text and end.
  --version             Display the version and the licence, and end.
  --                    End the options; later arguments are paths.
"""
BUGS = {"posix": "\nReport bugs on the issue tracker of the quibble and gemel project.\n",
        "win": ""}
# What --help writes: the usage screen without its key prompt, then the long
# options; and the usage screen with its key prompt.
HELP = {p: SCREEN[p] + LONG + BUGS[p] for p in SCREEN}
USAGE = {p: SCREEN[p] + "\nPress any key to quit Marlin Gemel.\n" for p in SCREEN}
VERSION = "gemel 2002.0304\nFree software under the MIT licence.\n"


def on_each(name, stdout, **kw):
    """The case on each platform, with that platform's text (stdout by platform)."""
    return [case(name, stdout=stdout[p], platforms=(p,), **kw) for p in ("posix", "win")]


RATE = r"{~\d[\d,]*\.\d~}"  # a rate with one decimal (digit groups allowed)
WIDE = r"{~(?=[^\r\n]{79}\r)~}"  # the status line that follows is 79 wide
PAD = r"{~ *~}"


def padded(text):
    """A status line padded to 79 columns, then a carriage return and a line end."""
    return WIDE + text + PAD + "\r\n"


def browsing(dirs_and_counts):
    """The browsing lines: (directory as the program shows it, files found so far)."""
    return "".join(WIDE + "Browsing " + d + " (%s)" % n + PAD + "\r"
                   for d, n in dirs_and_counts)


def comparing(tail1, tail2):
    """The "Comparing" line; both names end with the given tails."""
    return ('Comparing "{~[^"\\n]*~}' + tail1 + '" and "{~[^"\\n]*~}' + tail2 + '"\n')


def progress(size):
    """Progress of a pair of files that are not empty, up to its final line."""
    return ("File Size: " + size + ", 0 % complete (0.0 KB/sec)\r"
            "{~(?:File Size: [^\\r\\n]*\\r)*~}"
            "100 % (" + RATE + " KB/sec)\r")


def identical(i, n):
    """The verdict line of pair i of n, with its empty line."""
    if n == 1:
        return padded("Files identical (" + RATE + " KB/sec).") + "\n"
    return padded("Files identical (file #%d of %d, " % (i, n) + RATE + " KB/sec).") + "\n"


NOT_IDENTICAL = padded("*********** Files are NOT identical! ***********") + "\n\n"


def closing(n, size):
    return ("%d files with a total of %s compared within {SECS} seconds.\n" % (n, size) +
            "{~(?:Average transfer speed over all files \\(without browsing\\): "
            "\\d+\\.\\d KB/sec\\n)?~}"
            "File compares successfully completed at {ANY}.\n")


HERE = "{TMP}{S}"  # the working folder, as a browsing line shows it

CASES = [
    *on_each("no argument: the usage screen; without a console no key wait", USAGE, code=1),
    *on_each("one argument: the usage screen", USAGE, args=["a"], code=1),
    *on_each("standard input from a pipe is no console either", USAGE, args=["a"],
             stdin=b"x\n", code=1),
    # --help and --version: long options, wherever they stand; the first one counts.
    *on_each("--help: the usage text without the key prompt, the long options", HELP,
             args=["--help"]),
    *on_each("--help after the paths", HELP, args=["a", "b", "--help", "--version"]),
    case("--version: name and release stamp, then the licence", args=["--version"],
         stdout=VERSION),
    case("--version before --help", args=["--version", "--help"], stdout=VERSION),
    case("a longer name is an unknown option: --helpx", args=["--helpx", "b"],
         stderr="unknown option '--helpx'\nTry 'gemel --help'.\n", code=1),
    case("one dash begins a path: -help", args=["-help", "b"],
         stdout=BANNER + 'File 1 open error "-help"\n', code=1),
    case("a single identical pair: one verdict, no totals",
         args=["one.txt", "two.txt"], files={"one.txt": "same\n", "two.txt": "same\n"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one.txt", "two.txt") +
         progress("5 B") + identical(1, 1)),
    case("a single pair of empty files: no progress and no final percentage",
         args=["one", "two"], files={"one": "", "two": ""},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") + identical(1, 1)),
    case("the second file missing: empty line, open error, NOT identical block",
         args=["one.txt", "gone.txt"], files={"one.txt": "x"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one.txt", "gone.txt") +
         '\nFile 2 open error "gone.txt"\n' + NOT_IDENTICAL, code=1),
    case("the second path names a directory: an open error of file 2",
         args=["one.txt", "d"], files={"one.txt": "x", "d/": None},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one.txt", "d") +
         '\nFile 2 open error "d"\n' + NOT_IDENTICAL, code=1),
    case("a first path that names nothing", args=["nothing.txt", "b"],
         stdout=BANNER + 'File 1 open error "nothing.txt"\n', code=1),
    case("a first path in a folder that does not exist", args=["no{S}such{S}x", "b"],
         stdout=BANNER + 'File 1 open error "no{S}such{S}x"\n', code=1),
    case("a wildcard that matches nothing ends with 0", args=["d{S}*.zzz", "e"],
         files={"d/a.txt": "x"}, stdout=BANNER + browsing([("{TMP}{S}d{S}", 0)])),
    case("an empty directory ends with 0", args=["d", "e"], files={"d/": None},
         stdout=BANNER + browsing([("{TMP}{S}d{S}", 0)])),
    case("names with blanks given as one argument each",
         args=["my file.txt", "copy of it.txt"],
         files={"my file.txt": "abc", "copy of it.txt": "abc"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("my file.txt", "copy of it.txt") +
         progress("3 B") + identical(1, 1)),
    case("names with blanks split into words are rebuilt from the words",
         args=["my", "file.txt", "copy", "of", "it.txt"],
         files={"my file.txt": "abc", "copy of it.txt": "abc"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("my file.txt", "copy of it.txt") +
         progress("3 B") + identical(1, 1)),
    case("rebuilt words: a second path that is found nowhere stays empty",
         args=["my", "file.txt", "no", "such"], files={"my file.txt": "abc"},
         stdout=BANNER + browsing([(HERE, 0)]) +
         'Comparing "{~[^"\\n]*~}my file.txt" and ""\n' +
         '\nFile 2 open error ""\n' + NOT_IDENTICAL, code=1),
    case("rebuilt words: a first path that is found nowhere",
         args=["no", "such", "file"],
         stdout=BANNER + 'File 1 open error ""\n', code=1),
    case("rebuilt words never find a directory", args=["my", "dir", "x"],
         files={"my dir/a": "x"}, stdout=BANNER + 'File 1 open error ""\n', code=1),
    case("two identical files in a tree: verdicts, totals and the finishing line",
         args=["a", "b"], files={"a/x": "12345", "a/y": "1234567", "b/x": "12345",
                                 "b/y": "1234567"},
         stdout=BANNER + browsing([("{TMP}{S}a{S}", 0)]) +
         comparing("x", "x") + progress("5 B") + identical(1, 2) +
         comparing("y", "y") + progress("7 B") + identical(2, 2) + closing(2, "12 B")),
    case("the first path with a trailing separator behaves alike",
         args=["a{S}", "b"], files={"a/x": "12345", "a/y": "1", "b/x": "12345", "b/y": "1"},
         stdout=BANNER + browsing([("{TMP}{S}a{S}", 0)]) +
         comparing("x", "x") + progress("5 B") + identical(1, 2) +
         comparing("y", "y") + progress("1 B") + identical(2, 2) + closing(2, "6 B")),
    case("a directory run with one file writes no totals",
         args=["a", "b"], files={"a/x": "12345", "b/x": "12345"},
         stdout=BANNER + browsing([("{TMP}{S}a{S}", 0)]) +
         comparing("x", "x") + progress("5 B") + identical(1, 1)),
]

CASES += [
    case("on a terminal the usage screen waits for a fresh key; keys typed before are "
         "discarded", platforms=("posix",), tty=[(0, b"early keys"), (1.5, b"k")],
         stdout=USAGE["posix"], code=1),
    case("a function key ends the wait as well", args=["one"], platforms=("posix",),
         tty=[(1.5, b"\x1bOP")], stdout=USAGE["posix"], code=1),
    case("--help on a terminal never waits for a key", args=["--help"], platforms=("posix",),
         tty=[(0, b"")], stdout=HELP["posix"], timeout=20),
]
CASES += [
    case("Ctrl-C during the key wait ends the program with the terminal restored",
         platforms=("posix",), tty=[(0.5, b"\x03")], stdout=USAGE["posix"], code=-2),
    # Under Wine a FIFO opens as a pipe, which is no disk file.
    case("a second file that is a FIFO is an open error, not a hang",
         args=["one", "pipe"], files={"one": "x"},
         setup=lambda folder, plat: __import__("os").mkfifo(folder + "/pipe"),
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "pipe") +
         '\nFile 2 open error "pipe"\n' + NOT_IDENTICAL, code=1),
    case("a first path that is a FIFO names no file",
         args=["pipe", "one"], files={"one": "x"},
         setup=lambda folder, plat: __import__("os").mkfifo(folder + "/pipe"),
         stdout=BANNER + 'File 1 open error "pipe"\n', code=1),
]
