// One running program per user: a second start hands the documents it was
// given to the program already running, which opens them. The two meet at
// a Unix socket in the user's runtime folder ($XDG_RUNTIME_DIR, which only
// the user can enter); the running program accepts only peers of its own
// user (their credentials are checked) and takes nothing but paths, each
// ended by a NUL byte. Without a runtime folder every start runs alone.
#pragma once

#include <string>
#include <vector>

// The socket's path; "" when there is no usable runtime folder.
std::string oInstanceSocketPath();
// Hands the absolute paths to the running program: true when one took
// them, false when none is running (or it could not be reached).
bool oSendToRunningInstance(const std::vector<std::string>& paths);
// Becomes the running program: true when it now listens. A socket left by
// a program that ended is replaced; one that answers is kept (false).
bool oListenAsRunningInstance();
// The paths handed over since the last call, without waiting; peers of
// another user are refused unheard.
std::vector<std::string> oTakeOpenRequests();
// Stops listening and removes the socket.
void oStopListening();
