"""gemel's numbers in a locale that groups digits by its own pattern (3, then
2s). The locale is built from its sources for the run; where that cannot be
done the cases are skipped."""
import atexit
import os
import shutil
import subprocess
import tempfile
import threading

from run_cases import case
from cases_gemel_frame import BANNER, HERE, NOT_IDENTICAL, browsing, comparing
from faults import sparse

LOCALES = os.path.join(tempfile.gettempdir(), "gemel-e2e-locales-%d" % os.getpid())
atexit.register(shutil.rmtree, LOCALES, True)
_lock = threading.Lock()
_built = {}


def need_locale(source, charmap):
    """A skip= function: the locale source.charmap is built into LOCALES."""
    name = source + "." + charmap

    def build():
        if shutil.which("localedef") is None:
            return "no localedef"
        if not os.path.exists(os.path.join("/usr/share/i18n/locales", source)):
            return "no source of the locale %s (package locales)" % source
        target = os.path.join(LOCALES, name)
        os.makedirs(LOCALES, exist_ok=True)
        done = subprocess.run(["localedef", "-i", source, "-f", charmap, target],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if not os.path.isfile(os.path.join(target, "LC_NUMERIC")):
            return "localedef could not build %s: %s" % (name, done.stdout.decode()[-200:])
        return None

    def skip(plat):
        with _lock:
            if name not in _built:
                _built[name] = build()
            return _built[name]
    return skip


def last_word_differs(words):
    """Files of the given count of 32-bit words that differ in the last one."""
    def setup(folder, plat):
        sparse(os.path.join(folder, "one"), 4 * words, b"\x01\x02\x03\x04")
        sparse(os.path.join(folder, "two"), 4 * words, b"\x01\x02\x03\x05")
    return setup


INDIAN = {"LC_ALL": "en_IN.UTF-8", "LOCPATH": LOCALES}

CASES = [
    case("a word index grouped by the locale's pattern: 3, then 2s",
         args=["one", "two"], env=INDIAN, skip=need_locale("en_IN", "UTF-8"),
         setup=last_word_differs(1234568),
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         "File Size: 4.7 MB, 0 % complete (0.0 KB/sec)\r{~(?:File Size: [^\\r\\n]*\\r)*~}"
         "\nData mismatch error at long index: 12,34,567\n"
         "$00000000 | $00000000\n$04030201 | $05030201\n" + NOT_IDENTICAL, code=1),
    case("sizes that read the same, in bytes grouped by the locale's pattern",
         args=["one", "two"], env=INDIAN, skip=need_locale("en_IN", "UTF-8"),
         files={"one": bytes(2 * 1048576), "two": bytes(2 * 1048576 + 1)},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         "File size mismatch: 20,97,152 B <> 20,97,153 B\n" + NOT_IDENTICAL, code=1),
]
