// The program's entry steps: the run log, the command line, the optional start-up delay, and one run
// of the host object.
#pragma once

namespace simrunner {

/// Opens the run log, parses the command line and runs the host. Returns 0 after a run and -1 for
/// invalid arguments; every other failure throws (std::exception).
int runSimulatorHost(int argc, char** argv);

/// main's body: runSimulatorHost inside a handler that logs, flushes and prints an exception's text
/// and then returns -1.
int hostMain(int argc, char** argv);

} // namespace simrunner
