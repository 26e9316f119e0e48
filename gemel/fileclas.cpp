#include "fileclas.h"

#include <atomic>
#include <cstdio>
#include <string_view>

#include "numfmt.h"

namespace {

// The error number left by the last file operation of this thread, as the
// run-time library keeps it; CheckIoResult reads and clears it.
thread_local int32_t IoResult = 0;

const char kNoFile[] = "<nofile>";

}  // namespace

TFile::TFile(const std::string& name) : FileName(name) {}

TFile::~TFile() {
  if (IsOpen) Close();
}

bool TFile::Open(int32_t mode) {
  if (IsOpen) Close();
  if (FileName.empty() || FileName == kNoFile) {
    Status = kStatusNoName;
    return false;
  }
  Status = kStatusOk;
  Mode = mode;
  int32_t handle = 0, error = 0;
  if (plat::Sys().OpenExisting(FileName, mode, handle, error)) {
    Handle = handle;
    IsOpen = true;
  } else {
    Status = plat::Sys().FileExists(FileName) ? kStatusOther : kStatusNotFound;
    Handle = 0;
    IsOpen = false;
  }
  return IsOpen;
}

bool TFile::Read(void* dest, uint32_t count) {
  if (!IsOpen) {
    Status = kStatusNotOpen;
    return false;
  }
  uint32_t got = 0;
  int32_t error = 0;
  bool ok = plat::Sys().ReadBytes(Handle, dest, count, got, error);
  IoResult = ok ? 0 : error;
  Status = ok && got == count ? kStatusOk : kStatusReadError;
  return Status == kStatusOk;
}

int64_t TFile::Size() {
  if (!IsOpen) {
    Status = kStatusNotOpen;
    return 0;
  }
  int64_t size = 0;
  int32_t error = 0;
  IoResult = plat::Sys().SizeOf(Handle, size, error) ? 0 : error;
  bool ok = IoResult == 0;
  Status = CheckIoResult();
  return ok ? size : -1;
}

bool TFile::Seek(int64_t offset, int32_t origin) {
  if (!IsOpen) {
    Status = kStatusNotOpen;
    return false;
  }
  int64_t position = 0;
  if (!plat::Sys().SeekTo(Handle, offset, origin, position) || position < 0) {
    Status = kStatusSeekError;
    return false;
  }
  Status = kStatusOk;
  return true;
}

bool TFile::Close() {
  if (IsOpen) plat::Sys().CloseFile(Handle);
  IsOpen = false;
  return true;
}

uint8_t TFile::MapError(int32_t error) {
  switch (error) {
    case 0:
      return 0;
    case 2:
      return 4;
    case 3:
      return 5;
    case 4:
      return 6;
    case 5:
      return 7;
    case 6:
      return 8;
    case 7:
      return 9;
    case 12:
      return 11;
    case 15:
      return 12;
    case 32:
      return 13;
    case 33:
      return 14;
    case 37:
      return 15;
    case 150:
      return 27;
    default:
      return 16;
  }
}

uint8_t TFile::CheckIoResult() {
  int32_t error = IoResult;
  IoResult = 0;
  return MapError(error);
}

namespace {

// The directory part d of a full name folded until it is at most limit long
// (or no fold is left).
std::string FoldDirectory(std::string d, int64_t limit, char sep) {
  auto tooLong = [&] { return static_cast<int64_t>(d.size()) > limit; };

  // Fold directory names into "..", innermost first. Positions count from 1;
  // a separator right after another (the start of a network name) is no
  // fold point.
  size_t a = d.size();
  for (size_t b = a - (a > 0 ? 1 : 0); tooLong() && b > 1; --b) {
    if (d[b - 1] == sep && d[b - 2] != sep) {
      d.replace(b, a - b - 1, "..");
      a = b;
    }
  }

  // Still too long: collapse the runs of folds into one "...".
  if (tooLong()) {
    const std::string twoFolds = std::string(1, sep) + ".." + sep + "..";
    const std::string oneFold = std::string(1, sep) + "..";
    size_t p = d.find(twoFolds);
    if (p != std::string::npos) {
      for (size_t at; (at = d.find(twoFolds)) != std::string::npos;) d.erase(at, twoFolds.size());
      for (size_t at; (at = d.find(oneFold)) != std::string::npos;) d.erase(at, oneFold.size());
      // The removals can reach back before p and leave d shorter than p:
      // the mark then goes at the end of what is left.
      d.insert(p < d.size() ? p : d.size(), std::string(1, sep) + "...");
    }
  }
  return d;
}

// The last foldings made by this thread, two of them: a run shows the names
// of both trees by turns, and the files of one directory share its folding
// as long as their names are as long.
struct TFolding {
  bool Used = false;
  char Sep = 0;
  int64_t Limit = 0;
  std::string Directory;
  std::string Folded;
};
thread_local TFolding foldings[2];
thread_local size_t lastFolding = 0;

// ShortenFull, appended to out.
void AppendShortFull(std::string& out, const std::string& full, int32_t maximum, char sep) {
  if (maximum >= static_cast<int32_t>(full.size())) {
    out += full;
    return;
  }
  auto isDelim = [sep](char c) { return c == sep || (sep == '\\' && c == ':'); };
  size_t cut = full.size();
  while (cut > 0 && !isDelim(full[cut - 1])) --cut;
  const std::string_view directory(full.data(), cut);
  const int64_t limit = int64_t{maximum} - static_cast<int64_t>(full.size() - cut);
  size_t k = 0;
  while (k < 2 && !(foldings[k].Used && foldings[k].Sep == sep && foldings[k].Limit == limit &&
                    foldings[k].Directory == directory)) {
    ++k;
  }
  if (k == 2) {
    k = 1 - lastFolding;
    TFolding& f = foldings[k];
    f.Used = true;
    f.Sep = sep;
    f.Limit = limit;
    f.Directory.assign(directory);
    f.Folded = FoldDirectory(f.Directory, limit, sep);
  }
  lastFolding = k;
  out += foldings[k].Folded;
  out.append(full, cut, std::string::npos);
}

}  // namespace

std::string ShortenFull(const std::string& full, int32_t maximum, char sep) {
  std::string out;
  AppendShortFull(out, full, maximum, sep);
  return out;
}

std::string Shorten(const std::string& name, int32_t maximum) {
  std::string out;
  AppendShortened(out, name, maximum);
  return out;
}

void AppendShortened(std::string& out, const std::string& name, int32_t maximum) {
  if (name == kNoFile) {
    out += name;
    return;
  }
  AppendShortFull(out, plat::Sys().FullPath(name), maximum, plat::Sys().Form().Sep);
}

std::string SizeText(int64_t bytes, const plat::NumberMarks& marks) {
  if (bytes < 1024) return FormatNumber(static_cast<double>(bytes), 0, true, marks) + " B";
  if (bytes < 1024000) {
    return FormatNumber(static_cast<double>(bytes) / 1024, 0, true, marks) + " KB";
  }
  return FormatNumber(static_cast<double>(bytes) / 1048576, 1, true, marks) + " MB";
}

std::string SizeText(int64_t bytes) { return SizeText(bytes, plat::Sys().LocaleMarks()); }

void FlushStatus() {
  static const bool console = plat::Sys().OutputIsConsole();
  // The tick of the last flush, and whether there was one; a pair that
  // finds the clock due takes the flush, the others pass.
  static std::atomic<uint32_t> lastFlush{0};
  static std::atomic<bool> flushed{false};
  const uint32_t now = plat::Sys().TickCount();
  uint32_t last = lastFlush.load(std::memory_order_relaxed);
  const bool due = console || !flushed.exchange(true, std::memory_order_relaxed) ||
                   (now - last >= 250 &&
                    lastFlush.compare_exchange_strong(last, now, std::memory_order_relaxed));
  if (!due) return;
  lastFlush.store(now, std::memory_order_relaxed);
  jobFlush(stdout);
}
