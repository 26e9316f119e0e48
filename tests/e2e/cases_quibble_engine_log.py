"""Newer-second ordering and what the comparison writes into the debug log."""
import os

from run_cases import case

ANYTHING = "{~[\\s\\S]*~}"
STAMP = "{~\\d{4}-\\d\\d-\\d\\d/\\d\\d:\\d\\d:\\d\\d~}"


def times(t_old, t_new):
    def setup(folder, plat):
        os.utime(os.path.join(folder, "old.txt"), (t_old, t_old))
        os.utime(os.path.join(folder, "new.txt"), (t_new, t_new))
    return setup


FILES = {"old.txt": "a\nb\n", "new.txt": "a\nc\n"}
VERDICT = "** The files are significantly different (1+1 lines in 1 block)\n"

# Times outside 1970 to 2106, the range of an unsigned 32-bit count of seconds.
Y1960 = -315619200
Y2001 = 1000000000
Y2200 = 7258118400


def newer_second(name, t_first, t_second, swapped):
    """/2 on a pair whose first file (new.txt) has time t_first."""
    order = ("old.txt", "new.txt") if swapped else ("new.txt", "old.txt")
    return case("/2 with " + name, args=["{O}2", "{O}Q3", "new.txt", "old.txt"], files=FILES,
                setup=times(t_second, t_first), stdout="different: %s and %s\n" % order)

CASES = [
    case("/2 puts the newer file second", args=["{O}2", "{O}Q1", "new.txt", "old.txt"],
         files=FILES, setup=times(1000000000, 1000000100),
         stdout="\n** comparing (1) old.txt and (2) new.txt\n\n1.2>b\n2.2>c\n" + VERDICT),
    case("/2 keeps the order of files of the same second",
         args=["{O}2", "{O}Q1", "new.txt", "old.txt"],
         files=FILES, setup=times(1000000000, 1000000000),
         stdout="\n** comparing (1) new.txt and (2) old.txt\n\n1.2>c\n2.2>b\n" + VERDICT),
    newer_second("a time before 1970 in the second file", Y2001, Y1960, True),
    newer_second("a time before 1970 in the first file", Y1960, Y2001, False),
    newer_second("a time after 2106 in the first file", Y2200, Y2001, True),
    newer_second("a time after 2106 in the second file", Y2001, Y2200, False),
    newer_second("times before 1970 and after 2106", Y2200, Y1960, True),
    newer_second("times after 2106 and before 1970", Y1960, Y2200, False),
    case("/2 in the debug log", args=["{O}2", "{O}Q3", "{O}Dlog.txt", "new.txt", "old.txt"],
         files=FILES, setup=times(1000000000, 1000000100),
         stdout="different: old.txt and new.txt\n",
         expect_files={"log.txt": ANYTHING +
                       "quibble CF: comparing 'new.txt' and 'old.txt'\n"
                       "quibble CF: last mod " + STAMP + " file new.txt\n"
                       "quibble CF: last mod " + STAMP + " file old.txt\n" + ANYTHING}),
    case("without /2 no times are looked at", args=["{O}Q3", "{O}Dlog.txt", "new.txt", "old.txt"],
         files=FILES, stdout="different: new.txt and old.txt\n",
         expect_files={"log.txt": "{~(?![\\s\\S]*last mod)[\\s\\S]*~}"}),
    case("memory estimate with a key area (/B)", args=["{O}Q3", "{O}B", "{O}D-", "a", "a"],
         files={"a": ""}, platforms=("posix",),
         stdout=ANYTHING + "quibble CM: approximate memory needed for look-ahead: 108 KB\n"
                "            This includes 200 structs of 543 bytes\n" + ANYTHING),
    case("memory estimate with a key area (/B), 32 bits",
         args=["{O}Q3", "{O}B", "{O}D-", "a", "a"], files={"a": ""}, platforms=("win",),
         stdout=ANYTHING + "quibble CM: approximate memory needed for look-ahead: 104 KB\n"
                "            This includes 200 structs of 531 bytes\n" + ANYTHING),
    case("memory estimate without a key area (/B /M)",
         args=["{O}Q3", "{O}B", "{O}M", "{O}L50", "{O}D-", "a", "a"], files={"a": ""},
         platforms=("win",),
         stdout=ANYTHING + "quibble CM: approximate memory needed for look-ahead: 27 KB\n"
                "            This includes 100 structs of 276 bytes\n" + ANYTHING),
    case("memory estimate without a key area (/B /M), 64 bits",
         args=["{O}Q3", "{O}B", "{O}M", "{O}L50", "{O}D-", "a", "a"], files={"a": ""},
         platforms=("posix",),
         stdout=ANYTHING + "quibble CM: approximate memory needed for look-ahead: 29 KB\n"
                "            This includes 100 structs of 288 bytes\n" + ANYTHING),
    case("/Q3 stops a pair after its first block",
         args=["{O}Q3", "{O}D-", "f1", "f2"],
         files={"f1": "a\n1\nb\nc\n2\nd\ne\n", "f2": "a\n3\nb\nc\n4\nd\ne\n"},
         stdout="{~(?![\\s\\S]*both files at an end)[\\s\\S]*~}"
                "quibble CP: about to make report\n"
                "quibble CP: buffA used 3, eod 1, syncAt 1(3), matches 2, line #s 2 3 4\n"
                "quibble CP: buffB used 3, eod 1, syncAt 1(3), matches 2, line #s 2 3 4\n"
                "quibble CP: end compare in {~\\d+~} clocks, {SECS} s elapsed\n"
                "different: f1 and f2\n"),
    # The records of the widest width do not fit into a 32-bit address space.
    case("records that memory cannot hold", args=["{O}W2147483644", "a", "a"],
         files={"a": ""}, platforms=("win",),
         stderr="{LOGO}\nquibble: insufficient memory in quibble_line at line {~\\d+~}\n"
                "\tYou might reduce /L below 0 or reduce /W\n", code=253),
    case("records that memory cannot hold, with a key area",
         args=["{O}W2147483644", "{O}I", "{O}L10", "a", "a"], files={"a": ""},
         platforms=("win",),
         stderr="{LOGO}\nquibble: insufficient memory in quibble_line at line {~\\d+~}\n"
                "\tYou might reduce /L below 0 or reduce /W, or turn on the /M option.\n",
         code=253),
    case("the search in the debug log", args=["{O}Q1", "{O}D-", "{O}L10,3", "f1", "f2"],
         files={"f1": "a\nb\nc\nq\nd\ne\n", "f2": "a\nx\nc\nr\nd\ne\nz\n"},
         stdout=ANYTHING +
         "quibble CF: comparing 'f1' and 'f2'\n"
         "\n** comparing (1) f1 and (2) f2\n"
         "quibble CP: initial resync\n"
         "quibble CP: buffA used 2, eod 2, syncAt 1(3), matches 1, line #s 2 3\n"
         "quibble CP: buffB used 2, eod 2, syncAt 1(3), matches 1, line #s 2 3\n"
         "quibble CP: resync aborted in midstream! 1.4 =/= 2.4\n"
         "quibble CP: initial resync\n"
         "quibble CP: buffA used 4, eod 4, syncAt 3(5), matches 1, line #s 2 3 4 5\n"
         "quibble CP: buffB used 4, eod 4, syncAt 3(5), matches 1, line #s 2 3 4 5\n"
         "quibble CP: both files at an end\n"
         "quibble CP: about to make report\n"
         "quibble CP: buffA used 5, eod 5, syncAt 3(5), matches 2, at EOF, line #s 2 3 4 5 6\n"
         "quibble CP: buffB used 6, eod 6, syncAt 3(5), matches 2, at EOF,"
         " line #s 2 3 4 5 6 7\n"
         "\n1.2>b\n1.3>c\n1.4>q\n1.5>d\n1.6>e\n2.2>x\n2.3>c\n2.4>r\n2.5>d\n2.6>e\n2.7>z\n"
         "quibble CP: finished post-report purge\n"
         "quibble CP: buffA used 0, eod 0, no sync, at EOF\n"
         "quibble CP: buffB used 0, eod 0, no sync, at EOF\n"
         "quibble CP: end compare in {~\\d+~} clocks, {SECS} s elapsed\n"
         "** The files are significantly different (5+6 lines in 1 block)\n"),
]
