// Fuzzes line input and key building: the first two bytes choose the
// massaging switches (/B /I /E /M /R) and the width, the rest is the file.
// Every record read must match the reference reading of the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quibble_engine_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return fuzz::REFUSED;
  const uint8_t bits = data[0];
  // Mostly small widths, where cuts and chunk borders are frequent; bit 5
  // asks for widths up to a few hundred.
  const int width = 2 + (bits & 0x20 ? data[1] % 300 : data[1] % 16);
  data += 2;
  size -= 2;

  setDefaultOptions();
  fuzz::setSwitches(bits, "BIEMR");
  op.width = width;
  op.lookahead = 3;
  op.resync = 1;
  if (!fuzz::checkedOptions()) return fuzz::REFUSED;
  FUZZ_CHECK(op.width == width);
  LookAhead& window = makeWindows(engineSettings(op)).a;

  const fuzz::RefFile ref = fuzz::refRead(data, size);
  fuzz::writeScratch("lineread.in", data, size);
  openBuffer(&window, "lineread.in");
  FUZZ_CHECK(window.file != noFile);

  // Where the areas lie in the record: the text area right behind it, the
  // key area (when there is one) right behind the text area.
  LineRecord* r = window.slots[0];
  const bool keyArea = (op.collapseBlanks || op.ignoreCase) && !op.showMassaged;
  const size_t textArea = op.binary ? static_cast<size_t>(width) : static_cast<size_t>(width) + 2;
  const int keyRoom = keyArea ? (op.binary ? width : width + 1) : static_cast<int>(textArea);

  size_t seen = 0;
  uint32_t lastNum = 0;
  int64_t longestCut = 0;
  for (;;) {
    window.used = 0;
    LineRead got = readLine(&window);
    FUZZ_CHECK(got.longestCut >= 0 && got.longestCut <= ref.longestCut);
    if (got.longestCut > longestCut) longestCut = got.longestCut;
    if (!got.got) break;
    FUZZ_CHECK(window.used == 1);
    FUZZ_CHECK(seen < ref.lines.size());
    const fuzz::RefLine& want = ref.lines[seen++];
    FUZZ_CHECK(r->text == reinterpret_cast<unsigned char*>(r + 1));
    FUZZ_CHECK(r->key == (keyArea ? r->text + textArea : r->text));
    FUZZ_CHECK(r->textLen >= 0 && r->textLen <= width);
    FUZZ_CHECK(r->keyLen >= 0 && r->keyLen <= r->textLen && r->keyLen <= keyRoom);
    FUZZ_CHECK(r->lineNum > lastNum && r->lineNum == want.lineNum);
    lastNum = r->lineNum;
    FUZZ_CHECK(r->lineNum <= window.linesRead);
    FUZZ_CHECK(static_cast<size_t>(r->textLen) == want.text.size());
    FUZZ_CHECK(memcmp(r->text, want.text.data(), want.text.size()) == 0);
    FUZZ_CHECK(static_cast<size_t>(r->keyLen) == want.key.size());
    FUZZ_CHECK(memcmp(r->key, want.key.data(), want.key.size()) == 0);
    if (!op.binary) {
      // Text is a terminated string without trailing white space; so is a massaged key.
      FUZZ_CHECK(r->text[r->textLen] == '\0');
      FUZZ_CHECK(r->textLen == 0 || !fuzz::whiteByte(r->text[r->textLen - 1]));
      FUZZ_CHECK(r->key[r->keyLen] == '\0');
      if (op.ignoreEmpty) FUZZ_CHECK(r->textLen > 0);
    } else {
      // Every chunk but the last is whole.
      FUZZ_CHECK(r->textLen > 0);
      if (r->lineNum < ref.total) FUZZ_CHECK(r->textLen == width);
    }
  }
  FUZZ_CHECK(seen == ref.lines.size());
  FUZZ_CHECK(window.atEof && window.linesRead == ref.total);
  FUZZ_CHECK((longestCut > 0) == ref.truncated);
  FUZZ_CHECK(longestCut == ref.longestCut);
  // The end stays the end.
  window.used = 0;
  LineRead after = readLine(&window);
  FUZZ_CHECK(!after.got && after.longestCut == 0 && window.linesRead == ref.total);
  hvr_sys->closeFile(window.file);
  window.file = noFile;
  return 0;
}
