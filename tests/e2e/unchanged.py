"""The check that a run writes nothing: size, modification time, mode and
content hash of every file, folder and link of the working folder are taken
before the run and compared after it; the only entry that may appear is the
debug log that the command named.

Both programs' "unchanged" tables use these helpers; their cases run the
programs in every form over the same trees."""
import hashlib
import os

# Two trees that differ in one file, miss files on either side and hold a
# subfolder, a hidden file, a read-only file, an empty file and binary data;
# a third tree is a copy of the first; two loose files.
TREES = {}
for top in ("dir1", "dir2", "dir3"):
    TREES.update({
        top + "/a.txt": "alpha\nbeta\n", top + "/c.bin": bytes(range(256)) * 8,
        top + "/.hidden": "h\n", top + "/empty.txt": "", top + "/ro.txt": "read only\n",
        top + "/sub/d.txt": "d\r\nd\r\n", top + "/sub/deeper/e.txt": "e\n",
    })
TREES.update({"dir1/b.txt": "one\ntwo\n", "dir3/b.txt": "one\ntwo\n", "dir2/b.txt": "one\nTWO\n",
              "dir1/only1.txt": "1\n", "dir3/only1.txt": "1\n", "dir2/only2.txt": "2\n",
              "f1.txt": "x\ny\nz\n", "f2.txt": "x\nY\nz\n"})

_before = {}


def snapshot(folder):
    """Every entry under folder (links not followed): kind, size, times, mode, hash."""
    seen = {}
    for root, dirs, names in os.walk(folder):
        for n in dirs + names:
            path = os.path.join(root, n)
            st = os.lstat(path)
            rel = os.path.relpath(path, folder)
            digest = None
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    digest = hashlib.sha256(f.read()).hexdigest()
            elif os.path.islink(path):
                digest = os.readlink(path)
            seen[rel] = (st.st_mode, st.st_size, st.st_mtime_ns, digest)
    st = os.lstat(folder)
    seen["."] = (st.st_mode, st.st_size, st.st_mtime_ns, None)
    return seen


def prepare(folder, plat):
    """The setup= of every case: the entries that a file table cannot make,
    then the snapshot."""
    for top in ("dir1", "dir2", "dir3"):
        os.chmod(os.path.join(folder, top, "ro.txt"), 0o444)
        if plat.name == "posix":
            os.symlink("a.txt", os.path.join(folder, top, "link.txt"))
    _before[folder] = snapshot(folder)


def unchanged(log=None):
    """The check= of every case: nothing changed; log (a name relative to the
    working folder) may have appeared, and the folder that holds it changed
    by that alone."""
    def check(folder, plat, proc):
        before = _before.pop(folder)
        after = snapshot(folder)
        if log is not None:
            if after.pop(log, None) is None:
                return "the debug log %s was not written" % log
            # Adding the log changes the size and time of the folder that holds it.
            parent = os.path.dirname(log) or "."
            if parent in after and parent in before:
                after[parent] = before[parent]
        problems = []
        for rel in sorted(set(before) | set(after)):
            if before.get(rel) != after.get(rel):
                problems.append("%s: %r before, %r after" % (rel, before.get(rel), after.get(rel)))
        return ("the run changed the disk:\n  " + "\n  ".join(problems)) if problems else None
    return check
