// Running another program: its exit status and what it said, a program
// that is not there, and one stopped when it runs past its time.
#include "platform/runprogram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(RunningAProgram, ItsStatusAndWhatItSaidComeBack) {
  const struct {
    std::vector<std::string> argv;
    bool started;
    int status;
    std::string errors;
  } cases[] = {
      {{"true"}, true, 0, ""},
      {{"sh", "-c", "echo said >&2; echo out; exit 3"}, true, 3, "said\nout\n"},
      {{"zk-no-such-program"}, false, -1, ""},
      {{"printf", "%s", "a;b $(c) `d`"}, true, 0, "a;b $(c) `d`"},
  };
  for (const auto& c : cases) {
    const oProgramRun run = oRunProgram(c.argv, 60);
    EXPECT_EQ(run.started, c.started) << c.argv[0];
    EXPECT_FALSE(run.timedOut) << c.argv[0];
    EXPECT_EQ(run.exitStatus, c.status) << c.argv[0];
    if (c.started) EXPECT_EQ(run.errors, c.errors) << c.argv[0] << ": an argument reaches it as it is, no shell";
    else EXPECT_FALSE(run.errors.empty()) << "why it could not start";
  }
}

TEST(RunningAProgram, OneRunningPastItsTimeIsStopped) {
  const oProgramRun run = oRunProgram({"sleep", "600"}, 1);
  EXPECT_TRUE(run.started);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.exitStatus, -1);
}
}  // namespace
