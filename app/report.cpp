/*
 * Shows reports in message boxes and, once OpenLink has run, also sends them over the debug link;
 * after CloseLink only the boxes remain. Each helper builds its caption and text, then passes
 * through MessageBox.
 */
#include "app/report.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/dialog.h"
#include "platform/link.h"

namespace report {
namespace {
constexpr std::uint16_t kDefaultLinkPort = 8212;
std::unique_ptr<platform::LinkSocket> g_link;

std::uint16_t LinkPort() {
  const char* env = std::getenv("ORVANE_LINK_PORT");
  if (!env || !*env) return kDefaultLinkPort;
  // There is no end check: "9000x" gives port 9000, while 0, negative values or 65536 and above
  // fall back to 8212.
  long v = std::strtol(env, nullptr, 10);
  return (v > 0 && v < 65536) ? static_cast<std::uint16_t>(v) : kDefaultLinkPort;
}
}  // namespace

void OpenLink() {
  g_link = std::make_unique<platform::LinkSocket>();
  g_link->Connect(LinkPort());
}

void CloseLink() { g_link.reset(); }

void PumpLink() {
  if (g_link) g_link->Pump();
}

void LinkMessage(std::string_view text) {
  if (!g_link) return;
  std::string m(text);
  m += '~';
  g_link->Send(m);
}

// The box is shown before the link send, and only the text reaches the link, not the caption.
void MessageBox(std::string_view text, std::string_view caption) {
  platform::ShowMessageBox(text, caption);
  LinkMessage(text);
}

void GlobalMessage(std::string_view text) { MessageBox(text, "global"); }

void Warning(std::string_view source, std::string_view text) {
  std::string t = "warning:";
  t += text;
  MessageBox(t, source);
}

void ObjectMessage(std::string_view className, std::string_view text) { MessageBox(text, className); }

void ListError(std::string_view name1, std::string_view name2, std::string_view text) {
  std::string caption(name1);
  caption += ':';
  caption += name2;
  MessageBox(text, caption);
}

}  // namespace report
