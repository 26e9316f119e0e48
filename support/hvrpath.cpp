// Path helpers.
#include "hvrpath.h"

#include <sys/stat.h>

int hvr_pathkind(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? -1 : 1;
}
