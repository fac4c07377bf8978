// The loopback TCP sockets behind the debug link (link.h, listen.h): BSD sockets on
// Linux (socket_posix.cpp), Winsock on Windows (socket_win32.cpp). Only the platform
// layer includes this header.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::sys {

using Socket = std::intptr_t;
constexpr Socket kNoSocket = -1;

// A TCP socket, not inherited by child processes; kNoSocket on failure.
Socket OpenTcpSocket(bool nonBlocking);
void CloseSocket(Socket s);

enum class ConnectState { Up, Pending, Down };
// Starts a connection to 127.0.0.1:port with small writes sent at once (no Nagle).
ConnectState ConnectLoopback(Socket s, std::uint16_t port);
// The outcome of a pending connection once it is writable: 0 when it is up.
int PendingError(Socket s);

// Waits up to timeoutMs (< 0: forever) until s can be written (or read); true when it can.
bool WaitWritable(Socket s, int timeoutMs);
bool WaitReadable(Socket s, int timeoutMs);

// Bytes written; 0 when the socket would block; -1 when the connection failed.
std::ptrdiff_t SendSome(Socket s, const char* data, std::size_t size);
// Bytes read; 0 when the peer closed; -1 on failure.
std::ptrdiff_t ReceiveSome(Socket s, char* data, std::size_t size);

// Binds s to 127.0.0.1:port (0: any free port) and listens; bound is the port it got.
bool ListenLoopback(Socket s, std::uint16_t port, std::uint16_t& bound);
Socket AcceptPeer(Socket listener);

}  // namespace platform::sys
