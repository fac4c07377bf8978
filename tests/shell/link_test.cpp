#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/report.h"
#include "platform/link.h"
#include "platform/listen.h"
#include "support/env.h"

namespace {

std::string ReceiveAll(platform::LinkListener& l) {
  std::string all, chunk;
  while (l.Receive(chunk, 2000)) all += chunk;
  return all;
}

TEST(DebugLink, MessagesQueuedWhilePendingArriveInOrder) {
  platform::LinkListener listener;
  ASSERT_TRUE(listener.Listen(0));
  {
    platform::LinkSocket s;
    s.Connect(listener.Port());
    s.Send("one~");
    s.Send("\xCE\xC4~");  // GBK bytes leave unchanged
    ASSERT_TRUE(listener.Accept(2000));
    s.Send("three~");
  }  // closing flushes
  EXPECT_EQ(ReceiveAll(listener), "one~\xCE\xC4~three~");
}

TEST(DebugLink, NoMonitorNeverBlocks) {
  std::uint16_t port = 0;
  {
    platform::LinkListener probe;
    ASSERT_TRUE(probe.Listen(0));
    port = probe.Port();
  }  // nobody listens there now
  platform::LinkSocket s;
  s.Connect(port);
  for (int i = 0; i < 1000; ++i) s.Send("message~");
  EXPECT_FALSE(s.Connected());
}

TEST(DebugLink, ReportsGoToTheLinkWithTilde) {
  platform::LinkListener listener;
  ASSERT_TRUE(listener.Listen(0));
  SetEnv("ORVANE_LINK_PORT", std::to_string(listener.Port()));
  report::OpenLink();
  report::GlobalMessage("g");
  report::Warning("Mgr", "w");
  report::ListError("A", "B", "ArrayList Index Out Of Bounds");
  report::LinkMessage("speed,2.500000,");
  ASSERT_TRUE(listener.Accept(2000));
  report::CloseLink();
  EXPECT_EQ(ReceiveAll(listener), "g~warning:w~ArrayList Index Out Of Bounds~speed,2.500000,~");
}

// A monitor that accepts and never reads: the queue stays bounded in every state (also
// while a message is half written), and once the monitor reads again it learns how many
// messages were lost.
// A link whose monitor has accepted the connection.
class ConnectedLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(listener.Listen(0));
    s.Connect(listener.Port());
    ASSERT_TRUE(listener.Accept(2000));
  }
  platform::LinkListener listener;
  platform::LinkSocket s;
};

TEST_F(ConnectedLink, StalledMonitorKeepsTheQueueBounded) {
  const std::string message = std::string(70, 'm') + "~";
  const int total = 300000;  // 21 MB, far more than the socket buffers hold
  std::size_t most = 0;
  for (int i = 0; i < total; ++i) {
    s.Send(message);
    if (i % 100 == 0) s.Pump();
    most = std::max(most, s.QueuedBytes());
  }
  EXPECT_LE(most, platform::LinkSocket::kMaxQueuedBytes);
  std::size_t dropped = s.Dropped();
  EXPECT_GT(dropped, 0u);
  // The monitor reads again: everything queued arrives, then the count of the lost.
  std::string all, chunk;
  while (all.find("dropped~") == std::string::npos && listener.Receive(chunk, 2000)) {
    all += chunk;
    s.Pump();
  }
  std::size_t arrived = 0;
  for (std::size_t p = all.find(message); p != std::string::npos; p = all.find(message, p + message.size())) ++arrived;
  EXPECT_EQ(arrived + dropped, static_cast<std::size_t>(total));
  EXPECT_NE(all.find("debug link: " + std::to_string(dropped) + " messages dropped~"), std::string::npos);
  EXPECT_EQ(s.Dropped(), 0u);
}

// The messages of one step leave in a few large writes, not one system call each.
TEST_F(ConnectedLink, ManyMessagesLeaveInFewWrites) {
  s.Pump();
  std::size_t before = s.SendCalls();
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    std::string m = "msg" + std::to_string(i) + "~";
    s.Send(m);
    expected += m;
  }
  s.Pump();
  std::string all, chunk;
  while (all.size() < expected.size() && listener.Receive(chunk, 2000)) {
    all += chunk;
    s.Pump();
  }
  EXPECT_EQ(all, expected);
  EXPECT_LT(s.SendCalls() - before, 100u);
}

}  // namespace
