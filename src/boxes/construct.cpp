/*
 * Builds rows box by box. Every append ends in ecExpr, which puts the box behind the last one and
 * updates ecCurrentString, so that pointer must be set before the first call.
 */
#include "boxes/construct.h"

#include <string>

#include "boxes/char.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "layout/typestyles.h"
#include "platform/textmeasure.h"

eString* ecCurrentString = nullptr;
int32_t ecParenType = 0;

namespace {
// Character classes of oGetCharType.
constexpr int kPunctuation = 2, kBlank = 3;
constexpr size_t kLongestRun = 11;
}  // namespace

void ecExpr(eExpr* e) {
  const int at = ecCurrentString->count;
  // Opens one place at the end. The row may be a different one afterwards, so the box is set
  // through the updated pointer.
  ecCurrentString = ecCurrentString->replace(at, at, 1);
  ecCurrentString->set(at, e);
}

void ecString(const char* s) { ecExpr(eNewWord(s, 0, &TheZeroTypeStyle, 0)); }

void ecSymbol(const char* s) { ecExpr(eNewWord(s, 0, &TheTypeStyles[2], 0)); }

eExpr* ecNewSpace() { return eNewPseudo('s', nullptr, 0); }

void ecSpace() { ecExpr(ecNewSpace()); }

void ecTab() { ecExpr(eNewPseudo('T', nullptr, 0)); }

void ec_Parens(eString* s) {
  // Steps down and wraps: 1 becomes 0 and picks kind 1, while 0 becomes 2 and picks kind 2.
  if (--ecParenType < 0) ecParenType = 2;
  constexpr int kinds[3] = {1, 7, 2};
  ecExpr(eNewFence(s, 17 * kinds[ecParenType]));
}

void ecText(const char* s) {
  const char* family = TheTypeStyles[0].spec.family;
  std::string run;
  int previous = -1;
  auto endRun = [&run] {
    if (!run.empty()) ecString(run.c_str());
    run.clear();
  };
  for (const char* p = s; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    const int type = oGetCharType(c, family);
    // Testing previous splits ",," into two words, and the length test cuts 23 letters into 11, 11
    // and 1. A blank also ends the run before its own box is appended, which keeps the order.
    if (type != previous || previous == kPunctuation || run.size() >= kLongestRun) endRun();
    previous = type;
    if (type == kBlank) {
      if (c == '\t') {
        ecTab();
      } else {
        ecSpace();
      }
      continue;
    }
    run += static_cast<char>(c);
  }
  endRun();
}
