#include "shell/dialogitems.h"

#include <cstdio>

#include "base/assert.h"

namespace {
oDialogItems* running = nullptr;
char textBuffer[kDialogTextSize];
}  // namespace

oRunningDialog::oRunningDialog(oDialogItems& items) : outer_(running) { running = &items; }

oRunningDialog::~oRunningDialog() { running = outer_; }

const char* oGetDText(int16_t item) {
  oASSERT(running);
  const auto it = running->text.find(item);
  std::snprintf(textBuffer, sizeof textBuffer, "%s", it == running->text.end() ? "" : it->second.c_str());
  return textBuffer;
}

void oSetDText(int16_t item, const char* text) {
  oASSERT(running);
  if (text) running->text[item] = text;
}
