// Colours and styles of comment text: of the editor's selection while a
// comment is edited, of a comment's background, and of the whole text of
// every selected comment.
#include "base/color.h"
#include "base/error.h"
#include "base/reals.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "eqedit/command.h"
#include "eqedit/fontcommands.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/commands.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/notebook.h"

namespace {
constexpr int32_t kColourPrompt = 307;
constexpr int16_t kErrNoCommentSelected = 13330;
constexpr int32_t kCmdStyle = 0x6000, kCmdColour = 0x6700, kCmdFontDialog = 0x6400, kCmdChosenFont = 0x6401;

// The colour a colour byte stands for, to preset the colour picker.
oColor expandedColourByte(uint8_t c) {
  oColor colour = {};
  colour.red = static_cast<uint8_t>(((c & 0xE0) * 73) >> 6);
  colour.green = static_cast<uint8_t>(((c & 0x1C) * 73) >> 3);
  colour.blue = static_cast<uint8_t>(((2 * (c & 3) + ((c & 3) >> 1)) * 73) >> 1);
  colour.alpha = 255;
  return colour;
}

// The colour picker preset with the colour of the editor's selection
// (black outside a comment being edited); false when nothing was chosen.
bool pickColour(oColor* colour) {
  const bool inText = TheExprContext && eTheSelection && eTheSelection[0].expr;
  *colour = expandedColourByte(inText ? GetSelColor(&eTheSelection[0]) : 0);
  const char* prompt = oGetString(kColourPrompt);
  return oColorWheelDialog(prompt ? prompt : "", colour);
}

// Runs the code on the whole text of the comment, entered for it. The
// font dialog's code asks first and becomes the code of the chosen style;
// false when the dialog was cancelled.
bool applyToWholeComment(Obj** comment, int32_t* cmd) {
  eString* top = CommentTop(comment);
  SelectComment(comment);
  eSelect(top, 0, top->count, 0, 0);
  const bool go = *cmd != kCmdFontDialog || FSSPrep();
  if (go && *cmd == kCmdFontDialog) *cmd = kCmdChosenFont;
  if (go) eUserCommand(*cmd, 0);
  ForgetComment(comment);
  return go;
}

uint8_t colourByte(int32_t red, int32_t green, int32_t blue) {
  return static_cast<uint8_t>((red >> 5) << 5 | (green >> 5) << 2 | (blue >> 6));
}
}  // namespace

namespace {
// Whether the box editor has the keyboard: in a comment being edited or in
// an equation's own pane.
bool boxEditorKeyed() { return TheExprContext != nullptr; }
}  // namespace

// A style or colour goes to the box editor's selection; outside the editor
// to the whole text of the selected comments, and with none selected
// 13330 says so.
void SetComStyle(int32_t n) {
  if (boxEditorKeyed()) eUserCommand(kCmdStyle + n, 1);
  else SetWholeCommentText(kCmdStyle + n);
}

void SetComColor(int32_t red, int32_t green, int32_t blue) {
  const int32_t cmd = kCmdColour + colourByte(red, green, blue);
  if (boxEditorKeyed()) eUserCommand(cmd, 1);
  else SetWholeCommentText(cmd);
}

void SetOtherComColor() {
  if (!boxEditorKeyed() && !SelectedComment()) oError(kErrNoCommentSelected);
  oColor colour;
  if ((!boxEditorKeyed() || eTheSelection[0].expr) && pickColour(&colour))
    SetComColor(colour.red, colour.green, colour.blue);
}

void SetComBGColor(int32_t red, int32_t green, int32_t blue) {
  Obj** target = TheSelection && TheSelection[0].obj ? TheSelection[0].obj : theComment;
  if (!target || (*target)->type != 'Q') oError(kErrNoCommentSelected);
  oColor colour = {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue), 255};
  CommentRecord(target)->bgcolor = oPackColor(&colour, occBGR);
  DeSizeComment(target);
  DeSizeNDraw(target);
}

void SetOtherComBGColor() {
  if (!boxEditorKeyed() && !SelectedComment()) oError(kErrNoCommentSelected);
  oColor colour;
  if (pickColour(&colour)) SetComBGColor(colour.red, colour.green, colour.blue);
}

bool SelectedComment() {
  Obj** target = TheSelection && TheSelection[0].obj ? TheSelection[0].obj : nullptr;
  return target && (*target)->type == 'Q';
}

void SetWholeCommentText(int32_t cmd) {
  HiliteSel(false);
  kBulkMode = 1;
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  ZeroTheSel();
  int changed = 0;
  bool cancelled = false;
  for (Sel* s = saved; s->obj && !cancelled; ++s) {
    Obj** prop = GetSelProp(s);
    Obj** theory = (*prop)->parent;
    const int32_t end = PropAndKids(theory, (*prop)->parentindex);
    for (int32_t i = (*prop)->parentindex; i < end && !cancelled; ++i) {
      Obj** p = Slot(theory, i);
      if ((*p)->type != 'Q') continue;
      cancelled = !applyToWholeComment(p, &cmd);
      changed += !cancelled;
    }
  }
  RestoreSel(saved);
  kBulkMode = 0;
  if (changed) DeDrawNotebook(ActiveNotebook);
  HiliteSel(true);
  if (!changed && !cancelled) oError(kErrNoCommentSelected);
}
