"""Scanning option tokens: every failure message, the notices, the sources."""
from run_cases import case

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
CMD = "command line"
ENV = "environment variable HVR_QUIBBLE"
INDENT = " " * (len("quibble") + 13)
MISSING = "quibble user alert: file 'x' does not exist\n"
SLOW = "quibble warning: Compares may be slow with large {O}L, depending on file contents.\n"


def alert(text, logo=True):
    return ("{LOGO}\n" if logo else "") + "quibble user alert: " + text + "\n" + HINT


def no_value(name, token, source=CMD):
    return alert("{O}%s option: bad chars or no value\n%s(found in '%s' in %s)"
                 % (name, INDENT, token, source))


def out_of_range(name, token, low, high, source=CMD):
    return alert("{O}%s value out of range in %s in %s\n%s(values %d to %d are allowed)"
                 % (name, token, source, INDENT, low, high))


def rejected(name, token, stderr, env=None, platforms=("posix", "win")):
    args = [token] if token else []
    return case(name, args=args, env=env, stderr=stderr, code=255, platforms=platforms)


def runs(name, args, stderr, env=None, platforms=("posix", "win")):
    """Scanning succeeds and the run ends at the first missing file."""
    return case(name, args=list(args) + ["x", "y"], env=env, stderr=stderr, code=254,
                platforms=platforms)


CASES = [
    # Invalid characters, quoted as written, wherever they stand in the token.
    rejected("a lower-case invalid letter after a valid one", "{O}bx",
             alert("invalid option 'x' in '{O}bx' in command line")),
    rejected("a value option stops at its last digit", "{O}A3,5",
             alert("invalid option ',' in '{O}A3,5' in command line")),
    rejected("a punctuation character is no option", "{O}%",
             alert("invalid option '%' in '{O}%' in command line")),
    rejected("the separator stops at white space, which is then rejected", "{O}N:B C",
             alert("invalid option ' ' in '{O}N:B C' in command line")),
    rejected("a bare quietness toggle takes no letter after it", "{O}Qx",
             alert("invalid option 'x' in '{O}Qx' in command line", logo=False)),
    # Values with no digits.
    rejected("width without a value", "{O}W", no_value("W", "{O}W")),
    rejected("width with a sign and no digits", "{O}W+", no_value("W", "{O}W+")),
    rejected("stop-after with letters", "{O}Ax", no_value("A", "{O}Ax")),
    rejected("complain without a value", "{O}C", no_value("C", "{O}C")),
    rejected("line-number width without a value", "{O}F-", no_value("F", "{O}F-")),
    rejected("look-ahead without a value", "{O}L", no_value("L lookahead", "{O}L")),
    rejected("resync count without a value", "{O}L50,", no_value("L resync", "{O}L50,")),
    rejected("comma alone after the look-ahead letter", "{O}L,", no_value("L resync", "{O}L,")),
    # Values out of their ranges.
    rejected("width below 2", "{O}W1", out_of_range("W", "{O}W1", 2, 2147483644)),
    rejected("width above its maximum", "{O}W2147483645",
             out_of_range("W", "{O}W2147483645", 2, 2147483644)),
    rejected("width beyond the 32-bit range", "{O}W99999999999",
             out_of_range("W", "{O}W99999999999", 2, 2147483644)),
    rejected("width far below the 32-bit range", "{O}W-99999999999",
             out_of_range("W", "{O}W-99999999999", 2, 2147483644)),
    rejected("stop-after below 0", "{O}A-1", out_of_range("A", "{O}A-1", 0, 2147483645)),
    rejected("stop-after above its maximum", "{O}A2147483646",
             out_of_range("A", "{O}A2147483646", 0, 2147483645)),
    rejected("complain above 3", "{O}C4", out_of_range("C", "{O}C4", 0, 3)),
    rejected("line-number width above 10", "{O}F11", out_of_range("F", "{O}F11", -10, 10)),
    rejected("line-number width below -10", "{O}F-11", out_of_range("F", "{O}F-11", -10, 10)),
    rejected("look-ahead below 2", "{O}L1", out_of_range("L lookahead", "{O}L1", 2, 32000)),
    rejected("look-ahead above 32000", "{O}L32001",
             out_of_range("L lookahead", "{O}L32001", 2, 32000)),
    rejected("resync count of 0", "{O}L,0", out_of_range("L resync", "{O}L,0", 1, 32000)),
    rejected("resync count above 32000", "{O}L50,32001",
             out_of_range("L resync", "{O}L50,32001", 1, 32000)),
    rejected("quietness above 3", "{O}Q4", out_of_range("Q", "{O}Q4", 0, 3)),
    # The separator string.
    rejected("a backslash at the end of the separator", "{O}N\\",
             alert("invalid use of '\\' in {O}N option in command line")),
    rejected("a backslash followed by no number", "{O}Nab\\z",
             alert("invalid use of '\\' in {O}N option in command line")),
    rejected("a separator of 7 characters", "{O}N1234567",
             alert("{O}N option string must not exceed 6 chars in command line")),
    rejected("escapes count as one character each", "{O}N\\9\\9\\9\\9\\9\\9\\9",
             alert("{O}N option string must not exceed 6 chars in command line")),
    rejected("0x without a hexadecimal digit is two characters", "{O}N\\0xg1234",
             alert("{O}N option string must not exceed 6 chars in command line")),
    # The environment variable: its tokens and its source text.
    rejected("a file name in the environment variable", "", env={"HVR_QUIBBLE": "{O}B a.txt"},
             stderr=alert("bad token 'a.txt' in environment variable HVR_QUIBBLE -- options "
                          "must start with - or /"), platforms=("win",)),
    rejected("a file name in the environment variable", "", env={"HVR_QUIBBLE": "{O}B a.txt"},
             stderr=alert("bad token 'a.txt' in environment variable HVR_QUIBBLE -- options "
                          "must start with -"), platforms=("posix",)),
    rejected("a slash does not begin an option in the environment", "",
             env={"HVR_QUIBBLE": "/B"},
             stderr=alert("bad token '/B' in environment variable HVR_QUIBBLE -- options "
                          "must start with -"), platforms=("posix",)),
    rejected("a bad token after a tab in the environment", "",
             env={"HVR_QUIBBLE": "\t{O}S\tfile"},
             stderr=alert("bad token 'file' in environment variable HVR_QUIBBLE -- options "
                          "must start with -"), platforms=("posix",)),
    rejected("an invalid option in the environment", "", env={"HVR_QUIBBLE": "{O}S {O}Sk"},
             stderr=alert("invalid option 'k' in '{O}Sk' in " + ENV)),
    rejected("a value error in the environment", "", env={"HVR_QUIBBLE": "{O}W"},
             stderr=no_value("W", "{O}W", ENV)),
    rejected("a range error in the environment", "", env={"HVR_QUIBBLE": "{O}L1"},
             stderr=out_of_range("L lookahead", "{O}L1", 2, 32000, ENV)),
    rejected("a resync range error in the environment", "", env={"HVR_QUIBBLE": "{O}L9,32001"},
             stderr=out_of_range("L resync", "{O}L9,32001", 1, 32000, ENV)),
    rejected("a separator error in the environment", "", env={"HVR_QUIBBLE": "{O}N\\"},
             stderr=alert("invalid use of '\\' in {O}N option in " + ENV)),
    rejected("a long separator in the environment", "", env={"HVR_QUIBBLE": "{O}Nabcdefg"},
             stderr=alert("{O}N option string must not exceed 6 chars in " + ENV)),
    rejected("the environment is scanned before the command line", "{O}W1",
             env={"HVR_QUIBBLE": "{O}Q1"},
             stderr=out_of_range("W", "{O}W1", 2, 2147483644)[len("{LOGO}\n"):]),
    # The two notices.
    runs("a look-ahead of 1000 may be slow", ["{O}L1000"], SLOW + "{LOGO}\n" + MISSING),
    runs("a look-ahead of 999 gives no notice", ["{O}L999"], "{LOGO}\n" + MISSING),
    runs("the slow notice after a resync count", ["{O}L1000,5"],
         SLOW + "{LOGO}\n" + MISSING),
    runs("a resync count alone gives no notice", ["{O}L,98"], "{LOGO}\n" + MISSING),
    runs("quietness 3 scanned first suppresses the slow notice", ["{O}Q3", "{O}L1000"],
         MISSING),
    runs("the slow notice before quietness 3 is shown", ["{O}L1000", "{O}Q3"],
         SLOW + MISSING),
    runs("the retired T option warns even at quietness 3", ["{O}Q3", "{O}t"],
         "quibble warning: The {O}T option no longer exists; use the {O}B option.\n" + MISSING),
    # Which arguments are option tokens.
    runs("a lone option character does nothing", ["{O}"], "{LOGO}\n" + MISSING,
         platforms=("win",)),
    runs("a lone dash does nothing on Windows", ["-"], "{LOGO}\n" + MISSING,
         platforms=("win",)),
    runs("a dash begins options on Windows too", ["-b/i-e"], "{LOGO}\n" + MISSING,
         platforms=("win",)),
    case("a slash begins a path on POSIX", args=["/B", "x"],
         stderr="{LOGO}\nquibble user alert: file '/B' does not exist\n", code=254,
         platforms=("posix",)),
    runs("an empty environment variable changes nothing", [], "{LOGO}\n" + MISSING,
         env={"HVR_QUIBBLE": ""}),
    runs("a blank environment variable changes nothing", [], "{LOGO}\n" + MISSING,
         env={"HVR_QUIBBLE": " \t "}),
]
