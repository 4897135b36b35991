// A person types into templates inserted into an equation pane on the
// display: every kind of template code, a 2 x 2 matrix, a ruled grid and
// a paragraph with a tab is inserted with "?" in its slots, the first "?"
// selected; xdotool types x, the pane's own command loop types it into
// the selection; the window's shot (import -window) shows x's ink in the
// first slot, the strokes inside the box, and nothing changed around it.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <string>

#include "base/breath.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/window.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "gui/equationpane.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "layout/typestyles.h"
#include "shell/events.h"
#include "shell/startup.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// The box with "?" in every slot; a paragraph of "?", a tab and "b".
eExpr* withPlaceholders(eExpr* box) {
  for (int i = 0; i < box->count; ++i) {
    if (!box->get(i)) box->set(i, eNewQuest(0, false));
  }
  return box;
}

struct Case {
  std::string name;
  std::function<eExpr*()> make;
};

using TypingIntoTemplates = EquationPaneTest;

TEST_F(TypingIntoTemplates, XTypedIntoTheFirstPlaceholderInksItsSlotAndNothingOutsideTheBox) {
  std::vector<Case> cases;
  for (const int code : {0x0012, 0x0052, 0x0032, 0x0042, 0x0084, 0x1111, 0x9221, 0x2003, 0x3003, 0x4031, 0x5003,
                         0x50E4, 0x6023, 0x7101}) {
    char name[16];
    std::snprintf(name, sizeof name, "%04x", code);
    cases.push_back({name, [code] { return withPlaceholders(eNewTemplate(code)); }});
  }
  cases.push_back({"matrix", [] { return static_cast<eExpr*>(eNewFilledMatrix(2, 2)); }});
  cases.push_back({"grid", [] {
                     eDxMatrix* g = eNewDxMatrix(2, 2, nullptr);
                     for (int i = 0; i < 3; ++i) g->rowpartitions[i] = 0x5;
                     for (int i = 0; i < 2; ++i) g->colpartitions[i] = 0x15;
                     return withPlaceholders(g);
                   }});
  cases.push_back({"paragraph", [] {
                     eDxString* ds = eNewDxString(3, nullptr);
                     ds->set(0, eNewWord("?", 0, &TheZeroTypeStyle, 0));
                     ds->set(1, eNewPseudo('T', nullptr, 0));
                     ds->set(2, eNewWord("b", 0, &TheZeroTypeStyle, 0));
                     return static_cast<eExpr*>(ds);
                   }});
  const Window x = showPane();
  ASSERT_NE(x, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    insert(c.make());
    // The box, as typing may replace it (a paragraph is remade when a word
    // of it changes).
    auto box = [this] { return pane->root->get(0)->get(0); };
    ASSERT_TRUE(eTheSelection[0].expr && eTheSelection[0].expr->isWord()) << "the first ? is selected";
    settle();
    const std::string stem = testing::TempDir() + "zelkovar-templates-" + c.name;
    const Shot before = importWindow(x, stem + "-before.png");
    RunCommand("xdotool windowfocus --sync " + std::to_string(x) + " type --delay 60 x");
    ASSERT_TRUE(runUntil([&] {
      eExpr* first = box()->get(0);
      eExpr* word = first->isWord() ? first : first->count ? first->get(0) : nullptr;
      return word && word->isWord() && std::string(static_cast<eWord*>(word)->text) == "x";
    })) << "x reached the first slot";
    settle();
    const Shot after = importWindow(x, stem + "-after.png");
    ASSERT_EQ(after.width, before.width);
    // Glyphs may reach a pixel or two beyond their advance.
    oZone whole = zoneOf(box(), x);
    oInsetZone(&whole, -2, -2);
    const oZone slot = zoneOf(box()->get(0), x);
    const oZone area = inWindow(pane->portzone, x);
    int slotInk = 0, outsideInk = 0, changedOutside = 0;
    for (int py = std::max(0, area.top); py < std::min(after.height, area.bottom); ++py) {
      for (int px = std::max(0, area.left); px < std::min(after.width, area.right); ++px) {
        const bool in = inside(whole, px, py);
        if (dark(after.at(px, py))) {
          if (inside(slot, px, py)) ++slotInk;
          if (!in) ++outsideInk;
        }
        if (!in && after.at(px, py) != before.at(px, py)) ++changedOutside;
      }
    }
    EXPECT_GT(slotInk, 0) << "x's ink in the first slot";
    EXPECT_EQ(outsideInk, 0) << "every stroke inside the box";
    EXPECT_EQ(changedOutside, 0) << "nothing changed around the box";
    EXPECT_EQ(before.at(area.right - 2, area.bottom - 2), kWhite);
  }
}
}  // namespace
