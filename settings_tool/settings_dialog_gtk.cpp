/*
 * Builds and runs the GTK form of the settings dialog. The constructor loads the files into
 * values_, builds the widgets and then fills them; Run repeats gtk_dialog_run until a save
 * succeeds or another response ends it. Slider moves refresh the two read-only value boxes through
 * a signal, and a key handler on the whole dialog routes Enter.
 */
#include "settings_dialog_gtk.h"

#include <cmath>
#include <cstdio>

namespace {

GtkWidget* Label(const char* text) {
  GtkWidget* label = gtk_label_new(text);
  gtk_widget_set_halign(label, GTK_ALIGN_START);
  return label;
}

// Steps of 1 and pages of 5; zero round digits keep the player's moves on whole numbers.
GtkWidget* Slider(int lo, int hi) {
  GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, lo, hi, 1);
  gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
  gtk_range_set_round_digits(GTK_RANGE(scale), 0);  // positions are whole numbers
  gtk_range_set_increments(GTK_RANGE(scale), 1, 5);
  gtk_widget_set_hexpand(scale, TRUE);
  gtk_widget_set_size_request(scale, 220, -1);
  return scale;
}

GtkWidget* ValueBox() {
  GtkWidget* entry = gtk_entry_new();
  gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 9);
  return entry;
}

// Rounds to the nearest whole number, halves away from zero: 12.5 reads as 13.
int Position(GtkWidget* slider) {
  return static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(slider))));
}

// Connected in Build, with self set to the dialog.
void OnSliderMoved(GtkRange*, gpointer self) {
  static_cast<COrvaneSettingsDlg*>(self)->RefreshValueTexts();
}

// As in a Windows dialog, Enter presses the default button "保存 退出" unless the focus
// is on a push button, which Enter presses instead; it never toggles a check box.
gboolean OnKeyPress(GtkWidget* dialog, GdkEventKey* event, gpointer) {
  // Any other key returns FALSE, so GTK handles it as usual.
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter &&
      event->keyval != GDK_KEY_ISO_Enter)
    return FALSE;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
  // Check boxes are toggle buttons, so Enter on one goes to the save response instead.
  if (focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus))
    gtk_button_clicked(GTK_BUTTON(focus));  // at once: GTK's own press waits for a grab
  else
    gtk_dialog_response(GTK_DIALOG(dialog), COrvaneSettingsDlg::kSave);
  return TRUE;
}

}  // namespace

COrvaneSettingsDlg::COrvaneSettingsDlg(const std::string& root) {
  files_ = LoadSettingsFiles(root, values_);
  // Build must come before ShowControls, which writes into the widgets Build creates.
  Build();
  ShowControls(ShowValues(values_));
}

COrvaneSettingsDlg::~COrvaneSettingsDlg() {
  if (dialog) gtk_widget_destroy(dialog);
}

void COrvaneSettingsDlg::Build() {
  dialog = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(dialog), "OrvaneSettings");
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_icon_name(GTK_WINDOW(dialog), "preferences-desktop");

  fullscreen = gtk_check_button_new_with_label("全屏");
  shadow = gtk_check_button_new_with_label("阴影");
  // The entry lets the player type a resolution that is not in the list; ReadControls reads the
  // entry's text, not the selected row.
  resolution = gtk_combo_box_text_new_with_entry();
  for (const std::string& choice : ResolutionChoices())
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(resolution), choice.c_str());
  difficulty = Slider(kDifficultyMin, kDifficultyMax);
  difficultyText = ValueBox();
  deadzone = Slider(kDeadzoneMin, kDeadzoneMax);
  deadzoneText = ValueBox();

  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 8);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
  GtkWidget* checks = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
  gtk_box_pack_start(GTK_BOX(checks), fullscreen, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(checks), shadow, FALSE, FALSE, 0);
  gtk_grid_attach(GTK_GRID(grid), checks, 0, 0, 3, 1);
  gtk_grid_attach(GTK_GRID(grid), Label("分辨率"), 0, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), resolution, 1, 1, 2, 1);
  gtk_grid_attach(GTK_GRID(grid), Label("难度"), 0, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), difficulty, 1, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), difficultyText, 2, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), Label("死区大小"), 0, 3, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), deadzone, 1, 3, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), deadzoneText, 2, 3, 1, 1);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid, TRUE, TRUE, 0);

  cancelButton = gtk_dialog_add_button(GTK_DIALOG(dialog), "取消", kCancel);
  saveButton = gtk_dialog_add_button(GTK_DIALOG(dialog), "保存 退出", kSave);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kSave);
  gtk_style_context_add_class(gtk_widget_get_style_context(saveButton), "suggested-action");

  g_signal_connect(difficulty, "value-changed", G_CALLBACK(OnSliderMoved), this);
  g_signal_connect(deadzone, "value-changed", G_CALLBACK(OnSliderMoved), this);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
  gtk_widget_show_all(dialog);
  // The save button starts with the focus, so a first Enter clicks it directly.
  gtk_widget_grab_focus(saveButton);
}

DialogState COrvaneSettingsDlg::ReadControls() const {
  DialogState state;
  state.fullscreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(fullscreen));
  state.shadow = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(shadow));
  // In a combo box with entry, the entry is its child.
  GtkWidget* entry = gtk_bin_get_child(GTK_BIN(resolution));
  state.resolution = gtk_entry_get_text(GTK_ENTRY(entry));
  state.difficultyPos = Position(difficulty);
  state.deadzonePos = Position(deadzone);
  return state;
}

void COrvaneSettingsDlg::ShowControls(const DialogState& state) {
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(fullscreen), state.fullscreen);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(shadow), state.shadow);
  gtk_entry_set_text(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(resolution))), state.resolution.c_str());
  gtk_range_set_value(GTK_RANGE(difficulty), state.difficultyPos);
  gtk_range_set_value(GTK_RANGE(deadzone), state.deadzonePos);
  // gtk_range_set_value emits value-changed only when the value changes, so the boxes are
  // refreshed here for sliders already at their positions.
  RefreshValueTexts();
}

void COrvaneSettingsDlg::RefreshValueTexts() {
  gtk_entry_set_text(GTK_ENTRY(difficultyText), DifficultyText(Position(difficulty)).c_str());
  gtk_entry_set_text(GTK_ENTRY(deadzoneText), DeadzoneText(Position(deadzone)).c_str());
}

void COrvaneSettingsDlg::ReportError(const std::string& message) {
  // Paths come from the file system and need not be UTF-8.
  gchar* text = g_utf8_make_valid(message.c_str(), static_cast<gssize>(message.size()));
  if (reportToStdout) {
    std::printf("message: 保存失败: %s\n", text);
    // Flushed so that a test reading a pipe sees the line while the dialog is still open.
    std::fflush(stdout);
  } else {
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(dialog), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                            GTK_BUTTONS_OK, "保存失败");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box), "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), "OrvaneSettings");
    // Runs its own modal loop above the settings dialog until OK is pressed.
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
  }
  g_free(text);
}


bool COrvaneSettingsDlg::Run() {
  // A failed save keeps the dialog open, so the player can retry or cancel.
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == kSave)
    if (Save()) return true;
  // Reached on cancel, on closing the window, or on any response other than kSave.
  return false;
}
