// The run sequence: options, plan, buffers, comparisons, exit code.
#include "quibble.h"

#include <cstdlib>

#include "compare.h"
#include "options.h"
#include "quibble_file.h"
#include "quibble_line.h"
#include "swenvs.h"

namespace {

const char* const notice = "text and binary file compare";

// The build's date ("Mmm dd yyyy") and time ("hh:mm:ss").
const char* const buildDate = __DATE__;
const char* const buildTime = __TIME__;

void allocateBuffers() {
  size_t n = static_cast<size_t>(op.lookahead);
  buffA.slots = static_cast<LineRecord**>(calloc(n, sizeof(LineRecord*)));
  buffB.slots = static_cast<LineRecord**>(calloc(n, sizeof(LineRecord*)));
  if (buffA.slots == nullptr || buffB.slots == nullptr)
    hvr_nomem("quibble", __LINE__, "can't allocate look-ahead buffers");
  if (op.lookahead > 4999) hvr_warning(1, "allocating look-ahead buffers; this may take a while");
  for (int i = 0; i < op.lookahead; ++i) {
    buffA.slots[i] = newLineRecord(i);
    buffB.slots[i] = newLineRecord(i);
  }
  buffA.id = '1';
  buffB.id = '2';
}

void freeBuffers() {
  for (int i = 0; i < op.lookahead; ++i) {
    freeLineRecord(buffA.slots[i]);
    freeLineRecord(buffB.slots[i]);
  }
}

}  // namespace

int quibbleMain(int argc, char** argv) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", notice);
  setDefaultOptions();
  TokenUse use = scanEnvironment();
  FileSpecList specs;
  for (int i = 1; i < argc && !endsRun(use); ++i) {
    use = scanOptionToken(argv[i], OptionSource::COMMAND_LINE);
    if (use == TokenUse::FILE_SPEC) addFileSpec(specs, argv[i], argc - i);
  }
  if (endsRun(use)) {
    freeFileSpecs(specs);
    return endAfterText(use);
  }
  hvr_debughead("CC", buildDate, buildTime, argc, argv);
  checkOptions();
  ComparePlan plan = planCompare(specs, op.subdirs);
  hvr_logo(nullptr);
  if (op.debug) {
    reportOptions();
    dumpFileSpecs(plan);
  }
  fixSameKey();
  allocateBuffers();

  int differed = compareSpecs(plan);
  int code = differed ? op.exitIfDiff : op.exitIfSame;
  reportTruncation();
  freeBuffers();
  freeFileSpecs(specs);
  return hvr_finish(code);  // or a failure, when the report was lost
}
