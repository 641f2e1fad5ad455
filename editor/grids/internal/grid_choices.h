// Choice lists and helpers the grid sources share.
#pragma once

#include "editor/data/database.h"
#include "editor/globals/code_texts.h"
#include "editor/grids/grid_data.h"
#include "editor/viewdata/view_data_root.h"

#include <string>

namespace editor::grid_internal {

inline void AppendChoiceTexts(const VSgbChoiceList& choices, VSgbTextList& list)
{
    for (const std::string* text : choices)
        list.push_back(*text);
}

/// "Intel", "Motorola".
inline bool ByteOrderChoices(VSgbTextList& list)
{
    AppendChoiceTexts(GetByteOrders(), list);
    return true;
}

/// The signal value types of the current protocol; "Boolean" to "Packet" only where the provider does
/// not save (no DBC file).
inline bool SignalValueTypeChoices(VSgbViewDataRoot& view, VSgbTextList& list)
{
    AppendChoiceTexts(GetSelectableSignalValueTypes(view.GetDatabase().ProviderCanSave() ? 0 : 1), list);
    return true;
}

/// "<none>" and the database's value tables.
inline bool ValueTableChoices(VSgbViewDataRoot& view, VSgbTextList& list)
{
    VSgbTextList names;
    view.GetDatabase().GetValueTableStringsForListViews(names);
    AppendAll(names, list);
    return true;
}

/// The Tx methods, "Unspecified" first.
inline bool TxMethodChoices(VSgbTextList& list)
{
    AppendChoiceTexts(GetSendTypes(), list);
    return true;
}

inline VValidationResultSet Refused205Result() { return VValidationResultSet(VValidationResult(205)); }

/// The trace line of a member grid's write that failed above 243; the result passes unchanged.
void TraceMemberResult(const VValidationResultSet& result, const char* expression, const char* unit, int line);

} // namespace editor::grid_internal
