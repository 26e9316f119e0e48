// Path helpers.
#include "hvrpath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "swenvs.h"

void* (*hvr_pathalloc)(size_t size) = malloc;

namespace {

bool hasWildcard(const char* s) { return strpbrk(s, "*?") != nullptr; }

}  // namespace

char* hvr_filefullname(const char* dir, const char* name) {
  if (dir == nullptr) dir = "";
  if (name == nullptr || *name == '\0') name = "*";
  size_t dirLen = strlen(dir);
  bool needSep = dirLen > 0 && !sys_isbaredrive(dir) && !sys_isdirsep(dir[dirLen - 1]);
  size_t size = dirLen + (needSep ? 1 : 0) + strlen(name) + 1;
  char* text = static_cast<char*>(hvr_pathalloc(size));
  if (text == nullptr) {
    fprintf(stderr, "hvr_filefullname: can't allocate %d bytes for %s%c%s\n",
            static_cast<int>(size), dir, hvr_dirsep, name);
    hvr_abnormal();
  }
  memcpy(text, dir, dirLen);
  char* p = text + dirLen;
  if (needSep) *p++ = hvr_dirsep;
  strcpy(p, name);
  return text;
}

const char* hvr_filebase(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (sys_ispathbreak(*p)) base = p + 1;
  if (strcmp(base, "..") == 0 || strcmp(base, ".") == 0) base += strlen(base);
  return base;
}

char* hvr_filedir(const char* path) {
  size_t len = static_cast<size_t>(hvr_filebase(path) - path);
  char* dir = static_cast<char*>(hvr_pathalloc(len + 1));
  if (dir == nullptr) {
    fprintf(stderr, "hvr_filedir: can't allocate %d bytes for directory of %s\n",
            static_cast<int>(len + 1), path);
    hvr_abnormal();
  }
  memcpy(dir, path, len);
  dir[len] = '\0';
  return dir;
}

int hvr_attrmatch(const char* name, unsigned attributes, unsigned mask) {
  if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return 0;
  const unsigned counted = HVR_MASK_ALL;
  return (attributes & counted & ~(mask & counted)) == 0 ? 1 : 0;
}

int hvr_findfirst(const char* pattern, unsigned mask, DirEntry* entry, SysFind* handle) {
  *handle = sys_findfirst(pattern, entry);
  if (*handle == nullptr) return -1;
  if (hvr_attrmatch(entry->name, entry->attrib, mask)) return 0;
  return hvr_findnext(mask, entry, *handle);
}

int hvr_findnext(unsigned mask, DirEntry* entry, SysFind handle) {
  while (sys_findnext(handle, entry))
    if (hvr_attrmatch(entry->name, entry->attrib, mask)) return 0;
  return 1;
}

void hvr_findclose(SysFind handle) { sys_findclose(handle); }

int hvr_pathkind(const char* path) {
  // A bare drive names its current directory, which a search finds as "D:.";
  // "D:" alone finds nothing.
  char drive[4];
  if (sys_isbaredrive(path)) {
    snprintf(drive, sizeof drive, "%s.", path);
    path = drive;
  }
  DirEntry entry;
  SysFind handle;
  int found = hvr_findfirst(path, HVR_MASK_ALL, &entry, &handle);
  hvr_findclose(handle);
  if (found == 0) return (entry.attrib & ATTR_SUBDIR) != 0 && !hasWildcard(path) ? -1 : 1;

  // A root has no entry of its own: it is a directory when it lists anything.
  int kind = 0;
  char* full = sys_fullpath(path);
  if (full != nullptr && sys_isroot(full)) {
    char* all = hvr_filefullname(full, "*");
    if (hvr_findfirst(all, HVR_MASK_ALL, &entry, &handle) == 0) kind = -1;
    hvr_findclose(handle);
    free(all);
  }
  free(full);
  return kind;
}

void hvr_pathcheck(const char* path) {
  if (!sys_pathfits(path)) hvr_failure(KIND_USER, EXIT_USERERROR, "path too long: %s", path);
}
