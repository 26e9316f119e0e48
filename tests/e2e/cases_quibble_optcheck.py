"""Option settings after all scanning and checks, seen through the settings
report of the debug log, and the warnings and errors of the checks."""
import os

from run_cases import case, render

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
MISSING = "quibble user alert: file 'x' does not exist\n"
MORE = " " * 12  # continuation lines of the debug log

# The report of the defaults, one entry per line; the first word of each
# line names it for the changes of a case.
DEFAULTS = [
    ("in", "quibble CC: These option settings affect input:"),
    ("R", MORE + "(no {O}R) all files are read as text"),
    ("W", MORE + "({O}W254) only the first 254 characters of each line are compared"),
    ("B", MORE + "(no {O}B) runs of spaces/tabs are not collapsed to one space"),
    ("E", MORE + "(no {O}E) empty lines are treated like any other lines"),
    ("S", MORE + "(no {O}S) files in subdirectories will not also be compared"),
    ("cmp", "quibble CC: These option settings affect comparison:"),
    ("I", MORE + "(no {O}I) A-Z compare different from a-z"),
    ("L", MORE + "({O}L100,2) look ahead 100 lines to try to find the end of a \n"
     + MORE + "          difference block, and require 2 lines to resync"),
    ("2", MORE + "(no {O}2) compare files in command-line order"),
    ("C", MORE + "({O}C0) don't complain about missing files"),
    ("A", MORE + "({O}A0) read all files to the end and report all differences"),
    ("out", "quibble CC: These option settings affect output:"),
    ("U", MORE + "(no {O}U) differing lines will be displayed in traditional style"),
    ("N", MORE + "({O}N>) line number and line separated by '>'"),
    ("F", MORE + "({O}F0) line numbers right justified in 0 columns, format %c.%0lu%s"),
    ("M", MORE + "(no {O}M) reports will show lines as originally read from file"),
    ("gen", "quibble CC: These general options are set:"),
    ("Q", MORE + "({O}Q0) all messages will be displayed"),
    ("X", MORE + "(no {O}0 or {O}1) ERRORLEVEL always 0 if program runs to completion"),
    # A debug log compares one pair at a time, whatever --jobs asks.
    ("J", MORE + "(--jobs) up to 1 pairs compared at once"),
]

BINARY = {"R": MORE + "({O}R) all files are read as binary",
          "W": MORE + "({O}W254) files are read 254 characters at a time",
          "B": None, "E": None}


def expected_report(changes):
    """The defaults with some lines replaced; None drops a line."""
    lines = []
    for key, text in DEFAULTS:
        text = changes.get(key, text)
        if text is not None:
            lines.append(text)
    return "\n".join(lines) + "\n"


def extract(log):
    """The settings report and the suppressed warnings out of a debug log.
    The report runs from its first heading through its --jobs line, so that
    lines of other modules around it do not matter."""
    lines = log.split("\n")
    report, suppressed = [], []
    inside = False
    for i, line in enumerate(lines):
        if line.startswith("quibble XX: "):
            suppressed += lines[i:i + 2]
        if line == "quibble CC: These option settings affect input:":
            inside = True
        if inside:
            report.append(line)
            if line.startswith(MORE + "(--jobs) "):
                inside = False
    return "\n".join(report) + "\n", "".join(s + "\n" for s in suppressed)


def checker(changes, suppressed, log_file):
    def check(folder, plat, proc):
        if log_file:
            with open(os.path.join(folder, log_file), "rb") as f:
                log = f.read().decode("latin-1").replace("\r\n", "\n")
        else:
            log = proc.stdout.decode("latin-1").replace("\r\n", "\n")
        report, xx = extract(log)
        problems = []
        want = render(expected_report(changes), plat, folder, False)
        if report != want:
            problems.append("settings report:\n%s\nexpected:\n%s" % (report, want))
        want = render("".join(s + "\n" for s in suppressed), plat, folder, False)
        if xx != want:
            problems.append("suppressed warnings:\n%s\nexpected:\n%s" % (xx, want))
        return "\n".join(problems) or None
    return check


def settings(name, opts, changes=None, warnings="", logo=True, suppressed=(), env=None,
             platforms=("posix", "win"), debug=("{O}D-",), log_file=None, timeout=60):
    """The options, then a log on standard output (or into log_file), then two
    missing files. With subdirectories on, the compare is a multiple one: the
    second spec is then a directory that need not exist, the first matches
    nothing, and the run ends normally."""
    subdirs = bool((changes or {}).get("S"))
    specs, tail, code = (["x", "y{S}"], "", 0) if subdirs else (["x", "y"], MISSING, 254)
    return case(name, args=list(opts) + list(debug) + specs, env=env,
                stdout="{~.*~}", stderr=warnings + ("{LOGO}\n" if logo else "") + tail,
                code=code, platforms=platforms, check=checker(changes or {}, suppressed, log_file),
                timeout=timeout)


def warned(text):
    return "quibble warning: " + text + "\n"


def hidden(level, text):
    return ["quibble XX: level-2 warning suppressed by {O}Q%d:" % level, MORE + text]


IGNORED = "The {O}%s option is set; therefore {O}%s is ignored."
NO_M = "The {O}M option has meaning only when {O}B or {O}I is set."
ON = {
    "B": MORE + "({O}B) runs of spaces/tabs are collapsed to one space",
    "E": MORE + "({O}E) empty lines are ignored",
    "S": MORE + "({O}S) files in subdirectories will also be compared",
    "I": MORE + "({O}I) A-Z compare the same as a-z",
    "M": MORE + "({O}M) massaged lines will be shown in difference reports",
    "2": MORE + "({O}2) put newer file second in every comparison",
}
UNIX = {"U": MORE + "({O}U) differing lines will be displayed in UNIX style", "N": None,
        "F": MORE + "({O}F0) line numbers right justified in 0 columns, format %c%0lu"}
A1 = {"A": MORE + "({O}A1) stop reading each file after 1 difference block"}
Q = {n: MORE + t for n, t in [
    (1, "({O}Q1) suppress logo, individual line truncation warnings,\n" + MORE
     + "      and summary counts"),
    (2, "({O}Q2) show only the lines that are different"),
    (3, "({O}Q3) one line of output per pair of files compared")]}


def look(n, r):
    return {"L": MORE + "({O}L%d,%d) look ahead %d lines to try to find the end of a \n" % (n, r, n)
            + MORE + "          difference block, and require %d line%s to resync"
            % (r, "" if r == 1 else "s")}


def sep(text):
    return {"N": MORE + "({O}N%s) line number and line separated by '%s'" % (text, text)}


def fmt(width, side, cols, form):
    return {"F": MORE + "({O}F%d) line numbers %s justified in %d columns, format %s"
            % (width, side, cols, form)}


CASES = [
    settings("the defaults", []),
    # Switches are reversed by every occurrence.
    settings("every switch on", ["{O}B", "{O}E", "{O}S", "{O}I", "{O}M", "{O}2"], ON),
    settings("every switch on in one token, lower case", ["{O}beSim2"], ON),
    settings("slash and dash separate options inside a token", ["{O}b/i-e"],
             {k: ON[k] for k in "BIE"}),
    settings("a switch twice is off", ["{O}B", "{O}B", "{O}2{O}2"]),
    settings("a switch three times is on", ["{O}B", "{O}BB"], {"B": ON["B"]}),
    settings("a switch in the environment and on the command line cancel out", ["{O}B"],
             env={"HVR_QUIBBLE": "{O}B"}),
    settings("values of the environment apply unless replaced", ["{O}S", "{O}W70"],
             {**look(50, 2), "W": MORE + "({O}W70) only the first 70 characters of each line "
              "are compared"}, env={"HVR_QUIBBLE": "\t{O}S  {O}W80\t{O}L50 "}),
    # Values.
    settings("a value followed by a switch", ["{O}W80B"],
             {"W": MORE + "({O}W80) only the first 80 characters of each line are compared",
              "B": ON["B"]}),
    # A 32-bit process cannot hold records of this width (see cases_quibble_engine_log).
    # 200 records of 2 GiB each: natively only address space, never touched,
    # but the address sanitizer marks each record's shadow and the leak check
    # scans every live record to its end (minutes in the sanitizer build).
    # The look-ahead holds 200 records of 2 GiB, address space only. Under the
    # sanitizers marking them takes tens of seconds, and a leak check, which
    # reads every live record to its end, minutes: that run leaves it out.
    settings("the widest width", ["{O}W2147483644"],
             {"W": MORE + "({O}W2147483644) only the first 2147483644 characters of each line"
              " are compared"}, platforms=("posix",), timeout=180,
             env={"ASAN_OPTIONS": "detect_leaks=0:abort_on_error=0"}),
    settings("look-ahead and resync", ["{O}L50,3"], look(50, 3)),
    settings("resync alone", ["{O}L,1"], look(100, 1)),
    settings("the smallest look-ahead above resync", ["{O}L4,2"], look(4, 2)),
    settings("the last value counts", ["{O}L60", "{O}L70"], look(70, 2)),
    settings("complain", ["{O}C3"], {"C": MORE + "({O}C3) complain about missing files"}),
    settings("stop after one block", ["{O}A1"], A1),
    settings("stop after five blocks", ["{O}A5"],
             {"A": MORE + "({O}A5) stop reading each file after 5 difference blocks"}),
    settings("exit codes of the first kind", ["{O}0"],
             {"X": MORE + "({O}0) ERRORLEVEL returns 0 if any files compare different\n"
              + MORE + "                         1 if no differences at all"}),
    settings("exit codes of the second kind", ["{O}01"],
             {"X": MORE + "({O}1) ERRORLEVEL returns 1 if any files compare different\n"
              + MORE + "                         0 if no differences at all"}),
    # Quietness.
    settings("a bare quietness letter is level 1", ["{O}Q"], {"Q": Q[1]}, logo=False),
    settings("a bare quietness letter twice is level 0", ["{O}Q", "{O}q"]),
    settings("a bare letter after a level above 0 returns to 0", ["{O}Q2Q"]),
    settings("a doubled letter is level 2", ["{O}QQ"], {"Q": Q[2]}, logo=False),
    settings("level 2 with a digit", ["{O}Q2"], {"Q": Q[2]}, logo=False),
    settings("level 3 stops after one block", ["{O}Q3"], {"Q": Q[3], **A1}, logo=False),
    # The separator.
    settings("an empty separator", ["{O}N"], sep("")),
    settings("the separator takes the rest of the token", ["{O}N:B"], sep(":B")),
    settings("a separator of six characters", ["{O}Nabcdef"], sep("abcdef")),
    settings("a decimal escape", ["{O}N\\9"], sep("\t")),
    settings("a hexadecimal escape", ["{O}N<\\0x3e"], sep("<>")),
    settings("an octal escape", ["{O}N\\072\\072"], sep("::")),
    settings("0x without a hexadecimal digit is the number 0 and an x", ["{O}N:\\0xg12"],
             sep(":")),
    settings("an escape beyond 32 bits is the largest value", ["{O}N\\4294967361"],
             sep("\xff")),
    # Line-number formats.
    settings("zero-padded line numbers", ["{O}F05"], fmt(5, "right", 5, "%c.%05lu%s")),
    settings("right-justified line numbers", ["{O}F5"], fmt(5, "right", 5, "%c.%5lu%s")),
    settings("left-justified line numbers", ["{O}F-5"], fmt(-5, "left", 5, "%c.%-5lu%s")),
    settings("the longest formats", ["{O}F-10"], fmt(-10, "left", 10, "%c.%-10lu%s")),
    settings("the longest zero-padded format", ["{O}F010"], fmt(10, "right", 10, "%c.%010lu%s")),
    settings("a UNIX-style format", ["{O}U", "{O}F07"],
             {**UNIX, **fmt(7, "right", 7, "%c%07lu")}),
    # Reset.
    settings("reset throws away values, switches and the environment",
             ["{O}W80", "{O}F05", "{O}B", "{O}Q3", "{O}Z"], env={"HVR_QUIBBLE": "{O}S {O}L50"}),
    settings("options after a reset apply", ["{O}W80", "{O}ZB"], {"B": ON["B"]}),
    settings("a log to standard output, then a switch in the same token", [],
             {"B": ON["B"]}, debug=("{O}D-B",)),
    settings("a log file takes the rest of the token", ["{O}B"], {"B": ON["B"]},
             debug=("{O}Dbi",), log_file="bi"),
    # Binary reading.
    settings("binary", ["{O}R", "{O}W512"],
             {**BINARY, "W": MORE + "({O}W512) files are read 512 characters at a time"}),
    # Conflicts, each with its warning, in the order of the checks.
    settings("binary drops collapsing, then massaging has no meaning", ["{O}R", "{O}B", "{O}M"],
             BINARY, warnings=warned(IGNORED % ("R (binary)", "B")) + warned(NO_M)),
    settings("binary drops empty-line skipping", ["{O}E", "{O}R"], BINARY,
             warnings=warned(IGNORED % ("R (binary)", "E"))),
    settings("binary drops both in order", ["{O}EBR"], BINARY,
             warnings=warned(IGNORED % ("R (binary)", "B"))
             + warned(IGNORED % ("R (binary)", "E"))),
    settings("massaging survives binary with case folding", ["{O}R", "{O}I", "{O}M"],
             {**BINARY, "I": ON["I"], "M": ON["M"]}),
    settings("massaging alone has no meaning", ["{O}M"], warnings=warned(NO_M)),
    settings("massaging with collapsing", ["{O}M", "{O}B"], {"M": ON["M"], "B": ON["B"]}),
    settings("level 2 drops UNIX style", ["{O}Q2", "{O}U", "{O}N:"], {"Q": Q[2], **sep(":")},
             warnings=warned(IGNORED % ("Q2 or Q3", "U (UNIX output)")), logo=False),
    settings("level 2 keeps the separator quietly", ["{O}QQ", "{O}N:"],
             {"Q": Q[2], **sep(":")}, logo=False),
    settings("UNIX style makes the separator pointless", ["{O}U", "{O}N:"], UNIX,
             warnings=warned(IGNORED % ("Q3 or U", "N"))),
    settings("level 3 drops UNIX style and makes the separator pointless",
             ["{O}Q3", "{O}U", "{O}N:"], {"Q": Q[3], **A1, **sep(":")}, logo=False,
             suppressed=hidden(3, IGNORED % ("Q2 or Q3", "U (UNIX output)"))
             + hidden(3, IGNORED % ("Q3 or U", "N"))),
    settings("level 3 implies stopping after one block", ["{O}A5", "{O}Q3"],
             {"Q": Q[3], **A1}, logo=False, suppressed=hidden(3, "With {O}Q3, {O}A1 is implied.")),
    settings("level 3 makes the width of line numbers pointless", ["{O}F5", "{O}Q3"],
             {"Q": Q[3], **A1, **fmt(5, "right", 5, "%c.%5lu%s")}, logo=False,
             suppressed=hidden(3, IGNORED % ("Q3", "F"))),
    settings("all level-3 warnings in order", ["{O}Q3UA2F1N", "{O}M"],
             {"Q": Q[3], **A1, **fmt(1, "right", 1, "%c.%1lu%s"), **sep("")}, logo=False,
             suppressed=hidden(3, IGNORED % ("Q2 or Q3", "U (UNIX output)"))
             + hidden(3, "With {O}Q3, {O}A1 is implied.") + hidden(3, IGNORED % ("Q3", "F"))
             + hidden(3, IGNORED % ("Q3 or U", "N")) + hidden(3, NO_M)),
    # The look-ahead must exceed resync by 2.
    case("a look-ahead one above resync", args=["{O}L3,2", "x", "y"],
         stderr="{LOGO}\nquibble user alert: {O}L option: lookahead must be at least 2 greater "
                "than resync.\n" + HINT, code=255),
    case("a resync count that reaches the default look-ahead", args=["{O}L,99", "x", "y"],
         stderr="{LOGO}\nquibble user alert: {O}L option: lookahead must be at least 2 greater "
                "than resync.\n" + HINT, code=255),
    case("the look-ahead check follows the conflict warnings", args=["{O}M", "{O}L2,1"],
         stderr=warned(NO_M) + "{LOGO}\nquibble user alert: {O}L option: lookahead must be at "
                "least 2 greater than resync.\n" + HINT, code=255),
]
