// The headless edit field and the text a field takes from the outside.
#include "platform/editfield.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TEST(FieldText, CharactersOutsideMacRomanAreRefusedOrBecomeQuestionMarks) {
  std::string mac;
  EXPECT_TRUE(oFieldTextFromUtf8("x \xE2\x89\xA4 \xCF\x80", true, &mac));  // x ≤ π
  EXPECT_EQ(mac, "x \xB2 \xB9");
  EXPECT_FALSE(oFieldTextFromUtf8("\xD0\xB6", true, &mac)) << "a typed Cyrillic zhe is refused";
  // The literal is split after \xB6 because a hex escape would swallow the following b as another
  // digit.
  EXPECT_TRUE(oFieldTextFromUtf8("a\xD0\xB6" "b\xE4\xB8\x80", false, &mac));
  EXPECT_EQ(mac, "a?b?") << "pasted text gets a question mark for each";
  // Too long a paste still succeeds: 300 characters are cut to the first 255.
  EXPECT_TRUE(oFieldTextFromUtf8(std::string(300, 'x').c_str(), false, &mac));
  EXPECT_EQ(mac.size(), 255u);
}

oEventRecord typed(uint8_t c) {
  oEventRecord ev;
  ev.what = kKeyDown;
  ev.message = c;
  return ev;
}

TEST(HeadlessField, KeysEditTheSelection) {
  oTextEditField field;
  field.setText("abc");
  // The range 1 to 2 covers just the b, so the X replaces it and leaves the caret at 2.
  field.select(1, 2);
  field.type(typed('X'));
  EXPECT_EQ(field.text(), "aXc");
  // The first Backspace removes the X and the second the a, which puts the caret at 0, with c
  // after it for Delete.
  field.type(typed(8));
  field.type(typed(8));
  EXPECT_EQ(field.text(), "c") << "Backspace takes the character before the caret";
  field.type(typed(127));
  EXPECT_EQ(field.text(), "") << "Delete the one after it";
  field.setText(std::string(255, 'y'));
  field.type(typed('z'));
  EXPECT_EQ(field.text().size(), 255u) << "a full field takes no more";
}
}  // namespace
