// The usage text.
#include "options.h"
#include "swenvs.h"

void showUsage() {
  setDefaultOptions();
  hvr_logo(nullptr);
}
