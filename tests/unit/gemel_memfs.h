// An in-memory platform for gemel's tests: a tree of directories and files
// written in Windows forms (drive letters, "\", UNC names, names found without
// regard to case, the 260-character limit, "*.*" as the every-entry mask) or
// in POSIX forms ("/" only, case-sensitive names, no limit, files opened
// through the two directories opened from last, as the POSIX layer keeps
// them), with a current directory, directories that cannot be read, files
// that cannot be opened, links to directories, and a clock that the test
// sets. Its calls may come from several threads at once (the jobs of a
// run); the tree is built before they begin.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform.h"

class TMemPlatform : public plat::TPlatform {
 public:
  enum class TKind { Windows, Posix };
  explicit TMemPlatform(TKind kind);

  // The tree, built from full paths in the platform's forms; missing parent
  // directories are made on the way.
  void AddDir(const std::string& path);
  void AddFile(const std::string& path, const std::string& data = std::string());
  // A directory entry that leads to the directory target (a link or junction).
  void AddLink(const std::string& path, const std::string& target);
  void SetUnreadable(const std::string& path);
  void SetUnopenable(const std::string& path);
  // A file that opens but whose size the system cannot tell.
  void SetSizeless(const std::string& path);
  // A file of size zero bytes that takes no memory.
  void AddZeros(const std::string& path, int64_t size);
  // A file whose second read waits until a job before the reader's has
  // ended the run (jobCancelled), for ten seconds at most.
  void HoldUntilCancelled(const std::string& path);
  // The bytes read from a file so far.
  int64_t BytesRead(const std::string& path);
  // Renames an entry; to must not exist yet, its parent must.
  void Rename(const std::string& from, const std::string& to);
  // A drive letter mapped to a network share such as \\srv\share.
  void MapDrive(char letter, const std::string& share);

  // The current directory, full; only a root ends with a separator.
  std::string Cwd;
  // The tick count, and what each reading of it adds.
  uint32_t Ticks = 0;
  uint32_t TickStep = 0;
  // Turns of the message pump, and the beeps asked for.
  int PumpTurns = 0;
  std::vector<unsigned> Beeps;

  const plat::TPathForm& Form() const override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  plat::ListResult ListEntries(const std::string& dir, const std::string& mask,
                               std::vector<plat::DirItem>& out) override;
  bool IdentifyDir(const std::string& path, plat::DirIdentity& id) override;
  std::string FullPath(const std::string& path) override;
  std::string NetworkForm(const std::string& fullPath) override;
  std::string ShortForm(const std::string& path) override;
  bool OpenExisting(const std::string& name, int32_t mode, int32_t& handle,
                    int32_t& error) override;
  bool ReadBytes(int32_t handle, void* dest, uint32_t count, uint32_t& got,
                 int32_t& error) override;
  bool SeekTo(int32_t handle, int64_t offset, int32_t origin, int64_t& position) override;
  bool SizeOf(int32_t handle, int64_t& size, int32_t& error) override;
  void CloseFile(int32_t handle) override;
  bool CdromDrive(const std::string&, std::string&) override { return false; }
  bool EjectMedia(const std::string&, bool) override { return false; }
  void AppInitialize() override {}
  void ProcessMessages() override;
  uint32_t TickCount() override;
  bool InputIsConsole() override { return false; }
  bool OutputIsConsole() override { return false; }
  bool KeyPressed() override { return false; }
  bool ReadKey(char&) override { return false; }
  void MessageBeep(unsigned type) override;
  std::string OemToAnsiText(const std::string& text) override { return text; }
  const plat::NumberMarks& LocaleMarks() override { return Marks; }
  std::string LongTimeNow() override { return "12:00:00"; }

 private:
  struct TNode {
    bool Dir = false;
    std::string Data;
    bool Unreadable = false;
    bool Unopenable = false;
    bool Sizeless = false;
    int64_t Zeros = -1;  // a file of so many zero bytes instead of Data
    bool Held = false;
    int64_t Read = 0;  // bytes read
    // Entries of a directory: the name as written, and the node it leads to.
    std::vector<std::pair<std::string, int>> Entries;
  };
  struct TOpen {
    int Node;
    int64_t Pos;
  };

  bool Windows() const { return Kind == TKind::Windows; }
  static int64_t SizeOfNode(const TNode& node);
  bool TooLong(const std::string& path) const;
  // The root of a full path ("c:\", "\\srv\share\" or "/") and its names.
  bool Split(const std::string& full, std::string& root, std::vector<std::string>& names) const;
  int Find(int dir, const std::string& name) const;
  // The node that path names, -1 when none; notDir: a name on the way is a file.
  int Resolve(const std::string& path, bool* notDir = nullptr);
  int Make(const std::string& path, bool dir);
  // The node that an open of name reaches (POSIX: through a kept directory).
  int OpenTarget(const std::string& name, bool* notDir);
  bool Match(const char* mask, const char* name) const;

  TKind Kind;
  plat::NumberMarks Marks{".", ","};
  std::vector<TNode> Nodes;
  std::map<std::string, int> Roots;  // by root text, in lower case on Windows
  std::map<char, std::string> Mapped;
  std::vector<TOpen> Open;  // handle h is Open[h - 1]; Node -1 once closed
  // POSIX: the directories kept for opens, by their text with its final
  // separator (Node -1: none), and the one used last.
  struct TKeptDir {
    std::string Name;
    int Node = -1;
  };
  TKeptDir Kept[2];
  size_t LastKept = 0;
  // Guards the calls of the platform; a call may make others.
  std::recursive_mutex Guard;
};

// Puts a platform in place for the life of the object, and the one before
// it back afterwards.
class TUsePlatform {
 public:
  explicit TUsePlatform(plat::TPlatform& platform) : Before(plat::Sys()) { plat::Use(platform); }
  ~TUsePlatform() { plat::Use(Before); }
  TUsePlatform(const TUsePlatform&) = delete;
  TUsePlatform& operator=(const TUsePlatform&) = delete;

 private:
  plat::TPlatform& Before;
};

// Names the forms in the names of tests run in both: "Windows" and "Posix".
struct TMemFormName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param == TMemPlatform::TKind::Windows ? "Windows" : "Posix";
  }
};
