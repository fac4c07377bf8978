// Modal message boxes.
#pragma once
#include <string_view>

namespace platform {

enum class DialogMode {
  Window,  // a modal box that waits for OK
  Stderr,  // caption and text written to standard error in UTF-8 (--no-dialogs, headless)
};
void SetDialogMode(DialogMode mode);
DialogMode GetDialogMode();

// Shows a GBK text with a GBK caption; returns when the user closed it.
void ShowMessageBox(std::string_view text, std::string_view caption);

}  // namespace platform
