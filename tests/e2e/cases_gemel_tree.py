"""gemel's tree runs: listing order, skipped entries, pairing, and the first failing pair."""
import os

from run_cases import case
from cases_gemel_frame import (BANNER, NOT_IDENTICAL, browsing, closing, comparing, identical,
                               progress)


def top(*parts):
    """A directory under the working folder, as a browsing line shows it."""
    return "{TMP}{S}" + "".join(p + "{S}" for p in parts)


def tree(files, second=True):
    """The same files under a/ and (when asked) under b/."""
    out = {"a/" + k: v for k, v in files.items()}
    if second:
        out.update({"b/" + k: v for k, v in files.items()})
    return out


def pairs(names_sizes):
    n = len(names_sizes)
    return "".join(comparing(name, name) + progress(size) + identical(i, n)
                   for i, (name, size) in enumerate(names_sizes, 1))


DEEP = {"m.txt": "m", "n.txt": "nn", "d1/p.txt": "ppp", "d1/e1/q.txt": "qqqq",
        "d2/r.txt": "rrrrr", "d2/empty/": None}


def unchanged(files):
    """A check that the run left the working folder exactly as it was made."""
    def check(folder, plat, result):
        found = {}
        for root, dirs, names in os.walk(folder):
            rel = os.path.relpath(root, folder).replace(os.sep, "/")
            prefix = "" if rel == "." else rel + "/"
            if not names and not dirs:
                found[prefix] = None
            for n in names:
                with open(os.path.join(root, n), "rb") as f:
                    found[prefix + n] = f.read().decode("latin-1")
        wanted = {k: v for k, v in files.items()
                  if v is not None or not any(o.startswith(k) and o != k for o in files)}
        if found != wanted:
            return "the folder changed: %r, expected %r" % (found, wanted)
        return None
    return check


def link_cycles(folder, plat):
    a = os.path.join(folder, "a")
    os.symlink("..", os.path.join(a, "sub", "up"))
    os.symlink(".", os.path.join(a, "self"))


def fifo_and_links(folder, plat):
    a = os.path.join(folder, "a")
    os.symlink("x", os.path.join(a, "lnk"))
    os.symlink("nowhere", os.path.join(a, "dead"))
    os.mkfifo(os.path.join(a, "pipe"))
    os.mkfifo(os.path.join(folder, "b", "pipe"))


LONG = "d/" + "x" * 100 + "/" + "y" * 100 + "/" + "z" * 60 + "/f.txt"


CASES = [
    case("depth first: each directory's own files before its subdirectories",
         args=["a", "b"], files=tree(DEEP),
         check=unchanged(tree(DEEP)),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "d1"), 2),
                                   (top("a", "d1", "e1"), 3), (top("a", "d2"), 4),
                                   (top("a", "d2", "empty"), 5)]) +
         pairs([("m.txt", "1 B"), ("n.txt", "2 B"), ("p.txt", "3 B"), ("q.txt", "4 B"),
                ("r.txt", "5 B")]) + closing(5, "15 B")),
    case("directories and files whose names begin with a full stop are compared",
         args=["a", "b"], files=tree({".hid": "h", "v": "vv", ".git/obj": "o",
                                      ".config/.x/y": "yyy"}),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", ".config"), 2),
                                   (top("a", ".config", ".x"), 2), (top("a", ".git"), 3)]) +
         pairs([(".hid", "1 B"), ("v", "2 B"), ("y", "3 B"), ("obj", "1 B")]) +
         closing(4, "7 B")),
    case("a copy that differs only under .git is not identical",
         args=["a", "b"], files={"a/x": "x", "b/x": "x", "a/.git/HEAD": "main",
                                 "b/.git/HEAD": "mine"},
         stdout=BANNER + browsing([(top("a"), 0), (top("a", ".git"), 1)]) +
         comparing("x", "x") + progress("1 B") + identical(1, 2) + comparing("HEAD", "HEAD") +
         "File Size: 4 B, 0 % complete (0.0 KB/sec)\r\n"
         "Data mismatch error at long index: 0\n$6E69616D | $656E696D\n" + NOT_IDENTICAL,
         code=1),
    case("files only under the second path are never looked at",
         args=["a", "b"], files=dict(tree({"x": "x"}), **{"b/extra": "e", "b/more/y": "y"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pairs([("x", "1 B")])),
    case("a missing partner ends the run after the pairs before it",
         args=["a", "b"], files={"a/x": "x", "a/y": "y", "b/x": "x"},
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") + progress("1 B") +
         identical(1, 2) + comparing("y", "y") + '\nFile 2 open error "b{S}y"\n' +
         NOT_IDENTICAL, code=1),
    case("a second tree that does not exist",
         args=["a", "c"], files={"a/x": "x"},
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") +
         '\nFile 2 open error "c{S}x"\n' + NOT_IDENTICAL, code=1),
    case("a partner that is a directory",
         args=["a", "b"], files={"a/x": "x", "b/x/": None},
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") +
         '\nFile 2 open error "b{S}x"\n' + NOT_IDENTICAL, code=1),
    case("the second of three pairs differs: the third is never opened",
         args=["a", "b"], files={"a/1": "one", "a/2": "two", "a/3": "three",
                                 "b/1": "one", "b/2": "twO"},
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("1", "1") + progress("3 B") +
         identical(1, 3) + comparing("2", "2") +
         "File Size: 3 B, 0 % complete (0.0 KB/sec)\r\n"
         "Data mismatch error at long index: 0\n$006F7774 | $004F7774\n" + NOT_IDENTICAL,
         code=1),
    case("a name pattern lists matching files and descends matching directories only",
         args=["a{S}*.txt", "b{S}"],
         files=tree({"x.txt": "x", "y.bin": "y", "d.txt/z.txt": "zz", "e/w.txt": "w"}),
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "d.txt"), 1)]) +
         pairs([("x.txt", "1 B"), ("z.txt", "2 B")]) + closing(2, "3 B")),
    # "/" separates names on Windows too: a pattern's folder is listed, and a
    # folder written with a final "/" gets no second separator.
    case("a pattern whose folder is written with /",
         args=["a/*.txt", "b/"], files=dict(tree({"x.txt": "x", "y.bin": "y"}), **{"x.txt": "xx"}),
         stdout=BANNER + browsing([(top("a"), 0)]) + pairs([("x.txt", "1 B")])),
    case("folders written with a final /: a missing partner is named as written",
         args=["a/", "b/"], files={"a/x": "x", "a/y": "y", "b/x": "x"},
         stdout=BANNER + browsing([(top("a"), 0)]) + comparing("x", "x") + progress("1 B") +
         identical(1, 2) + comparing("y", "y") + '\nFile 2 open error "b/y"\n' +
         NOT_IDENTICAL, code=1),
    case("names with blanks in the tree",
         args=["my a", "my b"],
         files={"my a/with blank/f g.txt": "fg", "my b/with blank/f g.txt": "fg"},
         stdout=BANNER + browsing([(top("my a"), 0), (top("my a", "with blank"), 0)]) +
         pairs([("f g.txt", "2 B")])),
    case("a link back up the tree is never entered",
         args=["a", "b"], files={"a/x": "xx", "a/sub/": None, "b/x": "xx"},
         setup=link_cycles,
         stdout=BANNER + browsing([(top("a"), 0), (top("a", "sub"), 1)]) +
         pairs([("x", "2 B")])),
    case("links to files are followed; FIFOs and dangling links are not listed",
         args=["a", "b"], files={"a/x": "xx", "b/x": "xx", "b/lnk": "xx"},
         setup=fifo_and_links, platforms=("posix",),
         stdout=BANNER + browsing([(top("a"), 0)]) +
         pairs([("lnk", "2 B"), ("x", "2 B")]) + closing(2, "4 B")),
    case("a path beyond the platform's limit is an open error",
         args=[LONG.replace("/", "{S}"), "f.txt"], files={LONG: "f", "f.txt": "f"},
         platforms=("win",),
         stdout=BANNER + 'File 1 open error "' + LONG.replace("/", "{S}") + '"\n', code=1),
    case("long paths have no limit of their own",
         args=[LONG, "f.txt"], files={LONG: "f", "f.txt": "f"}, platforms=("posix",),
         stdout=BANNER + browsing([("{~/[^ ]*/~}", 0)]) +
         comparing("f.txt", "f.txt") + progress("1 B") + identical(1, 1)),
]
