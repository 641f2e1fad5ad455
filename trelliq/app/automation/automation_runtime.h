// The program's automation server at run time: installs the application's automation steps (the
// registration switches, the internal application object, the class object and the socket that
// outside scripts call through) and takes them down again at the end.
#pragma once

#include <filesystem>

namespace trelliq::automation {

/// Installs the steps into the application start-up (before the application object runs).
void installAutomation();

/// The socket scripts connect to: "<runtime folder>/Trelliq/automation.sock".
std::filesystem::path automationSocketPath();

/// Whether the socket is being served.
bool isServingAutomation();

} // namespace trelliq::automation
