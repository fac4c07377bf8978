// Loopback TCP on BSD sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/socket_sys.h"

namespace platform::sys {
namespace {

int Fd(Socket s) { return static_cast<int>(s); }

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

// Retries when a signal interrupts poll, so a signal is not taken as a timeout. Each retry starts
// the full timeout again.
bool Wait(Socket s, short events, int timeoutMs) {
  pollfd p{Fd(s), events, 0};
  int r;
  do r = ::poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

}  // namespace

Socket OpenTcpSocket(bool nonBlocking) {
  // The close-on-exec and non-blocking flags are set atomically at creation on Linux.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  return fd < 0 ? kNoSocket : fd;
}

void CloseSocket(Socket s) {
  if (s != kNoSocket) ::close(Fd(s));
}

ConnectState ConnectLoopback(Socket s, std::uint16_t port) {
  int one = 1;
  ::setsockopt(Fd(s), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in addr = Loopback(port);
  if (::connect(Fd(s), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return ConnectState::Up;
  // A non-blocking connect that has not finished reports EINPROGRESS. PendingError gives the
  // outcome later.
  return errno == EINPROGRESS ? ConnectState::Pending : ConnectState::Down;
}

int PendingError(Socket s) {
  int err = 0;
  socklen_t len = sizeof err;
  // SO_ERROR holds the result of the pending connect. A failure of getsockopt itself is reported
  // through errno instead.
  if (::getsockopt(Fd(s), SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
  return err;
}

bool WaitWritable(Socket s, int timeoutMs) { return Wait(s, POLLOUT, timeoutMs); }
bool WaitReadable(Socket s, int timeoutMs) { return Wait(s, POLLIN, timeoutMs); }

std::ptrdiff_t SendSome(Socket s, const char* data, std::size_t size) {
  for (;;) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE,
    // which would end the process by default.
    ssize_t w = ::send(Fd(s), data, size, MSG_NOSIGNAL);
    if (w >= 0) return w;
    if (errno == EINTR) continue;
    // A full send buffer maps to 0, which WriteSome takes as "try again on the next Pump".
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  }
}

std::ptrdiff_t ReceiveSome(Socket s, char* data, std::size_t size) {
  ssize_t n;
  do n = ::recv(Fd(s), data, size, 0);
  while (n < 0 && errno == EINTR);
  return n;
}

bool ListenLoopback(Socket s, std::uint16_t port, std::uint16_t& bound) {
  int one = 1;
  ::setsockopt(Fd(s), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr = Loopback(port);
  if (::bind(Fd(s), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  if (::listen(Fd(s), 4) != 0) return false;
  socklen_t len = sizeof addr;
  ::getsockname(Fd(s), reinterpret_cast<sockaddr*>(&addr), &len);
  // For port 0, getsockname reports the port the system picked.
  bound = ntohs(addr.sin_port);
  return true;
}

Socket AcceptPeer(Socket listener) {
  int fd = ::accept4(Fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
  return fd < 0 ? kNoSocket : fd;
}

}  // namespace platform::sys
