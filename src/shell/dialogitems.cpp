#include "shell/dialogitems.h"

#include <cstdio>

#include "base/assert.h"

namespace {
oDialogItems* currentItems = nullptr;
char textBuffer[240];

oDialogItems& items() {
  oASSERT(currentItems);
  return *currentItems;
}
}  // namespace

int mRunModalDialog(int16_t dialogId, oDialogItems& dialogItems, void (*setUp)()) {
  oDialogItems* outer = currentItems;
  currentItems = &dialogItems;
  struct Restore {
    oDialogItems* outer;
    ~Restore() { currentItems = outer; }
  } restore{outer};
  if (setUp) setUp();
  return oGetDialogHost().runDialog(dialogId, dialogItems);
}

void oSetDText(int16_t item, const char* text) {
  if (text) items().text[item] = text;
}

const char* oGetDText(int16_t item) {
  std::snprintf(textBuffer, sizeof textBuffer, "%s", items().text[item].c_str());
  return textBuffer;
}

void oEnableDItem(int16_t item, bool enable) { items().disabled[item] = !enable; }

int32_t oGetDValue(int16_t item) { return items().value[item]; }

void oSetDValue(int16_t item, int32_t value) { items().value[item] = value; }
