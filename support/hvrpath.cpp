// Path helpers.
#include "hvrpath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "swenvs.h"

constinit PathAllocFault hvr_allocfault = nullptr;

// A hook that returns true makes this one request fail as if malloc had run out; the size lets it
// choose which.
void* hvr_pathalloc(size_t size) {
  if (hvr_allocfault != nullptr && hvr_allocfault(size)) return nullptr;
  return malloc(size);
}

constinit SysListFault hvr_listfault = nullptr;

ptrdiff_t SysDep::readAt(SysFile, int64_t, void*, size_t) { return -1; }

// Fallback for a layer with whole seconds only: the nanoseconds are 0, even when mtime fails.
bool SysDep::mtimeNs(const char* path, int64_t* seconds, int32_t* nanos) {
  *nanos = 0;
  return mtime(path, seconds);
}

void SysDep::now(int64_t* seconds, int32_t* nanos) {
  *seconds = static_cast<int64_t>(time(nullptr));
  *nanos = 0;
}

// Fallback that takes UTC for local time, hence the offset of 0; on failure neither output is
// written.
bool SysDep::localTime(int64_t seconds, struct tm* local, long* offsetMinutes) {
  time_t t = static_cast<time_t>(seconds);
  struct tm* utc = gmtime(&t);
  if (utc == nullptr) return false;
  *local = *utc;
  *offsetMinutes = 0;
  return true;
}

void SysDep::formatStamp(int64_t seconds, int32_t nanos, char* buf, size_t size) {
  struct tm local;
  long offset = 0;
  if (size == 0) return;
  // A time that cannot be converted leaves an empty text.
  buf[0] = '\0';
  if (!localTime(seconds, &local, &offset)) return;
  char day[32];
  strftime(day, sizeof day, "%Y-%m-%d %H:%M:%S", &local);
  // The sign is taken before the offset is made positive, because / and % would carry the minus
  // into both fields: -210 minutes gives "-", 03 and 30, so "-0330".
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  snprintf(buf, size, "%s.%09ld %c%02ld%02ld", day, static_cast<long>(nanos), sign, offset / 60,
           offset % 60);
}

void SysDep::rawStdout() {}

bool SysDep::colorTerminal(FILE*) { return false; }

bool hvr_haswildcard(const char* text) { return strpbrk(text, "*?") != nullptr; }

char* hvr_filefullname(const char* dir, const char* name) {
  if (dir == nullptr) dir = "";
  if (name == nullptr || *name == '\0') name = "*";
  size_t dirLen = strlen(dir);
  // No separator goes after an empty dir, which would turn a relative name into a rooted one, nor
  // after a bare drive, where "D:" means its current directory. The length test also guards
  // dir[dirLen - 1].
  bool needSep = dirLen > 0 && !hvr_sys->isBareDrive(dir) && !hvr_sys->isDirSep(dir[dirLen - 1]);
  size_t size = dirLen + (needSep ? 1 : 0) + strlen(name) + 1;
  char* text = static_cast<char*>(hvr_pathalloc(size));
  if (text == nullptr) {
    hvr_errorline("hvr_filefullname: can't allocate %d bytes for %s%c%s", static_cast<int>(size),
                  dir, hvr_sys->dirSep(), name);
    hvr_abnormal();
  }
  memcpy(text, dir, dirLen);
  char* p = text + dirLen;
  if (needSep) *p++ = hvr_sys->dirSep();
  strcpy(p, name);
  return text;
}

const char* hvr_filebase(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (hvr_sys->isPathBreak(*p)) base = p + 1;
  // A trailing "." or ".." counts as part of the directory, so "a/.." has an empty base name and
  // hvr_filedir returns it whole.
  if (strcmp(base, "..") == 0 || strcmp(base, ".") == 0) base += strlen(base);
  return base;
}

char* hvr_filedir(const char* path) {
  // The base name points into path itself, so the distance is the length of the directory part,
  // separator included: 2 for "a/b.txt".
  size_t len = static_cast<size_t>(hvr_filebase(path) - path);
  char* dir = static_cast<char*>(hvr_pathalloc(len + 1));
  if (dir == nullptr) {
    hvr_errorline("hvr_filedir: can't allocate %d bytes for directory of %s",
                  static_cast<int>(len + 1), path);
    hvr_abnormal();
  }
  memcpy(dir, path, len);
  dir[len] = '\0';
  return dir;
}

bool hvr_attrmatch(const char* name, unsigned attributes, unsigned mask) {
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  const unsigned counted = HVR_MASK_ALL;
  // Passes when each counted bit of the entry is also in the mask. HVR_MASK_FILES (7) leaves 6 of
  // the counted 22, so a directory's 16 remains and the entry is rejected; a read-only bit is not
  // counted and rejects nothing.
  return (attributes & counted & ~(mask & counted)) == 0;
}

namespace {

SysFindResult findStart(const char* pattern, unsigned mask, DirEntry* entry, SysFind* handle,
                        bool namesOnly) {
  SysFindResult found = hvr_sys->findFirst(pattern, entry, namesOnly, handle);
  if (found != FIND_READ) {
    *handle = nullptr;
    return found;
  }
  // The search's first entry may fail the mask, so the search goes on from there. The handle is
  // kept even when FIND_MISSING results from this, and the caller still has to close it.
  if (hvr_attrmatch(entry->name, entry->attrib, mask)) return FIND_READ;
  return hvr_findnext(mask, entry, *handle) ? FIND_READ : FIND_MISSING;
}

}  // namespace

bool hvr_findfirst(const char* pattern, unsigned mask, DirEntry* entry, SysFind* handle) {
  return findStart(pattern, mask, entry, handle, false) == FIND_READ;
}

SysFindResult hvr_findnames(const char* pattern, unsigned mask, DirEntry* entry, SysFind* handle) {
  return findStart(pattern, mask, entry, handle, true);
}

bool hvr_findnext(unsigned mask, DirEntry* entry, SysFind handle) {
  while (hvr_sys->findNext(handle, entry))
    if (hvr_attrmatch(entry->name, entry->attrib, mask)) return true;
  return false;
}

void hvr_findclose(SysFind handle) { hvr_sys->findClose(handle); }

PathKind hvr_pathkind(const char* path) {
  // A bare drive names its current directory, which a search finds as "D:.";
  // "D:" alone finds nothing.
  char drive[4];
  if (hvr_sys->isBareDrive(path)) {
    snprintf(drive, sizeof drive, "%s.", path);
    path = drive;
  }
  DirEntry entry;
  SysFind handle;
  bool found = hvr_findfirst(path, HVR_MASK_ALL, &entry, &handle);
  hvr_findclose(handle);
  // A pattern counts as PATH_FILE even when its first match is a directory.
  if (found)
    return (entry.attrib & ATTR_SUBDIR) != 0 && !hvr_haswildcard(path) ? PATH_DIRECTORY : PATH_FILE;

  // A root has no entry of its own: it is a directory when it lists anything.
  PathKind kind = PATH_NOTHING;
  char* full = hvr_sys->fullPath(path);
  if (full != nullptr && hvr_sys->isRoot(full)) {
    char* all = hvr_filefullname(full, "*");
    if (hvr_findfirst(all, HVR_MASK_ALL, &entry, &handle)) kind = PATH_DIRECTORY;
    hvr_findclose(handle);
    free(all);
  }
  // full may be null here, which free accepts.
  free(full);
  return kind;
}

void hvr_pathcheck(const char* path) {
  if (!hvr_sys->pathFits(path)) hvr_failure(KIND_USER, EXIT_USERERROR, "path too long: %s", path);
}
