// The clipboard on the display, seen by a second X client (xclip): what the
// program copies reaches other programs as their flavours, and what they
// put reaches the program as its kinds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/memory.h"
#include "gui/xscreen.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "support/runtime.h"

namespace {
// Copies the bytes and their closing zero into a block from oAllocMem, but passes the size without
// the zero. The block is not disposed of here, unlike the zero-byte block in the first test, which
// its caller disposes of.
void put(const std::string& bytes, int32_t kind) {
  char* b = static_cast<char*>(oAllocMem(static_cast<int32_t>(bytes.size()) + 1));
  std::memcpy(b, bytes.data(), bytes.size() + 1);
  oSetClipboardText(b, static_cast<int32_t>(bytes.size()), kind, 0);
}

int32_t present() {
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  return kinds;
}

// The bytes are copied out before the block is disposed of. A pointer still null after the call
// reads as "none", so no test should put that very word.
std::string fetched(int32_t kind) {
  char* data = nullptr;
  int32_t size = 0;
  oGetClipboardText(&data, &size, kind);
  if (!data) return "none";
  std::string bytes(data, static_cast<size_t>(size));
  oDisposeMem(data);
  return bytes;
}

class DisplayClipboard : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
  }
  void TearDown() override {
    // Events are flushed while the GTK back end is still installed; after the next line
    // oGetBackend() would no longer reach it.
    oGetBackend().flushEvents(kEveryEvent);
    oInstallHeadlessBackend();
    ModelTest::TearDown();
  }

  // Runs xclip on the clipboard while the program answers its requests.
  std::string xclip(const std::string& arguments) {
    std::atomic<bool> done = false;
    std::string out;
    // While the program owns the clipboard, xclip gets its answer only if the program handles
    // events. So the command runs on a second thread and this one keeps calling delay; waiting
    // directly would stall until the timeout. The join makes it safe to read what the thread
    // wrote.
    std::thread client([&] {
      out = RunCommand("timeout 10 xclip -selection clipboard " + arguments + " 2>/dev/null");
      done = true;
    });
    while (!done) oGetBackend().delay(1);
    client.join();
    return out;
  }
  // What xclip says the clipboard offers, one type a line.
  std::string targets() { return xclip("-o -t TARGETS"); }
  // xclip takes the clipboard with the bytes of one type and serves it in
  // the background; waits until it does.
  void offeredByXclip(const std::string& type, const std::string& bytes) {
    // The bytes stand in single quotes for the shell, so they must hold none themselves; the '%s'
    // keeps a percent sign, as in "%!PS", literal. The output is redirected because the xclip left
    // in the background would otherwise hold the command's output open.
    RunCommand("printf '%s' '" + bytes + "' | xclip -selection clipboard -i -t '" + type + "' >/dev/null 2>&1");
    WaitUntil([&] { return lists(targets(), type); });
  }
  static bool lists(const std::string& lines, const std::string& type) {
    // Line feeds on both sides make only a whole line match: "text/plain" is not found in
    // "text/plain;charset=utf-8".
    return ("\n" + lines).find("\n" + type + "\n") != std::string::npos;
  }
};

TEST_F(DisplayClipboard, TheOuterFlushOffersEveryKindAndTheNextStartEmpties) {
  ASSERT_TRUE(oStartToCopy());
  put("a+b", kClipText);
  ASSERT_TRUE(oStartToCopy());
  put("ENC", kClipEncoding);
  EXPECT_TRUE(oFlushCopy());
  // Kind 0 counts as text too: the byte FF, a caron in Mac Roman, replaces "a+b" and reaches xclip
  // as U+02C7. It still joins the same copy, as only the inner of two starts has been flushed.
  put("\xFF", 0);
  put("%!PS-Adobe-3.0 EPSF-3.0", kClipEPS);
  EXPECT_TRUE(oFlushCopy());
  const std::string offered = targets();
  EXPECT_TRUE(lists(offered, "UTF8_STRING")) << offered;
  EXPECT_TRUE(lists(offered, "text/plain;charset=utf-8")) << offered;
  EXPECT_TRUE(lists(offered, "application/x-zelkovar-expr")) << offered;
  EXPECT_TRUE(lists(offered, "application/postscript")) << offered;
  EXPECT_FALSE(lists(offered, "image/x-eps")) << offered;
  EXPECT_EQ(xclip("-o -t application/x-zelkovar-expr"), "ENC");
  EXPECT_EQ(xclip("-o -t application/postscript"), "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(xclip("-o -t UTF8_STRING"), "\u02C7") << "the last text put replaces the first";
  EXPECT_EQ(present(), kClipText | kClipEncoding | kClipEPS);

  ASSERT_TRUE(oStartToCopy());
  EXPECT_TRUE(targets().find("UTF8_STRING") == std::string::npos) << "the next start empties the clipboard";
  put("rtf", kClipRTF);
  char* none = static_cast<char*>(oAllocMem(4));
  oSetClipboardText(none, 0, kClipPDF, 0);
  oDisposeMem(none);
  oFlushCopy();
  const std::string rtfOnly = targets();
  EXPECT_TRUE(lists(rtfOnly, "text/rtf")) << rtfOnly;
  EXPECT_FALSE(lists(rtfOnly, "application/pdf")) << "zero bytes put nothing";
  EXPECT_EQ(present(), 0) << "kind 128 is never present";
}

TEST_F(DisplayClipboard, OtherProgramsKindsAreSeen) {
  offeredByXclip("image/x-eps", "%!PS");
  EXPECT_EQ(present(), kClipEPS);
  offeredByXclip("application/x-zelkovar-expr", "ENC");
  EXPECT_EQ(present(), kClipEncoding);
  EXPECT_EQ(fetched(kClipEncoding), "ENC");
  EXPECT_EQ(fetched(kClipText), "none");
}

TEST_F(DisplayClipboard, TextCrossesAsUtf8WithLineFeedsAndComesBackTheSame) {
  const std::string macRoman = "x \xB2 \xB9\ry";  // "x ≤ π", CR, "y"
  ASSERT_TRUE(oStartToCopy());
  put(macRoman, kClipText);
  oFlushCopy();
  const std::string utf8 = xclip("-o");
  EXPECT_EQ(utf8, "x \u2264 \u03C0\ny");
  // Now xclip owns the clipboard, so the fetch below has to convert UTF-8 back: U+2264 to B2,
  // U+03C0 to B9 and the line feed to CR.
  offeredByXclip("UTF8_STRING", utf8);
  EXPECT_EQ(present(), kClipText);
  EXPECT_EQ(fetched(kClipText), macRoman);
}
}  // namespace
