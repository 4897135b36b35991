/*
 * Checks how a type style is packed into its compact form, unpacked again and read from its text
 * form. Packing stores the family name in a shared pool and keeps its offset in the packed style,
 * so results depend on what was packed before. The fixture therefore gives each test an empty pool
 * by swapping the three pool globals with its own zeroed members, and swaps them back at the end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "eqedit/compactstyle.h"
#include "eqedit/typestyles_fixture.h"

namespace {
// Each test packs into a pool of its own, as the program's first packing
// does, and the program's pool comes back afterwards.
class CompactStyle : public TypeStyleTest {
 protected:
  // The saved members start as null and 0, so the swap both keeps the program's pool and leaves an
  // empty one behind.
  void SetUp() override {
    TypeStyleTest::SetUp();
    std::swap(savedTab, familytab);
    std::swap(savedAlloc, familyalloc);
    std::swap(savedLast, familylast);
  }
  void TearDown() override {
    // The test's pool has to be freed before the pointer is overwritten; after the next line
    // familytab is the program's pool again. A test that packs nothing leaves it null.
    if (familytab) oDisposeMem(familytab);
    familytab = savedTab;
    familyalloc = savedAlloc;
    familylast = savedLast;
    TypeStyleTest::TearDown();
  }

  // Returns the offset of the name in the pool. The name is copied without a length check, so it
  // has to fit the family field.
  static uint32_t packedFamily(const char* family) {
    tsts ts = TheTypeStyles[0];
    std::strcpy(ts.spec.family, family);
    eStyle sy;
    PackTypeStyle(&ts, &sy);
    return sy.family;
  }

  // The text form of a type style: logo, slippery, squeeze, three unused,
  // bold, italic, underline, outline, shadow, condense, extend, size, then
  // the family to the end of the line.
  static tsts read(const std::string& text) {
    oIMemoryStream stream(text.data(), static_cast<int32_t>(text.size()));
    // Starts from a complete style, so no field is undefined before the reader fills it in.
    tsts ts = TheTypeStyles[0];
    ReadATypeStyle(&stream, &ts);
    return ts;
  }
  static std::string textForm(const std::string& family) {
    std::string text;
    // Each number goes through the output stream's own putInt, so the text has the form the reader
    // expects. finish() hands over a buffer with a length, which has to be freed here.
    auto put = [&](int32_t v) {
      oOMemoryStream* out = oNewOMemoryStream(16);
      out->putInt(v);
      char* buf = nullptr;
      int32_t length = 0;
      out->finish(&buf, &length);
      text.append(buf, length);
      oDisposeMem(buf);
    };
    // The unused places hold 7, 8 and 9, so a reader that took one of them for a style field would
    // give a visibly wrong value.
    for (int32_t v : {int32_t{'Q'}, 1, 1, 7, 8, 9, 1, 3, 0, 1, 0, 0, 0, 14}) put(v);
    return text + family + "\n";
  }

  char* savedTab = nullptr;
  int32_t savedAlloc = 0;
  int32_t savedLast = 0;
};

// Times takes 6 bytes with its terminator, so Symbol starts at 6 and the pool ends at 6 + 7 = 13.
// That is past the first allocation of 10, so the pool has grown in between, and Times keeps its
// offset 0. Offsets survive such growth, where pointers into the pool might not.
TEST_F(CompactStyle, EachFamilyIsPooledOnceAtAFixedOffset) {
  EXPECT_EQ(packedFamily("Times"), 0u);
  EXPECT_EQ(familyalloc, 10);
  EXPECT_EQ(packedFamily("Symbol"), 6u);
  EXPECT_EQ(packedFamily("Times"), 0u);
  EXPECT_EQ(familylast, 13);
  EXPECT_STREQ(familytab, "Times");
  EXPECT_STREQ(familytab + 6, "Symbol");
}

// Twenty letters and a terminator need 21 bytes, more than the 10 a short first name gets.
TEST_F(CompactStyle, ALongFirstNameGrowsTheFreshPool) {
  EXPECT_EQ(packedFamily("ABCDEFGHIJKLMNOPQRST"), 0u);
  EXPECT_EQ(familyalloc, 30);
  EXPECT_EQ(familylast, 21);
}

TEST_F(CompactStyle, MixedAndUnknownValuesPackAsUnset) {
  tsts ts = TheTypeStyles[0];
  ts.spec.bold = 5;
  std::strcpy(ts.spec.family, "?");
  // Declared outside the loop and begun from another style, so every field checked has to be
  // written by the unpacking. Squeeze values 0 and 1 are kept and 2 to 7 all come back as 2, as
  // does the bold value 5; a family "?" comes back as "*".
  tsts unpacked = TheTypeStyles[3];
  struct Case {
    int squeeze, packed;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 2}, Case{5, 2}, Case{6, 2},
                       Case{7, 2}}) {
    tsSetVertSqueeze(&ts, c.squeeze);
    eStyle sy;
    PackTypeStyle(&ts, &sy);
    UnpackTypeStyle(&unpacked, &sy);
    EXPECT_EQ(tsVertSqueeze(unpacked.styleflags), c.packed) << "squeeze " << c.squeeze;
    EXPECT_EQ(unpacked.spec.bold, 2);
    EXPECT_STREQ(unpacked.spec.family, "*");
  }
}

TEST_F(CompactStyle, UnpackingKeepsLogoAndSlipperyAndFollowsTheNibble) {
  tsts ts = TheTypeStyles[0];
  // The italic nibble and the plain italic field are made to disagree, 3 against 0. After
  // unpacking the field is 1, so it is derived from the nibble.
  tsSetItalic(&ts, 3);
  ts.spec.italic = 0;
  ts.spec.size = -999;
  ts.spec.extend = 1;
  eStyle sy;
  PackTypeStyle(&ts, &sy);
  // The target's own logo and slippery flag are what must survive, so unpacking needs a target
  // that is already filled in.
  tsts out = TheTypeStyles[13];
  UnpackTypeStyle(&out, &sy);
  EXPECT_EQ(out.logo, 'W');
  EXPECT_EQ(out.slippery, 1);
  EXPECT_EQ(out.spec.italic, 1);
  EXPECT_EQ(tsItalic(out.styleflags), 3);
  EXPECT_EQ(out.spec.size, -999);
  EXPECT_EQ(out.spec.extend, 1);
  EXPECT_STREQ(out.spec.family, "Times");
}

TEST_F(CompactStyle, TheTextFormOfAStyle) {
  const tsts ts = read(textForm("Helvetica"));
  EXPECT_EQ(ts.logo, 'Q');
  EXPECT_EQ(ts.slippery, 1);
  EXPECT_EQ(tsVertSqueeze(ts.styleflags), 1);
  EXPECT_EQ(ts.spec.bold, 1);
  // The single italic number 3 sets both the nibble, to 3, and the plain field, to 1.
  EXPECT_EQ(tsItalic(ts.styleflags), 3);
  EXPECT_EQ(ts.spec.italic, 1);
  EXPECT_EQ(ts.spec.underline, 0);
  EXPECT_EQ(ts.spec.outline, 1);
  EXPECT_EQ(ts.spec.size, 14);
  EXPECT_STREQ(ts.spec.family, "Helvetica");
  EXPECT_STREQ(read(textForm("")).spec.family, "");
}

TEST_F(CompactStyle, AFamilyLongerThan127CharactersIsCut) {
  const std::string family = std::string(127, 'a') + "bcd";
  const std::string text = textForm(family);
  oIMemoryStream stream(text.data(), static_cast<int32_t>(text.size()));
  tsts ts = TheTypeStyles[0];
  ReadATypeStyle(&stream, &ts);
  EXPECT_EQ(std::string(ts.spec.family), std::string(127, 'a'));
  // The reader takes one character past the 127 it keeps: b is read and dropped, and the stream
  // stands at c. The rest of the line is not skipped.
  EXPECT_EQ(stream.getChar(), 'c');
}
}  // namespace
