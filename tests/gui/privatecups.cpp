/*
 * Runs cupsd for a test from a temporary folder that holds its settings, spool and logs. The
 * constructor makes the folder, writes two settings files and a printer description into it,
 * spawns the daemon and waits until a connection succeeds. It fills in the folder, the process id
 * and the address in that order, so an address still empty means that the start failed. Queues and
 * job lists go through CUPS's command-line tools pointed at that address, while the question
 * whether printers were asked for is answered from the daemon's access log.
 */
#include "gui/privatecups.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr const char* kDaemon = "/usr/sbin/cupsd";
constexpr int kStopSeconds = 30;

// A port of 127.0.0.1 that no one listens on: the one the system gives a
// socket bound to port 0.
int freePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  // 0 is the failure value here: the system never hands it out as a port, and the constructor
  // treats it as a failed start.
  if (s < 0) return 0;
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  int port = 0;
  // After the bind, getsockname overwrites the 0 in the address with the port chosen, in network
  // byte order. The socket is closed afterwards so that the daemon can bind the same port.
  if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&at), &length) == 0)
    port = ntohs(at.sin_port);
  close(s);
  return port;
}

bool answers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(static_cast<uint16_t>(port));
  // Nothing is sent: a completed connection is enough to show that the daemon listens, and a
  // refused one makes the caller's wait try again.
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
  close(s);
  return connected;
}

// Everyone on 127.0.0.1 may do everything; every request is logged.
std::string daemonSettings(int port) {
  return "Listen 127.0.0.1:" + std::to_string(port) +
         "\n"
         "LogLevel debug\n"
         "AccessLogLevel all\n"
         "Browsing Off\n"
         "WebInterface No\n"
         "DefaultAuthType None\n"
         "<Location />\nOrder Allow,Deny\nAllow 127.0.0.1\n</Location>\n"
         "<Policy default>\n<Limit All>\nOrder Allow,Deny\nAllow 127.0.0.1\n</Limit>\n</Policy>\n";
}

// The paths must agree with the folders the constructor creates: state, cache and spool/tmp.
std::string fileSettings(const std::string& folder) {
  return "FileDevice Yes\n"
         "ServerRoot " + folder + "\n"
         "StateDir " + folder + "/state\n"
         "CacheDir " + folder + "/cache\n"
         "RequestRoot " + folder + "/spool\n"
         "TempDir " + folder + "/spool/tmp\n"
         "ServerBin /usr/lib/cups\n"
         "DataDir /usr/share/cups\n"
         "AccessLog " + folder + "/access_log\n"
         "ErrorLog " + folder + "/error_log\n"
         "PageLog " + folder + "/page_log\n";
}

// A printer description whose one filter hands a PDF job on unchanged
// (gziptoany copies what is not compressed): CUPS sends a raw queue's
// single document to no filter, so a file device would get nothing.
std::string passThroughDescription() {
  // Sizes are in points, 72 to the inch: Letter is 8.5 * 72 = 612 by 11 * 72 = 792. The imageable
  // areas leave 18 at the sides and 36 at top and bottom, so A4's ends at 595 - 18 = 577 and 842 -
  // 36 = 806.
  return "*PPD-Adobe: \"4.3\"\n"
         "*FormatVersion: \"4.3\"\n"
         "*FileVersion: \"1.0\"\n"
         "*LanguageVersion: English\n"
         "*LanguageEncoding: ISOLatin1\n"
         "*PCFileName: \"PDFFILE.PPD\"\n"
         "*Manufacturer: \"Test\"\n"
         "*Product: \"(PDF file)\"\n"
         "*ModelName: \"PDF file\"\n"
         "*ShortNickName: \"PDF file\"\n"
         "*NickName: \"PDF file\"\n"
         "*PSVersion: \"(3010.000) 0\"\n"
         "*LanguageLevel: \"3\"\n"
         "*ColorDevice: True\n"
         "*DefaultColorSpace: RGB\n"
         "*FileSystem: False\n"
         "*Throughput: \"1\"\n"
         "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 gziptoany\"\n"
         "*OpenUI *PageSize/Media Size: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageSize\n"
         "*DefaultPageSize: Letter\n"
         "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*CloseUI: *PageSize\n"
         "*OpenUI *PageRegion: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageRegion\n"
         "*DefaultPageRegion: Letter\n"
         "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*CloseUI: *PageRegion\n"
         "*DefaultImageableArea: Letter\n"
         "*ImageableArea Letter/Letter: \"18 36 594 756\"\n"
         "*ImageableArea A4/A4: \"18 36 577 806\"\n"
         "*DefaultPaperDimension: Letter\n"
         "*PaperDimension Letter/Letter: \"612 792\"\n"
         "*PaperDimension A4/A4: \"595 842\"\n";
}
}  // namespace

PrivateCups::PrivateCups() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/zelkovar-cups-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so the pattern holds the real path afterwards.
  // It makes the folder for its owner alone, which is why permissions are widened below.
  if (!mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make the daemon's folder";
    return;
  }
  folder = pattern;
  // Its filters run as another user when the daemon runs as root: they
  // read the spooled jobs below.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
  for (const char* sub : {"state", "cache", "spool/tmp"}) std::filesystem::create_directories(folder + "/" + sub);
  const int port = freePort();
  WriteFile(folder + "/cupsd.conf", daemonSettings(port));
  WriteFile(folder + "/cups-files.conf", fileSettings(folder));
  WriteFile(folder + "/pdffile.ppd", passThroughDescription());
  // With -f the daemon stays in the foreground, so this process id is the daemon's own and stop()
  // can signal it.
  pid = SpawnTiedProcess(kDaemon, {"-f", "-c", folder + "/cupsd.conf", "-s", folder + "/cups-files.conf"}, {},
                         folder + "/daemon.log");
  // A failed spawn or port ends the test before any waiting. If only the wait fails, pid stays
  // set, and the destructor still stops the process.
  if (pid < 0 || port == 0 || !WaitUntil([port] { return answers(port); })) {
    ADD_FAILURE() << "the private CUPS daemon did not start: " << ReadFile(folder + "/daemon.log")
                  << ReadFile(folder + "/error_log");
    return;
  }
  address = "127.0.0.1:" + std::to_string(port);
}

PrivateCups::~PrivateCups() {
  // The daemon goes first, as it would otherwise still be writing into the folder being removed.
  stop();
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

void PrivateCups::stop() {
  // A pid of -1 must not reach kill, which would take it as every process the user may signal. It
  // also makes a second call harmless, as when a test stops the daemon before the destructor does.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  WaitForExit(pid, kStopSeconds);
  pid = -1;
}

std::string PrivateCups::run(const std::vector<std::string>& arguments, bool* ok) const {
  std::string output;
  const bool ran = RunTool(arguments, folder + "/tool.log", &output);
  if (ok) *ok = ran;
  return output;
}

bool PrivateCups::addFileQueue(const std::string& name, const std::string& file) {
  bool ok = false;
  // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
  // lpadmin would read it as a demand for encryption.
  const std::string output = run(
      {"lpadmin", "-h", address, "-p", name, "-E", "-v", "file:" + file, "-P", folder + "/pdffile.ppd"}, &ok);
  EXPECT_TRUE(ok) << output;
  return ok;
}

bool PrivateCups::printersAsked() const {
  // This relies on AccessLogLevel all in the daemon's settings, which has queries logged with
  // their operation's name.
  return ReadFile(folder + "/access_log").find("CUPS-Get-Printers") != std::string::npos;
}

std::string PrivateCups::completedJobs(const std::string& queue) const {
  return run({"lpstat", "-h", address, "-W", "completed", "-o", queue});
}
