// The run sequence: options, plan, buffers, comparisons, exit code.
#include "quibble.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "compare.h"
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
  for (int i = 0; i < lookahead; ++i) {
    engine->a.slots[i] = newLineRecord(engine->layout, i);
    ++engine->a.capacity;
    engine->b.slots[i] = newLineRecord(engine->layout, i);
    ++engine->b.capacity;
  }
  clearSync(&engine->sync);
  engine->skipEqual = true;
  engine->longestCut = 0;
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
  if (op.debug) {
    reportOptions();
    dumpFileSpecs(plan);
  }
  fixSameKey();
  // At /Q3 only the verdicts go to standard output and only messages to
  // standard error: the message layer flushes the verdicts before it writes
  // one, so that they go out a buffer at a time and the joined streams still
  // keep their order.
  hvr_flushfirst(op.quiet >= 3);
  // The windows hold a read block of each file: static, not on the stack.
  static Engine engine;
  allocateBuffers(&engine, engineSettings(op));
  std::unique_ptr<UnifiedReport> unified;
  if (engine.settings.unified >= 0) {
    // A diff holds the lines as the files hold them: line ends too.
    hvr_sys->rawStdout();
    unified = std::make_unique<UnifiedReport>(engine);
    engine.unified = unified.get();
  }

  int differed = compareSpecs(plan, [](const char* file1, const char* file2, PairOrigin origin) {
    return compareFiles(engine, file1, file2, origin);
  });
  int code = differed ? op.exitIfDiff : op.exitIfSame;
  reportTruncation(engine.settings, engine.longestCut);
  engine.unified = nullptr;
  unified.reset();
  freeBuffers(&engine);
  freeFileSpecs(specs);
  return hvr_finish(code);  // or a failure, when the report was lost
}
