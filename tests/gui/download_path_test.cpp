// A person fetches a fresh set of starter notebooks: Learn ▸ Download
// Starter Notebooks… by pointer, Basic Set, a wait while the bar fills,
// then Done; the user's Starters folder holds the archive's notebooks and
// the ones the user had are in Starters-old. The
// program runs on a copy of its resource folder whose resource file names
// a server on this machine, which the test starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "platform/resources.h"
#include "support/loopserver.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
namespace fs = std::filesystem;
constexpr int kLearnTitleX = 318, kTitleY = 11;
constexpr int kDownloadItem = 1;
// Dialog 1049: Basic Set (item 1), Done (item 4) and the bar (item 6).
constexpr ScreenBox kBasic = {16, 160, 126, 184};
constexpr ScreenBox kDone = {370, 160, 444, 184};
constexpr ScreenBox kBar = {16, 68, 444, 84};
constexpr int kPauseMillis = 4000;

ScreenBox inside(const ScreenBox& box, const ScreenBox& part) {
  return {box.left + part.left, box.top + part.top, box.left + part.right, box.top + part.bottom};
}

// The dark pixels of the bar's middle row from a fraction of its inside
// to another.
int darkAlongBar(const XPixels& shot, const ScreenBox& bar, double from, double to) {
  const int left = bar.left + 2, width = bar.right - bar.left - 4, y = (bar.top + bar.bottom) / 2;
  return DarkPixels(shot, {left + static_cast<int>(width * from), y, left + static_cast<int>(width * to), y + 1});
}

// The dark pixels of the row just above a button, where the ring that
// marks the button Return hits runs.
int ringAbove(const XPixels& shot, const ScreenBox& button) {
  return DarkPixels(shot, {button.left, button.top - 3, button.right, button.top - 2});
}

class DownloadPath : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    // The program's resource folder, its resource file naming the server.
    fs::create_directories(home.at("resources"));
    for (const auto& entry : fs::directory_iterator(oResourceFolder()))
      if (entry.path().filename() != "Zelkovar.rsrc")
        fs::create_symlink(entry.path(), home.at("resources/") + entry.path().filename().string());
    WriteFile(home.at("resources/Zelkovar.rsrc"), ResourcesWithServer(server.address()));
    resources.emplace("ZELKOVAR_RESOURCES", home.at("resources"));
  }
  void click(const ScreenBox& box) {
    RunCommand("xdotool mousemove " + std::to_string((box.left + box.right) / 2) + " " +
               std::to_string((box.top + box.bottom) / 2) + " click 1");
  }
  std::string user(const std::string& relative) const { return home.at("data/Zelkovar/" + relative); }

  const std::string archive = MakeZip({{"Starters/", "", 'd'},
                                       {"Starters/Fresh Algebra.vsk", "~v300 200\n"},
                                       {"Starters/Fresh Graphs.vsk", std::string(20000, 'g')}});
  LoopServer server{{{"/starters/StartersBasic.zip", {200, archive, true, -1, kPauseMillis}}}};
  std::optional<ScopedEnv> resources;
};

TEST_F(DownloadPath, TheBasicSetReplacesTheStartersAndTheOldOnesAreKept) {
  ASSERT_FALSE(server.address().empty());
  WriteFile(user("Starters/Mine.vsk"), "mine");
  ASSERT_NE(StartProgramWithItsNewNotebook(&pid), 0u);
  ASSERT_TRUE(ChooseFromMenu(display, kLearnTitleX, kTitleY, {kDownloadItem}))
      << "Learn ▸ Download Starter Notebooks…";
  const Window window = WindowNamed("Download Starter Notebooks");
  ASSERT_NE(window, 0u);
  Settle();
  const ScreenBox box = WindowBox(display, window);
  const ScreenBox bar = inside(box, kBar);
  const XPixels idle = KeptShot(display, "download-idle");
  EXPECT_EQ(darkAlongBar(idle, bar, 0.05, 0.95), 0) << "the bar is empty while idle";
  const ScreenBox basic = inside(box, kBasic);
  EXPECT_GT(ringAbove(idle, basic), 80) << "Return hits Basic Set while idle";

  click(basic);
  Settle();
  const XPixels half = KeptShot(display, "download-half");
  EXPECT_GT(darkAlongBar(half, bar, 0.05, 0.45), (bar.right - bar.left) * 0.38) << "filled up to half";
  EXPECT_EQ(darkAlongBar(half, bar, 0.55, 0.95), 0) << "the second half is still to come";
  EXPECT_EQ(ringAbove(half, basic), 0) << "Return hits nothing while a download runs";

  WaitUntil([&] { return fs::exists(user("Starters/Fresh Algebra.vsk")); });
  Settle();
  const XPixels done = KeptShot(display, "download-done");
  EXPECT_EQ(darkAlongBar(done, bar, 0.05, 0.95), 0) << "the bar is empty again";
  EXPECT_GT(ringAbove(done, basic), 80) << "idle again";
  click(inside(box, kDone));
  EXPECT_TRUE(WindowGone("Download Starter Notebooks"));

  EXPECT_EQ(server.requests(), std::vector<std::string>{"/starters/StartersBasic.zip"});
  EXPECT_EQ(ReadFile(user("Starters/Fresh Algebra.vsk")), "~v300 200\n");
  EXPECT_EQ(ReadFile(user("Starters/Fresh Graphs.vsk")), std::string(20000, 'g'));
  EXPECT_EQ(ReadFile(user("Starters-old/Mine.vsk")), "mine") << "the starters the user had";
}
}  // namespace
