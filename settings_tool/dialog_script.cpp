#include "dialog_script.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "settings_dialog.h"

namespace {

struct Script {
  COrvaneSettingsDlg* dlg = nullptr;
  std::vector<std::string> steps;
  std::size_t next = 0;
};

std::vector<std::string> SplitSteps(const std::string& text) {
  std::vector<std::string> steps;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) steps.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return steps;
}

std::string ButtonText(GtkWidget* button) { return gtk_button_get_label(GTK_BUTTON(button)); }
std::string EntryText(GtkWidget* entry) { return gtk_entry_get_text(GTK_ENTRY(entry)); }

// Every text the player sees, and the values behind them.
void Dump(const COrvaneSettingsDlg& dlg) {
  DialogState s = dlg.ReadControls();
  std::printf("title=%s\n", gtk_window_get_title(GTK_WINDOW(dlg.dialog)));
  std::printf("checks=%s,%s\n", ButtonText(dlg.fullscreen).c_str(), ButtonText(dlg.shadow).c_str());
  std::printf("buttons=%s,%s default=%s\n", ButtonText(dlg.saveButton).c_str(),
              ButtonText(dlg.cancelButton).c_str(),
              gtk_widget_has_default(dlg.saveButton) ? "save" : "none");
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(dlg.resolution));
  std::string choices;
  GtkTreeIter it;
  for (gboolean ok = gtk_tree_model_get_iter_first(model, &it); ok; ok = gtk_tree_model_iter_next(model, &it)) {
    gchar* text = nullptr;
    gtk_tree_model_get(model, &it, 0, &text, -1);
    choices += std::string(choices.empty() ? "" : ",") + text;
    g_free(text);
  }
  std::printf("choices=%s\n", choices.c_str());
  auto range = [](GtkWidget* w) {
    GtkAdjustment* a = gtk_range_get_adjustment(GTK_RANGE(w));
    return std::to_string(static_cast<int>(gtk_adjustment_get_lower(a))) + ".." +
           std::to_string(static_cast<int>(gtk_adjustment_get_upper(a)));
  };
  std::printf("range difficulty=%s deadzone=%s\n", range(dlg.difficulty).c_str(), range(dlg.deadzone).c_str());
  std::printf("fullscreen=%d shadow=%d resolution=%s\n", s.fullscreen, s.shadow, s.resolution.c_str());
  std::printf("difficulty=%d %s\n", s.difficultyPos, EntryText(dlg.difficultyText).c_str());
  std::printf("deadzone=%d %s\n", s.deadzonePos, EntryText(dlg.deadzoneText).c_str());
}

GtkWidget* Control(COrvaneSettingsDlg& dlg, const std::string& name) {
  if (name == "fullscreen") return dlg.fullscreen;
  if (name == "shadow") return dlg.shadow;
  if (name == "resolution") return gtk_bin_get_child(GTK_BIN(dlg.resolution));
  if (name == "difficulty") return dlg.difficulty;
  if (name == "deadzone") return dlg.deadzone;
  if (name == "save") return dlg.saveButton;
  if (name == "cancel") return dlg.cancelButton;
  return nullptr;
}

// A real key press delivered to the dialog window, which passes it on to the focus.
void PressKey(COrvaneSettingsDlg& dlg, guint key) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dlg.dialog)));
  event->key.send_event = TRUE;
  event->key.keyval = key;
  // Key bindings (Escape closes the dialog) look the key up by its hardware code.
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(dlg.dialog)), key,
                                        &keys, &count) && count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  event->key.time = GDK_CURRENT_TIME;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(dlg.dialog));
  gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  gtk_widget_event(dlg.dialog, event);
  gdk_event_free(event);
}

bool Snapshot(const COrvaneSettingsDlg& dlg, const std::string& file) {
  GdkWindow* window = gtk_widget_get_window(dlg.dialog);
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                  gdk_window_get_height(window));
  if (!picture) return false;
  bool ok = gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr);
  g_object_unref(picture);
  return ok;
}

bool RunStep(COrvaneSettingsDlg& dlg, const std::string& step) {
  std::size_t eq = step.find('=');
  std::string name = step.substr(0, eq);
  std::string arg = eq == std::string::npos ? "" : step.substr(eq + 1);
  if (name == "dump") {
    Dump(dlg);
  } else if (name == "fullscreen" || name == "shadow") {
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(name == "shadow" ? dlg.shadow : dlg.fullscreen), arg == "1");
  } else if (name == "resolution") {
    gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(dlg.resolution))), arg.c_str());
  } else if (name == "choose") {
    gtk_combo_box_set_active(GTK_COMBO_BOX(dlg.resolution), std::atoi(arg.c_str()));
  } else if (name == "difficulty" || name == "deadzone") {
    gtk_range_set_value(GTK_RANGE(name == "deadzone" ? dlg.deadzone : dlg.difficulty), std::atof(arg.c_str()));
  } else if (name == "focus") {
    GtkWidget* control = Control(dlg, arg);
    if (!control) return false;
    gtk_widget_grab_focus(control);
  } else if (step == "press=save") {
    gtk_button_clicked(GTK_BUTTON(dlg.saveButton));
  } else if (step == "press=cancel") {
    gtk_button_clicked(GTK_BUTTON(dlg.cancelButton));
  } else if (step == "press=enter") {
    PressKey(dlg, GDK_KEY_Return);
  } else if (step == "press=escape") {
    PressKey(dlg, GDK_KEY_Escape);
  } else if (step == "press=close") {
    gtk_window_close(GTK_WINDOW(dlg.dialog));
  } else if (name == "snapshot") {
    return Snapshot(dlg, arg);
  } else {
    return false;
  }
  return true;
}

gboolean Tick(gpointer data) {
  auto* script = static_cast<Script*>(data);
  COrvaneSettingsDlg& dlg = *script->dlg;
  if (!gtk_widget_get_mapped(dlg.dialog)) return G_SOURCE_CONTINUE;
  if (script->next == script->steps.size()) return G_SOURCE_REMOVE;
  const std::string& step = script->steps[script->next++];
  if (!RunStep(dlg, step)) {
    std::fprintf(stderr, "orvane-settings: test step failed: %s\n", step.c_str());
    std::exit(3);
  }
  std::fflush(stdout);
  return G_SOURCE_CONTINUE;
}

gboolean GiveUp(gpointer) {
  std::fprintf(stderr, "orvane-settings: test script timed out\n");
  std::exit(3);
}

}  // namespace

void StartDialogScript(COrvaneSettingsDlg& dlg, const std::string& text) {
  static Script script;
  script.dlg = &dlg;
  script.steps = SplitSteps(text);
  script.next = 0;
  dlg.reportToStdout = true;
  g_timeout_add(50, Tick, &script);
  g_timeout_add_seconds(30 + static_cast<guint>(script.steps.size()), GiveUp, nullptr);
}
