// Reports: message boxes whose text also goes to the debug link, and link-only messages.
// All texts are GBK bytes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace report {

// Opens the debug link to 127.0.0.1 on port (default 8212, or ORVANE_LINK_PORT).
void OpenLink();
void CloseLink();
// Lets queued link messages leave; the main loop calls it once a pass.
void PumpLink();

// A modal box (or its stand-in), then the text over the link.
void MessageBox(std::string_view text, std::string_view caption);
// Box captioned "global".
void GlobalMessage(std::string_view text);
// Box with "warning:" + text, captioned with the reporting manager's name.
void Warning(std::string_view source, std::string_view text);
// Box captioned with the reporting object's class name.
void ObjectMessage(std::string_view className, std::string_view text);
// "ArrayList Index Out Of Bounds" box captioned name1 + ":" + name2.
void ListError(std::string_view name1, std::string_view name2, std::string_view text);
// Over the link only.
void LinkMessage(std::string_view text);

// What a message means, in English (empty when nothing is known), added to the boxes
// and their console lines; the link always gets the message as sent. Set once at start.
using Explainer = std::string (*)(std::string_view text);
void SetExplainer(Explainer explainer);

// Where a box's text is shown: a modal box (or standard error, by the dialog mode) by
// default; a live-reloading game shows it on screen instead, so no box stops the game.
// The link gets the text either way. nullptr restores the default.
using BoxShow = void (*)(std::string_view text, std::string_view caption);
void SetBoxShow(BoxShow show);

// Where reports go: boxes (or standard error) and the debug link by default. A test
// swaps in a collector that receives every report instead, told apart by kind (a box's
// text does not come a second time as a link message).
enum class Kind : std::uint8_t { Box, Link };
using Sink = void (*)(Kind kind, std::string_view text);
// Returns the previous sink; nullptr restores the default.
Sink SetSink(Sink sink);

}  // namespace report
