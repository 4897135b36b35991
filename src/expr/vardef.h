// The payloads of variable definitions V and independence declarations I.
// Their leading handle fields are the props' children (slot 0).
#pragma once

#include <cstdint>

#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"

constexpr int32_t kVarIdUncompiled = -9999;
constexpr int32_t kVarIdPredefined = -1;
constexpr int32_t kClassMenu = 180;
constexpr int32_t kBehaviorMenu = 213;
constexpr int32_t kIndepKindMenu = 182;

struct VarSize {
  uint16_t height;
  uint16_t width;
  uint16_t math;
};

struct vd {
  Obj** name;          // the declared symbol; ? while no name is typed
  int32_t varid;       // index of the variable's knowledge record
  VarSize sizes[4];    // measured name at size steps 0, 1, 2 (and 2 again)
  popm classpop;       // commutativity class, menu 180
  popm behaviorpop;    // predefined id it behaves as, menu 213 (0 none)
  LineStart lines[3];  // line starts of the prop's sentence
  uint8_t presized;    // sizes are valid
};
using VarDef = vd;

struct Indep {
  Obj** vars;    // one variable, or a matrix of variables
  popm kind;     // menu 182: 1 independent of each other, 2 of every other variable
  LineStart lines[2];
};

// The record of a V or I prop; valid until the prop's block moves.
inline VarDef* VarDefOf(Obj** prop) { return reinterpret_cast<VarDef*>(&(*prop)->data); }
inline Indep* IndepOf(Obj** prop) { return reinterpret_cast<Indep*>(&(*prop)->data); }
