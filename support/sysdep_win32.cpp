// Win32 implementation of the platform layer.
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <windows.h>

#include "sysdep.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace {

// FILETIME counts 100-ns steps since 1601; 11644473600 s lie before 1970.
int64_t unixSeconds(const FILETIME& ft) {
  uint64_t t = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int64_t>(t / 10000000u) - INT64_C(11644473600);
}

// The part of a FILETIME below its whole second, in units of 100 ns.
int32_t hundredsOfNanos(const FILETIME& ft) {
  uint64_t t = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  return static_cast<int32_t>(t % 10000000u);
}

void fillEntry(const WIN32_FIND_DATAA& fd, DirEntry* entry) {
  entry->attrib = static_cast<unsigned>(fd.dwFileAttributes);
  entry->createTime = unixSeconds(fd.ftCreationTime);
  entry->accessTime = unixSeconds(fd.ftLastAccessTime);
  entry->writeTime = unixSeconds(fd.ftLastWriteTime);
  entry->size = (static_cast<uint64_t>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
  snprintf(entry->name, sizeof entry->name, "%s", fd.cFileName);
}

class Win32SysDep final : public SysDep {
 public:
  char optChar() const override { return '/'; }
  bool isOptionStart(char c) const override { return c == '/' || c == '-'; }
  bool isStdin(const char*) const override { return false; }
  bool shellExpands() const override { return false; }

  char dirSep() const override { return '\\'; }
  bool isDirSep(char c) const override { return c == '\\' || c == '/'; }
  bool isPathBreak(char c) const override { return c == '\\' || c == '/' || c == ':'; }

  bool isBareDrive(const char* path) const override {
    return path[0] != '\0' && path[1] == ':' && path[2] == '\0';
  }

  bool isRoot(const char* fullpath) const override {
    return strlen(fullpath) == 3 && fullpath[1] == ':' && fullpath[2] == '\\';
  }

  bool pathFits(const char* path) override {
    if (strlen(path) >= MAX_PATH) return false;
    char full[MAX_PATH];
    DWORD got = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    return got != 0 && got < MAX_PATH;
  }

  char* fullPath(const char* path) override {
    DWORD need = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (need == 0) return nullptr;
    char* full = static_cast<char*>(malloc(need));
    if (full == nullptr) return nullptr;
    DWORD got = GetFullPathNameA(path, need, full, nullptr);
    if (got == 0 || got >= need) {
      free(full);
      return nullptr;
    }
    return full;
  }

  // The runtime's descriptors in binary mode. A disk file's reads come back
  // short only at its end; a device or pipe that a path names gives what it
  // has. What a directory search listed as a file is a disk file.
  SysFile openRead(const char* path, bool listed, bool* whole) override {
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return noFile;
    *whole = listed || GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK;
    return fd;
  }

  // No file name stands for standard input here.
  SysFile openStdin(bool* whole) override {
    *whole = false;
    return noFile;
  }

  ptrdiff_t readFile(SysFile file, void* buf, size_t size) override {
    int n = _read(static_cast<int>(file), buf, static_cast<unsigned>(size));
    return n < 0 ? -1 : n;
  }

  void closeFile(SysFile file) override { _close(static_cast<int>(file)); }

  // The runtime's descriptors have one position: it is moved to the offset
  // and back.
  ptrdiff_t readAt(SysFile file, int64_t offset, void* buf, size_t size) override {
    int fd = static_cast<int>(file);
    __int64 was = _lseeki64(fd, 0, SEEK_CUR);
    if (was < 0 || _lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    int n = _read(fd, buf, static_cast<unsigned>(size));
    if (_lseeki64(fd, was, SEEK_SET) < 0) return -1;
    return n < 0 ? -1 : n;
  }

  bool mtimeNs(const char* path, int64_t* seconds, int32_t* nanos) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    *seconds = unixSeconds(data.ftLastWriteTime);
    *nanos = hundredsOfNanos(data.ftLastWriteTime) * 100;
    return true;
  }

  void now(int64_t* seconds, int32_t* nanos) override {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    *seconds = unixSeconds(ft);
    *nanos = hundredsOfNanos(ft) * 100;
  }

  void formatStamp(int64_t seconds, int32_t nanos, char* buf, size_t size) override {
    __time64_t t = static_cast<__time64_t>(seconds);
    if (size == 0) return;
    buf[0] = '\0';
    struct tm* tmv = _localtime64(&t);
    if (tmv == nullptr) return;
    struct tm local = *tmv;
    char day[32];
    strftime(day, sizeof day, "%Y-%m-%d %H:%M:%S", &local);
    // The local time read as universal time, less the time itself, is the
    // offset of the zone (summer time included).
    long offset = static_cast<long>((_mkgmtime64(&local) - t) / 60);
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    snprintf(buf, size, "%s.%09ld %c%02ld%02ld", day, static_cast<long>(nanos), sign, offset / 60,
             offset % 60);
  }

  void rawStdout() override {
    fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
  }

  bool colorTerminal(FILE* stream) override {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return false;
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
    return SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }

  // Read from the file system's own time: the runtime's _stat64 leaves the
  // time unset for a file from before 1970 or after 2106.
  bool mtime(const char* path, int64_t* seconds) override {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    *seconds = unixSeconds(data.ftLastWriteTime);
    return true;
  }

  // The search gives every field with the names: namesOnly saves nothing.
  SysFind findFirst(const char* pattern, DirEntry* entry, bool) override {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    fillEntry(fd, entry);
    return static_cast<SysFind>(h);
  }

  bool findNext(SysFind handle, DirEntry* entry) override {
    WIN32_FIND_DATAA fd;
    if (handle == nullptr || !FindNextFileA(static_cast<HANDLE>(handle), &fd)) return false;
    fillEntry(fd, entry);
    return true;
  }

  void findClose(SysFind handle) override {
    if (handle != nullptr) FindClose(static_cast<HANDLE>(handle));
  }

  bool dirId(const char* path, SysDirId* id) override {
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info) != 0 &&
              (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(h);
    if (!ok) return false;
    id->volume = info.dwVolumeSerialNumber;
    id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
  }

  bool isConsole(FILE* stream) override { return _isatty(_fileno(stream)) != 0; }

  uint32_t clockMs() override { return static_cast<uint32_t>(GetTickCount()); }

  void formatTime(int64_t seconds, const char* format, char* buf, size_t size) override {
    __time64_t t = static_cast<__time64_t>(seconds);
    if (size == 0) return;
    buf[0] = '\0';
    struct tm* tmv = _localtime64(&t);
    if (tmv != nullptr) strftime(buf, size, format, tmv);
  }
};

constinit Win32SysDep win32SysDep;

}  // namespace

SysDep& platformSysDep() { return win32SysDep; }

constinit SysDep* hvr_sys = &win32SysDep;
