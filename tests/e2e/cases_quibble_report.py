"""Difference reports: both styles, line-number formats, separators and binary chunks."""
from run_cases import case


def q1(name, a, b, args=(), stdout="", **kw):
    """A pair at /Q1: the header, the blocks and the verdict, no logo and no time line."""
    return case(name, args=["{O}Q1"] + list(args) + ["f1", "f2"], files={"f1": a, "f2": b},
                stdout="\n** comparing (1) f1 and (2) f2\n" + stdout, **kw)


def different(n1, n2, blocks=1):
    return "** The files are significantly different (%d+%d line%s in %d block%s)\n" % (
        n1, n2, "" if n1 + n2 == 1 else "s", blocks, "" if blocks == 1 else "s")


ABCDE = "a\nb\nc\nd\ne\n"
TWELVE = "".join("l%d\n" % i for i in range(1, 13))

CASES = [
    # UNIX style headers.
    q1("UNIX insertion after a line", ABCDE, "a\nb\nN1\nN2\nc\nd\ne\n", ["{O}U"],
       "2a3,4\n> N1\n> N2\n" + different(0, 2)),
    q1("UNIX insertion at the start", ABCDE, "N\n" + ABCDE, ["{O}U"],
       "0a1\n> N\n" + different(0, 1)),
    q1("UNIX deletion at the end", "a\nb\nc\nd\nE1\nE2\n", "a\nb\nc\nd\n", ["{O}U"],
       "5,6d4\n< E1\n< E2\n" + different(2, 0)),
    q1("UNIX deletion of one line", ABCDE, "a\nc\nd\ne\n", ["{O}U"],
       "2d1\n< b\n" + different(1, 0)),
    q1("UNIX change of ranges", ABCDE, "a\nX\nY\nZ\nd\ne\n", ["{O}U"],
       "2,3c2,4\n< b\n< c\n---\n> X\n> Y\n> Z\n" + different(2, 3)),
    q1("UNIX headers padded by /F5", ABCDE, "a\nX\nY\nd\ne\n", ["{O}U", "{O}F5"],
       "    2,    3c    2,    3\n< b\n< c\n---\n> X\n> Y\n" + different(2, 2)),
    q1("UNIX insertion after lines skipped by /E", "a\n\n\n", "a\n\n\nz\n", ["{O}U", "{O}E"],
       "3a4\n> z\n" + different(0, 1)),

    # Traditional line prefixes.
    q1("block with lines of file 2 only", ABCDE, "a\nb\nN\nc\nd\ne\n", [],
       "\n2.3>N\n" + different(0, 1)),
    q1("/F5 right-justifies", TWELVE, TWELVE.replace("l12", "L12"), ["{O}F5"],
       "\n1.   12>l12\n2.   12>L12\n" + different(1, 1)),
    q1("/F-5 left-justifies", TWELVE, TWELVE.replace("l12", "L12"), ["{O}F-5"],
       "\n1.12   >l12\n2.12   >L12\n" + different(1, 1)),
    q1("/F05 pads with zeros", TWELVE, TWELVE.replace("l12", "L12"), ["{O}F05"],
       "\n1.00012>l12\n2.00012>L12\n" + different(1, 1)),
    q1("/F0 pads nothing", TWELVE, TWELVE.replace("l12", "L12"), ["{O}F0"],
       "\n1.12>l12\n2.12>L12\n" + different(1, 1)),
    q1("/N separator of two characters with /F4", TWELVE, TWELVE.replace("l12", "L12"),
       ["{O}F4", "{O}N:\\32"], "\n1.  12: l12\n2.  12: L12\n" + different(1, 1)),
    q1("empty /N separator", ABCDE, "a\nB\nc\nd\ne\n", ["{O}N"],
       "\n1.2b\n2.2B\n" + different(1, 1)),

    # What a report shows of a line.
    q1("tabs, carriage returns and NUL bytes are written as they are",
       "a\nt\tab\rx\0y  \r\nc\nd\n", "a\nt\tab\rx\0z\nc\nd\n", [],
       "\n1.2>t\tab\rx\0y\n2.2>t\tab\rx\0z\n" + different(1, 1)),
    q1("NUL bytes make lines differ", "a\n\0\0\nc\nd\n", "a\n\0\nc\nd\n", [],
       "\n1.2>\0\0\n2.2>\0\n" + different(1, 1)),
    q1("binary chunks", "0123456789abcdef0123456789ABCDEF\tAB\x00\xff\x7f~ ",
       "0123456789abcdef0123456789abcdef\tAB\x00\xff\x7f~ ", ["{O}R", "{O}W16"],
       "\n1.2>0123456789ABCDEF\n1.3><09>AB<00><FF><7F>~ \n2.2>0123456789abcdef\n"
       "2.3><09>AB<00><FF><7F>~ \n" + different(2, 2)),
    case("binary identical files at /Q0: blocks are counted",
         args=["{O}R", "{O}W16", "f1", "f2"], files={"f1": "x" * 40, "f2": "x" * 40},
         stdout="\n** comparing (1) f1 and (2) f2\n"
                "\n** Time: {SECS} s    Blocks in file 1: 3   file 2: 3\n"
                "** The files are identical.\n", stderr="{LOGO}\n"),
    # A chunk whose escaped form fills the writer's buffer to the last byte.
    q1("binary chunk of 1024 escaped bytes", "\x00" * 1024, "\x01" * 1024, ["{O}R", "{O}W1024"],
       "\n1.1>" + "<00>" * 1024 + "\n2.1>" + "<01>" * 1024 + "\n" + different(1, 1)),
    case("binary: line ends are data", args=["{O}Q1", "{O}R", "f1", "f2"],
         files={"f1": "a\r\nb\n", "f2": "a\nb\n"},
         stdout="\n** comparing (1) f1 and (2) f2\n\n1.1>a<0D><0A>b<0A>\n2.1>a<0A>b<0A>\n" +
                different(1, 1)),
]
