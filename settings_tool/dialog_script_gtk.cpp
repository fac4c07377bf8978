// The test steps of dialog_script.h on the GTK dialog.
#include <cstdio>
#include <cstdlib>

#include "dialog_script.h"
#include "settings_dialog_gtk.h"

namespace {

std::string ButtonText(GtkWidget* button) { return gtk_button_get_label(GTK_BUTTON(button)); }
std::string EntryText(GtkWidget* entry) { return gtk_entry_get_text(GTK_ENTRY(entry)); }

// A real key press delivered to the dialog window, which passes it on to the focus.
void PressKey(GtkWidget* dialog, guint key) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // The event holds its own reference to the window, because gdk_event_free releases it.
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog)));
  // send_event marks the event as synthetic.
  event->key.send_event = TRUE;
  event->key.keyval = key;
  // Key bindings (Escape closes the dialog) look the key up by its hardware code.
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gtk_widget_get_display(dialog)), key,
                                        &keys, &count) && count > 0) {
    // Only the first mapping of the key is used; with none, the code and group stay 0.
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  event->key.time = GDK_CURRENT_TIME;
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(dialog));
  // Attaching the seat's keyboard gives the event a source device, as a real key press has.
  gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  gtk_widget_event(dialog, event);
  gdk_event_free(event);
}

void CountMissing(GtkWidget* widget, gpointer missing) {
  // Recurses through gtk_container_forall, which also visits internal children such as a button's
  // label, and sums Pango's count of characters each label's layout could not draw.
  if (GTK_IS_LABEL(widget))
    *static_cast<int*>(missing) += pango_layout_get_unknown_glyphs_count(gtk_label_get_layout(GTK_LABEL(widget)));
  else if (GTK_IS_CONTAINER(widget))
    gtk_container_forall(GTK_CONTAINER(widget), CountMissing, missing);
}

class GtkDriver : public DialogDriver {
 public:
  explicit GtkDriver(COrvaneSettingsDlg& dlg) : dlg_(dlg) {}

  DialogLook Look() const override {
    DialogLook look;
    look.title = gtk_window_get_title(GTK_WINDOW(dlg_.dialog));
    look.fullscreenLabel = ButtonText(dlg_.fullscreen);
    look.shadowLabel = ButtonText(dlg_.shadow);
    look.saveLabel = ButtonText(dlg_.saveButton);
    look.cancelLabel = ButtonText(dlg_.cancelButton);
    look.saveIsDefault = gtk_widget_has_default(dlg_.saveButton);
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(dlg_.resolution));
    GtkTreeIter it;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &it); ok; ok = gtk_tree_model_iter_next(model, &it)) {
      gchar* text = nullptr;
      // Column 0 of the combo's model holds the shown text; gtk_tree_model_get returns a copy,
      // which is freed once stored.
      gtk_tree_model_get(model, &it, 0, &text, -1);
      look.choices.emplace_back(text);
      g_free(text);
    }
    GtkAdjustment* difficulty = gtk_range_get_adjustment(GTK_RANGE(dlg_.difficulty));
    GtkAdjustment* deadzone = gtk_range_get_adjustment(GTK_RANGE(dlg_.deadzone));
    // The adjustment bounds are doubles, cut toward zero.
    look.difficultyMin = static_cast<int>(gtk_adjustment_get_lower(difficulty));
    look.difficultyMax = static_cast<int>(gtk_adjustment_get_upper(difficulty));
    look.deadzoneMin = static_cast<int>(gtk_adjustment_get_lower(deadzone));
    look.deadzoneMax = static_cast<int>(gtk_adjustment_get_upper(deadzone));
    look.state = dlg_.ReadControls();
    look.difficultyText = EntryText(dlg_.difficultyText);
    look.deadzoneText = EntryText(dlg_.deadzoneText);
    return look;
  }

  // Every label in the dialog (check boxes and buttons hold one too).
  int MissingGlyphs() const override {
    int missing = 0;
    CountMissing(dlg_.dialog, &missing);
    return missing;
  }

  void SetCheck(DialogControl box, bool on) override {
    // Setting the state emits the same toggled signal a click would, when the state changes.
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Widget(box)), on);
  }
  void SetResolutionText(const std::string& text) override {
    gtk_entry_set_text(GTK_ENTRY(Widget(DialogControl::resolution)), text.c_str());
  }
  // An entry of -1 clears the choice.
  void ChooseResolution(int entry) override { gtk_combo_box_set_active(GTK_COMBO_BOX(dlg_.resolution), entry); }
  void MoveSlider(DialogControl slider, double position) override {
    gtk_range_set_value(GTK_RANGE(Widget(slider)), position);
  }
  void Focus(DialogControl control) override { gtk_widget_grab_focus(Widget(control)); }

  void Press(DialogPress what) override {
    switch (what) {
      case DialogPress::save: gtk_button_clicked(GTK_BUTTON(dlg_.saveButton)); break;
      case DialogPress::cancel: gtk_button_clicked(GTK_BUTTON(dlg_.cancelButton)); break;
      case DialogPress::enter: PressKey(dlg_.dialog, GDK_KEY_Return); break;
      case DialogPress::escape: PressKey(dlg_.dialog, GDK_KEY_Escape); break;
      // gtk_window_close acts like the window manager's close button and sends delete-event.
      case DialogPress::close: gtk_window_close(GTK_WINDOW(dlg_.dialog)); break;
    }
  }

  bool Snapshot(const std::string& file) override {
    GdkWindow* window = gtk_widget_get_window(dlg_.dialog);
    // The capture covers the dialog's whole GDK window from its top-left corner.
    GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                    gdk_window_get_height(window));
    if (!picture) return false;
    // With no error pointer, a failed save only returns false.
    bool ok = gdk_pixbuf_save(picture, file.c_str(), "png", nullptr, nullptr);
    g_object_unref(picture);
    return ok;
  }

  // Mapped means the window is on screen, which Tick waits for before the first step.
  bool Shown() const { return gtk_widget_get_mapped(dlg_.dialog); }

 private:
  GtkWidget* Widget(DialogControl control) const {
    switch (control) {
      case DialogControl::fullscreen: return dlg_.fullscreen;
      case DialogControl::shadow: return dlg_.shadow;
      // The resolution control is a combo box with an entry, so text and focus go to that entry,
      // while ChooseResolution works on the combo box itself.
      case DialogControl::resolution: return gtk_bin_get_child(GTK_BIN(dlg_.resolution));
      case DialogControl::difficulty: return dlg_.difficulty;
      case DialogControl::deadzone: return dlg_.deadzone;
      case DialogControl::save: return dlg_.saveButton;
      case DialogControl::cancel: return dlg_.cancelButton;
    }
    // Reached only for a value outside the enum.
    return nullptr;
  }

  // Refers to the dialog without owning it, so the dialog must outlive the driver.
  COrvaneSettingsDlg& dlg_;
};

struct Running {
  GtkDriver driver;
  DialogScript script;
};

gboolean Tick(gpointer data) {
  auto* run = static_cast<Running*>(data);
  // Steps wait until the dialog is on screen. Only one step runs per tick, so the main loop
  // handles each step's effects before the next step.
  if (!run->driver.Shown()) return G_SOURCE_CONTINUE;
  // G_SOURCE_REMOVE stops the timer once all steps have run; the time limit still ends the program
  // if the dialog stays open.
  if (run->script.Done()) return G_SOURCE_REMOVE;
  run->script.RunNext(run->driver);
  return G_SOURCE_CONTINUE;
}

// DialogScript::GiveUp never returns, so no value is needed.
gboolean GiveUp(gpointer) { DialogScript::GiveUp(); }

}  // namespace

void StartDialogScript(COrvaneSettingsDlg& dlg, const std::string& text) {
  // The static keeps the driver and script alive for the timer callbacks after this function
  // returns; it is built on the first call only.
  static Running run{GtkDriver(dlg), DialogScript(text)};
  dlg.reportToStdout = true;
  g_timeout_add(50, Tick, &run);
  // E.g. four steps give 30 + 4 = 34 seconds, counted from this call.
  g_timeout_add_seconds(run.script.TimeLimitSeconds(), GiveUp, nullptr);
}
