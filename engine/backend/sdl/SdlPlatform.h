#pragma once
// What a desktop host needs from the platform beside its window and backends, on SDL: the start
// and end of SDL, the per-user and program folders, a native yes/no question, and message boxes.
// The host calls these instead of SDL itself. Main thread only.

#include <string>

namespace tw {
namespace sdlplatform {

/// First thing in main: the host's main is its own, not SDL's.
void start();
/// Last thing in main: shuts down every part of SDL still running.
void quit();

/// The platform's per-user data folder for `app` of `org` (made if missing, ending in a path
/// separator); empty when the platform has none.
std::string userDataFolder(const char* org, const char* app);
/// The folder the running program lives in (ending in a path separator); empty when unknown.
std::string programFolder();

/// Asks `question` in a native box with the buttons No and Yes over the window that has the
/// keyboard; Return answers yes, Escape no. False, with `error` set, when no box can be shown.
bool askYesNo(const std::string& title, const std::string& question, bool& yes, std::string& error);

} // namespace sdlplatform

/// Shows the engine's message boxes (tw::messageBox) as native SDL boxes (window hosts).
void installSdlMessageBox();
/// Goes back to the engine's default: message boxes are logged.
void uninstallSdlMessageBox();

} // namespace tw
