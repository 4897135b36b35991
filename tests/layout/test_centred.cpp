// The error dialog's extra item draws the expression an error shows,
// centred, through the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "layout/dialogwidget.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "platform/dialogwidget.h"
#include "platform/recordport.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "image_fixture.h"
#include "support/ink.h"
#include "support/trees.h"

namespace {
constexpr int16_t kSomeError = 13202;

using ErrorsWithExpression = PrefsTest;

TEST_F(ErrorsWithExpression, TheHookDrawsACopyCentredInTheZoneAndPutsTheDrawingBack) {
  Obj** name = NewSym("abc");
  SetErrorNObj(name);
  // Counted after the name is made, so an equal count later means the hook released what it
  // allocated.
  const int32_t blocks = ObjBlocksInUse();
  oZone zone{20, 10, 220, 50, 0, 0};
  oRecordingPort port({0, 0, 240, 60, 0, 0}, 16);
  // Values unlike the zone's, so that a right edge of 3 afterwards shows the old area came back.
  VisDrawArea = {1, 2, 3, 4, 0, 0};
  oErrorAux(&port, &zone);

  EXPECT_EQ(DrawPort, nullptr) << "the drawing port is put back";
  EXPECT_EQ(VisDrawArea.right, 3) << "the visible area is put back";
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "the copy drawn is released";
  // The hook sized only its copy, so the original is measured here on the same port to find the
  // expected place.
  SetSizePort(&port);
  SizeTree(name, 0);
  const oZone laidOut = (*name)->where;
  const oCoord lead = dEighthSize[0] + 1;
  // A name 30 wide and 12 high lands at left (240 - 30) / 2 = 105 and top (60 - 12) / 2 = 24.
  const oCoord left = (20 + 220 - laidOut.right) / 2, top = (10 + 50 - laidOut.bottom) / 2;
  const std::vector<std::string> expected = {
      "drawDeluxeString \"abc\" font " + std::to_string(dPlain[0]) + " at " + std::to_string(left + lead) + "," +
      std::to_string(top + laidOut.math + dQuarterSize[0]) + " color 0,0,0,255 mode 1"};
  EXPECT_EQ(port.calls, expected);
  ResetErrorNObj();
  DispObj(name);
}

TEST_F(ErrorsWithExpression, TheDialogShowsTheExpressionInItsExtraItem) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  Obj** name = NewSym("HHH");
  ErrorNObjDialog(kSomeError, name);
  const oZone item = oDialogItemZone(kErrorDialogId, kMessageDialogExtraItem);
  const Ink ink = inkIn(oDialogImage(kErrorDialogId), item);
  ASSERT_GE(ink.right, 0) << "nothing was drawn";
  // Ink edges are inclusive and the item's right and bottom exclusive, hence the 1: ink from 120
  // to 179 in an item from 100 to 200 leaves 20 on both sides. The tolerance takes up the blank
  // room around glyphs.
  EXPECT_NEAR(ink.left - item.left, item.right - 1 - ink.right, 3);
  EXPECT_NEAR(ink.top - item.top, item.bottom - 1 - ink.bottom, 4);
  DispObj(name);
  oCloseResourceFile();
}

TEST_F(ErrorsWithExpression, WithoutLayoutSettingsTheHookDrawsNothing) {
  Obj** name = NewSym("abc");
  SetErrorNObj(name);
  // Layout takes its settings from UpdatePrefs; with none, the hook has to leave without touching
  // the port.
  UpdatePrefs = nullptr;
  oZone zone{0, 0, 100, 40, 0, 0};
  oRecordingPort port(zone, 16);
  oErrorAux(&port, &zone);
  EXPECT_TRUE(port.calls.empty());
  ResetErrorNObj();
  DispObj(name);
}

TEST_F(ErrorsWithExpression, TheDialogFormShowsWithoutRaisingAndForgetsTheExpression) {
  // Counted before the tree is made, so the check at the end covers the tree as well as any copy.
  const int32_t blocksBefore = ObjBlocksInUse();
  Obj** original = Tree("(/ 1 x)");
  int answer = 0;
  // oPROTECT gives the code of a raised error, or 0 when its body ran through, so the dialog's own
  // answer is carried out in a variable.
  EXPECT_EQ(oPROTECT(answer = ErrorNObjDialog(kSomeError, original)), 0);
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, kErrorDialogId);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(kSomeError));
  EXPECT_EQ(ErrorObj, nullptr);
  // The hook draws the expression held for the error, so the two are cleared together.
  EXPECT_EQ(oErrorAux, nullptr);
  DispObj(original);
  EXPECT_EQ(ObjBlocksInUse(), blocksBefore);
}

TEST_F(ErrorsWithExpression, ANameInPlaceOfAnExpression) {
  const int32_t blocksBefore = ObjBlocksInUse();
  // The raising form keeps the expression in ErrorObj for a later dialog, while the dialog form
  // below has cleared it by the time it returns.
  EXPECT_EQ(oPROTECT(ErrorWStr(kSomeError, "alpha")), kSomeError);
  ASSERT_NE(ErrorObj, nullptr);
  EXPECT_EQ(PrintTree(ErrorObj), "alpha");
  oDropError();
  EXPECT_EQ(ErrorWStrDialog(kSomeError, "beta"), 1);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(ErrorObj, nullptr);
  EXPECT_EQ(ObjBlocksInUse(), blocksBefore);
}
TEST_F(ErrorsWithExpression, ARaisedErrorShowsItsWholeExpression) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  Obj** tree = Tree("(* (s i 1 n) (/ ($ x 3) (^ y 2)))");
  EXPECT_EQ(oPROTECT(ErrorNObj(kSomeError, tree)), kSomeError);
  // The dialog comes before oDropError, while the error still has its expression to draw.
  oErrorDialog(kSomeError);
  oDropError();
  const oZone item = oDialogItemZone(kErrorDialogId, kMessageDialogExtraItem);
  const Ink ink = inkIn(oDialogImage(kErrorDialogId), item);
  ASSERT_GE(ink.right, 0) << "nothing was drawn";
  EXPECT_TRUE(WritePng(oDialogImage(kErrorDialogId), "error_dialog_expression.png"));
  // Nothing is drawn on this port; it only gives SizeTree something to measure with.
  oRecordingPort screen({0, 0, 10, 10, 0, 0}, 16);
  SetSizePort(&screen);
  SizeTree(tree, 0);
  const oCoord width = (*tree)->where.right;
  // An expression wider than the item could not show equal margins, so the checks below need this
  // first.
  ASSERT_LT(width, item.right - item.left);
  // The ink of the sum sign and of the power's exponent reaches the zone's
  // edges within a glyph's side bearing.
  EXPECT_NEAR(ink.right - ink.left + 1, width, 4) << "the expression is drawn whole";
  EXPECT_NEAR(ink.left - item.left, item.right - 1 - ink.right, 4) << "centred";
  DispObj(tree);
  oCloseResourceFile();
}
}  // namespace

namespace {
using DialogWidgets = PrefsTest;

TEST_F(DialogWidgets, AWidgetDrawsACopyOfTheExpressionCentredAndLeavesItsPortsAlone) {
  oRecordingPort widget({0, 0, 200, 40, 0, 0}, 16);
  DialogWidgetObj = nullptr;
  EXPECT_FALSE(DrawDialogWidgetObj(&widget));
  EXPECT_TRUE(widget.calls.empty()) << "no expression, nothing drawn";
  EXPECT_EQ(DrawPort, nullptr);

  Obj** name = NewSym("abc");
  DialogWidgetObj = name;
  const int32_t blocks = ObjBlocksInUse();
  EXPECT_TRUE(DrawDialogWidgetObj(&widget));
  EXPECT_EQ(DialogWidgetObj, name);
  EXPECT_FALSE((*name)->sized) << "only the copy is laid out";
  EXPECT_EQ(ObjBlocksInUse(), blocks);
  EXPECT_EQ(DrawPort, nullptr);
  // Sized only after the check that drawing left the original unsized.
  SetSizePort(&widget);
  SizeTree(name, 0);
  const oZone laidOut = (*name)->where;
  ASSERT_EQ(widget.calls.size(), 1u);
  EXPECT_NE(widget.calls[0].find(" at " + std::to_string((200 - laidOut.right) / 2 + dEighthSize[0] + 1) + "," +
                                 std::to_string((40 - laidOut.bottom) / 2 + laidOut.math + dQuarterSize[0])),
            std::string::npos)
      << widget.calls[0];
  DialogWidgetObj = nullptr;
  DispObj(name);
}

// Centring would start an expression 60 wide at (20 - 60) / 2 = -20 and lose its beginning; the
// place is held at 0 instead, leaving only the lead of dEighthSize[0] + 1.
TEST_F(DialogWidgets, AnExpressionLargerThanTheWidgetStartsAtItsCorner) {
  oRecordingPort widget({0, 0, 20, 8, 0, 0}, 16);
  Obj** name = NewSym("abcdefgh");
  DialogWidgetObj = name;
  EXPECT_TRUE(DrawDialogWidgetObj(&widget));
  ASSERT_EQ(widget.calls.size(), 1u);
  SetSizePort(&widget);
  SizeTree(name, 0);
  EXPECT_NE(widget.calls[0].find(" at " + std::to_string(dEighthSize[0] + 1) + "," +
                                 std::to_string((*name)->where.math + dQuarterSize[0])),
            std::string::npos)
      << widget.calls[0];
  // The global holds the test's own pointer, so it is cleared before the tree is disposed.
  DialogWidgetObj = nullptr;
  DispObj(name);
}
}  // namespace
