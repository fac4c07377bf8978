// The meaning and usual cause of each engine message: one table, written in
// tools/errors_doc/explanations.txt and compiled into the engine, read by the script
// check's hints and by orvane-errors-doc (docs/errors.md).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace script {

struct MessageExplanation {
  std::string message;  // UTF-8 as written in the table; "…" stands for a value put in
  std::string meaning;
  std::string cause;
};

// The table's format: "message<TAB>meaning<TAB>usual cause" per line; lines starting with
// "#", and lines without two tabs, are skipped.
std::vector<MessageExplanation> ParseExplanations(std::string_view utf8Text);

// The compiled-in table.
const std::vector<MessageExplanation>& MessageExplanations();

// The entry whose message matches text (GBK, as the engine sends it): its pieces between
// "…" appear in order, the first at the start unless the message begins with "…". Of
// several, the one with the most fixed text. Null when none matches.
const MessageExplanation* ExplainMessage(std::string_view gbkText);

}  // namespace script
