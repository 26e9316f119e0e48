"""Massaging options, the width, truncation warnings and verdict words."""
from run_cases import case

HEAD = "\n** comparing (1) f1 and (2) f2\n"


def time(n1, n2):
    return "\n** Time: {SECS} s    Lines in file 1: %d   file 2: %d\n" % (n1, n2)


def verdict(word):
    return "** The files are %s.\n" % word


def pair(name, a, b, args=(), stdout="", stderr="", code=0, **kw):
    return case(name, args=list(args) + ["f1", "f2"], files={"f1": a, "f2": b},
                stdout=stdout, stderr=stderr, code=code, **kw)


def chopped(line, count):
    return "quibble warning: f%s line %s: last %d char%s chopped\n" % (
        line[0], line[1], count, "" if count == 1 else "s")


CLOSING = "\nquibble warning: lines were truncated -- use {O}W%d for complete comparison\n\n"
SPACED = ("x\n  a  b\n\tc\td\n", "x\n  a b\n \tc d \n")  # equal under /B only
CASED = ("Hello\nWORLD\n", "hello\nworld\n")

CASES = [
    # Collapsing blanks and ignoring case.
    pair("/B: runs of white space are one blank", *SPACED, ["{O}Q1", "{O}B"],
         HEAD + verdict("effectively identical for the options chosen")),
    pair("without /B spacing counts", *SPACED, ["{O}Q1"],
         HEAD + "\n1.2>  a  b\n1.3>\tc\td\n2.2>  a b\n2.3> \tc d\n" +
         "** The files are significantly different (2+2 lines in 1 block)\n"),
    pair("/B keeps one blank for leading white space", "x\nabc\ny\nz\n", "x\n  abc\ny\nz\n",
         ["{O}Q1", "{O}B"],
         HEAD + "\n1.2>abc\n2.2>  abc\n" +
         "** The files are significantly different (1+1 lines in 1 block)\n"),
    pair("/B without /M shows lines as read", "x\na  b\nq\nz\nw\n", "x\na b\nr\nz\nw\n",
         ["{O}Q1", "{O}B"],
         HEAD + "\n1.3>q\n2.3>r\n" +
         "** The files are significantly different (1+1 lines in 1 block)\n"),
    pair("/B /M shows the massaged lines", "x\na \t b\nq\nz\nw\n", "x\na b\nr  s\nz\nw\n",
         ["{O}Q1", "{O}B", "{O}M"],
         HEAD + "\n1.3>q\n2.3>r s\n" +
         "** The files are significantly different (1+1 lines in 1 block)\n"),
    pair("/I folds letters", *CASED, ["{O}Q1", "{O}I"],
         HEAD + verdict("effectively identical for the options chosen")),
    pair("/I /M shows lower case", "Hello\nWORLD\nA\n", "hello\nworld\nB\n",
         ["{O}Q1", "{O}I", "{O}M"],
         HEAD + "\n1.3>a\n2.3>b\n" +
         "** The files are significantly different (1+1 lines in 1 block)\n"),
    pair("/I folds A to Z only", "x\n\xc4\n", "x\n\xe4\n", ["{O}Q1", "{O}I"],
         HEAD + "\n1.2>\xc4\n2.2>\xe4\n" +
         "** The files are significantly different (1+1 lines in 1 block)\n"),

    # Empty lines.
    pair("/E skips empty lines and counts them", "a\n\n  \nb\nc\n", "a\nb\n\n\nc\n",
         ["{O}E"], HEAD + time(5, 5) + verdict("effectively identical for the options chosen"),
         "{LOGO}\n"),
    pair("/E line numbers count the skipped lines", "1\n2\n3\n4\n\n\nx\n", "1\n2\n3\n4\ny\n",
         ["{O}Q1", "{O}E"],
         HEAD + "\n1.7>x\n2.5>y\n" +
         "** The files are significantly different (1+1 lines in 1 block)\n"),
    pair("/E with byte-identical files is still massaged", "a\nb\n", "a\nb\n",
         ["{O}Q3", "{O}E"], "identical/massaged: f1 and f2\n"),
    pair("blank lines match empty lines", "a\n   \t\nb\n", "a\n\nb\n", ["{O}Q1"],
         HEAD + verdict("identical")),

    # The width.
    pair("/W10: cut lines, warnings, the verdict and the closing warning",
         "0123456789\n0123456789A\n" + "0" * 25 + "\n", "0123456789\n0123456789B\n" + "0" * 10,
         ["{O}W10"],
         HEAD + time(3, 3) + verdict("effectively identical within the {O}W width"),
         "{LOGO}\n" + chopped("12", 1) + chopped("22", 1) + chopped("13", 15) +
         CLOSING % 25),
    pair("/W10 with a carriage return after ten characters", "0123456789\r\n", "0123456789\n",
         ["{O}W10", "{O}Q1"], HEAD + verdict("effectively identical within the {O}W width"),
         CLOSING % 11),
    pair("/W10 /B: options and width", "0123456789 \t x\n", "0123456789 y\n",
         ["{O}W10", "{O}Q1", "{O}B"],
         HEAD + verdict("effectively identical for the options and {O}W width"), CLOSING % 14),
    pair("/Q2: truncation warnings go to the log, the closing one is shown", "0123456789ab\n",
         "0123456789\n", ["{O}W10", "{O}Q2"], "",
         HEAD + verdict("effectively identical within the {O}W width") + CLOSING % 12),
    pair("/Q3 cut lines: the word is kept as spelled", "0123456789ab\n", "0123456789\n",
         ["{O}W10", "{O}Q3"], "identical/trucated: f1 and f2\n"),
    pair("/Q3 cut and massaged", "0123456789ab\n", "0123456789\n",
         ["{O}W10", "{O}Q3", "{O}I"], "identical/truncated/massaged: f1 and f2\n"),
    pair("differences beyond the width do not count", "abcdefghij-1\nz\n", "abcdefghij-2\nz\n",
         ["{O}W10", "{O}Q1"], HEAD + verdict("effectively identical within the {O}W width"),
         CLOSING % 12),
    pair("no cut line, no closing warning", "abc\n", "abc\n", ["{O}W3", "{O}Q1"],
         HEAD + verdict("identical")),
]
