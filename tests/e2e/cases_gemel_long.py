"""gemel's long options: names and prefixes, ambiguity, unknown names, values
they do not take, "--", and the words left, which are the paths."""
from cases_gemel_frame import (BANNER, HELP, HERE, USAGE, VERSION, browsing, comparing,
                               identical, on_each, progress)
from run_cases import case

TRY = "Try 'gemel --help'.\n"


def refused(name, args, message):
    """An option error: the message and the hint on standard error, exit code 1."""
    return case(name, args=args, stderr=message + "\n" + TRY, code=1)


def one_pair(one, two, size):
    return (BANNER + browsing([(HERE, 0)]) + comparing(one, two) + progress(size) +
            identical(1, 1))


CASES = [
    # Prefixes of one name, and of several.
    *on_each("a prefix of --help", HELP, args=["--he"]),
    *on_each("one letter will do where it begins one name", HELP, args=["--h"]),
    *on_each("a prefix of --keep-going", USAGE, args=["--k"], code=1),
    case("a prefix of --version", args=["--vers"], stdout=VERSION),
    case("a long option after the paths", args=["a", "b", "--v"], stdout=VERSION),
    refused("a prefix of several names", ["--e"], "option '--e' is ambiguous"),
    refused("ambiguous: quoted with its value", ["--ex=x", "a", "b"],
            "option '--ex=x' is ambiguous"),

    # Unknown names.
    refused("an unknown name", ["a", "b", "--nosuch"], "unknown option '--nosuch'"),
    refused("an unknown name quoted with its value", ["--nosuch=1"],
            "unknown option '--nosuch=1'"),
    refused("names are case-sensitive", ["--Help"], "unknown option '--Help'"),
    refused("a prefix of an option that takes a value, without it", ["--j"],
            "option '--jobs' requires a value"),
    refused("the first error or answer ends the scan", ["--nosuch", "--help"],
            "unknown option '--nosuch'"),
    *on_each("an answer before an error ends the scan", HELP, args=["--help", "--nosuch"]),

    # Values the options do not take.
    refused("--help with a value", ["--help=1"], "option '--help' takes no value"),
    refused("a prefix of --version with a value", ["--ver="], "option '--version' takes no value"),
    refused("a switch with a value", ["--keep-going=1", "a", "b"],
            "option '--keep-going' takes no value"),
    refused("a prefix of a switch with an empty value", ["a", "b", "--extr="],
            "option '--extra' takes no value"),

    # "--" ends the options; the words left are the paths, as before.
    case("after -- arguments that begin with a dash are paths", args=["--", "-a", "-b"],
         files={"-a": "12345", "-b": "12345"}, stdout=one_pair("-a", "-b", "5 B")),
    case("after -- a long option is a path", args=["--", "--help", "b"],
         stdout=BANNER + 'File 1 open error "--help"\n', code=1),
    case("a second -- is a path", args=["--", "--", "b"],
         stdout=BANNER + 'File 1 open error "--"\n', code=1),
    case("options before -- still count", args=["--version", "--", "a", "b"], stdout=VERSION),
    *on_each("-- and one path: the usage screen", USAGE, args=["--", "a"], code=1),
    case("two dashes and no letter begin a path", args=["--5", "b"],
         stdout=BANNER + 'File 1 open error "--5"\n', code=1),
    case("words after -- are rebuilt into paths with blanks",
         args=["--", "my", "file.txt", "copy", "of", "it.txt"],
         files={"my file.txt": "abc", "copy of it.txt": "abc"},
         stdout=one_pair("my file.txt", "copy of it.txt", "3 B")),
]
