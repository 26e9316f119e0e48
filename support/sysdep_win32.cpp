// Win32 implementation of the platform layer.
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <windows.h>

#include <new>
#include <vector>

#include "hvrpath.h"
#include "sysdep.h"
#include "wildmatch.h"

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

// True when the last component of a path may be one of the names that reach
// a device in any directory: NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9,
// CONIN$ and CONOUT$, whatever their case, with any extension ("nul.txt",
// "aux.", "nul.tar.gz") or trailing blanks ("nul "). It takes in more names
// than the system maps (COMx for any x, say): the file type of what the name
// opens decides.
bool mayNameDevice(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/') base = p + 1;
  if (base == path && base[0] != '\0' && base[1] == ':') base += 2;  // a drive
  size_t len = strcspn(base, ".:");
  while (len > 0 && base[len - 1] == ' ') --len;
  static const char* const names[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* name : names)
    if (len == strlen(name) && _strnicmp(base, name, len) == 0) return true;
  return len == 4 && (_strnicmp(base, "COM", 3) == 0 || _strnicmp(base, "LPT", 3) == 0);
}

// True when a path that a search found as a file opens something other than
// a disk file (a device), or names a device that cannot be opened.
bool reachesDevice(const char* path) {
  HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return mayNameDevice(path);
  bool device = GetFileType(h) != FILE_TYPE_DISK;
  CloseHandle(h);
  return device;
}

// Errors of a search that mean that the pattern names nothing (no such entry
// or directory, or a name the system cannot take); any other leaves the
// directory unreadable.
bool namesNothing(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return true;
    default:
      return false;
  }
}

// The reads of a listing, each of which a test may make fail as a share that
// went away would.
HANDLE readFirst(const char* pattern, WIN32_FIND_DATAA* fd) {
  if (hvr_listfault != nullptr && hvr_listfault(pattern, 0)) {
    SetLastError(ERROR_UNEXP_NET_ERR);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileA(pattern, fd);
}

bool readNext(HANDLE h, const char* pattern, unsigned long read, WIN32_FIND_DATAA* fd) {
  if (hvr_listfault != nullptr && hvr_listfault(pattern, read)) {
    SetLastError(ERROR_UNEXP_NET_ERR);
    return false;
  }
  return FindNextFileA(h, fd) != 0;
}

// A search's entries, all read when it starts.
struct Win32Find {
  std::vector<DirEntry> entries;
  size_t next = 0;
};

// Reads the whole listing of a search into find: FIND_UNREADABLE when a read
// fails before the end, or memory runs out.
SysFindResult readListing(const char* pattern, Win32Find* find) {
  WIN32_FIND_DATAA fd;
  HANDLE h = readFirst(pattern, &fd);
  if (h == INVALID_HANDLE_VALUE)
    return namesNothing(GetLastError()) ? FIND_MISSING : FIND_UNREADABLE;
  bool whole;
  try {
    unsigned long read = 1;
    do {
      find->entries.emplace_back();
      fillEntry(fd, &find->entries.back());
    } while (readNext(h, pattern, read++, &fd));
    whole = GetLastError() == ERROR_NO_MORE_FILES;
  } catch (const std::bad_alloc&) {
    whole = false;
  }
  FindClose(h);
  return whole ? FIND_READ : FIND_UNREADABLE;
}

class Win32SysDep final : public SysDep {
 public:
  const PathRules& rules() const override { return windowsRules; }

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

  // The runtime's descriptors in binary mode. Only a disk file is read, whose
  // reads come back short only at its end: a name that reaches a device
  // (NUL, AUX, com1.txt) names no file, and a serial port would block. What
  // a directory search listed as a file is a disk file, unless its name may
  // reach a device, which the file type of the handle then tells.
  SysFile openRead(const char* path, bool listed, bool* whole) override {
    *whole = true;
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0) return noFile;
    if ((!listed || mayNameDevice(path)) &&
        GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) != FILE_TYPE_DISK) {
      _close(fd);
      return noFile;
    }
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

  // Read from the file system's own time: the runtime's _stat64 leaves the
  // time unset for a file from before 1970 or after 2106.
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

  bool localTime(int64_t seconds, struct tm* local, long* offsetMinutes) override {
    __time64_t t = static_cast<__time64_t>(seconds);
    struct tm* tmv = _localtime64(&t);
    if (tmv == nullptr) return false;
    *local = *tmv;
    // The local time read as universal time, less the time itself, is the
    // offset of the zone (summer time included).
    *offsetMinutes = static_cast<long>((_mkgmtime64(local) - t) / 60);
    return true;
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

  bool mtime(const char* path, int64_t* seconds) override {
    int32_t nanos;
    return mtimeNs(path, seconds, &nanos);
  }

  // The search gives every field with the names: namesOnly saves nothing.
  // A name without wildcards that the system finds as a file but that opens
  // a device is not found: it names no file.
  SysFindResult findFirst(const char* pattern, DirEntry* entry, bool, SysFind* handle) override {
    *handle = nullptr;
    auto* find = new (std::nothrow) Win32Find;
    if (find == nullptr) return FIND_UNREADABLE;
    SysFindResult found = readListing(pattern, find);
    if (found == FIND_READ && !hvr_haswildcard(hvr_filebase(pattern)) &&
        (find->entries[0].attrib & ATTR_SUBDIR) == 0 && reachesDevice(pattern))
      found = FIND_MISSING;
    if (found != FIND_READ) {
      delete find;
      return found;
    }
    *entry = find->entries[0];
    find->next = 1;
    *handle = find;
    return FIND_READ;
  }

  bool findNext(SysFind handle, DirEntry* entry) override {
    auto* find = static_cast<Win32Find*>(handle);
    if (find == nullptr || find->next >= find->entries.size()) return false;
    *entry = find->entries[find->next++];
    return true;
  }

  void findClose(SysFind handle) override { delete static_cast<Win32Find*>(handle); }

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

  EntryKind entryKind(const char* path) override {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::NOTHING;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::DIRECTORY : EntryKind::FILE;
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
