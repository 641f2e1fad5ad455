// The process-wide undo history that the open setup records into.
#pragma once

namespace vork {
class CommandHistory;
}

/// Made on first call (thread-safe) with strict mode on; lives to the end of the process.
vork::CommandHistory& appCommandHistory();
