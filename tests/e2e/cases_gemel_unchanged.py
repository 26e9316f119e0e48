"""gemel on trees and pairs writes nothing on disk."""
from run_cases import case
from unchanged import TREES, prepare, unchanged

ANY = "{~(?s:.*)~}"


def run(name, args, code=0):
    return case("nothing written: " + name, args=args, files=TREES, setup=prepare,
                check=unchanged(), stdout=ANY, code=code)


CASES = [
    run("identical trees", ["dir1", "dir3"]),
    run("identical trees, separators at the end", ["dir1{S}", "dir3{S}"]),
    run("trees that differ", ["dir1", "dir2"], code=1),
    run("a pattern in a tree", ["dir1{S}*.txt", "dir3{S}"]),
    run("a pair of files that differ", ["f1.txt", "f2.txt"], code=1),
    run("a pair of identical files", ["f1.txt", "dir3{S}..{S}f1.txt"]),
    run("a partner that is missing", ["f1.txt", "nothere.txt"], code=1),
    run("the usage screen", [], code=1),
]
