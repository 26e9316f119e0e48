// Win32 implementation of the platform layer.
#include <io.h>
#include <sys/stat.h>
#include <time.h>
#include <windows.h>

#include "sysdep.h"

const char hvr_optchar = '/';
const char hvr_dirsep = '\\';

bool sys_isoptionstart(char c) { return c == '/' || c == '-'; }

bool sys_isdirsep(char c) { return c == '\\' || c == '/'; }

bool sys_isconsole(FILE* stream) { return _isatty(_fileno(stream)) != 0; }

uint32_t sys_clockms() { return static_cast<uint32_t>(GetTickCount()); }

bool sys_mtime(const char* path, int64_t* seconds) {
  struct __stat64 st;
  if (_stat64(path, &st) != 0) return false;
  *seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

void sys_formattime(int64_t seconds, const char* format, char* buf, size_t size) {
  __time64_t t = static_cast<__time64_t>(seconds);
  if (size == 0) return;
  buf[0] = '\0';
  struct tm* tmv = _localtime64(&t);
  if (tmv != nullptr) strftime(buf, size, format, tmv);
}

FILE* sys_openread(const char* path) { return fopen(path, "rb"); }
