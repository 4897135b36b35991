// A compact description of a box tree for comparing imported trees: rows
// are their boxes separated by blanks, words their text, "_s", "_t", "_T"
// (and the other pseudo characters) the spaces and tab; templates a letter
// and their slots in parentheses: S scripts (U<variant> when the variant
// is not 0), I<flags> integrals, F fractions (F<variant> but for 1), R
// roots, B<code> brackets, M<kind> marks, O overstrikes, X<r>x<c> simple
// and D<r>x<c> multi-line matrices. After a box "*" marks it blue, "!"
// red.
#pragma once

#include <string>

#include "base/color.h"
#include "boxes/char.h"
#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "boxes/word.h"

inline uint8_t colourByte(const oColor& colour) {
  uint8_t byte = 0;
  ColorToByte(&byte, &colour);
  return byte;
}

std::string described(eExpr* box);

inline std::string slots(eExpr* box) {
  std::string text;
  for (int i = 0; i < box->count; ++i) text += (i ? "|" : "") + described(box->get(i));
  return "(" + text + ")";
}

inline std::string colourMark(eExpr* box) {
  if (box->colorbyte == colourByte(oBlue)) return "*";
  if (box->colorbyte == colourByte(oRed)) return "!";
  return "";
}

inline std::string templateLetter(eExpr* box) {
  const int32_t info = static_cast<eTemplate*>(box)->info;
  if (dynamic_cast<eSSScript*>(box)) return info ? "U" + std::to_string(info) : "S";
  if (dynamic_cast<eIntegral*>(box)) return "I" + std::to_string(info);
  if (dynamic_cast<eFraction*>(box)) return info == 1 ? "F" : "F" + std::to_string(info);
  if (dynamic_cast<eRoot*>(box)) return "R";
  if (dynamic_cast<eFence*>(box)) return "B" + std::to_string(info);
  if (dynamic_cast<eMark*>(box)) return "M" + std::to_string(info);
  if (dynamic_cast<eOverstrike*>(box)) return "O";
  return "?";
}

inline std::string described(eExpr* box) {
  if (box->isString()) {
    std::string text;
    for (int i = 0; i < box->count; ++i) text += (i ? " " : "") + described(box->get(i));
    return text;
  }
  const std::string colour = colourMark(box);
  if (box->isWord()) return static_cast<eWord*>(box)->text + colour;
  if (auto* p = dynamic_cast<ePseudo*>(box)) return std::string("_") + p->type + colour;
  if (box->isMatrix()) {
    auto* m = static_cast<eMatrix*>(box);
    return (box->isDxMatrix() ? "D" : "X") + std::to_string(m->nrows) + "x" + std::to_string(m->ncols) + slots(box);
  }
  return templateLetter(box) + colour + slots(box);
}
