// Attribute values across databases and attribute definitions with their own values: the
// compatibility of two definitions, taking another database's values over onto an object, and the
// copy of a definition together with the values it carries.
#include "editor/document/sgb_document.h"

#include "editor/commands/assignment_command.h"
#include "editor/commands/copy_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/import_history.h"
#include "editor/shell/assertion.h"

#include <memory>
#include <vector>

namespace editor {
namespace {

constexpr char kTakeOverSource[] = "Database\\SgbDocument";
constexpr int kAttrDefObjectType = 11;

/// The text a value of the definition keeps: none for enumerations, which live by their number.
std::string TextForDefinition(const VAttrDefAd& definition, const std::string& text)
{
    return definition.GetValueType() == AttrValueType_Enum ? std::string() : text;
}

/// The target's definition of the source definition's name, when compatible; null otherwise.
VAttrDefAd* CounterpartDefinition(
    VSgbDatabaseDocument& target, const VAttrDefAd& source, VValidationResultSet& result)
{
    VAttrDefAd* own = target.GetDatabase().FindAttrDef(source.GetName());
    if (!own || !target.IsAttrDefCompatible(source, *own, result))
        return nullptr;
    return own;
}

/// Gives the target object the value (number, text) of the definition: a new value when it has none,
/// an assignment when its value differs. True when a refused creation ends the take-over.
bool TakeOverOneValue(VSgbDatabaseDocument& document, VDataAdRoot& target, VAttrDefAd& definition,
    double number, const std::string& text, VSgbDoneCommands& doneCommands, VValidationResultSet& result)
{
    const VSgbAttribute* attribute = target.FindAttribute(definition);
    VAttrValAd* current = attribute ? attribute->GetAttrValAd() : nullptr;
    if (!current) {
        VAttrValAd* created = nullptr;
        result.Append(document.CreateDataAd(*target.GetDbID(), *definition.GetDbID(), number, text, created,
            *target.GetOptID1(), *target.GetOptID2(), doneCommands));
        if (result.Type() < 120)
            return false;
        TraceCommandResult(33165, result.Type(), "valResSet", kTakeOverSource, 3100);
        return true;
    }
    // Values of two databases never share keys: what counts is number and text.
    if (current->GetNumberValue() == number && TextForDefinition(definition, current->GetStringValue()) == text)
        return false;
    VAttrValAd wanted(*current);
    wanted.GetRow().numValue.Set(number, DBSTATUS_S_OK);
    wanted.GetRow().stringValue.Set(text, DBSTATUS_S_OK);
    auto* command = new VSgbAssignmentCommand<VAttrValAd>(*current, wanted, document, false);
    VValidationResultSet assigned;
    try {
        assigned = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    result.Append(assigned);
    doneCommands.AddCommand(*command);
    return false;
}

} // namespace

bool VSgbDatabaseDocument::IsAttrDefCompatible(
    const VAttrDefAd& other, const VAttrDefAd& own, VValidationResultSet& result) const
{
    bool compatible = other.GetAttrObjectType() == own.GetAttrObjectType() && other.GetValueType() == own.GetValueType();
    if (compatible && own.GetValueType() == AttrValueType_Enum)
        compatible = other.GetEnumValueList() == own.GetEnumValueList();
    if (!compatible)
        result.Add(VValidationResult(86));
    return compatible;
}

VValidationResultSet& VSgbDatabaseDocument::TakeOverAttributeValues(VValidationResultSet& result, VDataAdRoot& target,
    VDataAdRoot& source, int sourceObjectType, VSgbDoneCommands& doneCommands, VSgbDatabaseDocument& sourceDocument,
    VSgbDiffListViewImportHistory& history)
{
    result.Append(history.ImportMissingAttrDefs(sourceDocument, *this, doneCommands));
    std::vector<VAttrValAd*> values;
    std::vector<VAttrDefAd*> unset;
    sourceDocument.GetDatabase().CollectAttrValuesOfObject(
        sourceObjectType, *source.GetDbID(), values, unset, *source.GetOptID1(), *source.GetOptID2());
    for (VAttrValAd* value : values) {
        VAttrDefAd* own = CounterpartDefinition(*this, value->GetAttrDefAd(), result);
        if (own
            && TakeOverOneValue(*this, target, *own, value->GetNumberValue(),
                TextForDefinition(*own, value->GetStringValue()), doneCommands, result))
            return result;
    }
    for (VAttrDefAd* definition : unset) {
        VAttrDefAd* own = CounterpartDefinition(*this, *definition, result);
        if (own
            && TakeOverOneValue(*this, target, *own, definition->GetNumberValue(),
                TextForDefinition(*own, definition->GetDefaultString()), doneCommands, result))
            return result;
    }
    return result;
}

VValidationResultSet& VSgbDatabaseDocument::CopyDataAdDeep(
    VValidationResultSet& result, const VAttrDefAd& source, VAttrDefAd*& newObject, VSgbDoneCommands* doneCommands)
{
    const int code = CanModify();
    if (code >= 120) {
        TraceCommandResult(33164, code, "CanModify()", kTakeOverSource, 3200);
        result = VValidationResultSet(VValidationResult(code));
        return result;
    }
    newObject = nullptr;
    if (!doneCommands) {
        auto* own = new VSgbDoneCommands(TheCommandManager());
        own->RegisterWithManager();
        doneCommands = own;
    }
    VSgbCommand* command = NewCopyAttrDefCommand(*this, const_cast<VAttrDefAd&>(source));
    SgbAssert(command != nullptr, "copyCommand", kTakeOverSource, 3210);
    auto* copyCommand = static_cast<VSgbCopyAttrDefCommand*>(command);
    doneCommands->AddCommand(*copyCommand);
    result = copyCommand->Do(false);
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kTakeOverSource, 3220);
        return result;
    }
    newObject = copyCommand->GetNewObject();
    SgbAssert(newObject != nullptr, "newAttrDef", kTakeOverSource, 3230);
    VSgbDatabase& database = GetDatabase();
    std::vector<VAttrValAd*> carried;
    std::vector<VAttrDefAd*> unset;
    database.CollectAttrValuesOfObject(kAttrDefObjectType, *source.GetDbID(), carried, unset, NoKey(), NoKey());
    for (VAttrValAd* value : carried) {
        VAttrValAd* created = nullptr;
        result.Append(CreateDataAd(*newObject->GetDbID(), *value->GetAttrDefAd().GetDbID(), value->GetNumberValue(),
            value->GetStringValue(), created, NoKey(), NoKey(), doneCommands));
        if (result.Type() > 119 && created)
            result.Append(created->Validate(database));
    }
    return result;
}

} // namespace editor
