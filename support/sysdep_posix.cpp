// POSIX implementation of the platform layer.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "hvrpath.h"
#include "sysdep.h"
#include "wildmatch.h"

namespace {

// A path longer than the system takes in one call is reached a piece at a
// time: its directories are opened in runs shorter than the limit, and the
// call is made on the rest, relative to the last one opened. Short paths go
// to the system as they are.
class PathBase {
 public:
  explicit PathBase(const char* path) : rest_(path) {
    size_t len = strlen(path);
    if (len < PATH_MAX) return;
    const char* p = path;
    while (strlen(p) >= PATH_MAX) {
      const char* cut = p + PATH_MAX - 1;
      while (cut > p && *cut != '/') --cut;
      if (cut == p) {  // no separator in reach: the call fails as the system's would
        errno = ENAMETOOLONG;
        fd_ = -1;
        return;
      }
      std::string run(p, static_cast<size_t>(cut - p));
      int next = openat(fd_, run.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd_ != AT_FDCWD) close(fd_);
      fd_ = next;
      if (fd_ < 0) return;
      // The rest goes on from the run: a separator that repeats past the cut
      // must not make it absolute, and nothing left at all is the run itself.
      p = cut + 1;
      while (*p == '/') ++p;
      if (*p == '\0') p = ".";
    }
    rest_ = p;
  }
  ~PathBase() {
    if (fd_ >= 0) close(fd_);
  }
  PathBase(const PathBase&) = delete;
  PathBase& operator=(const PathBase&) = delete;
  int fd() const { return fd_; }
  const char* rest() const { return rest_; }

 private:
  int fd_ = AT_FDCWD;
  const char* rest_;
};

int statPath(const char* path, struct stat* st) {
  PathBase at(path);
  return at.fd() == -1 ? -1 : fstatat(at.fd(), at.rest(), st, 0);
}

}  // namespace

// ---- Directory search, full paths and directory identity (file sets) ----
//
// The search lists the entries of one directory that match the last component
// of the pattern, sorted by name in byte order. Links are followed; entries
// that are neither regular files nor directories once followed (FIFOs,
// sockets, devices, dangling links) are left out, so nothing ever opens one.

namespace {

struct FoundEntry {
  std::string name;
  struct stat st;  // of a names-only listing: st_mode's file type alone, where known
  bool statted;    // st is the entry's whole status
};

// Listable entries of one directory, sorted by name.
using Listing = std::vector<FoundEntry>;

struct PosixFind {
  std::shared_ptr<const Listing> listing;  // the directory's entries
  std::vector<size_t> picks;               // those that match the pattern, in order
  size_t next = 0;
};

// A file or directory once links are followed; the status goes to found.st.
// For names alone, the type that the directory gives for an entry that is no
// link spares the look-up.
bool listable(int dirfd, const struct dirent* de, bool namesOnly, FoundEntry* found) {
  found->statted = false;
  if (namesOnly && (de->d_type == DT_REG || de->d_type == DT_DIR)) {
    found->st = {};
    found->st.st_mode = de->d_type == DT_REG ? S_IFREG : S_IFDIR;
    return true;
  }
  if (namesOnly && de->d_type != DT_LNK && de->d_type != DT_UNKNOWN) return false;
  if (fstatat(dirfd, de->d_name, &found->st, 0) != 0) return false;
  found->statted = true;
  return S_ISREG(found->st.st_mode) || S_ISDIR(found->st.st_mode);
}

void fillEntry(const FoundEntry& found, DirEntry* entry) {
  const struct stat& st = found.st;
  entry->attrib = 0;
  if (S_ISDIR(st.st_mode)) entry->attrib |= ATTR_SUBDIR;
  if (found.name[0] == '.') entry->attrib |= ATTR_HIDDEN;
  if (found.statted && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    entry->attrib |= ATTR_READONLY;
  entry->createTime = static_cast<int64_t>(st.st_ctime);
  entry->accessTime = static_cast<int64_t>(st.st_atime);
  entry->writeTime = static_cast<int64_t>(st.st_mtime);
  entry->size = static_cast<uint64_t>(st.st_size);
  snprintf(entry->name, sizeof entry->name, "%s", found.name.c_str());
}

// A directory that is not there, or a path that cannot name one, is missing;
// any other failure leaves it unreadable.
SysFindResult failedWith(int error) {
  return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP
             ? FIND_MISSING
             : FIND_UNREADABLE;
}

// A last component without wildcards names at most one entry. "." and ".."
// name the directory they lead to, which is listed under its own name.
SysFindResult findOne(const char* pattern, const char* last, PosixFind* find) {
  FoundEntry found;
  found.statted = true;
  if (strlen(last) >= sizeof(DirEntry::name)) return FIND_MISSING;
  if (statPath(pattern, &found.st) != 0) return failedWith(errno);
  if (!(S_ISREG(found.st.st_mode) || S_ISDIR(found.st.st_mode))) return FIND_MISSING;
  if (strcmp(last, ".") == 0 || strcmp(last, "..") == 0) {
    char* full = realpath(pattern, nullptr);
    if (full == nullptr) return failedWith(errno);
    const char* base = strrchr(full, '/');
    found.name = (base != nullptr && base[1] != '\0') ? base + 1 : "/";
    free(full);
  } else {
    found.name = last;
  }
  auto listing = std::make_shared<Listing>();
  listing->push_back(std::move(found));
  find->listing = std::move(listing);
  find->picks.push_back(0);
  return FIND_READ;
}

// The next entry of a listing: null at its end, and null with errno set when
// the read fails (or a test makes it fail).
struct dirent* readEntry(DIR* d, const char* pattern, unsigned long read) {
  errno = 0;
  if (hvr_listfault != nullptr && hvr_listfault(pattern, read)) {
    errno = EIO;
    return nullptr;
  }
  return readdir(d);
}

// Reads the listable entries of a directory whose names match last into
// *listing, all of them or none: a listing that fails part way is no
// listing. The directory's own status goes to st.
SysFindResult readListing(const std::string& dir, const char* pattern, const char* last,
                          bool namesOnly, struct stat* st, std::shared_ptr<Listing>* listing) {
  PathBase at(dir.c_str());
  int fd = at.fd() == -1 ? -1 : openat(at.fd(), at.rest(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::unique_ptr<DIR, int (*)(DIR*)> d(fd < 0 || fstat(fd, st) != 0 ? nullptr : fdopendir(fd),
                                        closedir);
  if (d == nullptr) {
    SysFindResult failed = failedWith(errno);
    if (fd >= 0) close(fd);
    return failed;
  }
  auto read = std::make_shared<Listing>();
  unsigned long reads = 0;
  struct dirent* de;
  while ((de = readEntry(d.get(), pattern, reads++)) != nullptr) {
    const char* name = de->d_name;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    if (strlen(name) >= sizeof(DirEntry::name) || !wildMatch(last, name)) continue;
    FoundEntry found;
    if (!listable(dirfd(d.get()), de, namesOnly, &found)) continue;
    found.name = name;
    read->push_back(std::move(found));
  }
  if (errno != 0) return FIND_UNREADABLE;
  d.reset();
  std::sort(read->begin(), read->end(), [](const FoundEntry& a, const FoundEntry& b) {
    return strcmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  *listing = std::move(read);
  return FIND_READ;
}

// A walk searches each directory twice in a row, for the files to compare
// and for the subdirectories to enter. A search for every entry ("*") keeps
// its listing for the next search of the same directory, which takes its
// entries from it (once), so that each directory is read, and each of its
// entries looked up, once. The next search takes it only from the same
// directory, unchanged since: the path may lead elsewhere by then (another
// directory put in its place, another working directory), and an entry
// made or removed changes the directory's times.
struct KeptListing {
  std::string dir;         // the directory it was read from
  bool namesOnly = false;  // read without each entry's status
  struct stat state = {};  // the directory's identity and times then
  std::shared_ptr<const Listing> listing;
};

bool sameState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

SysFindResult findMany(KeptListing& kept, const std::string& dir, const char* pattern,
                       const char* last, bool namesOnly, PosixFind* find) {
  std::shared_ptr<const Listing> listing = std::move(kept.listing);
  kept.listing = nullptr;
  struct stat now;
  if (listing == nullptr || dir != kept.dir || (!namesOnly && kept.namesOnly) ||
      statPath(dir.c_str(), &now) != 0 || !sameState(now, kept.state)) {
    std::shared_ptr<Listing> read;
    SysFindResult found = readListing(dir, pattern, last, namesOnly, &now, &read);
    if (found != FIND_READ) return found;
    listing = read;
    if (strcmp(last, "*") == 0) {
      kept.dir = dir;
      kept.namesOnly = namesOnly;
      kept.state = now;
      kept.listing = listing;
    }
  }
  for (size_t i = 0; i < listing->size(); ++i)
    if (wildMatch(last, (*listing)[i].name.c_str())) find->picks.push_back(i);
  find->listing = std::move(listing);
  return find->picks.empty() ? FIND_MISSING : FIND_READ;
}

// The files of a walk are opened in pairs, each from the same directory of
// its tree as the one before, so the two directories last opened from stay
// open and the next file there is opened by its name alone: the system does
// not walk the whole path again for every file. A directory is opened by
// its path at its first file and kept while its files are compared, so that
// a directory renamed or replaced after that is read as it was then (the
// walk makes all of a directory's searches before its first file). The
// next directory search, which begins the next directory of the walk,
// drops them, so that a directory replaced since is opened anew; a thread
// that compares pairs for the walk keeps its own (see State), which last
// no longer than the run's jobs.
#if defined(O_PATH)
constexpr int kDirRef = O_PATH;  // a directory to open from needs no read permission
#else
constexpr int kDirRef = O_RDONLY;
#endif

class DirSlots {
 public:
  ~DirSlots() { forget(); }

  int openFile(const char* path, int flags) {
    const char* base = strrchr(path, '/');
    size_t dirLen = base == nullptr ? 0 : static_cast<size_t>(base - path);
    if (base != nullptr && base[1] != '\0' && dirLen > 0) {
      int dirfd = find(path, dirLen);
      int fd = dirfd < 0 ? -1 : openat(dirfd, base + 1, flags);
      if (fd >= 0) return fd;
    }
    // Not there, or not to be had: the path as a whole decides.
    PathBase at(path);
    return at.fd() == -1 ? -1 : openat(at.fd(), at.rest(), flags);
  }

  void forget() {
    for (Slot& s : slots_) {
      if (s.fd >= 0) close(s.fd);
      s.fd = -1;
      s.dir.clear();
    }
  }

 private:
  struct Slot {
    std::string dir;
    int fd = -1;
  };

  // The descriptor of the directory (-1 when it cannot be opened, which is
  // remembered too), opened into the slot used longest ago when it is new.
  int find(const char* path, size_t dirLen) {
    for (Slot& s : slots_)
      if (s.dir.size() == dirLen && memcmp(s.dir.data(), path, dirLen) == 0) return s.fd;
    Slot& s = slots_[next_];
    next_ = 1 - next_;
    if (s.fd >= 0) close(s.fd);
    s.fd = -1;
    try {
      s.dir.assign(path, dirLen);
    } catch (const std::bad_alloc&) {
      return -1;
    }
    PathBase at(s.dir.c_str());
    s.fd = at.fd() == -1 ? -1 : openat(at.fd(), at.rest(), kDirRef | O_DIRECTORY | O_CLOEXEC);
    return s.fd;
  }

  Slot slots_[2];
  int next_ = 0;
};

// Only a regular file is opened: a FIFO, socket or device named by a path
// (a counterpart in the second tree, say) would block or never end, and a
// directory cannot be read. The open does not wait for a FIFO's writer. The
// descriptor keeps O_NONBLOCK, which reads of a regular file do not heed:
// clearing it would cost two more system calls for every file.
// A file that a directory search has just listed is known to be a regular
// one (the search lists nothing else but directories), which spares the
// status call. Should the entry have been replaced since, nothing waits
// either: a FIFO then reads as empty or fails to read, as a directory does.
int openRegular(DirSlots& slots, const char* path, bool listed) {
  int fd = slots.openFile(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || listed) return fd;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

SysFindResult findFirstEntry(KeptListing& kept, DirSlots& slots, const char* pattern,
                             DirEntry* entry, bool namesOnly, SysFind* handle) {
  *handle = nullptr;
  slots.forget();
  const char* slash = strrchr(pattern, '/');
  const char* last = slash != nullptr ? slash + 1 : pattern;
  if (*last == '\0') return FIND_MISSING;  // no last component: nothing to find
  PosixFind* find = nullptr;
  try {
    find = new PosixFind;
    SysFindResult found;
    if (!hvr_haswildcard(last)) {
      found = findOne(pattern, last, find);
    } else {
      std::string dir = slash == nullptr   ? std::string(".")
                        : slash == pattern ? std::string("/")
                                           : std::string(pattern, slash);
      found = findMany(kept, dir, pattern, last, namesOnly, find);
    }
    if (found != FIND_READ) {
      delete find;
      return found;
    }
    fillEntry((*find->listing)[find->picks[0]], entry);
    find->next = 1;
    *handle = find;
    return FIND_READ;
  } catch (const std::bad_alloc&) {
    delete find;  // a listing that memory ran out for was not read whole
    return FIND_UNREADABLE;
  }
}

class PosixSysDep final : public SysDep {
 public:
  const PathRules& rules() const override { return posixRules; }
  bool pathFits(const char*) override { return true; }
  char* fullPath(const char* path) override { return realpath(path, nullptr); }

  SysFile openRead(const char* path, bool listed, bool* whole) override {
    *whole = true;  // nothing but a regular file is opened
    return openRegular(state().dirSlots, path, listed);
  }

  // A descriptor of its own, so that the pair's reader can close what it
  // opened. A pipe or terminal gives what it has, so its reads are not taken
  // as whole whatever it is.
  SysFile openStdin(bool* whole) override {
    *whole = false;
    int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? noFile : fd;
  }

  ptrdiff_t readFile(SysFile file, void* buf, size_t size) override {
    for (;;) {
      ssize_t n = read(static_cast<int>(file), buf, size);
      if (n >= 0 || errno != EINTR) return n < 0 ? -1 : n;
    }
  }

  void closeFile(SysFile file) override { close(static_cast<int>(file)); }

  ptrdiff_t readAt(SysFile file, int64_t offset, void* buf, size_t size) override {
    for (;;) {
      ssize_t n = pread(static_cast<int>(file), buf, size, static_cast<off_t>(offset));
      if (n >= 0 || errno != EINTR) return n < 0 ? -1 : n;
    }
  }

  bool mtimeNs(const char* path, int64_t* seconds, int32_t* nanos) override {
    struct stat st;
    if (statPath(path, &st) != 0) return false;
    *seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    *nanos = static_cast<int32_t>(st.st_mtim.tv_nsec);
    return true;
  }

  void now(int64_t* seconds, int32_t* nanos) override {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    *seconds = static_cast<int64_t>(ts.tv_sec);
    *nanos = static_cast<int32_t>(ts.tv_nsec);
  }

  bool localTime(int64_t seconds, struct tm* local, long* offsetMinutes) override {
    time_t t = static_cast<time_t>(seconds);
    if (localtime_r(&t, local) == nullptr) return false;
    *offsetMinutes = local->tm_gmtoff / 60;
    return true;
  }

  bool colorTerminal(FILE* stream) override {
    const char* term = getenv("TERM");
    return isatty(fileno(stream)) != 0 && term != nullptr && strcmp(term, "dumb") != 0;
  }

  bool mtime(const char* path, int64_t* seconds) override {
    int32_t nanos;
    return mtimeNs(path, seconds, &nanos);
  }

  SysFindResult findFirst(const char* pattern, DirEntry* entry, bool namesOnly,
                          SysFind* handle) override {
    State& layer = state();
    return findFirstEntry(layer.kept, layer.dirSlots, pattern, entry, namesOnly, handle);
  }

  bool findNext(SysFind handle, DirEntry* entry) override {
    auto* find = static_cast<PosixFind*>(handle);
    if (find == nullptr || find->next >= find->picks.size()) return false;
    fillEntry((*find->listing)[find->picks[find->next++]], entry);
    return true;
  }

  void findClose(SysFind handle) override { delete static_cast<PosixFind*>(handle); }

  bool dirId(const char* path, SysDirId* id) override {
    struct stat st;
    if (statPath(path, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id->volume = static_cast<uint64_t>(st.st_dev);
    id->index = static_cast<uint64_t>(st.st_ino);
    return true;
  }

  EntryKind entryKind(const char* path) override {
    struct stat st;
    if (statPath(path, &st) != 0) return EntryKind::NOTHING;
    if (S_ISREG(st.st_mode)) return EntryKind::FILE;
    return S_ISDIR(st.st_mode) ? EntryKind::DIRECTORY : EntryKind::NOTHING;
  }

  bool isConsole(FILE* stream) override { return isatty(fileno(stream)) != 0; }

  uint32_t clockMs() override {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                                 static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
  }

  void formatTime(int64_t seconds, const char* format, char* buf, size_t size) override {
    time_t t = static_cast<time_t>(seconds);
    struct tm tmv;
    if (size == 0) return;
    buf[0] = '\0';
    if (localtime_r(&t, &tmv) != nullptr) strftime(buf, size, format, &tmv);
  }

 private:
  // What the layer keeps from call to call: the listing of the last search
  // for every entry, and the two directories that files were last opened
  // from. Each thread keeps its own, made at its first call: the pairs of a
  // walk are compared on several threads at once, each of which opens its
  // files through directories of its own and drops them only at a search
  // of its own (the walk's searches are made on the thread that walks).
  struct State {
    KeptListing kept;
    DirSlots dirSlots;
  };
  static State& state() {
    thread_local State layer;
    return layer;
  }
};

constinit PosixSysDep posixSysDep;

}  // namespace

SysDep& platformSysDep() { return posixSysDep; }

constinit SysDep* hvr_sys = &posixSysDep;
