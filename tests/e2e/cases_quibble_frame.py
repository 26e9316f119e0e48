"""The run sequence, the message layer and the debug log."""
from run_cases import case

HINT = "     Please check the user guide, or type 'quibble {O}? | more' for instant help.\n"
NEED_TWO = "{LOGO}\nquibble user alert: comparison requires at least two file specs\n" + HINT

BANNER = ("\n\n\n" + "-" * 58 + "\n" + "start debug output".rjust(39) + "\n" + "-" * 58 + "\n\n")
COMPILED = "quibble CC: compiled on {ANY} at {ANY} with {ANY}\n"

CASES = [
    case("no arguments", stderr=NEED_TWO, code=255),
    case("one file spec", args=["a.txt"], stderr=NEED_TWO, code=255),
    case("a lone option character is no file spec", args=["{O}", "a.txt"], stderr=NEED_TWO,
         code=255, platforms=("win",)),
    case("a lone - is a file spec (standard input) on POSIX", args=["-", "a.txt"],
         stderr="{LOGO}\nquibble user alert: file 'a.txt' does not exist\n", code=254,
         platforms=("posix",)),
    case("debug log into a file: banner, logo and header",
         args=["{O}Dlog.txt", "a.txt"], stderr=NEED_TWO, code=255,
         expect_files={"log.txt": BANNER + "{LOGO}\n" + COMPILED +
                       "quibble CC: command-line arguments: {O}Dlog.txt a.txt\n"}),
    case("debug log appends to an existing file",
         args=["{O}Dlog.txt"], files={"log.txt": "old\n"}, stderr=NEED_TWO, code=255,
         expect_files={"log.txt": "old\n" + BANNER + "{LOGO}\n" + COMPILED +
                       "quibble CC: command-line arguments: {O}Dlog.txt\n"}),
    case("debug log on standard error has neither banner nor logo",
         args=["{O}D"],
         stderr=COMPILED + "quibble CC: command-line arguments: {O}D\n" + NEED_TWO, code=255),
    case("debug log on standard output",
         args=["{O}D-"],
         stdout=COMPILED + "quibble CC: command-line arguments: {O}D-\n",
         stderr=NEED_TWO, code=255),
    case("only the last debug option counts; the first file keeps what it got",
         args=["{O}Dfirst.log", "{O}Dsecond.log"], stderr=NEED_TWO, code=255,
         expect_files={"first.log": BANNER,
                       "second.log": BANNER + "{LOGO}\n" + COMPILED +
                       "quibble CC: command-line arguments: {O}Dfirst.log {O}Dsecond.log\n"}),
    case("reset ends the debug log", args=["{O}Dlog.txt", "{O}Z"], stderr=NEED_TWO, code=255,
         expect_files={"log.txt": BANNER}),
    case("debug file that cannot be opened",
         args=["{O}Dno{S}such{S}dir{S}log.txt"],
         stderr="{LOGO}\nquibble user alert: can't open debug file no{S}such{S}dir{S}log.txt"
                " for append\n" + HINT, code=255),
    case("quietness before the error suppresses the logo", args=["{O}Q1"],
         stderr="quibble user alert: comparison requires at least two file specs\n" + HINT,
         code=255),
    case("quietness after the logo was shown changes nothing for it",
         args=["{O}x"],
         stderr="{LOGO}\nquibble user alert: invalid option 'x' in '{O}x' in command line\n"
                + HINT, code=255),
    case("an invalid option in the environment names its source",
         env={"HVR_QUIBBLE": "{O}Q0 {O}y"},
         stderr="{LOGO}\nquibble user alert: invalid option 'y' in '{O}y' in environment "
                "variable HVR_QUIBBLE\n" + HINT, code=255),
]
