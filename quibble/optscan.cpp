// Option scanning: one token of the command line or of the environment.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "options.h"
#include "swenvs.h"
#include "sysdep.h"

namespace {

const char* const commandLine = "command line";
const char* const environment = "environment variable HVR_QUIBBLE";

int upper(char c) { return toupper(static_cast<unsigned char>(c)); }

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value of a digit of any base up to 16; 16 for any other character.
unsigned digitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return 16;
}

// /Llook, /Llook,resync or /L,resync.
void scanLookahead(const char** cursor, const char* token, const char* source) {
  if ((*cursor)[1] != ',') {
    op.lookahead = hvr_optvalue(cursor, 2, 32000, "L lookahead", token, source);
    if (op.lookahead >= 1000)
      hvr_warning(2, "Compares may be slow with large %cL, depending on file contents.",
                  hvr_sys->optChar());
  }
  if ((*cursor)[1] == ',') {
    ++*cursor;
    op.resync = hvr_optvalue(cursor, 1, 32000, "L resync", token, source);
  }
}

// /Nstr: the rest of the token up to white space, with backslash escapes.
void scanSeparator(const char** cursor, const char* source) {
  char sep[8];
  int taken = 0;
  switchOf('N') = 1;
  while (taken < 7 && (*cursor)[1] != '\0' && !isWhite((*cursor)[1])) {
    ++*cursor;
    if (**cursor == '\\') {
      uint32_t value = 0;
      const char* end = scanEscapeValue(*cursor + 1, &value);
      if (end == *cursor + 1)
        hvr_failure(KIND_USER, EXIT_USERERROR, "invalid use of '\\' in %cN option in %s",
                    hvr_sys->optChar(), source);
      sep[taken++] = static_cast<char>(value & 0xFF);
      *cursor = end - 1;
    } else {
      sep[taken++] = **cursor;
    }
  }
  if (taken == 7)
    hvr_failure(KIND_USER, EXIT_USERERROR, "%cN option string must not exceed %d chars in %s",
                hvr_sys->optChar(), 6, source);
  memcpy(op.lineNumSep, sep, static_cast<size_t>(taken));
  op.lineNumSep[taken] = '\0';
}

// /Q, /Qdigit or /QQ.
void scanQuiet(const char** cursor, const char* token, const char* source) {
  if (upper((*cursor)[1]) == 'Q') {
    op.quiet = 2;
    ++*cursor;
  } else if (isdigit(static_cast<unsigned char>((*cursor)[1]))) {
    op.quiet = hvr_optvalue(cursor, 0, 3, "Q", token, source);
  } else {
    op.quiet = op.quiet == 0 ? 1 : 0;
  }
  hvr_setquiet(op.quiet);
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

int scanOptionToken(const char* token, int fromEnv) {
  if (!hvr_sys->isOptionStart(token[0])) return 0;
  if (!fromEnv) {
    // Whole command-line arguments only: inside a token these are letters.
    if (hvr_sys->isStdin(token)) return 0;
    if (strcmp(token, "--help") == 0) {
      showUsage();
      hvr_finish(EXIT_ANSWERED);
    }
    if (strcmp(token, "--version") == 0) {
      showVersion();
      hvr_finish(EXIT_ANSWERED);
    }
  }
  const char* source = fromEnv ? environment : commandLine;
  for (const char* cursor = token + 1; *cursor != '\0'; ++cursor) {
    switch (upper(*cursor)) {
      case '/':
      case '-':
        break;
      case '0':
        op.exitIfDiff = 0;
        op.exitIfSame = 1;
        break;
      case '1':
        op.exitIfDiff = 1;
        op.exitIfSame = 0;
        break;
      case '2':
        op.newerSecond = !op.newerSecond;
        break;
      case '?':
        showUsage();
        hvr_failure(KIND_USER, EXIT_USAGE, "%s", "");
      case 'A':
        switchOf('A') = 1;
        op.stopAfter = hvr_optvalue(&cursor, 0, 2147483645, "A", token, source);
        break;
      case 'B':
      case 'E':
      case 'I':
      case 'M':
      case 'R':
      case 'S':
      case 'U':
        switchOf(static_cast<char>(upper(*cursor))) ^= 1;
        break;
      case 'C':
        switchOf('C') = 1;
        op.complain = hvr_optvalue(&cursor, 0, 3, "C", token, source);
        break;
      case 'D':
        hvr_debugopen(&cursor);
        op.debug = 1;
        break;
      case 'F':
        switchOf('F') = 1;
        lineNumZero = cursor[1] == '0';
        lineNumWidth = hvr_optvalue(&cursor, -10, 10, "F", token, source);
        break;
      case 'L':
        scanLookahead(&cursor, token, source);
        break;
      case 'N':
        scanSeparator(&cursor, source);
        break;
      case 'Q':
        scanQuiet(&cursor, token, source);
        break;
      case 'T':
        hvr_warning(3, "The %cT option no longer exists; use the %cB option.", hvr_sys->optChar(),
                    hvr_sys->optChar());
        break;
      case 'W':
        op.width = hvr_optvalue(&cursor, 2, 2147483644, "W", token, source);
        break;
      case 'Z':
        setDefaultOptions();
        break;
      default:
        hvr_failure(KIND_USER, EXIT_USERERROR, "invalid option '%c' in '%s' in %s", *cursor, token,
                    source);
    }
  }
  return 1;
}
