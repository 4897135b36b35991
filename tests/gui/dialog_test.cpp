// A dialog of the runtime on the display: its window shows the items as
// the runtime draws them, keys typed into it reach its field, Ctrl-C and
// Ctrl-V go through the field's clipboard and Return answers OK.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <chrono>
#include <thread>

#include "base/backend.h"
#include "base/cursors.h"
#include "base/events.h"
#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "gui/painthere.h"
#include "gui/xscreen.h"
#include "platform/events.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "platform/listbox.h"
#include "platform/windowrecord.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"
#include "shell/modalhost.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

namespace {
constexpr int16_t kOk = 1, kCancel = 2, kField = 5;
// A test that waits for a key that never comes is stopped.
constexpr unsigned kLongestSeconds = 60;

class GtkDialog : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    alarm(kLongestSeconds);
    mInitCursorRegion();
    ASSERT_NO_FATAL_FAILURE(useFixtureResources());
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    while (mTheDialog) mCloseDialog();
    oGetBackend().flushEvents(kEveryEvent);
    if (display) XCloseDisplay(display);
    oInstallHeadlessBackend();
    alarm(0);
    ModelTest::TearDown();
  }

  // Opens the fixture dialog and waits until the display shows it.
  Window open() {
    mOpenDialog(900, kOk, kCancel, -1, -1, -1, -1, -1, -1, -1, nullptr, &position);
    mPrepareDialog();
    for (int i = 0; i < 100; ++i) {
      pump();
      const std::string id = RunCommand("xdotool search --onlyvisible --name '^Fixture dialog$'");
      if (!id.empty()) {
        pump();
        return std::stoul(id);
      }
    }
    return 0;
  }
  static void pump() { PaintHere(); }
  // The items that n turns of the dialog answer, one digit each.
  static std::string turns(int n) {
    std::string items;
    for (int i = 0; i < n; ++i) {
      int16_t item = 0;
      mRunDialog(&item, nullptr);
      items += std::to_string(item) + " ";
    }
    return items;
  }

  // The entry with the focus in the toplevel of the title.
  static GtkEditable* focusedEntry(const char* title) {
    GList* tops = gtk_window_list_toplevels();
    GtkEditable* entry = nullptr;
    for (GList* t = tops; t; t = t->next) {
      GtkWindow* w = GTK_WINDOW(t->data);
      const gchar* shown = gtk_window_get_title(w);
      if (shown && std::string(shown) == title && GTK_IS_EDITABLE(gtk_window_get_focus(w)))
        entry = GTK_EDITABLE(gtk_window_get_focus(w));
    }
    g_list_free(tops);
    return entry;
  }

  Display* display = nullptr;
  oPoint position = {0, 0};
};

TEST_F(GtkDialog, TheWindowShowsTheItemsAndTypedKeysReachTheField) {
  const Window xid = open();
  ASSERT_NE(xid, 0u);
  const XPixels shown = ReadXPixels(display, xid, 0, 0, 400, 300);
  SavePng(shown, testing::TempDir() + "zelkovar-dialog.png");
  ASSERT_EQ(shown.width, 400);
  const struct {
    int x, y;
    uint32_t rgb;
    const char* what;
  } cases[] = {
      {304, 264, 0xF6F5F4, "the face of OK"},
      {297, 272, 0x000000, "the default ring around OK"},
      {204, 264, 0xF6F5F4, "the face of Cancel"},
      {196, 272, 0xFFFFFF, "no ring around Cancel"},
      {2, 2, 0xFFFFFF, "the background"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown.at(c.x, c.y), c.rgb) << c.what;
  int dark = 0;
  for (int y = 130; y < 150; ++y)
    for (int x = 20; x < 80; ++x) dark += (shown.at(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 20) << "the static text \"Angle\" is drawn";
  int fieldInk = 0;
  for (int y = 52; y < 68; ++y)
    for (int x = 22; x < 218; ++x) fieldInk += shown.at(x, y) != 0xFFFFFF;
  EXPECT_GT(fieldInk, 10) << "the field shows its text";

  RunCommand("xdotool windowfocus --sync " + std::to_string(xid) + " type --delay 30 'ab'");
  EXPECT_EQ(turns(2), "5 5 ") << "each key hits the field";
  pump();
  EXPECT_EQ(mItemText(kField), "ab") << "the typed keys replaced the selected text";
  GtkEditable* entry = focusedEntry("Fixture dialog");
  ASSERT_NE(entry, nullptr);
  const int64_t beeps = oBeepCount();
  gint at = 2;
  gtk_editable_insert_text(entry, "\xD0\xB6", -1, &at);
  EXPECT_EQ(mItemText(kField), "ab") << "a typed character without a Mac Roman byte is refused";
  EXPECT_EQ(oBeepCount(), beeps + 1) << "with a beep";
  gtk_editable_insert_text(entry, "-\xD0\xB6-", -1, &at);
  EXPECT_EQ(mItemText(kField), "ab-?-") << "pasted text gets a question mark for it";
  gtk_editable_delete_text(entry, 2, -1);

  mDialogItemOf(kField).field->select(0, 2);
  RunCommand("xdotool windowfocus --sync " + std::to_string(xid) + " key --delay 50 ctrl+c ctrl+v ctrl+v");
  EXPECT_EQ(turns(2), "5 5 ") << "each Ctrl-V answers the field, Ctrl-C nothing";
  pump();
  EXPECT_EQ(mItemText(kField), "abab") << "each Ctrl-V pastes once";

  RunCommand("xdotool windowfocus --sync " + std::to_string(xid) + " key Return");
  EXPECT_EQ(turns(1), "1 ");
  SavePng(ReadXPixels(display, xid, 0, 0, 400, 300), testing::TempDir() + "zelkovar-dialog-typed.png");
  mCloseDialog();
}

// A list box in a dialog on the display: a press dragged over its rows
// selects the row where it comes up, and a double click answers as one.
// The list's rows start at (20, 20 + 16 k) in the window.
oListBox* shownList = nullptr;
void repaintShownList(int16_t) { shownList->repaint(); }

TEST_F(GtkDialog, APressDraggedOverAListSelectsTheRowUnderTheMouseAndADoubleClickAnswers) {
  oPoint at = {0, 0};
  mOpenDialog(901, kOk, kCancel, -1, -1, -1, -1, -1, -1, -1, nullptr, &at);
  shownList = oNewListBox(3, 10, -1, 16, [](oListBox* lb, int row) {
    char text[8];
    std::snprintf(text, sizeof text, "row %d", row);
    lb->drawString(text, oDialogFont, 4, 12);
  });
  mRegisterUserItem(3, repaintShownList);
  mPrepareDialog();
  Window xid = 0;
  for (int i = 0; i < 100 && !xid; ++i) {
    pump();
    const std::string id = RunCommand("xdotool search --onlyvisible --name '^List fixture$'");
    if (!id.empty()) xid = std::stoul(id);
  }
  ASSERT_NE(xid, 0u);
  const std::string window = " --window " + std::to_string(xid) + " ";
  std::thread drag([&window]() {
    RunCommand("xdotool mousemove" + window + "60 28 mousedown 1 sleep 0.2 mousemove" + window +
               "60 44 sleep 0.2 mousemove" + window + "60 60 sleep 0.2 mousemove" + window +
               "60 76 sleep 0.3 mouseup 1");
  });
  int16_t item = 0;
  mRunDialog(&item, &at);
  EXPECT_EQ(item, 3) << "the press hits the list's item";
  EXPECT_TRUE(shownList->click()) << "the choice changed";
  drag.join();
  EXPECT_EQ(shownList->getValue(), 3) << "the row where the press came up";
  EXPECT_FALSE(oDoubleClick);
  pump();
  const XPixels shown = ReadXPixels(display, xid, 0, 0, 300, 180);
  SavePng(shown, testing::TempDir() + "zelkovar-listbox.png");
  EXPECT_EQ(shown.at(100, 20 + 3 * 16 + 8), 0xA4CDFFu) << "row 3 is highlighted";
  EXPECT_EQ(shown.at(100, 20 + 8), 0xFFFFFFu) << "row 0 is not";

  std::thread twice([&window]() { RunCommand("xdotool mousemove" + window + "60 92 click --repeat 2 --delay 80 1"); });
  bool doubled = false;
  for (int turn = 0; turn < 2 && !doubled; ++turn) {
    mRunDialog(&item, &at);
    EXPECT_EQ(item, 3);
    if (shownList->click() && oDoubleClick) doubled = true;
  }
  twice.join();
  EXPECT_TRUE(doubled) << "the second press of a double click answers";
  EXPECT_EQ(shownList->getValue(), 4);
  delete shownList;
  shownList = nullptr;
  mCloseDialog();
}

// A popup of a dialog on the display: a click opens its menu over the box
// with the chosen item (Green, 9 of menu 212) under the mouse; Down and
// Return choose the next (Dark Green, value 0x005500) and the box shows
// it; OK reads it back.
TEST_F(GtkDialog, AClickOnAPopupOpensItsMenuAndTheChoiceIsShownAndReadBack) {
  oRuntimeDialogHost host;
  oDialogItems items;
  items.popupMenu[9] = 212;
  items.value[9] = 0x00FF00;
  std::string menuShot, afterShot;
  std::thread user([&]() {
    Display* own = XOpenDisplay(nullptr);
    std::string id;
    WaitUntil([&] { return !(id = RunCommand("xdotool search --onlyvisible --name '^Fixture dialog$'")).empty(); });
    const Window xid = std::stoul(id);
    const std::string window = " --window " + std::to_string(xid) + " ";
    // The box's face, grey while the box shows and not while its menu is
    // up (the box is erased then, and the menu opens over it).
    const auto boxShown = [own, xid]() { return ReadXPixels(own, xid, 330, 31, 1, 1).at(0, 0) == 0xF6F5F4; };
    WaitUntil(boxShown);
    AwaitSettled(own, xid);
    RunCommand("xdotool mousemove" + window + "300 31 click 1");
    WaitUntil([&boxShown]() { return !boxShown(); });
    AwaitSettled(own, xid);
    SavePng(ScreenShot(own), menuShot = testing::TempDir() + "zelkovar-dialog-popup-menu.png");
    RunCommand("xdotool key Down Return");
    WaitUntil(boxShown);
    AwaitSettled(own, xid);
    SavePng(ScreenShot(own), afterShot = testing::TempDir() + "zelkovar-dialog-popup-chosen.png");
    RunCommand("xdotool mousemove" + window + "340 272 click 1");
    XCloseDisplay(own);
  });
  EXPECT_EQ(host.runDialog(900, items), kOk);
  user.join();
  EXPECT_EQ(items.value[9], 0x005500) << "the item after Green";
}

// The error dialog on the display shows its text and its stop sign (the
// icon item at 16, 16; the sign's bar is set at 16, 11 of the icon and
// its inside clear at 16, 21), and Return closes it.
TEST_F(GtkDialog, TheErrorDialogShowsItsTextAndItsStopSign) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  oRuntimeDialogHost host;
  XPixels shown;
  std::thread user([&]() {
    Display* own = XOpenDisplay(nullptr);
    std::string id;
    WaitUntil([&] { return !(id = RunCommand("xdotool search --onlyvisible --name '^Error$'")).empty(); });
    const Window xid = std::stoul(id);
    AwaitSettled(own, xid);
    shown = ReadXPixels(own, xid, 0, 0, 400, 196);
    SavePng(shown, testing::TempDir() + "zelkovar-error-dialog.png");
    RunCommand("xdotool windowfocus --sync " + std::to_string(xid) + " key Return");
    XCloseDisplay(own);
  });
  EXPECT_EQ(host.showMessage(803, "The file could not be opened.", nullptr, nullptr), 1);
  user.join();
  ASSERT_EQ(shown.width, 400);
  EXPECT_EQ(shown.at(16 + 16, 16 + 11), 0x000000u) << "the sign's bar";
  EXPECT_EQ(shown.at(16 + 16, 16 + 21), 0xFFFFFFu) << "its inside";
  int dark = 0;
  for (int y = 16; y < 40; ++y)
    for (int x = 70; x < 300; ++x) dark += (shown.at(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 50) << "the message";
}

// The status dialog of a long Taylor series on the display: its text and
// its bar, framed and filled to the part done.
TEST_F(GtkDialog, TheStatusDialogShowsItsBarFilledToThePartDone) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  oRuntimeDialogHost host;
  host.showStatus(1015, &position);
  host.showStatusProgress(1, 2);
  std::string id;
  for (int i = 0; i < 100 && id.empty(); ++i) {
    pump();
    id = RunCommand("xdotool search --onlyvisible --name '^Taylor Series$'");
  }
  ASSERT_FALSE(id.empty());
  const Window xid = std::stoul(id);
  pump();
  const XPixels shown = ReadXPixels(display, xid, 0, 0, 300, 90);
  SavePng(shown, testing::TempDir() + "zelkovar-status-dialog.png");
  host.hideStatus();
  ASSERT_EQ(shown.width, 300);
  // The bar is item 2, 20 to 280 across and 58 to 72 down.
  EXPECT_EQ(shown.at(20, 65), 0x000000u) << "the frame";
  EXPECT_EQ(shown.at(85, 65), 0x404040u) << "the half done";
  EXPECT_EQ(shown.at(215, 65), 0xFFFFFFu) << "the half to do";
  int dark = 0;
  for (int y = 14; y < 34; ++y)
    for (int x = 20; x < 280; ++x) dark += (shown.at(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 50) << "the text";
}
}  // namespace
