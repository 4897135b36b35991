/*
 * Runs one HTTP transfer through libcurl's multi interface, driven by repeated calls from the
 * caller. Starting checks the address and builds the handles; each step lets libcurl work, which
 * calls back to write the body, and then turns a completion message into a final state and error
 * code. The callback and the outcome check share the download object, whose flags tell why a write
 * was refused. Ending releases the handles in any state but leaves the file open.
 */
#include "platform/download.h"

#include <curl/curl.h>

#include <memory>

struct oDownload {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  FILE* file = nullptr;
  int64_t mostBytes = 0;
  bool writeFailed = false;
  bool tooLarge = false;
  oDownloadStatus status;
};

namespace {
constexpr long kHttpOK = 200;
constexpr long kMostRedirections = 5;
constexpr long kConnectSeconds = 30;
constexpr const char* kLoopback = "127.0.0.1";

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, TextDeleter>;

CurlText urlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlText(text);
}

void initialiseOnce() {
  // The static's initialiser runs on the first call only, so later downloads skip libcurl's global
  // set-up.
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)done;
}

size_t writeBody(char* data, size_t size, size_t count, void* user) {
  auto* download = static_cast<oDownload*>(user);
  const size_t bytes = size * count;
  // A block that would pass the limit is refused whole, before any of it is written; reaching the
  // limit exactly is allowed. Returning fewer bytes than given makes libcurl stop with
  // CURLE_WRITE_ERROR, and the flag lets failureOf tell this case from a failed file write.
  if (download->status.received + static_cast<int64_t>(bytes) > download->mostBytes) {
    download->tooLarge = true;
    return 0;
  }
  if (std::fwrite(data, 1, bytes, download->file) != bytes) {
    download->writeFailed = true;
    return 0;
  }
  download->status.received += static_cast<int64_t>(bytes);
  return bytes;
}

void configure(CURL* easy, const std::string& url, oDownload* download, const oDownloadLimits& limits) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirections);
  // Makes libcurl fail on answers of 400 and above instead of writing their error page into the
  // file; other answers than 200 are caught in checkFinished.
  curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  // This acts on an announced size; the count in writeBody also covers a body whose length the
  // server does not give.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.mostBytes));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.slowestBytes);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.slowSeconds);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.mostSeconds);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zelkovar");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
  // libcurl keeps this raw pointer for its callbacks, so the download object must stay at the same
  // address until the handle is cleaned up.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, download);
}

// A time-out before any answer is a server that could not be reached.
int16_t timedOut(const oDownload& download) {
  // The code stays 0 until a response has arrived, which separates a server that was not reached
  // from one that stalled.
  long code = 0;
  curl_easy_getinfo(download.easy, CURLINFO_RESPONSE_CODE, &code);
  return code ? kErrDownloadStalled : kErrDownloadFailed;
}

int16_t failureOf(CURLcode result, const oDownload& download) {
  switch (result) {
    case CURLE_HTTP_RETURNED_ERROR: return kErrDownloadRefused;
    case CURLE_PARTIAL_FILE: return kErrDownloadCutOff;
    case CURLE_FILESIZE_EXCEEDED: return kErrDownloadTooLarge;
    case CURLE_OPERATION_TIMEDOUT: return timedOut(download);
    case CURLE_WRITE_ERROR:
      if (download.tooLarge) return kErrDownloadTooLarge;
      return download.writeFailed ? kErrDownloadWrite : kErrDownloadFailed;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return kErrDownloadAddress;
    default: return kErrDownloadFailed;
  }
}

// The outcome of a transfer libcurl calls done: its own verdict, then the
// answer's status and the length the server announced.
int16_t checkFinished(CURLcode result, oDownload* download) {
  if (result != CURLE_OK) return failureOf(result, *download);
  long code = 0;
  curl_easy_getinfo(download->easy, CURLINFO_RESPONSE_CODE, &code);
  if (code != kHttpOK) return kErrDownloadRefused;
  const oDownloadStatus& s = download->status;
  // An expected length of -1 means none was announced, so there is nothing to compare; an
  // announced 0 still requires an empty body.
  if (s.expected >= 0 && s.received != s.expected) return kErrDownloadCutOff;
  // fwrite may only have filled the stream's buffer, so a full disk can first show up here.
  if (std::fflush(download->file) != 0) return kErrDownloadWrite;
  return 0;
}

void noteExpectedLength(oDownload* download) {
  curl_off_t length = -1;
  // libcurl reports -1 while the length is unknown, and then the earlier value stays.
  if (curl_easy_getinfo(download->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    download->status.expected = static_cast<int64_t>(length);
}
}  // namespace

bool oDownloadAddressAllowed(const std::string& url) {
  const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  const CurlText scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
  const CurlText host = urlPart(parsed.get(), CURLUPART_HOST);
  if (!scheme || !host || !host.get()[0]) return false;
  const std::string s = scheme.get();
  // The host is compared as text, so a name such as localhost is refused over http even where it
  // leads to the same machine.
  return s == "https" || (s == "http" && std::string(host.get()) == kLoopback);
}

oDownload* oStartDownload(const std::string& url, FILE* file, int16_t* error, const oDownloadLimits& limits) {
  if (!oDownloadAddressAllowed(url)) {
    *error = kErrDownloadAddress;
    return nullptr;
  }
  initialiseOnce();
  auto download = std::make_unique<oDownload>();
  download->file = file;
  download->mostBytes = limits.mostBytes;
  download->easy = curl_easy_init();
  download->multi = curl_multi_init();
  if (!download->easy || !download->multi) {
    // The unique_ptr would delete only the struct, so it gives up ownership and oEndDownload frees
    // whichever handles were made.
    oEndDownload(download.release());
    *error = -108;
    return nullptr;
  }
  configure(download->easy, url, download.get(), limits);
  if (curl_multi_add_handle(download->multi, download->easy) != CURLM_OK) {
    oEndDownload(download.release());
    *error = -108;
    return nullptr;
  }
  *error = 0;
  return download.release();
}

const oDownloadStatus& oStepDownload(oDownload* download) {
  oDownloadStatus& status = download->status;
  // A settled download returns here, so its outcome does not change. The reference points into the
  // download and is valid only until oEndDownload.
  if (status.state != oDownloadState::running) return status;
  int running = 0;
  curl_multi_perform(download->multi, &running);
  // The length must be noted before the messages are read, because checkFinished compares the
  // bytes received with it.
  noteExpectedLength(download);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(download->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    status.error = checkFinished(message->data.result, download);
    status.state = status.error ? oDownloadState::failed : oDownloadState::finished;
  }
  return status;
}

void oEndDownload(oDownload* download) {
  if (!download) return;
  // The easy handle leaves the multi handle before either is cleaned up, the order libcurl asks
  // for; the tests allow for a set-up that stopped halfway.
  if (download->multi && download->easy) curl_multi_remove_handle(download->multi, download->easy);
  if (download->easy) curl_easy_cleanup(download->easy);
  if (download->multi) curl_multi_cleanup(download->multi);
  delete download;
}
