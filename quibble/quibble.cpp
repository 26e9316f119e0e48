// The run sequence: options, plan, buffers, comparisons, exit code.
#include "quibble.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <vector>

#include "compare.h"
#include "jobcount.h"
#include "optable.h"
#include "optcheck.h"
#include "options.h"
#include "optscan.h"
#include "quibble_file.h"
#include "swenvs.h"
#include "sysdep.h"
#include "unified.h"

namespace {

const char* const notice = "text and binary file compare";

// The build's date ("Mmm dd yyyy") and time ("hh:mm:ss").
const char* const buildDate = __DATE__;
const char* const buildTime = __TIME__;

// Gives a window of the engine its id and an empty slot array for a record
// per line of look-ahead; false when the array cannot be had.
bool makeWindow(Engine* engine, LookAhead* window, char id) {
  size_t n = static_cast<size_t>(engine->settings.lookahead);
  window->settings = &engine->settings;
  window->layout = &engine->layout;
  window->id = id;
  window->file = noFile;
  window->used = 0;
  window->capacity = 0;
  window->slots = static_cast<LineRecord**>(calloc(n, sizeof(LineRecord*)));
  return window->slots != nullptr;
}

// Gives each window of the engine a record for every line of look-ahead,
// from make (given the slot; null when the memory cannot be had: then
// false), and readies the engine for its first pair.
template <class MakeRecord>
bool fillWindows(Engine* engine, MakeRecord make) {
  for (int i = 0; i < engine->settings.lookahead; ++i) {
    for (LookAhead* window : {&engine->a, &engine->b}) {
      if ((window->slots[i] = make(i)) == nullptr) return false;
      ++window->capacity;
    }
  }
  clearSync(&engine->sync);
  engine->skipEqual = true;
  engine->longestCut = 0;
  return true;
}

// The engines of the run, one for each worker of its jobs. The first is the
// run's own, made as a run of one pair at a time makes it: memory that it
// cannot have ends the program. Each of the others, with all the memory its
// pairs can need (windows, records, the unified report's hunk), is made only
// where the memory can be had; the run compares as many pairs at once as
// there are engines.
class Engines {
 public:
  Engines(const EngineSettings& settings, int wanted) {
    if (!reserve(wanted)) {
      wanted = 1;
      if (!reserve(wanted)) hvr_nomem("quibble", __LINE__, "can't allocate look-ahead buffers");
    }
    // The windows hold a read block of each file: static, not on the stack.
    static Engine first;
    allocateBuffers(&first, settings);
    engines_.push_back(&first);
    if (settings.unified >= 0) {
      // A diff holds the lines as the files hold them: line ends too.
      hvr_sys->rawStdout();
      reports_.push_back(std::make_unique<UnifiedReport>(first));
      first.unified = reports_.back().get();
      // The first report, too, must not ask for memory once others run.
      if (wanted > 1 && !first.unified->reserveAll()) wanted = 1;
    }
    while (static_cast<int>(engines_.size()) < wanted && addEngine(settings)) {
    }
  }
  ~Engines() {
    for (size_t i = 0; i < engines_.size(); ++i) {
      engines_[i]->unified = nullptr;
      freeBuffers(engines_[i]);
      if (i > 0) delete engines_[i];
    }
  }
  Engines(const Engines&) = delete;
  Engines& operator=(const Engines&) = delete;

  int count() const { return static_cast<int>(engines_.size()); }
  Engine& operator[](int worker) { return *engines_[static_cast<size_t>(worker)]; }

  // The most characters cut from one line by any engine.
  int64_t longestCut() const {
    int64_t most = 0;
    for (const Engine* e : engines_) most = e->longestCut > most ? e->longestCut : most;
    return most;
  }

 private:
  bool reserve(int engines) {
    try {
      engines_.reserve(static_cast<size_t>(engines));
      reports_.reserve(static_cast<size_t>(engines));
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  bool addEngine(const EngineSettings& settings) {
    std::unique_ptr<Engine> engine(new (std::nothrow) Engine);
    if (engine == nullptr) return false;
    std::unique_ptr<UnifiedReport> report;
    bool made = tryBuffers(engine.get(), settings, engines_[0]->layout);
    if (made && settings.unified >= 0) {
      report.reset(new (std::nothrow) UnifiedReport(*engine, std::nothrow));
      made = report != nullptr && report->made();
    }
    if (!made) {
      freeBuffers(engine.get());
      return false;
    }
    // The room for both lists was reserved with the first engine.
    engine->unified = report.get();
    if (report != nullptr) reports_.push_back(std::move(report));
    engines_.push_back(engine.release());
    return true;
  }

  // allocateBuffers for an engine beside the first, with the first's record
  // layout: false where the memory cannot be had.
  static bool tryBuffers(Engine* engine, const EngineSettings& settings,
                         const RecordLayout& layout) {
    engine->settings = settings;
    engine->layout = layout;
    bool madeA = makeWindow(engine, &engine->a, '1');
    bool madeB = makeWindow(engine, &engine->b, '2');
    return madeA && madeB &&
           fillWindows(engine, [&layout](int) { return tryNewLineRecord(layout); });
  }

  std::vector<Engine*> engines_;  // the first is static, the others owned
  std::vector<std::unique_ptr<UnifiedReport>> reports_;
};

// How many pairs the run compares at once: one for a single compare, and
// one with a debug log, so that the log tells one pair after another.
int pairsAtOnce(const ComparePlan& plan) {
  if (plan.single || op.debug) return 1;
  if (op.jobs == jobsAuto) return autoJobCount({plan.pathA, plan.pathB});
  return cappedJobCount(op.jobs);
}

}  // namespace

EngineSettings engineSettings(const OptionSet& o) {
  EngineSettings s;
  s.binary = o.binary != 0;
  s.ignoreCase = o.ignoreCase != 0;
  s.collapseBlanks = o.collapseBlanks != 0;
  s.ignoreEmpty = o.ignoreEmpty != 0;
  s.showMassaged = o.showMassaged != 0;
  s.unixStyle = o.unixStyle != 0;
  s.newerSecond = o.newerSecond != 0;
  s.debug = o.debug != 0;
  s.width = o.width;
  s.lookahead = o.lookahead;
  s.resync = o.resync;
  s.stopAfter = o.stopAfter;
  s.quiet = o.quiet;
  s.complain = o.complain;
  s.unified = o.unified ? o.context : -1;
  s.color = o.color == 1 || (o.color == 2 && hvr_sys->colorTerminal(stdout));
  static_assert(sizeof s.lineNumSep == sizeof o.lineNumSep);
  static_assert(sizeof s.lineNumFmtC == sizeof o.lineNumFmtC);
  memcpy(s.lineNumSep, o.lineNumSep, sizeof s.lineNumSep);
  memcpy(s.lineNumFmtC, o.lineNumFmtC, sizeof s.lineNumFmtC);
  return s;
}

void allocateBuffers(Engine* engine, const EngineSettings& settings) {
  engine->settings = settings;
  const int lookahead = settings.lookahead;
  bool madeA = makeWindow(engine, &engine->a, '1');
  bool madeB = makeWindow(engine, &engine->b, '2');
  if (!madeA || !madeB) hvr_nomem("quibble", __LINE__, "can't allocate look-ahead buffers");
  if (lookahead > 4999) hvr_warning(1, "allocating look-ahead buffers; this may take a while");
  if (lookahead > 0) engine->layout = fixRecordLayout(settings);
  fillWindows(engine, [engine](int slot) { return newLineRecord(engine->layout, slot); });
}

void freeBuffers(Engine* engine) {
  for (LookAhead* window : {&engine->a, &engine->b}) {
    for (int i = 0; i < window->capacity; ++i) freeLineRecord(window->slots[i]);
    free(window->slots);
    window->slots = nullptr;
    window->capacity = 0;
    window->used = 0;
  }
}

int quibbleMain(int argc, char** argv) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", notice);
  setDefaultOptions();
  TokenUse use = scanEnvironment();
  FileSpecList specs;
  bool optionsEnded = false;  // by "--"
  for (int i = 1; i < argc && !endsRun(use); ++i) {
    if (!optionsEnded) {
      use = scanOptionToken(argv[i], OptionSource::COMMAND_LINE,
                            i + 1 < argc ? argv[i + 1] : nullptr);
      if (use == TokenUse::TOOK_NEXT) ++i;
      optionsEnded = use == TokenUse::END;
      if (use != TokenUse::FILE_SPEC) continue;
    }
    addFileSpec(specs, argv[i], argc - i);
  }
  if (endsRun(use)) {
    freeFileSpecs(specs);
    return endAfterText(use);
  }
  hvr_debughead("CC", buildDate, buildTime, argc, argv);
  checkOptions();
  ComparePlan plan = planCompare(specs, op.subdirs, &exclusions, op.extra != 0);
  hvr_logo(nullptr);
  const int jobs = pairsAtOnce(plan);
  if (op.debug) {
    reportOptions(jobs);
    dumpFileSpecs(plan);
  }
  fixSameKey();
  // At /Q3 only the verdicts go to standard output and only messages to
  // standard error: the message layer flushes the verdicts before it writes
  // one, so that they go out a buffer at a time and the joined streams still
  // keep their order.
  hvr_flushfirst(op.quiet >= 3);
  int code;
  {
    Engines engines(engineSettings(op), jobs);
    int differed = compareSpecs(
        plan,
        [&engines](int worker, const char* file1, const char* file2, PairOrigin origin) {
          return compareFiles(engines[worker], file1, file2, origin);
        },
        engines.count());
    code = differed ? op.exitIfDiff : op.exitIfSame;
    reportTruncation(engines[0].settings, engines.longestCut());
  }
  freeFileSpecs(specs);
  return hvr_finish(code);  // or a failure, when the report was lost
}
