#include "gemel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>

#include "bdtimer.h"
#include "cmdline.h"
#include "exclude.h"
#include "fileclas.h"
#include "jobcount.h"
#include "jobs.h"
#include "numfmt.h"
#include "pairverify.h"
#include "platform.h"
#include "relinfo.h"
#include "treelist.h"
#include "w32crt.h"

namespace {

const unsigned kBeepWarning = 0x30;
const unsigned kBeepOk = 0;

// The consecutive pairs that one job compares: a run over many small files
// then pays for a hand-over between jobs once every so many pairs, and a job
// still ends soon after a failing pair before it.
const size_t kPairsPerJob = 16;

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

void SuccessLines(const TRunPaths& paths) {
  EjectCheck(paths.Path1);
  EjectCheck(paths.Path2);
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

// One run over the two paths that the command line gives: their pairing,
// the list of the first tree, the workers that compare its pairs in jobs and
// the counts, from the setting up of the paths to the exit code.
class TRun {
 public:
  TRun(const TCommandLine& command, TExclusions& exclusions, bool capJobs)
      : Command(command), Exclusions(exclusions), CapJobs(capJobs) {}

  // Verifies the copy (the command line holds two paths or more) and returns
  // the exit code.
  int Verify();

 private:
  // Sets up Paths from the words of the command line; false, once the
  // error is written, when the first path names nothing.
  bool SetPaths();
  // Compares the listed pairs, and looks for what only the copy holds (when
  // asked to): each gives the exit code of a run that ends at its failure,
  // nothing when the run goes on.
  std::optional<int> ComparePairs();
  std::optional<int> FindExtras();

  // What each worker of the run's jobs keeps from pair to pair: its verifier
  // and the texts of a pair, which allocate no more once they have grown.
  struct TWorker {
    TPairVerifier Verifier;
    std::string Partner;
    std::string Line;
  };
  // What the pairs of one job came to, summed up once the jobs are done.
  struct TTally {
    int64_t Bytes = 0;
    size_t Failures = 0;
  };
  // The workers for up to wanted jobs: fewer when the memory for more
  // cannot be had, and never more than there are jobs.
  void MakeWorkers(int wanted);
  // Compares the pairs first to last - 1 (list indexes) with worker w; count:
  // the number of listed files as the verdict lines show it.
  void CompareRun(TWorker& w, size_t first, size_t last, const std::string& count, TTally& tally);

  const TCommandLine& Command;
  TExclusions& Exclusions;
  const bool CapJobs;  // at most one job for each processor
  TRunPaths Paths;
  // A run of one named file pair: neither file is ever excluded, and the
  // second path has no tree to look for extras in.
  bool FilePair = false;
  std::vector<std::string> FileList;
  TBdTimer RunTimer;
  std::vector<std::unique_ptr<TWorker>> Workers;
  int64_t TotalBytes = 0;
  size_t Failures = 0;
  size_t Checked = 0;  // the pairs and the extras
};

bool TRun::SetPaths() {
  const std::vector<std::string>& words = Command.Words;  // the paths, perhaps in pieces
  std::string path1, path2;
  if (words.size() == 2) {
    path1 = OemArgument(words[0]);
    path2 = OemArgument(words[1]);
  } else {
    // A path with blanks given without quotes arrives as several words.
    size_t next = 0;
    path1 = RebuildPath(words, 0, next);
    path2 = path1.empty() ? std::string() : RebuildPath(words, next, next);
  }
  const plat::TPathForm& form = plat::Sys().Form();
  if (plat::Sys().DirectoryExists(path1)) {
    if (!form.IsSep(path1.back())) path1 += form.Sep;
    // An empty second path stands for the current directory.
    if (path2.empty()) path2 = ".";
    if (!form.IsSep(path2.back())) path2 += form.Sep;
    path1 += form.AllMask;
    path2 += form.AllMask;
  } else if (!HasWildcardName(path1)) {
    if (!plat::Sys().FileExists(path1)) {
      Out("File 1 open error \"" + path1 + "\"\n");
      return false;
    }
    FilePair = true;
  }
  Paths = TRunPaths::Of(path1, path2);
  return true;
}

void TRun::MakeWorkers(int wanted) {
  const size_t jobs = (FileList.size() + kPairsPerJob - 1) / kPairsPerJob;
  const size_t most = std::max<size_t>(1, std::min(static_cast<size_t>(wanted), jobs));
  while (Workers.size() < most) {
    try {
      Workers.push_back(std::make_unique<TWorker>());
    } catch (const std::bad_alloc&) {
      // The serial run needs one; beyond it, fewer jobs run.
      if (Workers.empty()) throw;
      break;
    }
  }
}

void TRun::CompareRun(TWorker& w, size_t first, size_t last, const std::string& count,
                      TTally& tally) {
  const size_t n = FileList.size();
  for (size_t k = first; k < last; ++k) {
    // A pair before this job's pairs ended the run: nothing of them would be
    // written.
    if (jobCancelled()) return;
    const std::string& entry = FileList[k];
    Paths.AssignPartnerName(entry, w.Partner);
    const TPairResult pair = w.Verifier.ComparePair(entry, w.Partner);
    if (pair.Verdict == TVerdict::Cancelled) return;
    if (pair.Identical()) {
      tally.Bytes += pair.Size;
      IdenticalLine(k + 1, n, pair.Rate, count, w.Line);
      continue;
    }
    if (!Command.KeepGoing) {
      // The first failing pair in list order ends the run: the lines that
      // end it follow this job's output, and no later pair's are written.
      stopAfterThisJob();
      return;
    }
    PaddedLine("*********** Files are NOT identical! ***********");
    Out("\n\n");
    ++tally.Failures;
  }
}

std::optional<int> TRun::ComparePairs() {
  const size_t n = FileList.size();
  const std::string count = FormatNumber(static_cast<double>(n), 0, true);
  std::vector<TTally> tallies((n + kPairsPerJob - 1) / kPairsPerJob);
  bool completed;
  {
    JobRunner runner(static_cast<int>(Workers.size()));
    for (size_t job = 0; job < tallies.size(); ++job) {
      const size_t first = job * kPairsPerJob;
      const size_t last = std::min(n, first + kPairsPerJob);
      TTally& tally = tallies[job];
      const bool added = runner.add([this, first, last, &count, &tally](int worker) {
        CompareRun(*Workers[static_cast<size_t>(worker)], first, last, count, tally);
      });
      if (!added) break;
    }
    completed = runner.finish();
  }
  for (const TTally& tally : tallies) {
    TotalBytes += tally.Bytes;
    Failures += tally.Failures;
  }
  if (!completed) return FailedRun(Exclusions);
  Checked = n;
  return std::nullopt;
}

std::optional<int> TRun::FindExtras() {
  if (!Command.Extra || FilePair) return std::nullopt;
  std::vector<TExtra> extras;
  ListExtras(DirPart(Paths.Path1), Paths.Dir2, NamePart(Paths.Path1), FileList, &Exclusions,
             extras);
  for (const TExtra& extra : extras) {
    if (extra.Unlistable) {
      Out("File 2 open error \"" + extra.Path + "\"\n");
    } else {
      Out("Only in copy: \"" + plat::Sys().FullPath(extra.Path) + "\"\n");
    }
    if (!Command.KeepGoing) return FailedRun(Exclusions);
    ++Failures;
  }
  Checked += extras.size();
  return std::nullopt;
}

int TRun::Verify() {
  if (!SetPaths()) return kExitFailed;
  ListTree(Paths.Path1, FileList, ShowBrowsing, FilePair ? nullptr : &Exclusions);
  MakeWorkers(Command.Jobs == kJobsAuto ? autoJobCount({Paths.Path1, Paths.Path2})
              : CapJobs                 ? cappedJobCount(Command.Jobs)
                                        : Command.Jobs);
  RunTimer.Start(0);
  if (const std::optional<int> code = ComparePairs()) return *code;
  if (const std::optional<int> code = FindExtras()) return *code;
  const size_t n = FileList.size();
  ExcludedLine(Exclusions);
  if (n > 1) TotalsLines(n, TotalBytes, RunTimer);
  if (Failures > 0) {
    Out(std::to_string(Failures) + " of " + std::to_string(Checked) +
        " files differ or could not be read.\n");
    std::fflush(stdout);
    plat::Sys().MessageBeep(kBeepWarning);
    return kExitFailed;
  }
  if (n > 1) SuccessLines(Paths);
  std::fflush(stdout);
  return kExitIdentical;
}

int Run(const std::vector<std::string>& args, bool capJobs) {
  const TCommandLine command = ScanCommandLine(args);
  if (command.Want == TWant::Help) return Help();
  if (command.Want == TWant::Version) return Version();
  if (command.Want == TWant::Error) return OptionError(command.Error);
  TExclusions exclusions;
  std::string error;
  if (!exclusions.Add(command.Exclusions, error)) return OptionError(error);
  Banner();
  if (command.Words.size() < 2) return Usage();
  TRun run(command, exclusions, capJobs);
  return run.Verify();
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

int GemelMain(const std::vector<std::string>& args, bool capJobs) {
  return EndOfOutput(Run(args, capJobs));
}
