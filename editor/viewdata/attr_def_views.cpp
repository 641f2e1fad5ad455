/*
 * Shows one attribute definition in the editor and turns edits of it into commands on the
 * document. A text edit changes a copy of the definition through the adapter's own checks, and
 * AssignDefinition then writes the copy back if no check refused it. Drag, link, paste and compare
 * calls are turned round to the other view, which picks its overload by the type of this one.
 * Copies into another database are built from commands that run at once and are then gathered in
 * the caller's composed command. Results of type 120 and above are treated as refusals, lower ones
 * travel along as notes.
 */
#include "editor/viewdata/attr_def_views.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/globals/code_texts.h"
#include "editor/plugins/modify_rights.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"

#include "platform/ui/ui.h"

#include <ios>
#include <sstream>

namespace editor {

namespace {

constexpr char kAttrDefSource[] = "ViewData\\SgbViewAttribute";

// The cast back to the definition's view holds because FillListView passes itself as the owner.
// The concrete type is needed to select the right FillObjectList overload.
int FillAttrDefRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewAttrDef&>(owner), nullptr);
}

/// The copy that goes into another database: its column index reset.
VAttrDefAd ResetCopy(const VAttrDefAd& definition)
{
    VAttrDefAd copy(definition);
    // A column index is a position among the definitions of the source database and means nothing
    // in the target. In the list of GetColumnPositionTexts, position 0 is the hidden entry.
    copy.SetColumnIndex(0);
    return copy;
}

} // namespace

VSgbViewAttrDef::VSgbViewAttrDef(VAttrDefAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntity(adapter, document, listKind)
{
    // Titles and stored values are built just to be counted and are then dropped. The count
    // depends on listKind, which should therefore fit the kind later given to GetPropertyTexts.
    VSgbColumnTitles titles;
    std::vector<int> stored;
    BuildPropertyColumns(VSgbColumnSet::AttrDefs, document.GetDatabase(), titles, stored, listKind);
    mPropertyColumnCount = static_cast<int>(titles.size());
}

void VSgbViewAttrDef::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillAttrDefRows);
}

void VSgbViewAttrDef::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    // Hands the hint straight to the list, where FillListView drops its hint and goes through
    // FillListWith.
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewAttrDef::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "Database\\SgbDocument", 5000);
}

// The order matters: the values are collected first, the user is asked if there are some, the
// attribute lists of the objects are fetched, and the definition is deleted last, while its values
// can still be reached through it.
VValidationResultSet VSgbViewAttrDef::Delete(VSgbDoneCommands* doneCommands)
{
    SgbAssert(CanDelete(), "CanDelete() == true", kAttrDefSource, 5050);
    VSgbDatabase& database = GetDatabase();
    std::vector<VAttrValAd*> values;
    if (!database.CollectAttrValuesOfDef(*mData.GetDbID(), values).empty()) {
        const int answer = platform::ui::messageBox(VResString(33264, GetAdName()).str(), {}, platform::ui::MB_OKCANCEL);
        // Tests for OK and not for Cancel, so closing the box keeps the definition as well.
        // Nothing has been changed up to here.
        if (answer != platform::ui::IDOK)
            return VValidationResultSet(VValidationResult(2));
    }
    // The objects of the definition's type know their values of it before it goes.
    for (VAttrValAd* value : values)
        if (VDataAdRoot* object = value->GetObjectAd())
            object->GetAttributeList();
    return GetDocument().DeleteDataAd(mData, doneCommands);
}

// The roles are swapped here and in the calls below: this view knows its own type but not the
// target's, so it calls the target with itself as the argument. The virtual call finds the
// target's class and the overload finds the definition, so rules for a new kind of target belong
// in that target's class.
VValidationResultSet VSgbViewAttrDef::Drop(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Drop(*this, doneCommands);
}

int VSgbViewAttrDef::GetDropEffect(unsigned keyState, VSgbViewDataRoot& target)
{
    return target.GetDropEffect(keyState, *this);
}

bool VSgbViewAttrDef::CanInsertLink(VSgbViewDataRoot& target)
{
    return target.CanInsertLink(*this);
}

VValidationResultSet VSgbViewAttrDef::InsertLink(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.InsertLink(*this, doneCommands);
}

bool VSgbViewAttrDef::CanPaste(VSgbViewDataRoot& target)
{
    return target.CanPaste(*this);
}

VValidationResultSet VSgbViewAttrDef::Paste(VSgbViewDataRoot& target, VSgbDoneCommands* doneCommands)
{
    return target.Paste(*this, doneCommands);
}

// When the other view is a definition too, this ends in the overload that answers true; other
// kinds of view decide for themselves.
bool VSgbViewAttrDef::CanCompare(VSgbViewDataRoot& other)
{
    return other.CanCompare(*this);
}

// The checks run from general to special, and the first one that objects decides. A non-zero
// result of the base class is returned as it is, even below 120.
VValidationResultSet VSgbViewAttrDef::CheckModifiable(int column)
{
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    if (mData.GetModifyRights() == 1 && !IsModificationUnrestricted())
        return VValidationResultSet(VValidationResult(204));
    // The view has seven columns, 0 to 6, matching the seven texts GetPropertyTexts gives for kind
    // 30. Column 7 is the first to be reported as an unexpected case, and a debug text names the
    // value.
    if (column > 6) {
        OutputDebugText(FormatMessageText(VResString(33167).str(), { column, "attrIdx", kAttrDefSource, 5100 }));
        return VValidationResultSet(VValidationResult(VValidationResult::RuntimeError_UnexpectedCase));
    }
    return VValidationResultSet();
}

// The answer reads the other way round from what the name suggests: true comes with a null
// counterpart and tells the caller to create one. FindInDatabase turns it back into a plain
// "found".
bool VSgbViewAttrDef::FindCounterpart(VSgbDatabaseDocument& target, VDataAdRoot*& counterpart)
{
    counterpart = target.GetDatabase().FindAttrDef(GetAdName());
    return counterpart == nullptr;
}

bool VSgbViewAttrDef::FindInDatabase(VSgbDatabaseDocument& target, VDataAdRoot*& found)
{
    return !FindCounterpart(target, found);
}

VValidationResultSet VSgbViewAttrDef::CopyToDocument(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VSgbTakeOverState& state)
{
    VValidationResultSet result;
    // A definition can be reached several times in one copy run, for example through several
    // objects. The adapter's address marks it as done, and a repeat returns an empty result
    // without asking the user again.
    if (state.handled.count(&mData))
        return result;
    VDataAdRoot* found = nullptr;
    VAttrDefAd* counterpart = nullptr;
    bool created = false;
    if (FindCounterpart(target, found)) {
        auto* create = new VSgbCreateAttrDefCommand(target);
        result.Append(create->Do(false));
        command.AddCommand(*create);
        // Stays null if the creation failed; the assignment below is then skipped and the failure
        // is already in the result.
        counterpart = create->GetNewObject();
        created = counterpart != nullptr;
    } else {
        counterpart = dynamic_cast<VAttrDefAd*>(found);
        AskOverwrite(GetAdName(), state.mode);
    }
    // A definition created just now is filled whatever the mode is. One that was already there is
    // overwritten in modes 0 and 2 and otherwise left as it is.
    if (counterpart && (created || state.mode == 0 || state.mode == 2)) {
        // The command keeps the copy's address until it has run: it lives as long as the command.
        auto* copy = new VAttrDefAd(ResetCopy(mData));
        auto* assign = new VSgbAssignmentCommand<VAttrDefAd>(*counterpart, *copy, target, false);
        result.Append(assign->Do(false));
        delete copy;
        command.AddCommand(*assign);
        if (result.Type() < 120)
            TakeOverAttributes(target, *counterpart, *this, command, state, result);
    }
    // Marked even when the user declined or a command failed, so the same definition isn't offered
    // twice in one run.
    state.handled.insert(&mData);
    return result;
}

// Creates without looking for a definition of the same name and without asking, so the caller has
// to know that none is there. The create command gets nothing but the target; name and properties
// arrive with the assignment. On failure created is null and the result holds the reason.
VValidationResultSet VSgbViewAttrDef::CreateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot*& created)
{
    VValidationResultSet result;
    auto* create = new VSgbCreateAttrDefCommand(target);
    result.Append(create->Do(false));
    command.AddCommand(*create);
    VAttrDefAd* definition = create->GetNewObject();
    created = definition;
    if (definition) {
        const VAttrDefAd copy = ResetCopy(mData);
        auto* assign = new VSgbAssignmentCommand<VAttrDefAd>(*definition, copy, target, false);
        result.Append(assign->Do(false));
        command.AddCommand(*assign);
    }
    return result;
}

// Overwrites without asking. The counterpart has to be an attribute definition, as FindInDatabase
// delivers it.
VValidationResultSet VSgbViewAttrDef::UpdateInDatabase(
    VSgbDatabaseDocument& target, VSgbComposedCommand& command, VDataAdRoot& counterpart)
{
    auto* definition = dynamic_cast<VAttrDefAd*>(&counterpart);
    SgbAssert(definition != nullptr, "counterpart", kAttrDefSource, 5200);
    const VAttrDefAd copy = ResetCopy(mData);
    auto* assign = new VSgbAssignmentCommand<VAttrDefAd>(*definition, copy, target, false);
    VValidationResultSet result = assign->Do(false);
    command.AddCommand(*assign);
    return result;
}

// The texts must keep the order of the property columns. Each threshold adds to the ones before:
// kind 0 gives 2 texts, kind 10 gives 3, kind 20 gives 6 and kind 30 all 7.
void VSgbViewAttrDef::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    texts.push_back(GetObjectTypeName());
    texts.push_back(GetAdName());
    if (listKind > 9)
        texts.push_back(GetValueTypeName());
    if (listKind > 19) {
        texts.push_back(GetMinimumText());
        texts.push_back(GetMaximumText());
        texts.push_back(GetDefaultText());
    }
    if (listKind >= 30)
        texts.push_back(GetComment());
}

std::string VSgbViewAttrDef::GetObjectTypeName() const
{
    return GetObjectTypeText(mData.GetAttrObjectType());
}

std::string VSgbViewAttrDef::GetValueTypeName() const
{
    return GetAttrValueTypeText(mData.GetValueType());
}

std::string VSgbViewAttrDef::GetMinimumText() const
{
    return VSgbAttribute(&mData, nullptr).GetMinimumText();
}

std::string VSgbViewAttrDef::GetMaximumText() const
{
    return VSgbAttribute(&mData, nullptr).GetMaximumText();
}

std::string VSgbViewAttrDef::GetDefaultText() const
{
    return mData.GetDefaultValueText(false);
}

// The single way from an edited copy into the document. A refused set is traced and returned with
// the definition untouched.
VValidationResultSet VSgbViewAttrDef::AssignDefinition(
    VAttrDefAd& changed, const VValidationResultSet& set, VSgbDoneCommands* doneCommands)
{
    if (set.Type() >= 120) {
        TraceViewResult(33164, set, "valResSet", 5300);
        return set;
    }
    // An edit that changes nothing creates no command, so it leaves no entry in doneCommands.
    if (changed == mData)
        return set;
    VValidationResultSet result = set;
    result.Append(GetDocument().AssignObject(mData, changed, doneCommands));
    TraceViewResult(result.Type() >= 120 ? 33164 : 33165, result, "valResSet", 5310);
    return result;
}

bool VSgbViewAttrDef::ReadLimit(const std::string& text, double& limit) const
{
    std::istringstream in(text);
    // Reads the same way under every user locale: the decimal sign is the point, and no digit
    // grouping applies.
    in.imbue(std::locale::classic());
    if (mData.GetValueType() == 1) {
        double value = 0;
        // The whole text has to be used up, trailing blanks aside. "1.5 " gives 1.5, while "1,5"
        // stops at the comma and is refused, as is an empty text. The limit is written on success
        // alone.
        if (!(in >> value) || !(in >> std::ws).eof())
            return false;
        limit = value;
        return true;
    }
    long long value = 0;
    // In format 2 the text is read as hexadecimal, so "1F" gives 31 and "10" gives 16. In the
    // other formats "1F" stops at the F and is refused.
    if (IntegerAttributeFormat() == 2)
        in >> std::hex;
    if (!(in >> value) || !(in >> std::ws).eof())
        return false;
    limit = static_cast<double>(value);
    return true;
}

VValidationResultSet VSgbViewAttrDef::SetLimit(const std::string& text, bool minimum, VSgbDoneCommands* doneCommands)
{
    double limit = 0;
    if (!ReadLimit(text, limit))
        return VValidationResultSet(VValidationResult(mData.GetValueType() == 1 ? 190 : 191));
    VAttrDefAd copy(mData);
    VValidationResultSet set(minimum ? copy.SetMinimum(limit) : copy.SetMaximum(limit));
    // the default stays inside the range, as the definition's sheet demands
    const int type = copy.GetValueType();
    // Checked against the range as it will be after the edit. With range 0 to 100 and default 50,
    // a new minimum of 60 passes SetMinimum but then fails here, because 50 lies outside 60 to
    // 100.
    if (set.Type() < 120 && (type == 0 || type == 1 || type == 4))
        set.Append(VValidationResultSet(
            CheckValueInRange(copy.GetMinimum(), copy.GetMaximum(), copy.GetNumberValue(), copy.GetName())));
    return AssignDefinition(copy, set, doneCommands);
}

VValidationResultSet VSgbViewAttrDef::SetObjectTypeName(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VAttrDefAd copy(mData);
    // The copy is passed by reference, so it already holds the new type when AssignDefinition
    // compares it, in whatever order the arguments are evaluated.
    return AssignDefinition(copy, VValidationResultSet(copy.SetObjectType(GetObjectTypeFromText(text))), doneCommands);
}

VValidationResultSet VSgbViewAttrDef::SetValueTypeName(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VAttrDefAd copy(mData);
    const VValidationResultSet set(copy.SetValueType(GetAttrValueTypeFromText(text)));
    // Stricter than the other setters: here a result below 120 also stops the edit, and it does so
    // without a trace.
    if (set.Type() != 0)
        return set;
    return AssignDefinition(copy, set, doneCommands);
}

VValidationResultSet VSgbViewAttrDef::SetMinimumText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    return SetLimit(text, true, doneCommands);
}

VValidationResultSet VSgbViewAttrDef::SetMaximumText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    return SetLimit(text, false, doneCommands);
}

VValidationResultSet VSgbViewAttrDef::SetDefaultText(const std::string& text, VSgbDoneCommands* doneCommands)
{
    VAttrDefAd copy(mData);
    return AssignDefinition(copy, VValidationResultSet(copy.SetValue(text)), doneCommands);
}

std::vector<std::string> GetColumnPositionTexts(VSgbDatabase& database, int objectType, int extra)
{
    std::vector<std::string> texts { VResString(33262).str() };
    // An entry's index equals its column number. Three definitions and an extra of 1 give five
    // entries, the hidden one at 0 and columns 1 to 4.
    const int count = extra + static_cast<int>(database.CollectAttrDefsOfObjectType(objectType).size());
    for (int i = 1; i <= count; ++i)
        texts.push_back(VResString(33263, i).str());
    return texts;
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VAttrDefAd& adapter, int /*listKind*/)
{
    // The kind asked for is ignored: the view is built with 30, the full set of property columns.
    return std::make_unique<VSgbViewAttrDef>(adapter, document, 30);
}

} // namespace editor
