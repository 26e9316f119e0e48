// The platform layer of gemel: every service that differs between Windows and
// POSIX is reached through these functions only. platform_win32.cpp and
// platform_posix.cpp implement them; the build picks one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The separator that gemel appends and counts, and the mask that lists every
// entry of a directory ("*.*" on Windows, "*" on POSIX).
extern const char kPathSep;
extern const char* const kAllMask;

// Lines 6 to 9 of the usage screen: how the two paths are written, with an
// example in the platform's own path forms.
extern const char* const kUsagePaths[4];

// True when c ends the directory part of a path ("\" or ":" on Windows, "/"
// on POSIX).
bool IsDirDelim(char c);

// Start-up of the process (locale), and one turn of the window message pump.
void AppInitialize();
void ProcessMessages();

// The system's millisecond tick count, 32 bits wide; it wraps around.
uint32_t TickCount();

// Console input: whether standard input is a console or terminal, whether a
// key press is waiting (it stays queued), and the next key press (false when
// the console input cannot be read).
bool InputIsConsole();
// Whether standard output is a console or terminal.
bool OutputIsConsole();
bool KeyPressed();
bool ReadKey(char& key);

// The warning (0x30) and default (0) beeps.
void MessageBeep(unsigned type);

// Converts a command-line text from the OEM to the ANSI code page.
std::string OemToAnsiText(const std::string& text);

// The decimal mark, the digit-group separator and the digit grouping of the
// user's locale. grouping holds the sizes of the groups from the right, one
// byte each, as the C library's locale gives them: the last size repeats,
// and a byte of CHAR_MAX (or of 128 and above) ends the grouping, leaving the
// digits to its left in one run. Empty: no groups.
struct NumberMarks {
  std::string decimal;
  std::string thousands;
  std::string grouping = "\3";
};
const NumberMarks& LocaleMarks();

// The current local time in the locale's long time format.
std::string LongTimeNow();

// Existence of a file (a directory does not count) and of a directory.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// One entry of a directory search, with its attribute bits (read-only 0x01,
// hidden 0x02, system 0x04, volume label 0x08, directory 0x10, archive 0x20).
// POSIX gives the hidden, directory and archive bits only.
struct DirItem {
  std::string name;
  uint32_t attr;
};
inline constexpr uint32_t kAttrVolume = 0x08;
inline constexpr uint32_t kAttrDirectory = 0x10;

// Appends the entries of directory dir (empty: the current directory; with
// its final delimiter otherwise) whose names match mask, in the platform's
// listing order. The result tells whether the directory was read (with or
// without a match), does not exist, or exists but cannot be read in full (no
// permission, a path beyond the platform's limit, a failing device). An entry
// that is listed but cannot be looked at is given as a file, so that opening
// it fails.
enum class ListResult { Read, Missing, Unreadable };
ListResult ListEntries(const std::string& dir, const std::string& mask, std::vector<DirItem>& out);

// The identity of a directory (volume and file number), to recognise one
// that is reached again through a link; false when it cannot be told.
struct DirIdentity {
  uint64_t volume;
  uint64_t index;
  bool operator==(const DirIdentity&) const = default;
};
bool IdentifyDir(const std::string& path, DirIdentity& id);

// The full (absolute) form of a path (empty for an empty path); the network form of a full path on
// a mapped drive (the path itself elsewhere); the short form of an existing path (empty when it
// does not exist).
std::string FullPath(const std::string& path);
std::string NetworkForm(const std::string& fullPath);
std::string ShortForm(const std::string& path);

// Files. Errors are the system's error numbers of Windows (POSIX maps errno to
// them). Mode: access in the low two bits, sharing in bits 4 to 6.
bool OpenExisting(const std::string& name, int32_t mode, int32_t& handle, int32_t& error);
bool ReadBytes(int32_t handle, void* dest, uint32_t count, uint32_t& got, int32_t& error);
bool SeekTo(int32_t handle, int64_t offset, int32_t origin, int64_t& position);
bool SizeOf(int32_t handle, int64_t& size, int32_t& error);
void CloseFile(int32_t handle);

// Whether the system takes requests to read files ahead, and such a request:
// the first length bytes of a regular file (the bytes asked for are
// returned), brought into the system's cache for the reads that will follow.
// Safe to call from a thread of its own.
bool CanReadAhead();
int64_t ReadAheadFile(const std::string& name, int64_t length);

// The drive part of a path when it lies on a CD-ROM drive; false otherwise.
bool CdromDrive(const std::string& path, std::string& drive);

// Asks the device that holds path to eject (or load) its medium.
bool EjectMedia(const std::string& path, bool eject);

}  // namespace plat
