#!/usr/bin/env python3
"""Checks that the line counting of a Windows build runs on SSE2 registers.

  sse2_test.py --objdump OBJDUMP --exe quibble.exe

The cross compiler targets a processor without SSE2 unless the toolchain asks
for it; then the 16-byte compares of the line counting become loops over
single bytes, and only their speed shows it. The disassembly of the unstripped
program must show byte compares on xmm registers (pcmpeqb) in the functions
that count lines, where the counting is compiled, inlined or not.
"""

import argparse
import re
import subprocess
import sys

FUNCTIONS = ("skipEqualLines", "wholeLines")
FUNCTION = re.compile(r"^[0-9a-f]+ <(\S+)>:$")
COMPARE = re.compile(r"\spcmpeqb\s.*%xmm\d")


def compares_by_function(listing):
    """The number of byte compares on xmm registers in each function of the listing."""
    counts = {}
    name = None
    for line in listing.splitlines():
        start = FUNCTION.match(line)
        if start:
            name = start.group(1)
            counts.setdefault(name, 0)
        elif name and COMPARE.search(line):
            counts[name] += 1
    return counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--objdump", required=True)
    ap.add_argument("--exe", required=True)
    opts = ap.parse_args()
    proc = subprocess.run([opts.objdump, "-d", "--no-show-raw-insn", opts.exe],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)
    if proc.returncode != 0:
        print("FAIL: %s cannot disassemble %s:\n%s" % (opts.objdump, opts.exe, proc.stderr))
        return 1
    counts = compares_by_function(proc.stdout)
    counting = {name: n for name, n in counts.items() if any(f in name for f in FUNCTIONS)}
    if not counting:
        print("FAIL: %s has no function named after %s (stripped?)" % (
            opts.exe, " or ".join(FUNCTIONS)))
        return 1
    if sum(counting.values()) == 0:
        print("FAIL: the line counting of %s compares no bytes on xmm registers (%s): "
              "is it built without -msse2? (a build folder configured before the toolchain "
              "asked for it keeps its old flags: configure it afresh)" % (
                  opts.exe, ", ".join(sorted(counting))))
        return 1
    for name, n in sorted(counting.items()):
        print("%s: %d pcmpeqb on xmm registers" % (name, n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
