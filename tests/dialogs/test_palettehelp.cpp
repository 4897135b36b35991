// Scroll panes ask the palette to switch its help display off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/pane.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "support/windows_fixture.h"

namespace {
TEST_F(Windows, AScrollPaneSwitchesThePalettesHelpOffBeforeAnswering) {
  auto* palette = new LogPane("palette");
  const oZone area = {0, 0, 50, 400, 0, 0};
  const oPoint origin = {0, 0};
  palette->initPane(oDesktop, &area, &origin);
  // With the flag set and a logging pane standing in as the palette, the cursor query has help to
  // switch off, and the repaint gets recorded.
  IsHelpOn = 1;
  ThePalettePane = palette;
  oScrollPane pane;
  int curs;
  int32_t help;
  oZone goodfor;
  const oPoint p = {1, 1};
  pane.cursor(&p, &curs, &help, &goodfor);
  // Cleared so that code testing this global for null doesn't later take this test's pane for a
  // palette.
  ThePalettePane = nullptr;
  EXPECT_FALSE(IsHelpOn);
  // The whole log must match, so a second repaint would fail too.
  EXPECT_EQ(events, std::vector<std::string>{"palette repaint"});
  EXPECT_FALSE(pane.background());
}
}  // namespace
