// The delete commands' lookup of an adapter's current counterpart.
#include "editor/commands/delete_command.h"

namespace editor {

VDataAdRoot* FindCurrentAdapter(const VSgbDatabase& database, const VDataAdRoot* end)
{
    if (!end)
        return nullptr;
    const VSgbKey& key = *end->GetDbID();
    switch (end->GetObjectType()) {
    case 9:
        return database.FindItem(key, *end->GetOptID1());
    case 14:
        return database.FindNodeGroupByKey(key);
    case 17:
        return database.FindSignalGroupByKey(key);
    case 23: {
        const auto& description = static_cast<const VValueDescriptionAd&>(*end);
        VValueTableAd* table = database.FindValueTable(*description.GetValueTableKey());
        return table ? database.FindValueDescription(*table, description.GetValue()) : nullptr;
    }
    default:
        return database.FindObject(end->GetObjectType(), key, *end->GetOptID1(), *end->GetOptID2());
    }
}

} // namespace editor
