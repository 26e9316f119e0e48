// Option scanning: the tokens of the command line and of the option
// environment variable, applied to the option record as they are read.
#pragma once

#include <cstdint>

// Where a token of the command line or the environment sends the run.
enum class TokenUse {
  FILE_SPEC,  // no option token: the caller takes it as a file name
  OPTIONS,    // its options were applied
  TOOK_NEXT,  // a long option was applied, with the next argument as its value
  END,        // "--": every later argument is a file spec
  USAGE,      // /? showed the usage text: the run ends, with EXIT_USAGE
  ANSWER,     // --help or --version was answered: the run ends, with EXIT_ANSWERED
};

inline bool endsRun(TokenUse use) { return use == TokenUse::USAGE || use == TokenUse::ANSWER; }

// Where a token comes from; its messages name the source.
enum class OptionSource { COMMAND_LINE, ENVIRONMENT };

// Applies the options of one token, left to right, up to a /? that ends the
// run. A token of "--" and a letter is one long option: two dashes, its name
// and, after "=", its value; a long option whose value is required and not given with
// "=" takes next as its value, the argument after the token (null when there
// is none, and always for the environment). An error in the token ends the
// process.
TokenUse scanOptionToken(const char* token, OptionSource source, const char* next = nullptr);

// Applies the tokens of the option environment variable, left to right, up
// to one that ends the run; returns OPTIONS or that ending.
TokenUse scanEnvironment();

// Reads the number of a /N escape at text as the standard conversion of an
// unsigned long with base 0 does: white space and a sign may lead; "0x" or
// "0X" begins a hexadecimal number when a hexadecimal digit follows, another
// leading "0" an octal one, else it is decimal; a value beyond 32 bits is
// the largest 32-bit value. Returns the end of the number, or text itself
// when no number stands there.
const char* scanEscapeValue(const char* text, uint32_t* value);
