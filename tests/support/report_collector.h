// Collects the reports one test makes in-process: while it lives it is the report sink
// (shell/report.h), so nothing goes to boxes, standard error or the link.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/report.h"

class ReportCollector {
 public:
  ReportCollector() : previous_(report::SetSink(&Collect)) { active_ = this; }
  ~ReportCollector() {
    report::SetSink(previous_);
    active_ = nullptr;
  }
  ReportCollector(const ReportCollector&) = delete;
  ReportCollector& operator=(const ReportCollector&) = delete;

  int CountLinks(std::string_view text) const {
    int n = 0;
    for (const auto& l : links) n += l == text;
    return n;
  }

  std::vector<std::string> links;  // link-only messages
  std::vector<std::string> boxes;  // message boxes

 private:
  static void Collect(report::Kind kind, std::string_view text) {
    if (!active_) return;
    (kind == report::Kind::Link ? active_->links : active_->boxes).emplace_back(text);
  }
  static inline ReportCollector* active_ = nullptr;
  report::Sink previous_;
};
