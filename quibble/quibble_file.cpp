// The compare plan and the directory walk.
#include "quibble_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "compare.h"
#include "hvrpath.h"
#include "options.h"
#include "sweeper.h"
#include "swenvs.h"

namespace {

// A path text that grows as needed, so that nothing is ever written past it.
struct PathBuf {
  char* text = nullptr;
  size_t len = 0;
  size_t cap = 0;
};

void pathReserve(PathBuf& b, size_t len) {
  if (len < b.cap) return;
  size_t cap = b.cap < 128 ? 128 : b.cap;
  while (cap <= len) cap *= 2;
  char* text = static_cast<char*>(realloc(b.text, cap));
  if (text == nullptr) hvr_nomem("quibble_file", __LINE__, "can't make space for path names");
  b.text = text;
  b.cap = cap;
}

void pathCut(PathBuf& b, size_t len) {
  pathReserve(b, len);
  b.len = len;
  b.text[len] = '\0';
}

void pathAppend(PathBuf& b, const char* s) {
  size_t n = strlen(s);
  pathReserve(b, b.len + n);
  memcpy(b.text + b.len, s, n + 1);
  b.len += n;
}

void pathSet(PathBuf& b, const char* s) {
  pathCut(b, 0);
  pathAppend(b, s);
}

void pathAppendSep(PathBuf& b) {
  const char sep[2] = {hvr_dirsep, '\0'};
  pathAppend(b, sep);
}

bool endsInSep(const PathBuf& b) { return b.len > 0 && sys_isdirsep(b.text[b.len - 1]); }

bool hasWildcard(const char* s) { return strpbrk(s, "*?") != nullptr; }

// The file-spec list and the plan.
const char* firstSpec = nullptr;   // the first spec, as given
const char** fileSpecs = nullptr;  // slot 0: filled by the plan; 1..: later specs
int specCount = 0;                 // specs in the list (the plan takes the final one off)
int singleCompare = 0;             // 1: the plan compares two named files
PathBuf pathA;                     // multiple compare: where files are looked for
PathBuf pathB;                     // multiple compare: where their namesakes are looked for
int walkDepth = 0;                 // levels below path A to visit; negative: no limit

// The run's counters and the walk's current directories.
unsigned long nSame = 0;
unsigned long nDifferent = 0;
unsigned long nMissing = 0;
PathBuf curDirA;  // the directory of the first tree, with a trailing separator
PathBuf curDirB;  // the matching directory under path B

// An empty path is the current directory and a bare drive the current
// directory of that drive; separators become the platform's own, and the
// text ends in one.
void fixPathSpec(PathBuf& path) {
  if (path.len == 0 || sys_isbaredrive(path.text)) pathAppend(path, ".");
  for (size_t i = 0; i < path.len; ++i)
    if (sys_isdirsep(path.text[i])) path.text[i] = hvr_dirsep;
  if (!endsInSep(path)) pathAppendSep(path);
}

// True when spec names an existing directory. Written with one trailing
// separator (dir1/), it names the directory written without it. Standard
// input is never a directory, whatever the current one holds.
bool namesDirectory(const char* spec) {
  if (sys_isstdin(spec)) return false;
  if (hvr_pathkind(spec) < 0) return true;
  size_t len = strlen(spec);
  if (len < 2 || !sys_isdirsep(spec[len - 1])) return false;
  PathBuf bare;
  pathSet(bare, spec);
  pathCut(bare, len - 1);
  bool dir = hvr_pathkind(bare.text) < 0;
  free(bare.text);
  return dir;
}

// A middle spec that the shell expanded from a pattern in the first spec's
// directory carries that directory as written (src/*.c arrives as src/a.c
// src/b.c): returns the bare name, or null when spec is not of that form. The
// directory of a first spec that names one is the spec itself.
const char* expandedName(const char* spec, bool firstIsDir) {
  const char* name = hvr_filebase(spec);
  if (!sys_shellexpands() || name == spec || *name == '\0') return nullptr;
  size_t len = static_cast<size_t>(name - spec);
  char* dir = firstIsDir ? nullptr : hvr_filedir(firstSpec);
  const char* first = firstIsDir ? firstSpec : dir;
  size_t firstLen = strlen(first);
  bool same = firstLen == len && memcmp(first, spec, len) == 0;
  if (firstIsDir && firstLen + 1 == len)  // the directory written without its separator
    same = memcmp(first, spec, firstLen) == 0;
  free(dir);
  return same ? name : nullptr;
}

void planMultiple(bool firstIsDir) {
  if (firstIsDir) {
    pathSet(pathA, firstSpec);
    fileSpecs[0] = "*";
  } else {
    char* dir = hvr_filedir(firstSpec);
    pathSet(pathA, dir);
    free(dir);
    fileSpecs[0] = hvr_filebase(firstSpec);
  }
  fixPathSpec(pathA);

  for (int i = 1; i < specCount - 1; ++i) {
    const char* spec = fileSpecs[i];
    const char* name = hvr_filebase(spec);
    if (name != spec && (name = expandedName(spec, firstIsDir)) == nullptr)
      hvr_failure(KIND_USER, EXIT_USERERROR,
                  "'%s' -- only the first and last file specs may contain paths", spec);
    fileSpecs[i] = name;
    char* joined = hvr_filefullname(pathA.text, name);
    int kind = hvr_pathkind(joined);
    free(joined);
    if (kind < 0)
      hvr_failure(KIND_USER, EXIT_USERERROR,
                  "'%s' is a directory, but only the first and last specs may have paths", spec);
  }

  const char* final = fileSpecs[specCount - 1];
  if (*hvr_filebase(final) != '\0' && hvr_pathkind(final) >= 0)
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "multiple compare--final file spec must be a bare drive or path.");
  pathSet(pathB, final);
  fileSpecs[--specCount] = nullptr;
  fixPathSpec(pathB);
  hvr_pathcheck(pathA.text);
  hvr_pathcheck(pathB.text);
}

// Compares one pair found by the walk and counts its outcome.
void comparePair(const char* fileA, const char* fileB) {
  hvr_pathcheck(fileA);
  hvr_pathcheck(fileB);
  int result = compareFiles(fileA, fileB, 0);
  if (result > 0)
    ++nDifferent;
  else if (result == 0)
    ++nSame;
  else
    ++nMissing;
}

// Called by the sweeper for each directory of the first tree.
void compareOneDir(const char* dir) {
  hvr_debugln("CF: entering compareOneDir(%s) ...", dir);
  pathSet(curDirA, dir);
  if (!endsInSep(curDirA)) pathAppendSep(curDirA);
  // The walk only extends path A, so what lies beyond it is the way down.
  size_t below = curDirA.len < pathA.len ? curDirA.len : pathA.len;
  pathSet(curDirB, pathB.text);
  pathAppend(curDirB, curDirA.text + below);
  hvr_debugln("CF:     other directory is %s", curDirB.text);

  const size_t dirLenA = curDirA.len;
  const size_t dirLenB = curDirB.len;
  DirEntry entry;
  for (int i = 0; i < specCount; ++i) {
    pathCut(curDirA, dirLenA);
    pathAppend(curDirA, fileSpecs[i]);
    hvr_debugln("CF: check files matching %s ...", curDirA.text);
    hvr_pathcheck(curDirA.text);
    SysFind handle;
    int more = hvr_findfirst(curDirA.text, HVR_MASK_FILES, &entry, &handle);
    if (more != 0) {
      hvr_debugln("CF:     no matching files");
      if (op.complain & 1) complainMissing(curDirA.text, "no files match %s");
      ++nMissing;
    }
    for (; more == 0; more = hvr_findnext(HVR_MASK_FILES, &entry, handle)) {
      hvr_debugln("CF: -------------------------------------");
      hvr_debugln("CF:     found %s in %s", entry.name, dir);
      pathCut(curDirA, dirLenA);
      pathAppend(curDirA, entry.name);
      pathCut(curDirB, dirLenB);
      pathAppend(curDirB, entry.name);
      comparePair(curDirA.text, curDirB.text);
    }
    hvr_findclose(handle);
  }
  hvr_debugln("CF: ===========================================================");
}

}  // namespace

void addFileSpec(const char* spec, int room) {
  if (fileSpecs == nullptr) {
    fileSpecs = static_cast<const char**>(calloc(static_cast<size_t>(room), sizeof *fileSpecs));
    if (fileSpecs == nullptr)
      hvr_nomem("quibble_file", 59, "can't make space for list of file specs");
    firstSpec = spec;
    specCount = 1;
    return;
  }
  fileSpecs[specCount++] = spec;
}

void planCompare(int subdirs) {
  walkDepth = subdirs ? -1 : 0;
  if (specCount < 2)
    hvr_failure(KIND_USER, EXIT_USERERROR, "comparison requires at least two file specs");
  if (hasWildcard(fileSpecs[specCount - 1]))
    hvr_failure(KIND_USER, EXIT_USERERROR, "last filespec must not contain wild cards ? and *");

  const char* second = fileSpecs[1];
  singleCompare = specCount == 2 && !subdirs && !hasWildcard(firstSpec) && !hasWildcard(second);
  hvr_debugln("CF: starting with singleCompare==%d", singleCompare);
  hvr_debugmore("filespecs: %d   subdirs? %d", specCount, subdirs);

  const bool firstIsDir = namesDirectory(firstSpec);
  if (singleCompare && firstIsDir) {
    singleCompare = 0;
    hvr_debugln("CF: first file spec not a directory: not single compare");
  }
  if (singleCompare &&
      (*hvr_filebase(second) == '\0' || (!sys_isstdin(second) && hvr_pathkind(second) < 0))) {
    singleCompare = 0;
    hvr_debugln("CF: no base name for second spec, or it's a directory: not single compare");
  }
  // Standard input is read once, as one side of one pair.
  int fromStdin = sys_isstdin(firstSpec) ? 1 : 0;
  for (int i = 1; i < specCount; ++i) fromStdin += sys_isstdin(fileSpecs[i]) ? 1 : 0;
  if (fromStdin > singleCompare)
    hvr_failure(KIND_USER, EXIT_USERERROR, "standard input (-) can only be compared with one file");
  if (singleCompare) {
    pathCut(pathA, 0);
    fileSpecs[0] = firstSpec;
    return;
  }
  planMultiple(firstIsDir);
}

void dumpFileSpecs() {
  const char* label = "spec";
  if (singleCompare) {
    hvr_debugln("CF: single compare:");
  } else {
    hvr_debugln("CF: multiple compare:");
    hvr_debugmore("path A = %s", pathA.text);
    hvr_debugmore("path B = %s", pathB.text);
    label = "name(s)";
  }
  for (int i = 0; i < specCount; ++i) hvr_debugmore("file %s %d = %s", label, i + 1, fileSpecs[i]);
}

void freeFileSpecs() {
  free(fileSpecs);
  fileSpecs = nullptr;
  specCount = 0;
  for (PathBuf* b : {&pathA, &pathB, &curDirA, &curDirB}) {
    free(b->text);
    *b = PathBuf();
  }
}

int compareSpecs() {
  nSame = nDifferent = nMissing = 0;
  if (singleCompare) {
    for (int i = 0; i < 2; ++i) {
      hvr_pathcheck(fileSpecs[i]);
      if (!sys_isstdin(fileSpecs[i]) && hvr_pathkind(fileSpecs[i]) <= 0)
        hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' does not exist", fileSpecs[i]);
    }
    return compareFiles(fileSpecs[0], fileSpecs[1], 1) > 0 ? 1 : 0;
  }

  if (sweeper(pathA.text, walkDepth, compareOneDir) != 0)
    hvr_failure(KIND_USER, EXIT_NOTFOUND, "path %s does not exist", pathA.text);
  unsigned long total = nSame + nDifferent + nMissing;
  if (total > 1) {
    fflush(stdout);
    fprintf(stderr, "\n** summary: %lu pairs compared -- same %lu, different %lu, missing %lu\n",
            total, nSame, nDifferent, nMissing);
  }
  return nDifferent != 0 ? 1 : 0;
}
