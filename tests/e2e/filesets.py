"""Helpers shared by the file-set tables (compare plan and directory walk)."""
import difflib
import os

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"


def alert(text):
    """Standard error of a user alert about the file specs (exit code 255)."""
    return "{LOGO}\nquibble user alert: " + text + "\n" + HINT


def missing(text):
    """Standard error of a named file or path that does not exist (exit code 254)."""
    return "{LOGO}\nquibble user alert: " + text + "\n"


def summary(same, different, missing_):
    return ("\n** summary: %d pairs compared -- same %d, different %d, missing %d\n"
            % (same + different + missing_, same, different, missing_))


def same_pair(a, b, lines=1):
    """Standard output of a pair of identical text files at the default quietness."""
    return ("\n** comparing (1) %s and (2) %s\n\n** Time: {SECS} s    Lines in file 1: %d"
            "   file 2: %d\n** The files are identical.\n" % (a, b, lines, lines))


def cf_lines(text):
    """The file-set lines of a debug log: every "CF:" line and the continuation
    lines that follow it, whatever other lines stand between them."""
    out = []
    in_cf = False
    for line in text.split("\n"):
        if line.startswith("quibble "):
            in_cf = line.startswith("quibble CF:")
        elif not line.startswith(" " * 12):
            in_cf = False
        if in_cf:
            out.append(line)
    return out


def log_check(expected, log="log.txt"):
    """A check= function: the file-set lines of the debug log are exactly
    expected (a list of lines, "{S}" standing for the separator)."""
    def check(folder, plat, proc):
        with open(os.path.join(folder, log), "rb") as f:
            text = f.read().decode("latin-1").replace("\r\n", "\n")
        want = [line.replace("{S}", plat.sep) for line in expected]
        got = cf_lines(text)
        if got != want:
            return "debug log:\n" + "\n".join(difflib.unified_diff(want, got, "expected",
                                                                     "actual", lineterm=""))
        return None
    return check


def unopenable(path):
    """Makes path a file that the directory search lists but that cannot be
    opened: no permissions, or for a superuser, whom permissions do not stop,
    a link to a kernel setting that nobody may read."""
    if os.geteuid() != 0:
        with open(path, "w") as f:
            f.write("secret\n")
        os.chmod(path, 0)
    else:
        os.symlink("/proc/sys/vm/compact_memory", path)


def plan_check(expected, log="log.txt"):
    """A check= function for the plan alone: the file-set lines of the debug
    log up to the first directory of the walk are exactly expected."""
    def check(folder, plat, proc):
        with open(os.path.join(folder, log), "rb") as f:
            got = cf_lines(f.read().decode("latin-1").replace("\r\n", "\n"))
        cut = next((i for i, line in enumerate(got) if "entering compareOneDir" in line),
                   len(got))
        want = [line.replace("{S}", plat.sep) for line in expected]
        if got[:cut] != want:
            return "plan in debug log:\n  expected %r\n  actual   %r" % (want, got[:cut])
        return None
    return check
