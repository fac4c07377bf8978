// main() of every test program: makes the build's program folder and the source tree
// known to tests (ORVANE_TEST_BIN, ORVANE_SOURCE_DIR) and keeps dialogs off.
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "support/env.h"

int main(int argc, char** argv) {
  SetEnv("ORVANE_TEST_BIN", ORVANE_TEST_BIN_DIR, false);
  SetEnv("ORVANE_SOURCE_DIR", ORVANE_SOURCE_TREE, false);
  SetEnv("ORVANE_NO_DIALOGS", "1", false);
  // Reports go to standard error: a message box would wait for a click on any display.
  platform::SetDialogMode(platform::DialogMode::Stderr);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
