// A start that finds another program at the user's socket hands its
// documents over and waits for the answer; a program there that takes
// them but answers nothing leaves it saying so on standard error, ending
// with status 1.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
TEST(SecondStart, WithoutAnAnswerSaysSoAndEndsWithStatusOne) {
  TempHome home;
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, (runtime + "/zelkovar.socket").c_str(), sizeof address.sun_path - 1);
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  const pid_t pid = SpawnProgram({home.at("a.vsk")}, HeadlessSettings(home.path(), runtime), home.at("errors"));
  ASSERT_GT(pid, 0);
  const int peer = accept(listener, nullptr, nullptr);
  std::string request;
  char chunk[256];
  for (ssize_t n; (n = recv(peer, chunk, sizeof chunk, 0)) > 0;) request.append(chunk, static_cast<size_t>(n));
  close(peer);
  close(listener);
  EXPECT_EQ(WaitForExit(pid, 60), 1);
  EXPECT_EQ(request, home.at("a.vsk") + std::string(2, '\0'));
  EXPECT_EQ(ReadFile(home.at("errors")),
            "zelkovar: The Zelkovar already running did not answer, so it is not known whether the documents "
            "opened there.\n");
}
}  // namespace
