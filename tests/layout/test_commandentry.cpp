// The command entry: which stage takes a code, what a command with nothing
// selected makes, errors part way through several places, and showing the
// selection after a command.
#include <gtest/gtest.h>

#include <string>

#include "base/clipboard.h"
#include "base/memory.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "documentsupport/typing_fixture.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/views.h"

namespace {
using CommandEntry = TypingTest;

// One pass of the test below: the code is typed with no selection, and the field added decides
// which outcome is checked.
struct NothingSelectedCase {
  int32_t code;
  const char* added;  // the new last prop, or "" for none
};

// Commands that run once for the whole selection make nothing when nothing
// is selected; a code that no stage takes is typed and starts an
// assumption.
const NothingSelectedCase kNothingSelected[] = {
    {0x6114, ""},        {0x6124, ""},        {0x6125, ""},  {0x6126, ""}, {0x6127, ""},
    {0x6128, ""},        {0x6129, ""},        {0x7001, ""},  {0x7004, ""}, {0x7007, ""},
    {0x700D, ""},        {0x700B, ""},        {0x702E, ""},  {0x7461, ""}, {0x7462, ""},
    {0x7481, ""},        {0x7008, "(A ?)"},   {0x7405, "(A ?)"}, {0x740C, "(A ?)"},
};

TEST_F(CommandEntry, CommandsWithNothingSelectedMakeNoProp) {
  for (const NothingSelectedCase& c : kNothingSelected) {
    SCOPED_TRACE(c.code);
    // A known prop goes in first, so there is a last prop to compare with. The text and the count
    // are read in each pass, because earlier passes have added props of their own.
    assume("y");
    const std::string before = lastProp();
    const int32_t props = (*MainTheory)->count;
    // Needed after assume, so that the code really arrives with nothing selected.
    ZeroTheSel();
    type({c.code});
    if (*c.added) {
      EXPECT_EQ((*MainTheory)->count, props + 1);
      EXPECT_EQ(lastProp(), c.added);
    } else {
      // The count is checked as well as the text: a new prop that prints the same as the old last
      // one would pass the comparison of texts alone.
      EXPECT_EQ((*MainTheory)->count, props);
      EXPECT_EQ(lastProp(), before);
    }
  }
}

TEST_F(CommandEntry, CopyCommandsLeaveTheSelectionAsItWas) {
  for (int32_t code : {0x6114, 0x6124, 0x6125}) {
    SCOPED_TRACE(code);
    Obj** expr = assume("(+ a b)");
    ZeroTheSel();
    // 0x10001 is a caret after b, with start and end both 1. The selection is printed in decimal,
    // so the same value reads 65537 below.
    Select(Slot(expr, 1), 0x10001);
    type({code});
    EXPECT_EQ(lastProp(), "(A (+ a b))");
    EXPECT_EQ(selected(), "b 65537;");
  }
}

// Cut and copy put the selected part on the clipboard as notebook text;
// cut then clears its place, copy leaves the notebook as it was.
TEST_F(CommandEntry, CutAndCopyPutTheSelectedPartOnTheClipboard) {
  // The line is how the assumption reads afterwards: cutting b leaves the placeholder ? as the
  // second operand, so the sum keeps its two places.
  const struct {
    int32_t code;
    const char* line;
  } cases[] = {{0x6113, "(A (+ a ?))"}, {0x6114, "(A (+ a b))"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Obj** expr = assume("(+ a b)");
    // Select adds an entry to those already there, so the selection is emptied first and the
    // command works on b alone.
    ZeroTheSel();
    Select(Slot(expr, 1), -1);
    type({c.code});
    EXPECT_EQ(lastProp(), c.line);
    char* data = nullptr;
    int32_t size = 0;
    oGetClipboardText(&data, &size, kClipText);
    // Asserted before the string is built, because making a string from a null pointer is
    // undefined.
    ASSERT_NE(data, nullptr);
    // The length comes from the call, so the check does not rely on the text ending in a zero
    // byte.
    EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "b");
    // The clipboard text is handed over to the caller, who has to free it.
    oDisposeMem(data);
  }
}

// Kind and type are compared for commands alone; for the other codes the zeros are fillers.
struct GraphCommandCase {
  int32_t code;
  bool isCommand;
  int32_t kind;
  int32_t type;
};

TEST_F(CommandEntry, GraphCodesNameTheirGraphTypesAndPlotKinds) {
  // The codes just outside both runs are included, 0x73FF and 0x7411 around the first, 0x7440 and
  // 0x744A around the second, as are the two gaps 0x7405 and 0x740C. Kind 2 comes with a graph
  // type; the other kinds leave the type at 0.
  const GraphCommandCase cases[] = {
      {0x73FF, false, 0, 0}, {0x7400, true, 2, 129},  {0x7401, true, 2, 217},   {0x7402, true, 2, 161},
      {0x7403, true, 2, 22}, {0x7404, true, 2, 196},  {0x7405, false, 0, 0},    {0x7406, true, 2, 1114},
      {0x7407, true, 2, 1115}, {0x7408, true, 2, 177}, {0x7409, true, 2, 242},  {0x740A, true, 2, 180},
      {0x740B, true, 2, 156}, {0x740C, false, 0, 0},  {0x740D, true, 2, 1157},  {0x740E, true, 2, 230},
      {0x740F, true, 2, 114}, {0x7410, true, 2, 1189}, {0x7411, false, 0, 0},   {0x7440, false, 0, 0},
      {0x7441, true, 3, 0},  {0x7442, true, 4, 0},    {0x7443, true, 5, 0},     {0x7444, true, 95, 0},
      {0x7445, true, 6, 0},  {0x7446, true, 9, 0},    {0x7447, true, 7, 0},     {0x7448, true, 8, 0},
      {0x7449, true, 10, 0}, {0x744A, false, 0, 0},
  };
  for (const GraphCommandCase& c : cases) {
    SCOPED_TRACE(c.code);
    // No case expects -1, so a command that failed to set one of them would be noticed.
    int32_t kind = -1, type = -1;
    ASSERT_EQ(GraphCommandOf(c.code, &kind, &type), c.isCommand);
    if (!c.isCommand) continue;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(type, c.type);
  }
}

TEST_F(CommandEntry, AnErrorAtTheThirdOfFourPlacesKeepsTheFirstTwo) {
  // The elements of a braced list are evaluated from left to right, so the places stand in the
  // order of the props. The third name has 31 characters, 26 letters and 5 more.
  std::vector<Obj**> places = {assume("?"), assume("?"), assume("abcdefghijklmnopqrstuvwxyzabcde"), assume("?")};
  ZeroTheSel();
  Select(places[0], kSelWhole);
  Select(places[1], kSelWhole);
  // A caret after the 31st character: typing y there would make a name of 32 characters, which is
  // refused.
  Select(places[2], 31 << 16 | 31);
  Select(places[3], kSelWhole);
  type({'y'});
  const int32_t n = (*MainTheory)->count;
  // The four props are the last of the theory, so n - 4 to n - 1 are the four places in order. The
  // first two keep their y, the third is unchanged, and the fourth was not reached and still holds
  // its ?.
  EXPECT_EQ(PrintTree(Slot(MainTheory, n - 4)), "(A y)");
  EXPECT_EQ(PrintTree(Slot(MainTheory, n - 3)), "(A y)");
  EXPECT_EQ(PrintTree(Slot(MainTheory, n - 2)), "(A abcdefghijklmnopqrstuvwxyzabcde)");
  EXPECT_EQ(PrintTree(Slot(MainTheory, n - 1)), "(A ?)");
  // A single message shows that the command stopped at the error.
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13325));
}

// Records where the command entry asks the views to show the selection.
class ShowingTheSelection : public TypingTest {
 protected:
  // One call of the hook: the node and the range it was asked to show.
  struct Shown {
    Obj** obj;
    int32_t whole;
  };
  // The list is static because the lambda installed in SetUp captures nothing and so cannot reach
  // the fixture. It outlives a single test, which is why SetUp clears it.
  static std::vector<Shown>& shown() {
    static std::vector<Shown> calls;
    return calls;
  }
  void SetUp() override {
    TypingTest::SetUp();
    shown().clear();
    ShowSelectionAfterCommand = [](Obj** obj, int32_t whole, oZone*) { shown().push_back({obj, whole}); };
  }
  void TearDown() override {
    // The hook is global, so the usual function has to be put back, or later tests would go on
    // writing to this list.
    ShowSelectionAfterCommand = ResizeToBirddog;
    TypingTest::TearDown();
  }
};

TEST_F(ShowingTheSelection, ATypedChangeShowsTheNewSelection) {
  Obj** slot = assume("?");
  Select(slot, kSelWhole);
  type({'x'});
  ASSERT_EQ(shown().size(), 1u);
  // The node is looked up again after typing, since x has taken the place of the ? that was
  // selected.
  EXPECT_EQ(shown()[0].obj, Slot(lastPropNode(), 0));
  EXPECT_EQ(shown()[0].whole, 0x10001);
}

TEST_F(ShowingTheSelection, ClearingMovingAndCopyingShowNothing) {
  for (int32_t code : {kCmdClear, kCmdSelOut, kCmdCopy}) {
    SCOPED_TRACE(code);
    Obj** expr = assume("(+ a b)");
    ZeroTheSel();
    Select(Slot(expr, 1), kSelWhole);
    // Cleared after the set-up, so that only calls made by the command count.
    shown().clear();
    type({code});
    EXPECT_TRUE(shown().empty());
  }
}

TEST_F(ShowingTheSelection, ANewAssumptionFromNothingSelectedIsShown) {
  ZeroTheSel();
  type({'z'});
  // The typed character makes a new assumption first, and the one call names the expression inside
  // it.
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].obj, Slot(lastPropNode(), 0));
}
}  // namespace
