// A Scene member whose subsystem has not landed yet. It holds the member's place in the
// construction, update, render and destruction orders; every operation does nothing.
// When the subsystem lands, the member's type changes and the calls stay where they are.
#pragma once
#include <string_view>

struct PendingMember {
  const char* what;

  void Step() {}
  void Draw() {}
  void DrawLayer(int /*layer*/) {}
  void Clear() {}
  void ClearLive() {}  // live objects only; loaded types stay
  void Release() {}
  void LoadFromDir(std::string_view /*dir*/, std::string_view /*pattern*/) {}
  void LoadFromFile(std::string_view /*path*/) {}
};
