#include "jobcount.h"

int cappedJobCount(int requested) {
  int n = processorCount();
  return requested < n ? requested : n;
}
