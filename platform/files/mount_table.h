// The mounted file systems of the running system, as /proc/self/mounts lists them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace platform::files {

struct MountEntry
{
    std::string device;
    /// The mount point with the table's octal escapes undone ("\040" is a space).
    std::string point;
    /// The file system type ("ext4", "nfs4", ...).
    std::string type;
};

/// Every line of /proc/self/mounts in the table's order; empty when the table cannot be read.
std::vector<MountEntry> mountTable();
/// The lines of a table in the format of /proc/self/mounts.
std::vector<MountEntry> mountTable(std::istream& table);

/// Undoes the octal escapes of a mount table field; a backslash not followed by three octal digits
/// stays as it is.
std::string unescapeMountField(const std::string& field);

} // namespace platform::files
