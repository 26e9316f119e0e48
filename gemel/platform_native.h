// The platform that the build is for, declared once: platform_posix.cpp and
// platform_win32.cpp each define its operations (the build compiles one), as
// platform.h describes them. Included by those two files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform.h"

namespace plat {

class TNativePlatform final : public TPlatform {
 public:
  const TPathForm& Form() const override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  ListResult ListEntries(const std::string& dir, const std::string& mask,
                         std::vector<DirItem>& out) override;
  bool IdentifyDir(const std::string& path, DirIdentity& id) override;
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
  bool CdromDrive(const std::string& path, std::string& drive) override;
  bool EjectMedia(const std::string& path, bool eject) override;
  void AppInitialize() override;
  void ProcessMessages() override;
  uint32_t TickCount() override;
  bool InputIsConsole() override;
  bool OutputIsConsole() override;
  bool KeyPressed() override;
  bool ReadKey(char& key) override;
  void MessageBeep(unsigned type) override;
  std::string OemToAnsiText(const std::string& text) override;
  const NumberMarks& LocaleMarks() override;
  std::string LongTimeNow() override;

  // What the POSIX layer keeps from call to call of one thread: the sizes
  // of the files it opened, as their opening found them (a pair asks for
  // both sizes right after the open, and each answer would cost a system
  // call of its own), and the directories of the last files opened, kept
  // open for the opens relative to them. Each thread that compares pairs
  // has a state of its own (ThreadState), so that the files of a directory
  // are opened through the descriptor that this thread opened at its first
  // file there, and no lock is needed. Windows opens each file by its path
  // and keeps nothing.
  struct TOpenState {
    struct TSize {
      bool Used;
      int32_t Handle;
      int64_t Size;
    };
    struct TDir {
      std::string Name;  // with its final separator
      int Fd = -1;
    };
    TSize Sizes[4] = {};  // room for a pair's two files, with slots to spare
    TDir Dirs[2];
    size_t LastDir = 0;

    TOpenState() = default;
    ~TOpenState();  // closes the directories kept
    TOpenState(const TOpenState&) = delete;
    TOpenState& operator=(const TOpenState&) = delete;
  };

 private:
  // The state of the calling thread, made at its first open.
  static TOpenState& ThreadState();
};

}  // namespace plat
