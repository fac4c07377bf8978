// A blocking TCP listener on the loopback address: the receiving end of the debug link,
// used by the monitor tool and by tests that watch a running game.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class LinkListener {
 public:
  LinkListener() = default;
  ~LinkListener();
  LinkListener(const LinkListener&) = delete;
  LinkListener& operator=(const LinkListener&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port, see Port()). False on failure.
  bool Listen(std::uint16_t port);
  std::uint16_t Port() const { return port_; }
  // Waits for the next connection, closing the previous one; timeoutMs < 0 waits forever.
  bool Accept(int timeoutMs = -1);
  // Appends the next bytes to out (replacing its content); false when the peer closed
  // or timeoutMs passed without data.
  bool Receive(std::string& out, int timeoutMs = -1);

 private:
  std::intptr_t listener_ = -1;  // the system's sockets, -1 when none
  std::intptr_t peer_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace platform
