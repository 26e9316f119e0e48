// POSIX implementation of the platform layer.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "sysdep.h"

const char hvr_optchar = '-';
const char hvr_dirsep = '/';

bool sys_isoptionstart(char c) { return c == '-'; }

bool sys_isdirsep(char c) { return c == '/'; }

bool sys_isconsole(FILE* stream) { return isatty(fileno(stream)) != 0; }

uint32_t sys_clockms() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool sys_mtime(const char* path, int64_t* seconds) {
  struct stat st;
  if (stat(path, &st) != 0) return false;
  *seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

void sys_formattime(int64_t seconds, const char* format, char* buf, size_t size) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tmv;
  if (size == 0) return;
  buf[0] = '\0';
  if (localtime_r(&t, &tmv) != nullptr) strftime(buf, size, format, &tmv);
}

FILE* sys_openread(const char* path) { return fopen(path, "rb"); }
