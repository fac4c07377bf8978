// orvane-monitor: listens on the debug link and prints each message in UTF-8.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/listen.h"
#include "platform/text.h"

static void Usage() {
  std::fprintf(stderr,
               "usage: orvane-monitor [--port N] [--out FILE [--append]] [--once]\n"
               "  Listens on 127.0.0.1:N (default 8212, or ORVANE_LINK_PORT) for a running game and\n"
               "  prints every message it sends, one per line, in UTF-8.\n"
               "  --out FILE  also write the messages to FILE, replacing what it held\n"
               "  --append    with --out, add to the end of FILE instead\n"
               "  --once      exit when the first game disconnects\n");
}

int main(int argc, char** argv) {
  int port = 8212;
  // The environment is read first, so --port overrides it. atoi gives 0 for text that is not a
  // number, and the range check below rejects 0.
  if (const char* env = std::getenv("ORVANE_LINK_PORT")) port = std::atoi(env);
  const char* outPath = nullptr;
  bool once = false;
  bool append = false;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last falls through to the else branch, which prints
    // usage and exits with 2.
    if (!std::strcmp(argv[i], "--port") && i + 1 < argc) port = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) outPath = argv[++i];
    else if (!std::strcmp(argv[i], "--once")) once = true;
    else if (!std::strcmp(argv[i], "--append")) append = true;
    else {
      Usage();
      // --help exits with 0 after printing usage; any other unknown argument exits with 2.
      return !std::strcmp(argv[i], "--help") ? 0 : 2;
    }
  }
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "orvane-monitor: bad port %d\n", port);
    return 2;
  }
  if (append && !outPath) {
    std::fprintf(stderr, "orvane-monitor: --append needs --out FILE\n");
    return 2;
  }
  // Binary mode writes the converted bytes unchanged. "wb" empties the file, while "ab" keeps its
  // contents.
  std::FILE* out = outPath ? std::fopen(outPath, append ? "ab" : "wb") : nullptr;
  if (outPath && !out) {
    std::fprintf(stderr, "orvane-monitor: cannot open %s\n", outPath);
    return 1;
  }
  platform::LinkListener listener;
  if (!listener.Listen(static_cast<std::uint16_t>(port))) {
    std::fprintf(stderr, "orvane-monitor: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::fprintf(stderr, "orvane-monitor: listening on 127.0.0.1:%d\n", port);
  std::string pending;
  // Serves one game at a time. After each disconnect it waits for the next game unless --once is
  // given.
  while (listener.Accept()) {
    std::string chunk;
    while (listener.Receive(chunk)) {
      pending += chunk;
      std::size_t tilde;
      // Each message ends with '~'. Text after the last '~' stays in pending until later chunks
      // complete it, and each finished message is converted from GBK to UTF-8.
      while ((tilde = pending.find('~')) != std::string::npos) {
        std::string line = platform::GbkToUtf8(std::string_view(pending).substr(0, tilde)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        if (out) {
          std::fwrite(line.data(), 1, line.size(), out);
          std::fflush(out);
        }
        pending.erase(0, tilde + 1);
      }
    }
    // An unfinished message left when a game disconnects is dropped, so it cannot join the next
    // game's first message.
    pending.clear();
    if (once) break;
  }
  if (out) std::fclose(out);
  return 0;
}
