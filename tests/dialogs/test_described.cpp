// The program's described dialogs on the dialog runtime with the
// application's resources: each opens on a DLOG whose items have the
// described kinds, and the hits give their statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "algebra/gendialogs.h"
#include "base/gendialogs.h"
#include "dialogs/fontdialogs.h"
#include "dialogs/gendialogs.h"
#include "documentsupport/runtime_fixture.h"
#include "notebook/newtable.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/starters.h"
#include "platform/dialogdraw.h"
#include "platform/headlessmenus.h"
#include "platform/listbox.h"
#include "platform/resources.h"
#include "rewrite/gendialogs.h"
#include "shell/dialogitems.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

namespace {
std::vector<const oDialogDescription*> described() {
  std::vector<const oDialogDescription*> all;
  for (const oDialogDescription* const* list :
       {kDescribedDialogsOf_base, kDescribedDialogsOf_dialogs, kDescribedDialogsOf_rewrite,
        kDescribedDialogsOf_algebra})
    for (; *list; ++list) all.push_back(*list);
  return all;
}

bool kindsAgree(oDescribedKind described, const oDialogItemResource& item) {
  switch (described) {
    case oDescribedKind::edit: return item.kind == oDialogItemKind::edit;
    case oDescribedKind::statictext: return item.kind == oDialogItemKind::statictext;
    case oDescribedKind::check: return item.kind == oDialogItemKind::check;
    case oDescribedKind::radio: return item.kind == oDialogItemKind::radio;
    case oDescribedKind::button: return item.kind == oDialogItemKind::button && !item.disabled;
    default: return item.kind == oDialogItemKind::user;
  }
}

class DescribedDialogs : public OnTheRuntime<ModelTest> {
 protected:
  void SetUp() override {
    OnTheRuntime::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  void TearDown() override {
    while (mTheDialog) mCloseDialog();
    oCloseResourceFile();
    OnTheRuntime::TearDown();
  }

  static oEventRecord key(uint32_t message) { return keyDown(message); }
  // Runs the description, without its set-up hook, on a zeroed record;
  // each move is made once the program waits with nothing to do.
  int32_t run(const oDialogDescription& d, std::vector<std::function<void()>> moves) {
    oDialogDescription bare = d;
    bare.setup = nullptr;
    watching.onIdle = [moves, step = size_t{0}]() mutable {
      if (mTheDialog && step < moves.size()) moves[step++]();
    };
    alignas(8) char record[4096] = {};
    oPoint position = {0, 0};
    const int32_t status = oRunDescribedDialog(bare, record, &position);
    watching.onIdle = nullptr;
    return status;
  }
  // The description with the list over the item made by make: the
  // notebook's variables have no sizes to be listed by without a notebook.
  oDialogDescription withList(const oDialogDescription& d, int16_t item, oListBox* (*make)()) {
    listedItems.assign(d.items, d.items + d.count);
    for (oDescribedItem& it : listedItems)
      if (it.item == item) it.makeList = make;
    oDialogDescription listed = d;
    listed.items = listedItems.data();
    return listed;
  }
  std::vector<oDescribedItem> listedItems;

  int32_t hit(const oDialogDescription& d, int16_t item) { return run(d, {[item] { oQueueEvent(clickOn(item)); }}); }
  int32_t pressed(const oDialogDescription& d, uint32_t message) {
    return run(d, {[message] { oQueueEvent(key(message)); }});
  }
};

// The New Table dialog's variable list without variables.
oListBox* noVariables() { return oNewListBox(kNTVariables, 0, -1, 16, [](oListBox*, int) {}); }

constexpr uint32_t kReturn = 13 | 0x24 << 8, kEnter = 3 | 0x4C << 8, kEscape = 27 | 0x35 << 8;

TEST_F(DescribedDialogs, EachOpensOnADialogWhoseItemsHaveTheDescribedKinds) {
  for (const oDialogDescription* d : described()) {
    const oDialogResource* dialog = oGetDialog(d->id);
    ASSERT_NE(dialog, nullptr) << "DLOG " << d->id;
    for (int16_t i = 0; i < d->count; ++i) {
      const oDescribedItem& it = d->items[i];
      for (int16_t item = it.item; item <= it.last; ++item) {
        ASSERT_LE(static_cast<size_t>(item), dialog->items.size()) << d->name << " item " << item;
        EXPECT_TRUE(kindsAgree(it.kind, dialog->items[item - 1])) << d->name << " item " << item;
      }
    }
    for (const int16_t item : {d->ok, d->cancel}) {
      if (item > 0) {
        EXPECT_EQ(dialog->items.at(item - 1).kind, oDialogItemKind::button) << d->name << " " << item;
      }
    }
    mOpenDialog(d->id, d->ok, d->cancel, -1, -1, -1, -1, -1, -1, -1, nullptr, nullptr);
    EXPECT_EQ(mTheDialog->id, d->id);
    mCloseDialog();
  }
}

TEST_F(DescribedDialogs, HitsGiveTheirStatuses) {
  const struct {
    const oDialogDescription& dialog;
    int16_t item;      // 0: the key instead
    uint32_t key;
    int32_t status;
  } cases[] = {
      {DeclareNormalDialogDescription, 1, 0, 2},    {DeclareNormalDialogDescription, 2, 0, 3},
      {DeclareNormalDialogDescription, 0, kReturn, 2}, {DeclareNormalDialogDescription, 12, 0, 12},
      {DeclareSpecialDialogDescription, 0, kReturn, 3}, {DeclareSpecial2DialogDescription, 0, kReturn, 3},
      {DeclareSpecial3DialogDescription, 0, kReturn, 3}, {DeclareSpecial2DialogDescription, 1, 0, 1},
      {DeclareSpecial2DialogDescription, 2, 0, 5},  {DeclareSpecial2DialogDescription, 3, 0, 3},
      {DeclareSpecial2DialogDescription, 4, 0, 2},  {DeclareSpecial3DialogDescription, 1, 0, 1},
      {DeclareSpecial3DialogDescription, 2, 0, 5},  {DeclareSpecial3DialogDescription, 3, 0, 6},
      {DeclareSpecial3DialogDescription, 4, 0, 3},  {DeclareSpecial3DialogDescription, 5, 0, 2},
      {ConfirmPredefNameDialogDescription, 5, 0, 1}, {BigExpandDialogDescription, 0, kReturn, 0},
      {BigExpandDialogDescription, 3, 0, 2},        {mErrorDialogDescription, 0, kEnter, 1},
      {AboutDialogDescription, 5, 0, 2},            {AboutDialogDescription, 6, 0, 1},
      {TransformAmbiguityDialogDescription, 9, 0, 5}, {TransformAmbiguityDialogDescription, 10, 0, 6},
      {LoadIntTablesDialogDescription, 0, kReturn, 0}, {LoadIntTablesDialogDescription, 1, 0, 1},
      {FSSDialogDescription, 19, 0, 100},            {AckDialogDescription, 0, kReturn, 1},
      {NewTableDialogDescription, 0, kReturn, 1},    {NewTableDialogDescription, 2, 0, 0},
      {ODEIndepDialogDescription, 0, kReturn, 1},    {ODEIndepDialogDescription, 2, 0, 0},
      {ODEDepDialogDescription, 0, kReturn, 1},      {ODEDepDialogDescription, 2, 0, 0},
      {ExprFontDialogDescription, 0, kReturn, 1},    {ExprFontDialogDescription, 2, 0, 0},
      {SaveAsHTMLDialogDescription, 0, kReturn, 1},  {SaveAsHTMLDialogDescription, 0, kEnter, 1},
      {SaveAsHTMLDialogDescription, 0, kEscape, 0},  {SaveAsHTMLDialogDescription, 9, 0, 0},
      {StarterNotebookDialogDescription, 5, 0, 1},   {StarterNotebookDialogDescription, 7, 0, 2},
      {StarterNotebookDialogDescription, 20, 0, 4},  {StarterNotebookDialogDescription, 0, kEscape, 0},
  };
  for (const auto& c : cases) {
    const oDialogDescription d =
        &c.dialog == &NewTableDialogDescription ? withList(c.dialog, kNTVariables, noVariables) : c.dialog;
    const int32_t status = c.item ? hit(d, c.item) : pressed(d, c.key);
    EXPECT_EQ(status, c.status) << c.dialog.name << " item " << c.item << " key " << c.key;
  }
}

// With nothing openable chosen the starter chooser's Open is disabled, so
// Return hits Cancel; the chooser shows the program's version.
TEST_F(DescribedDialogs, ReturnCancelsTheStarterChooserWhileOpenIsDisabled) {
  ForgetStarterChoice();
  std::string version;
  watching.onIdle = [&, sent = false]() mutable {
    if (!mTheDialog || sent) return;
    version = oGetDText(kStarterVersion);
    oQueueEvent(key(kReturn));
    sent = true;
  };
  StarterNotebookAnswers answers{};
  EXPECT_EQ(DoStarterNotebookDialog(&answers), 0);
  watching.onIdle = nullptr;
  EXPECT_EQ(version, "3.0.0");
}

// The error dialog's only button is OK: Escape answers it, and the dialog
// never waits for the Return queued after.
TEST_F(DescribedDialogs, EscapeAnswersTheErrorDialogsOnlyButton) {
  bool stillOpen = false;
  const int32_t status = run(mErrorDialogDescription, {[] { oQueueEvent(key(kEscape)); },
                                                       [&stillOpen] {
                                                         stillOpen = true;
                                                         oQueueEvent(key(kReturn));
                                                       }});
  EXPECT_FALSE(stillOpen);
  EXPECT_EQ(status, 1);
}

// The third choice of the large-result question closes it only when the
// caller offers it; a box without a candidate of the Transform choice
// does not close it.
TEST_F(DescribedDialogs, DisabledChoicesDoNotClose) {
  oDialogDescription offered = BigExpandDialogDescription;
  offered.setup = [] { oEnableDItem(3, false); };
  bool stillOpen = false;
  alignas(8) char record[4096] = {};
  oPoint position = {0, 0};
  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    if (step == 0) oQueueEvent(clickOn(3));
    if (step == 1) {
      stillOpen = mTheDialog != nullptr;
      oQueueEvent(clickOn(2));
    }
    ++step;
  };
  EXPECT_EQ(oRunDescribedDialog(offered, record, &position), 0);
  EXPECT_TRUE(stillOpen) << "item 3 greyed does not close";

  bool boxIgnored = false;
  EXPECT_EQ(run(TransformAmbiguityDialogDescription, {[] { oQueueEvent(clickOn(6)); },
                                                      [&boxIgnored] {
                                                        boxIgnored = mTheDialog != nullptr;
                                                        oQueueEvent(clickOn(4));
                                                      }}),
            0);
  EXPECT_TRUE(boxIgnored) << "a box without a candidate";
}
}  // namespace

namespace {
// Typing into the highest term of the Taylor dialog keeps it from 1 to 99
// and shows the number of terms.
TEST_F(DescribedDialogs, TheTaylorTermIsKeptAsItIsTyped) {
  std::string term, terms;
  TaylorAnswers answers{};
  std::snprintf(answers.MaxTerm, sizeof answers.MaxTerm, "3");
  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    if (step == 0) {
      for (const char c : std::string("150")) oQueueEvent(key(static_cast<uint8_t>(c)));
    } else if (step == 1) {
      term = oGetDText(10);
      terms = oGetDText(12);
      oQueueEvent(clickOn(13));
    }
    ++step;
  };
  EXPECT_EQ(DoTaylorDialog(&answers), 1);
  EXPECT_EQ(term, "99");
  EXPECT_EQ(terms, "100");
  EXPECT_STREQ(answers.MaxTerm, "99");
  EXPECT_EQ(answers.VarPort, nullptr);
  EXPECT_EQ(answers.EvalAtVarPort, nullptr);
}

// In the font dialog a family chosen from the list unticks the box that
// keeps each part's family; a click on the box always leaves it ticked and
// the list without a choice; a double click on a family closes with 1.
TEST_F(DescribedDialogs, TheFamilyListAndTheSameFamilyBox) {
  const oZone* list = nullptr;
  bool afterChoice = true, afterBox = false;
  int rowAfterBox = 0;
  FSSAnswers answers{};
  answers.SameFamily = 1;
  answers.Absolute = 0;
  std::snprintf(answers.Size, sizeof answers.Size, "12");
  auto rowClick = [&list](int row, uint32_t later) {
    oEventRecord e = clickOn(5);
    e.where.y = mTheDialog->window->frame.top + list->top + 8 + 16 * row;
    e.when += later;
    oMouse().where = e.where;
    return e;
  };
  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    list = &mDialogItemOf(5).bounds;
    if (step == 0) oQueueEvent(rowClick(1, 0));
    if (step == 1) {
      afterChoice = oGetCheck(6);
      oQueueEvent(clickOn(6));
    }
    if (step == 2) {
      afterBox = oGetCheck(6);
      rowAfterBox = static_cast<FSSAnswers*>(mTheAnswerStruct)->FamilyPort->getValue();
      oQueueEvent(clickOn(1));
    }
    ++step;
  };
  EXPECT_EQ(DoFSSDialog(&answers), 1);
  EXPECT_FALSE(afterChoice) << "a new family unticks the box";
  EXPECT_TRUE(afterBox) << "a click on the box leaves it ticked";
  EXPECT_EQ(rowAfterBox, -1);
  EXPECT_EQ(answers.Family, -1);
  EXPECT_EQ(answers.SameFamily, 1);

  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    list = &mDialogItemOf(5).bounds;
    if (step == 0) {
      oQueueEvent(rowClick(2, 0));
      oQueueEvent(rowClick(2, 5));
    }
    ++step;
  };
  EXPECT_EQ(DoFSSDialog(&answers), 1) << "a double click on a family closes";
  EXPECT_EQ(answers.Family, 2);
}
}  // namespace

namespace {
// A point chosen in the Taylor dialog's second list turns its second
// button on, though that button starts disabled; the list here holds three
// rows in place of the notebook's variables.
TEST_F(DescribedDialogs, ChoosingTheTaylorPointTurnsTheSecondButtonOn) {
  const oDialogDescription withRows =
      withList(TaylorDialogDescription, 8, [] { return oNewListBox(8, 3, -1, 16, [](oListBox*, int) {}); });
  TaylorAnswers answers{};
  answers.Zero = 0;
  std::snprintf(answers.MaxTerm, sizeof answers.MaxTerm, "4");
  bool disabledAtFirst = false;
  int32_t runAfterClick = -1;
  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    if (step == 0) {
      disabledAtFirst = mDialogItemOf(7).hilite == kItemInactive;
      oEventRecord e = clickOn(8);
      e.where.y = mTheDialog->window->frame.top + mDialogItemOf(8).bounds.top + 8 + 16;
      oMouse().where = e.where;
      oQueueEvent(e);
    } else if (step == 1) {
      runAfterClick = oGetRadio(6, 7);
      oQueueEvent(clickOn(13));
    }
    ++step;
  };
  oPoint position = {0, 0};
  EXPECT_EQ(oRunDescribedDialog(withRows, &answers, &position), 1);
  EXPECT_TRUE(disabledAtFirst);
  EXPECT_EQ(runAfterClick, 1);
  EXPECT_EQ(answers.Zero, 1);
  EXPECT_EQ(answers.EvalAtVar, 1) << "the row clicked";
}
}  // namespace

namespace {
// Each key typed into the start, end or number of values of the New Table
// dialog recomputes the increment at once.
TEST_F(DescribedDialogs, TheNewTableIncrementFollowsEachKey) {
  struct RangeRestorer {
    RangeLoop started = ntRange;
    ~RangeRestorer() { ntRange = started; }
  } restorer;
  const struct {
    int16_t item;
    uint8_t key;
    const char* increment;
  } keys[] = {
      {17, '1', "0.02"}, {17, 8, "0.25"}, {15, '0', "2.5"}, {13, '5', "1.25"},
  };
  NewTableAnswers answers{};
  std::snprintf(answers.StartVal, sizeof answers.StartVal, "0");
  std::snprintf(answers.EndVal, sizeof answers.EndVal, "1");
  std::snprintf(answers.NumPoints, sizeof answers.NumPoints, "5");
  std::snprintf(answers.Separation, sizeof answers.Separation, "0.25");
  std::vector<std::string> increments;
  watching.onIdle = [&, step = size_t{0}]() mutable {
    if (!mTheDialog) return;
    if (step > 0) increments.push_back(oGetDText(20));
    if (step < std::size(keys)) {
      oQueueEvent(clickOn(keys[step].item));
      oQueueEvent(key(keys[step].key));
    } else {
      oQueueEvent(clickOn(1));
    }
    ++step;
  };
  oPoint position = {0, 0};
  EXPECT_EQ(oRunDescribedDialog(withList(NewTableDialogDescription, kNTVariables, noVariables), &answers, &position),
            1);
  ASSERT_EQ(increments.size(), std::size(keys));
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(increments[i], keys[i].increment) << "key " << i << " into item " << keys[i].item;
  EXPECT_STREQ(answers.NumPoints, "5");
  EXPECT_STREQ(answers.Separation, "1.25");
  EXPECT_EQ(answers.FVariablePort, nullptr);
  EXPECT_EQ(answers.ExpressionPort, nullptr);
}
}  // namespace

namespace {
// The expression font dialog on sizes 14, 12 and 10: each row selects the
// whole of one size, types into it and finds the three sizes after it.
TEST_F(DescribedDialogs, TheExpressionSizesAreKeptInOrderAsTheyAreTyped) {
  const struct {
    int16_t item;
    const char* typed;
    const char* main;
    const char* small;
    const char* tiny;
  } cases[] = {
      {7, "200", "127", "87", "60"},  // the main size at most 127, the others from it
      {7, "24", "24", "19", "14"},
      {7, "3", "3", "12", "10"},      // from 1 to 5 nothing follows
      {7, "\b", "6", "6", "6"},      // an emptied size counts as 6
      {7, "0", "6", "6", "6"},
      {9, "20", "14", "14", "11"},    // the small size at most the main one
      {9, "9", "14", "9", "8"},
      {11, "13", "14", "12", "12"},   // the tiny size at most the small one
      {11, "7", "14", "12", "7"},
  };
  for (const auto& c : cases) {
    ExprFontAnswers answers{};
    std::snprintf(answers.MainSize, sizeof answers.MainSize, "14");
    std::snprintf(answers.SmallSize, sizeof answers.SmallSize, "12");
    std::snprintf(answers.TinySize, sizeof answers.TinySize, "10");
    std::string main, small, tiny;
    watching.onIdle = [&, step = 0]() mutable {
      if (!mTheDialog) return;
      if (step == 0) {
        oQueueEvent(clickOn(c.item));
      } else if (step == 1) {
        oSelectDText(c.item, 0, 32000);
        for (const char k : std::string(c.typed)) oQueueEvent(key(static_cast<uint8_t>(k)));
      } else if (step == 2) {
        main = oGetDText(7);
        small = oGetDText(9);
        tiny = oGetDText(11);
        oQueueEvent(clickOn(1));
      }
      ++step;
    };
    EXPECT_EQ(DoExprFontDialog(&answers), 1);
    EXPECT_EQ(main, c.main) << "typed " << c.typed << " into " << c.item;
    EXPECT_EQ(small, c.small) << "typed " << c.typed << " into " << c.item;
    EXPECT_EQ(tiny, c.tiny) << "typed " << c.typed << " into " << c.item;
    EXPECT_STREQ(answers.MainSize, c.main);
    EXPECT_STREQ(answers.TinySize, c.tiny);
  }
}

// The family list starts on the notebook's expression font; a double
// click on another family closes with 1 and that family.
TEST_F(DescribedDialogs, TheExpressionFontFamilyList) {
  Prefs prefs;
  oGetFamily(3, prefs.exprFamily);
  struct PrefsRestorer {
    Prefs* started = ThePrefs;
    ~PrefsRestorer() { ThePrefs = started; }
  } restorer;
  ThePrefs = &prefs;
  ExprFontAnswers answers{};
  std::snprintf(answers.MainSize, sizeof answers.MainSize, "14");
  int preselected = -1;
  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    if (step == 0) {
      preselected = static_cast<ExprFontAnswers*>(mTheAnswerStruct)->FamilyPort->getValue();
      oEventRecord click = clickOn(5);
      click.where.y = mTheDialog->window->frame.top + mDialogItemOf(5).bounds.top + 8 + 16;
      oMouse().where = click.where;
      oQueueEvent(click);
      click.when += 5;
      oQueueEvent(click);
    }
    ++step;
  };
  EXPECT_EQ(DoExprFontDialog(&answers), 1) << "a double click on a family closes";
  EXPECT_EQ(preselected, 3) << "the notebook's expression font";
  EXPECT_EQ(answers.Family, 1);
  EXPECT_EQ(answers.FamilyPort, nullptr);
  EXPECT_STREQ(answers.MainSize, "14");
}
}  // namespace

namespace {
// The settings dialogs' closings: the other colour of 835 closes it with 9
// at once, 843 is cancelled by item 1 and confirmed by Return (item 2), and
// a click on the black-and-white box of 838 leaves it ticked.
TEST_F(DescribedDialogs, TheSettingsDialogsClose) {
  const auto choose = [](int16_t item, int32_t choice) {
    return [item, choice] {
      oScriptPopupChoice(choice);
      oQueueEvent(clickOn(item));
    };
  };
  EXPECT_EQ(run(NewGraphPrefsDialogDescription, {choose(5, 212 << 16 | 20)}), 9) << "Other…";
  EXPECT_EQ(run(NewGraphPrefsDialogDescription, {choose(5, 212 << 16 | 12), [] { oQueueEvent(clickOn(1)); }}), 1)
      << "Blue stays open until OK";
  oScriptPopupChoice(0);
  EXPECT_EQ(hit(EnterKeyPrefsDialogDescription, 1), 0);
  EXPECT_EQ(pressed(EnterKeyPrefsDialogDescription, kReturn), 1);
  EXPECT_EQ(hit(CommentPrefsDialogDescription, 14), 0);
  EXPECT_EQ(pressed(NumIntPrefsDialogDescription, kEscape), 0);

  CommentPrefsAnswers answers{};
  answers.BlackNWhite = 1;
  bool ticked = false;
  watching.onIdle = [&, step = 0]() mutable {
    if (!mTheDialog) return;
    if (step == 0) oQueueEvent(clickOn(10));
    if (step == 1) {
      ticked = oGetCheck(10);
      oQueueEvent(clickOn(13));
    }
    ++step;
  };
  EXPECT_EQ(DoCommentPrefsDialog(&answers), 1);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(answers.BlackNWhite, 1);
}
}  // namespace
