// A pane that counts the requests to repaint it whole.
#pragma once

#include <cstdint>

#include "base/pane.h"

class RepaintCounter : public oPane {
 public:
  void invalidate(const oZone* zone) override {
    if (!zone) ++wholeViews;
  }
  int32_t wholeViews = 0;
};
