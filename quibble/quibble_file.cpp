// The compare plan and the directory walk.
#include "quibble_file.h"

#include <cstdlib>
#include <cstring>

#include "compare.h"
#include "hvrpath.h"
#include "options.h"
#include "swenvs.h"

namespace {

const char* firstSpec = nullptr;
const char** fileSpecs = nullptr;  // slot 0: filled by the plan; 1..: later specs
int specCount = 0;                 // specs collected, the final one included
int singleCompare = 0;

}  // namespace

void addFileSpec(const char* spec, int room) {
  if (fileSpecs == nullptr) {
    fileSpecs = static_cast<const char**>(calloc(static_cast<size_t>(room), sizeof *fileSpecs));
    if (fileSpecs == nullptr)
      hvr_nomem("quibble_file", __LINE__, "can't make space for list of file specs");
    firstSpec = spec;
    specCount = 1;
    return;
  }
  fileSpecs[specCount++] = spec;
}

void planCompare(int subdirs) {
  (void)subdirs;
  if (specCount < 2)
    hvr_failure(KIND_USER, EXIT_USERERROR, "comparison requires at least two file specs");
  singleCompare = 1;
  fileSpecs[0] = firstSpec;
}

void dumpFileSpecs() {}

void freeFileSpecs() {
  free(fileSpecs);
  fileSpecs = nullptr;
  specCount = 0;
}

int compareSpecs() {
  for (int i = 0; i < 2; ++i)
    if (hvr_pathkind(fileSpecs[i]) <= 0)
      hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' does not exist", fileSpecs[i]);
  return compareFiles(fileSpecs[0], fileSpecs[1], 1) > 0 ? 1 : 0;
}
