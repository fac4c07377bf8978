// Loopback TCP on Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/socket_sys.h"

namespace platform::sys {
namespace {

// Socket holds the SOCKET value unchanged, and kNoSocket stands for none.
SOCKET Handle(Socket s) { return static_cast<SOCKET>(s); }

// Winsock is started once, for the life of the process.
bool Started() {
  // A function-local static is constructed once, even with concurrent first callers, and destroyed
  // at process exit. WSACleanup runs only if WSAStartup succeeded.
  struct Holder {
    bool ok = false;
    Holder() {
      WSADATA data;
      // Requests Winsock version 2.2.
      ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~Holder() {
      if (ok) WSACleanup();
    }
  };
  static const Holder holder;
  return holder.ok;
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

bool Wait(Socket s, short events, int timeoutMs) {
  WSAPOLLFD p{Handle(s), events, 0};
  return WSAPoll(&p, 1, timeoutMs) > 0;
}

}  // namespace

Socket OpenTcpSocket(bool nonBlocking) {
  if (!Started()) return kNoSocket;
  // WSA_FLAG_NO_HANDLE_INHERIT keeps child processes from inheriting the socket, matching
  // SOCK_CLOEXEC on POSIX.
  SOCKET h = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (h == INVALID_SOCKET) return kNoSocket;
  u_long mode = nonBlocking ? 1 : 0;
  // FIONBIO with 1 makes the socket non-blocking, and with 0 blocking.
  ioctlsocket(h, FIONBIO, &mode);
  return static_cast<Socket>(h);
}

void CloseSocket(Socket s) {
  if (s != kNoSocket) closesocket(Handle(s));
}

ConnectState ConnectLoopback(Socket s, std::uint16_t port) {
  BOOL one = TRUE;
  setsockopt(Handle(s), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  sockaddr_in addr = Loopback(port);
  if (connect(Handle(s), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return ConnectState::Up;
  // Winsock reports an unfinished non-blocking connect as WSAEWOULDBLOCK where POSIX uses
  // EINPROGRESS. Both map to Pending.
  return WSAGetLastError() == WSAEWOULDBLOCK ? ConnectState::Pending : ConnectState::Down;
}

int PendingError(Socket s) {
  int err = 0;
  int len = sizeof err;
  // The buffer length is an int here, where POSIX uses socklen_t.
  if (getsockopt(Handle(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0) return WSAGetLastError();
  return err;
}

// WSAPoll uses the normal-data flags. POLLWRNORM and POLLRDNORM take the place of POLLOUT and
// POLLIN.
bool WaitWritable(Socket s, int timeoutMs) { return Wait(s, POLLWRNORM, timeoutMs); }
bool WaitReadable(Socket s, int timeoutMs) { return Wait(s, POLLRDNORM, timeoutMs); }

std::ptrdiff_t SendSome(Socket s, const char* data, std::size_t size) {
  // Winsock raises no signal on a closed peer, so no flag is needed, unlike MSG_NOSIGNAL on POSIX.
  int w = send(Handle(s), data, int(size), 0);
  if (w != SOCKET_ERROR) return w;
  return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
}

std::ptrdiff_t ReceiveSome(Socket s, char* data, std::size_t size) {
  int n = recv(Handle(s), data, int(size), 0);
  // 0 still means the peer closed. Every Winsock error is reported as -1.
  return n == SOCKET_ERROR ? -1 : n;
}

bool ListenLoopback(Socket s, std::uint16_t port, std::uint16_t& bound) {
  // No SO_REUSEADDR: on Windows it lets another program take the port from us.
  BOOL one = TRUE;
  // SO_EXCLUSIVEADDRUSE makes a second bind to this port fail while the listener holds it.
  setsockopt(Handle(s), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&one), sizeof one);
  sockaddr_in addr = Loopback(port);
  if (bind(Handle(s), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
  if (listen(Handle(s), 4) != 0) return false;
  int len = sizeof addr;
  // Reads back the port chosen when port 0 was requested.
  getsockname(Handle(s), reinterpret_cast<sockaddr*>(&addr), &len);
  bound = ntohs(addr.sin_port);
  return true;
}

Socket AcceptPeer(Socket listener) {
  SOCKET h = accept(Handle(listener), nullptr, nullptr);
  return h == INVALID_SOCKET ? kNoSocket : static_cast<Socket>(h);
}

}  // namespace platform::sys
