/*
 * Checks what copying puts on the clipboard and what pasting gets back. A copy runs from
 * oStartToCopy through one or more put calls to oFlushCopy, after which the clipboard can be
 * viewed as kinds, as flavours in the back end, or as fetched bytes. For the paste side, flavours
 * are placed straight into the back end, as if another program had put them. The clipboard
 * outlives a single test, so the fixture empties it first. Flushing or cancelling without an open
 * transaction stops the process, so those calls run as death tests.
 */
#include "base/clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/memory.h"
#include "platform/headless.h"
#include "support/runtime.h"

namespace {
// A block of the program's memory holding the bytes, as copy commands make.
char* block(const std::string& bytes) {
  // The extra byte takes the string's closing zero, which the size later given to
  // oSetClipboardText does not count.
  char* b = static_cast<char*>(oAllocMem(static_cast<int32_t>(bytes.size()) + 1));
  std::memcpy(b, bytes.data(), bytes.size() + 1);
  return b;
}

// The block is given away with the call and not disposed of here; only a size of zero or less
// leaves it with the caller.
void put(const std::string& bytes, int32_t kind) {
  oSetClipboardText(block(bytes), static_cast<int32_t>(bytes.size()), kind, 0);
}

int32_t present() {
  // oGetClipboardInfo only adds bits, so the variable has to start at zero.
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  return kinds;
}

std::vector<std::string> types() { return oGetBackend().clipboardTypes(); }

// The bytes of a kind as a paste command gets them; "none" when the
// caller's null pointer stays.
std::string fetched(int32_t kind) {
  char* data = nullptr;
  // A size of -1 cannot come from real data, so it shows whether a failed fetch touched the size
  // although it left the pointer null. A successful fetch gives a zero-terminated block that the
  // caller disposes of.
  int32_t size = -1;
  oGetClipboardText(&data, &size, kind);
  if (!data) return size == -1 ? "none" : "size set without data";
  std::string bytes(data, static_cast<size_t>(size));
  EXPECT_EQ(data[size], '\0');
  oDisposeMem(data);
  return bytes;
}

// What another program puts: the flavours only.
void offeredByAnotherProgram(const std::vector<oClipboardFlavour>& flavours) {
  // A failed ASSERT returns from this helper only; the calling test goes on.
  ASSERT_TRUE(oGetBackend().offerClipboard(flavours));
}

class Clipboard : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    offeredByAnotherProgram({});
  }
};

TEST_F(Clipboard, NestedCopiesShareOneItemThatTheOuterFlushHandsOver) {
  offeredByAnotherProgram({{"UTF8_STRING", "older"}});
  ASSERT_TRUE(oStartToCopy());
  EXPECT_EQ(present(), 0) << "the outermost start empties the clipboard";
  put("a+b", kClipText);
  ASSERT_TRUE(oStartToCopy());
  put("ENC", kClipEncoding);
  // This flush closes just the inner level, so the PDF put after it still joins the same item.
  EXPECT_TRUE(oFlushCopy());
  put("%PDF-1.4", kClipPDF);
  EXPECT_TRUE(oFlushCopy());
  EXPECT_EQ(present(), kClipText | kClipEncoding | kClipPDF);
  EXPECT_EQ(fetched(kClipText), "a+b");
  EXPECT_EQ(fetched(kClipEncoding), "ENC");
  EXPECT_EQ(fetched(kClipPDF), "%PDF-1.4");

  ASSERT_TRUE(oStartToCopy());
  EXPECT_EQ(present(), 0) << "the next start empties the clipboard again";
  put("c", kClipText);
  EXPECT_TRUE(oFlushCopy());
  EXPECT_EQ(present(), kClipText);
}

TEST_F(Clipboard, EachKindGoesOutAsItsFlavoursAndIsSeenFromThem) {
  // The kinds seen are worked out from the flavours written, not from the kind that was put. RTF
  // therefore goes out but is not reported, kinds without a flavour leave the clipboard empty, and
  // 256 goes out and comes back as plain text.
  const struct {
    int32_t kind;
    std::vector<std::string> written;
    int32_t seen;
  } cases[] = {
      {kClipText, {"text/plain;charset=utf-8", "UTF8_STRING"}, kClipText},
      {kClipEncoding, {"application/x-zelkovar-expr"}, kClipEncoding},
      {kClipPicture, {"image/x-pict"}, kClipPicture},
      {kClipEPS, {"application/postscript"}, kClipEPS},
      {kClipNotebook, {"application/x-zelkovar-notebook"}, kClipNotebook},
      {kClipPDF, {"application/pdf"}, kClipPDF},
      {kClipRTF, {"text/rtf"}, 0},
      {kClipIllustrator, {}, 0},
      {kClipRTFD, {}, 0},
      {kClipMovie, {"video/quicktime"}, kClipMovie},
      {kClipMathCell, {}, 0},
      {256, {"text/plain;charset=utf-8", "UTF8_STRING"}, kClipText},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(oStartToCopy());
    put("data", c.kind);
    oFlushCopy();
    EXPECT_EQ(types(), c.written) << "kind " << c.kind;
    EXPECT_EQ(present(), c.seen) << "kind " << c.kind;
  }
}

TEST_F(Clipboard, OtherProgramsFlavoursShowTheirKinds) {
  // Reading accepts more names than copying writes: a second EPS type, and the charset in
  // capitals.
  const struct {
    std::string type;
    int32_t seen;
  } cases[] = {
      {"image/x-eps", kClipEPS},
      {"application/postscript", kClipEPS},
      {"UTF8_STRING", kClipText},
      {"text/plain;charset=UTF-8", kClipText},
      {"text/rtf", 0},
      {"text/html", 0},
  };
  for (const auto& c : cases) {
    offeredByAnotherProgram({{c.type, "x"}});
    EXPECT_EQ(present(), c.seen) << c.type;
  }
  offeredByAnotherProgram({{"UTF8_STRING", "t"}, {"application/x-zelkovar-expr", "e"}});
  // The PDF bit stands for something the clipboard lacks, so it would vanish if the call assigned
  // its result instead of adding to it.
  int32_t kinds = kClipPDF;
  oGetClipboardInfo(&kinds);
  EXPECT_EQ(kinds, kClipPDF | kClipText | kClipEncoding) << "bits already set stay";
}

TEST_F(Clipboard, TextCrossesAsUtf8WithLineFeeds) {
  const std::string macRoman = "x \xB2 \xB9\ry";  // "x ≤ π", CR, "y"
  ASSERT_TRUE(oStartToCopy());
  put(macRoman, kClipText);
  oFlushCopy();
  std::string utf8;
  ASSERT_TRUE(oGetBackend().readClipboard("UTF8_STRING", &utf8));
  EXPECT_EQ(utf8, "x \u2264 \u03C0\ny");
  EXPECT_EQ(fetched(kClipText), macRoman);

  // CR LF shrinks to one CR, while a lone LF or CR gives one each, so the first text comes back a
  // byte shorter.
  const struct {
    std::string utf8;
    std::string macRoman;
  } cases[] = {
      {"a\r\nb\nc\rd", "a\rb\rc\rd"},
      {"\u4E2D=\u00E9", "?=\x8E"},  // a character without a Mac Roman byte
      {"\xFF" "a", "?a"},           // a byte that starts no character
      {"", ""},
  };
  for (const auto& c : cases) {
    offeredByAnotherProgram({{"UTF8_STRING", c.utf8}});
    EXPECT_EQ(fetched(kClipText), c.macRoman) << c.utf8;
  }
}

TEST_F(Clipboard, AKindTheClipboardLacksLeavesTheCallersOutputs) {
  offeredByAnotherProgram({{"application/x-zelkovar-expr", "e"}});
  EXPECT_EQ(fetched(kClipText), "none");
  EXPECT_EQ(fetched(kClipPDF), "none");
  EXPECT_EQ(fetched(kClipMathCell), "none");
  // This fetch shows that the clipboard was filled all along, so the earlier "none" answers
  // concern the kinds alone.
  EXPECT_EQ(fetched(kClipEncoding), "e");
}

TEST_F(Clipboard, ZeroBytesPutNothingAndTheBlockStaysTheCallers) {
  ASSERT_TRUE(oStartToCopy());
  put("kept", kClipText);
  char* empty = block("unused");
  // Neither call may take the block over: the test still reads it and disposes of it, which would
  // be a second release otherwise.
  oSetClipboardText(empty, 0, kClipEncoding, 0);
  oSetClipboardText(empty, -3, kClipPDF, 0);
  EXPECT_STREQ(empty, "unused");
  oDisposeMem(empty);
  oFlushCopy();
  EXPECT_EQ(present(), kClipText);
}

TEST_F(Clipboard, CancellingEmptiesTheClipboardAndEndsEveryTransaction) {
  ASSERT_TRUE(oStartToCopy());
  ASSERT_TRUE(oStartToCopy());
  put("a", kClipText);
  // One cancel ends both nested starts, so the flush below finds no transaction.
  oCancelCopy();
  EXPECT_EQ(present(), 0);
  // The dying call runs in a child process, and the text is matched against what that child writes
  // to standard error.
  EXPECT_DEATH(oFlushCopy(), "_mThePasteboard");
}

TEST(ClipboardDeath, FlushOrCancelWithoutATransactionStops) {
  EXPECT_DEATH(oFlushCopy(), "_mThePasteboard");
  EXPECT_DEATH(oCancelCopy(), "_mThePasteboard");
}

TEST(ClipboardWithoutPlatform, NoTransactionOpens) {
  oBackend none;
  oSetBackend(&none);
  EXPECT_FALSE(oStartToCopy());
  EXPECT_DEATH(oFlushCopy(), "_mThePasteboard");
  // The back end is shared by the whole process, so the headless one has to return for the tests
  // that follow.
  oInstallHeadlessBackend();
}
}  // namespace
