// The compare plan and the directory walk.
#include "quibble_file.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "hvrpath.h"
#include "jobs.h"
#include "options.h"
#include "sweeper.h"
#include "swenvs.h"

namespace {

// A path text that grows as needed, so that nothing is ever written past it,
// and keeps its room from one pair to the next.
class PathBuf {
 public:
  PathBuf() = default;
  ~PathBuf() { free(text_); }
  PathBuf(const PathBuf&) = delete;
  PathBuf& operator=(const PathBuf&) = delete;

  const char* text() const { return text_; }
  size_t len() const { return len_; }

  void cut(size_t len) {
    reserve(len);
    len_ = len;
    text_[len] = '\0';
  }
  void append(const char* s) {
    size_t n = strlen(s);
    reserve(len_ + n);
    memcpy(text_ + len_, s, n + 1);
    len_ += n;
  }
  void set(const char* s) {
    cut(0);
    append(s);
  }
  void appendSep() {
    const char sep[2] = {hvr_sys->dirSep(), '\0'};
    append(sep);
  }
  bool endsInSep() const { return len_ > 0 && hvr_sys->isDirSep(text_[len_ - 1]); }

 private:
  void reserve(size_t len) {
    if (len < cap_) return;
    size_t cap = cap_ < 128 ? 128 : cap_;
    while (cap <= len) cap *= 2;
    char* text = static_cast<char*>(realloc(text_, cap));
    if (text == nullptr) hvr_nomem("quibble_file", __LINE__, "can't make space for path names");
    text_ = text;
    cap_ = cap;
  }

  char* text_ = nullptr;
  size_t len_ = 0;
  size_t cap_ = 0;
};

// An empty path is the current directory and a bare drive the current
// directory of that drive; separators become the platform's own, and the
// text ends in one.
std::string fixPathSpec(std::string path) {
  if (path.empty() || hvr_sys->isBareDrive(path.c_str())) path += '.';
  for (char& c : path)
    if (hvr_sys->isDirSep(c)) c = hvr_sys->dirSep();
  if (!hvr_sys->isDirSep(path.back())) path += hvr_sys->dirSep();
  return path;
}

std::string dirOf(const char* path) {
  char* dir = hvr_filedir(path);
  std::string text(dir);
  free(dir);
  return text;
}

bool isDirectory(const char* path) { return hvr_pathkind(path) == PATH_DIRECTORY; }

// True when spec names an existing directory. Written with one trailing
// separator (dir1/), it names the directory written without it. Standard
// input is never a directory, whatever the current one holds.
bool namesDirectory(const char* spec) {
  if (hvr_sys->isStdin(spec)) return false;
  if (isDirectory(spec)) return true;
  size_t len = strlen(spec);
  if (len < 2 || !hvr_sys->isDirSep(spec[len - 1])) return false;
  return isDirectory(std::string(spec, len - 1).c_str());
}

// A middle name that the shell expanded from a pattern in the first name's
// directory carries that directory as written (src/*.c arrives as src/a.c
// src/b.c): returns the bare name, or null when the name is not of that form.
// When the first name is a directory, that directory is the name itself.
const char* expandedName(const char* spec, const char* firstSpec, bool firstIsDir) {
  const char* name = hvr_filebase(spec);
  if (!hvr_sys->shellExpands() || name == spec || *name == '\0') return nullptr;
  size_t len = static_cast<size_t>(name - spec);
  std::string first = firstIsDir ? std::string(firstSpec) : dirOf(firstSpec);
  if (firstIsDir && first.size() + 1 == len)  // the directory written without its separator
    return first.compare(0, first.size(), spec, first.size()) == 0 ? name : nullptr;
  return first.size() == len && first.compare(0, len, spec, len) == 0 ? name : nullptr;
}

// A name of the file specs that names one entry (no wildcards) which the
// walk leaves out: it takes no part, as if the walk had found and left out
// that entry (a shell that expanded a pattern wrote it).
bool excludedName(const ComparePlan& plan, const char* name) {
  return plan.exclude != nullptr && !hvr_haswildcard(name) && plan.exclude->excludes(name);
}

void planMultiple(ComparePlan& plan, const FileSpecList& list, bool firstIsDir) {
  const char* firstSpec = list.specs[0];
  if (firstIsDir) {
    plan.pathA = fixPathSpec(firstSpec);
    plan.names.push_back("*");
  } else {
    plan.pathA = fixPathSpec(dirOf(firstSpec));
    if (!excludedName(plan, hvr_filebase(firstSpec))) plan.names.push_back(hvr_filebase(firstSpec));
  }

  for (int i = 1; i < list.count - 1; ++i) {
    const char* spec = list.specs[i];
    const char* name = hvr_filebase(spec);
    if (name != spec && (name = expandedName(spec, firstSpec, firstIsDir)) == nullptr)
      hvr_failure(KIND_USER, EXIT_USERERROR,
                  "'%s' -- only the first and last file specs may contain paths", spec);
    if (excludedName(plan, name)) continue;
    plan.names.push_back(name);
    char* joined = hvr_filefullname(plan.pathA.c_str(), name);
    bool dir = isDirectory(joined);
    free(joined);
    if (dir)
      hvr_failure(KIND_USER, EXIT_USERERROR,
                  "'%s' is a directory, but only the first and last specs may have paths", spec);
  }

  const char* final = list.specs[list.count - 1];
  if (*hvr_filebase(final) != '\0' && !isDirectory(final))
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "multiple compare--final file spec must be a bare drive or path.");
  plan.pathB = fixPathSpec(final);
  hvr_pathcheck(plan.pathA.c_str());
  hvr_pathcheck(plan.pathB.c_str());
}

ComparePlan makePlan(const FileSpecList& list, int subdirs, const Exclusions* exclude, bool extra) {
  ComparePlan plan;
  plan.walkDepth = subdirs ? -1 : 0;
  if (list.count < 2)
    hvr_failure(KIND_USER, EXIT_USERERROR, "comparison requires at least two file specs");
  if (hvr_haswildcard(list.specs[list.count - 1]))
    hvr_failure(KIND_USER, EXIT_USERERROR, "last filespec must not contain wild cards ? and *");

  const char* first = list.specs[0];
  const char* second = list.specs[1];
  plan.single = list.count == 2 && !subdirs && !hvr_haswildcard(first) && !hvr_haswildcard(second);
  hvr_debugln("CF: starting with singleCompare==%d", plan.single ? 1 : 0);
  hvr_debugmore("filespecs: %d   subdirs? %d", list.count, subdirs);

  const bool firstIsDir = namesDirectory(first);
  if (plan.single && firstIsDir) {
    plan.single = false;
    hvr_debugln("CF: first file spec not a directory: not single compare");
  }
  if (plan.single &&
      (*hvr_filebase(second) == '\0' || (!hvr_sys->isStdin(second) && isDirectory(second)))) {
    plan.single = false;
    hvr_debugln("CF: no base name for second spec, or it's a directory: not single compare");
  }
  // Standard input is read once, as one side of one pair.
  int fromStdin = 0;
  for (int i = 0; i < list.count; ++i) fromStdin += hvr_sys->isStdin(list.specs[i]) ? 1 : 0;
  if (fromStdin > (plan.single ? 1 : 0))
    hvr_failure(KIND_USER, EXIT_USERERROR, "standard input (-) can only be compared with one file");
  if (plan.single) {
    plan.names = {first, second};
    return plan;
  }
  if (exclude != nullptr && !exclude->empty()) plan.exclude = exclude;
  plan.extra = extra;
  planMultiple(plan, list, firstIsDir);
  return plan;
}

// The walk of a multiple compare: called by the sweeper for each directory of
// the first tree, it pairs the files there with their namesakes under path B
// and counts the outcomes; with extra, it also reports the files of the
// second tree that the first lacks. Each pair goes to a job of the runner
// with its names copied, as the walk goes on to the next ones while it is
// compared; the walk's own notices (missing files, extras) are written in
// their place among the jobs' reports.
class DirCompare final : public SweepVisitor {
 public:
  DirCompare(const ComparePlan& plan, const WorkerCompare& compare, JobRunner& runner)
      : plan_(plan), compare_(compare), runner_(runner), secondOnly_(*this) {}

  void visit(const char* dir) override;
  bool enters(const char* name) override;
  void leave(const char* dir, bool entered) override;

  // The outcomes, counted by the jobs; the extras by the walk.
  std::atomic<unsigned long> nSame = 0;
  std::atomic<unsigned long> nDifferent = 0;
  std::atomic<unsigned long> nMissing = 0;
  unsigned long nExtra = 0;

 private:
  // The search of one name pattern in the current directory.
  struct Search {
    SysFindResult found;
    SysFind handle;
    DirEntry first;
  };

  // The walk of a directory that only the second tree holds: every file
  // that matches a name pattern is an extra.
  class SecondOnly final : public SweepVisitor {
   public:
    explicit SecondOnly(DirCompare& walk) : walk_(walk) {}
    void visit(const char* dir) override;
    bool enters(const char* name) override { return !walk_.excluded(name); }

   private:
    DirCompare& walk_;
    PathBuf dir_;
  };

  bool excluded(const char* name) const {
    return plan_.exclude != nullptr && plan_.exclude->excludes(name);
  }
  void locate(const char* dir);
  void comparePair(const char* fileA, const char* fileB);
  void findExtras(PathBuf& dirB, size_t dirLenB, PathBuf* dirA, size_t dirLenA);
  void reportExtra(const char* file);

  void count(PairOutcome::Kind kind);
  void handOver();

  // The most pairs that one job compares: enough that the hand-over to a
  // worker costs little beside the pairs of small files, few enough that the
  // jobs of a directory share its pairs out.
  static constexpr int kPairsPerJob = 16;

  const ComparePlan& plan_;
  const WorkerCompare& compare_;
  JobRunner& runner_;
  PathBuf curDirA_;               // the directory of the first tree, with a trailing separator
  PathBuf curDirB_;               // the matching directory under path B
  std::vector<Search> searches_;  // one for each name pattern, kept from one directory to the next
  SecondOnly secondOnly_;
  std::string batch_;  // the names of the pairs not yet handed over: A, NUL, B, NUL, ...
  int batched_ = 0;    // pairs in batch_
};

// Compares one pair found by the walk and counts its outcome: at once, one
// pair at a time; else in a job, with the pairs that come before and after
// it in the directory.
void DirCompare::comparePair(const char* fileA, const char* fileB) {
  if (runner_.workers() == 1) {
    hvr_pathcheck(fileA);
    hvr_pathcheck(fileB);
    count(compare_(0, fileA, fileB, PairOrigin::WALK).kind);
    return;
  }
  if (!hvr_sys->pathFits(fileA) || !hvr_sys->pathFits(fileB)) {
    // The alert comes after every pair before this one.
    handOver();
    hvr_pathcheck(fileA);
    hvr_pathcheck(fileB);
  }
  try {
    batch_.append(fileA).append(1, '\0').append(fileB).append(1, '\0');
  } catch (const std::bad_alloc&) {
    hvr_nomem("quibble_file", __LINE__, "can't make space for path names");
  }
  if (++batched_ == kPairsPerJob) handOver();
}

// Hands the pairs gathered so far to one job, which compares them in order.
// Before the walk writes anything of its own, or leaves a directory, so that
// what it writes comes after them.
void DirCompare::handOver() {
  if (batched_ == 0) return;
  try {
    runner_.add([this, names = std::move(batch_), pairs = batched_](int worker) {
      const char* a = names.c_str();
      for (int i = 0; i < pairs; ++i) {
        const char* b = a + strlen(a) + 1;
        count(compare_(worker, a, b, PairOrigin::WALK).kind);
        a = b + strlen(b) + 1;
      }
    });
  } catch (const std::bad_alloc&) {
    hvr_nomem("quibble_file", __LINE__, "can't make space for path names");
  }
  batch_ = std::string();
  batched_ = 0;
}

void DirCompare::count(PairOutcome::Kind kind) {
  switch (kind) {
    case PairOutcome::Kind::DIFFERENT:
      ++nDifferent;
      break;
    case PairOutcome::Kind::SAME:
      ++nSame;
      break;
    case PairOutcome::Kind::MISSING:
      ++nMissing;
      break;
  }
}

// Puts the directory of the first tree and its namesake under path B into
// curDirA_ and curDirB_, each with a trailing separator.
void DirCompare::locate(const char* dir) {
  curDirA_.set(dir);
  if (!curDirA_.endsInSep()) curDirA_.appendSep();
  // The walk only extends path A, so what lies beyond it is the way down.
  size_t below = curDirA_.len() < plan_.pathA.size() ? curDirA_.len() : plan_.pathA.size();
  curDirB_.set(plan_.pathB.c_str());
  curDirB_.append(curDirA_.text() + below);
}

void DirCompare::reportExtra(const char* file) {
  hvr_pathcheck(file);
  hvr_debugln("CF:     only in the second tree: %s", file);
  ++nExtra;
  complainExtra(op.quiet, op.unified != 0, file);
}

// The files of the directory dirB (cut to dirLenB) that match a name pattern
// and are not left out, but for those of which the directory dirA (cut to
// dirLenA) holds a file of the same name; null dirA: there is none.
void DirCompare::findExtras(PathBuf& dirB, size_t dirLenB, PathBuf* dirA, size_t dirLenA) {
  DirEntry entry;
  for (const char* name : plan_.names) {
    dirB.cut(dirLenB);
    dirB.append(name);
    hvr_pathcheck(dirB.text());
    SysFind handle;
    bool more = hvr_findnames(dirB.text(), HVR_MASK_FILES, &entry, &handle) == FIND_READ;
    for (; more; more = hvr_findnext(HVR_MASK_FILES, &entry, handle)) {
      if (excluded(entry.name)) continue;
      if (dirA != nullptr) {
        dirA->cut(dirLenA);
        dirA->append(entry.name);
        hvr_pathcheck(dirA->text());
        if (hvr_sys->entryKind(dirA->text()) == EntryKind::FILE) continue;
      }
      dirB.cut(dirLenB);
      dirB.append(entry.name);
      reportExtra(dirB.text());
    }
    hvr_findclose(handle);
  }
}

void DirCompare::visit(const char* dir) {
  hvr_debugln("CF: entering compareOneDir(%s) ...", dir);
  locate(dir);
  hvr_debugln("CF:     other directory is %s", curDirB_.text());

  const size_t dirLenA = curDirA_.len();
  const size_t dirLenB = curDirB_.len();
  // Every search of the directory is made, each reading its listing whole,
  // before any of its files is compared: a directory whose listing fails,
  // even part way, is one that cannot be listed at all, and none of its
  // files is compared. (And no search comes between the files of one
  // directory, which the POSIX layer opens through that directory.)
  searches_.resize(plan_.names.size());
  bool listed = true;
  for (size_t i = 0; i < plan_.names.size(); ++i) {
    curDirA_.cut(dirLenA);
    curDirA_.append(plan_.names[i]);
    hvr_pathcheck(curDirA_.text());
    Search& search = searches_[i];
    search.found = hvr_findnames(curDirA_.text(), HVR_MASK_FILES, &search.first, &search.handle);
    if (search.found == FIND_UNREADABLE) listed = false;
  }

  for (size_t i = 0; i < plan_.names.size(); ++i) {
    Search& search = searches_[i];
    curDirA_.cut(dirLenA);
    curDirA_.append(plan_.names[i]);
    hvr_debugln("CF: check files matching %s ...", curDirA_.text());
    bool more = listed && search.found == FIND_READ;
    DirEntry& entry = search.first;
    SysFind handle = search.handle;
    if (!more) {
      hvr_debugln("CF:     no matching files");
      if (op.complain & 1) {
        handOver();
        complainMissing(op.quiet, op.unified != 0, curDirA_.text(), "no files match %s");
      }
      ++nMissing;
    }
    for (; more; more = hvr_findnext(HVR_MASK_FILES, &entry, handle)) {
      hvr_debugln("CF: -------------------------------------");
      hvr_debugln("CF:     found %s in %s", entry.name, dir);
      // A file left out is found, but neither compared nor counted.
      if (excluded(entry.name)) {
        hvr_debugln("CF:     excluded");
        continue;
      }
      curDirA_.cut(dirLenA);
      curDirA_.append(entry.name);
      curDirB_.cut(dirLenB);
      curDirB_.append(entry.name);
      comparePair(curDirA_.text(), curDirB_.text());
    }
    hvr_findclose(handle);
  }
  // The extras of a directory follow its pairs; when the first tree's
  // directory could not be listed, what it lacks cannot be told.
  handOver();
  if (plan_.extra && listed) findExtras(curDirB_, dirLenB, &curDirA_, dirLenA);
  hvr_debugln("CF: ===========================================================");
}

bool DirCompare::enters(const char* name) {
  if (!excluded(name)) return true;
  hvr_debugln("CF: directory %s excluded", name);
  return false;
}

// After the subdirectories of a directory of the first tree: those that only
// the second tree holds there, with every directory below them.
void DirCompare::leave(const char* dir, bool entered) {
  if (!plan_.extra || !entered) return;
  locate(dir);
  const size_t dirLenA = curDirA_.len();
  const size_t dirLenB = curDirB_.len();
  curDirB_.append("*");
  hvr_pathcheck(curDirB_.text());
  DirEntry entry;
  SysFind handle;
  bool more = hvr_findnames(curDirB_.text(), HVR_MASK_ALL, &entry, &handle) == FIND_READ;
  for (; more; more = hvr_findnext(HVR_MASK_ALL, &entry, handle)) {
    if ((entry.attrib & ATTR_SUBDIR) == 0 || excluded(entry.name)) continue;
    curDirA_.cut(dirLenA);
    curDirA_.append(entry.name);
    hvr_pathcheck(curDirA_.text());
    if (hvr_sys->entryKind(curDirA_.text()) == EntryKind::DIRECTORY) continue;
    curDirB_.cut(dirLenB);
    curDirB_.append(entry.name);
    hvr_pathcheck(curDirB_.text());
    sweeper(curDirB_.text(), plan_.walkDepth, secondOnly_);
  }
  hvr_findclose(handle);
}

void DirCompare::SecondOnly::visit(const char* dir) {
  hvr_debugln("CF: entering second-tree directory %s ...", dir);
  dir_.set(dir);
  if (!dir_.endsInSep()) dir_.appendSep();
  walk_.findExtras(dir_, dir_.len(), nullptr, 0);
}

}  // namespace

void addFileSpec(FileSpecList& list, const char* spec, int room) {
  if (list.specs == nullptr) {
    list.specs = static_cast<const char**>(calloc(static_cast<size_t>(room), sizeof *list.specs));
    // The message names line 59, as every release has: scripts and support
    // notes match the whole text, so it is not taken from the source line.
    if (list.specs == nullptr)
      hvr_nomem("quibble_file", 59, "can't make space for list of file specs");
  }
  list.specs[list.count++] = spec;
}

void freeFileSpecs(FileSpecList& list) {
  free(list.specs);
  list = FileSpecList();
}

ComparePlan planCompare(const FileSpecList& list, int subdirs, const Exclusions* exclude,
                        bool extra) {
  try {
    return makePlan(list, subdirs, exclude, extra);
  } catch (const std::bad_alloc&) {
    hvr_nomem("quibble_file", __LINE__, "can't make space for path names");
  }
}

void dumpFileSpecs(const ComparePlan& plan) {
  const char* label = "spec";
  if (plan.single) {
    hvr_debugln("CF: single compare:");
  } else {
    hvr_debugln("CF: multiple compare:");
    hvr_debugmore("path A = %s", plan.pathA.c_str());
    hvr_debugmore("path B = %s", plan.pathB.c_str());
    label = "name(s)";
  }
  for (size_t i = 0; i < plan.names.size(); ++i)
    hvr_debugmore("file %s %d = %s", label, static_cast<int>(i + 1), plan.names[i]);
  if (plan.exclude != nullptr)
    for (size_t i = 0; i < plan.exclude->patterns().size(); ++i)
      hvr_debugmore("excluded name %d = %s", static_cast<int>(i + 1),
                    plan.exclude->patterns()[i].c_str());
  if (plan.extra) hvr_debugmore("files only in path B are reported");
}

int compareSpecs(const ComparePlan& plan, const WorkerCompare& compare, int jobs) {
  if (plan.single) {
    for (const char* name : plan.names) {
      hvr_pathcheck(name);
      if (!hvr_sys->isStdin(name) && hvr_pathkind(name) != PATH_FILE)
        hvr_failure(KIND_USER, EXIT_NOTFOUND, "file '%s' does not exist", name);
    }
    PairOutcome pair = compare(0, plan.names[0], plan.names[1], PairOrigin::NAMED);
    return pair.kind == PairOutcome::Kind::DIFFERENT ? 1 : 0;
  }

  JobRunner runner(jobs);
  DirCompare walk(plan, compare, runner);
  const bool walked = sweeper(plan.pathA.c_str(), plan.walkDepth, walk);
  // The summary and the exit code wait for every pair.
  runner.finish();
  if (!walked) hvr_failure(KIND_USER, EXIT_NOTFOUND, "path %s does not exist", plan.pathA.c_str());
  unsigned long same = walk.nSame;
  unsigned long different = walk.nDifferent;
  unsigned long missing = walk.nMissing;
  unsigned long total = same + different + missing;
  if (total + walk.nExtra > 1) {
    fflush(stdout);
    fprintf(stderr, "\n** summary: %lu pairs compared -- same %lu, different %lu, missing %lu",
            total, same, different, missing);
    if (plan.extra) fprintf(stderr, ", extra %lu", walk.nExtra);
    fputc('\n', stderr);
  }
  return different != 0 ? 1 : 0;
}

int compareSpecs(const ComparePlan& plan, const PairCompare& compare) {
  return compareSpecs(
      plan,
      [&compare](int, const char* file1, const char* file2, PairOrigin origin) {
        return compare(file1, file2, origin);
      },
      1);
}
