// The run sequence under several jobs: a walk of a real tree, in process,
// writes the very bytes that it writes one pair at a time, both streams
// joined in one file, in every report style.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "joined_streams.h"
#include "quibble.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

namespace fs = std::filesystem;

// The platform's own layer with a clock that stands still, so that every
// time line of a run reads 0.0 s, however the pairs are shared out.
class StillClock final : public SysDep {
 public:
  const PathRules& rules() const override { return real_.rules(); }
  bool pathFits(const char* path) override { return real_.pathFits(path); }
  char* fullPath(const char* path) override { return real_.fullPath(path); }
  SysFile openRead(const char* path, bool listed, bool* whole) override {
    return real_.openRead(path, listed, whole);
  }
  SysFile openStdin(bool* whole) override { return real_.openStdin(whole); }
  ptrdiff_t readFile(SysFile file, void* buf, size_t size) override {
    return real_.readFile(file, buf, size);
  }
  void closeFile(SysFile file) override { real_.closeFile(file); }
  bool mtime(const char* path, int64_t* seconds) override { return real_.mtime(path, seconds); }
  SysFindResult findFirst(const char* pattern, DirEntry* entry, bool namesOnly,
                          SysFind* handle) override {
    return real_.findFirst(pattern, entry, namesOnly, handle);
  }
  bool findNext(SysFind handle, DirEntry* entry) override { return real_.findNext(handle, entry); }
  void findClose(SysFind handle) override { real_.findClose(handle); }
  bool dirId(const char* path, SysDirId* id) override { return real_.dirId(path, id); }
  EntryKind entryKind(const char* path) override { return real_.entryKind(path); }
  bool isConsole(FILE* stream) override { return real_.isConsole(stream); }
  uint32_t clockMs() override { return 0; }
  void formatTime(int64_t seconds, const char* format, char* buf, size_t size) override {
    real_.formatTime(seconds, format, buf, size);
  }
  ptrdiff_t readAt(SysFile file, int64_t offset, void* buf, size_t size) override {
    return real_.readAt(file, offset, buf, size);
  }
  bool mtimeNs(const char* path, int64_t* seconds, int32_t* nanos) override {
    return real_.mtimeNs(path, seconds, nanos);
  }
  void now(int64_t* seconds, int32_t* nanos) override { real_.now(seconds, nanos); }
  bool localTime(int64_t seconds, struct tm* local, long* offsetMinutes) override {
    return real_.localTime(seconds, local, offsetMinutes);
  }
  void rawStdout() override { real_.rawStdout(); }
  bool colorTerminal(FILE* stream) override { return real_.colorTerminal(stream); }

 private:
  SysDep& real_ = platformSysDep();
};

StillClock stillClock;

// What a run wrote, standard output and standard error joined, and its code.
struct Output {
  int code;
  std::string joined;
};

Output runQuibble(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"quibble"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  JoinedStreams joined;
  SysDep* const was = hvr_sys;
  hvr_sys = &stillClock;
  int code = quibbleMain(static_cast<int>(words.size()), argv.data());
  hvr_sys = was;
  return {code, joined.end()};
}

void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A run that a fatal error ends, in the process of a death test: both
// streams into the file at path.
[[noreturn]] void runToItsEnd(std::vector<std::string> args, const fs::path& path) {
  std::vector<char*> argv;
  static char name[] = "quibble";
  argv.push_back(name);
  for (std::string& w : args) argv.push_back(w.data());
  argv.push_back(nullptr);
  FILE* out = fopen(path.string().c_str(), "wb");
  dup2(fileno(out), 1);
  dup2(fileno(out), 2);
  hvr_sys = &stillClock;
  std::exit(quibbleMain(static_cast<int>(args.size()) + 1, argv.data()));
}

// A pair whose reads fail amid pairs before and after it: under four jobs
// the run ends as one pair at a time ends, with the pairs before it, the
// failure, and nothing of the pairs after it.
TEST(JobRunDeathTest, AReadErrorEndsTheRunInItsPlace) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no file here whose reads fail";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The same folder in the process of each death test, which runs the test
  // anew up to its statement: made by the first, found by the others.
  const fs::path root = fs::temp_directory_path() / "quibble-jobs-read-error";
  if (!fs::exists(root / "d2" / "m.txt")) {
    fs::remove_all(root);
    for (const char* d : {"d1", "d2"})
      for (int i = 0; i < 40; ++i)
        for (const char* first : {"a", "z"})
          put(root / d / (first + std::to_string(10 + i) + ".txt"), "x\n");
    std::error_code failed;
    fs::create_symlink("/proc/self/mem", root / "d1" / "m.txt", failed);
    if (failed) {
      fs::remove_all(root);
      GTEST_SKIP() << "no link to a file whose reads fail: " << failed.message();
    }
    put(root / "d2" / "m.txt", "x\n");
  }
  const fs::path old = fs::current_path();
  fs::current_path(root);

  EXPECT_EXIT(runToItsEnd({"--jobs=1", "d1", "d2"}, root / "one.txt"),
              testing::ExitedWithCode(EXIT_IOFAILURE), "");
  EXPECT_EXIT(runToItsEnd({"--jobs=4", "d1", "d2"}, root / "four.txt"),
              testing::ExitedWithCode(EXIT_IOFAILURE), "");
  const std::string one = contents(root / "one.txt");
  // The pairs before it and none after it; the message goes out before what
  // standard output still holds.
  EXPECT_NE(one.find("quibble failure: read error in d1/m.txt\n"), std::string::npos) << one;
  EXPECT_NE(one.find("and (2) d2/a49.txt\n"), std::string::npos) << one;
  EXPECT_EQ(one.find("d1/z"), std::string::npos) << one;
  EXPECT_EQ(contents(root / "four.txt"), one);
  fs::current_path(old);
  fs::remove_all(root);
}

// d1 against d2: pairs the same, pairs with a few differences and with many,
// lines longer than a small width, files without a namesake on either side,
// a directory on one side only, and one report of more than the 1 MiB that a
// job holds before it waits for its turn.
void makeTree(const fs::path& root) {
  for (int i = 0; i < 48; ++i) {
    const std::string name = "f" + std::to_string(100 + i) + ".txt";
    std::string one, two;
    for (int line = 0; line < 12; ++line) {
      std::string text = "line " + std::to_string(line) + std::string(static_cast<size_t>(i), '.');
      one += text + "\n";
      two += (line % 5 == i % 7 ? "other " + text : text) + "\n";
    }
    const fs::path dir = i < 32 ? "" : "sub";
    put(root / "d1" / dir / name, one);
    if (i % 11 == 3) continue;  // no namesake
    put(root / "d2" / dir / name, i % 3 == 0 ? one : two);
  }
  std::string big1, big2;
  for (int line = 0; line < 60000; ++line) {
    std::string text = std::to_string(line) + " of a long report\n";
    big1 += (line % 3 == 0 ? "one " : "") + text;
    big2 += (line % 3 == 0 ? "two " : "") + text;
  }
  put(root / "d1" / "m-big.txt", big1);
  put(root / "d2" / "m-big.txt", big2);
  put(root / "d2" / "only-here.txt", "x\n");
  put(root / "d2" / "newdir" / "y.txt", "y\n");
  put(root / "d1" / "lone" / "z.txt", "z\n");
}

class JobRun : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  static void SetUpTestSuite() {
    old_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("quibble-jobs-" + std::to_string(std::random_device{}()));
    fs::remove_all(root_);
    makeTree(root_);
    fs::current_path(root_);
    // No options from the environment; the logo, which a process shows
    // once, is taken before the runs.
    static char noOptions[] = "HVR_QUIBBLE=";
    putenv(noOptions);
    hvr_setquiet(1);
    hvr_logo(nullptr);
  }
  static void TearDownTestSuite() {
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  static fs::path old_;
  static fs::path root_;
};

fs::path JobRun::old_;
fs::path JobRun::root_;

TEST_P(JobRun, FourJobsWriteWhatOneWrites) {
  std::vector<std::string> args = GetParam();
  args.insert(args.end(), {"-S", "d1", "d2"});
  std::vector<std::string> serial = {"--jobs=1"};
  serial.insert(serial.end(), args.begin(), args.end());
  std::vector<std::string> four = {"--jobs=4"};
  four.insert(four.end(), args.begin(), args.end());

  const Output one = runQuibble(serial);
  const Output several = runQuibble(four);
  EXPECT_EQ(several.code, one.code);
  ASSERT_NE(one.joined.find("** summary: 50 pairs compared"), std::string::npos) << one.joined;
  // The first byte where they part, rather than two reports of a megabyte.
  size_t at = 0;
  while (at < one.joined.size() && at < several.joined.size() &&
         one.joined[at] == several.joined[at])
    ++at;
  EXPECT_EQ(several.joined.size(), one.joined.size());
  EXPECT_EQ(several.joined.substr(at, 300), one.joined.substr(at, 300)) << "at byte " << at;
}

// The report styles, each with the options that give it.
const std::vector<std::string> styles[] = {
    {},
    {"-U"},
    {"-Q2"},
    {"-Q3", "-C3", "--extra"},
    {"--unified=2", "-C3", "--extra"},
    {"-W12", "-C2"},
    {"-A1", "-L5,2"},
};
const char* const styleNames[] = {
    "traditional", "unix", "quiet2", "brief_extra", "unified", "width", "stop_after_lookahead"};

std::string styleName(const ::testing::TestParamInfo<std::vector<std::string>>& info) {
  return styleNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Styles, JobRun, ::testing::ValuesIn(styles), styleName);

}  // namespace
