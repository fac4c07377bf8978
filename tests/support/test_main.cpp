// main() of every test program: makes the build's program folder and the source tree
// known to tests (ORVANE_TEST_BIN, ORVANE_SOURCE_DIR), keeps dialogs off and does the
// isolated work of a second start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/isolate.h"

int main(int argc, char** argv) {
  // Tests of isolated work may start this program again to do it.
  if (std::optional<int> status = platform::RunAsIsolatedChild(argc, argv)) return *status;
  setenv("ORVANE_TEST_BIN", ORVANE_TEST_BIN_DIR, 0);
  setenv("ORVANE_SOURCE_DIR", ORVANE_SOURCE_TREE, 0);
  setenv("ORVANE_NO_DIALOGS", "1", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
