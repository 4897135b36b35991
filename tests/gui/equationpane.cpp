/*
 * Drives an equation pane in a window on the display and reads back what it shows. SetUp points
 * the editor's globals at the test's own context, showPane builds the pane and its window, and
 * showRow or insert then puts an expression in, so that order has to be kept. The context holds
 * the expression being edited, and each paint takes its root from there. Input comes either
 * straight through the pane's handlers or as xdotool events, while zones in pane coordinates are
 * converted to window or display coordinates for comparing with shots and for aiming the pointer.
 */
#include "gui/equationpane.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "base/breath.h"
#include "base/memory.h"
#include "base/window.h"
#include "boxes/asian.h"
#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/hilite.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "eqedit/eundo.h"
#include "layout/typing.h"
#include "gui/xscreen.h"
#include "layout/typestyles.h"
#include "shell/keys.h"
#include "shell/startup.h"

namespace {
const oPoint kOrigin = {20, 30};
}  // namespace

// Keys become editing commands through the keystroke table; Return starts
// a new line.
uint8_t EquationPane::keystroke(int c) {
  // Return skips the table. A key without a command gives 0 and leaves the pane unpainted.
  const int32_t command = c == kKeyCodeReturn ? kCmdNewLine : TranslateChar(c);
  if (!command) return 0;
  eUserCommand(command, 1);
  paint();
  return 1;
}

uint8_t EquationPane::asianKeystroke(UniChar c) {
  ProcessAsianKeystroke(c);
  paint();
  return 1;
}

void EquationPane::click(const oPoint* pnt) {
  oPoint p = *pnt;
  ExprClick(&p);
  paint();
}

void EquationPane::paint() {
  // An edit may have put another header in the context, so the root is fetched again before
  // anything is measured or drawn.
  if (TheExprContext) root = static_cast<eHeader*>(TheExprContext->expr);
  setColors(nullptr, nullptr);
  eraseZone(&portzone);
  InvalUnder(root);
  SizeExpr(root, this, 0, 0, rulerMode, 0);
  DrawExpr(root, this, 0, 0, rulerMode, 0, kOrigin.x, kOrigin.y);
  SizePort = this;
  if (showSelection) eHiliteThem(true, true);
}

Shot importWindow(Window window, const std::string& path) {
  int status = 0;
  RunCommand("import -window " + std::to_string(window) + " " + path, &status);
  Shot shot;
  EXPECT_EQ(status, 0) << "import -window";
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns a surface in an error state, not null, so it is still destroyed and
  // the caller gets an empty shot.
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
      // Rows are stride bytes apart, which may exceed 4 * width; the mask drops the top byte.
      // Pixel (x, y) ends up at rgb[y * width + x].
      shot.rgb.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(png);
  return shot;
}

// The smallest channel decides, so saturated colours count as dark too: 0xFF0000 has a minimum of
// 0, while 0xC0C0C0 has 192 and does not.
bool dark(uint32_t rgb) { return std::min({rgb >> 16 & 255, rgb >> 8 & 255, rgb & 255}) < 128; }

bool inside(const oZone& z, int x, int y) { return x >= z.left && x < z.right && y >= z.top && y < z.bottom; }

void EquationPaneTest::SetUp() {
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

// The undo records go while the context and its expression still exist. The selection array from
// SetUp is freed last, once no global points at it.
void EquationPaneTest::TearDown() {
  TheExprWidget = nullptr;
  eForgetUndoOfContext(&context);
  if (pane) delete static_cast<eExpr*>(context.expr);
  TheExprContext = nullptr;
  eTheSelection = nullptr;
  oDisposeMem(context.sels);
  ScreenNotebookTest::TearDown();
}

Window EquationPaneTest::showPane() {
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

void EquationPaneTest::insert(eExpr* box) {
  showRow(eNewBlank());
  TheSel = {pane->root->get(0), 0, 0, 0, 0};
  // A row goes in as its children: a paragraph goes in wrapped.
  DoInsertion(box->isString() ? eNewStr1(box) : box, 0);
  pane->paint();
}

// Deletes the previous row's whole tree, so box pointers taken from it are dead afterwards. The
// context is reset before painting because paint reads the root from it.
void EquationPaneTest::showRow(eString* row) {
  delete context.expr;
  pane->root = eNewHeader(row, nullptr);
  ResetContext(&context, pane->root);
  pane->paint();
}

// Subtracting the X window's display position (rx, ry) makes the result relative to that window:
// if the subzone and portzone terms sum to 150 and rx is 100, a left edge of 20 becomes 70.
oZone EquationPaneTest::inWindow(oZone z, Window x) {
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(display, x, DefaultRootWindow(display), 0, 0, &rx, &ry, &child);
  oOffsetZone(&z, window->subzone.left + pane->subzone.left - pane->portzone.left - rx,
              window->subzone.top + pane->subzone.top - pane->portzone.top - ry);
  return z;
}

// eSetWhere leaves its answer in the global eWhere, which is read at once.
oZone EquationPaneTest::zoneOf(eExpr* box, Window x) {
  SizePort = pane;
  eSetWhere(box);
  return inWindow(eWhere, x);
}

Shot EquationPaneTest::shot(Window x, const std::string& name) {
  settle();
  return importWindow(x, testing::TempDir() + "zelkovar-" + name + ".png");
}

void EquationPaneTest::key(Window x, const std::string& keys) {
  RunCommand("xdotool windowfocus --sync " + std::to_string(x) + " key --delay 80 " + keys);
  settle();
}

std::string EquationPaneTest::screenAt(Window x, int32_t px, int32_t py) {
  const oZone z = inWindow({px, py, px + 1, py + 1, 0, 0}, x);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(display, x, DefaultRootWindow(display), z.left, z.top, &rx, &ry, &child);
  return std::to_string(rx) + " " + std::to_string(ry);
}

void EquationPaneTest::personDrags(Window x, oPoint from, oPoint to, bool ctrl) {
  const std::string done = testing::TempDir() + "zelkovar-pane-drag.done";
  // A marker left by an earlier drag would end the wait below immediately.
  std::remove(done.c_str());
  std::string moves;
  for (int step = 1; step <= 8; ++step) {
    // Multiplying before dividing keeps the integer steps even and the last one exact: from 10 to
    // 50, step 1 gives 15 and step 8 gives 50.
    moves += " mousemove " + screenAt(x, from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8) +
             " sleep 0.08";
  }
  const std::string down = ctrl ? " keydown ctrl sleep 0.2" : "";
  const std::string up = ctrl ? " sleep 0.2 keyup ctrl" : "";
  // The drag runs in the background because the pane lives in this process, which has to keep
  // handling events in runUntil until the marker file appears.
  RunCommand("(xdotool mousemove " + screenAt(x, from.x, from.y) + down + " mousedown 1 sleep 0.3" + moves +
             " sleep 0.5 mouseup 1" + up + "; touch " + done + ") >/dev/null 2>&1 &");
  runUntil([&] { return std::ifstream(done).good(); }, 100000);
  settle();
}
