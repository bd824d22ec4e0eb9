#pragma once
// One run of the desktop host as its command line asks: files, language and services, the host's
// static methods, the application (the game, the board of one level, or the demo), the window or
// the headless frames with recording, replay and screenshots, then everything taken down again.
//
// Headless runs are deterministic: the clock starts at a fixed second (or --clock) and advances
// 1/60 s a frame, the random generator is seeded from it, and replayed input arrives at its
// frames, so the same flags and input give the same frames pixel for pixel (given the same
// contents of the data folder).

#include "HostOptions.h"

/// Exit statuses of a run.
enum HostExit {
    kHostOk = 0,       // the run went as asked
    kHostFailed = 1,   // the window, the launch, a screenshot or the recording file failed
    kHostBadInput = 2, // a bad command line, a malformed replay file, a level that does not exist, a --levels
                       // file that is no level document
};

/// The program's version, e.g. "1.0.0" (what --version prints after the program's name).
const char* hostVersion();

/// Runs the host with `options` and returns a HostExit status. Problems are reported on stderr and
/// in the log. Nothing is drawn when the replay file is malformed. SDL itself stays initialised.
int runHostSession(const HostOptions& options);
