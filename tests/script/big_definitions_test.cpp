// A constants file of millions of legal lines is read one line at a time: its size costs
// time, never memory that grows with it.
#include <gtest/gtest.h>

#include <string>

#include "shell/paths.h"
#include "script/constants_file.h"
#include "script/expr/constants.h"
#include "script_env.h"
#include "support/alloc_count.h"
#include "support/temp_root.h"

namespace {

TEST(ConstantsFile, MillionsOfLinesAreReadInBoundedMemory) {
  if (!alloc_count::Counting()) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  TempRoot root;
  std::string text = "[defs]\n";
  for (int i = 0; i < 500000; ++i) text += "// a comment too long to be stored inline\n\n";
  text += "LateConstant=5\n";
  root.Write("Global/Definitions.txt", text);
  paths::SetGameRoot(root.Path());
  long before = alloc_count::Allocations();
  script::ReadConstantsFile();
  long used = alloc_count::Allocations() - before;
  paths::SetGameRoot(script_test::Root());
  EXPECT_LT(used, 100);  // the buffer, one line, the one constant: not one per line
  const TExprConstant* c = expr::FindConstant("lateconstant");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->number, 5.0f);
}

}  // namespace
