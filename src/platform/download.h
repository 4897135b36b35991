// A download of one web address into an open file, moved on a step at a
// time by the caller's loop and never waiting: libcurl's multi interface
// does whatever the sockets allow at each step.
//
// Only https addresses are fetched, and plain http only from 127.0.0.1
// (this machine); redirections may lead to https addresses only. The body
// is written to the file the caller gives, whatever name the server
// suggests. A download succeeds only when the server answers 200 and, when
// it announced a length, sends exactly that many bytes. A download stops
// and fails when its body passes the limit's size, when it slows below the
// limit's speed for the limit's time, or when it takes longer in all.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

constexpr int16_t kErrDownloadAddress = 13420;  // not https, nor http to 127.0.0.1
constexpr int16_t kErrDownloadFailed = 13421;   // the server could not be reached or the transfer broke
constexpr int16_t kErrDownloadRefused = 13422;  // the server answered other than 200
constexpr int16_t kErrDownloadCutOff = 13423;   // fewer (or more) bytes than announced
constexpr int16_t kErrDownloadWrite = 13424;    // the file could not be written
constexpr int16_t kErrDownloadTooLarge = 13428;  // the body is larger than the limit allows
constexpr int16_t kErrDownloadStalled = 13429;   // too slow for too long, or too long in all

enum class oDownloadState : uint8_t { running, finished, failed };

struct oDownloadStatus {
  oDownloadState state = oDownloadState::running;
  int64_t received = 0;  // bytes of the body written so far
  int64_t expected = -1;  // the length the server announced; -1 unknown
  int16_t error = 0;      // when failed
};

struct oDownload;

// What a download may take: at most mostBytes of body; fewer than
// slowestBytes a second for slowSeconds together stops it, and so does a
// transfer longer than mostSeconds.
struct oDownloadLimits {
  int64_t mostBytes;
  long slowestBytes;
  long slowSeconds;
  long mostSeconds;
};
// The starters' archive: 64 MiB, under 64 bytes a second for a minute, half
// an hour in all.
constexpr oDownloadLimits kStartersDownloadLimits = {int64_t{64} << 20, 64, 60, 1800};

// Whether the address may be fetched: https, or http to 127.0.0.1.
bool oDownloadAddressAllowed(const std::string& url);

// Starts fetching the address into the file (left open; the caller closes
// it) within the limits. Null, with *error set, when the address is not
// allowed (kErrDownloadAddress) or the transfer cannot be set up (-108).
oDownload* oStartDownload(const std::string& url, FILE* file, int16_t* error,
                          const oDownloadLimits& limits = kStartersDownloadLimits);
// Does what the connection allows now, without waiting; the state after it.
// Once finished or failed the status stays.
const oDownloadStatus& oStepDownload(oDownload* download);
// Stops the transfer where it is and releases it; null is ignored.
void oEndDownload(oDownload* download);
