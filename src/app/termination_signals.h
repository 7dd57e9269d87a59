#pragma once

namespace quorvel {

// Turns the session's requests to end (SIGTERM at logout, SIGHUP, SIGINT from a terminal)
// into an ordinary quit of the event loop, so that everything the application holds is let
// go as on "Quit Quorvel": above all the keys a paste still holds down on the X server,
// which would otherwise stay pressed for the whole session.
void quitOnTerminationSignals();

} // namespace quorvel
