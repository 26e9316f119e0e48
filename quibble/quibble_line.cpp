// Line records and the look-ahead windows.
#include "quibble_line.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lineread.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

// Each record is one malloc block: the LineRecord, then its text area, then the key area and the
// place area where the layout has them. The layout is fixed from the settings first, since
// allocating, aiming and copying records all take their offsets from it.
unsigned char* textAreaOf(LineRecord* r) { return reinterpret_cast<unsigned char*>(r + 1); }

void aim(LineRecord* r, const RecordLayout& layout) {
  r->text = textAreaOf(r);
  r->key = layout.keyArea != 0 ? r->text + layout.textArea : r->text;
}

}  // namespace

// The format is built in a larger scratch array, so fmt stays untouched when it does not fit.
// Traditional style with a zero and width 5 gives "%c.%05lu%s", 10 characters; width 100 gives 12,
// which leaves no room for the terminator, so the result is false.
bool lineNumberFormat(char (&fmt)[12], bool unixStyle, int width, bool zero) {
  char made[64];
  snprintf(made, sizeof made, "%%c%s%s%d%s%s", unixStyle ? "" : ".", zero ? "%0" : "%", width, "lu",
           unixStyle ? "" : "%s");
  if (strlen(made) >= sizeof fmt) return false;
  strcpy(fmt, made);
  return true;
}

RecordLayout fixRecordLayout(const EngineSettings& settings) {
  uint64_t width = static_cast<uint64_t>(settings.width);
  bool text = !settings.binary;
  uint64_t tArea = text ? width + 2 : width;
  uint64_t kArea = 0;
  // A separate key is needed only when massaging changes the compared bytes while reports still
  // show the line as read; otherwise the key shares the text area.
  if ((settings.collapseBlanks || settings.ignoreCase) && !settings.showMassaged)
    kArea = text ? width + 1 : width;
  uint64_t pArea = settings.unified >= 0 ? sizeof(LinePlace) : 0;
  uint64_t size = sizeof(LineRecord) + tArea + kArea + pArea;
  uint64_t structs = 2 * static_cast<uint64_t>(settings.lookahead);
  // Adding 512 rounds to the nearest KB. The pointer size counts each record's entry in slots.
  uint64_t kb = (structs * (size + sizeof(LineRecord*)) + 512) / 1024;
  hvr_debugln("CM: approximate memory needed for look-ahead: %llu KB",
              static_cast<unsigned long long>(kb));
  hvr_debugmore("This includes %llu structs of %llu bytes",
                static_cast<unsigned long long>(structs), static_cast<unsigned long long>(size));
  // A size that the address space cannot hold is reported like a failed allocation.
  RecordLayout layout;
  layout.textArea = static_cast<size_t>(tArea);
  layout.keyArea = static_cast<size_t>(kArea);
  layout.placeArea = static_cast<size_t>(pArea);
  // SIZE_MAX marks a size too large for size_t; tryNewLineRecord then returns null without calling
  // malloc, so a truncated size is never allocated.
  layout.recordSize = size > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(size);
  return layout;
}

void fixSameKey() {
  // Blanks and case are dealt with when a key is built, so the equality of
  // two lines is always a byte comparison of their keys (sameKey).
}

// Only text and key are set; the other fields and the areas hold indeterminate bytes until a line
// is stored.
LineRecord* tryNewLineRecord(const RecordLayout& layout) {
  void* block = layout.recordSize == SIZE_MAX ? nullptr : malloc(layout.recordSize);
  if (block == nullptr) return nullptr;
  LineRecord* r = static_cast<LineRecord*>(block);
  aim(r, layout);
  return r;
}

LineRecord* newLineRecord(const RecordLayout& layout, int slotIndex) {
  LineRecord* r = tryNewLineRecord(layout);
  if (r == nullptr)
    hvr_nomem("quibble_line", __LINE__, "\tYou might reduce %cL below %d or reduce %cW%s",
              hvr_sys->optChar(), slotIndex, hvr_sys->optChar(),
              layout.keyArea != 0 ? (hvr_sys->optChar() == '/' ? ", or turn on the /M option."
                                                               : ", or turn on the -M option.")
                                  : "");
  return r;
}

void freeLineRecord(LineRecord* record) { free(record); }

void copyLineRecord(const LookAhead* window, LineRecord* dest, const LineRecord* src) {
  dest->lineNum = src->lineNum;
  dest->keyLen = src->keyLen;
  dest->textLen = src->textLen;
  // The pointers are aimed afresh, not copied, because src's point into src's own block.
  aim(dest, *window->layout);
  // Only the bytes in use: the text (with its terminator in text mode) and a separate key.
  size_t extra = window->settings->binary ? 0 : 1;
  memcpy(dest->text, src->text, static_cast<size_t>(src->textLen) + extra);
  if (window->layout->placeArea != 0)
    setPlace(*window->layout, dest, placeOf(*window->layout, src));
  if (window->layout->keyArea != 0)
    memcpy(dest->key, src->key, static_cast<size_t>(src->keyLen) + extra);
}

void openBuffer(LookAhead* buffer, const char* path, bool listed) {
  buffer->atEof = 0;
  buffer->used = 0;
  buffer->linesRead = 0;
  buffer->name = path;
  bool whole = false;
  buffer->file =
      hvr_sys->isStdin(path) ? hvr_sys->openStdin(&whole) : hvr_sys->openRead(path, listed, &whole);
  buffer->input.whole = whole;
  resetReader(buffer);
}

void clearSync(Resync* sync) {
  sync->atA = -1;
  sync->atB = -1;
  sync->matches = 0;
}

// With resync 2 and a candidate at slot 3, one match gives used, since the run may still fail; two
// matches give 3.
int eod(const LookAhead* buffer, int syncAt, int matches) {
  return matches >= buffer->settings->resync ? syncAt : buffer->used;
}

// matches plays no part here: a candidate at slot 3 with resync 2 gives 5, even if that exceeds
// used, and purgeLines caps it.
int settledLines(const LookAhead* buffer, int syncAt) {
  return syncAt == -1 ? buffer->used : syncAt + buffer->settings->resync;
}

void purgeLines(LookAhead* buffer, int count) {
  if (count > buffer->used) count = buffer->used;
  // Contents move while the records stay in their slots. Going front to back, no line is
  // overwritten before it is copied: with used 5 and count 3, slots 3 and 4 go to 0 and 1.
  for (int i = count; i < buffer->used; ++i)
    copyLineRecord(buffer, buffer->slots[i - count], buffer->slots[i]);
  buffer->used -= count;
}

void dumpBuffer(const char* label, const LookAhead* buffer, int syncAt, int matches) {
  const char* name = hvr_progname();
  int end = eod(buffer, syncAt, matches);
  // Without a candidate syncAt is -1 and must not index slots.
  if (syncAt == -1)
    hvr_debug("%s CP: %s used %d, eod %d, no sync", name, label, buffer->used, end);
  else
    hvr_debug("%s CP: %s used %d, eod %d, syncAt %d(%lu), matches %d", name, label, buffer->used,
              end, syncAt, static_cast<unsigned long>(buffer->slots[syncAt]->lineNum), matches);
  if (buffer->atEof) hvr_debug(", at EOF");
  if (buffer->used > 0) {
    hvr_debug(", line #s");
    for (int i = 0; i < buffer->used; ++i)
      hvr_debug(" %lu", static_cast<unsigned long>(buffer->slots[i]->lineNum));
  }
  hvr_debug("\n");
}

void dumpBuffers(const char* title, const Engine& engine) {
  if (!engine.settings.debug) return;
  if (title[0] != '\0') hvr_debugln("CP: %s", title);
  dumpBuffer("buffA", &engine.a, engine.sync.atA, engine.sync.matches);
  dumpBuffer("buffB", &engine.b, engine.sync.atB, engine.sync.matches);
}
