// The directory sweeper.
#include "sweeper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hvrpath.h"
#include "swenvs.h"

namespace {

// One directory on the way from the start of the walk to where it stands.
struct Level {
  SysDirId id;
  const Level* up;
};

bool onTheWay(const SysDirId& id, const Level* way) {
  for (; way != nullptr; way = way->up)
    if (way->id.volume == id.volume && way->id.index == id.index) return true;
  return false;
}

// listed: path is a subdirectory that the search of its parent listed. It is
// known to be a directory then, even when its name holds "*" or "?", which
// POSIX names may.
bool sweep(const char* path, int depth, SweepVisitor& visitor, const Level* way, bool listed) {
  // Room for the path, a separator, and a name or "*".
  size_t len = strlen(path);
  char* text = static_cast<char*>(hvr_pathalloc(len + 3 + sizeof(DirEntry::name)));
  if (text == nullptr) {
    hvr_errorline("out of memory in sweeper()");
    return false;
  }
  memcpy(text, path, len + 1);
  if (hvr_sys->isBareDrive(text)) text[len++] = '.', text[len] = '\0';

  // Names are added at a trailing separator, which is dropped unless it is
  // all there is or the separator of a root.
  size_t at = len;
  if (len > 0 && hvr_sys->isDirSep(text[len - 1])) {
    at = len - 1;
    if (len > 1 && !hvr_sys->isRoot(text)) text[at] = '\0';
  }

  if (!listed && hvr_pathkind(text) != PATH_DIRECTORY) {
    free(text);
    return false;
  }
  Level here{};
  bool known = hvr_sys->dirId(text, &here.id);
  if (known && onTheWay(here.id, way)) {
    free(text);
    return true;
  }
  here.up = way;
  visitor.visit(text);

  bool entered = false;
  if (depth != 0) {
    auto* entry = static_cast<DirEntry*>(hvr_pathalloc(sizeof(DirEntry)));
    if (entry == nullptr) {
      hvr_errorline("out of memory in sweeper()");
      free(text);
      return false;
    }
    // The directory's own text comes back for leave().
    const char atChar = text[at];
    text[at] = hvr_sys->dirSep();
    strcpy(text + at + 1, "*");
    hvr_pathcheck(text);
    SysFind handle;
    // A directory that cannot be listed whole has no subdirectories to enter.
    SysFindResult found = hvr_findnames(text, HVR_MASK_ALL, entry, &handle);
    entered = found != FIND_UNREADABLE;
    for (bool more = found == FIND_READ; more; more = hvr_findnext(HVR_MASK_ALL, entry, handle)) {
      if ((entry->attrib & ATTR_SUBDIR) == 0 || !visitor.enters(entry->name)) continue;
      strcpy(text + at + 1, entry->name);
      hvr_pathcheck(text);
      sweep(text, depth > 0 ? depth - 1 : depth, visitor, known ? &here : way, true);
    }
    hvr_findclose(handle);
    free(entry);
    text[at] = atChar;
    if (atChar != '\0') text[at + 1] = '\0';
  }
  visitor.leave(text, entered);
  free(text);
  return true;
}

}  // namespace

bool sweeper(const char* path, int depth, SweepVisitor& visitor) {
  return sweep(path, depth, visitor, nullptr, false);
}
