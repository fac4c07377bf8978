/*
 * Sets ORVANE_LINK_PORT to a listener's free port so that report::OpenLink connects there.
 * Messages then accepts that connection, closes the sending side, reads until a receive fails and
 * splits what arrived at each '~'.
 */
#include "support/link_capture.h"

#include <cstdlib>

#include "platform/listen.h"
#include "shell/report.h"

LinkCapture::LinkCapture() : listener_(std::make_unique<platform::LinkListener>()) {
  // If no port can be had, the variable is left alone and the link is not opened, so Messages
  // finds no connection and returns nothing.
  if (!listener_->Listen(0)) return;
  setenv("ORVANE_LINK_PORT", std::to_string(listener_->Port()).c_str(), 1);
  report::OpenLink();
}

LinkCapture::~LinkCapture() { report::CloseLink(); }

std::vector<std::string> LinkCapture::Messages() {
  bool accepted = listener_->Accept(2000);
  report::CloseLink();
  std::string all, chunk;
  while (accepted && listener_->Receive(chunk, 2000)) all += chunk;
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] != '~') continue;
    out.push_back(all.substr(start, i - start));
    // Any text after the last '~' is not returned.
    start = i + 1;
  }
  return out;
}
