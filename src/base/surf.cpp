/*
 * Hands web addresses and files to the platform for opening and shows a dialog when the launch
 * fails. oWebSurfTo encodes an address and checks its scheme, oFileSurfTo turns a file name into a
 * URI, and both go through launch, where a recorder set beforehand takes the backend's place. Both
 * return 0 on success and an error code otherwise.
 */
#include "base/surf.h"

#include <string_view>

#include "base/backend.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/gendialogs.h"
#include "base/macroman.h"
#include "base/percent.h"

namespace {
std::function<bool(const std::string &)> recorder;

// What an address may hold as it stands besides letters, digits and
// "-._~": its delimiters, sub-delimiters and the escapes it has already.
constexpr std::string_view kAddressCharacters = ":/?#[]@!$&'()*+,;=%";

bool launch(const std::string &uri) {
  if (recorder)
    return recorder(uri);
  return oGetBackend().launchUri(uri);
}

bool hasOpenableScheme(const std::string &address) {
  const size_t colon = address.find(':');
  if (colon == std::string::npos)
    return false;
  std::string scheme = address.substr(0, colon);
  for (char &c : scheme) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme == "http" || scheme == "https" || scheme == "file";
}

void showUntakenAddress(const std::string &address) {
  mWebPageAnswers answers{};
  // copy writes no terminator; the zeroed struct supplies it, and a longer address is cut to fit.
  address.copy(answers.Address, sizeof answers.Address - 1);
  DomWebPageDialog(&answers);
}
} // namespace

int oWebSurfTo(const char *url) {
  const std::string address =
      oPercentEncoded(oMacRomanToUtf8(url), kAddressCharacters);
  if (!hasOpenableScheme(address)) {
    oErrorAuxString(url);
    oErrorDialog(kErrAddressRefused);
    oErrorAuxString(nullptr);
    return kErrAddressRefused;
  }
  if (launch(address))
    return 0;
  showUntakenAddress(address);
  return kErrNotLaunched;
}

int oFileSurfTo(const oFilename *fn) {
  std::string path;
  // A failed conversion returns its own code without a dialog.
  if (const int err = oPROTECT(path = oFilenameToPath(*fn)); err != 0) {
    oDropError();
    return err;
  }
  const std::string uri = oGetBackend().fileUri(path);
  if (!uri.empty() && launch(uri))
    return 0;
  oErrorAuxString(fn->get_Cname());
  oErrorDialog(kErrNotLaunched);
  oErrorAuxString(nullptr);
  return kErrNotLaunched;
}

void oSetLaunchRecorder(std::function<bool(const std::string &)> r) {
  // An empty function gives launching back to the backend.
  recorder = std::move(r);
}
void mInitWebSurfAsk() {}
