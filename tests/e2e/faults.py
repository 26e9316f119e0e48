"""Helpers of the fault tables of both programs: files that the tests make
where a plain file table cannot (sparse giants, sockets, deep trees), and the
conditions under which such a case can run."""
import os
import shutil
import socket
import stat
import tempfile

NOBODY = 65534  # the unprivileged user that permission cases run as
GIB = 1 << 30

# Big sparse files are made on a memory file system where there is one: the
# holes read faster there than from a disk's file system.
FAST_TMP = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None


def sparse(path, size, tail=b""):
    """A file of size bytes, all holes but for tail at its very end."""
    with open(path, "wb") as f:
        f.truncate(size - len(tail))
        f.seek(size - len(tail))
        f.write(tail)


def need_sparse(size):
    """A skip= function: the big files are made only where a file of size
    bytes can be sparse (it then takes next to no room)."""
    def skip(plat):
        where = FAST_TMP or tempfile.gettempdir()
        try:
            with tempfile.TemporaryFile(dir=where) as f:
                f.truncate(size)
                f.seek(size - 1)
                f.write(b"x")
                f.flush()
                if os.fstat(f.fileno()).st_blocks * 512 > 1 << 20:
                    return "%s keeps no sparse files" % where
        except OSError as e:
            return "no sparse file of %d bytes in %s: %s" % (size, where, e)
        return None
    return skip


def need_setpriv(plat):
    """A skip= function for the permission cases: a superuser needs setpriv to
    become a user whom permissions stop."""
    if os.geteuid() == 0 and shutil.which("setpriv") is None:
        return "running as the superuser without setpriv"
    # The other user must reach the working folders.
    path = os.path.realpath(tempfile.gettempdir())
    while True:
        if not os.stat(path).st_mode & stat.S_IXOTH:
            return "%s is closed to other users" % path
        if path == "/":
            return None
        path = os.path.dirname(path)


def unreadable(*paths):
    """A setup= function: the files or folders lose every permission."""
    def setup(folder, plat):
        for p in paths:
            os.chmod(os.path.join(folder, p), 0)
    return setup


def make_socket(path):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    s.close()  # the socket file stays


def make_device(path):
    """A character device that never ends (the numbers of /dev/zero); where
    device nodes cannot be made, a link to /dev/zero, which the programs see
    through to the device all the same."""
    try:
        os.mknod(path, stat.S_IFCHR | 0o444, os.makedev(1, 5))
    except OSError:
        os.symlink("/dev/zero", path)


def deep_tree(folder, top, levels, leaf, content):
    """Makes top/<levels names of 250 characters>/leaf holding content, a path
    far longer than the system takes in one call, one directory at a time."""
    nested_tree(folder, [top] + [chr(ord("a") + i) * 250 for i in range(levels)], leaf, content)


def nested_tree(folder, names, leaf, content):
    """Makes folder/<names joined by "/">/leaf holding content, one directory
    at a time, so that the path may be of any length."""
    fd = os.open(folder, os.O_RDONLY)
    try:
        for name in names:
            try:
                os.mkdir(name, dir_fd=fd)
            except FileExistsError:
                pass
            nfd = os.open(name, os.O_RDONLY, dir_fd=fd)
            os.close(fd)
            fd = nfd
        out = os.open(leaf, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
        os.write(out, content)
        os.close(out)
    finally:
        os.close(fd)


def names_to_length(head, length):
    """Folder names "dd" (one of them longer where needed) that, each with its
    separator, make head (a path ending in a separator) exactly length bytes."""
    k, r = divmod(length - len(head), 3)
    return ["dd"] * (k - 1) + ["dd" + "d" * r]


def deep_path(top, levels, leaf):
    return "/".join([top] + [chr(ord("a") + i) * 250 for i in range(levels)] + [leaf])


def garbage(seed, n):
    """n bytes of binary garbage, the same for a seed on every run: every byte
    value, NUL and CR included, and lines of every length."""
    x = seed * 2654435761 & 0xFFFFFFFF
    out = bytearray()
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(x >> 24)
    return bytes(out)


def shrink(path, size=0):
    """A midway action: the file is cut to size bytes."""
    def action(folder, plat):
        os.truncate(os.path.join(folder, path), size)
    return action


def vanish(path):
    """A midway action: the file is removed."""
    def action(folder, plat):
        os.remove(os.path.join(folder, path))
    return action


def move_folder(path, to, files=None):
    """A midway action: the folder is renamed, and another folder holding
    files ({name: bytes}) is made in its place when files are given."""
    def action(folder, plat):
        os.rename(os.path.join(folder, path), os.path.join(folder, to))
        if files is not None:
            os.mkdir(os.path.join(folder, path))
            for name, content in files.items():
                with open(os.path.join(folder, path, name), "wb") as f:
                    f.write(content)
    return action
