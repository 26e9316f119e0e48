// The tables of seam_cases.h on gemel's two implementations of POSIX form:
// the platform's own layer on disk (gemel/platform_posix.cpp) and
// TMemPlatform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gemel_memfs.h"
#include "platform.h"
#include "seam_cases.h"

namespace {

// What the platform in use opens and lists.
class TGemelSeam : public seams::TSeam {
 public:
  // Goes through whichever platform is in use when it is called, so both seams below share it.
  // kNone means that the open failed. A file that opens but whose size cannot be told reads as "",
  // the same as an empty file, while a failed read gives "(read error)".
  std::string Read(const std::string& path) override {
    int32_t handle = 0, error = 0;
    if (!plat::Sys().OpenExisting(path, 0x40, handle, error)) return seams::kNone;
    std::string text;
    int64_t size = 0;
    uint32_t got = 0;
    if (plat::Sys().SizeOf(handle, size, error)) {
      text.resize(static_cast<size_t>(size));
      if (!plat::Sys().ReadBytes(handle, text.data(), static_cast<uint32_t>(size), got, error))
        text = "(read error)";
    }
    // Reached after a failed size or read as well, so no handle that was opened stays open.
    plat::Sys().CloseFile(handle);
    return text;
  }

  // Turns a listing into one string that a table can compare whole. Names keep the order in which
  // the platform gave them, so a change of order shows as a difference. A plain file a and a
  // hidden directory .b give "Read: a .b/[h]"; a listing without items gives "Read:".
  std::string List(const std::string& dir, const std::string& mask) override {
    std::vector<plat::DirItem> items;
    switch (plat::Sys().ListEntries(dir, mask, items)) {
      case plat::ListResult::Missing:
        return "Missing";
      case plat::ListResult::Unreadable:
        return "Unreadable";
      case plat::ListResult::Read:
        break;
    }
    std::string out = "Read:";
    for (const plat::DirItem& item : items)
      out += " " + item.name + ((item.attr & plat::kAttrDirectory) ? "/" : "") +
             ((item.attr & plat::kAttrHidden) ? "[h]" : "");
    return out;
  }

  bool NoMatchIsMissing() override { return false; }
};

// The platform's own layer, on a folder of the build's working directory.
class TDiskSeam final : public TGemelSeam {
 public:
  // Decided at run time by the separator of the platform in use; an empty string means that
  // nothing stands in the way.
  std::string Unfit() override {
    return plat::Sys().Form().Sep == '/' ? "" : "the Windows layer reads no POSIX paths";
  }
  std::string Work() override { return Tree.Work(); }
  std::string WorkAbsolute() override { return Tree.WorkAbsolute(); }
  void Dir(const std::string& rel) override { Tree.Dir(rel); }
  void File(const std::string& rel, const std::string& text) override { Tree.File(rel, text); }
  void DirLink(const std::string& rel, const std::string& target) override {
    Tree.DirLink(rel, target);
  }
  void Rename(const std::string& from, const std::string& to) override { Tree.Rename(from, to); }
  // A directory without permissions, which holds for a user who may not
  // read everything.
  bool Unlistable(const std::string& rel) override {
    namespace fs = std::filesystem;
    fs::permissions(rel, fs::perms::none);
    std::error_code e;
    // With an error code the constructor reports a refused directory instead of throwing. For a
    // user whom permissions do not bind, such as root, it opens, e stays 0 and the answer is
    // false.
    fs::directory_iterator probe(rel, e);
    return e.value() != 0;
  }

 private:
  seams::TDiskTree Tree;
};

// TMemPlatform in POSIX form, whose working directory is /home/test.
class TMemSeam final : public TGemelSeam {
 public:
  // Fs and Use are already built when this body runs. The working directory set here is what makes
  // Work() and WorkAbsolute() name the same folder: "w/" from /home/test is /home/test/w/.
  TMemSeam() {
    Fs.AddDir("/home/test");
    Fs.Cwd = "/home/test";
  }
  std::string Unfit() override { return ""; }
  std::string Work() override { return "w/"; }
  std::string WorkAbsolute() override { return "/home/test/w/"; }
  void Dir(const std::string& rel) override { Fs.AddDir(rel); }
  void File(const std::string& rel, const std::string& text) override { Fs.AddFile(rel, text); }
  void DirLink(const std::string& rel, const std::string& target) override {
    Fs.AddLink(rel, target);
  }
  void Rename(const std::string& from, const std::string& to) override { Fs.Rename(from, to); }
  bool Unlistable(const std::string& rel) override {
    // A mark in the platform itself, so unlike permissions on disk it holds for whoever runs the
    // tests.
    Fs.SetUnreadable(rel);
    return true;
  }

 private:
  TMemPlatform Fs{TMemPlatform::TKind::Posix};
  // Declared after Fs because it refers to it: members are built in order and destroyed in
  // reverse, so Fs outlives its use.
  TUsePlatform Use{Fs};
};

TEST(SeamsOnDisk, LongPaths) { seams::RunOn<TDiskSeam>(seams::RunLongPaths); }
TEST(SeamsOnDisk, Listing) { seams::RunOn<TDiskSeam>(seams::RunListing); }
TEST(SeamsOnDisk, KeptDirectories) { seams::RunOn<TDiskSeam>(seams::RunKeptDirectories); }
TEST(SeamsInMemory, LongPaths) { seams::RunOn<TMemSeam>(seams::RunLongPaths); }
TEST(SeamsInMemory, Listing) { seams::RunOn<TMemSeam>(seams::RunListing); }
TEST(SeamsInMemory, KeptDirectories) { seams::RunOn<TMemSeam>(seams::RunKeptDirectories); }

}  // namespace
