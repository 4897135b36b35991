// One running program per user: a later start hands the documents it was
// given (none, for a start without any) to the program already running,
// which opens them and answers with the code of the last document and the
// message of the error it showed last. The two meet at a Unix socket in
// the user's runtime folder ($XDG_RUNTIME_DIR, which only the user can
// enter); each side checks that the other is of its own user. A request is
// absolute paths, each ended by a NUL byte, after an entry that names a
// print or a quit request, and one NUL byte more that ends the request; the answer is the code in decimal and the
// message (UTF-8), each ended by a NUL byte. Both
// are bounded in length and in time, and the running program never waits
// on a peer. Without a runtime folder every start runs alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The code of a request the running program did not answer in time.
constexpr int16_t kErrNoAnswer = -1712;

// What a request asks: to open its documents (none: a new notebook), to
// print them, or to quit.
enum class oRequestKind : uint8_t { open, print, quit };

// A request handed over: what it asks, its documents, the answer a quit
// gives the save question (-1 ask, 1 save, 2 do not save), and the peer
// that waits for the answer.
struct oOpenRequest {
  int peer = -1;
  std::vector<std::string> paths;
  oRequestKind kind = oRequestKind::open;
  int16_t saveAnswer = -1;
};

// What the running program answers: the code of the last document (0 when
// it opened), and the message of the last error it showed ("" when none).
struct oOpenAnswer {
  int16_t code = 0;
  std::string errs;
};

// The socket's path; "" when there is no usable runtime folder.
std::string oInstanceSocketPath();
// Hands the absolute paths to the running program and waits for its
// answer, at most a minute: true when one took them, with its answer
// (kErrNoAnswer without a message when none came); false when none is
// running (or it could not be reached). A program there too busy to take
// the start in (its backlog full) is tried again for up to a minute, busy
// called once when the first try fails; one that never takes it in is
// kErrNoAnswer too.
bool oSendToRunningInstance(const std::vector<std::string>& paths, oOpenAnswer* answer, void (*busy)() = nullptr);
// The same for a request of any kind (its peer is not used).
bool oSendRequestToRunningInstance(const oOpenRequest& request, oOpenAnswer* answer, void (*busy)() = nullptr);
// Becomes the running program: true when it now listens. A socket that
// nothing listens on (left by a program that ended) is replaced; one that
// answers, or whose program is too busy to, is kept (false).
bool oListenAsRunningInstance();
// Reads the bytes a peer sent as a request: its NUL-ended absolute paths,
// which a NUL byte ends, the first entry "print" or "quit=save",
// "quit=discard" or "quit=ask" when it asks that; other entries are
// dropped. Bytes without that end (a connection only tried), entries of
// which none is a path (but for a quit), or a quit with paths, are no
// request (false).
bool oRequestFromBytes(const std::string& bytes, oOpenRequest* request);
// The bytes a later start sends for the request.
std::string oRequestBytes(const oOpenRequest& request);
// The requests whose peers finished sending since the last call, without
// waiting. Peers of another user are refused unheard; a peer that sends
// more than a request may hold, or does not finish within two seconds, or
// sends no request whole or one whose entries hold no path, is let go
// unanswered. Each request
// taken is to be answered.
std::vector<oOpenRequest> oTakeOpenRequests();
// Sends the answer to the request's peer without waiting (a long message
// shortened) and lets the peer go.
void oAnswerOpenRequest(const oOpenRequest& request, const oOpenAnswer& answer);
// Stops listening, lets every waiting peer go and removes the socket.
void oStopListening();
