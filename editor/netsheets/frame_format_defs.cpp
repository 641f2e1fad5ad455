#include "editor/netsheets/frame_format_defs.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/document/sgb_document.h"
#include "editor/commands/command.h"

#include <vector>

namespace editor {

namespace {

constexpr char kFrameFormatSource[] = "Dialogs\\SgbNetworkSheet";
constexpr int kMessageObject = 8;

std::string joinEnumValues(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) {
        if (!text.empty())
            text += "\r\n";
        text += value;
    }
    return text;
}

// A new message enumeration of the name, values and default, created and assigned into the list.
VValidationResultSet createMessageEnum(VSgbDatabaseDocument& document, VSgbDoneCommands& done,
    const std::string& name, const std::vector<std::string>& values, const std::string& defaultValue,
    const char* createText, const char* assignText, VAttrDefAd** made)
{
    VAttrDefAd* empty = nullptr;
    VValidationResultSet result = document.CreateDataAd(empty, &done);
    if (result.Type() >= 120 || !empty) {
        if (result.Type() > 243)
            TraceCommandResult(33163, result.Type(), createText, kFrameFormatSource, 400);
        return result;
    }
    VAttrDefAd copy(*empty);
    copy.SetName(name);
    copy.SetObjectType(kMessageObject);
    copy.SetValueType(AttrValueType_Enum);
    copy.SetMinMax(0, 0);
    copy.SetEnumValues(joinEnumValues(values));
    copy.SetValue(defaultValue);
    VValidationResultSet assigned = document.AssignObject(*empty, copy, &done);
    if (assigned.Type() >= 120) {
        if (assigned.Type() > 243)
            TraceCommandResult(33164, assigned.Type(), assignText, kFrameFormatSource, 420);
        return assigned;
    }
    if (made)
        *made = empty;
    return VValidationResultSet();
}

// The message setter keeps a value only where the database makes one: a message without its own value
// gets one from the document, so that it keeps its format against the definition's default.
void giveOwnFrameFormat(VSgbDatabaseDocument& document, VMessageAd& copy, int format)
{
    VAttrDefAd* definition = document.GetDatabase().FindAttrDefByNameAndType(kMessageObject, "VFrameFormat", AttrValueType_Enum);
    VSgbAttribute* attribute = definition ? copy.FindAttribute(*definition) : nullptr;
    if (!attribute || attribute->GetAttrValAd())
        return;
    const int number = format == 9 ? 3 : format == 11 ? 0 : format == 12 ? 1 : format;
    if (number == definition->GetNumberValue())
        return;
    VAttrValAd* created = nullptr;
    document.NewAttrValAd(*copy.GetDbID(), *definition->GetDbID(), created, *copy.GetOptID1(), *copy.GetOptID2());
    if (!created)
        return;
    created->SetNumberValue(number);
    attribute->SetAttrValAd(created);
}

} // namespace

std::vector<std::string> WantedFrameFormatValues(bool j1939)
{
    std::vector<std::string> values(16, "reserved");
    values[0] = "StandardCAN";
    values[1] = "ExtendedCAN";
    if (j1939)
        values[3] = "J1939PG";
    values[14] = "StandardCAN_FD";
    values[15] = "ExtendedCAN_FD";
    return values;
}

VValidationResultSet EnsureFrameFormatAttrDef(
    VSgbDatabaseDocument& document, VAttrDefAd* definition, VSgbDoneCommands& done, bool j1939)
{
    const std::vector<std::string> wanted = WantedFrameFormatValues(j1939);
    const std::string wantedDefault = j1939 ? "J1939PG" : "ExtendedCAN_FD";
    if (definition) {
        const std::vector<std::string> own = definition->GetEnumValueList();
        for (std::size_t index : { 0u, 1u, 3u, 14u, 15u }) {
            if (index == 3 && !j1939)
                continue;
            if (index < own.size() && own[index] != wanted[index]) {
                VValidationResult differs(53);
                differs.AddParam(definition->GetName());
                return VValidationResultSet(differs);
            }
        }
        if (own.size() > 15)
            return VValidationResultSet();
        std::vector<std::string> values = wanted;
        for (std::size_t index = 0; index < own.size(); ++index)
            values[index] = own[index];
        VAttrDefAd copy(*definition);
        copy.SetValueType(AttrValueType_Enum);
        copy.SetEnumValues(joinEnumValues(values));
        copy.SetValue(wantedDefault);
        VValidationResultSet result = document.AssignObject(*definition, copy, &done);
        if (result.Type() >= 120) {
            if (result.Type() > 243)
                TraceCommandResult(33164, result.Type(),
                    "GetDocument().AssignObject((*pFrameTypeAttrDef), newFrameTypeAttrDef, doneCommands)",
                    kFrameFormatSource, 380);
            return result;
        }
        return VValidationResultSet();
    }
    VValidationResultSet result = createMessageEnum(document, done, "VFrameFormat", wanted, wantedDefault,
        "GetDocument().CreateDataAd( pEmptyFrameTypeAttrDef, doneCommands )",
        "GetDocument().AssignObject((*pEmptyFrameTypeAttrDef), newFrameTypeAttrDef, doneCommands)", nullptr);
    if (result.Type() >= 120)
        return result;
    document.UpdateHiddenColumns();
    if (j1939)
        return result;
    // The new definition's default would turn every message into an extended CAN FD frame: each
    // message keeps the format it has.
    std::vector<VMessageAd*> messages;
    for (VMessageAd* message : document.GetDatabase().GetMessageList())
        messages.push_back(message);
    for (VMessageAd* message : messages) {
        VMessageAd copy(*message);
        const int format = message->GetIdFormat();
        const VValidationResult set = copy.SetIdFormat(format);
        if (set.Code() >= 120) {
            TraceCommandResult(33159, set.Code(), "newMessage.SetFrameformat(pNextMsg->GetFrameformat())",
                kFrameFormatSource, 450);
            return VValidationResultSet(set);
        }
        giveOwnFrameFormat(document, copy, format);
        VValidationResultSet assigned = document.AssignObject(*message, copy, &done);
        if (assigned.Type() >= 120) {
            if (assigned.Type() > 243)
                TraceCommandResult(33164, assigned.Type(), "GetDocument().AssignObject(*pNextMsg, newMessage, doneCommands)",
                    kFrameFormatSource, 460);
            return assigned;
        }
    }
    return VValidationResultSet();
}

VValidationResultSet EnsureJ1939AppearanceAttrDef(VSgbDatabaseDocument& document, VSgbDoneCommands& done)
{
    if (document.GetDatabase().FindAttrDefByNameAndType(kMessageObject, "J1939PgAppearanceOnBus", AttrValueType_Enum))
        return VValidationResultSet();
    return createMessageEnum(document, done, "J1939PgAppearanceOnBus", { "Default", "CAN_Extended", "CANFD_Extended" },
        "Default", "GetDocument().CreateDataAd(pEmptyAttrDef, doneCommands)",
        "GetDocument().AssignObject((*pEmptyAttrDef), newAttrDef, doneCommands)", nullptr);
}

VValidationResultSet EnsureCanFdDefinitions(
    VSgbDatabaseDocument& document, int oldProtocol, int newProtocol, bool j1939, VSgbDoneCommands& done)
{
    VValidationResultSet result;
    if (oldProtocol == 10 || newProtocol != 10)
        return result;
    VAttrDefAd* frameFormat
        = document.GetDatabase().FindAttrDefByNameAndType(kMessageObject, "VFrameFormat", AttrValueType_Enum);
    result.Append(EnsureFrameFormatAttrDef(document, frameFormat, done, j1939));
    if (j1939)
        result.Append(EnsureJ1939AppearanceAttrDef(document, done));
    return result;
}

} // namespace editor
