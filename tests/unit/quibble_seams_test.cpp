// The tables of seam_cases.h on quibble's two implementations of POSIX form:
// the platform's own layer on disk (support/sysdep_posix.cpp) and MemFs.
#include <gtest/gtest.h>

#include <string>

#include "quibble_memfs.h"
#include "seam_cases.h"
#include "sysdep.h"

namespace {

// What the layer in hvr_sys opens and lists.
class QuibbleSeam : public seams::TSeam {
 public:
  std::string Read(const std::string& path) override {
    bool whole = false;
    SysFile file = hvr_sys->openRead(path.c_str(), false, &whole);
    if (file == noFile) return seams::kNone;
    std::string text;
    char buf[64];
    for (ptrdiff_t n; (n = hvr_sys->readFile(file, buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<size_t>(n));
    hvr_sys->closeFile(file);
    return text;
  }

  // The search for the walk's files and the one for names alone (which may
  // take an entry's kind from the directory) must list alike.
  std::string List(const std::string& dir, const std::string& mask) override {
    std::string listed[2];
    for (bool namesOnly : {false, true}) {
      DirEntry entry;
      SysFind handle;
      std::string& out = listed[namesOnly];
      switch (hvr_sys->findFirst((dir + mask).c_str(), &entry, namesOnly, &handle)) {
        case FIND_MISSING:
          out = "Missing";
          break;
        case FIND_UNREADABLE:
          out = "Unreadable";
          break;
        case FIND_READ:
          out = "Read:";
          do {
            out += std::string(" ") + entry.name + ((entry.attrib & ATTR_SUBDIR) ? "/" : "") +
                   ((entry.attrib & ATTR_HIDDEN) ? "[h]" : "");
          } while (hvr_sys->findNext(handle, &entry));
          hvr_sys->findClose(handle);
          break;
      }
    }
    return listed[0] == listed[1] ? listed[0] : listed[0] + " | names alone: " + listed[1];
  }

  bool NoMatchIsMissing() override { return true; }
};

// The directory whose listings fail, as the search writes its pattern's
// directory part.
std::string unlistableDir;

bool failUnlistable(const char* pattern, unsigned long) {
  return !unlistableDir.empty() && std::string(pattern).starts_with(unlistableDir);
}

// The platform's own layer, on a folder of the build's working directory.
class DiskSeam final : public QuibbleSeam {
 public:
  ~DiskSeam() override {
    hvr_listfault = nullptr;
    unlistableDir.clear();
  }
  std::string Unfit() override {
    return hvr_sys->dirSep() == '/' ? "" : "the Windows layer reads no POSIX paths";
  }
  std::string Work() override { return tree_.Work(); }
  std::string WorkAbsolute() override { return tree_.WorkAbsolute(); }
  void Dir(const std::string& rel) override { tree_.Dir(rel); }
  void File(const std::string& rel, const std::string& text) override { tree_.File(rel, text); }
  void DirLink(const std::string& rel, const std::string& target) override {
    tree_.DirLink(rel, target);
  }
  void Rename(const std::string& from, const std::string& to) override { tree_.Rename(from, to); }
  // The layer's fault seam makes every read of the listing fail.
  bool Unlistable(const std::string& rel) override {
    unlistableDir = rel + "/";
    hvr_listfault = failUnlistable;
    return true;
  }

 private:
  seams::TDiskTree tree_;
};

// MemFs in POSIX form, whose working directory is /home/test.
class MemSeam final : public QuibbleSeam {
 public:
  MemSeam() { fs_.cd("/home/test"); }
  std::string Unfit() override { return ""; }
  std::string Work() override { return "w/"; }
  std::string WorkAbsolute() override { return "/home/test/w/"; }
  void Dir(const std::string& rel) override { fs_.dir(rel); }
  void File(const std::string& rel, const std::string& text) override { fs_.file(rel, text); }
  void DirLink(const std::string& rel, const std::string& target) override {
    fs_.link(rel, target);
  }
  void Rename(const std::string& from, const std::string& to) override { fs_.rename(from, to); }
  bool Unlistable(const std::string& rel) override {
    fs_.unlistable(rel);
    return true;
  }

 private:
  MemFs fs_{MemFs::POSIX};
  UseSys use_{fs_};
};

TEST(SeamsOnDisk, LongPaths) { seams::RunOn<DiskSeam>(seams::RunLongPaths); }
TEST(SeamsOnDisk, Listing) { seams::RunOn<DiskSeam>(seams::RunListing); }
TEST(SeamsOnDisk, KeptDirectories) { seams::RunOn<DiskSeam>(seams::RunKeptDirectories); }
TEST(SeamsInMemory, LongPaths) { seams::RunOn<MemSeam>(seams::RunLongPaths); }
TEST(SeamsInMemory, Listing) { seams::RunOn<MemSeam>(seams::RunListing); }
TEST(SeamsInMemory, KeptDirectories) { seams::RunOn<MemSeam>(seams::RunKeptDirectories); }

}  // namespace
