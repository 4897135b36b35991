// Picture characters: a picture pasted into an equation sits in the text
// like one character, its size the picture's scaled to the port.
#pragma once

#include "platform/mufo.h"
#include "boxes/char.h"

class eUFO : public eChar {
 public:
  mUFO* ufo;  // owned

  ~eUFO() override;
  eExpr* dupExpr() override;
  void size() override;
  void draw() override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  bool isUFO() override { return true; }
  void encodeText() override;
  int32_t whereChar(char) override { return kNoSuchChar; }
};

// A picture character owning the picture; ts null: the neutral style.
eUFO* eNewUFO(void* startval, const tsts* ts, unsigned char cb);
