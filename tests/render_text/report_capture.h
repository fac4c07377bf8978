// Captures the message boxes raised while it lives: boxes go to standard error as
// "[caption] text" (UTF-8) lines and are collected for inspection.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/dialog.h"

class ReportCapture {
 public:
  ReportCapture() {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    testing::internal::CaptureStderr();
  }
  ~ReportCapture() {
    if (!taken_) testing::internal::GetCapturedStderr();
  }
  std::string Take() {
    taken_ = true;
    return testing::internal::GetCapturedStderr();
  }

 private:
  bool taken_ = false;
};
