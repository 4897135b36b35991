/*
 * Gathers and shows facts about the active notebook, refreshes it from scratch, and edits the
 * preferences for arbitrary names. The information dialog's hook walks the notebook's tree through
 * a callback that adds to one shared set of counts, then formats the results into the dialog's
 * items. The names dialog shares an array of three symbols: it must be filled before the dialog's
 * list hooks run and is emptied afterwards, also after an error.
 */
#include "notebook/nbinfo.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/dialoghost.h"
#include "base/error.h"
#include "base/filename.h"
#include "base/macroman.h"
#include "dialogs/gendialogs.h"
#include "dialogs/itemformat.h"
#include "dialogs/varlistbox.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "layout/highlight.h"
#include "notebook/commands.h"
#include "notebook/filewriter.h"
#include "notebook/manipulate.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"

namespace {
constexpr int32_t kUnlockedText = 598;
constexpr int32_t kLockedText = 599;
constexpr int16_t kErrArbitraryNameUndeclared = 13209;
constexpr int kTextSize = 256;

// Shared because cntm receives only the node; countem clears it before each walk.
NotebookCounts counts;

// The counts overlap: a node of type 'G' that is a prop and a theory adds one each to nobjs,
// nprops, ntheories and n2d.
void cntm(Obj** obj) {
  ++counts.nobjs;
  if (!IsProp(obj)) return;
  ++counts.nprops;
  const uint8_t type = (*obj)->type;
  if (type == 'Q') {
    ++counts.ncoms;
  } else if (type == 'H') {
    ++counts.nrules;
  } else if (IsTheory(obj)) {
    ++counts.ntheories;
    if (type == 'G') ++counts.n2d;
    if (type == 'Z') ++counts.n3d;
  }
}

std::string fileText(Notebook* nb) {
  // Only the first view is asked; a notebook without views, or whose first view is no FileView,
  // shows "-" like an untitled one.
  const auto* view = nb->nviews > 0 ? dynamic_cast<FileView*>(nb->views[0]) : nullptr;
  if (!view || view->untitled) return "-";
  // File names are UTF-8, dialog texts Mac Roman; a character without a
  // Mac Roman byte ends the name shown.
  std::string shown;
  oUtf8ToMacRoman(oGetFriendlyFilename(view->filename), &shown);
  return shown;
}

// The three base names the lists of dialog 839 preselect, as symbols
// (bound to their declarations when the main theory has them).
std::array<Obj**, 3> arbNames = {};

// The pointer leads into ThePrefs itself, so writing through it changes the preference. The order
// (real, integer, variable) must match arbNames and the list hooks; which must be 0 to 2.
char* arbNameField(int which) {
  char* fields[] = {ThePrefs->arbRealName, ThePrefs->arbIntName, ThePrefs->arbVarName};
  return fields[which];
}

void makeArbNames() {
  for (int i = 0; i < 3; ++i) {
    // Stored before it is encoded, so that disposeArbNames finds it if a later step raises an
    // error.
    arbNames[i] = NewSym(arbNameField(i));
    if (EncodeVar(arbNames[i]) != 'v') ErrorNObjDialog(kErrArbitraryNameUndeclared, arbNames[i]);
  }
}

void disposeArbNames() {
  for (Obj**& name : arbNames) {
    if (name) DispObj(name);
    // Cleared so that a repeated call does not dispose the same symbol twice.
    name = nullptr;
  }
}

// The name of the variable in the list's chosen cell into the field; a
// cell without one leaves the field. The cells hold names; a reference is
// turned back into its name.
void takeChosenName(int32_t cell, char* field) {
  Obj** var = GetVarListBox(cell);
  if (!var) return;
  // DecodeVar changes the object in place, so a reference then passes the name test below as well.
  if ((*var)->type == 'v') DecodeVar(var);
  if ((*var)->type == '\'') std::snprintf(field, kTextSize, "%s", (*var)->data.strval);
  DispObj(var);
}

// A number typed as the next index; other text keeps the index it had.
void takeIndex(const char* typed) {
  char* end = nullptr;
  const long index = std::strtol(typed, &end, 10);
  // With no leading number strtol leaves end at typed: "12ab" gives 12, while "ab" or an empty
  // text changes nothing.
  if (end != typed) ThePrefs->arbIndex = static_cast<int32_t>(index);
}

void runArbitraryNames() {
  PrepVarListBox(0, 1, 0, 0);
  makeArbNames();
  ArbitraryNamesAnswers answers = {};
  std::snprintf(answers.SerialNum, sizeof answers.SerialNum, "%ld", static_cast<long>(ThePrefs->arbIndex));
  // Any answer but 1 leaves before the first preference is written.
  if (DoArbitraryNamesDialog(&answers) != 1) return;
  takeChosenName(answers.RealCompConst, ThePrefs->arbRealName);
  takeChosenName(answers.IntConst, ThePrefs->arbIntName);
  takeChosenName(answers.Variable, ThePrefs->arbVarName);
  takeIndex(answers.SerialNum);
  PrefsChanged();
}
}  // namespace

NotebookCounts countem(Notebook* nb) {
  counts = {};
  TravObj(nb->theory, cntm, [](Obj**) {});
  // Only the main theory's direct slots are looked at, so declarations inside nested theories are
  // not in nnames.
  for (int32_t i = FirstProp(nb->theory); i < (*nb->theory)->count; ++i)
    if ((*Slot(nb->theory, i))->type == 'V') ++counts.nnames;
  return counts;
}

void OldAppVersionText(int16_t m, char text[8]) {
  if (m == 200) {
    std::snprintf(text, 8, "2.50");
    return;
  }
  // For example, 351 gives "3.5.1".
  std::snprintf(text, 8, "%c.%c.%c", '0' + m / 100 % 10, '0' + m / 10 % 10, '0' + m % 10);
}

void InitGNIDialog() {
  Notebook* nb = ActiveNotebook;
  if (!nb) return;
  oSetDText(kGNIFile, fileText(nb).c_str());
  std::string saver;
  if (nb->saverName[0]) saver = std::string(nb->saverName) + " <" + nb->saverEMail + ">";
  oSetDText(kGNISaver, saver.c_str());
  if (nb->encryptKey) oSetDText(kGNILock, oGetString(nb->encryptLock ? kLockedText : kUnlockedText));
  const NotebookCounts c = countem(nb);
  // One is taken off because nprops includes the main theory itself.
  FormatDText(kGNIContents, static_cast<long>(c.nprops - 1), static_cast<long>(c.ncoms), static_cast<long>(c.nrules),
             static_cast<long>(c.nnames), static_cast<long>(c.nobjs));
  FormatDText(kGNITheories, static_cast<long>(c.ntheories), static_cast<long>(c.n2d), static_cast<long>(c.n3d));
  char version[8];
  OldAppVersionText(GetOldAppNumber(nb), version);
  FormatDText(kGNIReader, version);
}

void DoNotebookInfo() {
  if (!ActiveNotebook) return;
  GetNotebookInfoAnswers answers = {};
  DoGetNotebookInfoDialog(&answers);
}

void DoClarify() {
  if (!ActiveNotebook) return;
  DeQualifyAllGraphs(MainTheory);
  FlushPixCaches();
  if (ActiveView) ActiveView->invalidate(nullptr);
  HiliteSel(0);
  ForceReCompile();
  ScrollToCurrentSel();
  HiliteSel(1);
  ResetUndo();
}

void DoArbConDlg() {
  if (!MainTheory || !ThePrefs) return;
  SetTheory(MainTheory);
  // The error is held back until the symbols are disposed and the theory is reset; only then does
  // oCheck receive it.
  const int16_t code = oPROTECT(runArbitraryNames());
  disposeArbNames();
  ResetTheory();
  oCheck(code);
}

oListBox* InitRealCmplxList() { return NewVarListBox(kArbRealList, arbNames[0], nullptr); }
oListBox* InitIntegerList() { return NewVarListBox(kArbIntegerList, arbNames[1], nullptr); }
oListBox* InitVariableList() { return NewVarListBox(kArbVariableList, arbNames[2], nullptr); }
