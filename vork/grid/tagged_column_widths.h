// Column widths of a grid remembered by column tag (the model's field number of the column) rather
// than by position, so that a saved layout still fits after columns were added, removed or moved.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <map>

namespace vork {
class Archive;
}

namespace vork::gui::wx {

class AbstractGrid;

class TaggedColumnWidths
{
public:
    /// Records the width of every column that has a tag.
    void capture(AbstractGrid* grid);
    /// Gives every column with a stored tag its width.
    void apply(AbstractGrid* grid);
    /// The group `name` with "total" and "w" ("tag:width,..."), read or written; nothing is written
    /// before a capture. Reading applies the widths.
    void serialize(const wchar_t* name, AbstractGrid* grid, Archive& archive);
    /// Through an XML text with the group "tagged_cols"; errors leave the widths as they were (loading)
    /// or give what was produced (saving, normally empty).
    void loadFromXml(AbstractGrid* grid, const String& xml);
    String saveToXml(AbstractGrid* grid);

    /// The tag of a column: the header's field number (role 12) when it is an integer of 0 or more.
    static bool columnTag(AbstractGrid* grid, int column, std::int32_t& tag);

    std::map<std::int32_t, float> widths;
    bool captured = false;
};

} // namespace vork::gui::wx
