#pragma once
// SIGTERM and SIGHUP, by which a desktop session or the system ends a
// program, arrive as a call on the event loop instead of ending the process
// where it stands. The signal handler itself only writes the signal's number
// to a socket pair; a socket notifier reads it and makes the call.
#include <functional>

// Installs the handlers (once; a later call only replaces the call). Needs
// the application object. False when the signals cannot be taken over.
bool InstallSessionEndHandler(std::function<void(int signal)> onEnd);

// True once a session end has arrived: the program is on its way out, and a
// wait for the network or a peer should give up instead of waiting on an
// event loop that no longer runs.
bool SessionEnding();
