// Option scanning: one token of the command line or of the environment,
// by the grammar of its options' rows in the option table.
#include "optscan.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "jobcount.h"
#include "optable.h"
#include "options.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

using K = OptionKind;

int upper(char c) { return toupper(static_cast<unsigned char>(c)); }

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of a digit of any base up to 16; 16 for any other character.
unsigned digitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 16;
}

// A token under scan: its text, its source for messages, and the cursor on
// the character in hand. An option that reads a value leaves the cursor on
// the value's last character, so that the next option can follow at once.
struct Token {
  const char* text;
  const char* source;
  const char* cursor;
};

// Reads the number that follows the cursor into the value's field.
void readValue(Token& t, const OptionValue& value) {
  *value.field = hvr_optvalue(&t.cursor, value.min, value.max, value.name, t.text, t.source);
}

// /Llook, /Llook,resync or /L,resync.
void scanLookahead(Token& t, const OptionRow& row) {
  if (t.cursor[1] != ',') {
    readValue(t, row.value);
    if (*row.value.field >= 1000)
      hvr_warning(2, "Compares may be slow with large %cL, depending on file contents.",
                  hvr_sys->optChar());
  }
  if (t.cursor[1] == ',') {
    ++t.cursor;
    readValue(t, row.comma);
  }
}

// /Nstr: the rest of the token up to white space, with backslash escapes.
void scanSeparator(Token& t) {
  char sep[8];
  int taken = 0;
  while (taken < 7 && t.cursor[1] != '\0' && !isWhite(t.cursor[1])) {
    ++t.cursor;
    if (*t.cursor == '\\') {
      uint32_t value = 0;
      const char* end = scanEscapeValue(t.cursor + 1, &value);
      if (end == t.cursor + 1)
        hvr_failure(KIND_USER, EXIT_USERERROR, "invalid use of '\\' in %cN option in %s",
                    hvr_sys->optChar(), t.source);
      sep[taken++] = static_cast<char>(value & 0xFF);
      t.cursor = end - 1;
    } else {
      sep[taken++] = *t.cursor;
    }
  }
  if (taken == 7)
    hvr_failure(KIND_USER, EXIT_USERERROR, "%cN option string must not exceed %d chars in %s",
                hvr_sys->optChar(), 6, t.source);
  memcpy(op.lineNumSep, sep, static_cast<size_t>(taken));
  op.lineNumSep[taken] = '\0';
}

// /Q, /Qdigit or /QQ; the message layer learns the new level at once.
void scanQuiet(Token& t, const OptionRow& row) {
  int& quiet = *row.value.field;
  if (upper(t.cursor[1]) == 'Q') {
    quiet = 2;
    ++t.cursor;
  } else if (isdigit(static_cast<unsigned char>(t.cursor[1]))) {
    readValue(t, row.value);
  } else {
    quiet = quiet == 0 ? 1 : 0;
  }
  hvr_setquiet(quiet);
}

// Acts on the option of a row; the cursor stands on its character.
void applyOption(Token& t, const OptionRow& row) {
  switch (row.kind) {
    case K::HEADING:
    case K::SEPARATOR:
    case K::USAGE:    // the caller's: it ends the scan
    case K::VERSION:  // likewise
    case K::UNIFIED:  // long options alone: applyNamed
    case K::COLOR:
    case K::EXCLUDE:
    case K::EXCLUDE_FROM:
    case K::EXTRA:
    case K::JOBS:
      break;
    case K::EXIT_CODE:
      op.exitIfDiff = row.letter == '1';
      op.exitIfSame = !op.exitIfDiff;
      break;
    case K::TOGGLE:
      *row.value.field = !*row.value.field;
      break;
    case K::SWITCH:
      switchOf(row.letter) ^= 1;
      break;
    case K::NUMBER:
      switchOf(row.letter) = 1;
      readValue(t, row.value);
      break;
    case K::LINE_WIDTH:
      switchOf(row.letter) = 1;
      lineNumZero = t.cursor[1] == '0';
      readValue(t, row.value);
      break;
    case K::LOOKAHEAD:
      scanLookahead(t, row);
      break;
    case K::STRING:
      switchOf(row.letter) = 1;
      scanSeparator(t);
      break;
    case K::QUIET:
      scanQuiet(t, row);
      break;
    case K::DEBUG:
      hvr_debugopen(&t.cursor);
      *row.value.field = 1;
      break;
    case K::RETIRED:
      hvr_warning(3, "The %cT option no longer exists; use the %cB option.", hvr_sys->optChar(),
                  hvr_sys->optChar());
      break;
    case K::RESET:
      setDefaultOptions();
      break;
    case K::BRIEF:
      op.quiet = 3;
      hvr_setquiet(op.quiet);
      break;
  }
}

// The name of the value that a long option's text had left over after its
// letter's grammar read it: /L's after a comma is the resync count.
std::string leftOverName(const OptionRow& row, const char* value, const char* rest) {
  if (row.kind == K::LOOKAHEAD && memchr(value, ',', static_cast<size_t>(rest - value)))
    return row.comma.name;
  return row.value.name != nullptr ? row.value.name : std::string(1, row.letter);
}

// The message of a bad value of a long option without a letter, in the form
// of the letters' messages.
[[noreturn]] void badNamedValue(const OptionRow& row, const char* shown, const char* source) {
  hvr_failure(KIND_USER, EXIT_USERERROR,
              "--%s option: bad chars or no value\n%*c(found in '%s' in %s)", row.longName,
              static_cast<int>(strlen(hvr_progname())) + 13, ' ', shown, source);
}

// The number of a long option without a letter: decimal digits alone, in
// min..max, or the message of the letters' form.
int namedNumber(const OptionRow& row, const char* value, const char* shown, const char* source,
                int min, int max) {
  char* end = nullptr;
  long n = *value >= '0' && *value <= '9' ? strtol(value, &end, 10) : -1;
  if (end == nullptr || *end != '\0') badNamedValue(row, shown, source);
  if (n < min || n > max)
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "--%s value out of range in %s in %s\n%*c(values %d to %d are allowed)",
                row.longName, shown, source, static_cast<int>(strlen(hvr_progname())) + 13, ' ',
                min, max);
  return static_cast<int>(n);
}

// Applies a long option that has no letter, with its value (null for none).
void applyNamed(const OptionRow& row, const char* value, const char* shown, const char* source) {
  if (row.kind == K::UNIFIED) {
    op.unified = 1;
    *row.value.field = value == nullptr ? 3 : namedNumber(row, value, shown, source, 0, 1000);
    return;
  }
  if (row.kind == K::JOBS) {
    *row.value.field = strcmp(value, "auto") == 0
                           ? jobsAuto
                           : namedNumber(row, value, shown, source, 1, kJobsMost);
    return;
  }
  if (row.kind == K::EXTRA) {
    *row.value.field = 1;
    return;
  }
  if (row.kind == K::EXCLUDE || row.kind == K::EXCLUDE_FROM) {
    // An empty text names nothing: it is no value.
    if (*value == '\0') badNamedValue(row, shown, source);
    if (row.kind == K::EXCLUDE)
      exclusions.add(value);
    else
      exclusions.addFile(value);
    return;
  }
  // COLOR: 0 never, 1 always, 2 when standard output is a terminal.
  static const char* const whens[] = {"never", "always", "auto"};
  if (value == nullptr) {
    *row.value.field = 2;
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (strcmp(value, whens[i]) == 0) {
      *row.value.field = i;
      return;
    }
  }
  badNamedValue(row, shown, source);
}

// Applies a long option as its letter, followed by value (null for none) as
// the letter's grammar reads it; the whole value must be read. Messages
// quote shown.
void applyLong(const OptionRow& row, const char* value, const char* shown, const char* source) {
  if (row.kind == K::UNIFIED || row.kind == K::COLOR || row.kind == K::EXCLUDE ||
      row.kind == K::EXCLUDE_FROM || row.kind == K::EXTRA || row.kind == K::JOBS) {
    applyNamed(row, value, shown, source);
    return;
  }
  std::string letterAndValue = std::string(1, row.letter) + (value ? value : "");
  const char* text = letterAndValue.c_str();
  Token t = {shown, source, text};
  // A level is a number, or "Q" as in /QQ; only a bare /Q switches levels.
  if (row.kind == K::QUIET && value != nullptr && upper(value[0]) != 'Q') {
    readValue(t, row.value);
    hvr_setquiet(*row.value.field);
  } else {
    applyOption(t, row);
  }
  if (t.cursor[1] != '\0')
    hvr_failure(KIND_USER, EXIT_USERERROR,
                "%c%s option: bad chars or no value\n%*c(found in '%s' in %s)", hvr_sys->optChar(),
                leftOverName(row, text + 1, t.cursor + 1).c_str(),
                static_cast<int>(strlen(hvr_progname())) + 13, ' ', shown, source);
}

// A long option: two dashes and its name, and "=" and a value or none, with
// next as the value where one is required and not given with "=".
TokenUse scanLongOption(const char* text, const char* source, const char* next) {
  const char* name = text + 2;
  const char* equals = strchr(name, '=');
  size_t length = equals ? static_cast<size_t>(equals - name) : strlen(name);
  bool ambiguous = false;
  const OptionRow* row = findLongOption(name, length, &ambiguous);
  if (ambiguous)
    hvr_failure(KIND_USER, EXIT_USERERROR, "option '%s' is ambiguous in %s", text, source);
  if (row == nullptr)
    hvr_failure(KIND_USER, EXIT_USERERROR, "unknown option '%s' in %s", text, source);
  const LongValue form = longValueOf(row->kind);
  if (form == LongValue::NONE && equals != nullptr)
    hvr_failure(KIND_USER, EXIT_USERERROR, "option '--%s' takes no value in %s", row->longName,
                source);
  if (row->kind == K::USAGE) {
    showHelp();
    return TokenUse::ANSWER;
  }
  if (row->kind == K::VERSION) {
    showVersion();
    return TokenUse::ANSWER;
  }
  if (equals != nullptr) {
    applyLong(*row, equals + 1, text, source);
    return TokenUse::OPTIONS;
  }
  if (form == LongValue::REQUIRED) {
    if (next == nullptr)
      hvr_failure(KIND_USER, EXIT_USERERROR, "option '--%s' requires a value in %s", row->longName,
                  source);
    // Messages about the value quote the option as one text.
    std::string shown = std::string(text) + "=" + next;
    applyLong(*row, next, shown.c_str(), source);
    return TokenUse::TOOK_NEXT;
  }
  applyLong(*row, nullptr, text, source);
  return TokenUse::OPTIONS;
}

}  // namespace

// Written out rather than left to the runtime's strtoul: runtimes differ on a
// "0x" with no hexadecimal digit after it, which is the number 0 followed by
// an ordinary "x". Values are those of a 32-bit unsigned long on every
// platform, so that an escape means the same everywhere.
const char* scanEscapeValue(const char* text, uint32_t* value) {
  const char* p = text;
  while (isWhite(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  unsigned base = 10;
  if (p[0] == '0') {
    base = 8;
    if ((p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
      base = 16;
      p += 2;
    }
  }
  const char* digits = p;
  uint64_t n = 0;
  for (unsigned d; (d = digitValue(*p)) < base; ++p)
    if (n <= UINT32_MAX) n = n * base + d;  // once past the range it stays past it
  if (p == digits) return text;
  const uint32_t low = static_cast<uint32_t>(n);
  *value = n > UINT32_MAX ? UINT32_MAX : negative ? 0u - low : low;
  return p;
}

TokenUse scanOptionToken(const char* text, OptionSource source, const char* next) {
  if (!hvr_sys->isOptionStart(text[0])) return TokenUse::FILE_SPEC;
  const bool environment = source == OptionSource::ENVIRONMENT;
  const char* sourceText = environment ? "environment variable HVR_QUIBBLE" : "command line";
  if (!environment) {
    if (hvr_sys->isStdin(text)) return TokenUse::FILE_SPEC;
    if (strcmp(text, "--") == 0) return TokenUse::END;
  }
  if (text[0] == '-' && text[1] == '-' && isalpha(static_cast<unsigned char>(text[2])))
    return scanLongOption(text, sourceText, environment ? nullptr : next);
  Token t = {text, sourceText, text};
  for (++t.cursor; *t.cursor != '\0'; ++t.cursor) {
    const OptionRow* row = findOption(upper(*t.cursor));
    if (row == nullptr)
      hvr_failure(KIND_USER, EXIT_USERERROR, "invalid option '%c' in '%s' in %s", *t.cursor, text,
                  t.source);
    if (row->kind == K::USAGE) {
      showUsage();
      return TokenUse::USAGE;
    }
    applyOption(t, *row);
  }
  return TokenUse::OPTIONS;
}

TokenUse scanEnvironment() {
  TokenUse use = TokenUse::OPTIONS;
  hvr_envoptions(
      [](const char* token, void* context) {
        TokenUse& use = *static_cast<TokenUse*>(context);
        use = scanOptionToken(token, OptionSource::ENVIRONMENT);
        return !endsRun(use);
      },
      &use);
  return use;
}
