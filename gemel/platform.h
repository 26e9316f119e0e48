// The platform layer of gemel: every service that differs between Windows and
// POSIX is reached through one object of class TPlatform, picked once at
// start-up (main puts the build's own one in place with Use). The Win32 and
// POSIX forms live in platform_win32.cpp and platform_posix.cpp, the build
// compiles one of them; tests put an in-memory one in its place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// How a platform writes paths: the separator that gemel appends, another
// character that the system takes as a separator as well (0 for none),
// whether ":" also ends a directory part (a drive letter), whether names
// follow the rules of DOS names in a directory search (found without regard
// to case, "*.*" matching every name), the mask that lists every entry of a
// directory, and lines 6 to 9 of the usage screen (how the two paths are
// written, with an example in these forms).
struct TPathForm {
  char Sep;
  char OtherSep;
  bool ColonEndsDir;
  bool DosNames;
  const char* AllMask;
  const char* UsagePaths[4];

  // True when c separates the names of a path.
  bool IsSep(char c) const { return c == Sep || (OtherSep != 0 && c == OtherSep); }
  // True when c ends the directory part of a path.
  bool IsDirDelim(char c) const { return IsSep(c) || (ColonEndsDir && c == ':'); }
};

inline constexpr TPathForm kWindowsForm = {
    '\\',
    '/',
    true,
    true,
    "*.*",
    {
        "  <path1> and <path2> are fully qualified path names. UNC allowed.",
        "  Use trailing backslashes ('\\') to indicate directories.",
        "Example: Gemel c:\\xyz\\ d:\\xyz1\\",
        "  This compares recursively all files c:\\xyz with all files in d:\\xyz1",
    },
};

inline constexpr TPathForm kPosixForm = {
    '/',
    0,
    false,
    false,
    "*",
    {
        "  <path1> and <path2> are path names.",
        "  Use trailing slashes ('/') to indicate directories.",
        "Example: Gemel /xyz/ /mnt/xyz1/",
        "  This compares recursively all files /xyz with all files in /mnt/xyz1",
    },
};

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

// The grouping byte that ends the groups: CHAR_MAX where char is signed (the
// locale data of the C library); bytes above it are negative sizes there, or
// CHAR_MAX where char is unsigned, and end the groups too.
inline constexpr unsigned char kNoMoreGroups = 127;

// The grouping of a list of group sizes such as "3;2;0" (the form of the
// Windows locale data): the sizes from the right; a final 0 repeats the size
// before it, and without one the digits left of the last group stay in one
// run ("3" groups only the last three digits).
std::string GroupingOfList(const std::string& list);

// One entry of a directory search, with its attribute bits (read-only 0x01,
// hidden 0x02, system 0x04, volume label 0x08, directory 0x10, archive 0x20).
// POSIX gives the hidden, directory and archive bits only.
struct DirItem {
  std::string name;
  uint32_t attr;
};
inline constexpr uint32_t kAttrHidden = 0x02;
inline constexpr uint32_t kAttrVolume = 0x08;
inline constexpr uint32_t kAttrDirectory = 0x10;
inline constexpr uint32_t kAttrArchive = 0x20;

// What a directory search found: the directory was read (with or without a
// match), does not exist, or exists but cannot be read in full (no
// permission, a path beyond the platform's limit, a failing device).
enum class ListResult { Read, Missing, Unreadable };

// The identity of a directory (volume and file number), to recognise one
// that is reached again through a link.
struct DirIdentity {
  uint64_t volume;
  uint64_t index;
  bool operator==(const DirIdentity&) const = default;
};

class TPlatform {
 public:
  virtual ~TPlatform() = default;

  // ---- Paths and directories

  virtual const TPathForm& Form() const = 0;

  // Existence of a file (a directory does not count) and of a directory.
  virtual bool FileExists(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) = 0;

  // Appends the entries of directory dir (empty: the current directory; with
  // its final delimiter otherwise) whose names match mask, in the platform's
  // listing order. An entry that is listed but cannot be looked at is given
  // as a file, so that opening it fails.
  virtual ListResult ListEntries(const std::string& dir, const std::string& mask,
                                 std::vector<DirItem>& out) = 0;

  // The identity of a directory; false when it cannot be told.
  virtual bool IdentifyDir(const std::string& path, DirIdentity& id) = 0;

  // The full (absolute) form of a path (empty for an empty path); the network
  // form of a full path on a mapped drive (the path itself elsewhere); the
  // short form of an existing path (empty when it does not exist).
  virtual std::string FullPath(const std::string& path) = 0;
  virtual std::string NetworkForm(const std::string& fullPath) = 0;
  virtual std::string ShortForm(const std::string& path) = 0;

  // ---- Files

  // Errors are the system's error numbers of Windows (POSIX maps errno to
  // them). Mode: access in the low two bits, sharing in bits 4 to 6.
  virtual bool OpenExisting(const std::string& name, int32_t mode, int32_t& handle,
                            int32_t& error) = 0;
  virtual bool ReadBytes(int32_t handle, void* dest, uint32_t count, uint32_t& got,
                         int32_t& error) = 0;
  virtual bool SeekTo(int32_t handle, int64_t offset, int32_t origin, int64_t& position) = 0;
  virtual bool SizeOf(int32_t handle, int64_t& size, int32_t& error) = 0;
  virtual void CloseFile(int32_t handle) = 0;

  // The drive part of a path when it lies on a CD-ROM drive; false otherwise.
  virtual bool CdromDrive(const std::string& path, std::string& drive) = 0;
  // Asks the device that holds path to eject (or load) its medium.
  virtual bool EjectMedia(const std::string& path, bool eject) = 0;

  // ---- Process, clock and console

  // Start-up of the process (locale), and one turn of the window message pump.
  virtual void AppInitialize() = 0;
  virtual void ProcessMessages() = 0;

  // The system's millisecond tick count, 32 bits wide; it wraps around.
  virtual uint32_t TickCount() = 0;

  // Whether standard input and standard output are a console or terminal;
  // whether a key press is waiting (it stays queued), and the next key press
  // (false when the console input cannot be read).
  virtual bool InputIsConsole() = 0;
  virtual bool OutputIsConsole() = 0;
  virtual bool KeyPressed() = 0;
  virtual bool ReadKey(char& key) = 0;

  // The warning (0x30) and default (0) beeps.
  virtual void MessageBeep(unsigned type) = 0;

  // Converts a command-line text from the OEM to the ANSI code page.
  virtual std::string OemToAnsiText(const std::string& text) = 0;

  // The number marks of the user's locale, and the current local time in the
  // locale's long time format.
  virtual const NumberMarks& LocaleMarks() = 0;
  virtual std::string LongTimeNow() = 0;
};

// True for the virtual-key codes of Ctrl, Shift, Alt, Caps Lock, Num Lock and
// Scroll Lock: key presses that the key input passes over.
bool IsModifierKey(uint16_t code);

// The platform of this build (platform_win32.cpp or platform_posix.cpp).
TPlatform& Native();

// The platform in use: the build's own until Use puts another in its place.
TPlatform& Sys();
void Use(TPlatform& platform);

}  // namespace plat
