/*
 * Backs the type file tests with a scratch game root and fixed name lookups for names other
 * subsystems own. Two sinks collect data file messages with their captions, and every other
 * report, into two static lists. SetUp clears both lists and keeps the previous data links, so
 * TearDown can remove the sinks and restore those links.
 */
#include "world/data_fixture.h"

#include <set>

#include "shell/paths.h"
#include "shell/report.h"
#include "world/data_files.h"

namespace world_test {
namespace {

bool In(const std::set<std::string, std::less<>>& names, std::string_view name) {
  return names.contains(name);
}
bool Object3D(std::string_view n) { return In({"ship", "tower"}, n); }
bool Animation(std::string_view n) { return In({"boom", "flash"}, n); }
bool Stripe(std::string_view n) { return In({"smoke"}, n); }
bool Sound(std::string_view n) { return In({"bang.wav", "hum.wav"}, n); }

}  // namespace

std::vector<Message>& DataFiles::Messages() {
  // Function-local static, so the capture-less sink lambdas reach it without the fixture.
  static std::vector<Message> messages;
  return messages;
}

std::vector<std::string>& DataFiles::Others() {
  static std::vector<std::string> others;
  return others;
}

void DataFiles::SetUp() {
  Messages().clear();
  Others().clear();
  paths::SetGameRoot(root.Path());
  previousLinks = world::SetDataLinks({&Object3D, &Animation, &Stripe, &Sound});
  world::SetDataFileSink([](std::string_view caption, std::string_view text) {
    Messages().push_back({std::string(caption), std::string(text)});
  });
  report::SetSink([](report::Kind, std::string_view text) { Others().emplace_back(text); });
}

void DataFiles::TearDown() {
  report::SetSink(nullptr);
  world::SetDataFileSink(nullptr);
  world::SetDataLinks(previousLinks);
}

}  // namespace world_test
