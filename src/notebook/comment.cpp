#include "notebook/comment.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/memory.h"
#include "base/nativeport.h"
#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/dxstring.h"
#include "boxes/hilite.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "eqedit/docfonts.h"
#include "eqedit/edit.h"
#include "eqedit/encoding.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/proprows.h"
#include "layout/typestyles.h"
#include "layout/updateprefs.h"
#include "notebook/commentedit.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/textresemblance.h"
#include "output/printstate.h"

Obj** theComment = nullptr;
uint8_t inDrawComment = 0;

namespace {
// The ruler mode of the layout preferences (off without them).
uint8_t rulerMode() { return UpdatePrefs ? UpdatePrefs->rulers : 0; }

// The layout state a comment's boxes are sized and drawn in: the plain
// guide modes with the preferences' rulers and the first type style.
void enterCommentLayout() {
  if (theComment) myContext.rulerMode = rulerMode();
  SetGuideVars(0, 0, rulerMode(), 0);
  LocalTypeStyle = TheTypeStyles[0];
}

// The wrap width of new comments without preferences, in points.
constexpr int32_t kDefaultCommentWidth = 468;

// The theory of the comment being laid out, for the passes over its boxes;
// afterwards the theory of the comment being edited again, if any.
struct InCommentTheory {
  Obj** previous = commentTheory;
  explicit InCommentTheory(Obj** comment) { commentTheory = (*comment)->parent; }
  ~InCommentTheory() { commentTheory = previous; }
};

oZone zoneOf(oCoord left, oCoord top, oCoord right, oCoord bottom) { return {left, top, right, bottom, 0, 0}; }
}  // namespace

Obj** NewCommentFromExprWithBGColor(eString* dx, char kindchar, int32_t color) {
  Obj** comment = NewObj('Q', kSlotSize);
  auto* record = static_cast<ComBlock*>(oAllocMem(sizeof(ComBlock)));
  record->header = eNewHeader(dx, comment);
  record->kind = kindchar;
  record->bgcolor = color;
  CommentRecord(comment) = record;
  return comment;
}

eString* CommentTop(Obj** comment) { return static_cast<eString*>(CommentRecord(comment)->header->get(0)); }

Obj** NewCommentFromExpr(eDxString* dx, char kindchar) { return NewCommentFromExprWithBGColor(dx, kindchar, -1); }

namespace {
// The word being gathered by AppendText: its bytes and whether it is of
// two-byte characters; open from its first character to its cut.
struct GatheredWord {
  bool open = false;
  bool asian = false;
  std::string text;
  int32_t characters() const { return static_cast<int32_t>(text.size()) / (asian ? 2 : 1); }
};

eExpr* boxOfWord(const GatheredWord& w, const tsts* ts, uint8_t colorby) {
  if (w.asian) return eNewAsian(w.text.c_str(), 0, ts, colorby);
  return eNewWord(w.text.c_str(), 0, ts, colorby);
}
}  // namespace

// Words are cut where the encoding's reader cuts them, so that a comment
// reads back as it was made and is then written the same. Each word is
// gathered whole and the boxes join the string at once.
eString* AppendText(eString* dx, const char* shared, int32_t cnt, const tsts* ts, uint8_t colorby) {
  // A copy: judging looks up texts, which may reuse the buffer the text is in.
  const std::string copy(shared, cnt);
  const char* text = copy.c_str();
  const bool twoByte = TextResemblance(text) == 'j';
  std::vector<eExpr*> boxes;
  GatheredWord word;
  auto cut = [&] {
    if (word.open) boxes.push_back(boxOfWord(word, ts, colorby));
    word = GatheredWord{};
  };
  for (int32_t i = 0; i < cnt; ++i) {
    if (text[i] == ' ') {
      cut();
      boxes.push_back(eNewPseudo('s', ts, colorby));
      continue;
    }
    const bool pair = twoByte && i + 1 < cnt && text[i + 1] != 0;
    if (!word.open || word.asian != pair || word.characters() > kJoinLimit ||
        (!pair && !EncodingWordJoins(static_cast<unsigned char>(word.text.c_str()[0]),
                                     word.text.size(), static_cast<unsigned char>(text[i])))) {
      cut();
      word.open = true;
      word.asian = pair;
    }
    const char character[] = {text[i], pair ? text[i + 1] : '\0', 0};
    word.text += character;
    if (pair) ++i;
  }
  cut();
  if (boxes.empty()) return dx;
  const int at = dx->count;
  eString* row = dx->replace(at, at, static_cast<int>(boxes.size()));
  for (size_t k = 0; k < boxes.size(); ++k) row->set(at + static_cast<int>(k), boxes[k]);
  return row;
}

Obj** NewComment(const char* text, int32_t width, char kindchar) {
  eDxString* dx = eNewDxString(0, nullptr);
  dx->colwidth = width ? width : ThePrefs ? ThePrefs->comWidth : kDefaultCommentWidth;
  dx = static_cast<eDxString*>(AppendText(dx, text, static_cast<int32_t>(std::strlen(text)), &TheZeroTypeStyle, 0));
  return NewCommentFromExpr(dx, kindchar);
}

void DeSizeComment(Obj** comment) {
  eHeader* header = CommentRecord(comment)->header;
  InvalUnder(header);
  LiteDeSize(comment);
  header->get(0)->desize();
}

void DeDrawAllComments(Notebook* notebook) {
  TravObj(
      notebook->theory, [](Obj** obj) { if ((*obj)->type == 'Q') DeSizeComment(obj); }, [](Obj**) {});
  DeDrawNotebook(notebook);
}

void CommentPSFonts(Obj** comment) {
  if ((*comment)->sized) CollectDocFonts(CommentRecord(comment)->header);
}

namespace {
// Whether a picture stands in the paragraph's last line: it fills the
// line to its bottom row.
bool lastLineHoldsAPicture(eString* top) {
  if (!top->isDxString()) return false;
  const eDxStringInfo* info = static_cast<eDxString*>(top)->info;
  if (!info || info->nlines == 0) return false;
  for (int i = info->line[info->nlines - 1].first; i < top->count; ++i)
    if (top->get(i)->isUFO()) return true;
  return false;
}
}  // namespace

void SizeComment(Obj** comment) {
  eHeader* header = CommentRecord(comment)->header;
  InCommentTheory theory(comment);
  enterCommentLayout();
  const bool measuredBefore = header->sized;
  SizeSubExpr(header);
  // The strip erased under the text takes the root box's last row, blank
  // below text: under a picture the box is a row taller (once: a box tree
  // measured before has it already).
  if (!measuredBefore && lastLineHoldsAPicture(CommentTop(comment))) header->where.bottom += dOne;
  const oZone& r = header->where;
  const int32_t m = r.math;
  tHeight = r.bottom + dTwo;
  tWidth = r.right + 2 * dIconSize;
  tMath = m + dOne;
  if (tHeight < dIconSize) {
    tHeight = dIconSize + dTwo;
    tMath = dIconHalf + dOne;
  }
  eOffsetSub(header, dIconSize + dIconHalf, tMath - m);
}

void DrawComment(Obj** comment) {
  const ComBlock* record = CommentRecord(comment);
  eHeader* header = record->header;
  oColor color;
  oUnpackColor(&color, record->bgcolor, occBGR);
  color.alpha = 255;
  const oColor savedForeground = DrawPort->foreground, savedBackground = DrawPort->background;
  DrawPort->setColors(&oBlack, &color);
  InCommentTheory theory(comment);
  enterCommentLayout();
  ePrintDrawing = oDoingPrinting;

  const oZone w = tWhere;
  const oZone& r = header->where;
  const oCoord textLeft = w.left + dIconSize + dIconHalf;
  const oZone margins[] = {
      zoneOf(w.left + r.right, w.top, w.right, w.bottom),
      zoneOf(textLeft, w.top, w.right, w.top + r.top),
      zoneOf(textLeft, w.top + r.bottom, w.right, w.bottom - dHalf),
  };
  for (const oZone& margin : margins) DrawPort->eraseZone(&margin);
  dPropDots(comment, 1);
  const oZone text = zoneOf(textLeft, w.top, w.right, w.bottom);
  DrawPort->paintZone(&text, &color);

  eWhere.left = w.left;
  eWhere.top = w.top;
  LastColorByte = 0;
  DrawSubExpr(header);

  DrawPort->setColors(&savedForeground, &savedBackground);
  tWhere = w;
  const oZone under = zoneOf(w.left, w.top + r.bottom - dOne, w.right, w.bottom + dOne);
  DrawPort->eraseZone(&under);
  dPropDots(comment, 1);
  const oZone column = zoneOf(w.left, w.top + dIconSize, w.left + dIconSize, w.bottom + dOne);
  DrawPort->eraseZone(&column);
  // The caret goes over the finished prop: erased under it, a stray pixel
  // of it would blink on against the caret.
  if (comment == theComment && DrawPort == static_cast<oGraphPort*>(TheExprWidget)) eHiliteToggle();
}

Obj** DuplicateComment(Obj** comment) {
  const ComBlock* source = CommentRecord(comment);
  auto* top = static_cast<eString*>(eDuplicate(CommentTop(comment)));
  Obj** copy = NewCommentFromExprWithBGColor(top, source->kind, source->bgcolor);
  (*copy)->level = (*comment)->level;
  (*copy)->collapsed = (*comment)->collapsed;
  (*copy)->locked = (*comment)->locked;
  return copy;
}

void DisposeComment(Obj** comment) {
  ForgetComment(comment);
  if (ComBlock* record = CommentRecord(comment)) {
    delete record->header;
    oDisposeMem(record);
  }
  CommentRecord(comment) = nullptr;
}
