#include "notebook/getinfo.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/error.h"
#include "base/dialoghost.h"
#include "dialogs/gendialogs.h"
#include "dialogs/itemformat.h"
#include "expr/commute.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/dialogwidget.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/popup.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "layout/dialogwidget.h"
#include "layout/highlight.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

namespace {
constexpr int16_t kErrNothingToDescribe = 13326;
// The dimensions of a matrix, a format of two numbers.
constexpr int32_t kMatrixSizeText = 596;
// The commutativity classes 1 to 5 are named by the items of the class
// popup (menu 180).
constexpr int32_t kFirstClassItem = 0xB401;
constexpr int kClassCount = 5;
constexpr int kTextSize = 256;

struct KindText {
  char type;
  int16_t message;
};
// The general message naming each kind of object; others have none.
constexpr KindText kKindTexts[] = {
    {'!', 340}, {'$', 342}, {'%', 341}, {'\'', 343}, {')', 344}, {'*', 345}, {'+', 346}, {'-', 347},
    {'/', 348}, {':', 349}, {';', 350}, {'<', 351}, {'=', 352}, {'>', 353}, {'?', 354}, {'A', 355},
    {'B', 366}, {'C', 356}, {'D', 357}, {'G', 358}, {'H', 359}, {'I', 360}, {'L', 361}, {'M', 362},
    {'N', 363}, {'O', 364}, {'Q', 365}, {'R', 367}, {'T', 369}, {'V', 370}, {'X', 371}, {'Z', 372},
    {'[', 373}, {'\\', 374}, {']', 375}, {'^', 376}, {'_', 377}, {'`', 378}, {'a', 379}, {'c', 380},
    {'d', 381}, {'l', 382}, {'i', 383}, {'j', 384}, {'m', 385}, {'n', 386}, {'p', 387}, {'r', 388},
    {'s', 389}, {'v', 390}, {'x', 391}, {'{', 392}, {'|', 393},
};

// What the Get Info dialog shows of the object described.
bool DisableMoreInfoButton = false;
char ThisIsABlank[kTextSize] = "";
const char* ClassString = nullptr;
int32_t NProps = -1;
int32_t NSubExpressions = 0;
int32_t NRows = 0;
int32_t NCols = 0;

// The variable information: the reference under its subscripts, the object
// as selected, and its declaration, definition, minimum, maximum,
// increment and order (null for none).
Obj** base = nullptr;
Obj** bigObj = nullptr;
std::array<Obj**, kShownVarInfo> MoreInfoWidget = {};

// The contingency information: the conclusion or graph, its number of
// contingencies and the first of them.
Obj** Base = nullptr;
int32_t nconts = 0;
std::array<Obj**, kShownContings> conts = {};

// Knowledge records hold -1 in an item that was given no expression.
bool showable(Obj** obj) { return obj && obj != reinterpret_cast<Obj**>(-1); }

int16_t kindMessage(uint8_t type) {
  for (const KindText& k : kKindTexts)
    if (static_cast<uint8_t>(k.type) == type) return k.message;
  return 0;
}

// The class's name, kept until the next object is described.
const char* classTitle(Obj** obj) {
  static char title[kMenuTitleSize];
  const int cls = GetClass(obj);
  if (cls < 1 || cls > kClassCount) return nullptr;
  oGetMenuTitle(kFirstClassItem + cls - 1, title);
  return title[0] ? title : nullptr;
}

// Draws an expression in a widget in place of the dialog's own.
void drawInWidget(oGraphPort* port, Obj** obj) {
  Obj** own = DialogWidgetObj;
  DialogWidgetObj = obj;
  DrawDialogWidgetObj(port);
  DialogWidgetObj = own;
}

// Selects the object alone in the notebook, unfolded and scrolled to.
void selectInNotebook(Obj** obj) {
  HiliteSel(0);
  ZeroTheSel();
  Obj** shown = ExposeAndSelectThis(obj);
  DeSizeObj(shown);
  ScrollToSel(shown, kSelWhole);
  HiliteSel(1);
}

void prepareDescription(Obj** obj) {
  DisableMoreInfoButton = !(IsKnowable(obj) || HasContings(obj));
  DialogWidgetObj = obj;
  const char* kind = oGetString(kindMessage((*obj)->type));
  std::snprintf(ThisIsABlank, sizeof ThisIsABlank, "%s", kind ? kind : "");
  if (IsTheory(obj)) {
    NProps = (*obj)->count - FirstProp(obj);
    NSubExpressions = FirstProp(obj) - FirstSubObj(obj);
  } else {
    NProps = -1;
    NSubExpressions = (*obj)->count - FirstSubObj(obj);
  }
  NRows = NCols = 0;
  if ((*obj)->type == 'm') GetDimensions(obj, &NRows, &NCols);
  ClassString = IsProp(obj) || (*obj)->type == '\'' ? nullptr : classTitle(obj);
}

void describe(Obj** obj) {
  if ((*obj)->type == '(') obj = Slot(obj, 0);
  prepareDescription(obj);
  GetInfoAnswers answers = {};
  const int32_t status = DoGetInfoDialog(&answers);
  DialogWidgetObj = nullptr;
  if (status != kGetInfoMore) return;
  if (IsKnowable(obj)) DoMoreVarInfo(obj);
  else if (HasContings(obj)) DoMoreContingInfo(obj);
}
}  // namespace

void DoGetInfo() {
  if (!ActiveNotebook) return;
  if (theComment) {
    Obj** comment = theComment;
    HiliteSel(0);
    Select(comment, kSelWhole);
    HiliteSel(1);
  }
  if (!TheSelection[0].obj) oError(kErrNothingToDescribe);
  // The dialogs may select something else, so the objects are taken first.
  std::vector<Obj**> selected;
  for (const Sel* s = TheSelection; s->obj; ++s) selected.push_back(s->obj);
  for (Obj** obj : selected) describe(obj);
}

void InitGetInfoDialog() {
  oEnableDItem(kGetInfoMore, !DisableMoreInfoButton);
  if (NSubExpressions == 0) oSetDText(kGetInfoSubExpressions, "");
  else FormatDText(kGetInfoSubExpressions, static_cast<long>(NSubExpressions));
  if (NProps >= 0) {
    FormatDText(kGetInfoProps, static_cast<long>(NProps), NProps == 0 ? "" : "s");
  } else if (NRows == 0 && NCols == 0) {
    oSetDText(kGetInfoProps, "");
  } else {
    const char* format = oGetString(kMatrixSizeText);
    char text[kTextSize];
    std::snprintf(text, sizeof text, format ? format : "", static_cast<int16_t>(NRows), static_cast<int16_t>(NCols));
    oSetDText(kGetInfoProps, text);
  }
  if (ClassString) FormatDText(kGetInfoClass, ClassString);
  else oSetDText(kGetInfoClass, "");
  FormatDText(kGetInfoKind, ThisIsABlank);
}

void DoMoreVarInfo(Obj** obj) {
  base = bigObj = obj;
  while ((*base)->type == '_') base = Slot(base, 0);
  int32_t status = 0;
  if (PredefID(base)) {
    MorePdefInfoAnswers answers = {};
    status = DoMorePdefInfoDialog(&answers);
  } else {
    MoreVarInfoAnswers answers = {};
    status = DoMoreVarInfoDialog(&answers);
  }
  DialogWidgetObj = nullptr;
  if (status >= kFirstShownStatus && showable(MoreInfoWidget[status - kFirstShownStatus]))
    selectInNotebook(MoreInfoWidget[status - kFirstShownStatus]);
}

void InitMoreVarInfo() {
  MoreInfoWidget = {};
  SetTheory(GetObjTheory(bigObj));
  knowledge known = {};
  const int16_t code = oPROTECT(known = *GetVarKnowledge(bigObj));
  ResetTheory();
  oCheck(code);
  MoreInfoWidget = {GetVarDef(base), known.value, known.minimum, known.maximum, known.increment, known.order};
}

void DrawMoreVarInfoW(oGraphPort* port, int n) {
  if (MoreInfoClickable(n)) drawInWidget(port, MoreInfoWidget[n - 1]);
}

bool MoreInfoClickable(int n) { return n >= 1 && n <= kShownVarInfo && showable(MoreInfoWidget[n - 1]); }

void InitMorePdefInfo() {
  MoreInfoWidget = {};
  MoreInfoWidget[0] = DialogWidgetObj = GetVarDef(base);
}

bool MorePdefClickable(int) { return true; }

void DoMoreContingInfo(Obj** obj) {
  Base = obj;
  MoreContigInfoAnswers answers = {};
  const int32_t status = DoMoreContigInfoDialog(&answers);
  if (status >= kFirstShownStatus && status - kFirstShownStatus < nconts)
    selectInNotebook(conts[status - kFirstShownStatus]);
}

// A graph keeps its contingencies where a conclusion does, so one count
// and one lookup serve both.
void InitMoreContigDialog() {
  conts = {};
  nconts = ContingCount(Base);
  for (int32_t i = 0; i < nconts && i < kShownContings; ++i) conts[i] = ContingAt(Base, i);
}

void DrawMoreContigW(oGraphPort* port, int n) {
  if (MoreContigClickable(n)) drawInWidget(port, conts[n - 1]);
}

bool MoreContigClickable(int n) { return n >= 1 && n <= kShownContings && n - 1 < nconts; }
