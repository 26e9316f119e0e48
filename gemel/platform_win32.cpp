// Win32 form of gemel's platform services, calling the system functions
// directly: console input events, GetTickCount, MessageBeep, the drive type
// and the eject device control.
#include <windows.h>
#include <winioctl.h>
#include <winnetwk.h>

#include <cstring>

#include "platform_native.h"

namespace plat {

const TPathForm& TNativePlatform::Form() const { return kWindowsForm; }

namespace {

NumberMarks marks{".", ","};

std::string LocaleText(LCTYPE type, const char* fallback) {
  char buf[16];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  return n > 1 ? std::string(buf, n - 1) : std::string(fallback);
}

HANDLE AsHandle(int32_t h) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(h)); }

// How a path stands to the platform's limit and its devices, told from the
// path's full form before any call that would reach what it names.
enum class TReach {
  File,     // a path of the file system, within the limit
  TooLong,  // at or beyond the limit as written or in its full form (a
            // relative path that is short as written can still lie beyond it)
  Device,   // a device of the system: NUL, CON, AUX, COM1, LPT1, CONIN$ and
            // the other reserved names, in any directory and with any
            // extension (nul.txt), and \\.\ names without a directory
};

TReach ReachOf(const std::string& path) {
  if (path.size() >= MAX_PATH) return TReach::TooLong;
  char full[MAX_PATH];
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) return TReach::TooLong;
  // The system gives a reserved name the full form \\.\NAME.
  const bool device = n > 4 && std::strncmp(full, "\\\\.\\", 4) == 0 &&
                      std::memchr(full + 4, '\\', n - 4) == nullptr;
  return device ? TReach::Device : TReach::File;
}

// Paths at or beyond the platform's limit are refused before any call.
bool TooLong(const std::string& path) { return ReachOf(path) == TReach::TooLong; }

}  // namespace

void TNativePlatform::AppInitialize() {
  marks.decimal = LocaleText(LOCALE_SDECIMAL, ".");
  marks.thousands = LocaleText(LOCALE_STHOUSAND, ",");
  marks.grouping = GroupingOfList(LocaleText(LOCALE_SGROUPING, "3;0"));
}

void TNativePlatform::ProcessMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

uint32_t TNativePlatform::TickCount() { return GetTickCount(); }

bool TNativePlatform::InputIsConsole() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool TNativePlatform::OutputIsConsole() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

static bool IsKeyDown(const INPUT_RECORD& rec) {
  return rec.EventType == KEY_EVENT && rec.Event.KeyEvent.bKeyDown &&
         !IsModifierKey(rec.Event.KeyEvent.wVirtualKeyCode);
}

bool TNativePlatform::KeyPressed() {
  Sleep(0);
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    INPUT_RECORD rec;
    DWORD n = 0;
    if (!PeekConsoleInputA(in, &rec, 1, &n) || n == 0) return false;
    if (IsKeyDown(rec)) return true;
    if (!ReadConsoleInputA(in, &rec, 1, &n)) return false;
  }
}

bool TNativePlatform::ReadKey(char& key) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    if (WaitForSingleObject(in, INFINITE) != WAIT_OBJECT_0) return false;
    INPUT_RECORD rec;
    DWORD n = 0;
    if (ReadConsoleInputA(in, &rec, 1, &n) && n == 1 && IsKeyDown(rec)) {
      key = rec.Event.KeyEvent.uChar.AsciiChar;
      return true;
    }
  }
}

void TNativePlatform::MessageBeep(unsigned type) { ::MessageBeep(type); }

std::string TNativePlatform::OemToAnsiText(const std::string& text) {
  std::string out(text);
  if (!out.empty()) OemToCharBuffA(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
  return out;
}

const NumberMarks& TNativePlatform::LocaleMarks() { return marks; }

std::string TNativePlatform::LongTimeNow() {
  char buf[128];
  int n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, buf, sizeof buf);
  return n > 1 ? std::string(buf, n - 1) : std::string();
}

bool TNativePlatform::FileExists(const std::string& path) {
  // A name that reaches a device names no file.
  if (path.empty() || ReachOf(path) != TReach::File) return false;
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool TNativePlatform::DirectoryExists(const std::string& path) {
  if (path.empty() || TooLong(path)) return false;
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

ListResult TNativePlatform::ListEntries(const std::string& dir, const std::string& mask,
                                        std::vector<DirItem>& out) {
  std::string pattern = dir + mask;
  if (TooLong(pattern)) return ListResult::Unreadable;
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_NO_MORE_FILES:
        return ListResult::Read;  // the directory holds no match
      case ERROR_PATH_NOT_FOUND:
      case ERROR_DIRECTORY:
        return ListResult::Missing;
      default:
        return ListResult::Unreadable;
    }
  }
  do {
    out.push_back({fd.cFileName, fd.dwFileAttributes});
  } while (FindNextFileA(h, &fd));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(h);
  return complete ? ListResult::Read : ListResult::Unreadable;
}

bool TNativePlatform::IdentifyDir(const std::string& path, DirIdentity& id) {
  std::string p = path.empty() ? "." : path;
  if (ReachOf(p) != TReach::File) return false;
  HANDLE h = CreateFileA(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return false;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

std::string TNativePlatform::FullPath(const std::string& path) {
  char buf[MAX_PATH];
  DWORD n = path.empty() ? 0 : GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  if (n > 0 && n < sizeof buf) return std::string(buf, n);
  // Beyond the limit the system gives no full form: the path as written, in
  // the separators that the full form has.
  std::string out = path;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

std::string TNativePlatform::NetworkForm(const std::string& fullPath) {
  if (fullPath.size() < 2 || fullPath[1] != ':') return fullPath;
  char local[3] = {fullPath[0], ':', 0};
  char remote[MAX_PATH];
  DWORD size = sizeof remote;
  if (WNetGetConnectionA(local, remote, &size) != NO_ERROR) return fullPath;
  return std::string(remote) + fullPath.substr(2);
}

std::string TNativePlatform::ShortForm(const std::string& path) {
  if (path.empty() || TooLong(path)) return std::string();
  char buf[MAX_PATH];
  DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
  if (n == 0 || n >= sizeof buf) return std::string();
  return std::string(buf, n);
}

bool TNativePlatform::OpenExisting(const std::string& name, int32_t mode, int32_t& handle,
                                   int32_t& error) {
  static const DWORD access[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE, 0};
  static const DWORD share[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE};
  switch (ReachOf(name)) {
    case TReach::TooLong:
      error = ERROR_FILENAME_EXCED_RANGE;
      return false;
    case TReach::Device:
      // Never opened: a device is no file, and the open of some (a serial
      // port) can wait.
      error = ERROR_FILE_NOT_FOUND;
      return false;
    case TReach::File:
      break;
  }
  unsigned sh = (static_cast<unsigned>(mode) & 0xF0) >> 4;
  // Files are read from start to end: the system reads further ahead.
  HANDLE h = CreateFileA(name.c_str(), access[mode & 3], sh < 5 ? share[sh] : 0, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = static_cast<int32_t>(GetLastError());
    return false;
  }
  // Whatever else a path reaches (a pipe, a console, a device by another
  // name) is closed unread.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(h));
  return true;
}

bool TNativePlatform::ReadBytes(int32_t handle, void* dest, uint32_t count, uint32_t& got,
                                int32_t& error) {
  got = 0;
  char* p = static_cast<char*>(dest);
  while (got < count) {
    DWORD n = 0;
    if (!ReadFile(AsHandle(handle), p + got, count - got, &n, nullptr)) {
      error = static_cast<int32_t>(GetLastError());
      return false;
    }
    if (n == 0) break;
    got += n;
  }
  return true;
}

bool TNativePlatform::SeekTo(int32_t handle, int64_t offset, int32_t origin, int64_t& position) {
  if (origin < 0 || origin > 2) return false;
  LARGE_INTEGER dist, result;
  dist.QuadPart = offset;
  if (!SetFilePointerEx(AsHandle(handle), dist, &result, static_cast<DWORD>(origin))) {
    return false;
  }
  position = result.QuadPart;
  return true;
}

bool TNativePlatform::SizeOf(int32_t handle, int64_t& size, int32_t& error) {
  LARGE_INTEGER s;
  if (!GetFileSizeEx(AsHandle(handle), &s)) {
    error = static_cast<int32_t>(GetLastError());
    return false;
  }
  size = s.QuadPart;
  return true;
}

void TNativePlatform::CloseFile(int32_t handle) { CloseHandle(AsHandle(handle)); }

namespace {

// The drive part of a path: a letter with its colon, or for a network name
// the two backslashes, the server, a backslash and the share.
std::string DrivePart(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    size_t server = path.find('\\', 2);
    if (server == std::string::npos) return path;
    size_t share = path.find('\\', server + 1);
    return share == std::string::npos ? path : path.substr(0, share);
  }
  return std::string();
}

}  // namespace

bool TNativePlatform::CdromDrive(const std::string& path, std::string& drive) {
  std::string d = DrivePart(path);
  if (d.empty()) d = DrivePart(FullPath(path));
  if (d.empty()) return false;
  if (GetDriveTypeA((d + "\\").c_str()) != DRIVE_CDROM) return false;
  drive = d;
  return true;
}

bool TNativePlatform::EjectMedia(const std::string& path, bool eject) {
  std::string d = DrivePart(path);
  if (d.empty()) d = DrivePart(FullPath(path));
  std::string device = "\\\\.\\" + d;
  HANDLE h = CreateFileA(device.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD bytes = 0;
  bool ok = DeviceIoControl(h, eject ? IOCTL_STORAGE_EJECT_MEDIA : IOCTL_STORAGE_LOAD_MEDIA,
                            nullptr, 0, nullptr, 0, &bytes, nullptr) != 0;
  CloseHandle(h);
  return ok;
}

TPlatform& Native() {
  static TNativePlatform platform;
  return platform;
}

}  // namespace plat
