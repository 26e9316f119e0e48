// POSIX form of gemel's platform services: "/" paths, the terminal for key
// input, the environment's locale, and the CD-ROM ioctl for the eject.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <linux/cdrom.h>
#endif

#include "platform_native.h"

namespace plat {

const TPathForm& TNativePlatform::Form() const { return kPosixForm; }

namespace {

NumberMarks marks{".", ""};

// A path longer than the system takes in one call is reached a piece at a
// time: its directories are opened in runs shorter than the limit, and the
// call is made on the rest, relative to the last one opened. Short paths go
// to the system as they are.
class TPathBase {
 public:
  explicit TPathBase(const std::string& path) : Rest(path.c_str()) {
    const char* p = Rest;
    while (std::strlen(p) >= PATH_MAX) {
      // The longest run of whole components that fits, up to a separator
      // that lies within the first PATH_MAX - 1 bytes.
      const char* cut = p + PATH_MAX - 1;
      while (cut > p && *cut != '/') --cut;
      if (cut == p) {  // no separator in reach: the call fails with the system's error
        errno = ENAMETOOLONG;
        Fd = -1;
        return;
      }
      const std::string run(p, static_cast<size_t>(cut - p));
      const int next = openat(Fd, run.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (Fd != AT_FDCWD) close(Fd);
      Fd = next;
      if (Fd < 0) return;
      // The rest is relative to the run: never absolute, never empty.
      p = cut + 1;
      while (*p == '/') ++p;
      if (*p == 0) p = ".";
    }
    Rest = p;
  }
  ~TPathBase() {
    if (Fd >= 0) close(Fd);
  }
  TPathBase(const TPathBase&) = delete;
  TPathBase& operator=(const TPathBase&) = delete;

  int Open(int flags) const { return Fd == -1 ? -1 : openat(Fd, Rest, flags); }
  int Stat(struct stat& st) const { return Fd == -1 ? -1 : fstatat(Fd, Rest, &st, 0); }

 private:
  int Fd = AT_FDCWD;
  const char* Rest;
};

int StatPath(const std::string& path, struct stat& st) { return TPathBase(path).Stat(st); }

// Windows system error numbers for the errno values that have a counterpart.
int32_t WinError(int e) {
  switch (e) {
    case 0:
      return 0;
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case EBADF:
      return 6;
    case ETXTBSY:
      return 32;
    case ENXIO:
    case ENODEV:
      return 15;
    default:
      return -e;  // no counterpart: never one of the mapped numbers
  }
}

// "*" any run of characters, "?" one character, everything else itself.
bool WildMatch(const char* mask, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '?' || (*mask != '*' && *mask == *name)) {
      ++mask;
      ++name;
    } else if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (star) {
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == 0;
}

// The terminal settings to put back when a signal ends the program while the
// terminal is in non-canonical mode (Ctrl-C during the key wait).
termios savedTerminal;
volatile sig_atomic_t terminalIsRaw = 0;
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreTerminalAndEnd(int sig) {
  if (terminalIsRaw) tcsetattr(0, TCSANOW, &savedTerminal);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Runs fn with the terminal of standard input in non-canonical mode without
// echo, and restores its settings afterwards.
template <typename Fn>
bool WithRawTerminal(cc_t vmin, Fn fn) {
  if (tcgetattr(0, &savedTerminal) != 0) return false;
  termios raw = savedTerminal;
  raw.c_lflag &= ~(ICANON | ECHO);
  raw.c_cc[VMIN] = vmin;
  raw.c_cc[VTIME] = 0;
  struct sigaction restore = {}, previous[4];
  restore.sa_handler = RestoreTerminalAndEnd;
  sigemptyset(&restore.sa_mask);
  for (int i = 0; i < 4; ++i) sigaction(kEndingSignals[i], &restore, &previous[i]);
  terminalIsRaw = 1;
  bool ok = tcsetattr(0, TCSANOW, &raw) == 0 && fn();
  tcsetattr(0, TCSANOW, &savedTerminal);
  terminalIsRaw = 0;
  for (int i = 0; i < 4; ++i) sigaction(kEndingSignals[i], &previous[i], nullptr);
  return ok;
}

bool InputWaiting(int timeoutMs) {
  pollfd p{0, POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN);
}

}  // namespace

void TNativePlatform::AppInitialize() {
  std::setlocale(LC_ALL, "");
  const lconv* lc = std::localeconv();
  marks.decimal = lc->decimal_point && *lc->decimal_point ? lc->decimal_point : ".";
  marks.thousands = lc->thousands_sep ? lc->thousands_sep : "";
  marks.grouping = lc->grouping ? lc->grouping : "";
  // Numbers are formatted by gemel itself; the C library keeps the full stop.
  std::setlocale(LC_NUMERIC, "C");
}

void TNativePlatform::ProcessMessages() {}

uint32_t TNativePlatform::TickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

bool TNativePlatform::InputIsConsole() { return isatty(0) == 1; }

bool TNativePlatform::OutputIsConsole() { return isatty(1) == 1; }

bool TNativePlatform::KeyPressed() {
  sched_yield();
  bool waiting = false;
  WithRawTerminal(0, [&] {
    waiting = InputWaiting(0);
    return true;
  });
  return waiting;
}

bool TNativePlatform::ReadKey(char& key) {
  return WithRawTerminal(1, [&] {
    unsigned char c;
    if (read(0, &c, 1) != 1) return false;
    key = static_cast<char>(c);
    if (c == 0x1b && InputWaiting(30)) {
      // A function or arrow key: its escape sequence stands for one key
      // without a character.
      unsigned char rest[32];
      while (InputWaiting(0) && read(0, rest, sizeof rest) > 0) {
      }
      key = 0;
    }
    return true;
  });
}

void TNativePlatform::MessageBeep(unsigned) {
  if (isatty(2) == 1) {
    (void)!write(2, "\a", 1);
  }
}

std::string TNativePlatform::OemToAnsiText(const std::string& text) { return text; }

const NumberMarks& TNativePlatform::LocaleMarks() { return marks; }

std::string TNativePlatform::LongTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  localtime_r(&now, &local);
  char buf[128];
  size_t n = std::strftime(buf, sizeof buf, "%X", &local);
  return std::string(buf, n);
}

bool TNativePlatform::FileExists(const std::string& path) {
  struct stat st;
  return !path.empty() && StatPath(path, st) == 0 && S_ISREG(st.st_mode);
}

bool TNativePlatform::DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && StatPath(path, st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The directory or archive bit of a listed entry; false for one that is never
// listed. The listing's own type serves where it tells a file or a directory:
// a look-up of every entry would cost a system call each. Links and entries
// of no told type are looked up, links followed. A dangling link, or an entry
// removed since it was read, is not there; one that cannot be looked at (a
// link into a directory that may not be searched, a loop of links) is listed
// as a file, whose opening then fails.
bool EntryKind(int dirFd, const dirent* e, uint32_t& attr) {
  unsigned char type = e->d_type;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    struct stat st;
    if (fstatat(dirFd, e->d_name, &st, 0) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return false;
      attr = 0x20;
      return true;
    }
    type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
  }
  if (type == DT_DIR) {
    attr = kAttrDirectory;
  } else if (type == DT_REG) {
    attr = 0x20;
  } else {
    return false;  // FIFOs, sockets and devices are never listed
  }
  return true;
}

}  // namespace

ListResult TNativePlatform::ListEntries(const std::string& dir, const std::string& mask,
                                        std::vector<DirItem>& out) {
  const int fd = TPathBase(dir.empty() ? "." : dir).Open(O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd < 0 ? nullptr : fdopendir(fd);
  if (!d) {
    const int error = errno;
    if (fd >= 0) close(fd);
    return error == ENOENT || error == ENOTDIR ? ListResult::Missing : ListResult::Unreadable;
  }
  std::vector<DirItem> found;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (!e) break;
    const char* name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (!WildMatch(mask.c_str(), name)) continue;
    uint32_t attr;
    if (!EntryKind(dirfd(d), e, attr)) continue;
    if (name[0] == '.') attr |= 0x02;
    found.push_back({name, attr});
  }
  const bool complete = errno == 0;
  closedir(d);
  if (!complete) return ListResult::Unreadable;
  std::sort(found.begin(), found.end(),
            [](const DirItem& a, const DirItem& b) { return a.name < b.name; });
  out.insert(out.end(), found.begin(), found.end());
  return ListResult::Read;
}

bool TNativePlatform::IdentifyDir(const std::string& path, DirIdentity& id) {
  struct stat st;
  if (StatPath(path.empty() ? "." : path, st) != 0) return false;
  id.volume = static_cast<uint64_t>(st.st_dev);
  id.index = static_cast<uint64_t>(st.st_ino);
  return true;
}

namespace {

// The working directory, asked for once (by whichever thread asks first):
// the program never changes it, and every name shown or paired is made full
// against it. Empty when the system cannot tell it.
const std::string& WorkingDirectory() {
  static const std::string cwd = [] {
    for (size_t size = 256;; size *= 2) {
      std::vector<char> buf(size);
      if (getcwd(buf.data(), size)) return std::string(buf.data());
      if (errno != ERANGE) return std::string();
    }
  }();
  return cwd;
}

}  // namespace

namespace {

// True when path has nothing to fold: no empty component but a final one
// (after a trailing "/"), and no "." or ".." component.
bool HasNothingToFold(const std::string& path) {
  const char* p = path.c_str();
  const char* const end = p + path.size();
  if (*p == '/') ++p;
  while (p < end) {
    const char* const part = p;
    while (p < end && *p != '/') ++p;
    const size_t len = static_cast<size_t>(p - part);
    if (len == 0 || (part[0] == '.' && (len == 1 || (len == 2 && part[1] == '.')))) return false;
    ++p;  // past the separator
  }
  return true;
}

}  // namespace

std::string TNativePlatform::FullPath(const std::string& path) {
  if (path.empty()) return path;
  // The common case, a listed name: the path as it is, or after the working
  // directory (which the system gives in full form).
  if (HasNothingToFold(path)) {
    if (path[0] == '/') return path;
    const std::string& cwd = WorkingDirectory();
    static const bool cwdInFullForm =
        cwd.size() > 1 && cwd[0] == '/' && cwd.back() != '/' && HasNothingToFold(cwd);
    if (cwdInFullForm) {
      std::string out;
      out.reserve(cwd.size() + 1 + path.size());
      out += cwd;
      out += '/';
      out += path;
      return out;
    }
  }
  const std::string in = path[0] == '/' ? path : WorkingDirectory() + "/" + path;
  // Fold "." and ".." and repeated separators, as text: out grows by "/" and
  // one component at a time, and marks holds where each component began.
  std::string out;
  out.reserve(in.size() + 1);
  std::vector<size_t> marks;
  for (size_t at = 0; at < in.size();) {
    size_t end = in.find('/', at);
    if (end == std::string::npos) end = in.size();
    const size_t len = end - at;
    if (len == 2 && in[at] == '.' && in[at + 1] == '.') {
      if (!marks.empty()) {
        out.resize(marks.back());
        marks.pop_back();
      }
    } else if (len > 0 && !(len == 1 && in[at] == '.')) {
      marks.push_back(out.size());
      out += '/';
      out.append(in, at, len);
    }
    at = end + 1;
  }
  bool trailing = in.back() == '/' || in.ends_with("/.") || in.ends_with("/..");
  if (out.empty() || trailing) out += "/";
  return out;
}

std::string TNativePlatform::NetworkForm(const std::string& fullPath) { return fullPath; }

std::string TNativePlatform::ShortForm(const std::string& path) {
  struct stat st;
  return StatPath(path, st) == 0 ? path : std::string();
}

namespace {

using TOpenState = TNativePlatform::TOpenState;

}  // namespace

TOpenState::~TOpenState() {
  for (TDir& dir : Dirs)
    if (dir.Fd >= 0) close(dir.Fd);
}

TOpenState& TNativePlatform::ThreadState() {
  thread_local TOpenState state;
  return state;
}

namespace {

void RememberSize(TOpenState& state, int32_t handle, int64_t size) {
  for (TOpenState::TSize& s : state.Sizes) {
    if (!s.Used) {
      s = {true, handle, size};
      return;
    }
  }
}

void ForgetSize(TOpenState& state, int32_t handle) {
  for (TOpenState::TSize& s : state.Sizes) {
    if (s.Used && s.Handle == handle) s.Used = false;
  }
}

// Opens name with flags, relative to its directory where that can be opened,
// which the state keeps open with the directory of the file before: a run
// opens the files of a directory of each tree by turns, and an open relative
// to its directory spares the system the walk along every component of the
// path, which costs as much as the rest of the open for a short file.
// Otherwise, and again after a failure (the directory may have been replaced
// since it was opened), along the whole path, so that the result and any
// failure are the path's own.
int OpenInDirectory(TOpenState& state, const std::string& name, int flags) {
  const size_t cut = name.rfind('/') + 1;  // 0 when there is no separator
  if (cut == 0 || cut == name.size()) return TPathBase(name).Open(flags);
  const std::string_view dir(name.data(), cut);
  size_t k = 0;
  while (k < 2 && !(state.Dirs[k].Fd >= 0 && state.Dirs[k].Name == dir)) ++k;
  if (k == 2) {
    const int dirFd = TPathBase(std::string(dir)).Open(O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return TPathBase(name).Open(flags);
    k = 1 - state.LastDir;
    if (state.Dirs[k].Fd >= 0) close(state.Dirs[k].Fd);
    state.Dirs[k].Name.assign(dir);
    state.Dirs[k].Fd = dirFd;
  }
  state.LastDir = k;
  const int fd = openat(state.Dirs[k].Fd, name.c_str() + cut, flags);
  if (fd >= 0) return fd;
  close(state.Dirs[k].Fd);
  state.Dirs[k].Fd = -1;
  return TPathBase(name).Open(flags);
}

}  // namespace

bool TNativePlatform::OpenExisting(const std::string& name, int32_t mode, int32_t& handle,
                                   int32_t& error) {
  static const int access[] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDONLY};
  // Non-blocking, so that a FIFO never holds the open; only regular files
  // are taken. Their reads do not heed the flag, so it stays set.
  TOpenState& state = ThreadState();
  int fd = OpenInDirectory(state, name, access[mode & 3] | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = WinError(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = 2;
    close(fd);
    return false;
  }
  handle = fd;
  ForgetSize(state, fd);
  RememberSize(state, fd, st.st_size);
  return true;
}

bool TNativePlatform::ReadBytes(int32_t handle, void* dest, uint32_t count, uint32_t& got,
                                int32_t& error) {
  got = 0;
  char* p = static_cast<char*>(dest);
  while (got < count) {
    ssize_t n = read(handle, p + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = WinError(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<uint32_t>(n);
  }
  return true;
}

bool TNativePlatform::SeekTo(int32_t handle, int64_t offset, int32_t origin, int64_t& position) {
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return false;
  off_t r = lseek(handle, static_cast<off_t>(offset), whence[origin]);
  if (r < 0) return false;
  position = r;
  return true;
}

bool TNativePlatform::SizeOf(int32_t handle, int64_t& size, int32_t& error) {
  for (const TOpenState::TSize& s : ThreadState().Sizes) {
    if (s.Used && s.Handle == handle) {
      size = s.Size;
      return true;
    }
  }
  struct stat st;
  if (fstat(handle, &st) != 0) {
    error = WinError(errno);
    return false;
  }
  size = st.st_size;
  return true;
}

void TNativePlatform::CloseFile(int32_t handle) {
  ForgetSize(ThreadState(), handle);
  close(handle);
}

namespace {

// The mount point and device of the file system that holds path, from the
// kernel's mount table; false when it cannot be found.
bool MountOf(const std::string& path, std::string& mountPoint, std::string& device,
             unsigned& devMajor) {
  std::string probe = path;
  struct stat st;
  while (stat(probe.empty() ? "." : probe.c_str(), &st) != 0) {
    size_t cut = probe.find_last_of('/', probe.size() > 1 ? probe.size() - 2 : 0);
    if (probe.empty() || cut == std::string::npos) {
      probe.clear();
      if (stat(".", &st) != 0) return false;
      break;
    }
    probe.resize(cut + 1);
  }
  std::ifstream info("/proc/self/mountinfo");
  std::string line;
  while (std::getline(info, line)) {
    std::istringstream ls(line);
    std::string id, parent, majmin, root, mnt;
    ls >> id >> parent >> majmin >> root >> mnt;
    unsigned ma = 0, mi = 0;
    if (std::sscanf(majmin.c_str(), "%u:%u", &ma, &mi) != 2) continue;
    if (ma != major(st.st_dev) || mi != minor(st.st_dev)) continue;
    size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream tail(line.substr(dash + 3));
    std::string fstype;
    tail >> fstype >> device;
    mountPoint = mnt;
    devMajor = ma;
    return true;
  }
  return false;
}

}  // namespace

bool TNativePlatform::CdromDrive(const std::string& path, std::string& drive) {
  std::string mnt, dev;
  unsigned devMajor = 0;
  if (!MountOf(path, mnt, dev, devMajor)) return false;
  // Major number 11: the SCSI CD-ROM driver, which serves every optical drive.
  if (devMajor != 11) return false;
  drive = mnt;
  return true;
}

bool TNativePlatform::EjectMedia(const std::string& path, bool eject) {
#if defined(__linux__)
  std::string mnt, dev;
  unsigned devMajor = 0;
  if (!MountOf(path, mnt, dev, devMajor)) return false;
  int fd = open(dev.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ioctl(fd, eject ? CDROMEJECT : CDROMCLOSETRAY, 0) == 0;
  close(fd);
  return ok;
#else
  (void)path;
  (void)eject;
  return false;
#endif
}

TPlatform& Native() {
  static TNativePlatform platform;
  return platform;
}

}  // namespace plat
