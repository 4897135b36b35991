// The settings commands of the notebook: the toggles of the menus and the
// dialogs that edit the active notebook's settings record.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/color.h"
#include "base/errordialog.h"
#include "base/reals.h"
#include "dialogs/gendialogs.h"
#include "dialogs/prefsdialogs.h"
#include "expr/popup.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/commands.h"
#include "notebook/manipulate.h"
#include "notebook/menustate.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "platform/listbox.h"

namespace {
constexpr int16_t kErrHeaderTooLong = 13334;
constexpr int32_t kColorMenu = 212;
constexpr int32_t kOtherColor = -1;
constexpr int32_t kOtherColorStatus = 9;
constexpr size_t kLongestHeader = 99;
constexpr oCoord kSmallestExprSize = 2, kLargestExprSize = 127;
constexpr double kNarrowestComment = 20, kWidestComment = 2000;

// The field comes in as a pointer to member, so one body serves every on/off byte of the record.
// The negation stores exactly 0 or 1, whatever non-zero value was there, and PrefsChanged is
// called only after the new value is in place.
void flipAndApply(uint8_t Prefs::*field) {
  if (!ThePrefs) return;
  ThePrefs->*field = !(ThePrefs->*field);
  PrefsChanged();
}

template <size_t N>
void putText(char (&field)[N], const char* text) {
  // N is deduced from the array, so the bound always matches the field and a plain pointer does
  // not compile. Longer text is cut to N - 1 characters and still terminated.
  std::snprintf(field, N, "%s", text);
}

template <size_t N, class T>
void putNumber(char (&field)[N], const char* format, T value) {
  std::snprintf(field, N, format, value);
}

oCoord exprSizeOf(const char* text) {
  // Text without a leading number reads as 0 and so becomes 2; "200" becomes 127, and "12.7" stops
  // at the point and gives 12.
  return static_cast<oCoord>(std::clamp(std::strtol(text, nullptr, 10), long{kSmallestExprSize},
                                        long{kLargestExprSize}));
}

// The 0xRRGGBB value of the axis colour, or the other-colour entry when
// menu 212 has no item of it.
int32_t axisColorEntry(const oColor& color) {
  // The mask keeps the packed value between 0 and 0xFFFFFF, so a real colour can never be mistaken
  // for the entry -1. DoNewGraphPrefs relies on this when it tests the sign of the answer.
  const int32_t packed = oPackColor(&color, occBGR) & 0xFFFFFF;
  return oLookupPopupValue(kColorMenu, packed) ? packed : kOtherColor;
}

// Copies the three colour parts singly because the alpha of the target must stay as it is; a whole
// assignment would overwrite it.
void setRGB(oColor* color, const oColor& from) {
  color->red = from.red;
  color->green = from.green;
  color->blue = from.blue;
}
}  // namespace

void DoShowSteps() { flipAndApply(&Prefs::showManipSteps); }
void DoShowPageBreaks() { flipAndApply(&Prefs::printShowPageBreaks); }

void FlipRulerMode() {
  if (!ThePrefs) return;
  ThePrefs->rulers = !ThePrefs->rulers;
  // The ruler switch does not end in PrefsChanged like the other toggles. It makes the same four
  // closing calls as DoCommentsDialog, which edits the same field.
  DeSizeNotebook(ActiveNotebook);
  ChangeNotebook();
  ScrollToCurrentSel();
  ActualizePrefs();
}

void DoNewGraphPrefs() {
  if (!ActiveNotebook || !ThePrefs) return;
  NewGraphPrefsAnswers answers{};
  answers.Color = axisColorEntry(ThePrefs->axisColor);
  answers.CenterAxes = ThePrefs->centerAxes;
  // Starts as the present axis colour and lives outside the loop, so each opening of the colour
  // wheel begins from the colour last picked there.
  oColor other = ThePrefs->axisColor;
  int32_t status;
  // Status 9 asks for the colour wheel, after which the dialog is shown again with the same
  // answers. Cancelling the wheel leaves the whole command, and status 0 cancels the dialog; in
  // both cases the record is still untouched.
  while ((status = DoNewGraphPrefsDialog(&answers)) == kOtherColorStatus)
    if (!oColorWheelDialog("", &other)) return;
  if (!status) return;
  // A value of 0 or more is a packed menu colour. With -1 the colour comes from the wheel or, if
  // the wheel was never opened, is the old axis colour, so OK without a change keeps a colour the
  // menu does not list.
  if (answers.Color >= 0) {
    oColor chosen = {};
    oUnpackColor(&chosen, answers.Color, occBGR);
    setRGB(&ThePrefs->axisColor, chosen);
  } else {
    setRGB(&ThePrefs->axisColor, other);
  }
  ThePrefs->centerAxes = answers.CenterAxes;
  PrefsChanged();
}

void DoGraphSavingPrefs() {
  if (!ActiveNotebook || !ThePrefs) return;
  GrSavPrefsAnswers answers{};
  answers.Saving = ThePrefs->saveGraphDataCache;
  if (!DoGrSavPrefsDialog(&answers)) return;
  ThePrefs->saveGraphDataCache = static_cast<uint8_t>(answers.Saving);
  PrefsChanged();
}

void DoGraphDialog() {
  if (!ActiveNotebook || !ThePrefs) return;
  Prefs& p = *ThePrefs;
  // The dialog works on a copy of the six settings. They go back into the record together after
  // OK, so Cancel needs no undoing.
  GraphPrefsAnswers answers{};
  answers.AnimationBorder = p.animationBorder;
  answers.AnimationFrameNo = p.animationFrameNo;
  answers.AnimationParamValue = p.animationParamValue;
  answers.PostScript = p.postscriptPict;
  answers.PostScriptMSW = p.MSWPICTPS;
  answers.Bitmap = p.bitmapPict;
  if (!DoGraphPrefsDialog(&answers)) return;
  p.animationBorder = answers.AnimationBorder;
  p.animationFrameNo = answers.AnimationFrameNo;
  p.animationParamValue = answers.AnimationParamValue;
  p.postscriptPict = answers.PostScript;
  p.MSWPICTPS = answers.PostScriptMSW;
  p.bitmapPict = answers.Bitmap;
  PrefsChanged();
}

// The width is shown in the notebook's ruler unit; on OK the width typed,
// in the unit then chosen, is kept from 20 to 2000 points, as a change of
// unit keeps it.
void DoCommentsDialog() {
  if (!ThePrefs) return;
  Prefs& p = *ThePrefs;
  // curfactor lives outside this function and is read again after the dialog, so the typed width
  // is converted with the unit in force by then. Points are divided by the factor for display: 468
  // points at 72 to the inch are shown as 6.5.
  curfactor = p.metric;
  CommentPrefsAnswers answers{};
  answers.Metric = curfactor;
  answers.Show = p.rulers;
  putNumber(answers.DefaultWidth, "%g", static_cast<float>(p.comWidth / rfactors[curfactor]));
  answers.BlackNWhite = 1;
  // Splits the picture byte into its two check boxes: the default 2 gives Native 0 and PNG 1. On
  // OK the bits are added up again, so both boxes ticked store 3.
  answers.Native = p.comImSave & 1;
  answers.PNG = (p.comImSave >> 1) & 1;
  if (!DoCommentPrefsDialog(&answers)) return;
  p.metric = answers.Metric;
  p.rulers = answers.Show;
  const double points = std::strtod(answers.DefaultWidth, nullptr) * rfactors[curfactor];
  // Text that is not a number reads as 0 and therefore ends as the smallest width, 20. The clamp
  // comes before the cast, so the conversion only sees values in range.
  p.comWidth = static_cast<oCoord>(std::clamp(points, kNarrowestComment, kWidestComment));
  p.comImSave = static_cast<uint8_t>((answers.Native ? 1 : 0) + (answers.PNG ? 2 : 0));
  ChangeNotebook();
  DeSizeNotebook(ActiveNotebook);
  ScrollToCurrentSel();
  ActualizePrefs();
}

void DoEnterKeyPrefs() {
  if (!ThePrefs) return;
  Prefs& p = *ThePrefs;
  EnterKeyPrefsAnswers answers{};
  answers.Return = p.ReturnKey;
  answers.Enter = p.EnterKey;
  answers.ShReturn = p.ShReturnKey;
  answers.ShEnter = p.ShEnterKey;
  answers.HyphSub = p.keyOptions & 1;
  if (!DoEnterKeyPrefsDialog(&answers)) return;
  p.ReturnKey = answers.Return;
  p.EnterKey = answers.Enter;
  p.ShReturnKey = answers.ShReturn;
  p.ShEnterKey = answers.ShEnter;
  // Replaces the whole byte, not just bit 0. An option given another bit would have to be merged
  // in here to survive OK.
  p.keyOptions = answers.HyphSub ? 1 : 0;
  PrefsChanged();
}

// The sizes typed are kept from 2 to 127 points.
void DoNotebookFontPrefs() {
  if (!ThePrefs) return;
  // The highlight is switched off for the time of the dialog and on again at the end. For this
  // reason Cancel skips the block below instead of returning early as in the other commands; an
  // early return would leave the selection without its highlight.
  HiliteSel(0);
  Prefs& p = *ThePrefs;
  ExprFontAnswers answers{};
  putNumber(answers.MainSize, "%d", p.exprSize[0]);
  putNumber(answers.SmallSize, "%d", p.exprSize[1]);
  putNumber(answers.TinySize, "%d", p.exprSize[2]);
  answers.UseItalics = p.exprStyle;
  if (DoExprFontDialog(&answers)) {
    p.exprSize[0] = exprSizeOf(answers.MainSize);
    p.exprSize[1] = exprSizeOf(answers.SmallSize);
    p.exprSize[2] = exprSizeOf(answers.TinySize);
    p.exprStyle = answers.UseItalics;
    // A negative family number means there is no family to look up, and the record keeps its font
    // name while the sizes and the style are still stored.
    if (answers.Family >= 0) {
      char family[256];
      oGetFamily(answers.Family, family);
      putText(p.exprFamily, family);
    }
    PrefsChanged();
  }
  HiliteSel(1);
}

void DoNumIntPrefs() {
  if (!ThePrefs) return;
  Prefs& p = *ThePrefs;
  NumIntPrefsAnswers answers{};
  // The three epsilons pass through the dialog as text. "%g" shows six significant digits and OK
  // reads the fields back, so the stored value is the one displayed; text that is no number
  // becomes 0.
  putNumber(answers.Epsilon, "%g", p.cIntEpsilon1);
  putNumber(answers.Epsilon2, "%g", p.cIntEpsilon2);
  putNumber(answers.EpsilonN, "%g", p.cIntEpsilonN);
  answers.Min = p.cIntMinRecurse;
  answers.Max = p.cIntMaxRecurse;
  if (!DoNumIntPrefsDialog(&answers)) return;
  p.cIntMaxRecurse = answers.Max;
  p.cIntMinRecurse = answers.Min;
  p.cIntEpsilon1 = std::strtod(answers.Epsilon, nullptr);
  p.cIntEpsilon2 = std::strtod(answers.Epsilon2, nullptr);
  p.cIntEpsilonN = std::strtod(answers.EpsilonN, nullptr);
  PrefsChanged();
}

// A header longer than 99 characters is refused, cut to 99 and shown
// again.
void DoPrintPrefsDialog() {
  if (!ThePrefs) return;
  Prefs& p = *ThePrefs;
  NPrintPrefsAnswers answers{};
  putText(answers.edname, p.printoutHeader);
  answers.PPFontEmbed = p.ZKEmbedFonts;
  answers.PPNameMethod = p.ZKPSNameMethod;
  answers.PPLockFonts = p.ZKLockFonts;
  answers.PrintType = p.printHoriz;
  // Leaves only by Cancel or with a header that fits. The limit of 99 leaves room for the
  // terminator in the 100 bytes of printoutHeader, so the final copy never cuts anything. The same
  // answers go back in after an error, so the other choices made are not reset to the record's.
  for (;;) {
    if (!DoNPrintPrefsDialog(&answers)) return;
    if (std::strlen(answers.edname) <= kLongestHeader) break;
    oErrorDialog(kErrHeaderTooLong);
    answers.edname[kLongestHeader] = 0;
  }
  putText(p.printoutHeader, answers.edname);
  p.ZKEmbedFonts = answers.PPFontEmbed;
  p.ZKPSNameMethod = answers.PPNameMethod;
  p.ZKLockFonts = answers.PPLockFonts;
  p.printHoriz = static_cast<uint8_t>(answers.PrintType);
  PrefsChanged();
}
