#!/usr/bin/env python3
"""Runs tables of end-to-end cases against a real program.

Each table is a Python module (tests/e2e/cases_<program>_*.py) with a list
CASES of dicts made by case(). A case names the arguments, the environment,
the files to create in a fresh working folder, and the exact standard output,
standard error and exit code. Expected texts may hold placeholders, so that one
table serves the native program and the Windows program under Wine:

  {O}     the option character: "/" on Windows, "-" on POSIX
  {S}     the path separator: "\\" on Windows, "/" on POSIX
  {LOGO}  quibble's logo line (the notice text is not checked, its width is)
  {BITS}  the word size of the build: 32 on Windows, 64 natively
  {SECS}  seconds with one decimal, as in time lines
  {TMP}   the case's working folder as the program sees it
  {TS}    gemel's digit-group separator in the tests' locale: "," on Windows
          (the user locale under Wine), none on POSIX (the C locale)
  {ANY}   any text within one line
  {~re~}  the regular expression re (for texts that vary from run to run)
  {{ }}   a literal brace

Placeholders are replaced in arguments and file names too (only {O}, {S},
{TMP}, {BITS}).

A table is named by its module (cases_quibble_walk) or by its short name (walk);
a case by its name or by its key, the name in lower case with every run of other
characters than letters and digits made one "-" ("/2 puts the newer file second"
is 2-puts-the-newer-file-second). Keys are unique within a table on each
platform. --list writes "table key timeout" lines, one per case of the platform,
for the build to register each case as a test of its own:

  run_cases.py --program quibble --exe build/quibble                  every case
  run_cases.py --program quibble --exe build/quibble --table walk     one table
  run_cases.py --program quibble --exe build/quibble --table walk --case KEY
  run_cases.py --program quibble --list --platform posix

--add-jobs=VALUE selects the cases that run a walk (the rule of add_jobs.py)
and gives each --jobs=VALUE as its first argument; the other cases are left
out, since they run the same without it. With --list it lists those cases;
--dry-run writes each selected case's arguments instead of running it.
"""

import argparse
import difflib
import glob
import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def case(name, args=(), files=None, env=None, stdout="", stderr="", code=0,
         platforms=("posix", "win"), setup=None, check=None, expect_files=None,
         stdin=None, timeout=60, tty=None, stdout_to=None, skip=None, user=None,
         stdout_closed=False, sigpipe="default", midway=None, tmpdir=None, stdin_from=None,
         jobs=None):
    """One end-to-end case.

    files: {relative path: str or bytes}; a path ending in "/" is a folder.
    setup(folder, platform): makes what files cannot (links, FIFOs, times).
    check(folder, platform, result): further checks; returns an error text or None.
    expect_files: {relative path: template} checked after the run.
    stdin: bytes fed to standard input (none by default).
    stdin_from: a path in the working folder that standard input is opened
      from, for reading only (a folder too, whose reads then fail).
    tty: key presses typed on a terminal that is standard input (POSIX only): a list
         of (seconds, bytes); each is typed that long after the one before, and one
         of 0 seconds first is typed before the program starts. The program must
         still run when a later key is typed, and leave the terminal's settings as
         it found them. The terminal is the program's controlling terminal.
    stdout_to: a path that standard output is written to instead of being
      captured (for example /dev/full); stdout is then not checked.
    skip(platform): a reason to skip the case where it cannot run, or None; a
      skipped case is listed as SKIP and counted in the last line.
    user: run the program as this unprivileged user id (POSIX; through setpriv
      when the tests run as the superuser, whom file permissions do not stop).
    stdout_closed: standard output is a pipe whose reading end is closed;
      stdout is then not checked.
    sigpipe: "default" or "ignore": the disposition of SIGPIPE the program starts with.
    midway: (stream, written, action): stream ("stdout" or "stderr") is a pipe
      that takes exactly `written` bytes (or written(folder as the program sees
      it) bytes) and is then full, so that the program
      stops in its next write to it; action(folder, platform) then runs (to
      delete or shrink a file that the program has listed or opened), and the
      pipe is drained. POSIX only.
    tmpdir: the folder in which the working folder is made (None: the default).
    jobs: whether --add-jobs gives the case --jobs (add_jobs.py): None lets
      the rule decide, True gives it the runner's value, a text gives it that
      value, False never.
    """
    return dict(name=name, args=list(args), files=files or {}, env=env or {},
                stdout=stdout, stderr=stderr, code=code, platforms=tuple(platforms),
                setup=setup, check=check, expect_files=expect_files or {},
                stdin=stdin, timeout=timeout, tty=tty, stdout_to=stdout_to, skip=skip,
                user=user, stdout_closed=stdout_closed, sigpipe=sigpipe, midway=midway,
                tmpdir=tmpdir, stdin_from=stdin_from, jobs=jobs)


class Skipped(Exception):
    """A case that cannot run here; its text is the reason."""


class Platform:
    def __init__(self, name, exe, wine, wineprefix, bits):
        self.name = name  # "posix" or "win"
        self.exe = exe
        self.wine = wine
        self.wineprefix = wineprefix
        self.bits = bits
        self.optchar = "/" if name == "win" else "-"
        self.sep = "\\" if name == "win" else "/"

    def path_of(self, folder):
        if self.name == "win":
            return "Z:" + folder.replace("/", "\\")
        return folder


TOKEN = re.compile(r"\{\{|\}\}|\{([A-Z]+)\}|\{~(.*?)~\}")


def render(template, plat, folder, as_regex):
    """Expands a template into a literal text or into a regular expression."""
    values = {"O": plat.optchar, "S": plat.sep, "BITS": str(plat.bits),
              "TMP": plat.path_of(folder), "TS": "," if plat.name == "win" else ""}
    patterns = {
        "LOGO": r"quibble%d 5\.13[ \n][^\n]*" % plat.bits,
        "SECS": r"\d+\.\d",
        "ANY": r"[^\n]*",
    }
    out = []
    pos = 0
    for m in TOKEN.finditer(template):
        literal = template[pos:m.start()]
        out.append(re.escape(literal) if as_regex else literal)
        tok = m.group(0)
        if tok in ("{{", "}}"):
            out.append(re.escape(tok[0]) if as_regex else tok[0])
        elif m.group(2) is not None:
            out.append("(?:" + m.group(2) + ")" if as_regex else "<" + m.group(2) + ">")
        else:
            key = m.group(1)
            if key in values:
                out.append(re.escape(values[key]) if as_regex else values[key])
            elif key in patterns:
                out.append(patterns[key] if as_regex else "<" + key + ">")
            else:
                raise ValueError("unknown placeholder {%s}" % key)
        pos = m.end()
    rest = template[pos:]
    out.append(re.escape(rest) if as_regex else rest)
    return "".join(out)


def matches(template, actual, plat, folder):
    regex = render(template, plat, folder, True)
    if re.fullmatch(regex, actual, re.S) is None:
        return False
    if "{LOGO}" in template:
        # The logo line is exactly 79 columns wide.
        for line in actual.split("\n"):
            if line.startswith("quibble%d 5.13 " % plat.bits) and len(line) != 79:
                return False
    return True


def describe(label, template, actual, plat, folder):
    expected = render(template, plat, folder, False)
    diff = difflib.unified_diff(expected.splitlines(True), actual.splitlines(True),
                                "expected " + label, "actual " + label)
    return "".join(diff) or ("expected %r\nactual   %r\n" % (expected, actual))


def decode(data):
    return data.decode("latin-1")


def make_files(folder, files, plat):
    for rel, content in files.items():
        rel = render(rel, plat, folder, False).replace("\\", "/") if plat.name == "win" \
            else render(rel, plat, folder, False)
        path = os.path.join(folder, rel)
        if rel.endswith("/"):
            os.makedirs(path, exist_ok=True)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = content.encode("latin-1") if isinstance(content, str) else content
        with open(path, "wb") as f:
            f.write(data)


def run_case(c, plat, keep):
    reason = c["skip"](plat) if c["skip"] else None
    if reason:
        raise Skipped(reason)
    folder = tempfile.mkdtemp(prefix="e2e-", dir=c["tmpdir"])
    if c["user"] is not None:
        os.chmod(folder, 0o755)  # the other user must reach the files
    try:
        make_files(folder, c["files"], plat)
        if c["setup"]:
            c["setup"](folder, plat)
        args = [render(a, plat, folder, False) for a in c["args"]]
        env = {k: v for k, v in os.environ.items() if k != "HVR_QUIBBLE"}
        env["LC_ALL"] = "C"
        env.pop("LANG", None)
        env.pop("LANGUAGE", None)
        for k, v in c["env"].items():
            env[k] = render(v, plat, folder, False)
        cmd = [plat.exe] + args
        if plat.wine:
            cmd = [plat.wine] + cmd
            env["WINEDEBUG"] = "-all"
            env["WINEPREFIX"] = plat.wineprefix
        if c["user"] is not None and os.geteuid() == 0:
            cmd = ["setpriv", "--reuid=%d" % c["user"], "--regid=%d" % c["user"],
                   "--clear-groups"] + cmd
        if c["tty"]:
            proc, tty_problem = run_on_terminal(cmd, folder, env, c["tty"], c["timeout"])
            if proc is None:
                return tty_problem
        elif c["midway"]:
            tty_problem = None
            proc = run_midway(cmd, folder, env, plat, c)
            if isinstance(proc, str):
                return proc
        else:
            tty_problem = None
            sink = open(c["stdout_to"], "wb") if c["stdout_to"] else None
            if c["stdout_closed"]:
                reader, writer = os.pipe()
                os.close(reader)
                sink = os.fdopen(writer, "wb")
            source = subprocess.DEVNULL
            if c["stdin"] is not None:
                source = None
            elif c["stdin_from"]:
                source = os.open(os.path.join(folder, render(c["stdin_from"], plat, folder,
                                                             False)), os.O_RDONLY)
            try:
                proc = subprocess.run(
                    cmd, cwd=folder, env=env,
                    stdout=sink if sink else subprocess.PIPE, stderr=subprocess.PIPE,
                    input=c["stdin"] if c["stdin"] is not None else None, stdin=source,
                    timeout=c["timeout"], preexec_fn=sigpipe_setter(c["sigpipe"]))
            except subprocess.TimeoutExpired:
                return "timed out after %d s (a hang)" % c["timeout"]
            finally:
                if sink:
                    sink.close()
                if isinstance(source, int) and source >= 0:
                    os.close(source)
            if sink:
                proc.stdout = b""
        out, err = decode(proc.stdout), decode(proc.stderr)
        if plat.wine:
            out = out.replace("\r\n", "\n")
            err = err.replace("\r\n", "\n")
        problems = [tty_problem] if tty_problem else []
        if proc.returncode != c["code"]:
            problems.append("exit code %d, expected %d" % (proc.returncode, c["code"]))
        if not matches(c["stdout"], out, plat, folder):
            problems.append(describe("stdout", c["stdout"], out, plat, folder))
        if not matches(c["stderr"], err, plat, folder):
            problems.append(describe("stderr", c["stderr"], err, plat, folder))
        for rel, template in c["expect_files"].items():
            path = os.path.join(folder, render(rel, plat, folder, False))
            try:
                with open(path, "rb") as f:
                    text = decode(f.read())
            except OSError as e:
                problems.append("file %s: %s" % (rel, e))
                continue
            if plat.wine:
                text = text.replace("\r\n", "\n")
            if not matches(template, text, plat, folder):
                problems.append(describe(rel, template, text, plat, folder))
        if c["check"]:
            msg = c["check"](folder, plat, proc)
            if msg:
                problems.append(msg)
        return "\n".join(problems) or None
    finally:
        if not keep:
            if c["user"] is not None:
                # Folders that the case made unreadable must be emptied too.
                for root, dirs, names in os.walk(folder):
                    for d in dirs:
                        os.chmod(os.path.join(root, d), 0o700)
            shutil.rmtree(folder, ignore_errors=True)


def sigpipe_setter(disposition):
    if disposition == "default":
        return None
    import signal
    return lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)


def blocked_in_write(pid, fd):
    """True when process pid waits in a write to a full pipe on descriptor fd."""
    try:
        with open("/proc/%d/wchan" % pid) as f:
            wchan = f.read()
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()
    except OSError:
        return False
    # The kernel names the wait, or (where it hides the name) the call is a
    # write (its number on x86-64 and on ARM64) to the descriptor.
    if "pipe" in wchan:
        return True
    return len(call) > 1 and call[0] in ("1", "64") and int(call[1], 16) == fd


def run_midway(cmd, folder, env, plat, c):
    """Runs cmd with one stream a pipe that fills after a known number of
    bytes; when the program waits in its next write, runs the case's action
    and drains the pipe. Returns a CompletedProcess or a problem text."""
    import fcntl
    import threading
    import time
    stream, written, action = c["midway"]
    if callable(written):
        written = written(plat.path_of(folder))
    reader, writer = os.pipe()
    room = fcntl.fcntl(writer, fcntl.F_GETPIPE_SZ)
    os.set_blocking(writer, False)
    fill = room - written
    if os.write(writer, b"\0" * fill) != fill:
        return "the pipe could not be filled"
    os.set_blocking(writer, True)
    fd = 1 if stream == "stdout" else 2
    proc = subprocess.Popen(cmd, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=writer if fd == 1 else subprocess.PIPE,
                            stderr=writer if fd == 2 else subprocess.PIPE)
    os.close(writer)
    held = b""
    chunks = []
    try:
        deadline = time.time() + c["timeout"]
        while not blocked_in_write(proc.pid, fd):
            if proc.poll() is not None or time.time() > deadline:
                return "the program never stopped in a write to its %s" % stream
            time.sleep(0.01)
        action(folder, plat)
        drain = threading.Thread(target=lambda: chunks.extend(iter(
            lambda: os.read(reader, 65536), b"")))
        drain.start()
        try:
            other_out, other_err = proc.communicate(timeout=c["timeout"])
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return "timed out after %d s (a hang)" % c["timeout"]
        drain.join()
        held = b"".join(chunks)[fill:]
    finally:
        os.close(reader)
    out = held if fd == 1 else other_out
    err = held if fd == 2 else other_err
    return subprocess.CompletedProcess(cmd, proc.returncode, out, err)


def run_on_terminal(cmd, folder, env, keys, timeout):
    """Runs cmd with a pseudo-terminal as standard input and types keys on it."""
    import pty
    import termios
    import time
    master, slave = pty.openpty()
    try:
        before = termios.tcgetattr(slave)
        keys = list(keys)
        if keys and keys[0][0] == 0:
            os.write(master, keys.pop(0)[1])
        # The terminal becomes the program's controlling terminal, so that a
        # typed Ctrl-C reaches it as a signal.
        take_tty = ("import fcntl, os, sys, termios; fcntl.ioctl(0, termios.TIOCSCTTY, 0); "
                    "os.execvp(sys.argv[1], sys.argv[1:])")
        proc = subprocess.Popen([sys.executable, "-c", take_tty] + cmd, cwd=folder, env=env,
                                stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                start_new_session=True)
        problem = None
        for delay, data in keys:
            time.sleep(delay)
            if proc.poll() is not None and not problem:
                problem = "the program ended before %r was typed" % (data,)
            os.write(master, data)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            return None, "timed out after %d s (a hang)" % timeout
        if termios.tcgetattr(slave) != before and not problem:
            problem = "the terminal's settings were not restored"
        return subprocess.CompletedProcess(cmd, proc.returncode, out, err), problem
    finally:
        os.close(master)
        os.close(slave)


def case_key(name):
    """The name of a case as a test name: lower case, letters, digits and "-"."""
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


def table_module(program, table):
    """The module name of a table given by its module name or its short name."""
    prefix = "cases_%s_" % program
    return table if table.startswith(prefix) else prefix + table


def load_tables(program, only):
    tables = []
    only = [table_module(program, t) for t in only] if only else None
    paths = sorted(glob.glob(os.path.join(HERE, "cases_%s_*.py" % program)))
    known = [os.path.splitext(os.path.basename(p))[0] for p in paths]
    for name in only or []:
        if name not in known:
            raise SystemExit("no table %s (tables: %s)" % (
                name, " ".join(k[len("cases_%s_" % program):] for k in known)))
    for path in paths:
        name = os.path.splitext(os.path.basename(path))[0]
        if only and name not in only:
            continue
        spec = importlib.util.spec_from_file_location(name, path)
        module = importlib.util.module_from_spec(spec)
        sys.path.insert(0, HERE)
        spec.loader.exec_module(module)
        tables.append((name, module.CASES))
    return tables


def select(tables, platform, case_name, part):
    """The (table, case) jobs of one platform; a key met twice in a table is an error."""
    jobs = []
    for table, cases in tables:
        keys = {}
        for c in cases:
            if platform not in c["platforms"]:
                continue
            key = case_key(c["name"])
            if key in keys:
                raise SystemExit("%s: cases %r and %r have the same key %s on %s" % (
                    table, keys[key], c["name"], key, platform))
            keys[key] = c["name"]
            if case_name and case_name not in (key, c["name"]):
                continue
            if part and part not in c["name"]:
                continue
            jobs.append((table, c))
    return jobs


def with_jobs(jobs, program, platform, value):
    """The jobs of --add-jobs=value: the cases that the rule gives --jobs, with
    the option as their first argument."""
    import add_jobs
    picked = []
    for table, c in jobs:
        n = add_jobs.jobs_value(program, c, platform, value)
        if n is not None:
            picked.append((table, dict(c, args=["--jobs=" + n] + c["args"])))
    return picked


def run_jobs(jobs, plat, keep, threads):
    """Yields (table, case, result) in the order of jobs; result() gives the
    case's problem text or raises. One case runs in this thread: a test that
    runs a single case starts no thread pool."""
    if len(jobs) == 1:
        table, c = jobs[0]
        yield table, c, lambda: run_case(c, plat, keep)
        return
    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(threads) as pool:
        futures = [(t, c, pool.submit(run_case, c, plat, keep)) for t, c in jobs]
        for table, c, fut in futures:
            yield table, c, fut.result


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--program", required=True, help="quibble or gemel")
    ap.add_argument("--exe", help="the program to run")
    ap.add_argument("--wine", help="run the program with this Wine")
    ap.add_argument("--wineprefix", help="the Wine prefix to use")
    ap.add_argument("--bits", type=int, default=64)
    ap.add_argument("--table", action="append",
                    help="run only this table (module or short name)")
    ap.add_argument("--case", help="run only the case of this name or key")
    ap.add_argument("--name", help="run only cases whose name holds this text")
    ap.add_argument("--keep", action="store_true", help="keep the working folders")
    ap.add_argument("--list", action="store_true",
                    help="write the table, key and timeout of each case; run none")
    ap.add_argument("--platform", choices=["posix", "win"],
                    help="the platform to list for (default: win with --wine)")
    ap.add_argument("--add-jobs", metavar="VALUE",
                    help="run the cases of walks only, each with --jobs=VALUE first")
    ap.add_argument("--dry-run", action="store_true",
                    help="write the arguments of each case; run none")
    ap.add_argument("-j", type=int, default=8)
    opts = ap.parse_args()
    # Removing a working folder recurses once per folder level, and the deepest
    # trees of the cases are some thousands of levels deep.
    sys.setrecursionlimit(max(sys.getrecursionlimit(), 20000))

    platform = opts.platform or ("win" if opts.wine else "posix")
    tables = load_tables(opts.program, opts.table)
    jobs = select(tables, platform, opts.case, opts.name)
    if opts.add_jobs is not None:
        jobs = with_jobs(jobs, opts.program, platform, opts.add_jobs)
    prefix = len("cases_%s_" % opts.program)
    if opts.list or opts.dry_run:
        for table, c in jobs:
            if opts.list:
                print("%s %s %d" % (table[prefix:], case_key(c["name"]), c["timeout"]))
            else:
                print("%s %s: %s" % (table[prefix:], case_key(c["name"]), " ".join(c["args"])))
        return 0
    if not opts.exe:
        ap.error("--exe is needed to run cases")
    plat = Platform(platform, os.path.abspath(opts.exe), opts.wine, opts.wineprefix, opts.bits)
    if not jobs:
        print("no cases found")
        return 1
    failed = 0
    skipped = 0
    for table, c, result in run_jobs(jobs, plat, opts.keep, opts.j):
        try:
            problem = result()
        except Skipped as e:
            skipped += 1
            print("SKIP %s: %s: %s" % (table, c["name"], e))
            continue
        except Exception as e:  # a broken case is a failure, not a crash
            problem = "case raised %r" % (e,)
        if problem:
            failed += 1
            print("FAIL %s: %s\n%s\n" % (table, c["name"], problem))
    print("%s on %s: %d cases, %d failed%s" % (opts.program, plat.name, len(jobs), failed,
                                               ", %d skipped" % skipped if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
