// The exit routine of the message layer: how fatal errors end the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "swenvs.h"

namespace {

struct Ended {
  int code;
};

void throwCode(int code) { throw Ended{code}; }
void returnAtOnce(int) {}

std::vector<std::string> seen;

bool record(const char* token, void*) {
  seen.push_back(token);
  if (std::string(token) == "-X") hvr_failure(KIND_USER, EXIT_USERERROR, "bad %s", token);
  return true;
}

// putenv may keep the very buffer it is given, so each value has its own.
char firstValue[] = "HVR_QUIBBLE=-Q -X -B";
char secondValue[] = "HVR_QUIBBLE=-I -E";

TEST(ExitRoutine, AReplacementThatThrowsLeavesTheScanWhereTheErrorStood) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  putenv(firstValue);
  hvr_setexit(throwCode);
  int code = -1;
  try {
    hvr_envoptions(record, nullptr);
  } catch (const Ended& ended) {
    code = ended.code;
  }
  EXPECT_EQ(code, EXIT_USERERROR);
  EXPECT_EQ(seen, (std::vector<std::string>{"-Q", "-X"}));

  // The next scan starts afresh on the new value.
  seen.clear();
  putenv(secondValue);
  hvr_envoptions(record, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"-I", "-E"}));
  hvr_setexit(nullptr);
}

TEST(ExitRoutineDeathTest, TheProcessEndsWithTheCodeEvenWhenTheRoutineReturns) {
  hvr_setprogram("quibble", "5.13", "HVR_QUIBBLE", "");
  EXPECT_EXIT(
      {
        hvr_setexit(returnAtOnce);
        hvr_failure(KIND_USER, EXIT_USERERROR, "%s", "stop");
      },
      testing::ExitedWithCode(EXIT_USERERROR), "user alert: stop");
  EXPECT_EXIT(
      {
        hvr_setexit(nullptr);
        hvr_nomem("swenvs", 1, "%s", "none left");
      },
      testing::ExitedWithCode(EXIT_NOMEM), "none left");
}

}  // namespace
