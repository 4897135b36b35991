// The last described dialogs on the dialog runtime with the application's
// resources: the short printing dialog (841), the title tag's text (851)
// and the graph variables (852 to 855) with their set-up order, toggles and
// what the read-back releases; and the password dialogs (844, 845)
// reopening where they were dragged.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/gendialogs.h"
#include "dialogs/password.h"
#include "graphs/graphvars.h"
#include "documentsupport/runtime_fixture.h"
#include "platform/listbox.h"
#include "platform/resources.h"
#include "shell/dialogitems.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

namespace {
constexpr uint32_t kReturn = 13 | 0x24 << 8, kEscape = 27 | 0x35 << 8;

// What the graph variables' hooks saw, in order, and the lists released.
std::vector<std::string> calls;
int listsMade = 0, listsDeleted = 0;

class CountedList : public oListBox {
 public:
  ~CountedList() override { ++listsDeleted; }
};

template <int Row>
oListBox* rowList() {
  calls.push_back("list " + std::to_string(Row));
  ++listsMade;
  auto* list = new CountedList;
  list->resid = 7 + 3 * Row;
  return list;
}
oListBox* (*const kRowLists[])() = {rowList<0>, rowList<1>, rowList<2>, rowList<3>, rowList<4>};

void checkHook(int16_t item) { calls.push_back("checks " + std::to_string((item - 8) / 3) + " box " + std::to_string(oGetCheck(item))); }
void setUpHook() {
  std::string boxes;
  for (int16_t item = 8; mTheDialog && item <= static_cast<int16_t>(mTheDialog->items.size()); item += 3)
    boxes += std::to_string(oGetCheck(item));
  calls.push_back("set-up, boxes " + boxes);
}

class LastDialogs : public OnTheRuntime<ModelTest> {
 protected:
  void SetUp() override {
    OnTheRuntime::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    calls.clear();
    listsMade = listsDeleted = 0;
  }
  void TearDown() override {
    while (mTheDialog) mCloseDialog();
    oCloseResourceFile();
    OnTheRuntime::TearDown();
  }

  // The description with recording hooks in place of the graph code's:
  // the lists are counted, the check boxes' hooks and the set-up recorded
  // (or the graph code's own kept), nothing drawn.
  oDialogDescription recorded(const oDialogDescription& d, bool ownChecks = false) {
    items.assign(d.items, d.items + d.count);
    for (oDescribedItem& it : items) {
      if (it.kind == oDescribedKind::list) it.makeList = kRowLists[(it.item - 7) / 3];
      if (it.kind == oDescribedKind::check && !ownChecks) it.hook = checkHook;
    }
    oDialogDescription copy = d;
    copy.items = items.data();
    if (!ownChecks) copy.setup = d.setup ? setUpHook : nullptr;
    copy.repaint = nullptr;
    return copy;
  }
  // The record's byte of the check box item.
  static char& checkField(const oDialogDescription& d, char* record, int16_t item) {
    for (int16_t i = 0; i < d.count; ++i)
      if (d.items[i].kind == oDescribedKind::check && d.items[i].item == item) return record[d.items[i].field];
    ADD_FAILURE() << "no check box " << item;
    return record[0];
  }
  // Runs the description on the record; each move once the program waits.
  int32_t run(const oDialogDescription& d, void* record, std::vector<std::function<void()>> moves) {
    watching.onIdle = [moves, step = size_t{0}]() mutable {
      if (mTheDialog && step < moves.size()) moves[step++]();
    };
    oPoint position = {0, 0};
    const int32_t status = oRunDescribedDialog(d, record, &position);
    watching.onIdle = nullptr;
    return status;
  }

  std::vector<oDescribedItem> items;
};

const oDialogDescription* const kGraphVariables[] = {&GraphVar2DialogDescription, &GraphVar3DialogDescription,
                                                     &GraphVar4DialogDescription, &GraphVar5DialogDescription};

TEST_F(LastDialogs, OkCancelReturnAndEscapeGiveTheirStatuses) {
  const oDialogDescription* dialogs[] = {&NPrintPrefsBDialogDescription, &TagTextDialogDescription,
                                         &GraphVar2DialogDescription,    &GraphVar3DialogDescription,
                                         &GraphVar4DialogDescription,    &GraphVar5DialogDescription};
  const struct {
    const char* move;
    std::function<void()> play;
    int32_t status;
  } moves[] = {
      {"OK", [] { oQueueEvent(clickOn(1)); }, 1},
      {"Cancel", [] { oQueueEvent(clickOn(2)); }, 0},
      {"Return", [] { oQueueEvent(keyDown(kReturn)); }, 1},
      {"Escape", [] { oQueueEvent(keyDown(kEscape)); }, 0},
  };
  for (const oDialogDescription* d : dialogs) {
    for (const auto& m : moves) {
      SCOPED_TRACE(std::string(d->name) + " " + m.move);
      alignas(8) char record[4096] = {};
      EXPECT_EQ(run(recorded(*d), record, {m.play}), m.status);
      EXPECT_EQ(listsDeleted, listsMade) << "every list released";
    }
  }
}

TEST_F(LastDialogs, TheTagTextGivesBack239Of300TypedCharacters) {
  TagTextAnswers answers{};
  EXPECT_EQ(run(TagTextDialogDescription, &answers,
                {[] {
                   for (int i = 0; i < 300; ++i) oQueueEvent(keyDown('q'));
                 },
                 [] { oQueueEvent(clickOn(1)); }}),
            1);
  EXPECT_EQ(std::string(answers.Text), std::string(239, 'q'));
}

TEST_F(LastDialogs, EachRowIsSetUpInTurnThenTheChecksFollowTheDependents) {
  for (int rows = 2; rows <= 5; ++rows) {
    SCOPED_TRACE(rows);
    calls.clear();
    listsMade = listsDeleted = 0;
    alignas(8) char record[4096] = {};
    // Dep0 is the first byte field after the expression's and row 0's
    // pointers and row 0's list value: the description places it.
    const oDialogDescription d = recorded(*kGraphVariables[rows - 2]);
    for (int16_t i = 0; i < d.count; ++i) {
      if (d.items[i].kind == oDescribedKind::check && d.items[i].item == 8) record[d.items[i].field] = 1;
    }
    ASSERT_EQ(run(d, record, {[] { oQueueEvent(clickOn(11)); }, [] { oQueueEvent(clickOn(1)); }}), 1);
    std::vector<std::string> expected;
    for (int row = 0; row < rows; ++row) expected.push_back("list " + std::to_string(row));
    expected.push_back("set-up, boxes 1" + std::string(rows - 1, '0'));
    expected.push_back("checks 1 box 1");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(listsMade, rows);
    EXPECT_EQ(listsDeleted, rows) << "every list released at the read-back";
  }
}

// 853 for a graph kind that needs one dependent variable, row 1 checked:
// checking row 0 unchecks row 1, as the graph code keeps the count.
TEST_F(LastDialogs, In853CheckingRowZeroUnchecksTheOtherWhenOneDependentIsNeeded) {
  const gnVarList deps = gnDeps;
  const bool allowed = gnDepChangeAllowed;
  gnDeps.need = 1;
  gnDepChangeAllowed = true;
  const oDialogDescription d = recorded(GraphVar3DialogDescription, true);
  alignas(8) char record[4096] = {};
  checkField(d, record, 11) = 1;
  EXPECT_EQ(run(d, record, {[] { oQueueEvent(clickOn(8)); }, [] { oQueueEvent(clickOn(1)); }}), 1);
  EXPECT_EQ(checkField(d, record, 8), 1) << "row 0 checked";
  EXPECT_EQ(checkField(d, record, 11), 0) << "row 1 unchecked";
  EXPECT_EQ(checkField(d, record, 14), 0);
  gnDeps = deps;
  gnDepChangeAllowed = allowed;
}

// Where the user drags the password dialogs they reopen; the other one
// keeps its own place.
TEST_F(LastDialogs, ThePasswordDialogsReopenWhereTheyWereDragged) {
  // One move for the next dialog that opens.
  const auto once = [this](std::function<void()> move) {
    watching.onIdle = [move, done = false]() mutable {
      if (!mTheDialog || done) return;
      done = true;
      move();
    };
  };
  const auto closeNoting = [](oZone* at) {
    return [at] {
      *at = mTheDialog->window->frame;
      oQueueEvent(clickOn(kPasswordCancel));
    };
  };
  oZone moved{}, again{}, unlockFirst{}, unlockAgain{};
  ChoosePasswordAnswers choose{};
  UnlockPasswordAnswers unlock{};
  once(closeNoting(&unlockFirst));
  DoUnlockPasswordDialog(&unlock);
  once([&moved] {
    const oZone opened = mTheDialog->window->frame;
    moved = {opened.left + 23, opened.top + 19, opened.right + 23, opened.bottom + 19, 0, 0};
    mTheDialog->window->frame = moved;
    oEventRecord e = keyDown(0);
    e.what = kWindowMoved;
    e.part = kInDesk;
    oQueueEvent(e);
    oQueueEvent(clickOn(kPasswordCancel));
  });
  DoChoosePasswordDialog(&choose);
  once(closeNoting(&again));
  DoChoosePasswordDialog(&choose);
  once(closeNoting(&unlockAgain));
  DoUnlockPasswordDialog(&unlock);
  watching.onIdle = nullptr;
  EXPECT_EQ(again.left, moved.left);
  EXPECT_EQ(again.top, moved.top);
  EXPECT_EQ(unlockAgain.left, unlockFirst.left) << "845 keeps its own place";
  EXPECT_EQ(unlockAgain.top, unlockFirst.top);
}
}  // namespace
