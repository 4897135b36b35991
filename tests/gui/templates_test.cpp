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
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "layout/typestyles.h"
#include "shell/events.h"
#include "shell/startup.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
const oPoint kOrigin = {20, 30};

// An equation pane whose keys run the typing command on every selection,
// then lay the tree out and draw it again.
class EquationPane : public oPane {
 public:
  eHeader* root = nullptr;

  uint8_t keystroke(int c) override {
    if (c < 32 || c > 126) return 0;
    TheCommand = c;
    esel* saved = eSaveSel();
    for (esel* s = saved; s != EndSavedSel; ++s) {
      if (!s->expr) continue;
      TheSel = *s;
      TheSel.expr->keystroke();
    }
    eDisposeSel(saved);
    UnifyWords();
    paint();
    return 1;
  }
  void paint() {
    setColors(nullptr, nullptr);
    eraseZone(&portzone);
    RetroSizeExpr(root, this);
    DrawExpr(root, this, 0, 0, 0, 0, kOrigin.x, kOrigin.y);
    SizePort = this;
  }
};

// A shot of a window by ImageMagick's import, read back from its PNG.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Shot importWindow(Window window, const std::string& path) {
  int status = 0;
  RunCommand("import -window " + std::to_string(window) + " " + path, &status);
  Shot shot;
  EXPECT_EQ(status, 0) << "import -window";
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    ADD_FAILURE() << "no shot read from " << path;
    cairo_surface_destroy(png);
    return shot;
  }
  cairo_surface_flush(png);
  shot.width = cairo_image_surface_get_width(png);
  shot.height = cairo_image_surface_get_height(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      shot.rgb.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(png);
  return shot;
}

bool dark(uint32_t rgb) { return std::min({rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255}) < 128; }

bool inside(const oZone& z, int x, int y) { return x >= z.left && x < z.right && y >= z.top && y < z.bottom; }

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

class TypingIntoTemplates : public ScreenNotebookTest {
 protected:
  void SetUp() override {
    ScreenNotebookTest::SetUp();
    CopyDefaultTypeStyles();
    RecalcFontSizes();
    context.selsallocated = 2;
    context.sels = static_cast<esel*>(oAllocMem(2 * sizeof(esel)));
    ResetContext(&context, nullptr);
    TheExprContext = &context;
    eTheSelection = context.sels;
    TheSel = {};
  }
  void TearDown() override {
    TheExprWidget = nullptr;
    if (pane) delete pane->root;
    TheExprContext = nullptr;
    eTheSelection = nullptr;
    oDisposeMem(context.sels);
    ScreenNotebookTest::TearDown();
  }
  // The pane in a shown, active window.
  Window showPane() {
    mWeAreInFront = 1;
    pane = new EquationPane;
    const oZone area = {100, 100, 600, 340, 0, 0};
    pane->initNormalPane("Equation", &area, 0);
    window = static_cast<oWindow*>(pane->parent);
    TheExprWidget = pane;
    eOrigin = kOrigin;
    window->birth();
    EXPECT_TRUE(runUntil([&] { return oActiveWindow == window; })) << "the pane's window is active";
    const Window x = WindowNamed("Equation");
    EXPECT_NE(x, 0u);
    return x;
  }
  // A row holding only a caret, then the box inserted there.
  void insert(eExpr* box) {
    delete pane->root;
    pane->root = eNewHeader(eNewBlank(), nullptr);
    ResetContext(&context, pane->root);
    TheSel = {pane->root->get(0), 0, 0, 0, 0};
    // A row goes in as its children: a paragraph goes in wrapped.
    DoInsertion(box->isString() ? eNewStr1(box) : box, 0);
    pane->paint();
  }
  // A zone of the pane in the X window's pixels (the menu bar above it).
  oZone inWindow(oZone z, Window x) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(display, x, DefaultRootWindow(display), 0, 0, &rx, &ry, &child);
    oOffsetZone(&z, window->subzone.left + pane->subzone.left - pane->portzone.left - rx,
                window->subzone.top + pane->subzone.top - pane->portzone.top - ry);
    return z;
  }
  oZone zoneOf(eExpr* box, Window x) {
    eSetWhere(box);
    return inWindow(eWhere, x);
  }

  ExprContext context = {};
  EquationPane* pane = nullptr;
  oWindow* window = nullptr;
};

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
    runAWhile();
    const std::string stem = testing::TempDir() + "zelkovar-templates-" + c.name;
    const Shot before = importWindow(x, stem + "-before.png");
    RunCommand("xdotool windowfocus --sync " + std::to_string(x) + " type --delay 60 x");
    ASSERT_TRUE(runUntil([&] {
      eExpr* first = box()->get(0);
      eExpr* word = first->isWord() ? first : first->count ? first->get(0) : nullptr;
      return word && word->isWord() && std::string(static_cast<eWord*>(word)->text) == "x";
    })) << "x reached the first slot";
    runAWhile();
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
