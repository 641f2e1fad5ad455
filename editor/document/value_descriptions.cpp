// The value-table edit of the document: the table's value descriptions brought in line with an
// edited set (removed ones with their VT entries, changed texts, new values), then the table's own
// columns, all one undo step.
#include "editor/document/sgb_document.h"

#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/create_command.h"
#include "editor/commands/delete_command.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/internal/delete_frame.h"
#include "editor/shell/assertion.h"

#include <map>
#include <string>
#include <vector>

namespace editor {

VValidationResultSet VSgbDatabaseDocument::AssignValueTableWithDescriptions(VValueTableAd& valueTable,
    const VValueTableAd& newValueTable, bool updateDescriptions,
    std::map<std::int32_t, std::string> descriptions, VSgbDoneCommands* doneCommands)
{
    using deleting::kDeleteSource;
    VValidationResultSet refusal;
    if (deleting::RefusedByGate(*this, refusal))
        return refusal;
    const deleting::GroupScope doneScope(doneCommands);
    VSgbDoneCommands& done = *doneScope;
    VSgbDatabase& database = GetDatabase();
    VValidationResultSet result;
    auto refused = [&result](int line) {
        if (result.Type() < 120)
            return false;
        TraceCommandResult(33165, result.Type(), "valResSet", kDeleteSource, line);
        return true;
    };
    if (updateDescriptions) {
        std::vector<VValueDescriptionAd*> stored;
        database.CollectMatching(valueTable, stored);
        for (VValueDescriptionAd* description : stored) {
            const auto wanted = descriptions.find(description->GetValue());
            if (wanted == descriptions.end()) {
                // Removed: its VT entries first, then the description, as one composite.
                auto* composite = new VSgbComposedCommand(TheCommandManager());
                VValidationResultSet removal;
                try {
                    std::vector<VVTEntryAd*> entries;
                    DeleteRelations(database.CollectVTEntriesOfValueDescription(*description, entries),
                        *composite, false);
                    composite->AddCommand(*new VSgbDeleteValueDescriptionCommand(*this, *description));
                    removal = composite->Do(false);
                } catch (...) {
                    delete composite;
                    throw;
                }
                result.Append(removal);
                if (removal.Type() >= 120) {
                    // A refused removal is not kept for Undo; what it did is taken back.
                    composite->Undo();
                    delete composite;
                    refused(4000);
                    return result;
                }
                done.AddCommand(*composite);
            } else if (wanted->second == description->GetDescription()) {
                descriptions.erase(wanted);
            } else {
                VValueDescriptionAd copy(*description);
                result.Append(VValidationResultSet(copy.SetDescription(wanted->second)));
                if (refused(4010))
                    return result;
                result.Append(AssignObject(*description, copy, &done));
                if (refused(4020))
                    return result;
                descriptions.erase(wanted);
            }
        }
        for (auto it = descriptions.begin(); it != descriptions.end();) {
            if (!database.HasValueDescriptionTable())
                return VValidationResultSet(
                    VValidationResult(VValidationResult::UserError_TableValueDescriptionNotExists));
            auto* create = new VSgbCreateValueDescriptionCommand(*this, valueTable, it->first, it->second);
            done.AddCommand(*create);
            result.Append(create->Do(false));
            if (refused(4030))
                return result;
            it = descriptions.erase(it);
        }
    }
    result.Append(AssignObject(valueTable, newValueTable, &done));
    refused(4040);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::ApplySignalValueDescriptions(const std::string& signalName,
    VValueTableAd*& table, std::map<std::int32_t, std::string> descriptions, VSgbDoneCommands& doneCommands)
{
    if (table)
        return AssignValueTableWithDescriptions(*table, *table, true, std::move(descriptions), &doneCommands);
    if (descriptions.empty())
        return VValidationResultSet();
    VValueTableAd* created = nullptr;
    VValidationResultSet result = CreateDataAd(created, &doneCommands);
    if (result.Type() >= 120 || !created)
        return result;
    VValueTableAd named(*created);
    result.Append(named.SetName("VtSig_" + signalName));
    if (result.Type() >= 120)
        return result;
    result.Append(AssignValueTableWithDescriptions(*created, named, true, std::move(descriptions), &doneCommands));
    if (result.Type() < 120)
        table = created;
    return result;
}

} // namespace editor
