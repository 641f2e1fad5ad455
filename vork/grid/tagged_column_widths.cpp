/*
 * Carries a grid's column widths across sessions under the field number that the model's header
 * gives each column. Widths go from the grid's axis into a map, from there as text into an
 * archive, and on reading the same way back to the grid. Saving needs a capture first, and loading
 * does not count as one. The XML functions run the same exchange over a string and swallow runtime
 * errors.
 */
#include "vork/grid/tagged_column_widths.h"

#include "vork/grid/abstract_grid.h"
#include "vork/grid/grid_axis.h"
#include "vork/model/model.h"
#include "vork/stream/archive.h"
#include "vork/xml/archive_xml.h"

#include <cmath>
#include <sstream>

namespace vork::gui::wx {

bool TaggedColumnWidths::columnTag(AbstractGrid* grid, int column, std::int32_t& tag)
{
    Model* model = grid ? grid->model() : nullptr;
    if (!model)
        return false;
    const Variant value = model->headerData(ModelIndex(0, column), RoleFieldNumber);
    // The type is checked before the conversion, so a text such as "7" is refused rather than
    // converted. Callers use the tag only when the result is true.
    switch (value.type()) {
    case Variant::Type::Int32:
    case Variant::Type::UInt32:
    case Variant::Type::Int64:
    case Variant::Type::UInt64:
        break;
    default:
        return false;
    }
    bool ok = false;
    tag = value.toInt(&ok);
    return ok && tag >= 0;
}

void TaggedColumnWidths::capture(AbstractGrid* grid)
{
    if (!grid)
        return;
    GridAxis* axis = grid->columnAxis();
    for (int c = 0; c < axis->count(); ++c) {
        std::int32_t tag = 0;
        // Columns that share a tag share one entry, and the last one's width stays. Entries for
        // tags the grid lacks now are kept and saved again.
        if (columnTag(grid, c, tag))
            widths[tag] = axis->size(c);
    }
    captured = true;
}

void TaggedColumnWidths::apply(AbstractGrid* grid)
{
    if (!grid)
        return;
    GridAxis* axis = grid->columnAxis();
    for (int c = 0; c < axis->count(); ++c) {
        std::int32_t tag = 0;
        if (!columnTag(grid, c, tag))
            continue;
        const auto it = widths.find(tag);
        if (it != widths.end())
            grid->setColumnSize(c, it->second);
    }
}

void TaggedColumnWidths::serialize(const wchar_t* name, AbstractGrid* grid, Archive& archive)
{
    if (!archive.isLoading() && !captured)
        return;
    if (!archive.beginGroup(name)) {
        // The group is ended even when it could not be begun, so each beginGroup has its endGroup.
        archive.endGroup();
        return;
    }
    try {
        GridAxis* axis = grid->columnAxis();
        if (!archive.isLoading()) {
            int total = axis->totalSize();
            archive.exchangeElement(L"total", total);
            std::wostringstream text;
            bool first = true;
            for (const auto& [tag, width] : widths) {
                if (!first)
                    text << L',';
                first = false;
                text << tag << L':' << width;
            }
            String w(text.str());
            archive.exchangeElement(L"w", w);
        } else {
            int total = axis->totalSize();
            archive.exchangeElement(L"total", total);
            axis->setAvailableSize(total);
            String w;
            archive.exchangeElement(L"w", w);
            std::wistringstream pieces(w.ToStdWstring());
            std::wstring piece;
            // "3:120,7:80,x:9,4" stores 120 for tag 3 and 80 for tag 7; "x:9" has no numeric tag
            // and "4" no colon, so both are passed over. The pieces are merged into the map, and
            // tags not named keep their widths.
            while (std::getline(pieces, piece, L',')) {
                const auto colon = piece.find(L':');
                if (colon == std::wstring::npos)
                    continue;
                bool tagOk = false;
                bool widthOk = false;
                const std::int32_t tag = String(piece.substr(0, colon)).toInt(&tagOk);
                const float width = String(piece.substr(colon + 1)).toFloat(&widthOk);
                if (tagOk && widthOk && std::isfinite(width) && width >= 0.0f)
                    widths[tag] = width;
            }
            apply(grid);
        }
    } catch (...) {
        // Closes the group before the error travels on, so the archive's nesting stays balanced
        // for the caller.
        archive.endGroup();
        throw;
    }
    archive.endGroup();
}

void TaggedColumnWidths::loadFromXml(AbstractGrid* grid, const String& xml)
{
    try {
        std::istringstream input(std::string(xml.utf8_str()));
        ArchiveXml archive(&input, ArchiveLoad);
        serialize(L"tagged_cols", grid, archive);
    } catch (const std::runtime_error&) {
    }
}

String TaggedColumnWidths::saveToXml(AbstractGrid* grid)
{
    String out;
    try {
        ArchiveXml archive(ArchiveMode(0));
        serialize(L"tagged_cols", grid, archive);
        archive.toString(out, false);
    } catch (const std::runtime_error&) {
    }
    return out;
}

} // namespace vork::gui::wx
