"""gemel comparing several pairs at once (--jobs=4): the output, its order and
the exit code are those of one pair after another, on trees of more pairs
than one job takes (16); a failing pair ends the run with nothing of later
pairs; and the values that --jobs refuses."""
from run_cases import case
from cases_gemel_frame import BANNER, NOT_IDENTICAL, browsing, closing
from cases_gemel_walks import (excluded, failed, mismatch, only, open1, open2, pair, refused,
                               size_mismatch, top, totals)
from faults import NOBODY, need_setpriv, unreadable

JOBS = "--jobs=4"
LOST = "gemel: can't write standard output\n"
BIG = 256 * 1024 + 1  # three blocks of the compare, the last of one byte
N = 40
SUB = 24  # f24 and later lie in sub


def rel(i):
    return ("sub/" if i >= SUB else "") + "f%02d" % i


def shown(i):
    return rel(i).replace("/", "{S}")


def trees(copy=None, extra=None):
    """N pairs of "xx" (f07 of BIG bytes) under a and b; copy: {index: the
    copy's bytes, or None for a pair without its copy}; extra: more files."""
    files = {}
    for i in range(N):
        data = "x" * BIG if i == 7 else "xx"
        files["a/" + rel(i)] = data
        if copy and i in copy:
            if copy[i] is not None:
                files["b/" + rel(i)] = copy[i]
        else:
            files["b/" + rel(i)] = data
    files.update(extra or {})
    return files


def pairs(first, last, n=N, skip=()):
    """The identical pairs first to last - 1 of a run of n listed files."""
    return "".join(pair(shown(i), "256 KB" if i == 7 else "2 B", i + 1, n)
                   for i in range(first, last) if i not in skip)


BROWSING = browsing([(top("a"), 0), (top("a", "sub"), SUB)])
TOTAL_KB = "{~\\d+~} KB"

CASES = [
    case("an identical tree of several jobs' pairs", args=[JOBS, "a", "b"], files=trees(),
         stdout=BANNER + BROWSING + pairs(0, N) + closing(N, TOTAL_KB)),
    case("--jobs as the next argument, and auto", args=["--jobs", "auto", "a", "b"],
         files=trees(), stdout=BANNER + BROWSING + pairs(0, N) + closing(N, TOTAL_KB)),
    case("a count beyond the processors is capped, not refused", args=["--jobs=1024", "a", "b"],
         files=trees(), stdout=BANNER + BROWSING + pairs(0, N) + closing(N, TOTAL_KB)),
    case("a failing pair in the middle of a job ends the run: nothing of later pairs",
         args=[JOBS, "a", "b"], files=trees({20: "xy"}),
         stdout=BANNER + BROWSING + pairs(0, 20) + mismatch("f20", "00007878", "00007978"),
         code=1),
    case("a failing first pair of a job ends the run", args=[JOBS, "a", "b"],
         files=trees({16: "xxx", 30: "xy"}),
         stdout=BANNER + BROWSING + pairs(0, 16) + size_mismatch("f16"), code=1),
    case("a failing last pair: the run ends as a serial one", args=[JOBS, "a", "b"],
         files=trees({39: None}),
         stdout=BANNER + BROWSING + pairs(0, 39) + open2("sub{S}f39"), code=1),
    case("--keep-going through failures in several jobs", args=[JOBS, "--keep-going", "a", "b"],
         files=trees({3: "xy", 16: "xxx", 17: "xxx", 33: None}),
         stdout=BANNER + BROWSING + pairs(0, 3) + mismatch("f03", "00007878", "00007978") +
         pairs(4, 16) + size_mismatch("f16") + size_mismatch("f17") + pairs(18, 33) +
         open2("sub{S}f33") + pairs(34, N) + totals(N, TOTAL_KB) + failed(4, N), code=1),
    case("--keep-going: a first file that may not be read", platforms=("posix",),
         args=[JOBS, "--keep-going", "a", "b"], files=trees(), user=NOBODY, skip=need_setpriv,
         setup=unreadable("a/f21"),
         stdout=BANNER + BROWSING + pairs(0, 21) + open1("f21") + pairs(22, N) +
         totals(N, "{~\\d+~} KB") + failed(1, N), code=1),
    case("--extra: the extras after every pair", args=[JOBS, "--extra", "a", "b"],
         files=trees(extra={"b/new": "n", "b/sub/zz": "z"}),
         stdout=BANNER + BROWSING + pairs(0, N) + only("b{S}new") + NOT_IDENTICAL, code=1),
    case("--extra with --keep-going", args=[JOBS, "--extra", "--keep-going", "a", "b"],
         files=trees({9: "xy"}, extra={"b/new": "n", "b/sub/zz": "z"}),
         stdout=BANNER + BROWSING + pairs(0, 9) + mismatch("f09", "00007878", "00007978") +
         pairs(10, N) + only("b{S}new") + only("b{S}sub{S}zz") + totals(N, TOTAL_KB) +
         failed(3, N + 2), code=1),
    case("exclusions: the pairs left are numbered as listed",
         args=[JOBS, "--exclude=f1?", "--exclude=sub", "a", "b"], files=trees({12: "xy"}),
         stdout=BANNER + browsing([(top("a"), 0)]) +
         "".join(pair(shown(i), "256 KB" if i == 7 else "2 B", k + 1, 14)
                 for k, i in enumerate([*range(10), *range(20, SUB)])) +
         excluded(10, 1) + closing(14, TOTAL_KB)),
    case("the Excluded line before the end of a run that fails",
         args=[JOBS, "--exclude=f0?", "a", "b"], files=trees({30: "xy"}),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), SUB - 10)]) +
         "".join(pair(shown(i), "2 B", i - 9, 30) for i in range(10, 30)) +
         mismatch("sub{S}f30", "00007878", "00007978").replace(NOT_IDENTICAL, "") +
         excluded(10, 0) + NOT_IDENTICAL, code=1),

    # Output that cannot be delivered ends the run as the serial run ends.
    # (Under Wine a failing run waits in its warning beep: natively only.)
    case("output into a full device", args=[JOBS, "a", "b"], files=trees(),
         stdout_to="/dev/full", stderr=LOST, code=1),
    case("output into a full device: a failing pair", args=[JOBS, "a", "b"],
         files=trees({20: "xy"}), stdout_to="/dev/full", stderr=LOST, code=1,
         platforms=("posix",)),
    case("output into a closed pipe ends the program by the broken pipe",
         args=[JOBS, "a", "b"], files=trees(), platforms=("posix",), stdout_closed=True,
         code=-13),
    case("output into a closed pipe that does not end the program", args=[JOBS, "a", "b"],
         files=trees(), platforms=("posix",), stdout_closed=True, sigpipe="ignore",
         stderr=LOST, code=1),
    case("output into a closed pipe of the Windows program", args=[JOBS, "a", "b"],
         files=trees(), platforms=("win",), stdout_closed=True, stderr=LOST, code=1),
] + [
    refused("--jobs=%s is refused" % (value or "(empty)"), ["--jobs=" + value, "a", "b"],
            "invalid value for --jobs: '%s'" % value, files=trees())
    for value in ("0", "-1", "x", "1025", "", "4x", "Auto", "99999")
] + [
    refused("--jobs given its value as the next argument: -1", ["--jobs", "-1", "a", "b"],
            "invalid value for --jobs: '-1'"),
    refused("--jobs without its value", ["a", "b", "--jobs"],
            "option '--jobs' requires a value"),
]
