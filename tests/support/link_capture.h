// Listens on the debug link like a monitor for the reports one test makes in-process.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform { class LinkListener; }

class LinkCapture {
 public:
  LinkCapture();   // opens the link to a fresh listener
  ~LinkCapture();  // closes the link
  LinkCapture(const LinkCapture&) = delete;
  LinkCapture& operator=(const LinkCapture&) = delete;

  // Closes the link and returns every message sent since construction, "~" removed.
  std::vector<std::string> Messages();

 private:
  std::unique_ptr<platform::LinkListener> listener_;
};
