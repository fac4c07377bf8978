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
// Messages kept while the monitor connection is pending; older ones are dropped first.
constexpr std::size_t kMaxQueuedBytes = 1 << 20;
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
    if (queue_.empty() || state_ == State::Down || state_ == State::Idle) return;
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
  if (state_ == State::Down) {
    queue_.clear();
    queuedBytes_ = 0;
  }
}

bool LinkSocket::WriteSome() {
  while (!queue_.empty()) {
    const std::string& m = queue_.front();
    ssize_t w = ::send(fd_, m.data() + headSent_, m.size() - headSent_, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      state_ = State::Down;  // monitor went away; the game goes on without it
      queue_.clear();
      queuedBytes_ = 0;
      return false;
    }
    headSent_ += static_cast<std::size_t>(w);
    if (headSent_ == m.size()) {
      queuedBytes_ -= m.size();
      queue_.pop_front();
      headSent_ = 0;
    }
  }
  return true;
}

void LinkSocket::Pump() {
  if (state_ == State::Pending) CheckPending();
  if (state_ == State::Up) WriteSome();
}

void LinkSocket::Send(std::string_view bytes) {
  if (state_ == State::Idle || state_ == State::Down) return;
  queue_.emplace_back(bytes);
  queuedBytes_ += bytes.size();
  // Bound the queue; never drop the message whose head is partly sent.
  while (queuedBytes_ > kMaxQueuedBytes && queue_.size() > 1 && headSent_ == 0) {
    queuedBytes_ -= queue_.front().size();
    queue_.pop_front();
  }
  Pump();
}

}  // namespace platform
