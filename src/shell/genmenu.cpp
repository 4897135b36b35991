/*
 * Turns a menu number and item number into the command behind them. A constant table holds one
 * entry per working item, built by small helper functions that fill in the fields its kind of
 * action needs. A choice enters at genMenu, which finds the entry; mCarryOutMenuChoice then runs
 * it inside an error frame, and mRunMenuAction branches on its kind. Switch items share ThePrefs,
 * the active notebook's settings, which is null when there are none, so it is tested before any
 * switch is read or flipped. The check marks are recomputed from those settings after each flip.
 */
#include "shell/genmenu.h"

#include "algebra/commands.h"
#include "base/error.h"
#include "base/helplinks.h"
#include "base/menus.h"
#include "dialogs/commands.h"
#include "dialogs/palette.h"
#include "expr/popup.h"
#include "expr/lookup.h"
#include "graphs/animation.h"
#include "graphs/commands.h"
#include "layout/proprows.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/manipulate.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "notebook/tablecommands.h"
#include "output/commands.h"
#include "output/printing.h"
#include "rewrite/commands.h"
#include "shell/menubar.h"

namespace {
// The table below starts at menu 129 and has no entries for this menu; genMenu tests for the
// number before it searches.
constexpr int16_t kAppleMenu = 128;

// Like the other helpers, this fills oMenuAction by position: menu, item, kind, value, call,
// callWith, field, topic, needsNotebook. A member added or moved in the struct has to be matched
// in each helper, or the values land in the wrong slots.
constexpr oMenuAction Code(int16_t menu, int16_t item, int32_t code) {
  return {menu, item, oMenuActionKind::code, code, nullptr, nullptr, nullptr, nullptr, false};
}
// The function pointer goes into the call slot and the value stays 0. mRunMenuAction calls the
// pointer without testing it, so fn must not be null.
constexpr oMenuAction Call(int16_t menu, int16_t item, void (*fn)()) {
  return {menu, item, oMenuActionKind::call, 0, fn, nullptr, nullptr, nullptr, false};
}
// An item whose command returns the status of its dialogs, which the
// menu has no use for.
template <int32_t (*Fn)()>
void statusUnused() {
  // The function is a template argument, so each command gets its own void() wrapper whose address
  // fits the call slot and can stand in a constexpr table. The returned status is dropped here.
  Fn();
}
// The argument is stored in value and handed over when the item is chosen. It need not follow the
// item number: item 9 of menu 140 passes 10 and item 10 passes 15.
constexpr oMenuAction With(int16_t menu, int16_t item, void (*fn)(int32_t), int32_t arg) {
  return {menu, item, oMenuActionKind::callWith, arg, nullptr, fn, nullptr, nullptr, false};
}
// The field is a pointer to a member, not to a particular byte, so one entry works on whichever
// settings ThePrefs points to when the item is chosen. The optional follow-up shares the call
// slot, and needsNotebook is set because flipping the switch dereferences ThePrefs.
constexpr oMenuAction Toggle(int16_t menu, int16_t item, uint8_t Prefs::*field, void (*then)() = nullptr) {
  return {menu, item, oMenuActionKind::toggle, 0, then, nullptr, field, nullptr, true};
}
// Only the pointer to the topic is kept, so the text has to outlive the table; the string literals
// used below do.
constexpr oMenuAction Topic(int16_t menu, int16_t item, const char* topic) {
  return {menu, item, oMenuActionKind::topic, 0, nullptr, nullptr, nullptr, topic, false};
}
// Changes its own copy of the action and returns it, which lets it wrap another helper inside the
// constant table. Switch entries don't need it, as Toggle sets the flag itself.
constexpr oMenuAction WithNotebook(oMenuAction action) {
  action.needsNotebook = true;
  return action;
}

// Commands with other arguments than one number take it packed.
constexpr int32_t RGB(int32_t r, int32_t g, int32_t b) { return r << 16 | g << 8 | b; }
// Undoes RGB: (255, 109, 0) is packed as 0xFF6D00, and the shifts and masks give back 255, 109 and
// 0. Each part must lie in 0 to 255, since RGB doesn't mask and a larger part would run into its
// neighbour's bits.
void comColor(int32_t rgb) { SetComColor(rgb >> 16, (rgb >> 8) & 255, rgb & 255); }
void comBGColor(int32_t rgb) { SetComBGColor(rgb >> 16, (rgb >> 8) & 255, rgb & 255); }
constexpr int32_t KindType(int32_t kind, int32_t type) { return kind << 16 | type; }
// Undoes KindType: kind 2 with type 129 is packed as 0x20081, whose upper half gives 2 and lower
// half 129. The type must fit in 16 bits, or it would alter the kind.
void newGraphStuff(int32_t kindType) { DoNewGraphStuff(kindType >> 16, kindType & 0xFFFF); }
// The letter travels through the table as an int32_t so that it fits the callWith slot, and is
// narrowed back to a char here.
void exportGraph(int32_t kind) { GenerateEPSPICT(static_cast<char>(kind)); }
// Both directions share this adapter: item 9 of menu 141 passes 0 for false and item 11 passes 1
// for true.
void collapseAll(int32_t collapse) { DoCollapseAll(collapse != 0); }
void makeDefinition(int32_t on) { DoMakeDefinition(on != 0); }
// Has no entry in the table; genMenu builds an action around it for each choice. The number began
// as an int16_t item, so narrowing it back loses nothing.
void appleItem(int32_t item) { mDoAppleMenu(static_cast<int16_t>(item)); }
// The File commands answer whether they did it; the menu does not ask.
void closeNotebook() { DoCloseNotebook(); }
void saveNotebook() { DoSaveNotebook(); }
void saveAsNotebook() { DoSaveAsNotebook(); }
void pageSetup() { DoPageSetup(); }

// clang-format off
constexpr oMenuAction kActions[] = {
    Code(129, 1, 0x7566), Call(129, 3, DoNewNotebook), Call(129, 4, DoOpenNotebook), Call(129, 5, closeNotebook),
    Call(129, 7, saveNotebook), Call(129, 8, saveAsNotebook), Code(129, 9, 0x7569), Call(129, 10, DoAutoSave),
    Call(129, 11, DoRevert), Call(129, 13, pageSetup), Code(129, 14, 0x7564),
    Call(129, 15, DoPrintPrefsDialog), Call(129, 16, DoShowPageBreaks), Code(129, 18, 0x7565),

    Code(130, 1, 0x6111), Code(130, 3, 0x6113), Code(130, 4, 0x6114), Code(130, 5, 0x6124),
    Code(130, 6, 0x6125), Call(130, 7, DoCopyHTMLEmbedder), Code(130, 8, 0x6115), Code(130, 10, 0x6116),
    Code(130, 14, 0x6400), Call(130, 20, DoEditStarters),

    Code(131, 1, 0x6128), Code(131, 2, 0x6129), Code(131, 3, 0x612A), Code(131, 5, 0x6126),
    Code(131, 6, 0x6127), Code(131, 7, 0x612B),

    Code(132, 1, 0x6300), Code(132, 2, 0x6301), Code(132, 3, 0x6303), Code(132, 4, 0x6304),
    Code(132, 5, 0x6306), Code(132, 6, 0x6302), Code(132, 7, 0x6307),

    With(133, 1, SetComStyle, 3), With(133, 3, SetComStyle, 4), With(133, 4, SetComStyle, 5),
    With(133, 5, SetComStyle, 12),

    With(134, 1, comColor, RGB(255, 255, 255)), With(134, 2, comColor, RGB(182, 182, 182)),
    With(134, 3, comColor, RGB(73, 73, 73)), With(134, 4, comColor, RGB(0, 0, 0)),
    With(134, 6, comColor, RGB(255, 0, 0)), With(134, 7, comColor, RGB(255, 109, 0)),
    With(134, 8, comColor, RGB(255, 255, 0)), With(134, 9, comColor, RGB(0, 255, 0)),
    With(134, 10, comColor, RGB(0, 255, 255)), With(134, 11, comColor, RGB(0, 0, 255)),
    With(134, 12, comColor, RGB(145, 0, 255)), With(134, 13, comColor, RGB(255, 0, 255)),
    With(134, 15, comColor, RGB(255, 182, 36)), With(134, 16, comColor, RGB(109, 36, 0)),
    Call(134, 18, SetOtherComColor),

    With(135, 1, comBGColor, RGB(255, 255, 255)), With(135, 2, comBGColor, RGB(182, 182, 182)),
    With(135, 3, comBGColor, RGB(73, 73, 73)), With(135, 4, comBGColor, RGB(0, 0, 0)),
    With(135, 6, comBGColor, RGB(255, 0, 0)), With(135, 7, comBGColor, RGB(255, 109, 0)),
    With(135, 8, comBGColor, RGB(255, 255, 0)), With(135, 9, comBGColor, RGB(0, 255, 0)),
    With(135, 10, comBGColor, RGB(0, 255, 255)), With(135, 11, comBGColor, RGB(0, 0, 255)),
    With(135, 12, comBGColor, RGB(145, 0, 255)), With(135, 13, comBGColor, RGB(255, 0, 255)),
    With(135, 15, comBGColor, RGB(255, 182, 36)), With(135, 16, comBGColor, RGB(109, 36, 0)),
    Call(135, 18, SetOtherComBGColor),

    Toggle(136, 1, &Prefs::fortranish), Call(136, 2, DoEnterKeyPrefs), Toggle(136, 3, &Prefs::immediateRecalc),
    Toggle(136, 4, &Prefs::copyDisplayedDigits), Toggle(136, 5, &Prefs::useQorbelFont),

    Code(137, 1, 0x7502), Call(137, 9, DoShowSteps), Call(137, 10, FlipRulerMode), Code(137, 13, 0x7507),
    Call(137, 14, DoNotebookInfo),

    WithNotebook(With(139, 1, SetActivePalette, 1)), WithNotebook(With(139, 2, SetActivePalette, 2)),

    With(140, 1, DoSetPrecision, 1), With(140, 2, DoSetPrecision, 2), With(140, 3, DoSetPrecision, 3),
    With(140, 4, DoSetPrecision, 4), With(140, 5, DoSetPrecision, 5), With(140, 6, DoSetPrecision, 6),
    With(140, 7, DoSetPrecision, 7), With(140, 8, DoSetPrecision, 8), With(140, 9, DoSetPrecision, 10),
    With(140, 10, DoSetPrecision, 15),

    Call(141, 1, DoNewPageBreak), Call(141, 3, DoNotebookFontPrefs), Call(141, 4, DoCommentsDialog),
    Code(141, 6, 0x6631), Code(141, 7, 0x6632), Code(141, 8, 0x750A), With(141, 9, collapseAll, 0),
    Code(141, 10, 0x750B), With(141, 11, collapseAll, 1),

    Code(142, 1, 0x6641), Code(142, 2, 0x6642), Code(142, 3, 0x6645), Code(142, 4, 0x7505),
    Code(142, 5, 0x6644), Code(142, 6, 0x6643), Code(142, 8, 0x5401), Code(142, 10, 0x8000),

    With(143, 1, DoShowIcons, 3), With(143, 2, DoShowIcons, 4), With(143, 3, DoShowIcons, 2),
    With(143, 4, DoShowIcons, 0),

    Code(144, 1, 0x750E), Call(144, 2, DoChangePassword), Call(144, 3, DoChangePassword),
    Call(144, 4, DoUnlockPassword),

    Call(145, 1, DoCalculate), Call(145, 2, DoSimplify), Call(145, 3, DoSuperExpand), Call(145, 4, DoCollect),
    Call(145, 5, DoUnCalculate),

    Call(146, 1, DoIsolate), Call(146, 2, DoApply), Call(146, 3, DoTransform), Call(146, 4, DoExpand),
    Call(146, 6, DoSubstitute), Call(146, 7, DoCommute), Call(146, 8, DoMoveOver),
    Call(146, 10, DoSimpleLimitViaFactor),

    Call(147, 1, DoFactor), Call(147, 2, DoFactorNice), Call(147, 3, DoFactorOverReal),

    Call(148, 1, DoRoundIt), Call(148, 2, DoRoundItDown), Call(148, 3, DoRoundItUp), Call(148, 5, DoFactorPairs),
    Call(148, 7, DoReduceRoot), Call(148, 8, DoRationalizeDenominator), Call(148, 10, DoGetRealPart),
    Call(148, 11, DoGetImagPart), Call(148, 12, DoGetComplexConjugate),

    Call(149, 1, DoCompleteSquare),

    Call(150, 1, DoSolveByFactoring), Call(150, 2, DoSolveByNewton), Call(150, 3, DoFindRoot),

    Call(151, 1, DoTaylor), Call(151, 2, DoIntegrateByParts), Call(151, 3, DoIntegrateByUSub),
    Call(151, 5, DoLimitViaFactor), Call(151, 6, DoLimitViaLHopital),

    Call(152, 1, DoGraph2DIntersection), Call(152, 2, DoGraph1DInequality), Call(152, 4, DoGraph2DInequality),
    Call(152, 5, DoGraphDouble2DInequality),

    Call(153, 1, DoUnionList), Call(153, 2, DoIntersectList), Call(153, 3, DoXGivenYList),
    Call(153, 4, DoJoinList), Call(153, 5, DoFlattenList), Call(153, 6, DoSelectInList),
    Call(153, 7, DoSortList), Call(153, 8, DoConvertTableToList),

    Call(154, 1, DoNewTable), Call(154, 3, DoODE), Call(154, 4, DoFFT), Call(154, 5, DoInverseFFT),

    Code(155, 1, 0x7522), Toggle(155, 2, &Prefs::autoReManipulate, DoReManipulateAll),
    Call(155, 3, DoDeContingent), Call(155, 4, DoDeDependent), Call(155, 5, DoDivertCascade),

    Code(156, 1, 0x750D), With(156, 2, makeDefinition, 0), Toggle(156, 3, &Prefs::guessDefinitions),

    Code(157, 1, 0x6208), Code(157, 2, 0x6209), Toggle(157, 3, &Prefs::autoCollapsar), Call(157, 5, DoArbConDlg),
    Call(157, 6, DoNumIntPrefs),

    Code(158, 5, 0x7461), Code(158, 6, 0x7462),

    With(159, 1, newGraphStuff, KindType(2, 129)), With(159, 2, newGraphStuff, KindType(2, 161)),
    With(159, 4, newGraphStuff, KindType(2, 642)), With(159, 5, newGraphStuff, KindType(2, 387)),
    With(159, 6, newGraphStuff, KindType(2, 900)), With(159, 8, newGraphStuff, KindType(2, 1157)),
    With(159, 9, newGraphStuff, KindType(2, 1189)), With(159, 11, newGraphStuff, KindType(2, 180)),
    With(159, 12, newGraphStuff, KindType(2, 21)), With(159, 13, newGraphStuff, KindType(2, 22)),
    With(159, 15, newGraphStuff, KindType(2, 177)), With(159, 16, newGraphStuff, KindType(2, 156)),
    With(159, 18, newGraphStuff, KindType(3, 0)), With(159, 19, newGraphStuff, KindType(4, 0)),
    With(159, 20, newGraphStuff, KindType(5, 0)), With(159, 21, newGraphStuff, KindType(95, 0)),
    With(159, 22, newGraphStuff, KindType(6, 0)), With(159, 23, newGraphStuff, KindType(9, 0)),
    With(159, 25, newGraphStuff, KindType(7, 0)), With(159, 26, newGraphStuff, KindType(8, 0)),
    With(159, 27, newGraphStuff, KindType(10, 0)), Toggle(159, 29, &Prefs::blankSlots),

    With(160, 1, newGraphStuff, KindType(2, 217)), With(160, 3, newGraphStuff, KindType(2, 1114)),
    With(160, 4, newGraphStuff, KindType(2, 1115)), With(160, 6, newGraphStuff, KindType(2, 242)),
    With(160, 7, newGraphStuff, KindType(2, 2738)), With(160, 8, newGraphStuff, KindType(2, 114)),
    With(160, 10, newGraphStuff, KindType(2, 196)),
    With(160, 12, newGraphStuff, KindType(3, 0)), With(160, 13, newGraphStuff, KindType(4, 0)),
    With(160, 14, newGraphStuff, KindType(5, 0)), With(160, 15, newGraphStuff, KindType(95, 0)),
    With(160, 16, newGraphStuff, KindType(6, 0)), With(160, 17, newGraphStuff, KindType(9, 0)),
    With(160, 19, newGraphStuff, KindType(7, 0)), With(160, 20, newGraphStuff, KindType(8, 0)),
    With(160, 21, newGraphStuff, KindType(10, 0)), Toggle(160, 23, &Prefs::blankSlots),

    With(161, 1, newGraphStuff, KindType(2, 161)), With(161, 3, newGraphStuff, KindType(2, 674)),
    With(161, 4, newGraphStuff, KindType(2, 419)), With(161, 5, newGraphStuff, KindType(2, 932)),
    With(161, 6, newGraphStuff, KindType(2, 1189)), With(161, 8, newGraphStuff, KindType(2, 230)),

    With(162, 1, DoSaveAnimation, 2), With(162, 2, DoSaveAnimation, 1), With(162, 3, DoSaveAnimation, 3),

    With(163, 1, exportGraph, 'E'), With(163, 2, exportGraph, 'A'), Call(163, 3, DoGenerateVRML),
    With(163, 4, exportGraph, 'P'),

    Code(164, 1, 0x7481), Toggle(164, 2, &Prefs::notAutoRedraw), Call(164, 3, DoNewGraphPrefs),
    Call(164, 4, DoGraphSavingPrefs), Call(164, 5, DoGraphDialog),

    Call(165, 1, DoDownloadStarters),

    Call(166, 1, DoExampleA1), Call(166, 2, DoExampleA2), Call(166, 3, DoExampleA3), Call(166, 4, DoExampleA4),
    Call(167, 1, DoExampleB1), Call(167, 2, DoExampleB2), Call(167, 3, DoExampleB3),
    Call(168, 1, DoExampleC1), Call(168, 2, DoExampleC2), Call(168, 3, DoExampleC3),
    Call(169, 1, DoExampleD1), Call(169, 2, DoExampleD2), Call(169, 3, DoExampleD3),
    Call(170, 1, DoExampleE1), Call(170, 2, DoExampleE2), Call(170, 3, DoExampleE3),
    Call(171, 1, DoExampleF1), Call(171, 2, DoExampleF2), Call(171, 3, DoExampleF3), Call(171, 4, DoExampleF4),
    Call(172, 1, DoExampleG1), Call(172, 2, DoExampleG2), Call(172, 3, DoExampleG3), Call(172, 4, DoExampleG4),
    Call(172, 5, DoExampleG5),

    Call(173, 1, DoCustomizeNewNotebook), Call(173, 2, DoCustomizeStarterLibrary),
    Call(173, 4, DoSecretKeystrokes), Call(173, 5, DoTypingFunctionNames), Call(173, 6, DoContextualMenus),

    Topic(174, 1, "support"), Topic(174, 2, "userslib"), Topic(174, 3, "training"), Topic(174, 4, "faq"),
    Topic(174, 5, "plugintest"),
    Topic(175, 1, "teacher"), Topic(175, 2, "students"), Topic(175, 3, "gallery"), Topic(175, 4, "quicktour"),
    Topic(175, 6, "download"), Topic(175, 7, "zkboard"), Topic(175, 8, "zkstorage"),

    Topic(kHelpMenuId, 1, "userslib"), Call(kHelpMenuId, 2, statusUnused<DoGoGetFromCDYourself>),
    Call(kHelpMenuId, 4, statusUnused<DoBuildPaletteLegend>),
    Call(kHelpMenuId, 5, statusUnused<DoComputePaletteLegend>),
    Call(kHelpMenuId, 6, statusUnused<DoGraphPaletteLegend>),
    Call(kHelpMenuId, 7, statusUnused<DoOtherPaletteLegend>), Call(kHelpMenuId, 8, DoPrintQuickRefCard),
    Call(kHelpMenuId, 10, statusUnused<DoAboutZKP>), Call(kHelpMenuId, 11, statusUnused<DoAboutScribolex>),
    Call(kHelpMenuId, 12, statusUnused<DoShowZKPUsage>),
    Topic(kHelpMenuId, 14, "checkupdate"),
};
// clang-format on

void toggle(const oMenuAction& action) {
  // Reached only through mRunMenuAction, which has already turned away a null ThePrefs. The
  // reference stays bound to the settings found here, so the test at the end reads the same switch
  // that was flipped.
  uint8_t& flag = ThePrefs->*action.field;
  flag = flag == 0 ? 1 : 0;
  // Runs after the new value is stored and before the marks and the follow-up, so all three steps
  // find the switch already flipped.
  PrefsChanged();
  // Goes through all switches rather than this item alone, because two items can show the same
  // one: blankSlots is item 29 of menu 159 and item 23 of menu 160, and both marks must change
  // together.
  mMarkMenuToggles();
  // The follow-up runs when the switch goes on, not when it goes off. Item 2 of menu 155 going
  // from 0 to 1 calls DoReManipulateAll; going from 1 to 0 it calls nothing.
  if (flag && action.call) action.call();
}
}  // namespace

void mMarkMenuToggles() {
  // ThePrefs is tested before the field is read, so without settings each mark is cleared instead
  // of a null pointer being followed. Any nonzero value counts as on.
  for (const oMenuAction& action : kActions)
    if (action.kind == oMenuActionKind::toggle)
      oCheckMenu(MenuItemCode(action.menu, action.item), ThePrefs && ThePrefs->*action.field);
}

// The span views the table itself without copying it; the table has static storage, so the view
// stays valid for the whole run.
std::span<const oMenuAction> mMenuActions() { return kActions; }

const oMenuAction* mMenuActionOf(int16_t menu, int16_t item) {
  // A plain search from the top: if two entries had the same menu and item, the first would win
  // and the second would never run. The returned pointer leads into the static table and needs no
  // release.
  for (const oMenuAction& action : kActions)
    if (action.menu == menu && action.item == item) return &action;
  // Item 2 of menu 129, for example, has no entry and ends here. Callers must allow for null, as
  // mCarryOutMenuChoice does.
  return nullptr;
}

void mRunMenuAction(const oMenuAction& action) {
  // Has to come before the switch statement, since toggle follows ThePrefs without a test of its
  // own. The entries of menu 139 are also dropped here when there are no settings.
  if (action.needsNotebook && !ThePrefs) return;
  switch (action.kind) {
    case oMenuActionKind::code: tUserCommand(action.value, 0); break;
    case oMenuActionKind::call: action.call(); break;
    // Adapters such as comColor receive their packed number here and unpack it themselves.
    case oMenuActionKind::callWith: action.callWith(action.value); break;
    case oMenuActionKind::toggle: toggle(action); break;
    case oMenuActionKind::topic: oSurfZelkovar(action.topic); break;
  }
}

void mCarryOutMenuChoice(int16_t menu, int16_t item, const oMenuAction* action) {
  // The steps share one frame, so an error in mDoAdHocMenu skips the action too, and an error in
  // either skips the unhighlighting inside the frame. A null action still lets mDoAdHocMenu see
  // the choice.
  const int16_t code = oPROTECT({
    mDoAdHocMenu(menu, item);
    if (action) mRunMenuAction(*action);
    mHiliteMenu(0);
  });
  if (!code) return;
  // Repeats the unhighlighting that the error jumped over. It must precede oError, which raises
  // the error again and leaves this function.
  mHiliteMenu(0);
  oError(code);
}

void genMenu(int16_t menu, int16_t item) {
  if (menu == kAppleMenu) {
    // Built on the stack with the item number as its argument, so no table entry per item is
    // needed. Passing its address is enough because the action is carried out before this block
    // ends.
    const oMenuAction apple = With(menu, item, appleItem, item);
    mCarryOutMenuChoice(menu, item, &apple);
    return;
  }
  // Item 1 of menu 155, for example, finds the code entry 0x7522 and ends in tUserCommand(0x7522,
  // 0). An item without an entry passes null and still goes through the error frame.
  mCarryOutMenuChoice(menu, item, mMenuActionOf(menu, item));
}
