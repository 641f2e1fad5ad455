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

#include <string>
#include <vector>

namespace editor {

VValidationResultSet VSgbDatabaseDocument::AssignValueTableWithDescriptions(VValueTableAd& valueTable,
    const VValueTableAd& newValueTable, bool updateDescriptions,
    VValueDescriptionRows descriptions, VSgbDoneCommands* doneCommands)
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
        // Rows are matched value by value: a stored row whose text is still wanted stays; the other
        // stored rows of a value take the other wanted texts of that value in order; what is left
        // of the stored rows is removed and of the wanted rows created. A value the table lists
        // twice keeps both rows, and an edit changes the edited row alone.
        std::vector<bool> used(descriptions.size(), false);
        std::vector<VValueDescriptionAd*> unmatched;
        for (VValueDescriptionAd* description : stored) {
            bool kept = false;
            for (std::size_t i = 0; i < descriptions.size() && !kept; ++i)
                if (!used[i] && descriptions[i].first == description->GetValue()
                    && descriptions[i].second == description->GetDescription())
                    used[i] = kept = true;
            if (!kept)
                unmatched.push_back(description);
        }
        for (VValueDescriptionAd* description : unmatched) {
            std::size_t wanted = descriptions.size();
            for (std::size_t i = 0; i < descriptions.size() && wanted == descriptions.size(); ++i)
                if (!used[i] && descriptions[i].first == description->GetValue())
                    wanted = i;
            if (wanted < descriptions.size()) {
                used[wanted] = true;
                VValueDescriptionAd copy(*description);
                result.Append(VValidationResultSet(copy.SetDescription(descriptions[wanted].second)));
                if (refused(4010))
                    return result;
                result.Append(AssignObject(*description, copy, &done));
                if (refused(4020))
                    return result;
                continue;
            }
            // Removed: its VT entries first, then the description, as one composite.
            auto* composite = new VSgbComposedCommand(TheCommandManager());
            VValidationResultSet removal;
            try {
                std::vector<VVTEntryAd*> entries;
                DeleteRelations(
                    database.CollectVTEntriesOfValueDescription(*description, entries), *composite, false);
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
        }
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            if (used[i])
                continue;
            if (!database.HasValueDescriptionTable())
                return VValidationResultSet(
                    VValidationResult(VValidationResult::UserError_TableValueDescriptionNotExists));
            auto* create
                = new VSgbCreateValueDescriptionCommand(*this, valueTable, descriptions[i].first, descriptions[i].second);
            done.AddCommand(*create);
            result.Append(create->Do(false));
            if (refused(4030))
                return result;
        }
    }
    result.Append(AssignObject(valueTable, newValueTable, &done));
    refused(4040);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::ApplySignalValueDescriptions(const std::string& signalName,
    VValueTableAd*& table, VValueDescriptionRows descriptions, VSgbDoneCommands& doneCommands)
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
