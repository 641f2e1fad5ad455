// Listing the files of a folder, optionally with its sub-folders, into full paths; with a filtered
// variant that keeps names matching a wildcard pattern list.
#pragma once

#include <atomic>
#include <functional>
#include <list>

#include "vork/base/string.h"

namespace vork {

/// Receives each error message; an empty function counts as absent.
using ScanErrorCallback = std::function<void(const String& message)>;
/// Called once per entry read and once per sub-folder entered; an empty function counts as absent.
using ScanProgressCallback = std::function<void()>;

/// Appends the full path of every file of the folder (the folder with backslashes written as "/" and a
/// final "/", then the name), in the order the system lists them; with recursive, each sub-folder's
/// files follow those of its parent, depth first. keepRunning (may be null: always true) is read
/// before every entry and sub-folder, from any thread. False when the folder is missing ("Folder not
/// found" to onError) or keepRunning was cleared; other errors go to onError and the listing goes on
/// with what it has. Entries that cannot be examined are skipped, and a folder reached again through
/// a link is not scanned twice.
bool scanFolder(const String& folder, std::list<String>& result, bool recursive,
    const std::atomic<bool>* keepRunning, const ScanErrorCallback& onError = {},
    const ScanProgressCallback& onProgress = {});

/// scanFolder, keeping only the files whose names match the pattern list (vork::Wildcard), in their
/// order. False with result unchanged when the scan fails.
bool findFiles(const String& folder, const String& pattern, std::list<String>& result, bool recursive,
    const std::atomic<bool>* keepRunning, const ScanErrorCallback& onError = {},
    const ScanProgressCallback& onProgress = {});

/// findFiles with no stop flag and no callbacks.
bool listFiles(
    const String& folder, const String& pattern, std::list<String>& result, bool recursive = false);

} // namespace vork
