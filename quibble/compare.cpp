// The comparison of one pair.
#include "compare.h"

int compareFiles(const char* file1, const char* file2, int complain) {
  (void)file1;
  (void)file2;
  (void)complain;
  return 0;
}

const char* verdictText() { return "identical"; }

void complainMissing(const char* name, const char* format) {
  (void)name;
  (void)format;
}

void reportTruncation() {}
