// The crash reporter: once installed, a fatal signal (segmentation fault, bus error, illegal
// instruction, arithmetic error, abort) calls the program's callback and then writes a report folder
// below the installed report folder, holding "crash.txt" (program, version, signal, the files added,
// the process's thread count and the crashing thread's stack as module and offset lines that
// addr2line resolves) and copies of the files added for reports; then the signal ends the process as
// it would have. Nothing is sent anywhere.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::crash {

/// The reporter's version record.
struct Version
{
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;
};
Version reporterVersion();

/// The installation record; unset texts stay empty. The callback runs first when a crash is
/// handled, on the crashing thread; its answer is ignored (the report is always written).
struct InstallInfo
{
    std::string appName;
    std::string appVersion;
    std::string emailTo;
    std::string emailSubject;
    std::string uploadUrl;
    std::uint32_t flags = 0;
    std::filesystem::path reportFolder;
    int (*callback)() = nullptr;
};

/// Installs the handlers: 0, or -1 with the reason in lastErrorMessage() (already installed, no
/// report folder given, or the folder cannot be made).
int install(const InstallInfo& info);
/// The reason of the last failure; empty when there was none.
std::string lastErrorMessage();
/// A further option after the installation; stored, without effect here. 0.
int setOption(std::uint32_t option);
/// Adds a file whose content a report copies when flags has bit 1 (at crash time); the description
/// is written into crash.txt. 0, or -1 when not installed.
int addFile(const std::filesystem::path& path, const std::string& description, std::uint32_t flags);
/// Restores the previous handlers; 0, or -1 when not installed.
int uninstall();

/// The programs' crash tests: when the environment variable QOR_TEST_PLANTED_FAULT is "segv", a
/// write through a null pointer (a real segmentation fault); nothing otherwise. The programs call it
/// once their main loop runs.
void faultIfPlanted();

/// Writes a report as a crash with that signal would (without the callback); its folder, empty when
/// not installed or it could not be written.
std::filesystem::path writeReport(int signal);

} // namespace platform::crash
