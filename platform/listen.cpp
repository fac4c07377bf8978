#include "platform/listen.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {
bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r > 0;
}
}  // namespace

LinkListener::~LinkListener() {
  if (peerFd_ >= 0) ::close(peerFd_);
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool LinkListener::Listen(std::uint16_t port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  if (::listen(listenFd_, 4) != 0) return false;
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  return true;
}

bool LinkListener::Accept(int timeoutMs) {
  if (peerFd_ >= 0) {
    ::close(peerFd_);
    peerFd_ = -1;
  }
  if (listenFd_ < 0 || !WaitReadable(listenFd_, timeoutMs)) return false;
  peerFd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  return peerFd_ >= 0;
}

bool LinkListener::Receive(std::string& out, int timeoutMs) {
  out.clear();
  if (peerFd_ < 0 || !WaitReadable(peerFd_, timeoutMs)) return false;
  char buf[4096];
  ssize_t n;
  do n = ::recv(peerFd_, buf, sizeof buf, 0);
  while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  out.assign(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace platform
