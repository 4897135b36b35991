/*
 * Enables each candidate box as TransAmbigClickable answers for its index; the four-box set-up
 * runs InitTransAmbigDialog first, the two-box one does not.
 */
#include "rewrite/transformdialog.h"

#include "base/dialoghost.h"
#include "rewrite/rules.h"

namespace {
void greyEmptyBoxes(int boxes) {
  for (int i = 0; i < boxes; ++i) oEnableDItem(static_cast<int16_t>(kTransformFirstBoxItem + i), TransAmbigClickable(i));
}
}  // namespace

void InitTransformChoice() {
  InitTransAmbigDialog();
  greyEmptyBoxes(kTransformBoxes);
}

void InitTransformShortChoice() { greyEmptyBoxes(kTransformShortBoxes); }
