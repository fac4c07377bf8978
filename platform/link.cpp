#include "platform/link.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <poll.h>

namespace platform {
namespace {
// Queued bytes that make Send write at once instead of waiting for the next Pump.
constexpr std::size_t kBatchBytes = 64 * 1024;
}

LinkSocket::~LinkSocket() {
  if (fd_ >= 0) {
    Flush(500);
    ::close(fd_);
  }
}

void LinkSocket::Flush(int timeoutMs) {
  // A listening monitor should get the last messages of a run that ends at once; a
  // missing one was refused at connect, so this only waits on a live but slow reader.
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    Pump();
    if (QueuedBytes() == 0 || state_ == State::Down || state_ == State::Idle) return;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, 10);
  }
}

void LinkSocket::Connect(std::uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    state_ = State::Down;
    return;
  }
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int r = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  if (r == 0)
    state_ = State::Up;
  else if (errno == EINPROGRESS)
    state_ = State::Pending;
  else
    state_ = State::Down;
  if (state_ == State::Pending) CheckPending();
}

void LinkSocket::CheckPending() {
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) return;
  int err = 0;
  socklen_t len = sizeof err;
  ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
  state_ = err == 0 ? State::Up : State::Down;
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
    ssize_t w = ::send(fd_, out_.data() + sent_, out_.size() - sent_, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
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
