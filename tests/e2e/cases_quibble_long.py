"""Long options: one case for each name, values after "=" and as the next
argument, prefixes, ambiguity, unknown names, "--", the environment variable,
and every error with its message."""
from cases_quibble_optcheck import (A1, BINARY, MISSING, MORE, ON, Q, UNIX, fmt, look, sep,
                                    settings)
from run_cases import case

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
CMD = "command line"
ENV = "environment variable HVR_QUIBBLE"
INDENT = " " * (len("quibble") + 13)
SAME = "same\n"
LOG_HEAD = "quibble CC: compiled on "


def alert(text, source=CMD):
    return "{LOGO}\nquibble user alert: " + text + " in " + source + "\n" + HINT


def rejected(name, args, stderr, env=None):
    return case(name, args=args, env=env, stderr=stderr, code=255)


def no_value(name, shown, source=CMD):
    return ("{LOGO}\nquibble user alert: {O}%s option: bad chars or no value\n"
            "%s(found in '%s' in %s)\n" % (name, INDENT, shown, source) + HINT)


def out_of_range(name, shown, low, high, source=CMD):
    return ("{LOGO}\nquibble user alert: {O}%s value out of range in %s in %s\n"
            "%s(values %d to %d are allowed)\n" % (name, shown, source, INDENT, low, high) + HINT)


def identical(one, two):
    return ("\n** comparing (1) %s and (2) %s\n\n** Time: {SECS} s    Lines in file 1: 1   "
            "file 2: 1\n** The files are identical.\n" % (one, two))


def log_on_stderr(folder, plat, proc):
    err = proc.stderr.decode("latin-1")
    return None if LOG_HEAD in err and "(no {O}R) all".replace("{O}", plat.optchar) in err \
        else "no debug log on standard error"


W80 = {"W": MORE + "({O}W80) only the first 80 characters of each line are compared"}
X0 = {"X": MORE + "({O}0) ERRORLEVEL returns 0 if any files compare different\n"
      + MORE + "                         1 if no differences at all"}
X1 = {"X": MORE + "({O}1) ERRORLEVEL returns 1 if any files compare different\n"
      + MORE + "                         0 if no differences at all"}

CASES = [
    # Each long name does what its letter does.
    settings("--binary", ["--binary"], BINARY),
    settings("--width", ["--width=80"], W80),
    settings("--recursive", ["--recursive"], {"S": ON["S"]}),
    settings("--collapse-blanks", ["--collapse-blanks"], {"B": ON["B"]}),
    settings("--ignore-empty-lines", ["--ignore-empty-lines"], {"E": ON["E"]}),
    settings("--ignore-case", ["--ignore-case"], {"I": ON["I"]}),
    settings("--lookahead", ["--lookahead=50,3"], look(50, 3)),
    settings("--newer-second", ["--newer-second"], {"2": ON["2"]}),
    settings("--complain", ["--complain=3"],
             {"C": MORE + "({O}C3) complain about missing files"}),
    settings("--stop-after", ["--stop-after=1"], A1),
    settings("--unix", ["--unix"], UNIX),
    settings("--line-number-width", ["--line-number-width=05"],
             fmt(5, "right", 5, "%c.%05lu%s")),
    settings("--separator", ["--separator=:B"], sep(":B")),
    settings("--show-massaged", ["--show-massaged", "--ignore-case"],
             {"M": ON["M"], "I": ON["I"]}),
    settings("--fail-if-same", ["--fail-if-same"], X0),
    settings("--fail-if-different", ["--fail-if-different"], X1),
    settings("--debug=-: the log on standard output", [], debug=("--debug=-",)),
    settings("--debug=FILE: the log into the file", [], debug=("--debug=log.txt",),
             log_file="log.txt"),
    case("--debug alone: the log on standard error", args=["--debug", "x", "y"],
         stderr="{~.*~}" + MISSING, code=254, check=log_on_stderr),
    settings("--quiet alone is a bare letter", ["--quiet"], {"Q": Q[1]}, logo=False),
    settings("--quiet with a level", ["--quiet=2"], {"Q": Q[2]}, logo=False),
    settings("--quiet=Q is the doubled letter", ["--quiet=q"], {"Q": Q[2]}, logo=False),
    settings("--brief is level 3", ["--brief"], {"Q": Q[3], **A1}, logo=False),
    settings("--reset", ["--binary", "{O}W80", "--reset"]),
    # --help, --version and the usage text: see the usage table.

    # Values as the next argument, which may begin with "-".
    settings("a required value as the next argument", ["--width", "80"], W80),
    settings("a next argument that begins with a dash", ["--line-number-width", "-5"],
             fmt(-5, "left", 5, "%c.%-5lu%s")),
    settings("an empty next argument is an empty separator", ["--separator", ""], sep("")),
    settings("a next argument that looks like an option is the value",
             ["--separator", "--"], sep("--")),
    case("an optional value never comes as the next argument",
         args=["--debug", "a", "b"], files={"a": SAME, "b": SAME},
         stdout=identical("a", "b"), stderr="{~.*~}", check=log_on_stderr),
    # Switches toggle like their letters; the last value counts.
    settings("a long switch and its letter cancel out", ["--binary", "{O}R"]),
    settings("--quiet twice is level 0", ["--quiet", "--quiet"]),
    settings("the last value counts, long or letter", ["--width", "70", "{O}W80"], W80),

    # Prefixes: judged against every name.
    settings("a prefix of one name", ["--bin", "--ignore-c"], {**BINARY, "I": ON["I"]}),
    settings("a prefix with a value", ["--wid=80"], W80),
    settings("a prefix with the next argument", ["--look", "50,3"], look(50, 3)),
    settings("the whole name wins over a longer one", ["--unix"], UNIX),
    rejected("a prefix of two names", ["--ignore"], alert("option '--ignore' is ambiguous")),
    rejected("a prefix of --unix and --unified", ["--uni"],
             alert("option '--uni' is ambiguous")),
    rejected("ambiguous: quoted with its value", ["--ex=x"],
             alert("option '--ex=x' is ambiguous")),
    rejected("--fail-if- begins two names", ["--fail-if-"],
             alert("option '--fail-if-' is ambiguous")),

    # Unknown names.
    rejected("an unknown name", ["--nosuch"], alert("unknown option '--nosuch'")),
    rejected("an unknown name quoted with its value", ["--nosuch=3"],
             alert("unknown option '--nosuch=3'")),
    rejected("names are case-sensitive", ["--Binary"], alert("unknown option '--Binary'")),
    rejected("a longer name is no prefix", ["--binaryx"], alert("unknown option '--binaryx'")),
    rejected("--jobs as the last argument wants its value", ["--jobs"],
             alert("option '--jobs' requires a value")),
    rejected("a prefix of --jobs takes its value", ["--jo=0"],
             "{LOGO}\nquibble user alert: --jobs value out of range in --jo=0 in command line\n"
             + INDENT + "(values 1 to 1024 are allowed)\n" + HINT),
    rejected("two dashes and no letter are option letters", ["--5"],
             alert("invalid option '5' in '--5'")),

    # Values a switch does not take, and required values that never come.
    rejected("a switch with a value", ["--binary=1"], alert("option '--binary' takes no value")),
    rejected("a prefix of a switch with an empty value", ["--bin="],
             alert("option '--binary' takes no value")),
    rejected("--brief with a value", ["--brief=3"], alert("option '--brief' takes no value")),
    rejected("--help with a value", ["--help=1"], alert("option '--help' takes no value")),
    rejected("--version with a value", ["--version=1"],
             alert("option '--version' takes no value")),
    rejected("a required value at the end of the line", ["x", "--width"],
             alert("option '--width' requires a value")),
    rejected("a required value missing after a prefix", ["--stop"],
             alert("option '--stop-after' requires a value")),

    # Bad values: the letter's message, quoting the long option as typed.
    rejected("a value with characters after the number", ["--width=80x"],
             no_value("W", "--width=80x")),
    rejected("an empty value", ["--width="], no_value("W", "--width=")),
    rejected("an out-of-range next argument is quoted after =", ["--width", "1"],
             out_of_range("W", "--width=1", 2, 2147483644)),
    rejected("a prefix is quoted as typed", ["--wid=1"],
             out_of_range("W", "--wid=1", 2, 2147483644)),
    rejected("--stop-after below 0", ["--stop-after", "-1"],
             out_of_range("A", "--stop-after=-1", 0, 2147483645)),
    rejected("--complain above 3", ["--complain=4"], out_of_range("C", "--complain=4", 0, 3)),
    rejected("--line-number-width above 10", ["--line-number-width=11"],
             out_of_range("F", "--line-number-width=11", -10, 10)),
    rejected("--lookahead below 2", ["--lookahead=1"],
             out_of_range("L lookahead", "--lookahead=1", 2, 32000)),
    rejected("--lookahead with no resync after the comma", ["--lookahead=50,"],
             no_value("L resync", "--lookahead=50,")),
    rejected("--lookahead with characters after the resync", ["--lookahead=50,3x"],
             no_value("L resync", "--lookahead=50,3x")),
    rejected("--lookahead with characters after the look-ahead", ["--lookahead=50x"],
             no_value("L lookahead", "--lookahead=50x")),
    rejected("--separator longer than 6", ["--separator=abcdefg"],
             alert("{O}N option string must not exceed 6 chars")),
    rejected("--separator with white space", ["--separator=a b"],
             no_value("N", "--separator=a b")),
    rejected("--separator with a bare backslash", ["--separator", "\\"],
             alert("invalid use of '\\' in {O}N option")),
    rejected("--quiet above 3", ["--quiet=4"], out_of_range("Q", "--quiet=4", 0, 3)),
    rejected("--quiet with an empty value", ["--quiet="], no_value("Q", "--quiet=")),
    rejected("--quiet with letters", ["--quiet=x"], no_value("Q", "--quiet=x")),
    rejected("--debug=- with more after it", ["--debug=-x"], no_value("D", "--debug=-x")),
    case("--debug into a folder that does not exist", args=["--debug=no{S}such{S}log"],
         stderr="{LOGO}\nquibble user alert: can't open debug file no{S}such{S}log for append\n"
                + HINT, code=255),
    case("the warning of a large look-ahead names the letter", args=["--lookahead=1000", "x", "y"],
         stderr="quibble warning: Compares may be slow with large {O}L, depending on file "
                "contents.\n{LOGO}\n" + MISSING, code=254),

    # "--" ends the options.
    case("after -- arguments that begin with a dash are files", args=["--", "-x", "-y"],
         files={"-x": SAME, "-y": SAME}, stdout=identical("-x", "-y"), stderr="{LOGO}\n"),
    case("options before -- apply", args=["--brief", "--", "-x", "-y"],
         files={"-x": SAME, "-y": SAME}, stdout="identical: -x and -y\n"),
    case("a long option after -- is a file", args=["--", "--binary", "a"], files={"a": SAME},
         stderr="{LOGO}\nquibble user alert: file '--binary' does not exist\n", code=254),
    case("a second -- is a file", args=["--", "--", "a"], files={"a": SAME},
         stderr="{LOGO}\nquibble user alert: file '--' does not exist\n", code=254),
    case("after -- a slash begins a file on Windows too", args=["--", "{O}R", "a"],
         files={"a": SAME}, stderr="{LOGO}\nquibble user alert: file '{O}R' does not exist\n",
         code=254, platforms=("win",)),
    case("after -- a dash alone is still standard input", args=["--", "-", "a"],
         files={"a": SAME}, stdin=SAME.encode(), stdout=identical("-", "a"), stderr="{LOGO}\n",
         platforms=("posix",)),

    # The environment variable: long options with their values in the token.
    settings("long options in the environment", [], {**BINARY, "S": ON["S"]},
             env={"HVR_QUIBBLE": "--binary --recursive"}),
    settings("a value in the token of the environment", [], W80,
             env={"HVR_QUIBBLE": "--width=80"}),
    settings("a long switch in the environment and on the command line cancel out",
             ["--ignore-case"], env={"HVR_QUIBBLE": "--ignore-case"}),
    rejected("the environment has no next argument for a value", ["80", "x"],
             alert("option '--width' requires a value", ENV), env={"HVR_QUIBBLE": "--width"}),
    *[case("-- in the environment is a bad token", args=["x", "y"], platforms=(p,),
           env={"HVR_QUIBBLE": "--binary --"}, code=255,
           stderr="{LOGO}\nquibble user alert: bad token '--' in environment variable "
                  "HVR_QUIBBLE -- options must start with %s\n" % starts + HINT)
      for p, starts in [("posix", "-"), ("win", "- or /")]],
    rejected("an unknown name in the environment", ["x", "y"],
             alert("unknown option '--nosuch'", ENV), env={"HVR_QUIBBLE": "--nosuch"}),
    rejected("an ambiguous name in the environment", ["x", "y"],
             alert("option '--ignore' is ambiguous", ENV), env={"HVR_QUIBBLE": "--ignore"}),
    rejected("a switch with a value in the environment", ["x", "y"],
             alert("option '--binary' takes no value", ENV), env={"HVR_QUIBBLE": "--binary=0"}),
    rejected("a bad value in the environment", ["x", "y"],
             out_of_range("W", "--width=1", 2, 2147483644, ENV),
             env={"HVR_QUIBBLE": "--width=1"}),
]
