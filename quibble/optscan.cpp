// Option scanning: one token of the command line or of the environment.
#include <cctype>

#include "options.h"
#include "swenvs.h"
#include "sysdep.h"

int scanOptionToken(const char* token, int fromEnv) {
  if (!sys_isoptionstart(token[0])) return 0;
  const char* source = fromEnv ? "environment variable HVR_QUIBBLE" : "command line";
  for (const char* cursor = token + 1; *cursor != '\0'; ++cursor) {
    char c = static_cast<char>(toupper(static_cast<unsigned char>(*cursor)));
    switch (c) {
      case '/':
      case '-':
        break;
      case 'D':
        hvr_debugopen(&cursor);
        op.debug = 1;
        break;
      case 'Q':
        if (toupper(static_cast<unsigned char>(cursor[1])) == 'Q') {
          op.quiet = 2;
          ++cursor;
        } else if (isdigit(static_cast<unsigned char>(cursor[1]))) {
          op.quiet = hvr_optvalue(&cursor, 0, 3, "Q", token, source);
        } else {
          op.quiet = op.quiet == 0 ? 1 : 0;
        }
        hvr_setquiet(op.quiet);
        break;
      case 'Z':
        setDefaultOptions();
        break;
      default:
        hvr_failure(KIND_USER, EXIT_USERERROR, "invalid option '%c' in '%s' in %s", *cursor,
                    token, source);
    }
  }
  return 1;
}
