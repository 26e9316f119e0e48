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


def usage(name, args=(), env=None, stderr="{LOGO}\n", code=2, **kw):
    """The same case on both platforms, each with its own line 8."""
    return [case(name, args=args, env=env, stdout=USAGE % STARTS[p], stderr=stderr, code=code,
                 platforms=(p,), **kw) for p in ("posix", "win")]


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

    # --help and --version: whole command-line arguments, acted on where they stand.
    *usage("--help: the same usage text, exit code 0", args=["--help"], code=0),
    *usage("--help shows the defaults and ends the scan",
           args=["{O}W80", "{O}Q3", "--help", "{O}X"], code=0),
    case("--version: name and version, then the licence", args=["--version"], stdout=VERSION),
    case("--version ends the scan", args=["{O}Q3", "--version", "--help", "{O}X"],
         stdout=VERSION),
    case("an error before --help is reported", args=["{O}X", "--help"],
         stderr=invalid("X", "{O}X"), code=255),
    case("only the whole argument counts: --helpx", args=["--helpx"],
         stderr=invalid("h", "--helpx"), code=255),
    case("only the whole argument counts: -help", args=["-help"],
         stderr=invalid("h", "-help"), code=255),
    case("only the whole argument counts: --Version", args=["--Version"],
         stderr=invalid("V", "--Version"), code=255),
    case("--help in the environment variable is letters", args=["a", "b"],
         env={"HVR_QUIBBLE": "--help"},
         stderr=invalid("h", "--help", "environment variable HVR_QUIBBLE"), code=255),
    # The usage text has always ended with its own code, full disk or not.
    case("the usage text into a full disk", args=["{O}?"], platforms=("posix",),
         stdout_to="/dev/full", stderr="{LOGO}\n", code=2),
    case("--help into a full disk", args=["--help"], platforms=("posix",),
         stdout_to="/dev/full", stderr="{LOGO}\n" + LOST, code=254),
    case("--version into a full disk", args=["--version"], platforms=("posix",),
         stdout_to="/dev/full", stderr="{LOGO}\n" + LOST, code=254),
]
