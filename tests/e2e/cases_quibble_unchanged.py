"""quibble in every form writes nothing on disk but the debug log it is told to."""
from run_cases import case
from unchanged import TREES, prepare, unchanged

ANY = "{~(?s:.*)~}"


def run(name, args, code=0, log=None, env=None):
    return case("nothing written: " + name, args=args, files=TREES, env=env, setup=prepare,
                check=unchanged(log), stdout=ANY, stderr=ANY, code=code)


CASES = [
    run("two files", ["f1.txt", "f2.txt"]),
    run("two files, UNIX style", ["{O}U", "f1.txt", "f2.txt"]),
    run("two files, binary", ["{O}R", "f1.txt", "f2.txt"]),
    run("two files, massaged", ["{O}B", "{O}I", "{O}E", "{O}M", "f1.txt", "f2.txt"]),
    run("two files, narrow and short look-ahead, first block only",
        ["{O}A1", "{O}L4,2", "{O}W10", "f1.txt", "f2.txt"]),
    run("two files, newer second", ["{O}2", "f1.txt", "f2.txt"]),
    run("one file with itself, one line", ["{O}Q3", "f1.txt", "f1.txt"]),
    run("a folder against a folder", ["dir1", "dir2"]),
    run("trees", ["{O}S", "dir1", "dir2"]),
    run("trees, every notice, one line per pair", ["{O}S", "{O}C3", "{O}Q3", "dir1", "dir2"]),
    run("patterns in trees", ["{O}S", "{O}C3", "dir1{S}*.txt", "*.bin", "dir2{S}"]),
    run("trees, newer second, quiet", ["{O}S", "{O}2", "{O}Q2", "dir1", "dir2"]),
    run("trees, binary, exit code on difference", ["{O}S", "{O}R", "{O}1", "dir1", "dir2"],
        code=1),
    run("identical trees, exit code on sameness", ["{O}S", "{O}0", "dir1", "dir3"], code=1),
    run("a file against a folder", ["f1.txt", "dir2"]),
    run("options from the environment", ["dir1", "dir2"], env={"HVR_QUIBBLE": "{O}S {O}B"}),
    run("a debug log into a file", ["{O}Dlog.txt", "{O}S", "dir1", "dir2"], log="log.txt"),
    run("a debug log into a file of a subfolder", ["{O}Ddir1{S}log.txt", "{O}S", "dir1", "dir2"],
        log="dir1/log.txt"),
    run("a debug log on standard output", ["{O}D-", "{O}S", "dir1", "dir2"]),
    run("a debug log on standard error", ["{O}D", "f1.txt", "f2.txt"]),
    run("a missing file", ["f1.txt", "nothere.txt"], code=254),
    run("an invalid option", ["{O}x", "f1.txt", "f2.txt"], code=255),
    run("the usage text", ["{O}?"], code=2),
]
