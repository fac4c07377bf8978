// Shared set-up of the GUI tests: a scratch game root, the script API registered once
// with the GUI handlers, and the script's ReportMsg lines collected.
#pragma once
#include <string>
#include <vector>

#include "gui/ui_layer.h"

namespace gui_test {

std::vector<std::string>& Links();  // ReportMsg lines since the last layout load
// Writes root-relative files ('/' separators).
void Write(const std::string& relative, const std::string& text);
// Writes "ui/t.txt" (global part + sections) and "ui/t.script", loads it into layer.
bool LoadLayout(gui::UILayer& layer, const std::string& sections, const std::string& script = "",
                const std::string& global = "");
// The OnCommand threads waiting in the layer's task, as "a,b,c" lines of their inputs.
std::vector<std::string> PendingCommands(const gui::UILayer& layer);

}  // namespace gui_test
