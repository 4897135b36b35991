#include "rewrite/transformdialog.h"

#include "expr/hooks.h"
#include "rewrite/rules.h"
#include "platform/modaldialog.h"

namespace {
// Item 3 draws the expression (DialogWidgetObj), each box its candidate
// of the page.
void paintCandidates(oDialogItems* items, int boxes) {
  items->paint[kTransformOriginalItem] = [](oGraphPort* port) { DocumentHooks().drawDialogObj(port); };
  for (int i = 0; i < boxes; ++i)
    items->paint[static_cast<int16_t>(kTransformFirstBoxItem + i)] = [i](oGraphPort* port) { SetTransAmbigExp(port, i); };
}

// Headless, the boxes whose candidate does not exist are shown disabled:
// a click there does not close the dialog.
void disableEmptyBoxes(int boxes) {
  for (int i = 0; i < boxes; ++i) oEnableDItem(static_cast<int16_t>(kTransformFirstBoxItem + i), TransAmbigClickable(i));
}

void setUpAmbiguity() {
  InitTransAmbigDialog();
  disableEmptyBoxes(kTransformBoxes);
}

void setUpShort() { disableEmptyBoxes(kTransformShortBoxes); }

// The answer of the item that closed the dialog: a box with a candidate
// gives its number + 1, anything else (cancel, the host's own closing)
// gives 0.
int boxAnswer(int item, int boxes) {
  const int box = item - kTransformFirstBoxItem;
  if (box >= 0 && box < boxes && TransAmbigClickable(box)) return box + 1;
  return kTransformAnswerNone;
}

// A disabled item cannot close a dialog; a host that answers with one is
// taken as closing it without a choice.
bool isDisabled(const oDialogItems& items, int item) {
  const auto it = items.disabled.find(static_cast<int16_t>(item));
  return it != items.disabled.end() && it->second;
}
}  // namespace

int DoTransformAmbiguityDialog(TransformAmbiguityAnswers*) {
  oDialogItems items;
  paintCandidates(&items, kTransformBoxes);
  const int item = mRunModalDialog(821, items, setUpAmbiguity);
  if (isDisabled(items, item)) return kTransformAnswerNone;
  if (item == kTransformNextItem) return kTransformAnswerNext;
  if (item == kTransformPreviousItem) return kTransformAnswerPrevious;
  return boxAnswer(item, kTransformBoxes);
}

int DoTransformAmbigShortDialog(TransformAmbigShortAnswers*) {
  oDialogItems items;
  paintCandidates(&items, kTransformShortBoxes);
  const int item = mRunModalDialog(822, items, setUpShort);
  if (isDisabled(items, item)) return kTransformAnswerNone;
  return boxAnswer(item, kTransformShortBoxes);
}
