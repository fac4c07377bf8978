/*
 * Receives the debug link over blocking loopback sockets. Listen binds once and stores the port
 * actually bound. Accept closes any earlier peer before waiting, so only one peer is held at a
 * time. Receive returns at most 4096 bytes per call.
 */
#include "platform/listen.h"

#include "platform/socket_sys.h"

namespace platform {

LinkListener::~LinkListener() {
  sys::CloseSocket(peer_);
  sys::CloseSocket(listener_);
}

bool LinkListener::Listen(std::uint16_t port) {
  listener_ = sys::OpenTcpSocket(false);
  return listener_ != sys::kNoSocket && sys::ListenLoopback(listener_, port, port_);
}

bool LinkListener::Accept(int timeoutMs) {
  sys::CloseSocket(peer_);
  peer_ = sys::kNoSocket;
  if (listener_ == sys::kNoSocket || !sys::WaitReadable(listener_, timeoutMs)) return false;
  peer_ = sys::AcceptPeer(listener_);
  return peer_ != sys::kNoSocket;
}

bool LinkListener::Receive(std::string& out, int timeoutMs) {
  out.clear();
  if (peer_ == sys::kNoSocket || !sys::WaitReadable(peer_, timeoutMs)) return false;
  char buf[4096];
  std::ptrdiff_t n = sys::ReceiveSome(peer_, buf, sizeof buf);
  // Both a closed peer (0) and a failure (-1) return false with out left empty.
  if (n <= 0) return false;
  out.assign(buf, static_cast<std::size_t>(n));
  return true;
}

}  // namespace platform
