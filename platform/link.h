// A non-blocking TCP client that only sends: the debug link to a local monitor.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace platform {

class LinkSocket {
 public:
  LinkSocket() = default;
  ~LinkSocket();
  LinkSocket(const LinkSocket&) = delete;
  LinkSocket& operator=(const LinkSocket&) = delete;

  // Starts a connection to 127.0.0.1:port and returns at once.
  void Connect(std::uint16_t port);
  // Sends bytes as one unit. While the connection is pending they are queued (bounded);
  // once it is up the queue is flushed first. A refused or dropped connection drops them.
  void Send(std::string_view bytes);
  // Flushes what the socket takes now; never blocks.
  void Pump();
  // Waits up to timeoutMs for the queue to leave a live connection (used at exit).
  void Flush(int timeoutMs);
  bool Connected() const { return state_ == State::Up; }

 private:
  enum class State { Idle, Pending, Up, Down };
  void CheckPending();
  bool WriteSome();

  int fd_ = -1;
  State state_ = State::Idle;
  std::deque<std::string> queue_;
  std::size_t queuedBytes_ = 0;
  std::size_t headSent_ = 0;  // bytes of queue_.front() already written
};

}  // namespace platform
