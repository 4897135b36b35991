// The built-in designs, written as their cell rows (equal neighbouring
// rows merged as "1-3", "x9" repeating a code across columns, codes in
// hexadecimal, 0 an empty cell) and expanded once into design blocks; the
// operations on designs.
#include "dialogs/paldesigns.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "base/assert.h"
#include "base/memory.h"
#include "dialogs/palettegrid.h"

// Stays 0 until MakeBuiltInDesigns has filled the list, so GetFacialLook finds no popup before
// that.
int32_t kPopupListLength = 0;
// Indexed by the low byte of a 0x68nn command. An entry may be null, and several entries may point
// to one block until RenewPopupDesigns gives each its own.
paldes* PalettePopups[kPopupListLength1] = {};
// The expanded main palette that ReadPrefs copies; it also marks that the built-in designs have
// been made.
paldes* ThePaletteDesign1 = nullptr;
paldes* ThePaletteDesign2 = nullptr;

namespace {
// The source form of a design. The root is the cell whose command gives the face of the button
// that opens the popup; -1 stands for no root, as in the two main palettes.
struct BuiltInDesign {
  int32_t nrows;
  int32_t ncols;
  int32_t rootrow;
  int32_t rootcol;
  const char* rows;  // "rows: codes" lines
};

// A line covers rows that are equal in all 21 columns, so one code may run on over several lines:
// 680D holds rows 7 to 9 of column 9, but row 7 is written apart because its first nine cells
// differ.
const BuiltInDesign voskPal = {14, 21, -1, -1,
                               "0: 6900x9 6901x7 6902x5\n"
                               "1-3: 7400 7402 740B 7408 740A 740D 7410 7403 7449 4202 4203 680F 4001 480C 4004 6804 "
                               "6806 6800 6801 6803 6802\n"
                               "4-5: 7401 7407 7406 7409 740E 740F 7447 7448 7461 6810 6811 6812 4608 700C 4801 7520 "
                               "6808 6809 680A 680B 680C\n"
                               "6: 7401 7407 7406 7409 740E 740F 7447 7448 7461 6810 6811 6812 4608 700C 4801 7520 "
                               "6904x5\n"
                               "7: 6903x9 680D 680E 4806 4805 4808 4810 6807 6303 6300 6301 6304 6306\n"
                               "8-9: 7004 7001 7002 7006 7007 7009 700D 7003 7005 680D 680E 4806 4805 4808 4810 6807 "
                               "6303 6300 6301 6304 6306\n"
                               "10: 7004 7001 7002 7006 7007 7009 700D 7003 7005 6643 6645 7505 6644 750E 7507 6805 "
                               "6905x5\n"
                               "11-12: 6208 6209 7502 750D 700E 7010 700A 700B 700F 6643 6645 7505 6644 750E 7507 6805 "
                               "6111 6113 6114 6115 6116\n"
                               "13: 6208 6209 7502 750D 700E 7010 700A 700B 700F 4900 4902 4904 4906 4908 490A 5330 "
                               "6111 6113 6114 6115 6116"};

const BuiltInDesign voskPal2 = {8, 21, -1, -1,
                                "0: 6900x9 6901x7 6902x5\n"
                                "1-3: 7400 7401 6824 6825 6826 6827 6828 6829 682A 6817 682F 682B 682C 6820 682E 682D "
                                "6819 6813 6814 6816 6815\n"
                                "4: 6903x9 6906x7 6905x5\n"
                                "5-7: 7004 7001 7002 7006 7007 7009 700D 700E 6830 7502 750D 6208 6209 750E 7507 6832 "
                                "6833 6111 6114 6115 6831"};

// The root, row 0 and column 4, holds 0F78, so a button with command 0x6806 shows the face of
// 0F78. When cells are moved, the root numbers above must move with them.
const BuiltInDesign popLowerRomans = {12, 7, 0, 4,
                                      "0-2: 0 0F61 0F62 0F63 0F78 0F64 0F65\n"
                                      "3-5: 0F66 0F67 0F68 0F69 0F6A 0F6B 0F6C\n"
                                      "6-8: 0F6D 0F6E 0F6F 0F70 0F71 0F72 0F73\n"
                                      "9-11: 0F74 0F75 0F76 0F77 0F78 0F79 0F7A"};
const BuiltInDesign popLowerGreeks = {12, 6, 0, 2,
                                      "0-2: 1261 1262 127A 1263 1264 1265\n"
                                      "3-5: 1266 1267 1268 126A 126B 126C\n"
                                      "6-8: 126D 126E 1270 1271 1272 1273\n"
                                      "9-11: 1274 1275 1277 1278 1279 127A"};
const BuiltInDesign popUpperGreeks = {9, 4, 0, 1,
                                      "0-2: 1247 1257 1244 124C\n"
                                      "3-5: 1250 124A 1251 1253\n"
                                      "6-8: 12A1 1257 1258 1259"};
const BuiltInDesign popSymbols = {9, 8, 0, 7,
                                  "0-2: 5325 5322 12A6 1225 12E1 12F1 12D1 12A5\n"
                                  "3-5: 0 5323 12C3 12D8 5321 12B0 12A2 12A5\n"
                                  "6-8: 0x2 1223 0 12C0 12C1 12C2 12D0"};
const BuiltInDesign popWildcards = {12, 7, 0, 6,
                                    "0-2: 5561 5562 5563 5564 5565 5566 5578\n"
                                    "3-5: 5567 5568 5569 556A 556B 556C 556D\n"
                                    "6-8: 556E 556F 5570 5571 5572 5573 5574\n"
                                    "9-11: 5575 5576 5577 5578 5579 557A 0"};
const BuiltInDesign popLowerRomans2 = {6, 14, 0, 10,
                                       "0-2: 0 0F61 0F62 0F63 0F64 0F65 0F66 0F67 0F68 0F69 0F78 0F6A 0F6B 0F6C\n"
                                       "3-5: 0F6D 0F6E 0F6F 0F70 0F71 0F72 0F73 0F74 0F75 0F76 0F77 0F78 0F79 0F7A"};
const BuiltInDesign popLowerGreeks2 = {6, 12, 0, 9,
                                       "0-2: 1261 1262 1263 1264 1265 1266 1267 1268 126A 127A 126B 126C\n"
                                       "3-5: 126D 126E 1270 1271 1272 1273 1274 1275 1277 1278 1279 127A"};
const BuiltInDesign popUpperGreeks2 = {6, 6, 0, 4,
                                       "0-2: 1247 1244 124C 1250 1257 124A\n"
                                       "3-5: 1251 1253 12A1 1257 1258 1259"};
const BuiltInDesign popSymbols2 = {6, 12, 0, 10,
                                   "0-2: 5325 5322 12A6 1225 12E1 12F1 12D1 0 5323 12C3 12A5 12D8\n"
                                   "3-5: 5321 12B0 12A2 12A5 0 5323 12C3 12D8 5321 12B0 12A2 12A5"};
const BuiltInDesign popWildcards2 = {6, 14, 0, 13,
                                     "0-2: 5561 5562 5563 5564 5565 5566 5567 5568 5569 556A 556B 556C 556D 5578\n"
                                     "3-5: 556E 556F 5570 5571 5572 5573 5574 5575 5576 5577 5578 5579 557A 0"};
const BuiltInDesign popSelect2 = {6, 4, 3, 3, "0-2: 6303 6300 6301 6304\n3-5: 6306 6113 6116 6A20"};
// The flatter popOps2 keeps the same root code 6A03, at column 2 instead of 1, so the openers of
// both show the same face.
const BuiltInDesign popOps = {9, 4, 0, 1,
                              "0-2: 4721 6A03 473D 4803\n"
                              "3-5: 472B 480D 472A 472F\n"
                              "6-8: 473C 473E 4804 4802"};
const BuiltInDesign popOps2 = {6, 6, 0, 2, "0-2: 472B 480D 6A03 472A 472F 4721\n3-5: 473D 4803 473C 473E 4804 4802"};
const BuiltInDesign popSummation = {3, 3, 0, 1, "0-2: 480B 6A04 480A"};
const BuiltInDesign popGeneralRoot = {3, 3, 0, 1, "0-2: 4304 6A06 4303"};
const BuiltInDesign popLimit = {3, 4, 0, 1, "0-2: 480E 6A05 4812 4811"};
const BuiltInDesign popLimit2 = {6, 3, 0, 1, "0-2: 7520 6A05 4801\n3-5: 4812 480E 4811"};
const BuiltInDesign popPartial = {3, 3, 0, 1, "0-2: 4814 6A07 4809"};
const BuiltInDesign popIntegral = {3, 3, 0, 1, "0-2: 4600 6A1C 4816"};
const BuiltInDesign popIntegralIndef = {3, 3, 0, 1, "0-2: 4800 6A1D 4815"};
const BuiltInDesign pop2DStuff2 = {6, 3, 0, 1, "0-2: 740A 6A16 7402\n3-5: 7402 7403 7408"};
const BuiltInDesign popScatterStuff2 = {6, 3, 0, 1, "0-2: 7402 6A17 7410\n3-5: 740E 740B 740F"};
const BuiltInDesign popPolarStuff2 = {6, 3, 0, 1, "0-2: 740D 6A19 7410\n3-5: 7407 7406 0"};
const BuiltInDesign pop3DStuff2 = {6, 3, 0, 1, "0-2: 7407 7406 7409\n3-5: 740E 740F 7401"};
// The root in column 1 is the second cell of 7447x2, so the face is that of the ordinary command
// 7447 and not of a 6Ann code.
const BuiltInDesign popAddStuff2 = {6, 3, 0, 1, "0-2: 7447x2 7448\n3-5: 7449 7461 0"};
const BuiltInDesign popAddPlot2 = {6, 4, 0, 1, "0-2: 7441x2 7442 7443\n3-5: 7444 7445 7446 0"};
const BuiltInDesign popScripts2 = {6, 4, 0, 1, "0-2: 4202x2 4203 4001\n3-5: 4304 4303 480C 4004"};
const BuiltInDesign popDerivative2 = {6, 4, 0, 1, "0-2: 4809x2 4814 700C\n3-5: 480E 4812 4811 0"};
const BuiltInDesign popIntegral2 = {6, 5, 0, 2, "0-2: 4600 4816 6A1C 4800 4815\n3-5: 4809 4814 700C 4801 4608"};
const BuiltInDesign popVector2 = {6, 3, 0, 1, "0-2: 4805x2 4806\n3-5: 4808 4004 0"};
// Here the root is in the lower band: row 3, column 1 holds 6A1E.
const BuiltInDesign popMiscCompute2 = {6, 4, 3, 1, "0-2: 7003 7005 7010 700F\n3-5: 7010 6A1E 700A 700B"};
const BuiltInDesign popAddRule2 = {6, 3, 3, 1, "0-2: 6643 6645 7505\n3-5: 6644 6A21 0"};
const BuiltInDesign popMatrices = {12, 4, 9, 3,
                                   "0-2: 5244 5243 5242 5241\n"
                                   "3-5: 5234 5233 5232 5231\n"
                                   "6-8: 5224 5223 5222 5221\n"
                                   "9-11: 5214 5213 5212 6A02"};
const BuiltInDesign popMatrices2 = {6, 8, 0, 7,
                                    "0-2: 5224 5223 5222 5221 5214 5213 5212 6A02\n"
                                    "3-5: 5244 5243 5242 5241 5234 5233 5232 5231"};
const BuiltInDesign popComments = {9, 10, 3, 4,
                                   "0-2: 6400x6 67F5 6764 6783 67E3\n"
                                   "3-5: 6000 600B 6001 6007 6A01 6203 67FC 671C 671F 6703\n"
                                   "6-8: 6003 6004 6005 6006 67FF 67B6 6749 6700 67E0 67EC"};
const BuiltInDesign popComments2 = {6, 15, 3, 10,
                                    "0-2: 6400x6 6764 6783 67E3 67FC 671C 671F 6703 67E0 67EC\n"
                                    "3-5: 6000 600B 6001 6003 6004 6005 6006 6007 6203 67F5 6A01 67FF 67B6 6749 6700"};
// The variable classes' buttons open these until the names replace them;
// their root lies outside them, so the buttons show no face.
const BuiltInDesign popFakeVarRefConst = {2, 2, 2, 1, "0-1: 6808x2"};
const BuiltInDesign popFakeVarRefVar = {2, 2, 2, 1, "0-1: 6809x2"};
const BuiltInDesign popFakeVarRefMLinearOp = {2, 2, 2, 1, "0-1: 680Ax2"};
const BuiltInDesign popFakeVarRefDLinearOp = {2, 2, 2, 1, "0-1: 680Bx2"};
const BuiltInDesign popFakeVarRefFunction = {2, 2, 2, 1, "0-1: 680Cx2"};

// The popup list by the low byte of the 0x68nn code.
const BuiltInDesign* const kPopupDesigns[kPopupListLength1] = {
    &popLowerGreeks, &popUpperGreeks, &popSymbols, &popWildcards, &popOps, &popMatrices,
    &popLowerRomans, &popComments, &popFakeVarRefConst, &popFakeVarRefVar, &popFakeVarRefMLinearOp,
    &popFakeVarRefDLinearOp, &popFakeVarRefFunction, &popSummation, &popLimit, &popGeneralRoot, &popPartial,
    &popIntegral, &popIntegralIndef, &popLowerGreeks2, &popUpperGreeks2, &popSymbols2, &popWildcards2,
    &popOps2, &popMatrices, &popLowerRomans2, &popComments,
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x1B to 0x1F
    &popSummation, &popLimit, &popGeneralRoot, &popPartial, &pop2DStuff2, &popScatterStuff2,
    &popPolarStuff2, &pop3DStuff2, &popAddStuff2, &popAddPlot2, &popScripts2, &popLimit2, &popDerivative2,
    &popMatrices2, &popIntegral2, &popVector2, &popMiscCompute2, &popSelect2, &popAddRule2, &popComments2,
    &popSelect2,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 0x35 to 0x3B
};

// Fills the columns of row from the codes of one line ("7400 6900x9 ...").
void fillRow(paldes* design, int32_t row, const char* codes) {
  // Codes fill the columns from the left. The line "6900x9 6901x7 6902x5" fills columns 0 to 8, 9
  // to 15 and 16 to 20, which leaves col at 21, the width of the design.
  int32_t col = 0;
  const char* p = codes;
  // The text runs on into the lines of later rows, so a newline ends the row as well as the end of
  // the string.
  while (*p && *p != '\n') {
    // Hexadecimal digits by hand: "0x2" is the code 0 twice, not 2.
    int32_t code = 0;
    while (std::isxdigit(static_cast<unsigned char>(*p))) {
      code = code * 16 + (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : std::toupper(*p) - 'A' + 10);
      ++p;
    }
    // strtol wants a plain char pointer for its end; the text itself isn't written to.
    char* end = const_cast<char*>(p);
    int32_t repeat = 1;
    if (*end == 'x') repeat = static_cast<int32_t>(std::strtol(end + 1, &end, 10));
    for (int32_t n = 0; n < repeat; ++n) {
      oASSERT(col < design->ncols);
      CellOf(design, row, col++)->command = code;
    }
    p = end;
    while (*p == ' ') ++p;
  }
  // A row must name all its columns, empty ones as 0; a forgotten code would shift the cells after
  // it to the left.
  oASSERT(col == design->ncols);
}

// Makes a new block, which the caller owns, from the text form. Rows that no line names stay
// empty, and the icons stay 0 until InitPalette sets them.
paldes* expand(const BuiltInDesign& d) {
  paldes* design = NewPaletteDesign(d.nrows, d.ncols);
  design->rootrow = d.rootrow;
  design->rootcol = d.rootcol;
  const char* line = d.rows;
  while (*line) {
    char* end;
    const auto first = static_cast<int32_t>(std::strtol(line, &end, 10));
    // "4-5:" gives rows 4 and 5, while "6:" gives row 6 alone.
    int32_t last = first;
    if (*end == '-') last = static_cast<int32_t>(std::strtol(end + 1, &end, 10));
    oASSERT(*end == ':' && last < d.nrows);
    // Skips the colon and exactly one blank. A second blank would be read as an empty cell and
    // push the whole row one column to the right.
    for (int32_t row = first; row <= last; ++row) fillRow(design, row, end + 2);
    line = std::strchr(end, '\n');
    // The last line has no newline after it.
    if (!line) break;
    ++line;
  }
  return design;
}

// Each built-in design once, shared by the entries that name it.
paldes* expandedOnce(const BuiltInDesign* d) {
  // Looks for an entry already filled from the same description, by address: entry 0x18 finds the
  // block that entry 5 got from popMatrices. This works while the list is being filled for the
  // first time; later an entry may hold a copy or a design of names.
  for (int32_t n = 0; n < kPopupListLength1; ++n) {
    if (kPopupDesigns[n] == d && PalettePopups[n]) return PalettePopups[n];
  }
  return expand(*d);
}

// The entries that hold copies the popup list owns, and the built-in
// designs the list starts with.
bool ownedCopy[kPopupListLength1] = {};
// Kept beside PalettePopups so that ResetPopupList can bring the first designs back. These blocks
// are not marked as owned copies, so replacing an entry doesn't dispose of them.
paldes* builtIn[kPopupListLength1] = {};

// The cells follow the header in the same block, so the size depends on the grid: the 14 by 21
// main palette needs room for 294 cells after the header.
int32_t sizeOfDesign(int32_t nrows, int32_t ncols) {
  return static_cast<int32_t>(offsetof(paldes, buttons)) + nrows * ncols * static_cast<int32_t>(sizeof(PaletteButton));
}
}  // namespace

void MakeBuiltInDesigns() {
  // Later calls must do nothing, since expanding again would lose the blocks and overwrite entries
  // replaced meanwhile.
  if (ThePaletteDesign1) return;
  ThePaletteDesign1 = expand(voskPal);
  ThePaletteDesign2 = expand(voskPal2);
  for (int32_t n = 0; n < kPopupListLength1; ++n) {
    if (kPopupDesigns[n]) builtIn[n] = PalettePopups[n] = expandedOnce(kPopupDesigns[n]);
  }
  kPopupListLength = kPopupListLength1;
}

// Goes through SetPopupDesign so that owned copies are disposed of. Null entries become null
// again, and the class entries 8 to 12 get their fake designs back until LayoutNamesInPalette runs
// again.
void ResetPopupList() {
  for (int32_t n = 0; n < kPopupListLength1; ++n) SetPopupDesign(n, builtIn[n]);
}

// Gives each filled entry a block of its own, so that a change to one entry no longer shows in
// others that shared its design. Pointers taken from the list earlier may be stale afterwards,
// because a copy made by a previous call is disposed of.
void RenewPopupDesigns() {
  for (int32_t n = 0; n < kPopupListLength; ++n) {
    paldes* was = PalettePopups[n];
    if (!was) continue;
    PalettePopups[n] = CopyPalette(was, was->nrows, was->ncols);
    // Only after copying from it. A built-in design or a design of names isn't the list's to free
    // and stays with its holder.
    if (ownedCopy[n]) DisposePaletteDesign(was);
    ownedCopy[n] = true;
  }
}

// The list doesn't take over the design: the caller must keep it alive as long as the entry holds
// it. An entry's own copy must not be passed back to it, as it is disposed of before the new
// pointer is stored. The entry number isn't checked.
void SetPopupDesign(int32_t entry, paldes* design) {
  if (ownedCopy[entry]) DisposePaletteDesign(PalettePopups[entry]);
  ownedCopy[entry] = false;
  PalettePopups[entry] = design;
}

paldes* NewPaletteDesign(int32_t newrows, int32_t newcols) {
  const int32_t size = sizeOfDesign(newrows, newcols);
  auto* design = static_cast<paldes*>(oAllocMem(size));
  // Zeroed cells have command 0, which is what marks a cell as empty.
  std::memset(design, 0, static_cast<size_t>(size));
  design->nrows = newrows;
  design->ncols = newcols;
  design->rootrow = -1;
  design->rootcol = -1;
  return design;
}

// Copies into a grid that may be larger or smaller; added cells are empty. The root is taken over
// unchanged, so after shrinking it may lie outside the grid, a case that GetFacialLook answers
// with 0.
paldes* CopyPalette(paldes* oldpal, int32_t newrows, int32_t newcols) {
  paldes* design = NewPaletteDesign(newrows, newcols);
  design->rootrow = oldpal->rootrow;
  design->rootcol = oldpal->rootcol;
  for (int32_t row = 0; row < oldpal->nrows; ++row) {
    for (int32_t col = 0; col < oldpal->ncols; ++col) {
      const PaletteButton* cell = CellOf(oldpal, row, col);
      // Only empty cells may be cut off: going from 21 to 20 columns requires column 20 to hold no
      // command in any row.
      if (row < newrows && col < newcols) *CellOf(design, row, col) = *cell;
      else oASSERT(cell->command == 0);
    }
  }
  return design;
}

void DisposePaletteDesign(paldes* design) {
  if (design) oDisposeMem(design);
}

void InitPalette(paldes* design) {
  // Row and column don't matter for icons, so the cells are walked as one flat array.
  for (int32_t n = 0; n < design->nrows * design->ncols; ++n) SetDefaultIcon(&design->buttons[n]);
}

// The table ends at a row with command 0, so command 0 itself is never found and gives null. If a
// command were listed twice, the first row would count.
const PaletteCommand* FindPaletteCommand(int32_t command) {
  for (const PaletteCommand* row = kPaletteCommandInfo; row->command; ++row) {
    if (row->command == command) return row;
  }
  return nullptr;
}

// The table of single commands goes before the one of composites, and a command found there gets
// that icon even if it is 0. A command in neither table keeps icon 0.
void SetDefaultIcon(PaletteButton* button) {
  button->icon = 0;
  if (!button->command) return;
  if (const PaletteCommand* row = FindPaletteCommand(button->command)) {
    button->icon = row->icon;
    return;
  }
  for (const PaletteButton* row = kPaletteCompositeInfo; row->command; ++row) {
    if (row->command == button->command) {
      button->icon = row->icon;
      return;
    }
  }
}

// Tells which command's face a button shows. Codes other than 0x68nn show their own; an opener
// shows its popup's root, as 0x6804 leads to entry 4, popOps, and its root code 0x6A03. The result
// isn't looked up a second time.
int32_t GetFacialLook(int32_t bc) {
  if ((bc & 0xFF00) != 0x6800) return bc;
  const int32_t entry = bc & 0xFF;
  paldes* popup = entry < kPopupListLength ? PalettePopups[entry] : nullptr;
  // Also catches roots put outside on purpose: the fake class designs have 2 rows and root row 2,
  // so their buttons get 0, no face.
  if (!popup || popup->rootrow < 0 || popup->rootcol < 0 || popup->rootrow >= popup->nrows ||
      popup->rootcol >= popup->ncols)
    return 0;
  return CellOf(popup, popup->rootrow, popup->rootcol)->command;
}

int32_t PaletteRuleHelp(int32_t palnum, int32_t command) {
  // Palettes 0 and 1 share the first rule table and 2 has the second; other numbers have no rules.
  const PalCursorRule* rules = palnum == 2 ? PalCursorRules2 : palnum <= 1 && palnum >= 0 ? PalCursorRules1 : nullptr;
  if (!rules) return 0;
  for (; rules->mask; ++rules) {
    // The first rule that matches wins, so narrow rules must stand before wide ones. A rule with
    // mask 0xFF00 and command 0x5600, for instance, would match 0x5603 and all other codes from
    // 0x5600 to 0x56FF. A rule with mask 0 ends the table.
    if ((command & rules->mask) == rules->command) return rules->resid;
  }
  return 0;
}

int32_t PaletteHelpMessage(int32_t palnum, int32_t command) {
  // A listed command without a description answers 111 here but 0 in PaletteHelpNumber, so callers
  // of the latter can tell that there is none. The cursor rules are tried just for commands that
  // the table doesn't list.
  if (const PaletteCommand* row = FindPaletteCommand(command)) return row->description ? row->description : 111;
  return PaletteRuleHelp(palnum, command);
}

int32_t PaletteHelpNumber(int32_t palnum, int32_t command) {
  if (const PaletteCommand* row = FindPaletteCommand(command)) return row->description;
  return PaletteRuleHelp(palnum, command);
}

void ReadPrefs() {
  // First, because the copy below needs ThePaletteDesign1 and the loop needs the filled list.
  MakeBuiltInDesigns();
  CalcPaletteMetrics();
  DisposePaletteDesign(ThePaletteDesign);
  // A copy, so that changes to the working palette don't reach the built-in design and a later
  // call starts afresh from it.
  ThePaletteDesign = CopyPalette(ThePaletteDesign1, ThePaletteDesign1->nrows, ThePaletteDesign1->ncols);
  InitPalette(ThePaletteDesign);
  for (int32_t n = 0; n < kPopupListLength; ++n) {
    // A block shared by several entries is gone through once for each, with the same icons every
    // time.
    if (PalettePopups[n]) InitPalette(PalettePopups[n]);
  }
}
