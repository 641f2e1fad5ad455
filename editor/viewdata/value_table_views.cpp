/*
 * Presents value tables, their descriptions and value-table entries as views, and turns pasting,
 * deleting and copying between documents into commands. Filling a list runs from FillListView
 * through a small callback that casts the view back to its class and hands it to FillObjectList.
 * Copying a table or a description ends in CopyDescriptionOnto, which executes a command at once
 * and then adds it to the caller's composed command. A VSgbTakeOverState travels through the
 * copying calls and carries what was already handled, which target table stands for which source
 * table, and the overwrite mode. The column widths of the table list are read from and saved to
 * one column manager of the document.
 */
#include "editor/viewdata/value_table_views.h"

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/delete_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/key_state.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace editor {

namespace {

constexpr unsigned kValueTableText = 33268;
// Used both for collecting the attribute definitions and for adding their columns, so the two
// refer to the same object type.
constexpr int kValueTableType = 22;
constexpr int kValueTablesManager = 1021;

// The cast is unchecked. It holds because VSgbViewValueTables passes this callback together with
// itself, and the two callbacks below are paired with their classes in the same way. A callback
// given another kind of view would be undefined behaviour.
int FillValueTablesRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewValueTables&>(owner), nullptr);
}

int FillValueTableRow(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewValueTable&>(owner), nullptr);
}

int FillValueDescriptionRow(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewValueDescription&>(owner), nullptr);
}

// Fewer stored widths than columns is a normal case: positions past the end get the fallback.
int ValueTableWidthAt(const std::vector<int>& widths, std::size_t position, int fallback)
{
    return position < widths.size() ? widths[position] : fallback;
}

/// Creates the description in the table when counterpart (the table's first of its value) is null,
/// else overwrites counterpart's text; one command each. created receives a new description.
VValidationResultSet CopyDescriptionOnto(VSgbDatabaseDocument& target, VValueTableAd& table,
    VValueDescriptionAd& source, VValueDescriptionAd* counterpart, VSgbComposedCommand& command,
    VValueDescriptionAd*& created)
{
    VValidationResultSet result;
    // Cleared first, so that the caller sees null whenever an existing description was overwritten
    // or left as it was.
    created = nullptr;
    if (!counterpart) {
        auto* create = new VSgbCreateValueDescriptionCommand(target, table, source.GetValue(), source.GetDescription());
        // The command is executed before it joins the composed command, and the new object is
        // asked for after the execution that makes it.
        result.Append(create->Do(false));
        command.AddCommand(*create);
        created = create->GetNewObject();
        return result;
    }
    // The copy keeps the target's table key: only the text moves over.
    VValueDescriptionAd copy(*counterpart);
    // The new text goes into a copy first, so a rejected text leaves the counterpart untouched.
    result.Add(copy.SetDescription(source.GetDescription()));
    // A result of 120 or more refuses the text, and an equal copy means there is nothing to
    // change. In both cases no command is added.
    if (result.Type() >= 120 || copy == *counterpart)
        return result;
    auto* assign = new VSgbAssignmentCommand<VValueDescriptionAd>(*counterpart, copy, target, false);
    result.Append(assign->Do(false));
    command.AddCommand(*assign);
    return result;
}

/// Creates the description in the table, or overwrites the one of its value there; one command each.
VValidationResultSet CopyDescriptionInto(VSgbDatabaseDocument& target, VValueTableAd& table,
    VValueDescriptionAd& source, VSgbComposedCommand& command)
{
    VValueDescriptionAd* created = nullptr;
    // Looks the value up in the target anew on each call, so descriptions made or deleted by
    // earlier commands are taken into account.
    return CopyDescriptionOnto(
        target, table, source, target.GetDatabase().FindValueDescription(table, source.GetValue()), command, created);
}

// Returns a list of its own, so a caller can delete or create descriptions in the database while
// looping over the result.
std::vector<VValueDescriptionAd*> DescriptionsOf(VSgbDatabase& database, const VValueTableAd& table)
{
    std::vector<VValueDescriptionAd*> list;
    database.CollectValueDescriptionsSorted(table, list);
    return list;
}

} // namespace

// The titles are appended in the order in which VSgbViewValueTable::GetPropertyTexts supplies its
// cells: name, then comment and usage from list kind 30 on. A change to one needs the same change
// in the other. The widths are taken by value because the defaults may be filled in here.
void BuildValueTableColumns(VSgbDatabase& database, VSgbColumnTitles& titles, std::vector<int> storedWidths, int listKind)
{
    // The defaults apply only if nothing at all is stored. At kind 30 an empty list gives 250, 150
    // and -1, whereas a stored {80} gives 80, -1 and -1.
    if (storedWidths.empty())
        storedWidths = { 250, 150 };
    std::size_t position = 0;
    titles.push_back({ VResString(33189).str(), ValueTableWidthAt(storedWidths, position++, -1) });
    if (listKind >= 30) {
        titles.push_back({ VResString(33191).str(), ValueTableWidthAt(storedWidths, position++, -1) });
        titles.push_back({ VResString(34800).str(), ValueTableWidthAt(storedWidths, position++, -1) });
    }
    // Kind 10 gets no attribute columns, kind 11 does. position tells how many columns stand
    // before them, so at kind 30 they start at index 3 of the stored widths.
    if (listKind > 10)
        AddAttrDefColumns(database, kValueTableType, titles, position, storedWidths, listKind);
}

VSgbColumnManager& ValueTablesColumnManager(VSgbDatabaseDocument& document)
{
    VSgbColumnManager* manager = document.GetUserInfos().GetColumnManager(kValueTablesManager);
    // Checked here once, because the callers use the returned reference without a test of their
    // own.
    SgbAssert(manager != nullptr, "columnManager", "ViewData\\SgbViewValueTable", 120);
    return *manager;
}

std::vector<VAttrDefAd*> CollectValueTableListAttrDefs(VSgbDatabase& database)
{
    return database.CollectAttrDefsOfObjectType(kValueTableType);
}

// Fixed to list kind 30, the full column set, with the widths that SaveValueTableListColumnWidths
// stored.
void BuildValueTableListColumns(VSgbDatabaseDocument& document, VSgbColumnTitles& titles)
{
    BuildValueTableColumns(document.GetDatabase(), titles, ValueTablesColumnManager(document).GetColumns(), 30);
}

void SaveValueTableListColumnWidths(VSgbDatabaseDocument& document, const std::vector<int>& widths)
{
    ValueTablesColumnManager(document).SetColumnWidths(widths);
}

// The table itself is left out by address, so keeping its present name counts as unique. The
// comparison is exact, which makes "Gear" and "gear" two different names.
bool IsValueTableNameUnique(const VSgbDataAdList<VValueTableAd>& tables, const VValueTableAd& table, const std::string& name)
{
    for (const VValueTableAd* other : tables)
        if (other != &table && other->GetName() == name)
            return false;
    return true;
}

// The folder.

VSgbViewValueTables::VSgbViewValueTables(VValueTablesAd& adapter, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(adapter, document)
{
}

// The number is counted at each call, so it follows the tables being added or removed.
std::string VSgbViewValueTables::GetDescription() const
{
    return VResString(33242).str() + ": " + std::to_string(GetDatabase().GetValueTableList().size());
}

// The hint is dropped, and the callback passes null to FillObjectList. UpdateListView is the one
// that hands the hint on.
void VSgbViewValueTables::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillValueTablesRows);
}

void VSgbViewValueTables::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewValueTables::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildValueTableListColumns(GetDocument(), titles);
}

void VSgbViewValueTables::StoreColumnWidths(const std::vector<int>& widths)
{
    SaveValueTableListColumnWidths(GetDocument(), widths);
}

// A copy is the one effect offered here, and it needs the control key held alone as well as a
// table that can be pasted.
int VSgbViewValueTables::GetDropEffect(unsigned keyState, VSgbViewValueTable& dragged)
{
    return CanPaste(dragged) && OnlyControlHeld(keyState) ? DropCopy : DropNone;
}

VValidationResultSet VSgbViewValueTables::Drop(VSgbViewValueTable& dropped, VSgbDoneCommands* doneCommands)
{
    return Paste(dropped, doneCommands);
}

// Documents are compared by address: a table can be pasted into the folder of its own document,
// which duplicates it there. A table from another document is refused, even if both show the same
// content.
bool VSgbViewValueTables::CanPaste(VSgbViewValueTable& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

VValidationResultSet VSgbViewValueTables::Paste(VSgbViewValueTable& pasted, VSgbDoneCommands* doneCommands)
{
    VValueTableAd* newValueTable = nullptr;
    // The copy runs through the document and records itself in doneCommands. The new table is not
    // needed afterwards, and the result is traced whether or not the copy succeeded.
    VValidationResultSet result = GetDocument().CopyDataAd(pasted.GetData(), newValueTable, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewValueTable.GetData(), lNewValueTable, doneCommands)", 300);
    return result;
}

bool VSgbViewValueTables::CanCompare(VSgbViewDataRoot& other)
{
    // Turns the question round: called with *this, the other view picks its overload for a value
    // table folder. The remaining CanCompare methods in this namespace do the same with their own
    // type.
    return other.CanCompare(*this);
}

VSgbExplorerList* VSgbViewValueTables::OpenView()
{
    // Without a list there is nothing to title or fill, and null goes back to the caller.
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    SgbAssert(GetDatabase().GetValueTablesRoot() != nullptr, "mValueTablesRoot", "ViewData\\SgbViewValueTable", 330);
    list->SetWindowTitle(GetName());
    FillListView(*list, nullptr);
    return list;
}

// The list kind is ignored, as the folder's columns are fixed to the full set.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VValueTablesAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewValueTables>(adapter, document);
}

// One table.

VSgbViewValueTable::VSgbViewValueTable(VValueTableAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // Only name, comment and usage are property columns; the attribute columns are counted apart.
    mPropertyColumnCount = listKind >= 30 ? 3 : 1;
}

std::string VSgbViewValueTable::GetDescription() const
{
    return VResString(kValueTableText).str() + ": " + GetName();
}

void VSgbViewValueTable::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // Paired with the callback that casts to VSgbViewValueTable. The two must be changed together.
    FillListWith(list, *this, &FillValueTableRow);
}

void VSgbViewValueTable::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewValueTable::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    // Reaching this is a programming error. The columns of a single table come from
    // GetColumnTitles, which takes the list kind.
    AssertFailed("0", "ViewData\\SgbViewValueTable", 400);
}

void VSgbViewValueTable::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    // Passes no stored widths, so the defaults of BuildValueTableColumns apply and the widths
    // saved for the table list have no influence.
    BuildValueTableColumns(GetDatabase(), titles, {}, listKind);
}

VValidationResultSet VSgbViewValueTable::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    // The target decides. Calling it with *this selects its overload for a value table, so a view
    // class states there what it accepts. The methods that follow, up to CanCompare, forward in
    // the same way.
    return target.Drop(*this, doneCommands);
}

int VSgbViewValueTable::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewValueTable::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewValueTable::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewValueTable::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewValueTable::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

bool VSgbViewValueTable::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VValidationResultSet VSgbViewValueTable::CheckModifiable(int column)
{
    // A refusal from the base class is returned as it is, and the column rules below apply only
    // after it has passed.
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    bool writable = true;
    if (column == 0)
        writable = GetDatabase().CanWriteValueTableName();
    else if (column == 1)
        writable = GetDatabase().CanWriteValueTableComment();
    else if (column == 2)
        writable = false;
    return writable ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

// Returns true when the target has no such table, the reverse of FindInDatabase below, although
// both search by the same key.
bool VSgbViewValueTable::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = target.GetDatabase().FindValueTable(*GetData().GetDbID());
    return counterpart == nullptr;
}

bool VSgbViewValueTable::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    found = target.GetDatabase().FindValueTable(*GetData().GetDbID());
    return found != nullptr;
}

// Creates the table or asks about overwriting it, then brings the descriptions across. Unlike
// UpdateInDatabase, an overwrite here removes the old descriptions first, so the target ends up
// with those of the source.
VValidationResultSet VSgbViewValueTable::CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result;
    // A table that was already dealt with in this take-over is skipped without a message, which
    // also prevents a second question about it.
    if (state.handled.count(&mData))
        return result;
    VDataAdRoot* found = nullptr;
    VValueTableAd* counterpart = nullptr;
    bool created = false;
    if (FindCounterpart(target, found)) {
        // The base class version is called by name, because this class's own CreateInDatabase
        // would copy the descriptions too, and the loop at the end does that.
        result.Append(VSgbViewDataEntity::CreateInDatabase(target, command, found));
        // A failed creation leaves null, for which the cast gives null again. The table is then
        // marked as handled, so it is not tried a second time.
        counterpart = dynamic_cast<VValueTableAd*>(found);
        created = counterpart != nullptr;
        if (!created) {
            state.handled.insert(&mData);
            return result;
        }
    } else {
        // Unchecked, but FindCounterpart has just filled this from FindValueTable, so it is a
        // value table.
        counterpart = static_cast<VValueTableAd*>(found);
        AskOverwrite(GetAdName(), state.mode);
    }
    // Recorded before the mode is looked at, so a table that is kept in the target also has its
    // entry.
    state.counterparts[&mData] = counterpart;
    // A table just created gets its descriptions whatever the mode is. For an existing one, modes
    // 0 and 2 replace them and other values leave them alone.
    if (created || state.mode == 0 || state.mode == 2) {
        VSgbDatabase& targetDatabase = target.GetDatabase();
        if (!created) {
            // Deleting first removes values that the source does not have. With 0, 1 and 5 in the
            // target and 0 and 1 in the source, 5 is gone afterwards. The list is a separate
            // vector, so deleting does not disturb the loop.
            for (VValueDescriptionAd* old : DescriptionsOf(targetDatabase, *counterpart)) {
                auto* remove = new VSgbDeleteValueDescriptionCommand(target, *old);
                result.Append(remove->Do(false));
                command.AddCommand(*remove);
            }
        }
        // The descriptions go straight into the counterpart (its key may differ from the source's).
        for (VValueDescriptionAd* description : DescriptionsOf(GetDatabase(), mData)) {
            result.Append(CopyDescriptionInto(target, *counterpart, *description, command));
            // Marked so that the description's own CopyToDocument returns at once if the same
            // take-over reaches it later.
            state.handled.insert(description);
        }
    }
    state.handled.insert(&mData);
    return result;
}

VValidationResultSet VSgbViewValueTable::CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // Nothing more is needed for the hierarchy, since copying a table already includes its
    // descriptions.
    return CopyToDocument(target, command, state);
}

VValidationResultSet VSgbViewValueTable::CreateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    VValidationResultSet result = VSgbViewDataEntity::CreateInDatabase(target, command, created);
    // If no table came into being, the base class's result is returned as the reason and no
    // description is tried.
    auto* table = dynamic_cast<VValueTableAd*>(created);
    if (!table)
        return result;
    // Only this loop changes the new table's descriptions: the first of each value is kept at hand
    // instead of being searched among all of the database's.
    std::vector<VValueDescriptionAd*> present;
    // emplace keeps an entry that is already there, which is what makes this the first description
    // of a value.
    std::unordered_map<std::int32_t, VValueDescriptionAd*> firstOfValue;
    for (VValueDescriptionAd* own : target.GetDatabase().CollectMatching(*table, present))
        firstOfValue.emplace(own->GetValue(), own);
    for (VValueDescriptionAd* description : DescriptionsOf(GetDatabase(), mData)) {
        // Takes the place of the search in CopyDescriptionInto. If the source has value 3 twice,
        // as "A" and then "B", the first pass creates "A" and enters it, and the second finds it
        // and overwrites its text, leaving one description "B".
        const auto found = firstOfValue.find(description->GetValue());
        VValueDescriptionAd* made = nullptr;
        result.Append(CopyDescriptionOnto(
            target, *table, *description, found == firstOfValue.end() ? nullptr : found->second, command, made));
        // Null after an overwrite, in which case the value is already in the map.
        if (made)
            firstOfValue.emplace(made->GetValue(), made);
    }
    return result;
}

// Merges instead of replacing: descriptions of the source are created or overwritten, and those
// that exist only in the target stay. The counterpart must be a value table, since the cast is
// unchecked.
VValidationResultSet VSgbViewValueTable::UpdateInDatabase(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart)
{
    VValidationResultSet result = VSgbViewDataEntity::UpdateInDatabase(target, command, counterpart);
    auto& table = static_cast<VValueTableAd&>(counterpart);
    for (VValueDescriptionAd* description : DescriptionsOf(GetDatabase(), mData))
        result.Append(CopyDescriptionInto(target, table, *description, command));
    return result;
}

void VSgbViewValueTable::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    // The order has to match BuildValueTableColumns, and below kind 30 the name is the only
    // property column.
    texts.push_back(GetName());
    if (listKind < 30)
        return;
    // With a provider that can save, the comment cell stays empty but is still added, because
    // leaving it out would move the usage text into the comment column.
    texts.push_back(GetDocument().ProviderCanSave() ? std::string() : GetComment());
    texts.push_back(GetDatabase().GetValueTableUsage(GetData().GetDbID()->id));
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VValueTableAd& adapter, int /*listKind*/)
{
    // The requested list kind is ignored and 30 used, so a view made here counts three property
    // columns.
    return std::make_unique<VSgbViewValueTable>(adapter, document, 30);
}

// One description.

VSgbViewValueDescription::VSgbViewValueDescription(VValueDescriptionAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewData(adapter, document, listKind)
{
}

void VSgbViewValueDescription::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillValueDescriptionRow);
}

void VSgbViewValueDescription::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewValueDescription::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "ViewData\\SgbViewValueTable", 600);
}

// The caller has to ask CanDelete first. A refusal at this point is treated as a programming
// error, not as a result to show.
VValidationResultSet VSgbViewValueDescription::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", "ViewData\\SgbViewValueTable", 610);
    return GetDocument().DeleteDataAd(mData, doneCommands);
}

bool VSgbViewValueDescription::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

// The key decides before the name, so a table with the same key is taken even if it is called
// something else in the target. The name is tried only when the key is unknown there, and null
// comes back if neither matches or the description's own table is not found.
VValueTableAd* VSgbViewValueDescription::FindTargetTable(VSgbDatabaseDocument& target) const
{
    VSgbDatabase& targetDatabase = target.GetDatabase();
    if (VValueTableAd* byKey = targetDatabase.FindValueTable(*mData.GetValueTableKey()))
        return byKey;
    const VValueTableAd* own = GetDatabase().FindValueTable(*mData.GetValueTableKey());
    return own ? targetDatabase.FindValueTableByName(own->GetName()) : nullptr;
}

bool VSgbViewValueDescription::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    // Cleared first, so that a missing table and a missing description look the same to the
    // caller: null, and true as the return value.
    counterpart = nullptr;
    if (VValueTableAd* table = FindTargetTable(target))
        counterpart = target.GetDatabase().FindValueDescription(*table, mData.GetValue());
    return counterpart == nullptr;
}

VValidationResultSet VSgbViewValueDescription::CopyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result;
    if (state.handled.count(&mData))
        return result;
    // Marked before the table is looked up, so a description without a table in the target is
    // reported once and not again.
    state.handled.insert(&mData);
    VValueTableAd* table = FindTargetTable(target);
    if (!table) {
        // No table to hold it in the target: this description is not copied.
        VValidationResult notCopied(kTakeOverNotOffered);
        notCopied.AddParam(GetAdName());
        result.Add(notCopied);
        return result;
    }
    VDataAdRoot* found = nullptr;
    // The question is put only if the value already exists in the target table. Otherwise found
    // stays null and the copy below goes ahead whatever the mode is.
    if (!FindCounterpart(target, found))
        AskOverwrite(mData.GetDisplayText(), state.mode);
    // An existing description is overwritten in modes 0 and 2 and kept in others.
    // CopyDescriptionInto searches for it again and chooses between creating and overwriting
    // itself.
    if (!found || state.mode == 0 || state.mode == 2)
        result.Append(CopyDescriptionInto(target, *table, mData, command));
    return result;
}

VValidationResultSet VSgbViewValueDescription::CopyHierarchyToDocument(VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    // A description has nothing below it, so both ways of copying are the same.
    return CopyToDocument(target, command, state);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VValueDescriptionAd& adapter, int /*listKind*/)
{
    // As for tables, the requested list kind gives way to 30.
    return std::make_unique<VSgbViewValueDescription>(adapter, document, 30);
}

// One value-table entry.

VSgbViewVTEntry::VSgbViewVTEntry(VVTEntryAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewData(adapter, document, listKind)
{
}

std::string VSgbViewVTEntry::GetName() const
{
    return mData.GetDisplayText();
}

// Puts the parts together in a fixed order. Value 26 with text "On", received by N2 and sent by
// N1, starts "On [0x1A] Rx: N2 Tx: N1 Msg: ". Without a description the caption begins at "Rx: ".
std::string VSgbViewVTEntry::GetCaption() const
{
    std::string text;
    char hex[16];
    if (const VValueDescriptionAd* description = mData.GetDescriptionAd()) {
        // The cast prints a negative value as its unsigned pattern, so -1 appears as FFFFFFFF.
        // Those eight digits and the terminator fit well within the buffer.
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(description->GetValue()));
        text = description->GetDescription() + " [0x" + hex + "] ";
    }
    const VDataAdRoot* rxNode = mData.GetRxNodeAd();
    const VDataAdRoot* txNode = mData.GetTxNodeAd();
    // The label is written even when there is no node, so the caption keeps its shape and just the
    // name is empty.
    text += "Rx: " + (rxNode ? rxNode->GetName() : std::string()) + " ";
    text += "Tx: " + (txNode ? txNode->GetName() : std::string()) + " ";
    // The cast gives null both for a missing signal and for an object of another type. Message and
    // signal names are then left empty together.
    const auto* messageSignal = dynamic_cast<const VMessageSignalAd*>(mData.GetMessageSignalAd());
    text += "Msg: " + (messageSignal ? messageSignal->GetMessageAd().GetName() : std::string()) + " ";
    text += "Sig: " + (messageSignal ? messageSignal->GetSignalAd().GetName() : std::string());
    return text;
}

void VSgbViewVTEntry::FillListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    // An entry has no list of its own, so filling, updating and asking for columns each end in a
    // failed assertion, with a different number to tell them apart.
    AssertFailed("0", "ViewData\\SgbViewVTEntry", 100);
}

void VSgbViewVTEntry::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", "ViewData\\SgbViewVTEntry", 110);
}

void VSgbViewVTEntry::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "ViewData\\SgbViewVTEntry", 120);
}

VValidationResultSet VSgbViewVTEntry::Delete(VSgbDoneCommands* doneCommands)
{
    // As with a description, CanDelete must have been asked before.
    SgbAssert(CanDelete(), "CanDelete() == true", "ViewData\\SgbViewVTEntry", 130);
    return GetDocument().DeleteDataAd(mData, doneCommands);
}

bool VSgbViewVTEntry::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVTEntryAd& adapter, int listKind)
{
    // Here the requested list kind is passed on, unlike in the factories for tables and
    // descriptions.
    return std::make_unique<VSgbViewVTEntry>(adapter, document, listKind);
}

} // namespace editor
