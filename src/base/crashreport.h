// The crash reporter.
//
// Created once at start-up, it installs the handler of the fatal signals
// (the back end's installCrashHandler) and describes the machine on the trace log. On
// a crash the handler writes the crash log "/tmp/ZKError-XXXXXX.cr" (the
// header and the stack listing) and starts this program again as the crash
// page helper (the option kCrashPageOption, see oRunCrashPageHelper),
// which fills the model page "CrashPage/crash.html" of the resource folder
// with the version, the machine description and the crash log into the
// report page "/tmp/ZKCrashReport-XXXXXX.html" and opens it with the
// default application. Nothing is sent anywhere; the page is for the user.
// The signal then ends the program as it would have.
//
// Placeholders of the model, each replaced wherever it occurs, in one pass
// (text put in is not searched again): "$productVersion$",
// "$platformInfo$", "$crashReport$" and "$loggedInfo$" by their texts,
// HTML-escaped; "$dumpfileInfo$" by its text unescaped; "<!-- BASE -->" by
// <base href="..."/> with the model's own file URL.
#pragma once

#include <string>

#include "base/filename.h"

// Name, platform and version of the program, for crash reports.
extern std::string productVersion;

// Composes productVersion from general messages 630, 631 and 628.
void mInitErrors();

class CrashReporter {
 public:
  std::string productCrashInfo;  // the crash log's text
  std::string platformInfo;      // the machine description
  std::string dumpfileInfo;      // nothing fills these two yet
  std::string loggedInfo;
  oFilename modelFilename;
  oFilename outputFilename;

  // Appends the machine description and traces "HW info reported is: %s".
  bool DescribeMacVersion(std::string* desc);
  // The model page; traces "Bundle location is: %s" with the folder.
  bool GetHtmlModelFilename(oFilename* result);
  // productCrashInfo becomes the text of the crash log.
  void AttachCrashReportFile(const oFilename& crashFile);
  // Writes the report page: 1, or -1 when the model cannot be read or the
  // page cannot be made.
  int GenerateCrashReport();
  // Opens the report page with the default application.
  void SendCrashReport();
};

// The reporter of the running program: creating it installs the handlers
// and describes the machine.
class mCrashReporter : public CrashReporter {
 public:
  mCrashReporter();
  void Initialize();
};

extern mCrashReporter* g_CrashReporter;

// The machine description: the platform's facts without the lines that
// mention a serial number (in any case) or "Hardware", without empty lines,
// and with leading blanks and tabs removed.
std::string oFilterMachineFacts(const std::string& facts);
std::string oMachineDescription();

// "<" as "&lt;", ">" as "&gt;" and the double quote as "&quot;"; the
// ampersand and everything else unchanged.
std::string EscapeHtml(const std::string& s);

// The text of a file into *str: 1, or -1 when it cannot be read.
int File2String(const oFilename& filename, std::string* str);

// The model filled with the reporter's texts (see above).
std::string oFillCrashPage(const std::string& model, const CrashReporter& reporter);

// The first argument that makes this program the crash page helper:
//   <program> --crash-page <folder> [--record-launch <file>] <crash log>
// The page is made in folder; with --record-launch its URI is appended to
// the file instead of being opened (tests).
constexpr const char* kCrashPageOption = "--crash-page";
int oRunCrashPageHelper(int argc, char** argv);

// Test seams, read when a reporter is created: the folder of the crash
// files ("/tmp"), the helper program ("" for this program) and the file
// that records the helper's launch instead of opening the page ("" none).
void oSetCrashFolder(const std::string& folder);
void oSetCrashHelperProgram(const std::string& program);
void oSetCrashLaunchRecord(const std::string& file);
