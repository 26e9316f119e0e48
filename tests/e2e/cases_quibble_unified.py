"""The unified report (--unified) and colour (--color): what goes to standard
output and what to standard error, the warnings that the options draw, the
incomplete report, standard input, a walk, and the errors of both options."""
from cases_quibble_optcheck import settings
from run_cases import case

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
INDENT = " " * (len("quibble") + 13)
STAMP = "{~\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{9} [+-]\\d{4}~}"
TEN = "".join("%d\n" % i for i in range(1, 11))
FIVE_CHANGED = TEN.replace("5\n", "x\n")
HUNK = "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+x\n 6\n 7\n 8\n"
MORE = " " * 12


def headers(one, two):
    return "--- %s\t%s\n+++ %s\t%s\n" % (one, STAMP, two, STAMP)


def pair_footer(one, two, lines1=10, lines2=10, verdict="significantly different (1+1 lines "
                "in 1 block)"):
    return ("\n** comparing (1) %s and (2) %s\n\n** Time: {SECS} s    Lines in file 1: %d   "
            "file 2: %d\n** The files are %s\n" % (one, two, lines1, lines2, verdict))


def warning(text):
    return "quibble warning: " + text + "\n"


def alert(text):
    return "{LOGO}\nquibble user alert: " + text + "\n" + HINT


PAIR = {"f1": TEN, "f2": FIVE_CHANGED}

CASES = [
    case("a differing pair: the diff on standard output, the rest on standard error",
         args=["--unified", "f1", "f2"], files=PAIR, stdout=headers("f1", "f2") + HUNK,
         stderr="{LOGO}\n" + pair_footer("f1", "f2")),
    case("an identical pair writes nothing to standard output",
         args=["--unified", "f1", "f2"], files={"f1": TEN, "f2": TEN},
         stderr="{LOGO}\n" + pair_footer("f1", "f2", verdict="identical.")),
    case("--unified=0 shows no context",
         args=["{O}Q1", "--unified=0", "f1", "f2"], files=PAIR,
         stdout=headers("f1", "f2") + "@@ -5 +5 @@\n-5\n+x\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    # The runner reads CR LF from a Windows program as a line end: the patch
    # test holds the bytes of the Windows report.
    case("lines written whole past the width, CR included",
         args=["{O}Q1", "{O}W4", "--unified=1", "f1", "f2"], platforms=("posix",),
         files={"f1": "abcdefgh \r\nsame\n", "f2": "abcdefgh \r\nSAME\n"},
         stdout=headers("f1", "f2") + "@@ -1,2 +1,2 @@\n abcdefgh \r\n-same\n+SAME\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n\n" +
                warning("lines were truncated -- use {O}W10 for complete comparison\n")),
    case("a look-ahead that runs out makes an incomplete report",
         args=["{O}Q1", "{O}L4,2", "--unified=1", "f1", "f2"],
         files={"f1": "a\nb\nc\nd\ne\nf\ng\n", "f2": "1\n2\n3\n4\n5\n6\n7\n"},
         stdout=headers("f1", "f2") + "@@ -1,4 +1,4 @@\n-a\n-b\n-c\n-d\n+1\n+2\n+3\n+4\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(4+4 lines in 1 block)\n" + warning(
                    "incomplete report of f1 and f2: no match within 4 lines (use --lookahead)")),
    case("standard input is shown as compared, with the time of the run",
         args=["{O}Q1", "--unified=1", "-", "f2"], files={"f2": "a\nB  \n"},
         stdin=b"a\nb  \n", platforms=("posix",),
         stdout=headers("-", "f2") + "@@ -1,2 +1,2 @@\n a\n-b\n+B  \n",
         stderr="\n** comparing (1) - and (2) f2\n" +
                warning("unified report of - shows its lines as compared") +
                "** The files are significantly different (1+1 lines in 1 block)\n"),
    case("a walk: names as typed, notices on standard error",
         args=["{O}Q1", "{O}S", "{O}C2", "--unified=1", "t1{S}*", "t2"],
         files={"t1/a": "1\n2\n", "t2/a": "1\n3\n", "t1/sub/b": "x\n", "t2/sub/b": "x\n",
                "t1/gone": "g\n"},
         stdout=headers("t1{S}a", "t2{S}a") + "@@ -1,2 +1,2 @@\n 1\n-2\n+3\n",
         stderr="\n** comparing (1) t1{S}a and (2) t2{S}a\n** The files are significantly "
                "different (1+1 lines in 1 block)\n" +
                warning("t2{S}gone not found in second directory") +
                "\nquibble warning: t2{S}gone not found in second directory\n"
                "\n** comparing (1) t1{S}sub{S}b and (2) t2{S}sub{S}b\n"
                "** The files are identical.\n"
                "\n** summary: 3 pairs compared -- same 1, different 1, missing 1\n"),
    case("--unified takes the place of /U without a word",
         args=["{O}Q1", "{O}U", "--unified=0", "f1", "f2"], files=PAIR,
         stdout=headers("f1", "f2") + "@@ -5 +5 @@\n-5\n+x\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    case("binary chunks as lines", args=["{O}Q1", "{O}R", "{O}W4", "--unified=0", "f1", "f2"],
         files={"f1": "abcdefgh", "f2": "abcdXf\ngh"},
         stdout=headers("f1", "f2") + "@@ -2 +2,2 @@\n-efgh\n+Xf<0A>g\n+h\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+2 lines in 1 block)\n"),

    # Options that clear it or that it makes pointless.
    case("/Q2 clears --unified", args=["{O}Q2", "--unified", "f1", "f2"], files=PAIR,
         stdout="1.5>5\n2.5>x\n",
         stderr=warning("The {O}Q2 or Q3 option is set; therefore --unified is ignored.") +
                "\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    case("/Q3 clears --unified", args=["{O}Q3", "{O}D-", "--unified", "f1", "f2"], files=PAIR,
         stdout="{~[\\s\\S]*~}XX: level-2 warning suppressed by {O}Q3:\n" + MORE +
                "The {O}Q2 or Q3 option is set; therefore --unified is ignored.\n"
                "{~[\\s\\S]*~}different: f1 and f2\n"),
    case("/E clears --unified", args=["{O}Q1", "{O}E", "--unified", "f1", "f2"], files=PAIR,
         stdout="\n** comparing (1) f1 and (2) f2\n\n1.5>5\n2.5>x\n** The files are "
                "significantly different (1+1 lines in 1 block)\n",
         stderr=warning("The {O}E option is set; therefore --unified is ignored.")),
    case("/N and /F do not apply to it",
         args=["{O}Q1", "{O}N:", "{O}F3", "--unified=0", "f1", "f2"], files=PAIR,
         stdout=headers("f1", "f2") + "@@ -5 +5 @@\n-5\n+x\n",
         stderr=warning("The --unified option is set; therefore {O}N is ignored.") +
                warning("The --unified option is set; therefore {O}F is ignored.") +
                "\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    settings("the settings report names the unified style", ["--unified=5"],
             {"U": MORE + "(--unified) differing lines will be displayed in unified style with "
              "5 lines of context", "N": None}),

    # Colour.
    case("--color=always colours the unified report",
         args=["{O}Q1", "--unified=0", "--color=always", "f1", "f2"], files=PAIR,
         stdout="\x1b[1m--- f1\t" + STAMP + "\x1b[m\n\x1b[1m+++ f2\t" + STAMP + "\x1b[m\n"
                "\x1b[36m@@ -5 +5 @@\x1b[m\n\x1b[31m-5\x1b[m\n\x1b[32m+x\x1b[m\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    case("--color=always colours the UNIX style",
         args=["{O}Q1", "{O}U", "--color=always", "f1", "f2"], files=PAIR,
         stdout="\n** comparing (1) f1 and (2) f2\n\x1b[36m5c5\x1b[m\n\x1b[31m< 5\x1b[m\n---\n"
                "\x1b[32m> x\x1b[m\n** The files are significantly different (1+1 lines in 1 "
                "block)\n"),
    case("--color=always colours the traditional style",
         args=["{O}Q2", "--color=always", "f1", "f2"], files=PAIR,
         stdout="\x1b[31m1.5>5\x1b[m\n\x1b[32m2.5>x\x1b[m\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    case("bare --color into a pipe is plain", args=["{O}Q2", "--color", "f1", "f2"], files=PAIR,
         stdout="1.5>5\n2.5>x\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    case("--color=never is plain", args=["{O}Q2", "--color=never", "f1", "f2"], files=PAIR,
         stdout="1.5>5\n2.5>x\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),

    # Bad values.
    case("--unified with a value that is no number", args=["--unified=x", "f1", "f2"],
         code=255, stderr=alert("--unified option: bad chars or no value\n" + INDENT +
                                "(found in '--unified=x' in command line)")),
    case("--unified with a negative value", args=["--unified=-1", "f1", "f2"], code=255,
         stderr=alert("--unified option: bad chars or no value\n" + INDENT +
                      "(found in '--unified=-1' in command line)")),
    case("--unified beyond 1000", args=["--unified=1001", "f1", "f2"], code=255,
         stderr=alert("--unified value out of range in --unified=1001 in command line\n" +
                      INDENT + "(values 0 to 1000 are allowed)")),
    case("--color with an unknown word", args=["--color=sometimes", "f1", "f2"], code=255,
         stderr=alert("--color option: bad chars or no value\n" + INDENT +
                      "(found in '--color=sometimes' in command line)")),
    case("--unified in the environment variable", args=["{O}Q1", "f1", "f2"], files=PAIR,
         env={"HVR_QUIBBLE": "--unified=0"}, stdout=headers("f1", "f2") + "@@ -5 +5 @@\n-5\n+x\n",
         stderr="\n** comparing (1) f1 and (2) f2\n** The files are significantly different "
                "(1+1 lines in 1 block)\n"),
    case("a bad --color in the environment variable", env={"HVR_QUIBBLE": "--color=x"},
         args=["f1", "f2"], code=255,
         stderr=alert("--color option: bad chars or no value\n" + INDENT +
                      "(found in '--color=x' in environment variable HVR_QUIBBLE)")),
]
