// The warning about a missing font family, shown by the error dialog.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/error.h"
#include "base/fonttable.h"
#include "platform/textmeasure.h"
#include "support/runtime.h"

namespace {
using TextMeasure = ModelTest;

oFontSpec spec(const char* family) {
  oFontSpec s = {};
  // A name too long for the field is cut to fit and still ends in a null.
  std::snprintf(s.family, sizeof s.family, "%s", family);
  s.size = 12;
  return s;
}

TEST_F(TextMeasure, AMissingFamilyIsReportedOnceInARow) {
  // The rows depend on their order, since what was last reported carries over between calls: the
  // fifth warns about the first family again because a different missing one was reported in
  // between.
  const struct {
    const char* family;
    bool warned;
  } cases[] = {{"No Such Family", true}, {"No Such Family", false}, {"Times", false},
               {"Another Missing One", true}, {"No Such Family", true}};
  for (const auto& c : cases) {
    const size_t before = dialogs.messages.size();
    const oFontSpec s = spec(c.family);
    oVerifyFont(&s);
    ASSERT_EQ(dialogs.messages.size(), before + (c.warned ? 1 : 0)) << c.family;
    // With no new message, back() would give the one left by an earlier row.
    if (!c.warned) continue;
    EXPECT_EQ(dialogs.messages.back().text, oErrorString(13094));
    EXPECT_EQ(dialogs.messages.back().extra, c.family);
    EXPECT_EQ(oErrorAux, nullptr) << "the extra text is cleared afterwards";
  }
}
}  // namespace
