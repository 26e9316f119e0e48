"""gemel's comparison of one pair: sizes, 32-bit word mismatches and block borders."""
from run_cases import case
from cases_gemel_frame import (BANNER, HERE, NOT_IDENTICAL, browsing, comparing, identical,
                               progress)

BLOCK = 131072


def data(n):
    """n bytes of a pattern in which neighbouring words differ."""
    return bytes((i * 7 + i // 256) & 0xFF for i in range(n))


def changed(blob, offset, value=None):
    b = bytearray(blob)
    b[offset] = (b[offset] ^ 0xFF) if value is None else value
    return bytes(b)


def word(blob, k):
    """Word k of the file, as the mismatch report writes it."""
    chunk = blob[4 * k:4 * k + 4].ljust(4, b"\0")
    return "%08X" % int.from_bytes(chunk, "little")


def first_progress(size):
    return ("File Size: " + size + ", 0 % complete (0.0 KB/sec)\r"
            "{~(?:File Size: [^\\r\\n]*\\r)*~}")


def mismatch(size, index, lines):
    return (BANNER + browsing([(HERE, 0)]) + comparing("one", "two") + first_progress(size) +
            "\nData mismatch error at long index: " + index + "\n" +
            "".join("$%s | $%s\n" % pair for pair in lines) + NOT_IDENTICAL)


def mismatch_case(name, size, size_text, offset, index, neighbours, value=None):
    one = data(size)
    two = changed(one, offset, value)
    k = offset // 4
    lines = [(word(one, j), word(two, j)) for j in range(k - 1, k + 2) if j in neighbours(k)]
    return case(name, args=["one", "two"], files={"one": one, "two": two},
                stdout=mismatch(size_text, index, lines), code=1)


SMALL = bytes([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])

CASES = [
    case("sizes that differ: both sizes, nothing read",
         args=["one", "two"], files={"one": "abc", "two": "abcd"},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         "File size mismatch: 3 B <> 4 B\n" + NOT_IDENTICAL, code=1),
    case("sizes at the border of kilobytes and megabytes",
         args=["one", "two"], files={"one": bytes(1023999), "two": bytes(1024000)},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         "File size mismatch: 1{TS}000 KB <> 1.0 MB\n" + NOT_IDENTICAL, code=1),
    # Sizes whose texts would read the same are both written in bytes.
] + [
    case("sizes that read the same: %s" % what, args=["one", "two"],
         files={"one": bytes(size1), "two": bytes(size2)},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         "File size mismatch: " + text + "\n" + NOT_IDENTICAL, code=1)
    for what, size1, size2, text in (
        ("kilobytes", 4097, 4096, "4{TS}097 B <> 4{TS}096 B"),
        ("megabytes", 2 * 1048576, 2 * 1048576 + 1, "2{TS}097{TS}152 B <> 2{TS}097{TS}153 B"))
] + [
    case("the first word differs: the words are little-endian, no line before",
         args=["one", "two"], files={"one": SMALL, "two": changed(SMALL, 3, 5)},
         stdout=mismatch("12 B", "0", [("04030201", "05030201"), ("08070605", "08070605")]),
         code=1),
    case("the last word of a short file differs: no line after",
         args=["one", "two"], files={"one": SMALL, "two": changed(SMALL, 11, 0)},
         stdout=mismatch("12 B", "2", [("08070605", "08070605"), ("0C0B0A09", "000B0A09")]),
         code=1),
    case("a partial last word is padded with zero bytes",
         args=["one", "two"], files={"one": SMALL[:9], "two": changed(SMALL[:9], 8, 0x77)},
         stdout=mismatch("9 B", "2", [("08070605", "08070605"), ("00000009", "00000077")]),
         code=1),
    mismatch_case("byte 5 differs: long index 1 with both neighbours", 64, "64 B", 5, "1",
                  lambda k: {k - 1, k, k + 1}),
    mismatch_case("the last word of a block differs: no line after, though the file goes on",
                  BLOCK + 8, "128 KB", BLOCK - 1, "32{TS}767", lambda k: {k - 1, k}),
    mismatch_case("the first word of the second block: no line before",
                  BLOCK + 8, "128 KB", BLOCK, "32{TS}768", lambda k: {k, k + 1}),
    mismatch_case("a one-byte last block that differs", BLOCK + 1, "128 KB", BLOCK,
                  "32{TS}768", lambda k: {k}),
    case("two blocks and a byte, identical",
         args=["one", "two"], files={"one": data(2 * BLOCK + 1), "two": data(2 * BLOCK + 1)},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         progress("256 KB") + identical(1, 1)),
    case("a size in megabytes on the progress line",
         args=["one", "two"], files={"one": data(1100000), "two": data(1100000)},
         stdout=BANNER + browsing([(HERE, 0)]) + comparing("one", "two") +
         progress("1.0 MB") + identical(1, 1)),
]
