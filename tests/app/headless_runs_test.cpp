// The program without a display ends once it has nothing more to do,
// however the order of its start-up work, its splash and its idle close
// falls out on a busy machine.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr int kPrograms = 32;
constexpr int kBoundSeconds = 60;

// Starts the programs at once, each with a home and runtime folder of its
// own inside the test's home, and the arguments that name for it; returns
// the exit status of each.
template <class Arguments>
std::vector<int> runAtOnce(const TempHome& home, Arguments argumentsFor) {
  std::vector<pid_t> pids;
  for (int i = 0; i < kPrograms; ++i) {
    const std::string own = home.at("home" + std::to_string(i)), runtime = home.at("runtime" + std::to_string(i));
    std::filesystem::create_directories(own);
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    pids.push_back(SpawnProgram(argumentsFor(own), HeadlessSettings(own, runtime)));
  }
  std::vector<int> statuses;
  for (pid_t pid : pids) statuses.push_back(pid < 0 ? -2 : WaitForExit(pid, kBoundSeconds));
  return statuses;
}

TEST(HeadlessRuns, ManyStartedAtOnceEachEndWithStatusZero) {
  TempHome home;
  const std::vector<int> statuses =
      runAtOnce(home, [](const std::string&) { return std::vector<std::string>{"--TRACE", "-x"}; });
  for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(statuses[i], 0) << "program " << i;
}

TEST(HeadlessRuns, ManyStartedAtOnceWithADocumentEachEndWithStatusZero) {
  TempHome home;
  const std::string source = oResourceFolder() + "/Zelkovar/NewNote.vsk";
  const std::vector<int> statuses = runAtOnce(home, [&source](const std::string& own) {
    const std::string document = own + "/Sums.vsk";
    std::filesystem::copy_file(source, document);
    return std::vector<std::string>{document};
  });
  for (int i = 0; i < kPrograms; ++i) EXPECT_EQ(statuses[i], 0) << "program " << i;
}
}  // namespace
