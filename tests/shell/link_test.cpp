#include <gtest/gtest.h>

#include <string>

#include "shell/report.h"
#include "platform/link.h"
#include "platform/listen.h"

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
  setenv("ORVANE_LINK_PORT", std::to_string(listener.Port()).c_str(), 1);
  report::OpenLink();
  report::GlobalMessage("g");
  report::Warning("Mgr", "w");
  report::ListError("A", "B", "ArrayList Index Out Of Bounds");
  report::LinkMessage("speed,2.500000,");
  ASSERT_TRUE(listener.Accept(2000));
  report::CloseLink();
  EXPECT_EQ(ReceiveAll(listener), "g~warning:w~ArrayList Index Out Of Bounds~speed,2.500000,~");
}

}  // namespace
