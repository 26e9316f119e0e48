#!/usr/bin/env python3
"""Benchmarks quibble and gemel against the tools users would pick instead.

Generates deterministic data once (into bench/data, or --data), then runs each
workload with its files in the page cache, alternating our program and the
peer in rounds (one warm-up round first), and prints for each workload the
median ratio of wall times (ours / peer) with its spread, each side's median
wall time and its peak resident memory. The runs are pinned to one processor
(the last one the script may use, or --cpu N) with our programs' walks at
--jobs=1, unless --cpu all, which leaves the placement to the system and runs
the walks with --jobs=auto (under Wine, where auto finds no disk without seek
cost, with the count that auto picks natively).

  bench/run.py                 full run
  bench/run.py --quick         small sizes and few rounds, about a minute
  bench/run.py --only tree     workloads whose name holds the text
  bench/run.py --cpu all       leaves the placement of the runs to the system
  bench/run.py --wine          the Windows programs of build-win32 under Wine
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at "
         "which but have an they you were her all she there would their we him been has when "
         "who will more no if out so said what up its about into than them can only other new "
         "some could time these two may then do first any my now such like our over man me "
         "even most made after also did many before must through back years where much your "
         "way well down should because each just those people how too little state good very "
         "make world still own see men work long get here between both life being under never "
         "day same another know while last might us great old year off come since against go "
         "came right used take three").split()
CODE = ("if (", "for (int i = 0; i < n; ++i) {", "return ", "} else {", "static ", "const ",
        "while (", "#include <", "struct ", "case ", "break;", "}", "{", "/* ", "*/", "// ")


def text_line(rng):
    """A line that looks like source code or prose: varied length, some blank."""
    kind = rng.random()
    if kind < 0.08:
        return ""
    if kind < 0.55:
        indent = " " * (4 * rng.randint(0, 4))
        words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 8)))
        return indent + rng.choice(CODE) + words + rng.choice(("", ";", ");", " {", ","))
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 18)))


def write_text(path, megabytes, seed, change=None):
    """Text of about the given size. change(rng, lineno, line) may return a list
    of lines that replaces the line (the edits of the second file)."""
    rng = random.Random(seed)
    edit_rng = random.Random(seed + 1)
    limit = megabytes * 1024 * 1024
    size = 0
    lineno = 0
    with open(path, "w", newline="\n") as f:
        lines = []
        repeat_pool = []
        while size < limit:
            lineno += 1
            if repeat_pool and rng.random() < 0.05:
                line = rng.choice(repeat_pool)  # repeated lines, as in real files
            else:
                line = text_line(rng)
                if len(repeat_pool) < 200 and rng.random() < 0.1:
                    repeat_pool.append(line)
            # The size counts the unedited lines, so that an edited file holds
            # the same lines as its base, edits aside, to the very end.
            size += len(line) + 1
            lines.extend(change(edit_rng, lineno, line) if change else [line])
            if len(lines) > 10000:
                f.write("\n".join(lines) + "\n")
                lines = []
        if lines:
            f.write("\n".join(lines) + "\n")


def changed_every_1000(rng, lineno, line):
    return [line + " (changed)"] if lineno % 1000 == 500 else [line]


def moved_blocks(rng, lineno, line):
    # Every 3000 lines a block of 10 to 50 lines is inserted; 1500 lines later
    # a block of 10 to 50 lines is deleted.
    if lineno % 3000 == 0:
        return [line] + ["inserted line %d of block at %d" % (k, lineno)
                         for k in range(rng.randint(10, 50))]
    if lineno % 3000 == 1500:
        moved_blocks.skip = rng.randint(10, 50)
    if getattr(moved_blocks, "skip", 0) > 0:
        moved_blocks.skip -= 1
        return []
    return [line]


def write_binary(path, megabytes, seed):
    rng = random.Random(seed)
    block = bytes(rng.getrandbits(8) for _ in range(1 << 16))
    with open(path, "wb") as f:
        for i in range(megabytes * 16):
            f.write(block[i % 7:] + block[:i % 7])


def write_tree(root, files, seed):
    rng = random.Random(seed)
    for i in range(files):
        depth = rng.randint(0, 3)
        parts = ["d%d" % rng.randint(0, 6) for _ in range(depth)]
        folder = os.path.join(root, *parts)
        os.makedirs(folder, exist_ok=True)
        size = int(rng.expovariate(1 / 40000))
        with open(os.path.join(folder, "f%04d.dat" % i), "wb") as f:
            f.write(rng.randbytes(size))


def small_text(rng, size):
    """Text lines of about size bytes (at least 10), cut to the size."""
    lines = []
    total = 0
    while total < size:
        lines.append(text_line(rng))
        total += len(lines[-1]) + 1
    return ("\n".join(lines) + "\n")[:size].encode()


def write_small_tree(root, files, folders, seed):
    """files small text files of 10 B to 4 KiB spread over folders folders:
    a level of 14 folders with the rest spread below them."""
    rng = random.Random(seed)
    top = 14
    below = (folders - top) // top
    dirs = []
    for t in range(top):
        dirs.append(os.path.join(root, "g%02d" % t))
        dirs += [os.path.join(root, "g%02d" % t, "s%02d" % s) for s in range(below)]
    for d in dirs:
        os.makedirs(d, exist_ok=True)
    for i in range(files):
        with open(os.path.join(rng.choice(dirs), "f%05d.txt" % i), "wb") as f:
            f.write(small_text(rng, rng.randint(10, 4096)))


def write_big_tree(root, files, megabytes, seed):
    """files files of about megabytes in all, in a few folders; the sizes vary
    around their mean, from a few KiB to several MiB."""
    rng = random.Random(seed)
    mean = megabytes * 1024 * 1024 // files
    block = rng.randbytes(1 << 20)
    for i in range(files):
        folder = os.path.join(root, "d%d" % (i % 8))
        os.makedirs(folder, exist_ok=True)
        size = min(int(rng.expovariate(1 / mean)), 8 << 20)
        with open(os.path.join(folder, "f%04d.bin" % i), "wb") as f:
            # Distinct content for every file: a rotation of the block, and
            # the file's number at the start of every MiB.
            rot = rng.randrange(len(block))
            data = block[rot:] + block[:rot]
            left = size
            while left > 0:
                n = min(left, len(data))
                f.write(i.to_bytes(4, "little") + data[4:n] if n >= 4 else data[:n])
                left -= n


def copy_tree(src, dst):
    subprocess.run(["cp", "-a", src, dst], check=True)


def prepare(data, sizes):
    """Makes every file once; the sizes key the names, so a quick run has its own."""
    os.makedirs(data, exist_ok=True)
    made = {}

    def need(name, make):
        path = os.path.join(data, name)
        if not os.path.exists(path):
            tmp = path + ".tmp"
            make(tmp)
            os.rename(tmp, path)
        made[name] = path
        return path

    t = sizes["text"]
    need("same-%d.a" % t, lambda p: write_text(p, t, 1))
    need("same-%d.b" % t, lambda p: write_text(p, t, 1))
    for mb in sizes["scale"]:
        need("base-%d" % mb, lambda p, mb=mb: write_text(p, mb, 2))
        need("changed-%d" % mb, lambda p, mb=mb: write_text(p, mb, 2, changed_every_1000))
    need("moved-%d" % t, lambda p: write_text(p, t, 2, moved_blocks))
    need("base-%d" % t, lambda p: write_text(p, t, 2))
    need("changed-%d" % t, lambda p: write_text(p, t, 2, changed_every_1000))
    b = sizes["binary"]
    need("bin-%d.a" % b, lambda p: write_binary(p, b, 3))
    need("bin-%d.b" % b, lambda p: write_binary(p, b, 3))
    n = sizes["tree"]
    need("tree-%d.a" % n, lambda p: write_tree(p, n, 4))
    need("tree-%d.b" % n, lambda p: copy_tree(made["tree-%d.a" % n], p))
    s = sizes["small"]
    need("small-%d.a" % s, lambda p: write_small_tree(p, s, 350, 5))
    need("small-%d.b" % s, lambda p: copy_tree(made["small-%d.a" % s], p))
    if sizes.get("disk"):
        g = sizes["disk"]
        need("disk-%d.a" % g, lambda p: write_big_tree(p, 2000, g, 6))
        need("disk-%d.b" % g, lambda p: copy_tree(made["disk-%d.a" % g], p))
    return made


# A launcher that runs a command and writes its peak resident memory in KiB
# to the file descriptor given as its first argument.
# The peak that wait4 reports for a child of this script is never below this
# script's own size: the child was a copy of it until it started the program.
# The launcher is small, so the peak of its child is the program's own.
MEMRUN_C = r"""
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char** argv) {
  if (argc < 3) return 127;
  int fd = atoi(argv[1]);
  pid_t pid = fork();
  if (pid == 0) {
    close(fd);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status;
  struct rusage usage;
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return 127;
  dprintf(fd, "%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
"""


def build_memrun(data):
    """The launcher above, compiled once into the data folder; None without a C compiler."""
    exe = os.path.join(data, "memrun")
    if not os.access(exe, os.X_OK):
        src = exe + ".c"
        with open(src, "w") as f:
            f.write(MEMRUN_C)
        try:
            subprocess.run(["cc", "-O2", "-o", exe, src], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        except (OSError, subprocess.CalledProcessError):
            return None
    return exe


DROP_CACHES = "/proc/sys/vm/drop_caches"
DISK_WORKLOAD = "gemel 1 GiB tree, disk vs diff -rq"


def can_drop_caches():
    return os.access(DROP_CACHES, os.W_OK)


def drop_caches():
    """Empties the page cache (written data first), so that the next run reads from disk."""
    os.sync()
    with open(DROP_CACHES, "w") as f:
        f.write("3\n")


def evicter(trees):
    """A function that drops every file of the trees from the page cache, one
    file at a time (posix_fadvise), for where drop_caches cannot be written.
    The folders' entries stay cached."""
    files = [os.path.join(folder, name) for tree in trees
             for folder, _, names in os.walk(tree) for name in names]

    def evict():
        os.sync()  # only pages already written can be dropped
        for path in files:
            fd = os.open(path, os.O_RDONLY)
            try:
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
            finally:
                os.close(fd)
    return evict


def run_once(cmd, cold=None, env=None):
    """Wall time in seconds and exit code of one run; cold: a function that
    empties the page cache of the run's files first, or None."""
    if cold:
        cold()
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    _, status, _ = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    return wall, os.waitstatus_to_exitcode(status)


def peak_memory(cmd, memrun, env=None):
    """Peak resident memory in KiB of one untimed run through the launcher, or None."""
    if not memrun:
        return None
    read_end, write_end = os.pipe()
    proc = subprocess.Popen([memrun, str(write_end)] + cmd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            pass_fds=(write_end,), env=env)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        text = f.read()
    proc.wait()
    return int(text) if text.strip().isdigit() else None


def mib(kib):
    return "%7.1f MiB" % (kib / 1024) if kib is not None else "%11s" % "-"


class Programs:
    """Our programs, native or the Windows build under Wine, and the commands
    that run them with POSIX-style arguments: an argument that starts with "-"
    is an option (written with "/" on Windows), any other one a path (written
    as Wine's drive Z: sees it)."""

    def __init__(self, build, wine=None, wineprefix=None):
        self.wine = wine
        suffix = ".exe" if wine else ""
        self.paths = {p: os.path.join(build, p + suffix) for p in ("quibble", "gemel")}
        self.env = None
        if wine:
            # The tests run Wine in the C locale too: a process of another
            # locale rewrites the locale settings of the prefix.
            self.env = dict(os.environ, WINEPREFIX=wineprefix, WINEDEBUG="-all", LC_ALL="C")

    def missing(self):
        return [p for p in self.paths.values() if not os.path.isfile(p)]

    def command(self, program, *args):
        if not self.wine:
            return [self.paths[program]] + list(args)
        # Long options are written alike on both platforms.
        return [self.wine, self.paths[program]] + [
            a if a.startswith("--") else "/" + a[1:] if a.startswith("-")
            else "Z:" + a.replace("/", "\\") for a in args]

    def takes_jobs(self, program):
        """Whether the program knows --jobs (a build from before it does not)."""
        cmd = self.command(program, "--jobs=1", "--version")
        return subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, env=self.env).returncode == 0


def start_wine(env):
    """Makes the prefix of env (once) and starts its persistent Wine server, as
    the tests do, so that no run pays for starting one."""
    setup = os.path.join(ROOT, "tests", "wine-setup.sh")
    subprocess.run(["sh", setup, env["WINEPREFIX"]], check=True, env=env,
                   stdin=subprocess.DEVNULL)


def pin(cpu):
    """Pins this script and so every run it starts to one processor, or to
    none for "all"; returns the text for the header."""
    allowed = sorted(os.sched_getaffinity(0))
    if cpu == "all":
        return "processors: all %d the script may use (not pinned)" % len(allowed)
    n = allowed[-1] if cpu is None else int(cpu)
    if n not in allowed:
        sys.exit("--cpu %s: not a processor this script may use (%s)" % (
            cpu, ",".join(map(str, allowed))))
    os.sched_setaffinity(0, {n})
    return "processor: %d (pinned; --cpu all leaves the placement to the system)" % n


def bench(name, ours, peer, rounds, memrun, cold=None, jobs=1, env=None):
    """env: the environment of our side (Wine's settings), None for this one."""
    samples = []
    for r in range(rounds + 1):  # round 0 warms the page cache
        # Who goes first changes every round, so that neither side always
        # runs right after the other (on caches the other one warmed).
        if r % 2 == 0:
            a = run_once(ours, cold, env)
            b = run_once(peer, cold)
        else:
            b = run_once(peer, cold)
            a = run_once(ours, cold, env)
        if r > 0:
            samples.append((a, b))
    ratios = sorted(a[0] / b[0] for a, b in samples)
    row = dict(
        name=name,
        jobs=jobs,
        ratio=statistics.median(ratios),
        low=ratios[0],
        high=ratios[-1],
        ours=statistics.median(a[0] for a, _ in samples),
        peer=statistics.median(b[0] for _, b in samples),
        ours_mem=peak_memory(ours, memrun, env),
        peer_mem=peak_memory(peer, memrun),
        codes="%d/%d" % (samples[0][0][1], samples[0][1][1]),
    )
    print("%-34s %4d %6.2f [%5.2f-%5.2f] %8.3f s %8.3f s %s %s  %s" % (
        row["name"], row["jobs"], row["ratio"], row["low"], row["high"], row["ours"],
        row["peer"],
        mib(row["ours_mem"]), mib(row["peer_mem"]), row["codes"]), flush=True)
    return row


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--only", help="run only workloads whose name holds this text")
    ap.add_argument("--rounds", type=int)
    ap.add_argument("--cpu", metavar="N|all",
                    help="pin the runs to processor N (default: the last one the script "
                         "may use), or leave them to the system with all")
    ap.add_argument("--wine", action="store_true",
                    help="run the Windows programs under Wine (identical text, changed "
                         "line and small files only)")
    ap.add_argument("--evict", action="store_true",
                    help="empty the cache for the tree from disk file by file even where "
                         "%s can be written" % DROP_CACHES)
    ap.add_argument("--data", default=os.path.join(ROOT, "bench", "data"))
    ap.add_argument("--build", help="the programs' folder (default: build, with --wine "
                                    "build-win32)")
    opts = ap.parse_args()
    if opts.cpu not in (None, "all") and not opts.cpu.isdigit():
        ap.error("--cpu takes a processor number or all, not %s" % opts.cpu)

    if opts.quick:
        sizes = dict(text=8, scale=(2, 4, 8), binary=32, tree=300, small=2000, disk=0)
        rounds = opts.rounds or 3
    else:
        sizes = dict(text=80, scale=(10, 40, 160), binary=256, tree=2000, small=20000, disk=1024)
        rounds = opts.rounds or 7
    # The tree from disk needs the page cache emptied before every run; its
    # 2 GiB of data are made only when it runs.
    if opts.wine:
        sizes["disk"] = 0
    elif not opts.only or opts.only in DISK_WORKLOAD:
        if not sizes["disk"]:
            print("skipped: %s (full runs only)" % DISK_WORKLOAD)
    else:
        sizes["disk"] = 0
    build = opts.build or os.path.join(ROOT, "build-win32" if opts.wine else "build")
    wine = None
    if opts.wine:
        wine = shutil.which("wine")
        if not wine:
            sys.exit("--wine needs wine (Debian's wine and wine32:i386)")
    progs = Programs(build, wine, os.path.join(opts.data, "wineprefix"))
    if progs.missing():
        sys.exit("build the programs first: %s is missing" % progs.missing()[0])

    made = prepare(opts.data, sizes)
    memrun = build_memrun(opts.data)
    # What the walks run with, taken before the pinning changes the affinity.
    if opts.cpu == "all":
        auto = min(8, len(os.sched_getaffinity(0)))
        opts.jobs = (str(auto) if opts.wine else "auto", auto)
    else:
        opts.jobs = ("1", 1)
    placement = pin(opts.cpu)
    if opts.wine:
        # Started after the pinning, so that the server runs where the programs do.
        start_wine(progs.env)
    try:
        run_workloads(opts, progs, sizes, made, memrun, rounds, placement)
    finally:
        if opts.wine:
            subprocess.run(["wineserver", "-k"], env=progs.env, stdin=subprocess.DEVNULL)
    return 0


def run_workloads(opts, progs, sizes, made, memrun, rounds, placement):
    d = made.__getitem__
    t, b, n, s = sizes["text"], sizes["binary"], sizes["tree"], sizes["small"]
    workloads = []

    takes_jobs = {p: progs.takes_jobs(p) for p in ("quibble", "gemel")}

    def work(name, program, args, peer, walk=False, windows=False, cold=None):
        """One row: our program with its arguments against the peer's command;
        walk: the row compares many pairs, and so runs with --jobs; windows:
        the row runs with --wine too."""
        if opts.wine and not windows:
            return
        jobs = 1
        if walk and takes_jobs[program]:
            args = ("--jobs=" + opts.jobs[0],) + tuple(args)
            jobs = opts.jobs[1]
        workloads.append(dict(name=name, ours=progs.command(program, *args),
                              peer=peer, jobs=jobs, cold=cold))

    same = [d("same-%d.a" % t), d("same-%d.b" % t)]
    changed = [d("base-%d" % t), d("changed-%d" % t)]
    work("identical text vs diff", "quibble", same, ["diff"] + same, windows=True)
    work("identical text vs cmp", "quibble", same, ["cmp"] + same, windows=True)
    work("changed line / 1000 vs diff", "quibble", changed, ["diff"] + changed, windows=True)
    moved = [d("base-%d" % t), d("moved-%d" % t)]
    work("moved blocks vs diff", "quibble", moved, ["diff"] + moved)
    for mb in sizes["scale"]:
        pair = [d("base-%d" % mb), d("changed-%d" % mb)]
        work("changed line %d MB vs diff" % mb, "quibble", pair, ["diff"] + pair)
    for mb in sizes["scale"]:
        pair = [d("base-%d" % mb), d("changed-%d" % mb)]
        work("unified %d MB vs diff -u" % mb, "quibble", ["--unified"] + pair,
             ["diff", "-u"] + pair)
    binary = [d("bin-%d.a" % b), d("bin-%d.b" % b)]
    work("quibble -R %d MB vs cmp" % b, "quibble", ["-R"] + binary, ["cmp"] + binary)
    work("gemel %d MB pair vs cmp" % b, "gemel", binary, ["cmp"] + binary)
    tree = [d("tree-%d.a" % n), d("tree-%d.b" % n)]
    work("gemel tree of %d vs diff -rq" % n, "gemel", tree, ["diff", "-rq"] + tree, walk=True)
    small = [d("small-%d.a" % s), d("small-%d.b" % s)]
    work("gemel %d small vs diff -rq" % s, "gemel", small, ["diff", "-rq"] + small,
         walk=True, windows=True)
    work("quibble -S %d small vs diff -rq" % s, "quibble", ["-S", "-Q3", "-1"] + small,
         ["diff", "-rq"] + small, walk=True, windows=True)
    if sizes["disk"]:
        g = sizes["disk"]
        disk = [d("disk-%d.a" % g), d("disk-%d.b" % g)]
        if can_drop_caches() and not opts.evict:
            cold, how = drop_caches, "through " + DROP_CACHES
        else:
            cold, how = evicter(disk), "file by file (posix_fadvise)"
        work(DISK_WORKLOAD, "gemel", disk, ["diff", "-rq"] + disk, walk=True, cold=cold)
        print("the tree from disk: the page cache emptied before every run %s" % how)

    print(placement)
    for program in ("quibble", "gemel"):
        if not takes_jobs[program]:
            print("%s takes no --jobs yet: its walks run as it runs by default" % program)
    if opts.wine:
        print("ours: %s under Wine; peers: native" % ", ".join(progs.paths.values()))
    print("%-34s %4s %6s %13s %10s %10s %11s %11s  %s" % (
        "workload", "jobs", "ratio", "[spread]", "ours", "peer", "ours mem", "peer mem",
        "exit"), flush=True)
    for w in workloads:
        if opts.only and opts.only not in w["name"]:
            continue
        bench(w["name"], w["ours"], w["peer"], rounds, memrun, w["cold"], w["jobs"], progs.env)


if __name__ == "__main__":
    sys.exit(main())
