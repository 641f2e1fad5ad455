// Codes to texts and back, the choice lists and the plug-in's Tx-type mapping.
#include "editor/globals/code_texts.h"

#include "editor/globals/code_tables.h"
#include "editor/globals/database_facts.h"
#include "editor/globals/editor_context.h"
#include "editor/shell/output.h"

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace editor {
namespace {

// Answers both database questions with fixed values, so the choice lists can be checked without
// opening a database. The two flags are independent, which lets a test switch one rule at a time.
struct Facts final : VSgbDatabaseFacts
{
    Facts(bool canSave, bool relations)
        : mCanSave(canSave)
        , mRelations(relations)
    {
    }
    bool ProviderCanSave() const override { return mCanSave; }
    bool HasRelationAttributes() const override { return mRelations; }
    bool mCanSave;
    bool mRelations;
};

// A choice list holds pointers to texts. Copying the strings out makes the comparisons go by
// content and order, where comparing the lists themselves would compare addresses.
std::vector<std::string> textsOf(const VSgbChoiceList& list)
{
    std::vector<std::string> texts;
    for (const std::string* text : list)
        texts.push_back(*text);
    return texts;
}

// Sets the context's protocol and default message type for one test, and puts them back.
class Context : public ::testing::Test
{
protected:
    // The editor context outlives a single test, so a protocol, default message type or mapping
    // left behind would change the results of whichever test runs next. GoogleTest calls this
    // after each TEST_F of the fixture, also after one that failed.
    void TearDown() override
    {
        GetEditorContext().SetCurrentProtocol(-1);
        GetEditorContext().SetDefaultMessageType(0);
        GetEditorContext().SetTxTypeMapping(nullptr);
    }
};

// Codes without an entry do not share one fallback: byte order 7 reads as "Intel", access 4 as
// "unrestricted" and environment variable type -2 as "Integer", while attribute value type 6 and
// send type 6 give "Unspecified". A change to the lookup has to keep the fallback of each table.
TEST(CodeTexts, CodeToText)
{
    struct Case
    {
        const char* name;
        // The wrapper lets plain functions and lambdas stand in one table, whether they return a
        // string or a reference to one.
        std::function<std::string(int)> text;
        int code;
        const char* expected;
    };
    // Protocol codes 0 and 1 both read "CAN", so code to text cannot be reversed for 1: the
    // opposite direction answers 0 for "CAN".
    const Case cases[] = {
        { "attr value 5", GetAttrValueTypeText, 5, "File" },
        { "attr value 4", GetAttrValueTypeText, 4, "Hex" },
        { "attr value -1", GetAttrValueTypeText, -1, "Unspecified" },
        { "attr value 6", GetAttrValueTypeText, 6, "Unspecified" },
        { "byte order 1", GetByteOrderText, 1, "Motorola" },
        { "byte order 7", GetByteOrderText, 7, "Intel" },
        { "message -1", GetMessageTypeText, -1, "Unspecified" },
        { "message 8", GetMessageTypeText, 8, "Qb extended CAN" },
        { "message 16", GetMessageTypeText, 16, "ARINC429" },
        { "access 0", GetAccessTypeText, 0, "unrestricted" },
        { "access 3", GetAccessTypeText, 3, "ReadWrite" },
        { "access 4", GetAccessTypeText, 4, "unrestricted" },
        { "env var 3", GetEnvVarTypeText, 3, "Data" },
        { "env var -2", GetEnvVarTypeText, -2, "Integer" },
        { "signal group 3", GetSignalGroupTypeText, 3, "Multiplexed Signal Group" },
        { "signal group 4", GetSignalGroupTypeText, 4, "Unspecified" },
        { "protocol -1", GetNetworkProtocolText, -1, "Unspecified" },
        { "protocol 0", GetNetworkProtocolText, 0, "CAN" },
        { "protocol 1", GetNetworkProtocolText, 1, "CAN" },
        { "protocol 2", GetNetworkProtocolText, 2, "VAN" },
        { "protocol 10", GetNetworkProtocolText, 10, "CAN FD" },
        { "protocol 11", GetNetworkProtocolText, 11, "ARINC429" },
        { "send 5", GetSendTypeText, 5, "CyclicIfActiveAndSpontaneous" },
        { "send 6", GetSendTypeText, 6, "Unspecified" },
        { "value 6", GetSignalValueTypeText, 6, "BCD" },
        { "value 7", GetSignalValueTypeText, 7, "Unicode" },
        { "value 10", GetSignalValueTypeText, 10, "BCD Unsigned" },
        { "value 11", GetSignalValueTypeText, 11, "Unspecified" },
        { "object 44", [](int c) { return GetObjectTypeText(c); }, 44, "Mapped Rx/Tx Signal" },
        { "object -1", [](int c) { return GetObjectTypeText(c); }, -1, "Unspecified" },
        { "object 20", [](int c) { return GetObjectTypeText(c); }, 20, "Environmental Variable" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text(c.code), c.expected) << c.name;
}

// Codes without a text must give the fallback and also leave a trace line, which the test catches
// by putting its own sink in place of the debug output.
TEST(CodeTexts, ObjectTypeWithoutTextTracesAndFallsBack)
{
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be replaced before the vector
    // goes out of scope.
    const DebugOutputSink old = SetDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    // 36 to 38 are gaps between codes that do have texts (35 and 43 are in use), while -2 and 45
    // lie beyond the two ends, -1 and 44. Both kinds must take the same fallback.
    for (int code : { 36, 37, 38, -2, 45, kNoCode })
        EXPECT_EQ(GetObjectTypeText(code), "Unspecified") << code;
    // A code with a text adds no trace line, which is why the count below stays at the six codes
    // of the loop.
    EXPECT_EQ(GetObjectTypeText(43), "Rx-Node");
    // The old sink goes back before the ASSERT below, because a failing ASSERT leaves the function
    // at once and would skip the restore.
    SetDebugOutputSink(old);
    // ASSERT rather than EXPECT, since the next check indexes the vector and needs the lines to be
    // there.
    ASSERT_EQ(lines.size(), 6u);
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test. The rest of the line, from the file name on, is left open. Index 1 is the second code
    // of the loop, 37.
    EXPECT_EQ(lines[1].rfind("ERROR: Invalid value = 37 received from 'type' in file '", 0), 0u) << lines[1];
    // The same table entry each time.
    EXPECT_EQ(&GetObjectTypeText(8), &GetObjectTypeText(8));
}

// Two rules differ between the tables. Object types compare with case, so "vehicle" is unknown,
// whereas protocols ignore it and "cAn Fd" gives 10. An unknown text gives 0 for byte order,
// access, environment variable and send types, but -1 for object, message and protocol types. For
// send types "Unspecified" is itself code 0, not -1.
TEST(CodeTexts, TextToCode)
{
    struct Case
    {
        const char* name;
        std::function<int(std::string_view)> code;
        const char* text;
        int expected;
    };
    const Case cases[] = {
        { "object Unspecified", GetObjectTypeFromText, "Unspecified", -1 },
        { "object empty", GetObjectTypeFromText, "", -1 },
        { "object Mapped", GetObjectTypeFromText, "Mapped Rx/Tx Signal", 44 },
        { "object Vehicle", GetObjectTypeFromText, "Vehicle", 0 },
        { "object Node - Tx Message", GetObjectTypeFromText, "Node - Tx Message", 35 },
        { "object case", GetObjectTypeFromText, "vehicle", -1 },
        { "attr File", GetAttrValueTypeFromText, "File", 5 },
        { "attr Unspecified", GetAttrValueTypeFromText, "Unspecified", -1 },
        { "byte Motorola", GetByteOrderFromText, "Motorola", 1 },
        { "byte unknown", GetByteOrderFromText, "Big", 0 },
        { "message Unspecified", GetMessageTypeFromText, "Unspecified", -1 },
        { "message J1939 PG", GetMessageTypeFromText, "J1939 PG", 3 },
        { "message ARINC429", GetMessageTypeFromText, "ARINC429", 16 },
        { "message unknown", GetMessageTypeFromText, "CAN", -1 },
        { "access ReadWrite", GetAccessTypeFromText, "ReadWrite", 3 },
        { "access unknown", GetAccessTypeFromText, "read", 0 },
        { "env var Data", GetEnvVarTypeFromText, "Data", 3 },
        { "env var unknown", GetEnvVarTypeFromText, "Text", 0 },
        { "group Variant", GetSignalGroupTypeFromText, "Variant Group", 1 },
        { "group Unspecified", GetSignalGroupTypeFromText, "Unspecified", -1 },
        { "protocol CAN", GetNetworkProtocolFromText, "CAN", 0 },
        { "protocol CAN FD", GetNetworkProtocolFromText, "CAN FD", 10 },
        { "protocol can fd", GetNetworkProtocolFromText, "can fd", 10 },
        { "protocol cAn Fd", GetNetworkProtocolFromText, "cAn Fd", 10 },
        { "protocol ARINC429", GetNetworkProtocolFromText, "arinc429", 11 },
        { "protocol unspecified", GetNetworkProtocolFromText, "UNSPECIFIED", -1 },
        { "protocol unknown", GetNetworkProtocolFromText, "CAN2", -1 },
        { "send Unspecified", GetSendTypeFromText, "Unspecified", 0 },
        { "send unknown", GetSendTypeFromText, "Sometimes", 0 },
        { "send Cyclic", GetSendTypeFromText, "Cyclic", 1 },
        { "send last", GetSendTypeFromText, "CyclicIfActiveAndSpontaneous", 5 },
        { "value Unicode", GetSignalValueTypeFromText, "Unicode", 7 },
        { "value BCD", GetSignalValueTypeFromText, "BCD", 6 },
        { "value Unspecified", GetSignalValueTypeFromText, "Unspecified", -1 },
    };
    // The case name is printed on failure, because the two numbers alone would not tell which
    // table went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(c.code(c.text), c.expected) << c.name;
}

TEST(CodeTexts, FixedChoiceLists)
{
    EXPECT_EQ(GetMessageTypes().size(), 18u);
    EXPECT_EQ(*GetMessageTypes().front(), "Unspecified");
    EXPECT_EQ(textsOf(GetByteOrders()), (std::vector<std::string> { "Intel", "Motorola" }));
    EXPECT_EQ(textsOf(GetAccessTypes()),
        (std::vector<std::string> { "unrestricted", "Read", "Write", "ReadWrite" }));
    EXPECT_EQ(textsOf(GetEnvVarTypes()), (std::vector<std::string> { "Integer", "Float", "String", "Data" }));
    EXPECT_EQ(GetNetworkProtocols().size(), 12u);
    // The argument does not change the list. The vectors are compared pointer by pointer, so both
    // calls must also refer to the same table entries.
    EXPECT_EQ(GetNetworkProtocols(7), GetNetworkProtocols());
    EXPECT_EQ(*GetSendTypes().front(), "Unspecified");
    EXPECT_EQ(GetSendTypes().size(), 6u);
    // Entries point into the tables.
    EXPECT_EQ(GetByteOrders()[1], &CodeTableTexts(CodeTable::ByteOrder)[1]);
}

// Two facts steer the lists. A provider that can save loses "File", "Vehicle" and "Control Unit
// (ECU)", and missing relation attributes remove the types that join two objects, such as "Node -
// Tx Message".
TEST(CodeTexts, AttributeChoicesFollowTheDatabase)
{
    const Facts dbc(true, true);
    const Facts jet(false, true);
    const Facts jetWithoutRelations(false, false);
    const std::vector<std::string> five = { "Integer", "Float", "String", "Enumeration", "Hex" };
    EXPECT_EQ(textsOf(GetAttrValueTypes(dbc)), five);
    std::vector<std::string> six = five;
    six.push_back("File");
    EXPECT_EQ(textsOf(GetAttrValueTypes(jet)), six);

    EXPECT_EQ(textsOf(GetAttrDefObjectTypes(dbc)),
        (std::vector<std::string> { "Network", "Node", "Message", "Signal", "Environmental Variable",
            "Control Unit - Env. Variable", "Node - Tx Message", "Node - Mapped Rx Signal" }));
    EXPECT_EQ(textsOf(GetAttrDefObjectTypes(jetWithoutRelations)),
        (std::vector<std::string> { "Vehicle", "Network", "Control Unit (ECU)", "Node", "Message", "Signal",
            "Environmental Variable" }));
    // The sum names the groups: 5 types offered for each of the three databases, 2 more when the
    // provider cannot save, and 7 plus 3 relation types. The 3 are those a saving provider also
    // offers, so its list has 5 + 3 = 8 entries, and the one without relations has 5 + 2 = 7.
    EXPECT_EQ(GetAttrDefObjectTypes(jet).size(), 5u + 2u + 7u + 3u);

    struct Case
    {
        int type;
        bool dbc, jet, jetWithoutRelations;
    };
    // Type 13 needs relations and a provider that cannot save, type 21 needs relations alone.
    // Having a text is not enough to qualify: 44 reads "Mapped Rx/Tx Signal" and is still refused
    // everywhere, just like -1 and 36, which read "Unspecified".
    const Case cases[] = { { 2, true, true, true }, { 0, false, true, true }, { 13, false, true, false },
        { 21, true, true, false }, { -1, false, false, false }, { 44, false, false, false },
        { 36, false, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(IsAttrDefObjectType(c.type, dbc), c.dbc);
        EXPECT_EQ(IsAttrDefObjectType(c.type, jet), c.jet);
        EXPECT_EQ(IsAttrDefObjectType(c.type, jetWithoutRelations), c.jetWithoutRelations);
    }
}

// The selectable types depend on the message's present type, its protocol name, the current
// protocol and the default type. The last two come from the editor context and not from the
// arguments, hence the fixture.
TEST_F(Context, SelectableMessageTypes)
{
    struct Case
    {
        int type;
        int protocol;
        int defaultType;
        const char* protocolName;
        std::vector<int> expected; // message type codes; {99} means all of them
    };
    // A few rows show how the inputs combine. Type 0 under protocol 10 brings in 14 and 15, and
    // the name "J1939" adds 9. Under protocol 0 a default of 8 gives type 0 the choices 0 and 8,
    // and a default of 15 gives 0, 1, 14 and 15. Type 12 offers 11 and 12 without 0, and type 6
    // offers itself alone. Types 17 and -1 get the full list.
    const Case cases[] = {
        { 0, 10, 0, "J1939", { 0, 1, 9, 14, 15 } },
        { 1, 10, 0, "CAN", { 0, 1, 14, 15 } },
        { 0, 0, 8, "CAN", { 0, 8 } },
        { 0, 0, 3, "J1939", { 0, 3 } },
        { 1, 0, 9, "", { 0, 1, 9 } },
        { 0, 0, 15, "", { 0, 1, 14, 15 } },
        { 0, 0, 2, "", { 0, 1 } },
        { 3, 10, 0, "", { 0, 3 } },
        { 8, 0, 0, "", { 0, 8 } },
        { 9, 10, 0, "", { 0, 1, 9, 14, 15 } },
        { 9, 0, 0, "", { 0, 1, 9 } },
        { 12, 0, 0, "", { 11, 12 } },
        { 14, 10, 0, "J1939", { 0, 1, 9, 14, 15 } },
        { 15, 10, 0, "j1939", { 0, 1, 14, 15 } },
        { 6, 5, 0, "", { 6 } },
        { 16, 11, 0, "", { 16 } },
        { 17, 0, 0, "", { 99 } },
        { -1, 0, 0, "", { 99 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " protocol " << c.protocol << " default "
                                        << c.defaultType << " name " << c.protocolName);
        // Both context values are set anew for each case, so no row depends on what the row before
        // it left.
        GetEditorContext().SetCurrentProtocol(c.protocol);
        SetDefaultMessageType(c.defaultType);
        std::vector<std::string> expected;
        // 99 is a marker of this table and must not reach GetMessageTypeText as a code, so it is
        // replaced by the full list first.
        if (c.expected == std::vector<int> { 99 }) {
            expected = textsOf(GetMessageTypes());
        } else {
            for (int code : c.expected)
                expected.push_back(GetMessageTypeText(code));
        }
        // The texts are compared in sequence, so the order of the choices is part of what is
        // checked, not just the set.
        EXPECT_EQ(textsOf(GetSelectableMessageTypes({ c.type, c.protocolName })), expected);
    }
}

// Protocol 11 drops the two IEEE types and puts "BCD Signed" and "BCD Unsigned" at the end. A
// nonzero extended value, 1 or 2 here, adds five types from "Boolean" to "Packet", which stand
// before those two. Both protocols thus go from 4 entries to 9.
TEST_F(Context, SelectableSignalValueTypes)
{
    struct Case
    {
        int protocol;
        int extended;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { 0, 0, { "Signed", "Unsigned", "IEEE Float", "IEEE Double" } },
        { 0, 1,
            { "Signed", "Unsigned", "IEEE Float", "IEEE Double", "Boolean", "Ascii", "Unicode", "BCD",
                "Packet" } },
        { 11, 0, { "Signed", "Unsigned", "BCD Signed", "BCD Unsigned" } },
        { 11, 2,
            { "Signed", "Unsigned", "Boolean", "Ascii", "Unicode", "BCD", "Packet", "BCD Signed",
                "BCD Unsigned" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "protocol " << c.protocol << " extended " << c.extended);
        GetEditorContext().SetCurrentProtocol(c.protocol);
        EXPECT_EQ(textsOf(GetSelectableSignalValueTypes(c.extended)), c.expected);
    }
}

TEST(CodeTexts, MessageTypeClassesAndAttributeNames)
{
    // The range runs from the unspecified code -1 to 17, one past 16, the last code with a text
    // above, so the classifications are also checked where no type is defined.
    for (int type = -1; type <= 17; ++type) {
        SCOPED_TRACE(type);
        // 14 and 15 are both CAN FD types, but of the two only 15 counts as extended in the check
        // below.
        EXPECT_EQ(IsCanFdMessageType(type), type == 14 || type == 15);
        EXPECT_EQ(IsExtendedIdMessageType(type),
            type == 1 || type == 3 || type == 5 || type == 8 || type == 9 || type == 15);
        // Three types reduce to another one: 9 to 3, 11 to 0 and 12 to 1. Everything else in the
        // range, -1 and 17 included, comes back unchanged.
        EXPECT_EQ(GetBaseMessageType(type), type == 9 ? 3 : type == 11 ? 0 : type == 12 ? 1 : type);
    }
    EXPECT_EQ(GetFrameFormatAttrName(), "VFrameFormat");
    EXPECT_EQ(GetPrioAttrName(), "Prio");
    EXPECT_EQ(GetJ1939PgAppearanceAttrName(), "J1939PgAppearanceOnBus");
}

// A plug-in's mapping: names "IL-<n>" and fails for negative codes.
struct Mapping final : platform::com::NoMemberDispatch<IMappingTxType>
{
    // Starts at 1 for the test's own hold on the object, so a further reference taken by the
    // context shows up as 2.
    long count = 1;
    platform::com::HRESULT QueryInterface(platform::com::REFIID iid, void** object) override
    {
        if (iid == platform::com::IID_IUnknown || iid == platform::com::IDispatch::iid
            || iid == IMappingTxType::iid) {
            *object = static_cast<IMappingTxType*>(this);
            // By COM rules a pointer handed out through QueryInterface carries its own reference,
            // which the receiver releases.
            AddRef();
            return platform::com::S_OK;
        }
        *object = nullptr;
        // The out pointer was set to null first, as COM requires when an interface is refused.
        return platform::com::E_NOINTERFACE;
    }
    platform::com::ULONG AddRef() override { return ++count; }
    // Reaching 0 does not delete anything: the object lives on the test's stack and the count
    // serves for checking alone.
    platform::com::ULONG Release() override { return --count; }
    platform::com::HRESULT GetTxTypeName(platform::com::BSTR* name, platform::com::LONG index) override
    {
        // Fails without touching the name, so a caller has to look at the result before using the
        // string.
        if (index < 0)
            return platform::com::E_INVALIDARG;
        *name = platform::com::SysAllocString(platform::com::Utf16FromUtf8("IL-" + std::to_string(index)));
        // The string was allocated here for the caller, who under the COM rules for out parameters
        // has to free it.
        return platform::com::S_OK;
    }
    // Succeeds for each name with index -1. The test below goes from code to text and does not
    // depend on this direction.
    platform::com::HRESULT GetTxTypeIndex(platform::com::BSTR, platform::com::LONG* index) override
    {
        *index = -1;
        return platform::com::S_OK;
    }
};

TEST_F(Context, TxTypeTextWithAndWithoutMapping)
{
    // Without a mapping, codes outside the built-in names read "<n.a.>". The list takes in both
    // neighbours of known codes, 6 after 5 and 254 before 255, as well as a negative one.
    const std::pair<int, const char*> own[] = { { 0, "<n.a.>" }, { 1, "Undefined" }, { 5, "Direct" },
        { 6, "<n.a.>" }, { 255, "No OEM IL support" }, { -1, "<n.a.>" }, { 254, "<n.a.>" } };
    for (const auto& [code, text] : own)
        EXPECT_EQ(GetTxTypeText(code), text) << code;

    Mapping mapping;
    GetEditorContext().SetTxTypeMapping(&mapping);
    // The context must hold a reference of its own for as long as it keeps the pointer.
    EXPECT_EQ(mapping.count, 2);
    EXPECT_EQ(GetTxTypeText(6), "IL-6");
    // 255 has a built-in text too, so this shows that a mapping takes precedence and does not
    // merely fill gaps.
    EXPECT_EQ(GetTxTypeText(255), "IL-255");
    // A failing HRESULT from the plug-in must come out as an exception carrying the same code, not
    // turn into the "<n.a.>" text. FAIL is reached when nothing was thrown.
    try {
        GetTxTypeText(-3);
        FAIL() << "no exception";
    } catch (const platform::com::ComError& e) {
        EXPECT_EQ(e.Error(), platform::com::E_INVALIDARG);
    }
    GetEditorContext().SetTxTypeMapping(nullptr);
    // Taking the mapping away has to give the reference back. It also has to happen before the
    // local object goes out of scope, since the context would otherwise keep a pointer to it.
    EXPECT_EQ(mapping.count, 1);
    // The same code that read "IL-6" falls back to the built-in answer, so no plug-in text is kept
    // after the mapping is gone.
    EXPECT_EQ(GetTxTypeText(6), "<n.a.>");
}

} // namespace
} // namespace editor
