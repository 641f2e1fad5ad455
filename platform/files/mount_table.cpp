/*
 * Parses a mount table one line at a time into entries, splitting at whitespace; the overload
 * without arguments only opens the live table and passes the stream on, so the parsing can run on
 * any stream.
 */
#include "platform/files/mount_table.h"

#include <fstream>
#include <sstream>

namespace platform::files {

std::string unescapeMountField(const std::string& field)
{
    const auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // The bound is tested first, so octal never reads past the end. "\040" gives 0 * 64 + 4 *
        // 8 + 0 = 32, a space.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            out += static_cast<char>(
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::vector<MountEntry> mountTable()
{
    std::ifstream table("/proc/self/mounts");
    return mountTable(table);
}

std::vector<MountEntry> mountTable(std::istream& table)
{
    std::vector<MountEntry> entries;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        MountEntry entry;
        // A line with fewer than two fields is skipped; one without a type is kept with an empty
        // type.
        if (fields >> entry.device >> entry.point) {
            fields >> entry.type;
            // Undone only after the split, or a space in the mount point would end the field
            // early.
            entry.point = unescapeMountField(entry.point);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

} // namespace platform::files
