/*
 * Carries an editor command from its number to the boxes it acts on. eUserCommand first offers the
 * number to oneShotCommand, which finishes some commands outright and prepares others; the rest go
 * through PrePreModify, a saved list of selections, DoCommand for each of them, and
 * PostPostModify. The boxes work on the shared TheSel and TheCommand, which are set anew for each
 * selection, and OnTheSavedSel clears TheSel at the end. Paste either puts in a finished tree
 * through InsertExpr or types its text byte by byte through eUserCommand.
 */
#include "eqedit/command.h"

#include <cstring>

#include "base/breath.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/reals.h"
#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/expr.h"
#include "boxes/nudge.h"
#include "boxes/picture.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "dialogs/insertij.h"
#include "eqedit/edit.h"
#include "eqedit/encoding.h"
#include "eqedit/eundo.h"
#include "eqedit/exprpicture.h"
#include "eqedit/insertion.h"
#include "expr/selection.h"
#include "layout/boxhooks.h"
#include "layout/highlight.h"
#include "layout/typestyles.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/commentpaste.h"
#include "notebook/tablebuttons.h"
#include "notebook/textresemblance.h"
#include "platform/textmeasure.h"
#include "shell/keys.h"
#include "shell/startup.h"

esel TheSel = {};
int32_t TheCommand = 0;
esel InsertedSel = {};
// Cleared when a command starts and looked at when it ends: if it was set in between, eUserCommand
// calls SquelchNextVariation.
uint8_t PleaseSquelch = 0;
void (*eNotebookCommand)(int32_t code, int32_t arg) = tUserCommand;

namespace {
constexpr int32_t kBackSelect = 0x8000;
// A command without this bit is typing. With it, kEditing tells editing from insertion: 0x6310 has
// both bits and is an editing command, while 0x4000 plus a small number is an insertion.
constexpr int32_t kNotTyping = 0x4000;
constexpr int32_t kEditing = 0x2000;
constexpr int32_t kCmdNotebookSave = 0x7563, kCmdNotebookPrint = 0x7564;
constexpr int kDigitClass = 1;

// A tree without a box to type in gets an empty row.
void giveRootARow() {
  eExpr* root = TheExprContext->expr;
  if (root && root->count > 0 && !root->get(0)) root->set(0, eNewBlank());
}

eExpr* firstBoxOfRoot() {
  eExpr* root = TheExprContext->expr;
  return root && root->count > 0 ? root->get(0) : nullptr;
}

// Nothing selected: a caret at the end of the root's first box, or of the
// last cell of the one matrix it holds.
bool placeDefaultCaret(esel* entry) {
  eExpr* box = firstBoxOfRoot();
  if (!box) return false;
  if (box->count == 1 && box->get(0)->isMatrix()) {
    eExpr* matrix = box->get(0);
    box = matrix->get(matrix->count - 1);
  }
  box->getEndSel(entry);
  entry[1].expr = nullptr;
  EndSavedSel = entry + 1;
  return true;
}

// The editor's selections saved, a caret at the end of the text when it
// has none; null, after a beep, when there is no text to place one in.
esel* takeSelections() {
  esel* saved = eSaveSel();
  if (saved != EndSavedSel || placeDefaultCaret(saved)) return saved;
  eDisposeSel(saved);
  PostPostModify();
  oBeep();
  return nullptr;
}

// The argument for PrePreModify; c comes without its back-select bit. Deleting back and new lines
// have kinds of their own whatever akeystroke says, and a command whose low 14 bits are zero
// counts as 0.
int typingKind(int c, int akeystroke) {
  if (c == kCmdDeleteBack) return 2;
  if (c == kCmdNewLine) return 3;
  if ((c & 0x3FFF) == 0) return 0;
  return akeystroke;
}

void insertTab(esel* first) {
  ePseudo* tab = eNewPseudo('T', &TheZeroTypeStyle, 0);
  SquelchNextVariation();
  TheSel = *first;
  DoInsertion(tab, 1);
}

bool isDigitOrDecimal(eWord* w, int32_t i) {
  const unsigned char c = static_cast<unsigned char>(w->text[i]);
  return c == static_cast<unsigned char>(oDecimalChar) || oGetCharType(c, ClassFamily(&w->abstractstyle)) == kDigitClass;
}

// TheCommand is set again in each round because HandleBackSelect strips a bit from it, and TheSel
// because commands change it. Entries without a box are passed over, so DoCommand can rely on
// TheSel.expr.
void applyToEach(int cmd, esel* saved) {
  for (esel* s = saved; s != EndSavedSel; ++s) {
    if (!s->expr) continue;
    TheCommand = cmd;
    TheSel = *s;
    HandleBackSelect();
    DoCommand();
    oTakeABreath();
  }
}

// Inserts the tree at the editor's first selection; finished, the words
// beside it merge and the change is shown.
void insertTree(eExpr* tree, bool finish) {
  PrePreModify(0);
  esel* saved = takeSelections();
  if (!saved) {
    delete tree;
    return;
  }
  OnTheSavedSel(saved, [saved, tree, finish] {
    TheSel = *saved;
    if (finish) DoInsertion(tree, 1);
    else DoInsertionClean(tree, false);
  });
  if (!finish) return;
  UnifyWords();
  PostPostModify();
}

bool startsWith(const char* text, const char* start) { return std::strncmp(text, start, std::strlen(start)) == 0; }

// The clipboard's equation encoding, decoded, goes in; an encoding that
// does not decode puts nothing.
void pasteEncoding() {
  const ClipboardText text(kClipEncoding);
  if (!text.data) return;
  if (eExpr* tree = TextToTree(text.data, text.size)) InsertExpr(tree);
}

// The clipboard's picture: the equation a picture of this program carries,
// else the picture itself as one character.
void pastePicture() {
  mUFO* ufo = oGetClipboardUFO();
  if (!ufo) return;
  eExpr* tree = nullptr;
  // A picture that cannot be decoded is no failure of the paste: the error is dropped and the tree
  // stays null. An empty tree is treated alike, and the picture itself goes in.
  if (oPROTECT(tree = UFOToExpr(ufo))) oDropError();
  if (tree && tree->count > 0) {
    oDisposeUFO(ufo);
    return InsertExpr(tree);
  }
  // The picture is handed on to the new box here, so it is disposed of only on the path above,
  // where a tree replaces it.
  delete tree;
  InsertExpr(eNewUFO(ufo, nullptr, 0));
}

// The clipboard's text by what it resembles (judged only in a comment of
// the program's own kind): comment records pasted in a comment go to the
// notebook's Paste as props, mathematics is read as notebook text into
// boxes, a table of numbers becomes a new table, an encoding block its
// tree, anything else is typed.
void pasteText() {
  const ClipboardText text(kClipText);
  if (!text.data) return;
  const bool inComment = EditingComment();
  // Zero outside a comment of kind 'c', so the 't' and 'n' cases below cannot arise there.
  const char judged = inComment && CommentRecord(theComment)->kind == 'c' ? TextResemblance(text.data) : 0;
  if (inComment && startsWith(text.data, "~Q")) {
    ZeroComment();
    return eNotebookCommand(kCmdPaste, 0);
  }
  // Decoding is tried before the judgement is used: text that decodes goes in as its tree even if
  // judged 't'. A table, 'n', wins over a tree, which is then deleted.
  eExpr* tree = TextToTree(text.data, text.size);
  if (!tree && judged == 't') return PasteVoskTextIntoComment(text.data, text.size);
  if (judged == 'n') {
    delete tree;
    return PasteNewTable();
  }
  if (tree) return InsertExpr(tree);
  eInsertText(text.data, text.size);
}

// The selection the command found stays selected.
void keepSelection() { eSelectSel(&TheSel); }

void moveWithCaret(void (eExpr::*move)(esel*)) {
  SquelchNextVariation();
  (TheSel.expr->*move)(&TheSel);
}
}  // namespace

// Owns the saved list and frees it on both paths. When work throws, it also calls PostPostModify
// to close the caller's PrePreModify before passing the error on; after a normal return that call
// is left to the caller.
void OnTheSavedSel(esel* saved, const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    TheSel = {};
    eDisposeSel(saved);
    PostPostModify();
    throw;
  }
  TheSel = {};
  eDisposeSel(saved);
}

void eDoPaste() {
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  // The encoding is taken only while a comment is being edited. Elsewhere a clipboard with both
  // encoding and text goes to pasteText, and a picture is used only when there is no text.
  if ((kinds & kClipEncoding) && EditingComment()) return pasteEncoding();
  if (kinds & kClipText) return pasteText();
  // A movie alone comes in as the picture of its first frame.
  if (kinds & (kClipPicture | kClipMovie)) pastePicture();
}

void InsertExpr(eExpr* tree) { insertTree(tree, true); }

void InsertExprNoUnify(eExpr* tree) { insertTree(tree, false); }

// The back-select bit is removed only for the comparisons here; applyToEach gets the full cmd
// because HandleBackSelect needs the bit. The root gets its row before the selections are taken,
// so that a default caret has a box to stand in.
void eUserCommand(int cmd, int akeystroke) {
  if (!TheExprContext) return;
  PleaseSquelch = 0;
  if (eqedit::oneShotCommand(cmd)) return;
  const int c = cmd & ~kBackSelect;
  giveRootARow();
  PrePreModify(typingKind(c, akeystroke));
  esel* saved = takeSelections();
  if (!saved) return;
  // A tab goes in at the first selection only, while other commands are applied to each one.
  if (c == kCmdTab) {
    OnTheSavedSel(saved, [saved] { insertTab(saved); });
    return PostPostModify();
  }
  OnTheSavedSel(saved, [cmd, saved] { applyToEach(cmd, saved); });
  if (!kBulkMode) UnifyWords();
  PostPostModify();
  if (PleaseSquelch) SquelchNextVariation();
  if (!kBulkMode) SetExprPaneFont(nullptr, 1);
}

// A key outside the table gives 0, which oneShotCommand counts as done, so the key does nothing.
int32_t TranslateChar(int key) { return key >= 0 && key < kKeyCodeCount ? KeystrokeCommands[key] : 0; }

// True means the command is finished; false sends it on to the selections. A font or colour
// command does both halves: 0x6703 sets nextcolorbyte to 3 here, then reaches SetColor for what is
// selected.
bool eqedit::oneShotCommand(int cmd) {
  if ((cmd & 0xFF00) == 0x6000) {
    PrepChangeFont(&TheTypeStyles[cmd & 31]);
    return false;
  }
  if ((cmd & 0xFF00) == 0x6700) {
    TheExprContext->nextcolorbyte = cmd & 0xFF;
    return false;
  }
  switch (cmd) {
    case 0x0000: return true;
    // A zero from the preparation ends the command here; otherwise it goes on to the selections.
    // 0x6400 follows the same rule with FSSPrep.
    case kCmdInsertIndex: return !PrepInsertIJ();
    case 0x6101: eNotebookCommand(kCmdNewNotebook, 0); return true;
    case 0x6102: eNotebookCommand(kCmdOpenNotebook, 0); return true;
    case 0x6103: eNotebookCommand(kCmdNotebookSave, 0); return true;
    case 0x6104: eNotebookCommand(kCmdNotebookPrint, 0); return true;
    case kCmdUndo: eDoUndo(); return true;
    // Only the copying half of a cut. It must come first, because the false sends the command on
    // to DoEditingCommand, which removes the selection.
    case kCmdCut: eDoCopy(1, 0, 0); return false;
    case kCmdCopy: case 0x6125: eDoCopy(0, 0, 1); return true;
    // Runs before eUserCommand has called PrePreModify, as InsertExpr and the typing of text each
    // make that call themselves.
    case kCmdPaste: eDoPaste(); return true;
    case 0x6124: eDoCopy(0, 1, 0); return true;
    case 0x612A: eDoCopyAsText(true); return true;
    case 0x612B: eDoCopyAsText(false); return true;
    case 0x6203: FlipRulerMode(); return true;
    case kCmdSelAll: SelectAllVosk(); return true;
    case kCmdSelectEverything: SelectEverything(); return true;
    case 0x6400: return FSSPrep() == 0;
    case 0x6611: DoUnmark(); return true;
    case kCmdNewAssumption: SplitComment(); return true;
    default: return false;
  }
}

// TheSel.expr must not be null, and HandleBackSelect must have removed the back-select bit, since
// the editing commands are compared by their full number.
void DoCommand() {
  if (!(TheCommand & kNotTyping)) {
    TheSel.expr->keystroke();
  } else if (!(TheCommand & kEditing)) {
    DoInsertionCommand();
  } else {
    DoEditingCommand();
  }
}

void DoEditingCommand() {
  eExpr* S = TheSel.expr;
  const int cmd = TheCommand;
  if ((cmd >= 0x6000 && cmd <= 0x60FF) || cmd == 0x6400 || cmd == 0x6401) return SetFont(&TheSel);
  if (cmd >= 0x6700 && cmd <= 0x67FF) return SetColor(&TheSel, cmd);
  switch (cmd) {
    case kCmdCut: case kCmdClear: return S->backspace(0);
    case 0x6153: S->change(); return keepSelection();
    case kCmdSelIn: return moveWithCaret(&eExpr::selectIn);
    case kCmdSelOut: return moveWithCaret(&eExpr::selectOut);
    case kCmdSelInFirst: return moveWithCaret(&eExpr::selectFirst);
    case kCmdSelOutStop: return moveWithCaret(&eExpr::escape);
    case 0x6310: return moveWithCaret(&eExpr::arrowLeft);
    case 0x6311: return moveWithCaret(&eExpr::arrowRight);
    case 0x6312: return moveWithCaret(&eExpr::arrowUp);
    case 0x6313: return moveWithCaret(&eExpr::arrowDown);
    case 0x6501: return DoTweak(&TheSel, -1, 0);
    case 0x6502: return DoTweak(&TheSel, 1, 0);
    case 0x6503: return DoTweak(&TheSel, 0, -1);
    case 0x6504: return DoTweak(&TheSel, 0, 1);
    case 0x6511: return DoUntweak(&TheSel, false);
    case 0x6512: return DoUntweak(&TheSel, true);
    case kCmdDeleteBack:
      SquelchNextVariation();
      return S->backspace(-1);
    case kCmdNewLine: return S->newLine(-1);
    case kCmdNewField: return S->newField(-1);
    case 0x6620: case 0x6621:
      // The parent does the raising or lowering, so a box without one can only beep.
      if (S->parent) {
        S->parent->raiseLower(cmd == 0x6620, S->parentindex);
      } else {
        oBeep();
      }
      return keepSelection();
    default:
      oBeep();
      return keepSelection();
  }
}

// Widens a caret to what stands before it, so that the command takes that as its selection. A
// caret at 3 in a word "x12" first moves left to 2, then the whole number is taken: left ends at 1
// and the selection is "12". In a function name the whole word is taken.
void HandleBackSelect() {
  if (!(TheCommand & kBackSelect)) return;
  TheCommand &= ~kBackSelect;
  esel& sel = TheSel;
  eExpr* box = sel.expr;
  if (sel.left == sel.right && sel.left > 0) --sel.left;
  if (box->isWord()) {
    auto* w = static_cast<eWord*>(box);
    if (w->funcname()) {
      sel.left = 0;
      sel.right = w->charcount;
    } else if (isnum(w)) {
      while (sel.left > 0 && isDigitOrDecimal(w, sel.left)) --sel.left;
      // The loop stops either on a character that is no digit, which must be left out again, or at
      // index 0, which stays in when it is a digit.
      if (!isDigitOrDecimal(w, sel.left)) ++sel.left;
    }
  }
  // A space or tab is not taken: for a caret just after one, left returns to where it was and the
  // selection is empty again.
  if (box->count > 0 && box->isString() && sel.left < box->count) {
    eExpr* before = box->get(sel.left);
    if (before->isSpace() || before->isTab()) ++sel.left;
  }
}

// Looks only at the character at TheSel.left, not at the whole word, so TheSel must already be set
// in w.
bool isnum(eWord* w) { return TheSel.left < w->charcount && isDigitOrDecimal(w, TheSel.left); }

void SelectAllVosk() {
  if (!EditingComment()) return;
  // Copied before ZeroComment runs, because SelAll still needs the comment afterwards.
  Obj** comment = theComment;
  ZeroComment();
  HiliteSel(0);
  ZeroTheSel();
  SelAll(comment);
  HiliteSel(1);
}

// Each byte or pair is a command of its own, and the bulk bracket around them is closed on an
// error as well.
void eInsertText(const char* textdata, int32_t len) {
  PreBulkModify();
  try {
    for (int32_t i = 0; i < len; ++i) {
      const unsigned char b = static_cast<unsigned char>(textdata[i]);
      if (b == '\r' && i + 1 < len && textdata[i + 1] == '\n') {
        ++i;
      } else if (b < 0x20) {
        continue;
      } else if (i + 1 < len && oFirstAsianByte(b)) {
        // The lead byte becomes the high half: 0xB0 followed by 0xA1 gives 0xB0A1. A lead byte
        // that ends the text has no partner and is typed as a single character.
        ProcessAsianKeystroke(static_cast<UniChar>(b << 8 | static_cast<unsigned char>(textdata[i + 1])));
        ++i;
      } else {
        eUserCommand(TranslateChar(b), 0);
      }
    }
  } catch (...) {
    PostBulkModify();
    throw;
  }
  PostBulkModify();
}
