"""Standard input as one side of a two-file compare: the file spec "-" alone
(POSIX); where it cannot stand; read errors; "-" on Windows."""
from run_cases import case
from filesets import alert, same_pair, log_check

ONE_FILE = alert("standard input (-) can only be compared with one file")
FILES = {"f.txt": "a\nc\n", "same.txt": "a\nc\n", "d/": ""}
POSIX = ("posix",)
BIG = "".join("%d\n" % i for i in range(100000))


def stdin_case(name, args, stdout, stdin=b"a\nc\n", files=FILES, **kw):
    return case(name, args=args, files=files, stdin=stdin, stdout=stdout,
                stderr=kw.pop("stderr", "" if "{O}Q3" in args else "{LOGO}\n"),
                platforms=POSIX, **kw)


def quiet(verdict, a, b):
    return "%s: %s and %s\n" % (verdict, a, b)


CASES = [
    stdin_case("standard input first, from a pipe, in the header and the report",
               ["-", "f.txt"], stdin=b"a\nx\nc\nd\n", files={"f.txt": "a\nc\nd\n"},
               stdout="\n** comparing (1) - and (2) f.txt\n\n1.2>x\n\n** Time: {SECS} s"
                      "    Lines in file 1: 4   file 2: 3\n"
                      "** The files are significantly different (1+0 line in 1 block)\n"),
    stdin_case("standard input second, in the one-line verdict", ["{O}Q3", "f.txt", "-"],
               quiet("identical", "f.txt", "-")),
    stdin_case("standard input from a file", ["{O}Q3", "-", "f.txt"],
               quiet("identical", "-", "f.txt"), stdin=None, stdin_from="same.txt"),
    stdin_case("standard input that is empty", ["{O}Q3", "-", "f.txt"],
               quiet("different", "-", "f.txt"), stdin=b""),
    stdin_case("standard input far longer than a read block, in binary too",
               ["{O}R", "{O}W4", "{O}Q3", "-", "f.txt"], quiet("different", "-", "f.txt"),
               files={"f.txt": BIG + "END\n"}, stdin=(BIG + "end\n").encode()),
    stdin_case("a long pipe reaches its last line", ["-", "f.txt"],
               "\n** comparing (1) - and (2) f.txt\n\n1.100001>end\n2.100001>END\n"
               "\n** Time: {SECS} s    Lines in file 1: 100001   file 2: 100001\n"
               "** The files are significantly different (1+1 lines in 1 block)\n",
               files={"f.txt": BIG + "END\n"}, stdin=(BIG + "end\n").encode()),
    case("standard input on a terminal is read to its end of file",
         args=["{O}Q3", "f.txt", "-"], files=FILES, platforms=POSIX,
         tty=[(0, b"a\n"), (0.5, b"c\n"), (0.5, b"\x04")],
         stdout=quiet("identical", "f.txt", "-")),
    stdin_case("with the newer-second option standard input goes second",
               ["{O}Dlog.txt", "{O}2", "-", "f.txt"], same_pair("f.txt", "-", lines=2),
               check=log_check([
                   "quibble CF: starting with singleCompare==1",
                   "            filespecs: 2   subdirs? 0",
                   "quibble CF: single compare:", "            file spec 1 = -",
                   "            file spec 2 = f.txt", "quibble CF: comparing '-' and 'f.txt'",
                   "quibble CF: standard input is the newer file"])),
    stdin_case("with the newer-second option standard input stays second",
               ["{O}2", "{O}Q3", "f.txt", "-"], quiet("identical", "f.txt", "-")),
    stdin_case("a file named - is not read for standard input", ["{O}Q3", "-", "f.txt"],
               quiet("different", "-", "f.txt"), stdin=b"b\n",
               files={"-": "a\nc\n", "f.txt": "a\nc\n"}),
    stdin_case("a file named - is reached by its path", ["{O}Q3", "./-", "f.txt"],
               quiet("identical", "./-", "f.txt"), files={"-": "a\nc\n", "f.txt": "a\nc\n"}),
    stdin_case("a directory named - does not make the compare multiple",
               ["{O}Q3", "f.txt", "-"], quiet("identical", "f.txt", "-"),
               files={"-/": "", "f.txt": "a\nc\n"}),

    # Standard input is one side of one pair.
    *[stdin_case("standard input in a multiple compare: " + name, args, "", stderr=ONE_FILE,
                 code=255)
      for name, args in [
          ("a directory second", ["-", "d"]),
          ("subdirectories", ["{O}S", "-", "f.txt"]),
          ("a pattern first", ["*.txt", "-"]),
          ("a middle spec", ["f.txt", "-", "d"]),
      ]],
    stdin_case("standard input on both sides", ["-", "-"], "", stderr=ONE_FILE, code=255),

    # A read error is the same failure as for a file.
    *[stdin_case("a read error in standard input" + mode, opts + ["-", "f.txt"],
                 "\n** comparing (1) - and (2) f.txt\n", stdin=None, stdin_from="d",
                 stderr="{LOGO}\nquibble failure: read error in -\n", code=254)
      for mode, opts in [("", []), (", binary", ["{O}R"])]],

    # "-" alone names no file in the environment variable, nor on Windows.
    case("- alone in the environment variable is an empty option token",
         args=["{O}Q3", "f.txt", "same.txt"], env={"HVR_QUIBBLE": "-"}, files=FILES,
         stdout=quiet("identical", "f.txt", "same.txt")),
    case("on Windows - alone is an empty option token", args=["-", "f.txt"], files=FILES,
         platforms=("win",), stderr=alert("comparison requires at least two file specs"),
         code=255),
]
