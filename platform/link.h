// A non-blocking TCP client that only sends: the debug link to a local monitor.
#pragma once
#include <cstdint>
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
  // Queues bytes as one unit; they leave with the next Pump (or at once when a batch has
  // filled up), many messages to one send call. The queue is bounded whatever the
  // monitor does: a message that does not fit is dropped and counted, and once the
  // queue has drained a message tells the monitor how many were lost. A refused or
  // dropped connection drops everything.
  void Send(std::string_view bytes);
  // Writes what the socket takes now; never blocks.
  void Pump();
  // Waits up to timeoutMs for the queue to leave a live connection (used at exit).
  void Flush(int timeoutMs);
  bool Connected() const { return state_ == State::Up; }
  std::size_t QueuedBytes() const { return out_.size() - sent_; }
  // Messages dropped since the last drop notice went out.
  std::size_t Dropped() const { return dropped_; }
  // send() calls made so far.
  std::size_t SendCalls() const { return sendCalls_; }

  static constexpr std::size_t kMaxQueuedBytes = 1 << 20;

 private:
  enum class State { Idle, Pending, Up, Down };
  void CheckPending();
  bool WriteSome();

  std::intptr_t socket_ = -1;  // the system's socket, -1 when none
  State state_ = State::Idle;
  void Clear();

  std::string out_;        // queued messages back to back
  std::size_t sent_ = 0;   // bytes of out_ already written
  std::size_t dropped_ = 0;
  std::size_t sendCalls_ = 0;
};

}  // namespace platform
