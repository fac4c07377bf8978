#include "platform/link.h"

#include "platform/socket_sys.h"

namespace platform {
namespace {
// Queued bytes that make Send write at once instead of waiting for the next Pump.
constexpr std::size_t kBatchBytes = 64 * 1024;
}

LinkSocket::~LinkSocket() {
  if (socket_ != sys::kNoSocket) {
    Flush(500);
    sys::CloseSocket(socket_);
  }
}

void LinkSocket::Flush(int timeoutMs) {
  // A listening monitor should get the last messages of a run that ends at once; a
  // missing one was refused at connect, so this only waits on a live but slow reader.
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    Pump();
    if (QueuedBytes() == 0 || state_ == State::Down || state_ == State::Idle) return;
    sys::WaitWritable(socket_, 10);
  }
}

void LinkSocket::Connect(std::uint16_t port) {
  socket_ = sys::OpenTcpSocket(true);
  if (socket_ == sys::kNoSocket) {
    state_ = State::Down;
    return;
  }
  switch (sys::ConnectLoopback(socket_, port)) {
    case sys::ConnectState::Up: state_ = State::Up; break;
    case sys::ConnectState::Pending: state_ = State::Pending; break;
    case sys::ConnectState::Down: state_ = State::Down; break;
  }
  if (state_ == State::Pending) CheckPending();
}

void LinkSocket::CheckPending() {
  if (!sys::WaitWritable(socket_, 0)) return;
  state_ = sys::PendingError(socket_) == 0 ? State::Up : State::Down;
  if (state_ == State::Down) Clear();
}

void LinkSocket::Clear() {
  out_ = std::string();
  sent_ = 0;
  dropped_ = 0;
}

bool LinkSocket::WriteSome() {
  while (sent_ < out_.size()) {
    ++sendCalls_;
    std::ptrdiff_t w = sys::SendSome(socket_, out_.data() + sent_, out_.size() - sent_);
    if (w == 0) break;  // the socket takes no more now
    if (w < 0) {
      state_ = State::Down;  // monitor went away; the game goes on without it
      Clear();
      return false;
    }
    sent_ += static_cast<std::size_t>(w);
  }
  if (sent_ == out_.size()) {
    out_.clear();
    sent_ = 0;
  } else if (sent_ >= kBatchBytes && sent_ * 2 >= out_.size()) {
    out_.erase(0, sent_);  // keep the buffer from creeping forward
    sent_ = 0;
  }
  return true;
}

void LinkSocket::Pump() {
  if (state_ == State::Pending) CheckPending();
  if (state_ != State::Up) return;
  if (!WriteSome()) return;
  if (QueuedBytes() == 0 && dropped_ > 0) {
    out_ = "debug link: " + std::to_string(dropped_) + " messages dropped~";
    dropped_ = 0;
    WriteSome();
  }
}

void LinkSocket::Send(std::string_view bytes) {
  if (state_ == State::Idle || state_ == State::Down) return;
  // The newest message is the one dropped: the oldest may be partly sent already.
  if (QueuedBytes() + bytes.size() > kMaxQueuedBytes) {
    ++dropped_;
    return;
  }
  out_.append(bytes);
  if (QueuedBytes() >= kBatchBytes) Pump();
}

}  // namespace platform
