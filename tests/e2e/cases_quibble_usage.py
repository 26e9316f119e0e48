"""The usage text: its lines, its defaults and the end of the run."""
from run_cases import case

STARTS = {
    "win": "Options begin with a - or / character and can come before, among, or after the",
    "posix": "Options begin with a - character and can come before, among, or after the",
}

USAGE = """\
usage (1): QUIBBLE [options] file1 file2 [>report]
   or (2): QUIBBLE [options] files other-path [>report]

Form (1) compares single files. Either or both may have paths.
Form (2) compares groups of files. files is one or more file specs, possibly
with wildcards. The first one of files may have a path.

%s
file specs.

Options affecting input files:
  {O}R       Compare files as binary, not text.
  {O}Wwidth  With text files, compare only the first 'width' characters of each
           line; with binary files, read 'width' characters at a time.
           Default width: 254
  {O}S       After comparing the indicated files, work down through the sub-
           directory tree and compare files.
  {O}B       Collapse all runs of spaces and/or tabs to a single space.
  {O}E       Ignore empty lines.
Options affecting comparison:
  {O}I       Ignore case: treat A-Z as equal to a-z.
  {O}Llook,resync  When a difference is found, look ahead 'look' lines for
           matching lines, and require 'resync' consecutive lines to match.
           Default: {O}L100,2
  {O}2       Rearrange comparisons so that the newer file of each pair is always
           second.
  {O}Cn      Complain about expected files not found. 'n' may be
           0 = don't complain about missing files
           1 = complain about file specs not found in the first directory
           2 = complain when file in first dir has no counterpart in second dir
           3 = complain about both types of missing files
  {O}An      Stop reading any given pair of files after reporting 'n' blocks of
           differences. The default, {O}A0, means to read every file to the end
           and report all differences.
Options affecting output:
  {O}U       Display diffs in UNIX style.
  {O}Fn      Line numbers take 'n' columns, right justified.
  {O}F-n     Line numbers take 'n' columns, left justified.
                   Default: display each line number with no padding.
  {O}Nstr    Separate line numbers from lines with 'str' (1-6 characters).
           Default: ">"
  {O}M       Display lines as massaged by the {O}B or {O}I option.
General options:
  {O}?       Display this message.
  {O}0       Set ERRORLEVEL to 0 if there were differences in any files,
                          or 1 if all files were identical.
  {O}1       Set ERRORLEVEL to 1 if there were differences in any files,
                          or 0 if all files were identical.
  {O}Dfile   Append debugging information to the file. Plain {O}D sends debug
           info to stderr; {O}D- sends it to stdout.
  {O}Qlevel  Set quietness level (default 0). 'level' may be
           0 = display all messages
           1 = suppress program logo, warning messages for truncated lines, and
               line counts of compared files
           2 = suppress the above as well as blank lines between difference
               blocks; send headers and footers to stderr
           3 = don't show differing lines, only whether each pair of files had
               any differences
  {O}Z       Reset all options to default values.

TIP: Type 'quibble {O}? | more' to paginate this help message.
"""

BANNER = ("\n\n\n" + "-" * 58 + "\n" + "start debug output".rjust(39) + "\n" + "-" * 58 + "\n\n")


# What --help writes after the usage text: the long options, and on POSIX
# where bugs are reported.
LONG = """\

Long options, with their letters where they have one. A value follows "=",
or comes as the next argument where one is required; a prefix of a name that
begins no other name will do.
  {O}R, --binary                   Compare files as binary, not text.
  {O}W, --width=N                  Compare N characters a line; binary: a chunk.
  {O}S, --recursive                Also compare the files of every subdirectory.
      --exclude=PATTERN          Leave out files and directories named PATTERN.
      --exclude-from=FILE        Leave out the names in FILE, one a line.
  {O}B, --collapse-blanks          Collapse runs of spaces and tabs to one space.
  {O}E, --ignore-empty-lines       Ignore empty lines.
  {O}I, --ignore-case              Ignore case: treat A-Z as equal to a-z.
  {O}L, --lookahead=LOOK[,RESYNC]  Look ahead LOOK lines; RESYNC lines to resync.
  {O}2, --newer-second             Compare the newer file of each pair second.
  {O}C, --complain=N               Complain about missing files (N: 0 to 3).
      --extra                    Report files found only in the second tree.
  {O}A, --stop-after=N             Stop a pair after N blocks of differences.
  {O}U, --unix                     Display differences in UNIX style.
      --unified[=N]              Display a unified diff, N lines of context (3).
      --color[=WHEN]             Colour the differences: never, always or auto.
  {O}F, --line-number-width=N      Line numbers take N columns (below 0: left).
  {O}N, --separator=STR            Separate line numbers from lines with STR.
  {O}M, --show-massaged            Display lines as massaged by {O}B or {O}I.
  {O}?, --help                     Display this text and end.
      --version                  Display the version and the licence, and end.
  {O}0, --fail-if-same             End with 1 if no files differed, else 0.
  {O}1, --fail-if-different        End with 1 if any files differed, else 0.
  {O}D, --debug[=FILE]             Append debug information to FILE (- stdout).
  {O}Q, --quiet[=N]                Quietness level N (0 to 3); bare: as plain {O}Q.
      --brief                    One line for each pair of files, as {O}Q3.
      --jobs=N|auto              Compare up to N pairs of files at once.
  {O}Z, --reset                    Reset all options to default values.
      --                         End the options; later arguments are files.
"""
BUGS = {"posix": "\nReport bugs on the issue tracker of the quibble and gemel project.\n",
        "win": ""}


def usage(name, args=(), env=None, stderr="{LOGO}\n", code=2, **kw):
    """The same case on both platforms, each with its own line 8."""
    return [case(name, args=args, env=env, stdout=USAGE % STARTS[p], stderr=stderr, code=code,
                 platforms=(p,), **kw) for p in ("posix", "win")]


def help_text(name, args=(), env=None, stderr="{LOGO}\n", **kw):
    """--help: the usage text, then the long options, on each platform."""
    return [case(name, args=args, env=env, stdout=USAGE % STARTS[p] + LONG + BUGS[p],
                 stderr=stderr, platforms=(p,), **kw) for p in ("posix", "win")]


VERSION = "quibble 5.13\nFree software under the MIT licence.\n"
HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
LOST = "quibble failure: can't write standard output\n"


def invalid(letter, token, source="command line"):
    return ("{LOGO}\nquibble user alert: invalid option '%s' in '%s' in %s\n" % (letter, token,
                                                                               source) + HINT)


CASES = [
    *usage("the usage text, logo on standard error", args=["{O}?"]),
    *usage("the usage text has 61 lines", args=["{O}?"],
           check=lambda folder, plat, proc:
           None if proc.stdout.replace(b"\r\n", b"\n").count(b"\n") == 61
           else "usage text is not 61 lines long"),
    *usage("earlier values do not change the defaults shown",
           args=["{O}W80", "{O}L50,5", "{O}N:", "{O}?"]),
    *usage("an earlier quietness level does not suppress the logo", args=["{O}Q3", "{O}?"]),
    *usage("the usage text ends the scan: later errors are never reached",
           args=["{O}?", "{O}X", "a.txt"]),
    *usage("usage from the middle of a token", args=["{O}B?X"]),
    *usage("usage from the environment variable", env={"HVR_QUIBBLE": "{O}W80 {O}?"},
           args=["{O}X"]),
    *usage("usage ends a debug log opened before it", args=["{O}Dlog.txt", "{O}?"],
           expect_files={"log.txt": BANNER}),
    *usage("a warning scanned before the usage text comes before the logo",
           args=["{O}L1000", "{O}?"],
           stderr="quibble warning: Compares may be slow with large {O}L, depending on file "
                  "contents.\n{LOGO}\n"),

    # --help and --version: long options, acted on where they stand.
    *help_text("--help: the usage text and the long options, exit code 0", args=["--help"]),
    *help_text("--help shows the defaults and ends the scan",
               args=["{O}W80", "{O}Q3", "--help", "{O}X"]),
    *help_text("--help from the environment variable", args=["{O}X"],
               env={"HVR_QUIBBLE": "{O}W80 --help"}),
    *help_text("a prefix of --help", args=["--he"]),
    case("--version: name and version, then the licence", args=["--version"], stdout=VERSION),
    case("--version ends the scan", args=["{O}Q3", "--version", "--help", "{O}X"],
         stdout=VERSION),
    case("an error before --help is reported", args=["{O}X", "--help"],
         stderr=invalid("X", "{O}X"), code=255),
    case("a longer name is unknown: --helpx", args=["--helpx"],
         stderr="{LOGO}\nquibble user alert: unknown option '--helpx' in command line\n" + HINT,
         code=255),
    case("one dash makes letters: -help", args=["-help"],
         stderr=invalid("h", "-help"), code=255),
    case("names are case-sensitive: --Version", args=["--Version"],
         stderr="{LOGO}\nquibble user alert: unknown option '--Version' in command line\n" + HINT,
         code=255),
    # The usage text has always ended with its own code, full disk or not.
    case("the usage text into a full disk", args=["{O}?"], platforms=("posix",),
         stdout_to="/dev/full", stderr="{LOGO}\n", code=2),
    case("--help into a full disk", args=["--help"], platforms=("posix",),
         stdout_to="/dev/full", stderr="{LOGO}\n" + LOST, code=254),
    case("--version into a full disk", args=["--version"], platforms=("posix",),
         stdout_to="/dev/full", stderr="{LOGO}\n" + LOST, code=254),
]
