// Set-up of the type file tests: a scratch game root, the loads' messages collected with
// their captions, and stand-in lookups for the names other subsystems own.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_root.h"
#include "world/data_links.h"

namespace world_test {

struct Message {
  std::string caption;
  std::string text;
  friend bool operator==(const Message&, const Message&) = default;
  friend void PrintTo(const Message& m, std::ostream* os) { *os << "[" << m.caption << "] " << m.text; }
};

// Loaded elsewhere: 3D objects "ship", "tower"; 2D animations "boom", "flash";
// stripes "smoke"; sounds "bang.wav", "hum.wav".
class DataFiles : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Write(const std::string& relative, const std::string& text) const { root.Write(relative, text); }

  static std::vector<Message>& Messages();  // data file messages since SetUp
  static std::vector<std::string>& Others();  // every other report since SetUp

  TempRoot root;
  world::DataLinks previousLinks;
};

}  // namespace world_test
