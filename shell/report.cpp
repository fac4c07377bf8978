/*
 * Routes reports to a test sink when one is set, otherwise to a message box and then the debug
 * link. Link messages sent before OpenLink are buffered up to a byte limit and flushed in order
 * when the link opens; after CloseLink they are dropped rather than buffered. The explainer and
 * box-show hooks change only what the box shows, never what the link receives.
 */
#include "shell/report.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/link.h"

namespace report {
namespace {
constexpr std::uint16_t kDefaultLinkPort = 8212;
std::unique_ptr<platform::LinkSocket> g_link;
// Reports made before the link opens (a missing settings file) wait here so a monitor
// still sees every message from the first; bounded like the socket's own queue.
std::vector<std::string> g_early;
std::size_t g_earlyBytes = 0;
constexpr std::size_t kMaxEarlyBytes = 64 * 1024;
bool g_linkClosed = false;
Sink g_sink = nullptr;
Explainer g_explainer = nullptr;
BoxShow g_boxShow = nullptr;

std::uint16_t LinkPort() {
  const char* env = std::getenv("ORVANE_LINK_PORT");
  if (!env || !*env) return kDefaultLinkPort;
  long v = std::strtol(env, nullptr, 10);
  // Values outside 1..65535, or text that strtol reads as 0, fall back to the default port; e.g.
  // "70000" gives 8212.
  return (v > 0 && v < 65536) ? static_cast<std::uint16_t>(v) : kDefaultLinkPort;
}
}  // namespace

void OpenLink() {
  g_link = std::make_unique<platform::LinkSocket>();
  g_link->Connect(LinkPort());
  g_linkClosed = false;
  for (const std::string& m : g_early) g_link->Send(m);
  g_early.clear();
  g_earlyBytes = 0;
}

void CloseLink() {
  g_link.reset();
  g_linkClosed = true;
}

void PumpLink() {
  if (g_link) g_link->Pump();
}

Sink SetSink(Sink sink) {
  Sink previous = g_sink;
  g_sink = sink;
  return previous;
}

void LinkMessage(std::string_view text) {
  if (g_sink) return g_sink(Kind::Link, text);
  std::string m(text);
  // Each link message ends with '~', which counts toward the early-buffer limit.
  m += '~';
  if (g_link) {
    g_link->Send(m);
  } else if (!g_linkClosed && g_earlyBytes + m.size() <= kMaxEarlyBytes) {
    g_earlyBytes += m.size();
    g_early.push_back(std::move(m));
  }
}

void SetExplainer(Explainer explainer) { g_explainer = explainer; }
void SetBoxShow(BoxShow show) { g_boxShow = show; }

void MessageBox(std::string_view text, std::string_view caption) {
  // With a sink set, the box is neither shown nor linked; the sink sees the text once, as a Box.
  if (g_sink) return g_sink(Kind::Box, text);
  std::string why = g_explainer ? g_explainer(text) : std::string();
  std::string shown = why.empty() ? std::string(text) : std::string(text) + " -- " + why;
  if (g_boxShow) g_boxShow(shown, caption);
  else platform::ShowMessageBox(shown, caption);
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
