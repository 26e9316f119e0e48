#include "gemel.h"

#include <cstdint>
#include <cstdio>

#include "bdtimer.h"
#include "cmdline.h"
#include "exclude.h"
#include "fileclas.h"
#include "numfmt.h"
#include "pairverify.h"
#include "platform.h"
#include "readahead.h"
#include "relinfo.h"
#include "treelist.h"
#include "w32crt.h"

namespace {

const unsigned kBeepWarning = 0x30;
const unsigned kBeepOk = 0;

// The usage screen around its lines on path forms (the platform's path forms), and
// the key prompt that ends it when it waits for a key.
const char* const kUsageHead[] = {
    "Gemel is a file compare utility that compares two complete subdirectories",
    "or drives including all subdirectories. It also measures the time and shows",
    "the data transfer rate.",
    "",
    "Usage:   Gemel <path1> <path2>",
};
const char* const kUsageTail[] = {
    "",
    "Gemel halts on data mismatch or read errors and returns ErrorCode 1 for",
    "batch or Make-file handling.",
};
const char* const kKeyPrompt[] = {
    "",
    "Press any key to quit Marlin Gemel.",
};

// A status line that replaces whatever progress text stands on the line.
void PaddedLine(const std::string& text) { Out(Padded(text) + "\r\n"); }

void Banner() { Out("\nMarlin File Compare R" + ReleaseText() + "\n\n"); }

template <size_t N>
void Lines(const char* const (&lines)[N]) {
  for (const char* line : lines) Out(std::string(line) + "\n");
}

void UsageText() {
  Lines(kUsageHead);
  Lines(plat::Sys().Form().UsagePaths);
  Lines(kUsageTail);
}

// The answer to --help: the usage text without its key prompt, then the
// long options; a POSIX user also learns where bugs are reported.
int Help() {
  Banner();
  UsageText();
  for (const std::string& line : LongOptionLines(plat::Sys().Form().Sep == '/')) Out(line + "\n");
  std::fflush(stdout);
  return kExitAnswered;
}

// An error in the options: the message and the hint on standard error.
int OptionError(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n%s\n", message.c_str(), kTryHelp);
  return kExitFailed;
}

int Version() {
  Out("gemel " + ReleaseText() + "\nFree software under the MIT licence.\n");
  std::fflush(stdout);
  return kExitAnswered;
}

int Usage() {
  UsageText();
  Lines(kKeyPrompt);
  std::fflush(stdout);
  // Without a console there is no key to wait for.
  if (!plat::Sys().InputIsConsole()) return kExitFailed;
  while (KeyPressed()) ReadKey();
  ReadKey();
  return kExitFailed;
}

// The first prefix of args[from..] (words joined by blanks) that names an
// existing file; sets next to the argument after it. Empty when none does.
std::string RebuildPath(const std::vector<std::string>& args, size_t from, size_t& next) {
  std::string text;
  for (size_t k = from; k < args.size(); ++k) {
    if (!text.empty()) text += ' ';
    text += args[k];
    std::string converted = OemArgument(text);
    if (plat::Sys().FileExists(converted)) {
      next = k + 1;
      return converted;
    }
  }
  next = args.size();
  return std::string();
}

void EjectCheck(const std::string& path) {
  std::string drive;
  if (!plat::Sys().CdromDrive(path, drive)) return;
  Out("Ejecting CD-ROM in " + drive + " ... ");
  std::fflush(stdout);
  WaitMs(2500, true);
  Out(EjectMedia(path, true) ? "OK.\n" : "failed (drive busy).\n");
}

// The line that says what the exclusions left out of the first tree, when
// they left out anything.
void ExcludedLine(const TExclusions& exclusions) {
  if (exclusions.Files == 0 && exclusions.Directories == 0) return;
  Out("Excluded: " + std::to_string(exclusions.Files) + " files, " +
      std::to_string(exclusions.Directories) + " directories.\n");
}

// The end of a run at its first failure.
int FailedRun(const TExclusions& exclusions) {
  ExcludedLine(exclusions);
  PaddedLine("*********** Files are NOT identical! ***********");
  Out("\n\n");
  std::fflush(stdout);
  plat::Sys().MessageBeep(kBeepWarning);
  return kExitFailed;
}

void TotalsLines(size_t n, int64_t totalBytes, const TBdTimer& runTimer) {
  const int64_t e = runTimer.Elapsed();
  Out(std::to_string(n) + " files with a total of " + SizeText(totalBytes) + " compared within " +
      FormatFixed(static_cast<double>(e) / 1000, 1) + " seconds.\n");
  if (e > 100) {
    Out("Average transfer speed over all files (without browsing): " +
        FormatFixed(static_cast<double>(totalBytes) / 1.024 / static_cast<double>(e), 1) +
        " KB/sec\n");
  }
}

void SuccessLines() {
  EjectCheck(Path1);
  EjectCheck(Path2);
  Out("File compares successfully completed at " + plat::Sys().LongTimeNow() + ".\n");
  std::fflush(stdout);
  plat::Sys().MessageBeep(kBeepOk);
}

// The verdict line of pair i of n that was found identical.
void IdenticalLine(size_t i, size_t n, float pairRate, const std::string& count,
                   std::string& line) {
  if (n == 1) {
    PaddedLine("Files identical (" + FormatNumber(pairRate, 1, false) + " KB/sec).");
    Out("\n");
    return;
  }
  const plat::NumberMarks& marks = plat::Sys().LocaleMarks();
  line.assign("Files identical (file #");
  AppendNumber(line, static_cast<double>(i), 0, true, marks);
  line += " of ";
  line += count;
  line += ", ";
  AppendNumber(line, pairRate, 1, true, marks);
  line += " KB/sec).";
  if (line.size() < kLineWidth) line.append(kLineWidth - line.size(), ' ');
  line += "\r\n\n";
  Out(line);
}

int Run(const std::vector<std::string>& args) {
  const TCommandLine command = ScanCommandLine(args);
  if (command.Want == TWant::Help) return Help();
  if (command.Want == TWant::Version) return Version();
  if (command.Want == TWant::Error) return OptionError(command.Error);
  TExclusions exclusions;
  std::string error;
  if (!exclusions.Add(command.Exclusions, error)) return OptionError(error);
  const std::vector<std::string>& words = command.Words;  // the paths, perhaps in pieces
  Banner();
  if (words.size() < 2) return Usage();
  if (words.size() == 2) {
    Path1 = OemArgument(words[0]);
    Path2 = OemArgument(words[1]);
  } else {
    // A path with blanks given without quotes arrives as several words.
    size_t next = 0;
    Path1 = RebuildPath(words, 0, next);
    Path2 = Path1.empty() ? std::string() : RebuildPath(words, next, next);
  }

  std::vector<std::string> fileList;
  TBdTimer runTimer;

  const plat::TPathForm& form = plat::Sys().Form();
  // A run of one named file pair: neither file is ever excluded, and the
  // second path has no tree to look for extras in.
  bool filePair = false;
  if (plat::Sys().DirectoryExists(Path1)) {
    if (!form.IsSep(Path1.back())) Path1 += form.Sep;
    // An empty second path stands for the current directory.
    if (Path2.empty()) Path2 = ".";
    if (!form.IsSep(Path2.back())) Path2 += form.Sep;
    Path1 += form.AllMask;
    Path2 += form.AllMask;
  } else if (!HasWildcardName(Path1)) {
    if (!plat::Sys().FileExists(Path1)) {
      Out("File 1 open error \"" + Path1 + "\"\n");
      return kExitFailed;
    }
    filePair = true;
  }
  Dir2 = DirPart(Path2);
  PathDepth = 0;
  for (char c : Path1) PathDepth += form.IsSep(c);

  ListTree(Path1, fileList, ShowBrowsing, filePair ? nullptr : &exclusions);

  runTimer.Start(0);
  int64_t totalBytes = 0;
  const size_t n = fileList.size();
  size_t failures = 0;
  TReadAhead readAhead(fileList, PartnerName);
  // The texts of each pair, kept from pair to pair so that they allocate no
  // more once they have grown.
  const std::string count = FormatNumber(static_cast<double>(n), 0, true);
  std::string partner, line;
  TPairVerifier verifier;
  for (size_t i = 1; i <= n; ++i) {
    const std::string& entry = fileList[i - 1];
    readAhead.Turn(i - 1);
    AssignPartnerName(entry, partner);
    const TPairResult pair = verifier.ComparePair(entry, partner, &readAhead);
    if (pair.Identical()) {
      totalBytes += pair.Size;
      IdenticalLine(i, n, pair.Rate, count, line);
      continue;
    }
    if (!command.KeepGoing) return FailedRun(exclusions);
    PaddedLine("*********** Files are NOT identical! ***********");
    Out("\n\n");
    ++failures;
  }
  size_t checked = n;
  if (command.Extra && !filePair) {
    std::vector<TExtra> extras;
    ListExtras(DirPart(Path1), Dir2, NamePart(Path1), fileList, &exclusions, extras);
    for (const TExtra& extra : extras) {
      if (extra.Unlistable) {
        Out("File 2 open error \"" + extra.Path + "\"\n");
      } else {
        Out("Only in copy: \"" + plat::Sys().FullPath(extra.Path) + "\"\n");
      }
      if (!command.KeepGoing) return FailedRun(exclusions);
      ++failures;
    }
    checked += extras.size();
  }
  ExcludedLine(exclusions);
  if (n > 1) TotalsLines(n, totalBytes, runTimer);
  if (failures > 0) {
    Out(std::to_string(failures) + " of " + std::to_string(checked) +
        " files differ or could not be read.\n");
    std::fflush(stdout);
    plat::Sys().MessageBeep(kBeepWarning);
    return kExitFailed;
  }
  if (n > 1) SuccessLines();
  std::fflush(stdout);
  return kExitIdentical;
}

}  // namespace

bool EjectMedia(const std::string& path, bool eject) { return plat::Sys().EjectMedia(path, eject); }

int EndOfOutput(int code) {
  // A write that failed (a full disk, a reader that went away) leaves the
  // stream's error mark set; the final flush writes what is still held.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
  std::fputs("gemel: can't write standard output\n", stderr);
  std::fflush(stderr);
  return kExitFailed;
}

int GemelMain(const std::vector<std::string>& args) { return EndOfOutput(Run(args)); }
