"""Comparing one pair: header, blocks, time line and verdict at every quietness level."""
import os

from run_cases import case

OLD = "a\nb\nc\nd\ne\n"
NEW = "a\nx\nc\nd\ne\n"
FILES = {"old.txt": OLD, "new.txt": NEW}
HEAD = "\n** comparing (1) old.txt and (2) new.txt\n"
TIME5 = "\n** Time: {SECS} s    Lines in file 1: 5   file 2: 5\n"
DIFF11 = "** The files are significantly different (1+1 lines in 1 block)\n"
LOGO = "{LOGO}\n"


def pair(name, a, b, args=(), stdout="", stderr=LOGO, code=0, **kw):
    return case(name, args=list(args) + ["f1", "f2"], files={"f1": a, "f2": b},
                stdout=stdout, stderr=stderr, code=code, **kw)


def head():
    return "\n** comparing (1) f1 and (2) f2\n"


def lines_time(n1, n2):
    return "\n** Time: {SECS} s    Lines in file 1: %d   file 2: %d\n" % (n1, n2)


def beyond_4gib(folder, plat):
    """A first line of 4 GiB and 5 NUL bytes (a sparse file), then a short line."""
    with open(os.path.join(folder, "big"), "wb") as f:
        f.truncate((1 << 32) + 5)
        f.seek((1 << 32) + 5)
        f.write(b"\nx\n")


TEN = "".join("%d\n" % i for i in range(1, 11))

CASES = [
    # One changed line between equal ones: a block of one line from each file.
    case("traditional style at /Q0", args=["old.txt", "new.txt"], files=FILES,
         stdout=HEAD + "\n1.2>b\n2.2>x\n" + TIME5 + DIFF11, stderr=LOGO),
    case("traditional style at /Q1", args=["{O}Q1", "old.txt", "new.txt"], files=FILES,
         stdout=HEAD + "\n1.2>b\n2.2>x\n" + DIFF11),
    case("/Q2: header and verdict on standard error, blocks without empty line",
         args=["{O}Q2", "old.txt", "new.txt"], files=FILES,
         stdout="1.2>b\n2.2>x\n", stderr=HEAD + DIFF11),
    case("/Q3: one line per pair", args=["{O}Q3", "old.txt", "new.txt"], files=FILES,
         stdout="different: old.txt and new.txt\n"),
    case("/Q3 identical", args=["{O}Q3", "old.txt", "old.txt"], files=FILES,
         stdout="identical: old.txt and old.txt\n"),
    case("UNIX style", args=["{O}U", "old.txt", "new.txt"], files=FILES,
         stdout=HEAD + "2c2\n< b\n---\n> x\n" + TIME5 + DIFF11, stderr=LOGO),
    case("UNIX style at /Q1", args=["{O}U", "{O}Q1", "old.txt", "new.txt"], files=FILES,
         stdout=HEAD + "2c2\n< b\n---\n> x\n" + DIFF11),

    # Exit codes.
    case("difference under /1 ends with 1", args=["{O}1", "{O}Q3", "old.txt", "new.txt"],
         files=FILES, stdout="different: old.txt and new.txt\n", code=1),
    case("difference under /0 ends with 0", args=["{O}0", "{O}Q3", "old.txt", "new.txt"],
         files=FILES, stdout="different: old.txt and new.txt\n"),
    case("identical under /0 ends with 1", args=["{O}0", "{O}Q3", "old.txt", "old.txt"],
         files=FILES, stdout="identical: old.txt and old.txt\n", code=1),
    case("identical under /1 ends with 0", args=["{O}1", "{O}Q3", "old.txt", "old.txt"],
         files=FILES, stdout="identical: old.txt and old.txt\n"),

    # Verdicts and the counts.
    pair("identical files", "a\r\nb\n", "a\nb\r\n",
         stdout=head() + lines_time(2, 2) + "** The files are identical.\n"),
    pair("empty files", "", "", stdout=head() + lines_time(0, 0) +
         "** The files are identical.\n"),
    pair("one line, one block: no plural endings", "a\nb\n", "a\n",
         stdout=head() + "\n1.2>b\n" + lines_time(2, 1) +
         "** The files are significantly different (1+0 line in 1 block)\n"),
    pair("plural endings", "a\n1\n2\nb\nc\n3\n4\n5\nd\ne\n6\nf\ng\n",
         "a\n7\nb\nc\n8\n9\nd\ne\n10\n11\nf\ng\n",
         stdout=head() + "\n1.2>1\n1.3>2\n2.2>7\n" + "\n1.6>3\n1.7>4\n1.8>5\n2.5>8\n2.6>9\n" +
         "\n1.11>6\n2.9>10\n2.10>11\n" + lines_time(13, 12) +
         "** The files are significantly different (6+5 lines in 3 blocks)\n"),
    pair("three lines appended to file 2", "a\nb\n", "a\nb\nc\nd\ne\n",
         stdout=head() + "\n2.3>c\n2.4>d\n2.5>e\n" + lines_time(2, 5) +
         "** The files are significantly different (0+3 lines in 1 block)\n"),
    pair("a difference followed by one equal last line is one block", "a\nb\nz\n", "a\nx\nz\n",
         stdout=head() + "\n1.2>b\n1.3>z\n2.2>x\n2.3>z\n" + lines_time(3, 3) +
         "** The files are significantly different (2+2 lines in 1 block)\n"),
    pair("/L3,1: one equal pair resynchronises", "a\nb\nz\n", "a\nx\nz\n", args=["{O}L3,1"],
         stdout=head() + "\n1.2>b\n2.2>x\n" + lines_time(3, 3) + DIFF11),

    # The time line's other forms.
    pair("/A2 stops after the second block", "a\n1\nb\nc\n2\nd\ne\n3\nf\ng\n",
         "a\n4\nb\nc\n5\nd\ne\n6\nf\ng\n", args=["{O}A2"],
         stdout=head() + "\n1.2>1\n2.2>4\n\n1.5>2\n2.5>5\n" +
         "\n** Time: {SECS} s; compare stopped before end of files ({O}A option)\n" +
         "** The files are significantly different (2+2 lines in 2 blocks)\n"),
    pair("file 1 ends before file 2", "s\n", "s\n" + TEN, args=["{O}L4"],
         stdout=head() + "\n2.2>1\n2.3>2\n2.4>3\n2.5>4\n" +
         "\n** Time: {SECS} s; file 1 ended before file 2\n" +
         "** The files are significantly different (0+4 lines in 1 block)\n"),
    pair("file 2 ends before file 1", "s\n" + TEN, "s\n", args=["{O}L4"],
         stdout=head() + "\n1.2>1\n1.3>2\n1.4>3\n1.5>4\n" +
         "\n** Time: {SECS} s; file 2 ended before file 1\n" +
         "** The files are significantly different (4+0 lines in 1 block)\n"),
    pair("both windows full without a match", TEN, TEN.replace("\n", "x\n"), args=["{O}L3,1"],
         stdout=head() + "\n1.1>1\n1.2>2\n1.3>3\n2.1>1x\n2.2>2x\n2.3>3x\n" +
         "\n** Time: {SECS} s; 3 lines ({O}L) from both files with no match\n" +
         "** The files are significantly different (3+3 lines in 1 block)\n"),

    # Sizes and positions beyond 32 bits: the line after 4 GiB is read, and the
    # width that cuts nothing is shown in full.
    case("a file larger than 4 GiB", args=["{O}Q1", "big", "small"],
         files={"small": "\0" * 254 + "\ny\n"}, setup=beyond_4gib, timeout=300,
         stdout="\n** comparing (1) big and (2) small\n\n1.2>x\n2.2>y\n"
                "** The files are significantly different (1+1 lines in 1 block)\n",
         stderr="\nquibble warning: lines were truncated -- use {O}W4294967301 for complete"
                " comparison\n\n"),

    # Files that cannot be compared.
    case("first file missing", args=["nothere.txt", "old.txt"], files=FILES,
         stderr=LOGO + "quibble user alert: file 'nothere.txt' does not exist\n", code=254),
    case("second file missing", args=["old.txt", "nothere.txt"], files=FILES,
         stderr=LOGO + "quibble user alert: file 'nothere.txt' does not exist\n", code=254),
    case("unreadable file in text mode", args=["{O}Q1", "/proc/self/mem", "old.txt"],
         files=FILES, platforms=("posix",),
         stdout="\n** comparing (1) /proc/self/mem and (2) old.txt\n",
         stderr="quibble failure: read error in /proc/self/mem\n", code=254),
    case("unreadable file in binary mode", args=["{O}Q1", "{O}R", "old.txt", "/proc/self/mem"],
         files=FILES, platforms=("posix",),
         stdout="\n** comparing (1) old.txt and (2) /proc/self/mem\n",
         stderr="quibble failure: read error in /proc/self/mem\n", code=254),
    case("a lost report is a failure", args=["old.txt", "new.txt"], files=FILES,
         platforms=("posix",), stdout_to="/dev/full",
         stderr=LOGO + "quibble failure: can't write standard output\n", code=254),
]
