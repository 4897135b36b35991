/*
 * Plays two parts in one program. In the running program, creating an mCrashReporter passes the
 * folder, helper program and helper arguments held here to the back end's crash handler. In the
 * helper process, oRunCrashPageHelper takes the folder from its arguments, loads the version text,
 * reads the crash log, fills the model page and opens the result. The order is fixed: texts must
 * be in the reporter before GenerateCrashReport, and that must succeed before SendCrashReport has
 * a page to open.
 */
#include "base/crashreport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/backend.h"
#include "base/error.h"
#include "base/surf.h"
#include "base/trace.h"

std::string productVersion;
mCrashReporter *g_CrashReporter = nullptr;

namespace {
// The helper replaces this with the folder from its command line, so its page goes where the
// handler was told to work.
std::string crashFolder = "/tmp";
std::string helperProgram;
std::string launchRecord;

constexpr const char *kRecordOption = "--record-launch";

std::string message(int32_t n) {
  const char *text = oGetString(n);
  return text ? text : "";
}

std::string modelPath() {
  return oGetBackend().resourceFolder() + "/CrashPage/crash.html";
}

// With anyCase only the line is lowered, so word must itself be in lower case.
bool mentions(const std::string &line, const char *word, bool anyCase) {
  std::string text = line;
  if (anyCase) {
    for (char &c : text)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text.find(word) != std::string::npos;
}

// Makes "<folder>/<stem>-XXXXXX.<extension>" exclusively and opens it.
FILE *createUniqueFile(const char *stem, const char *extension,
                       oFilename *name) {
  std::string path = crashFolder + "/" + stem + "-XXXXXX." + extension;
  // mkostemps writes the chosen name into path itself, so path names the real file from here on.
  // The suffix length counts the dot: 5 for "html".
  const int fd = mkostemps(
      path.data(), static_cast<int>(std::strlen(extension)) + 1, O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  FILE *file = fdopen(fd, "w");
  if (!file || !oFilenameFromPath(path, name)) {
    if (file) {
      // Once fdopen succeeds the stream owns the descriptor, so just one of fclose and close may
      // run. The empty file is then removed, so a failure leaves nothing behind.
      std::fclose(file);
    } else {
      close(fd);
    }
    unlink(path.c_str());
    return nullptr;
  }
  return file;
}

bool writeWhole(FILE *file, const std::string &text) {
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that it runs even after a short write. Its result counts too, because
  // buffered bytes may fail to reach the disk only at this point.
  return std::fclose(file) == 0 && written;
}

void appendLine(const std::string &file, const std::string &line) {
  if (FILE *out = std::fopen(file.c_str(), "ae")) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fclose(out);
  }
}
} // namespace

void mInitErrors() {
  productVersion = message(630) + " " + message(631) + ", " + message(628);
}

// --- Texts of the page -------------------------------------------------------

std::string oFilterMachineFacts(const std::string &facts) {
  std::string kept;
  size_t start = 0;
  while (start < facts.size()) {
    size_t end = facts.find('\n', start);
    if (end == std::string::npos)
      end = facts.size();
    std::string line = facts.substr(start, end - start);
    start = end + 1;
    // A line of blanks alone finds no other character, so the erase takes all of it and the test
    // below drops it. "  Model: X" is kept as "Model: X".
    line.erase(0, line.find_first_not_of(" \t"));
    if (line.empty() || mentions(line, "serial", true) ||
        mentions(line, "Hardware", false))
      continue;
    kept += line + "\n";
  }
  return kept;
}

std::string oMachineDescription() {
  return oFilterMachineFacts(oGetBackend().machineFacts());
}

std::string EscapeHtml(const std::string &s) {
  std::string escaped;
  for (const char c : s) {
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int File2String(const oFilename &filename, std::string *str) {
  std::string path;
  if (oPROTECT(path = oFilenameToPath(filename))) {
    oDropError();
    return -1;
  }
  FILE *file = std::fopen(path.c_str(), "re");
  if (!file)
    return -1;
  // Cleared only after the file has opened, so a file that cannot be opened leaves the caller's
  // text as it was.
  str->clear();
  char piece[4096];
  size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, file)) > 0)
    str->append(piece, n);
  std::fclose(file);
  return 1;
}

std::string oFillCrashPage(const std::string &model,
                           const CrashReporter &reporter) {
  const std::pair<const char *, std::string> values[] = {
      {"$productVersion$", EscapeHtml(productVersion)},
      {"$platformInfo$", EscapeHtml(reporter.platformInfo)},
      {"$crashReport$", EscapeHtml(reporter.productCrashInfo)},
      {"$loggedInfo$", EscapeHtml(reporter.loggedInfo)},
      {"$dumpfileInfo$", reporter.dumpfileInfo},
      {"<!-- BASE -->",
       "<base href=\"" + reporter.modelFilename.getFileURL() + "\"/>"},
  };
  std::string page;
  for (size_t pos = 0; pos < model.size();) {
    bool replaced = false;
    for (const auto &[placeholder, value] : values) {
      // With version "3", "v$productVersion$!" copies "v", matches at position 1, adds "3" and
      // moves on 16 characters to "!", giving "v3!".
      if (model.compare(pos, std::strlen(placeholder), placeholder) == 0) {
        page += value;
        pos += std::strlen(placeholder);
        replaced = true;
        break;
      }
    }
    if (!replaced)
      page += model[pos++];
  }
  return page;
}

// --- The reporter
// --------------------------------------------------------------

bool CrashReporter::DescribeMacVersion(std::string *desc) {
  *desc += oMachineDescription();
  oTrace("HW info reported is: %s", desc->c_str());
  return true;
}

bool CrashReporter::GetHtmlModelFilename(oFilename *result) {
  oTrace("Bundle location is: %s/", oGetBackend().resourceFolder().c_str());
  return oFilenameFromPath(modelPath(), result);
}

void CrashReporter::AttachCrashReportFile(const oFilename &crashFile) {
  // The result is not checked: if the log cannot be opened, the helper still makes a page, with
  // that section empty.
  File2String(crashFile, &productCrashInfo);
}

int CrashReporter::GenerateCrashReport() {
  std::string model;
  // The model is read before the page file is created, so a missing model leaves no empty page in
  // the crash folder.
  if (!GetHtmlModelFilename(&modelFilename) ||
      File2String(modelFilename, &model) != 1)
    return -1;
  FILE *page = createUniqueFile("ZKCrashReport", "html", &outputFilename);
  if (!page)
    return -1;
  return writeWhole(page, oFillCrashPage(model, *this)) ? 1 : -1;
}

void CrashReporter::SendCrashReport() { oFileSurfTo(&outputFilename); }

mCrashReporter::mCrashReporter() {
  // Goes first, so that the handler is already in place while the machine is being described.
  Initialize();
  DescribeMacVersion(&platformInfo);
}

void mCrashReporter::Initialize() {
  oCrashHandlerSettings settings{crashFolder,
                                 helperProgram,
                                 {kCrashPageOption, crashFolder},
                                 &ZKDebugStream};
  // The two extra arguments must follow the folder, since the helper looks for the option at
  // argv[3] and the file at argv[4], and takes the last argument as the crash log.
  if (!launchRecord.empty()) {
    settings.helperArguments.push_back(kRecordOption);
    settings.helperArguments.push_back(launchRecord);
  }
  oGetBackend().installCrashHandler(settings);
}

// --- The helper ------------------------------------------------------------

int oRunCrashPageHelper(int argc, char **argv) {
  // Four arguments are program, option, folder and log; recording adds two. The result is 2 for a
  // wrong argument list, 1 when no page could be made and 0 otherwise.
  const bool recording = argc == 6 && std::strcmp(argv[3], kRecordOption) == 0;
  if (argc != 4 && !recording)
    return 2;
  crashFolder = argv[2];
  std::string error;
  const std::string resources =
      oGetBackend().resourceFolder() + "/Zelkovar.rsrc";
  // If the resource file does not open, productVersion stays empty and the page is still made.
  if (oGetBackend().openResourceFile(resources, &error))
    mInitErrors();

  // The base class is used on purpose of its plain constructor: an mCrashReporter here would
  // install the crash handler in the helper too.
  CrashReporter reporter;
  reporter.platformInfo = oMachineDescription();
  oFilename crashLog;
  if (!oFilenameFromPath(argv[argc - 1], &crashLog))
    return 1;
  reporter.AttachCrashReportFile(crashLog);
  if (reporter.GenerateCrashReport() != 1)
    return 1;
  if (recording) {
    const std::string record = argv[4];
    // Must be set before SendCrashReport, whose launch it is to catch. The lambda holds its own
    // copy of the file name.
    oSetLaunchRecorder([record](const std::string &uri) {
      appendLine(record, uri);
      return true;
    });
  }
  reporter.SendCrashReport();
  return 0;
}

// createUniqueFile reads the folder at each call, so a change reaches the next page even without a
// new reporter.
void oSetCrashFolder(const std::string &folder) { crashFolder = folder; }
void oSetCrashHelperProgram(const std::string &program) {
  helperProgram = program;
}
void oSetCrashLaunchRecord(const std::string &file) { launchRecord = file; }
