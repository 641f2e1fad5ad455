#include "editor/globals/code_texts.h"

#include "editor/globals/code_tables.h"
#include "editor/globals/database_facts.h"
#include "editor/globals/editor_context.h"
#include "editor/shell/output.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"

#include <algorithm>

namespace editor {

namespace {

constexpr char kSourcePath[] = "editor/globals/code_texts.cpp";

const std::vector<std::string>& texts(CodeTable table)
{
    return CodeTableTexts(table);
}

const std::string& slotText(CodeTable table, std::size_t slot)
{
    return texts(table)[slot];
}

// The slot holding a code, or the fallback slot.
std::size_t slotOfCode(CodeTable table, int code, std::size_t fallback)
{
    const std::span<const CodeSlot> slots = CodeTableSlots(table);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].code == code)
            return i;
    }
    return fallback;
}

// The code of the first slot in [first, last) whose text equals text; notFound otherwise.
int codeOfText(CodeTable table, std::string_view text, std::size_t first, std::size_t last, int notFound)
{
    const std::span<const CodeSlot> slots = CodeTableSlots(table);
    for (std::size_t i = first; i < last; ++i) {
        if (texts(table)[i] == text)
            return slots[i].code;
    }
    return notFound;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

VSgbChoiceList allOf(CodeTable table)
{
    VSgbChoiceList list;
    for (const std::string& text : texts(table))
        list.push_back(&text);
    return list;
}

VSgbChoiceList messageTypes(std::initializer_list<int> codes)
{
    VSgbChoiceList list;
    for (int code : codes)
        list.push_back(&slotText(CodeTable::MessageType, static_cast<std::size_t>(code + 1)));
    return list;
}

} // namespace

const std::string& GetObjectTypeText(int type)
{
    const std::span<const CodeSlot> slots = CodeTableSlots(CodeTable::ObjectType);
    for (std::size_t i = 0; i + 1 < slots.size(); ++i) {
        if (slots[i].code == type)
            return slotText(CodeTable::ObjectType, i);
    }
    OutputDebugText(FormatMessageText(VResString(33167).str(), { type, "type", kSourcePath, __LINE__ }));
    return slotText(CodeTable::ObjectType, 0);
}

std::string GetAttrValueTypeText(int type)
{
    return slotText(CodeTable::AttrValueType, slotOfCode(CodeTable::AttrValueType, type, 0));
}

std::string GetByteOrderText(int order)
{
    return slotText(CodeTable::ByteOrder, order == 1 ? 1 : 0);
}

std::string GetMessageTypeText(int type)
{
    return slotText(CodeTable::MessageType, slotOfCode(CodeTable::MessageType, type, 0));
}

std::string GetAccessTypeText(int access)
{
    return slotText(CodeTable::AccessType, slotOfCode(CodeTable::AccessType, access, 0));
}

std::string GetEnvVarTypeText(int type)
{
    return slotText(CodeTable::EnvVarType, slotOfCode(CodeTable::EnvVarType, type, 0));
}

std::string GetSignalGroupTypeText(int type)
{
    return slotText(CodeTable::SignalGroupType, slotOfCode(CodeTable::SignalGroupType, type, 0));
}

std::string GetNetworkProtocolText(int protocol)
{
    // Codes 0 and 1 share the slot of "CAN".
    return slotText(
        CodeTable::NetworkProtocol, slotOfCode(CodeTable::NetworkProtocol, protocol == 1 ? 0 : protocol, 0));
}

std::string GetSendTypeText(int type)
{
    return slotText(CodeTable::SendType, slotOfCode(CodeTable::SendType, type, 0));
}

std::string GetSignalValueTypeText(int type)
{
    return slotText(CodeTable::SignalValueType, slotOfCode(CodeTable::SignalValueType, type, 0));
}

std::string GetTxTypeText(int type)
{
    if (IMappingTxType* mapping = GetEditorContext().GetTxTypeMapping()) {
        platform::com::BSTR text = nullptr;
        const platform::com::HRESULT hr = mapping->GetTxTypeName(&text, type);
        if (platform::com::FAILED(hr)) {
            platform::com::SysFreeString(text);
            platform::com::IssueComError(hr, mapping, IMappingTxType::iid);
        }
        std::string result = platform::com::Utf8FromUtf16(platform::com::bstrView(text));
        platform::com::SysFreeString(text);
        return result;
    }
    return slotText(CodeTable::ILSendType, slotOfCode(CodeTable::ILSendType, type, 0));
}

int GetObjectTypeFromText(std::string_view text)
{
    // "Unspecified" and the empty last slot are not matched.
    return codeOfText(CodeTable::ObjectType, text, 1, kObjectTypeCount - 1, -1);
}

int GetAttrValueTypeFromText(std::string_view text)
{
    return codeOfText(CodeTable::AttrValueType, text, 1, kAttrValueTypeCount, -1);
}

int GetByteOrderFromText(std::string_view text)
{
    return text == slotText(CodeTable::ByteOrder, 1) ? 1 : 0;
}

int GetMessageTypeFromText(std::string_view text)
{
    for (int type = -1; type <= 16; ++type) {
        if (GetMessageTypeText(type) == text)
            return type;
    }
    return -1;
}

int GetAccessTypeFromText(std::string_view text)
{
    return codeOfText(CodeTable::AccessType, text, 0, kAccessTypeCount, 0);
}

int GetEnvVarTypeFromText(std::string_view text)
{
    return codeOfText(CodeTable::EnvVarType, text, 0, kEnvVarTypeCount, 0);
}

int GetSignalGroupTypeFromText(std::string_view text)
{
    return codeOfText(CodeTable::SignalGroupType, text, 1, kSignalGroupTypeCount, -1);
}

int GetNetworkProtocolFromText(std::string_view text)
{
    const std::span<const CodeSlot> slots = CodeTableSlots(CodeTable::NetworkProtocol);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (equalNoCase(slotText(CodeTable::NetworkProtocol, i), text))
            return slots[i].code;
    }
    return -1;
}

int GetSendTypeFromText(std::string_view text)
{
    for (int slot = kSendTypeCount - 1; slot >= 0; --slot) {
        if (slotText(CodeTable::SendType, static_cast<std::size_t>(slot)) == text)
            return slot;
    }
    return 0;
}

int GetSignalValueTypeFromText(std::string_view text)
{
    return codeOfText(CodeTable::SignalValueType, text, 1, kSignalValueTypeCount, -1);
}

VSgbChoiceList GetMessageTypes()
{
    return allOf(CodeTable::MessageType);
}

VSgbChoiceList GetByteOrders()
{
    return allOf(CodeTable::ByteOrder);
}

VSgbChoiceList GetAccessTypes()
{
    return allOf(CodeTable::AccessType);
}

VSgbChoiceList GetEnvVarTypes()
{
    return allOf(CodeTable::EnvVarType);
}

VSgbChoiceList GetNetworkProtocols()
{
    return allOf(CodeTable::NetworkProtocol);
}

VSgbChoiceList GetNetworkProtocols(int)
{
    return GetNetworkProtocols();
}

VSgbChoiceList GetSendTypes()
{
    return allOf(CodeTable::SendType);
}

VSgbChoiceList GetAttrValueTypes(const VSgbDatabaseFacts& database)
{
    VSgbChoiceList list;
    for (std::size_t slot = 1; slot <= 5; ++slot)
        list.push_back(&slotText(CodeTable::AttrValueType, slot));
    if (!database.ProviderCanSave())
        list.push_back(&slotText(CodeTable::AttrValueType, 6));
    return list;
}

bool IsAttrDefObjectType(int type, const VSgbDatabaseFacts& database)
{
    switch (type) {
    case 2:
    case 6:
    case 8:
    case 10:
    case 20:
        return true;
    case 0:
    case 4:
        return !database.ProviderCanSave();
    case 1:
    case 3:
    case 5:
    case 9:
    case 13:
    case 33:
    case 34:
        return database.HasRelationAttributes() && !database.ProviderCanSave();
    case 7:
    case 21:
    case 35:
        return database.HasRelationAttributes();
    default:
        return false;
    }
}

VSgbChoiceList GetAttrDefObjectTypes(const VSgbDatabaseFacts& database)
{
    VSgbChoiceList list;
    for (const std::string& text : texts(CodeTable::ObjectType)) {
        if (IsAttrDefObjectType(GetObjectTypeFromText(text), database))
            list.push_back(&text);
    }
    return list;
}

VSgbChoiceList GetSelectableMessageTypes(VSgbMessageTypeChoice choice)
{
    const int t = choice.messageType;
    const int p = GetCurrentProtocol();
    const int m = GetDefaultMessageType();
    const bool j1939 = choice.protocolName == "J1939";
    constexpr int canFd = 10;

    switch (t) {
    case 0:
    case 1:
        if (p == canFd)
            return j1939 ? messageTypes({ 0, 1, 9, 14, 15 }) : messageTypes({ 0, 1, 14, 15 });
        switch (m) {
        case 3:
            return messageTypes({ 0, 3 });
        case 8:
            return messageTypes({ 0, 8 });
        case 9:
            return messageTypes({ 0, 1, 9 });
        case 15:
            return messageTypes({ 0, 1, 14, 15 });
        default:
            return messageTypes({ 0, 1 });
        }
    case 3:
        return messageTypes({ 0, 3 });
    case 8:
        return messageTypes({ 0, 8 });
    case 9:
        return p == canFd ? messageTypes({ 0, 1, 9, 14, 15 }) : messageTypes({ 0, 1, 9 });
    case 11:
    case 12:
        return messageTypes({ 11, 12 });
    case 14:
    case 15:
        return j1939 ? messageTypes({ 0, 1, 9, 14, 15 }) : messageTypes({ 0, 1, 14, 15 });
    case 2:
    case 4:
    case 5:
    case 6:
    case 7:
    case 10:
    case 13:
    case 16:
        return messageTypes({ t });
    default:
        return GetMessageTypes();
    }
}

VSgbChoiceList GetSelectableSignalValueTypes(const int& extendedAllowed)
{
    constexpr int arinc429 = 11;
    const int p = GetCurrentProtocol();
    VSgbChoiceList list;
    for (std::size_t slot = 1; slot < kSignalValueTypeCount; ++slot) {
        bool offered = false;
        if (slot <= 2)
            offered = true;
        else if (slot <= 4)
            offered = p != arinc429;
        else if (slot <= 9)
            offered = extendedAllowed != 0;
        else
            offered = p == arinc429;
        if (offered)
            list.push_back(&slotText(CodeTable::SignalValueType, slot));
    }
    return list;
}

bool IsCanFdMessageType(int type)
{
    return type == 14 || type == 15;
}

bool IsExtendedIdMessageType(int type)
{
    switch (type) {
    case 1:
    case 3:
    case 5:
    case 8:
    case 9:
    case 15:
        return true;
    default:
        return false;
    }
}

int GetBaseMessageType(int type)
{
    switch (type) {
    case 9:
        return 3;
    case 11:
        return 0;
    case 12:
        return 1;
    default:
        return type;
    }
}

std::string GetFrameFormatAttrName()
{
    return "VFrameFormat";
}

std::string GetPrioAttrName()
{
    return "Prio";
}

std::string GetJ1939PgAppearanceAttrName()
{
    return "J1939PgAppearanceOnBus";
}

} // namespace editor
