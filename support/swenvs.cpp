// The message layer of quibble.
#include "swenvs.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "jobs.h"
#include "sysdep.h"

namespace {

const char* progName = "";
const char* progVersion = "";
const char* envName = "";
const char* progNotice = "";
int quietLevel = 0;           // warnings below this level go to the debug log only
int logoShown = 0;            // the logo has been handled for standard error
FILE* debugStream = nullptr;  // none, stderr, stdout or an appended file
bool debugIsFile = false;     // debugStream is a file of ours, to be closed
bool flushFirst = false;      // flush standard output before writing to standard error
void (*exitRoutine)(int) = jobsExit;
char* envCopy = nullptr;  // the tokens of the environment variable, cut out in place

// Indent of debug continuation lines: the name, a blank, "XX: ".
int debugIndent() { return static_cast<int>(strlen(progName)) + 5; }

// Called before a message goes to stream; always: whether hvr_flushfirst is
// on or not (the notices that go before an abnormal end, or may).
void keepOrder(FILE* stream, bool always = false) {
  if ((flushFirst || always) && stream == stderr) jobFlush(stdout);
}

// The one place where the layer ends the process: while pairs are compared
// on other threads, without the exit handlers, which would tear down what
// those threads still use (jobsExit).
[[noreturn]] void endProcess(int code) {
  exitRoutine(code);
  jobsExit(code);
}

void debugLine(const char* format, va_list args) {
  if (debugStream == nullptr) return;
  jobVprintf(debugStream, format, args);
  jobPutc('\n', debugStream);
  jobFlush(debugStream);
}

}  // namespace

void hvr_setprogram(const char* name, const char* version, const char* env, const char* notice) {
  progName = name;
  progVersion = version;
  envName = env;
  progNotice = notice;
}

const char* hvr_progname() { return progName; }

const char* hvr_progversion() { return progVersion; }

void hvr_setquiet(int level) { quietLevel = level; }

void hvr_flushfirst(bool on) { flushFirst = on; }

void hvr_logo(FILE* stream) {
  if (stream == nullptr) {
    stream = stderr;
    if (logoShown) return;
    logoShown = 1;
    if (quietLevel != 0) return;
  }
  int room = 76 - static_cast<int>(strlen(progName)) - static_cast<int>(strlen(progVersion));
  bool fits = static_cast<int>(strlen(progNotice)) < room;
  jobPrintf(stream, "%s%d %s%c%*s\n", progName, static_cast<int>(sizeof(void*) * CHAR_BIT),
            progVersion, fits ? ' ' : '\n', fits ? room - 1 : 79, progNotice);
}

void hvr_warning(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (level >= quietLevel) {
    keepOrder(stderr);
    jobPrintf(stderr, "%s warning: ", progName);
    jobVprintf(stderr, format, args);
    jobPutc('\n', stderr);
  } else {
    hvr_debugln("XX: level-%d warning suppressed by %cQ%d:", level, hvr_sys->optChar(), quietLevel);
    if (debugStream != nullptr) {
      jobPrintf(debugStream, "%*c", debugIndent(), ' ');
      jobVprintf(debugStream, format, args);
      jobPutc('\n', debugStream);
      jobFlush(debugStream);
    }
  }
  va_end(args);
}

void hvr_nomem(const char* unit, int line, const char* format, ...) {
  jobsBeforeExit();
  keepOrder(stderr);
  hvr_debugclose();
  hvr_logo(nullptr);
  jobPrintf(stderr, "%s: insufficient memory in %s at line %d\n", progName, unit, line);
  va_list args;
  va_start(args, format);
  jobVprintf(stderr, format, args);
  va_end(args);
  jobPutc('\n', stderr);
  endProcess(EXIT_NOMEM);
}

void hvr_failure(int kind, int code, const char* format, ...) {
  jobsBeforeExit();
  keepOrder(stderr);
  hvr_logo(nullptr);
  jobPrintf(stderr, "%s %s: ", progName, kind == KIND_FAILURE ? "failure" : "user alert");
  va_list args;
  va_start(args, format);
  jobVprintf(stderr, format, args);
  va_end(args);
  jobPutc('\n', stderr);
  if (code == EXIT_USERERROR)
    jobPrintf(stderr,
              "     Please check the user guide, or type '%s %c? | more' for instant help.\n",
              progName, hvr_sys->optChar());
  hvr_debugclose();
  endProcess(code);
}

void hvr_debugopen(const char** cursor) {
  hvr_debugclose();
  const char* next = *cursor + 1;
  if (*next == '\0') {
    debugStream = stderr;
  } else if (*next == '-') {
    debugStream = stdout;
    *cursor = next;
  } else {
    FILE* f = fopen(next, "a");
    if (f == nullptr)
      hvr_failure(KIND_USER, EXIT_USERERROR, "can't open debug file %s for append", next);
    debugStream = f;
    debugIsFile = true;
    *cursor = next + strlen(next) - 1;
  }
  if (debugIsFile) {
    const char* rule = "-----------------------------";
    jobPrintf(debugStream, "\n\n\n%s%s\n%39s\n%s%s\n\n", rule, rule, "start debug output", rule,
              rule);
  }
}

void hvr_debugclose() {
  // Without a log nothing changes: a fatal end on one thread, while pairs
  // are compared on others (which only run without a log), leaves the
  // state they read as it is.
  if (debugStream == nullptr) return;
  if (debugIsFile) fclose(debugStream);
  debugIsFile = false;
  debugStream = nullptr;
}

bool hvr_debugging() { return debugStream != nullptr; }

void hvr_debughead(const char* tag, const char* date, const char* time, int argc, char** argv) {
  if (debugStream == nullptr) return;
  if (debugIsFile) hvr_logo(debugStream);
#if defined(__clang__)
  const char* compiler = "clang " __clang_version__;
#elif defined(__GNUC__)
  const char* compiler = "GNU C++ " __VERSION__;
#else
  const char* compiler = "an unknown compiler";
#endif
  hvr_debugln("%s: compiled on %s at %s with %s", tag, date, time, compiler);
  jobPrintf(debugStream, "%s %s: command-line arguments:", progName, tag);
  if (argc <= 1) jobPuts("(none)", debugStream);
  for (int i = 1; i < argc; ++i) jobPrintf(debugStream, " %s", argv[i]);
  jobPutc('\n', debugStream);
  jobFlush(debugStream);
}

void hvr_debug(const char* format, ...) {
  if (debugStream == nullptr) return;
  keepOrder(debugStream);
  va_list args;
  va_start(args, format);
  jobVprintf(debugStream, format, args);
  va_end(args);
}

void hvr_debugln(const char* format, ...) {
  if (debugStream == nullptr) return;
  keepOrder(debugStream);
  jobPrintf(debugStream, "%s ", progName);
  va_list args;
  va_start(args, format);
  debugLine(format, args);
  va_end(args);
}

void hvr_debugmore(const char* format, ...) {
  if (debugStream == nullptr) return;
  keepOrder(debugStream);
  jobPrintf(debugStream, "%*c", debugIndent(), ' ');
  va_list args;
  va_start(args, format);
  debugLine(format, args);
  va_end(args);
}

void hvr_helpline(const char* format, ...) {
  va_list args;
  va_start(args, format);
  jobVprintf(stdout, format, args);
  va_end(args);
  jobPutc('\n', stdout);
}

bool hvr_envoptions(bool (*callback)(const char* token, void* context), void* context) {
  const char* value = getenv(envName);
  if (value == nullptr) return true;
  // The copy is held by the module rather than by this call: a fatal error in
  // one of its tokens leaves through the exit routine, which need not return,
  // and the next call releases a copy left behind that way.
  free(envCopy);
  size_t size = strlen(value) + 1;
  envCopy = static_cast<char*>(malloc(size));
  if (envCopy == nullptr)
    hvr_nomem("swenvs", __LINE__, "can't allocate %d characters for environment variable",
              static_cast<int>(size));
  memcpy(envCopy, value, size);
  bool allTaken = true;
  for (char* token = strtok(envCopy, " \t"); token != nullptr; token = strtok(nullptr, " \t")) {
    // "--" ends the options of a command line; the variable holds no file specs.
    if (!hvr_sys->isOptionStart(token[0]) || strcmp(token, "--") == 0)
      hvr_failure(KIND_USER, EXIT_USERERROR,
                  "bad token '%s' in environment variable %s -- options must start with %s", token,
                  envName, hvr_sys->optChar() == '/' ? "- or /" : "-");
    if (!callback(token, context)) {
      allTaken = false;
      break;
    }
  }
  free(envCopy);
  envCopy = nullptr;
  return allTaken;
}

int hvr_optvalue(const char** cursor, int min, int max, const char* name, const char* token,
                 const char* source) {
  const char* start = *cursor + 1;
  char* end = nullptr;
  errno = 0;
  long value = strtol(start, &end, 10);
  if (end == start)
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "%c%s option: bad chars or no value\n%*c(found in '%s' in %s)", hvr_sys->optChar(),
                name, static_cast<int>(strlen(progName)) + 13, ' ', token, source);
  // The value saturates at the 32-bit range, so that it fails the range test.
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  if (value < min || value > max)
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "%c%s value out of range in %s in %s\n%*c(values %d to %d are allowed)",
                hvr_sys->optChar(), name, token, source, static_cast<int>(strlen(progName)) + 13,
                ' ', min, max);
  *cursor = end - 1;
  return static_cast<int>(value);
}

int hvr_finish(int code) {
  if (fflush(stdout) != 0 || ferror(stdout))
    hvr_failure(KIND_FAILURE, EXIT_IOFAILURE, "can't write standard output");
  hvr_debugclose();
  return code;
}

void hvr_errorline(const char* format, ...) {
  keepOrder(stderr, true);
  va_list args;
  va_start(args, format);
  jobVprintf(stderr, format, args);
  va_end(args);
  jobPutc('\n', stderr);
}

void hvr_abnormal() {
  jobsBeforeExit();
  keepOrder(stderr, true);
  jobPuts("abnormal program termination\n", stderr);
  endProcess(EXIT_ABNORMAL);
}

void hvr_setexit(void (*routine)(int code)) {
  exitRoutine = routine != nullptr ? routine : jobsExit;
}
