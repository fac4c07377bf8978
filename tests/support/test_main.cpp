// main() of every test program: makes the build's program folder and the source tree
// known to tests (ORVANE_TEST_BIN, ORVANE_SOURCE_DIR), keeps dialogs off and does the
// isolated work of a second start.
#include <gtest/gtest.h>

#include <optional>

#include "platform/dialog.h"
#include "platform/isolate.h"
#include "support/env.h"

int main(int argc, char** argv) {
  // Tests of isolated work may start this program again to do it.
  if (std::optional<int> status = platform::RunAsIsolatedChild(argc, argv)) return *status;
  SetEnv("ORVANE_TEST_BIN", ORVANE_TEST_BIN_DIR, false);
  SetEnv("ORVANE_SOURCE_DIR", ORVANE_SOURCE_TREE, false);
  SetEnv("ORVANE_NO_DIALOGS", "1", false);
  // Reports go to standard error: a message box would wait for a click on any display.
  platform::SetDialogMode(platform::DialogMode::Stderr);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
