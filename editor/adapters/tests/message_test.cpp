// Message adapters: identifier and DLC checks by format, new messages by protocol kind, uniqueness of
// full identifiers, NM messages and the questions to the plug-ins in attribute mode.
#include "adapter_test_support.h"

#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/sigbase_automation.h"

#include "platform/com/variant.h"

#include <functional>
#include <map>
#include <set>

namespace editor::testing {
namespace {

using platform::com::ComPtr;

class Messages : public AdapterTest
{
};

TEST_F(Messages, IdentifierAndDlcChecks)
{
    Open("");
    struct IdCase
    {
        std::int32_t id;
        int format;
        int code;
    };
    const IdCase ids[] = {
        { 0x7FF, 0, 0 },
        { 0x800, 0, 125 },
        { 0, 16, 137 },
        { 0xFF, 16, 0 },
        { 0xFFFFFF, 12, 136 },
        { 0x1000000, 12, 0 },
        { 5, -1, 57 },
        { -7, 13, 0 },
        { 0x2000, 8, 147 },
        { 0x40, 4, 129 },
    };
    for (const IdCase& c : ids) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " format " + std::to_string(c.format));
        EXPECT_EQ(CheckMessageId(c.id, c.format, NullKey(), db()).Code(), c.code);
    }
    struct DlcCase
    {
        int dlc;
        int format;
        int code;
        std::vector<std::string> params;
    };
    const DlcCase dlcs[] = {
        { 9, 14, 143, {} },
        { 12, 14, 0, {} },
        { 65, 14, 142, { "64" } },
        { 8, 16, 144, {} },
        { 4, 16, 0, {} },
        { 9, 0, 142, { "8" } },
        { -1, 13, 142, { "8192" } },
    };
    for (const DlcCase& c : dlcs) {
        SCOPED_TRACE("dlc " + std::to_string(c.dlc) + " format " + std::to_string(c.format));
        const VValidationResult entry = CheckDlc(c.dlc, c.format);
        EXPECT_EQ(entry.Code(), c.code);
        EXPECT_EQ(entry.Params(), c.params);
    }
    // Only a negative DLC is refused while message lengths are not validated.
    app.Settings().consistencyCheckViewOptions.flags[ConsistencyCheckViewOptions::ValidateMessageLen] = false;
    EXPECT_EQ(CheckDlc(65, 14).Code(), 0);
    EXPECT_EQ(CheckDlc(-1, 14).Code(), 142);
    EXPECT_EQ(MakeFullCanId(0x40001, 8), 0x80000000u | (1u << 13));
}

TEST(FullCanId, BitThirtyOneMarksTheExtendedFormatsOnly)
{
    // Formats 1, 3, 5, 9 and 15 carry bit 31; 8 carries it above the low 18 bits shifted by 13; every
    // other code keeps the identifier as it is, so a J1939 message never collides with a standard one.
    const std::set<int> extended = { 1, 3, 5, 9, 15 };
    for (int format = -1; format <= 17; ++format) {
        SCOPED_TRACE(format);
        const std::uint32_t expected = format == 8 ? 0x80000000u | (100u << 13)
            : extended.count(format)              ? 0x80000064u
                                                  : 100u;
        EXPECT_EQ(MakeFullCanId(100, format), expected);
    }
}

TEST_F(Messages, NewMessagesFollowTheProtocolKind)
{
    Open("BO_ 100 Any: 8 Engine\n");
    struct Case
    {
        int kind;
        int dlc;
    };
    for (const Case& c : { Case { 16, 4 }, Case { 4, 2 }, Case { 0, 8 } }) {
        SCOPED_TRACE(c.kind);
        SetGlobalProtocolKind(c.kind);
        auto* message = new VMessageAd(nullptr, db());
        message->AddRef();
        EXPECT_EQ(message->GetRow().dlc, (VIntColumn { c.dlc, DBSTATUS_S_OK }));
        EXPECT_EQ(message->GetRow().messageFormat.value, c.kind);
        // a DBC file keeps no transmission of its own: the new message's stays unknown
        EXPECT_EQ(message->GetCycleTime(), 0);
        EXPECT_FALSE(message->HasCycleTime());
        EXPECT_FALSE(message->HasTxType());
        EXPECT_EQ(message->GetKeptTransmissionText(), "Unspecified");
        EXPECT_EQ(message->GetRow().sender, NullKey());
        EXPECT_EQ(message->GetName(), "New_Message_" + std::to_string(message->GetDbID()->id));
        message->Release();
    }
    // Protocol kind 11: stored formats 0 and 1 read as 11 and 12 and are stored back as 0 and 1.
    SetGlobalProtocolKind(11);
    VMessageAd& any = **db().messages.begin();
    any.GetRow().messageFormat.Set(1, DBSTATUS_S_OK);
    EXPECT_EQ(any.GetIdFormat(), 12);
    EXPECT_EQ(any.SetIdFormat(12).Code(), 0);
    EXPECT_EQ(any.GetRow().messageFormat.value, 1);
    db().canSave = false;
    SetGlobalProtocolKind(3);
    EXPECT_EQ(any.GetIdFormat(), 1); // without save interface the column as stored
}

TEST_F(Messages, FullIdentifiersAreUniqueWithASavingProvider)
{
    Open("BO_ 100 Std: 8 Engine\nBO_ 2147483748 Ext: 8 Engine\n");
    SetNumberFormat(2);
    VMessageAd* std = db().FindMessage("Std");
    VMessageAd* ext = db().FindMessage("Ext");
    ASSERT_TRUE(std && ext);
    EXPECT_NE(std->GetFullCanId(), ext->GetFullCanId());
    EXPECT_EQ(std->SetCanId(100, db()).Code(), 0);
    EXPECT_EQ(ext->SetCanId(100, db()).Code(), 0);

    SetGlobalProtocolKind(0);
    auto* other = new VMessageAd(nullptr, db());
    other->AddRef();
    other->SetIdFormat(1);
    const VValidationResult clash = other->SetCanId(100, db());
    EXPECT_EQ(clash.Code(), 139);
    EXPECT_EQ(clash.Params(), (std::vector<std::string> { "0x64", "Ext" }));
    EXPECT_EQ(other->GetCanId(), 0); // refused: nothing stored
    db().canSave = false;
    EXPECT_EQ(other->SetCanId(100, db()).Code(), 0);
    other->Release();
}

// The identifier index names the same other message as the walk over every message: the first in
// list order, never the message itself, standard and extended kept apart.
TEST_F(Messages, IdentifierIndexNamesTheSameMessageAsTheWalk)
{
    Open("BO_ 100 First: 8 Engine\nBO_ 2147483748 Ext: 8 Engine\nBO_ 100 Second: 8 Engine\n"
         "BO_ 200 Lone: 8 Engine\n");
    SetNumberFormat(1);
    struct Case
    {
        const char* name;
        const char* asked; // whose key is the own one, "" for none
        std::int32_t id;
        int format;
        std::vector<std::string> params; // empty: no clash
    };
    const Case cases[] = {
        { "standard, first other in list order", "", 100, 0, { "100", "First" } },
        { "standard, own key skipped", "First", 100, 0, { "100", "Second" } },
        { "standard, later message meets the first", "Second", 100, 0, { "100", "First" } },
        { "extended apart from the standard", "First", 100, 1, { "100", "Ext" } },
        { "extended, own key only", "Ext", 100, 1, {} },
        { "single message", "Lone", 200, 0, {} },
        { "unused identifier", "", 300, 0, {} },
    };
    auto run = [this](const Case& c) {
        const VMessageAd* own = *c.asked ? db().FindMessage(c.asked) : nullptr;
        return CheckMessageId(c.id, c.format, own ? *own->GetDbID() : NullKey(), db());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VValidationResult walked = run(c);
        VValidationResult indexed;
        {
            const VMessageIdIndexScope scope(db());
            indexed = run(c);
        }
        EXPECT_EQ(walked.Code(), c.params.empty() ? 0 : 139);
        EXPECT_EQ(walked.Params(), c.params);
        EXPECT_EQ(indexed.Code(), walked.Code());
        EXPECT_EQ(indexed.Params(), walked.Params());
    }
}

TEST_F(Messages, NetworkManagementMessages)
{
    const std::string defs
        = "BO_ 1030 Flagged: 8 Engine\nBO_ 1031 Plain: 8 Engine\nBO_ 1100 Far: 8 Engine\n\n"
          "BA_DEF_ \"NmBaseAddress\" HEX 0 2047;\n"
          "BA_DEF_ BO_ \"NmMessage\" INT 0 1;\nBA_DEF_DEF_ \"NmMessage\" 1;\n"
          "BA_ \"NmBaseAddress\" 1024;\nBA_ \"NmMessage\" BO_ 1030 0;\n";
    Open(defs);
    VNetworkAd& network = **db().networks.begin();
    // An own "NmMessage" of 0 decides even inside the range; the default 1 decides for the others.
    EXPECT_FALSE(db().FindMessage("Flagged")->IsNmMessage(network));
    EXPECT_TRUE(db().FindMessage("Far")->IsNmMessage(network));

    // Without "NmMessage", 0x400 and no count: 0x400 to 0x43F.
    Open("BO_ 1087 Last: 8 Engine\nBO_ 1088 Beyond: 8 Engine\n\nBA_DEF_ \"NmBaseAddress\" HEX 0 2047;\n"
         "BA_ \"NmBaseAddress\" 1024;\n",
        "nm2.dbc");
    VNetworkAd& second = **db().networks.begin();
    EXPECT_TRUE(db().FindMessage("Last")->IsNmMessage(second));
    EXPECT_FALSE(db().FindMessage("Beyond")->IsNmMessage(second));
}

// Answers the message questions with set values, the cycle time through IDispatch.
struct PlugIn
{
    long txType = 255;
    long cycleTime = -1;
    std::string method;
    std::vector<int> kinds;
    VDataAdRoot* asked = nullptr;

    void operator()(int kind, platform::com::IUnknown* argument)
    {
        kinds.push_back(kind);
        asked = BoundObjectOf(argument);
        if (kind == kEventMessageTxType) {
            ComPtr<ISigbaseTxType> query;
            ASSERT_EQ(argument->QueryInterface(ISigbaseTxType::iid, query.putVoid()), platform::com::S_OK);
            query->SetValue(txType);
        } else if (kind == kEventMessageCycleTime) {
            ComPtr<platform::com::IDispatch> dispatch;
            ASSERT_EQ(argument->QueryInterface(platform::com::IDispatch::iid, dispatch.putVoid()),
                platform::com::S_OK);
            platform::com::Variant value(static_cast<std::int32_t>(cycleTime));
            platform::com::DISPPARAMS params;
            params.rgvarg = &value.v;
            params.cArgs = 1;
            EXPECT_EQ(dispatch->Invoke(3, platform::com::IID_NULL, 0, platform::com::DISPATCH_METHOD, &params,
                          nullptr, nullptr, nullptr),
                platform::com::S_OK);
            // Only its four members are known, by name or by number.
            std::u16string unknown = u"NoSuchMember";
            platform::com::OLECHAR* names[] = { unknown.data() };
            platform::com::DISPID id = 7;
            EXPECT_EQ(dispatch->GetIDsOfNames(platform::com::IID_NULL, names, 1, 0, &id),
                platform::com::DISP_E_UNKNOWNNAME);
            platform::com::DISPPARAMS none;
            for (platform::com::DISPID outside : { 0, 5 }) {
                const platform::com::HRESULT hr = dispatch->Invoke(outside, platform::com::IID_NULL, 0,
                    platform::com::DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
                EXPECT_EQ(hr, platform::com::DISP_E_MEMBERNOTFOUND) << outside;
            }
        } else if (kind == kEventMessageTxMethod) {
            ComPtr<IZurividIdgTxMethod> query;
            ASSERT_EQ(
                argument->QueryInterface(IZurividIdgTxMethod::iid, query.putVoid()), platform::com::S_OK);
            platform::com::Bstr text(platform::com::Utf16FromUtf8(method));
            query->SetValue(text.get());
        }
    }
};

TEST_F(Messages, AttributeModeAsksThePlugInsFirst)
{
    UseAttributeMode();
    Open("BO_ 100 Cyclic: 8 Engine\n\nBA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
         "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\",\"Other\";\n"
         "BA_ \"GenMsgCycleTime\" BO_ 100 250;\nBA_ \"GenMsgSendType\" BO_ 100 1;\n");
    VMessageAd& message = *db().FindMessage("Cyclic");
    message.GetRow().cycletime.Set(100, DBSTATUS_S_OK);

    // No plug-in: the attributes.
    int source = -1;
    EXPECT_EQ(message.GetCycleTime(), 250);
    EXPECT_EQ(message.GetTxType(&source), 1);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(message.GetTransmissionText(), "Spontaneous");

    struct Case
    {
        const char* name;
        long txType, cycleTime;
        std::string method;
        int type, typeSource, cycle;
        std::string text;
    };
    const Case cases[] = {
        { "255 is no answer, a cycle time of 0 is taken", 255, 0, "", 1, 2, 0, "Spontaneous" },
        { "answers taken", 3, 40, "", 3, 1, 40, "" },
        { "a transmission method comes first", 255, -1, "OnChange", 1, 2, 250, "OnChange" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlugIn plugIn;
        plugIn.txType = c.txType;
        plugIn.cycleTime = c.cycleTime;
        plugIn.method = c.method;
        auto previous = SetPlugInEventHandler(std::ref(plugIn));
        EXPECT_EQ(message.GetTxType(&source), c.type);
        EXPECT_EQ(source, c.typeSource);
        EXPECT_EQ(message.GetCycleTime(), c.cycle);
        if (!c.text.empty()) {
            EXPECT_EQ(message.GetTransmissionText(), c.text);
        }
        EXPECT_EQ(plugIn.asked, &message);
        SetPlugInEventHandler(previous);
    }
    // Attribute mode stores no cycle time and compares without it.
    EXPECT_EQ(message.SetCycleTime(70).Code(), 0);
    EXPECT_EQ(message.GetRow().cycletime.value, 100);
    EXPECT_EQ(message.SetCycleTime(-1).Code(), 145);
}

// A plug-in asked about a message reads "no answer" in the question before it sets one: -1 for the
// cycle time, 255 for the transmission type; left so, the attributes decide.
TEST_F(Messages, AQuestionStartsWithTheNoAnswerValue)
{
    UseAttributeMode();
    Open("BO_ 100 Cyclic: 8 Engine\n\nBA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
         "BA_ \"GenMsgCycleTime\" BO_ 100 250;\n");
    VMessageAd& message = *db().FindMessage("Cyclic");
    std::map<int, int> seen;
    auto previous = SetPlugInEventHandler([&seen](int kind, platform::com::IUnknown* argument) {
        platform::com::LONG value = 0;
        if (kind == kEventMessageCycleTime) {
            ComPtr<ISigbaseCycleTime> query;
            ASSERT_EQ(argument->QueryInterface(ISigbaseCycleTime::iid, query.putVoid()), platform::com::S_OK);
            query->GetValue(&value);
            seen[kind] = value;
        } else if (kind == kEventMessageTxType) {
            ComPtr<ISigbaseTxType> query;
            ASSERT_EQ(argument->QueryInterface(ISigbaseTxType::iid, query.putVoid()), platform::com::S_OK);
            query->GetValue(&value);
            seen[kind] = value;
        }
    });
    EXPECT_EQ(message.GetCycleTime(), 250);
    int source = -1;
    message.GetTxType(&source);
    SetPlugInEventHandler(previous);
    EXPECT_EQ(seen, (std::map<int, int> { { kEventMessageCycleTime, -1 }, { kEventMessageTxType, 255 } }));
}

// A scope turns attribute mode on for what runs inside it, nested scopes included; one asked for
// off changes nothing.
TEST_F(Messages, AnAttributeModeScopeHoldsUntilTheOuterScopeEnds)
{
    Open("BO_ 100 Cyclic: 8 Engine\n\nBA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
         "BA_ \"GenMsgCycleTime\" BO_ 100 250;\n");
    VMessageAd& message = *db().FindMessage("Cyclic");
    message.GetRow().cycletime.Set(100, DBSTATUS_S_OK);
    ASSERT_FALSE(IsAttributeMode());
    EXPECT_EQ(message.GetCycleTime(), 100);
    {
        const VScopedAttributeMode off(false);
        EXPECT_FALSE(IsAttributeMode());
        const VScopedAttributeMode outer(true);
        EXPECT_TRUE(IsAttributeMode());
        EXPECT_EQ(message.GetCycleTime(), 250);
        {
            const VScopedAttributeMode inner(true);
            EXPECT_TRUE(IsAttributeMode());
        }
        EXPECT_TRUE(IsAttributeMode()) << "the outer scope still holds it";
    }
    EXPECT_FALSE(IsAttributeMode());
    EXPECT_EQ(message.GetCycleTime(), 100);
}

// Asks a question object of the interface for the database and for its owner.
template <typename Interface> void AskForDatabaseAndOwner(platform::com::IUnknown* argument)
{
    ComPtr<Interface> query;
    ASSERT_EQ(argument->QueryInterface(Interface::iid, query.putVoid()), platform::com::S_OK);
    ComPtr<platform::com::IDispatch> database;
    ComPtr<platform::com::IDispatch> owner;
    EXPECT_EQ(query->GetDatabase(database.put()), platform::com::S_OK);
    EXPECT_EQ(query->GetMessage(owner.put()), platform::com::S_OK);
}

TEST_F(Messages, TheQuestionsHandTheirMessageToTheObjectModel)
{
    UseAttributeMode();
    Open("BO_ 100 Cyclic: 8 Engine\n");
    VMessageAd& message = *db().FindMessage("Cyclic");
    struct Made
    {
        bool database;
        VDataAdRoot* adapter;
        platform::com::IID iid;
    };
    std::vector<Made> made;
    const auto maker = [&made](bool database) {
        return [&made, database](VDataAdRoot& adapter, const platform::com::IID& iid, void** out) {
            made.push_back({ database, &adapter, iid });
            *out = nullptr;
            return platform::com::S_OK;
        };
    };
    const VSgbEventObjects previousObjects = SetEventObjects({ maker(true), maker(false) });
    std::vector<int> kinds;
    auto previous = SetPlugInEventHandler([&kinds](int kind, platform::com::IUnknown* argument) {
        kinds.push_back(kind);
        if (kind == kEventMessageTxType)
            AskForDatabaseAndOwner<ISigbaseTxType>(argument);
        else if (kind == kEventMessageCycleTime)
            AskForDatabaseAndOwner<ISigbaseCycleTime>(argument);
        else if (kind == kEventMessageTxMethod)
            AskForDatabaseAndOwner<IZurividIdgTxMethod>(argument);
    });
    int source = -1;
    message.GetTxType(&source);
    message.GetCycleTime();
    message.GetTransmissionText();
    SetPlugInEventHandler(previous);
    SetEventObjects(previousObjects);

    const std::map<int, platform::com::IID> owners = { { kEventMessageTxType, ISigbaseMessage3::iid },
        { kEventMessageCycleTime, ISigbaseMessage::iid }, { kEventMessageTxMethod, ISigbaseMessage::iid } };
    std::set<int> asked;
    std::size_t questions = 0;
    for (const int kind : kinds)
        if (owners.count(kind)) {
            asked.insert(kind);
            ++questions;
        }
    ASSERT_EQ(asked.size(), owners.size()) << "each question was asked";
    ASSERT_EQ(made.size(), 2 * questions);
    std::size_t next = 0;
    for (const int kind : kinds) {
        if (!owners.count(kind))
            continue;
        SCOPED_TRACE(kind);
        const Made& database = made[next++];
        const Made& owner = made[next++];
        EXPECT_TRUE(database.database);
        EXPECT_EQ(database.adapter, &message);
        EXPECT_TRUE(database.iid == ISigbaseDatabase::iid);
        EXPECT_FALSE(owner.database);
        EXPECT_EQ(owner.adapter, &message);
        EXPECT_TRUE(owner.iid == owners.at(kind));
    }
}

TEST_F(Messages, AMultiplexorIsUniqueUntilASecondSignalOfTheMessageIsOne)
{
    Open("BO_ 100 M: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|0] \"\" Dash\n SG_ B : 8|8@1+ (1,0) [0|0] \"\" Dash\n"
         " SG_ C : 16|8@1+ (1,0) [0|0] \"\" Dash\n");
    VMessageSignalAd* a = db().FindMessageSignal("M", "A");
    VMessageSignalAd* b = db().FindMessageSignal("M", "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->HasUniqueMultiplexor()) << "none";
    a->SetMultiplexor(true);
    EXPECT_TRUE(a->HasUniqueMultiplexor());
    b->SetMultiplexor(true);
    EXPECT_FALSE(a->HasUniqueMultiplexor());
    EXPECT_FALSE(b->HasUniqueMultiplexor());
}

// The transmission method's code (unspecified, the five methods, out of range), a missing transmitter,
// and a message mixing byte orders among its signals longer than one bit.
TEST_F(Messages, TransmissionTransmitterAndByteOrderChecks)
{
    Open("BO_ 1 Mixed: 8 Engine\n SG_ I : 0|8@1+ (1,0) [0|255] \"\" Dash\n SG_ M : 23|8@0+ (1,0) [0|255] \"\" Dash\n"
         "BO_ 2 Bits: 8 Engine\n SG_ J : 0|8@1+ (1,0) [0|255] \"\" Dash\n SG_ B : 15|1@0+ (1,0) [0|1] \"\" Dash\n"
         "BO_ 3 Intel: 8 Engine\n SG_ K : 0|8@1+ (1,0) [0|255] \"\" Dash\n SG_ L : 8|8@1+ (1,0) [0|255] \"\" Dash\n");
    const std::pair<int, int> txTypes[] = { { 0, 10 }, { 1, 0 }, { 5, 0 }, { 6, 5 }, { -1, 5 } };
    for (const auto& [type, code] : txTypes)
        EXPECT_EQ(CheckTxType(type), code) << type;
    EXPECT_EQ(CheckTransmitterKey(NullKey()), 45);
    EXPECT_EQ(CheckTransmitterKey(*db().FindMessage("Mixed")->GetDbID()), 0);
    const std::pair<const char*, int> mixes[] = { { "Mixed", 29 }, { "Bits", 0 }, { "Intel", 0 } };
    for (const auto& [name, code] : mixes) {
        ASSERT_NE(db().FindMessage(name), nullptr) << name;
        EXPECT_EQ(db().FindMessage(name)->CheckByteOrderMix(), code) << name;
    }
}

// Two rows of one message are equal until one of its columns differs; in attribute mode the
// transmission type and cycle time are not compared.
TEST_F(Messages, ACopyIsEqualUntilAColumnDiffers)
{
    Open("BO_ 100 M1: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|255] \"\" Dash\nCM_ BO_ 100 \"note\";\n");
    VMessageAd& message = *db().FindMessage("M1");
    message.GetRow().cycletime.Set(100, DBSTATUS_S_OK);
    message.GetRow().transmissionType.Set(1, DBSTATUS_S_OK);
    const struct
    {
        const char* name;
        std::function<void(VMessageAd&)> change;
        bool inAttributeMode; ///< still equal in attribute mode
    } cases[] = {
        { "name", [](VMessageAd& m) { m.SetName("M2"); }, false },
        { "identifier", [this](VMessageAd& m) { m.SetCanId(101, db()); }, false },
        { "format", [](VMessageAd& m) { m.SetIdFormat(1); }, false },
        { "length", [](VMessageAd& m) { m.SetDlc(4); }, false },
        { "transmitter", [this](VMessageAd& m) { m.SetTransmitter(db().FindNode("Dash")); }, false },
        { "comment", [](VMessageAd& m) { m.SetComment("other"); }, false },
        { "transmission type", [](VMessageAd& m) { m.GetRow().transmissionType.Set(2, DBSTATUS_S_OK); }, true },
        { "cycle time", [](VMessageAd& m) { m.GetRow().cycletime.Set(50, DBSTATUS_S_OK); }, true },
    };
    VMessageAd same(message);
    EXPECT_TRUE(same.IsEqual(message));
    EXPECT_TRUE(message.IsEqual(message));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VMessageAd copy(message);
        c.change(copy);
        EXPECT_FALSE(copy.IsEqual(message));
        EXPECT_FALSE(message.IsEqual(copy));
    }
    UseAttributeMode();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in attribute mode");
        VMessageAd copy(message);
        c.change(copy);
        EXPECT_EQ(copy.IsEqual(message), c.inAttributeMode);
    }
}

// Messages of two databases are paired by name, or by their identifier as the program shows it.
TEST_F(Messages, TheCompareKeyIsTheNameOrTheShownIdentifier)
{
    Open("BO_ 100 M1: 8 Engine\n SG_ A : 0|8@1+ (1,0) [0|255] \"\" Dash\n"
         "BO_ 200 M2: 8 Engine\n SG_ B : 0|8@1+ (1,0) [0|255] \"\" Dash\n");
    VMessageAd& message = *db().FindMessage("M1");
    SetNumberFormat(1);
    app.Settings().compareMessages = 1;
    EXPECT_EQ(message.GetCompareKey(), "M1");
    app.Settings().compareMessages = 2;
    EXPECT_EQ(message.GetCompareKey(), "100");
    SetNumberFormat(2);
    EXPECT_EQ(message.GetCompareKey(), "0x64");
    EXPECT_EQ(message.FindMessageSignal(*db().FindSignal("A")), *message.GetMessageSignals().begin());
    EXPECT_EQ(message.FindMessageSignal(*db().FindSignal("B")), nullptr);
}

TEST_F(Messages, NamesCaptionsAndValidation)
{
    Open("BO_ 1234 Status: 8 Engine\n SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Dash\n");
    VMessageAd& message = *db().FindMessage("Status");
    SetNumberFormat(1);
    app.Settings().captionFormat = 3;
    EXPECT_EQ(message.GetCaption(), "Status (1234)");
    EXPECT_EQ(message.GetDisplayName(), "Status (1234)");
    app.Settings().captionFormat = 4;
    EXPECT_EQ(message.GetCaption(), "1234 [Status]");
    EXPECT_EQ(message.SetName("1bad").Type(), 201);
    EXPECT_EQ(message.GetName(), "Status");
    EXPECT_EQ(message.SetName(std::string(40, 'M')).Type(), 23);
    EXPECT_EQ(message.GetName(), std::string(40, 'M'));
    EXPECT_EQ(message.GetMessageSignals().size(), 1u);
    // Validation limits the name to MessageNameLen (32); the row is otherwise valid.
    const VValidationResultSet result = message.Validate(db());
    std::vector<int> codes;
    for (const VValidationResult& e : result.GetEntries())
        codes.push_back(e.Code());
    EXPECT_EQ(codes, std::vector<int> { 188 });
    message.SetName("Status");
    EXPECT_EQ(message.Validate(db()).Type(), 0);
}

// The caption by the chosen format: the name, the identifier (an extended one marked "x"), both,
// or nothing for a format without a case.
TEST_F(Messages, TheCaptionFollowsTheChosenFormat)
{
    Open("BO_ 1234 Status: 8 Engine\n SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Dash\n"
         "BO_ 2147485648 Wide: 8 Engine\n SG_ Bit : 0|1@1+ (1,0) [0|1] \"\" Dash\n");
    SetNumberFormat(1);
    const struct
    {
        int format;
        const char* status;
        const char* wide;
    } cases[] = {
        { 1, "Status", "Wide" },
        { 2, "1234", "2000x" },
        { 3, "Status (1234)", "Wide (2000x)" },
        { 4, "1234 [Status]", "2000x [Wide]" },
        { 0, "", "" },
        { 5, "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        app.Settings().captionFormat = c.format;
        EXPECT_EQ(db().FindMessage("Status")->GetCaption(), c.status);
        EXPECT_EQ(db().FindMessage("Wide")->GetCaption(), c.wide);
    }
}

// An FD frame: the two FD formats always, a J1939 parameter group when it appears on the bus as an
// FD one (2), never another format whatever the attribute says.
TEST_F(Messages, FdFramesByFormatAndByTheJ1939Appearance)
{
    Open("BO_ 2364540158 Pg: 8 Engine\n\n"
         "BA_DEF_ BO_ \"J1939PgAppearanceOnBus\" INT 0 3;\nBA_DEF_DEF_ \"J1939PgAppearanceOnBus\" 0;\n"
         "BA_ \"J1939PgAppearanceOnBus\" BO_ 2364540158 2;\n");
    VMessageAd& pg = *db().FindMessage("Pg");
    VAttrDefAd* appearance = db().FindAttrDef("J1939PgAppearanceOnBus");
    ASSERT_NE(appearance, nullptr);
    VAttrValAd* value = db().FindAttributeValue(*pg.GetDbID(), *appearance->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(value, nullptr);
    const struct
    {
        int format;
        double appearance;
        bool fd;
    } cases[] = {
        { 9, 2, true }, { 9, 1, false }, { 9, 3, false }, { 9, 0, false },
        { 14, 0, true }, { 15, 1, true }, { 0, 2, false }, { 3, 2, false }, { 13, 2, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.appearance));
        pg.GetRow().messageFormat.Set(c.format, DBSTATUS_S_OK);
        value->GetRow().numValue.Set(c.appearance, DBSTATUS_S_OK);
        EXPECT_EQ(pg.IsFdFrame(), c.fd);
    }
}

// The message sheet's check: two signals of one name in a message are reported once, with the name
// and the message's.
TEST_F(Messages, TwoSignalsOfOneNameInAMessageAreReported)
{
    Open("BO_ 100 Twice: 8 Engine\n SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Dash\n SG_ Flag : 8|1@1+ (1,0) [0|1] \"\" Dash\n"
         " SG_ Other : 16|1@1+ (1,0) [0|1] \"\" Dash\n"
         "BO_ 200 Once: 8 Engine\n SG_ Flag2 : 0|1@1+ (1,0) [0|1] \"\" Dash\n");
    VMessageAd& twice = *db().FindMessage("Twice");
    ASSERT_EQ(twice.GetMessageSignals().size(), 3u);
    const auto reported = [](const VMessageAd& message) {
        VValidationResultSet result;
        message.CheckDuplicateSignalNames(result);
        std::vector<std::vector<std::string>> entries;
        for (const VValidationResult& entry : result.GetEntries())
            entries.push_back(entry.Params());
        EXPECT_EQ(CodesOf(result), std::vector<int>(entries.size(), 67));
        return entries;
    };
    EXPECT_EQ(reported(twice), (std::vector<std::vector<std::string>> { { "Flag", "Twice" } }));
    EXPECT_TRUE(reported(*db().FindMessage("Once")).empty());
}

// A message of the extended format 8 keeps its priority in "Prio", an integer or a hex attribute.
TEST_F(Messages, TheExtendedFormatKeepsItsPriorityInPrio)
{
    for (const char* kind : { "INT 0 7", "HEX 0 7" }) {
        SCOPED_TRACE(kind);
        document.database->Close();
        Open(std::string("BO_ 2147484000 Ext: 8 Engine\n\nBA_DEF_ BO_ \"Prio\" ") + kind
                + ";\nBA_DEF_DEF_ \"Prio\" 6;\n",
            kind[0] == 'I' ? "prio_int.dbc" : "prio_hex.dbc");
        VMessageAd& message = *db().FindMessage("Ext");
        message.GetRow().messageFormat.Set(8, DBSTATUS_S_OK);
        ASSERT_EQ(message.GetIdFormat(), 8);
        EXPECT_EQ(message.GetPriority(), 6);
        EXPECT_EQ(message.SetPriority(3).Code(), 0);
        EXPECT_EQ(message.GetPriority(), 3);
    }
}

} // namespace
} // namespace editor::testing

namespace editor::testing {
namespace {

TEST_F(Messages, AttributeFlagsAndPriority)
{
    Open("BO_ 2364540158 Pg: 8 Engine\nBO_ 1792 Diag: 8 Engine\nBO_ 1793 Plain: 8 Engine\n"
         " SG_ Level : 0|8@1+ (1,0) [0|255] \"\" Dash\n\n"
         "BA_DEF_ BO_ \"DiagRequest\" ENUM \"No\",\"Yes\";\nBA_DEF_ BO_ \"J1939PGPrio\" INT 0 7;\n"
         "BA_DEF_ \"TpBaseAddress\" HEX 0 2047;\nBA_DEF_DEF_ \"J1939PGPrio\" 6;\nBA_DEF_DEF_ \"DiagRequest\" "
         "\"No\";\nBA_ \"TpBaseAddress\" 1792;\n"
         "BA_ \"DiagRequest\" BO_ 1792 1;\n");
    VNetworkAd& network = **db().networks.begin();
    VMessageAd& diag = *db().FindMessage("Diag");
    VMessageAd& plain = *db().FindMessage("Plain");
    EXPECT_TRUE(diag.IsDiagnostic());
    EXPECT_FALSE(plain.IsDiagnostic());
    EXPECT_TRUE(diag.IsTpMessage(network));
    EXPECT_TRUE(plain.IsTpMessage(network));
    EXPECT_FALSE(db().FindMessage("Pg")->IsTpMessage(network));
    EXPECT_FALSE(plain.IsNetworkInitialization());
    plain.GetRow().messageFormat.Set(14, DBSTATUS_S_OK);
    SetGlobalProtocolKind(0);
    EXPECT_TRUE(plain.IsFdFrame());

    // The J1939 priority lives in an attribute; equal to the default nothing is stored.
    VMessageAd& pg = *db().FindMessage("Pg");
    pg.GetRow().messageFormat.Set(3, DBSTATUS_S_OK);
    SetGlobalProtocolKind(3);
    EXPECT_EQ(pg.GetPriority(), 6);
    const std::size_t values = db().attrValues.size();
    EXPECT_EQ(pg.SetPriority(8).Code(), 146);
    EXPECT_EQ(pg.SetPriority(6).Code(), 0);
    EXPECT_EQ(db().attrValues.size(), values);
    EXPECT_EQ(pg.SetPriority(3).Code(), 0);
    EXPECT_EQ(db().attrValues.size(), values + 1);
    EXPECT_EQ(pg.GetPriority(), 3);
    // a signal of another message is not one of this message's signals
    ASSERT_NE(db().signals.size(), 0u);
    EXPECT_EQ(pg.FindMessageSignal(**db().signals.begin()), nullptr);
}

// Which identifier formats a network protocol takes: the columns of each protocol type, the J1939 text
// for its own format, and the cases that take every format (no type, an unknown type, no format).
TEST_F(Messages, EachProtocolTypeTakesOnlyItsOwnIdentifierFormats)
{
    Open("BO_ 100 Any: 8 Engine\n");
    db().canSave = false; // the format is the column as stored
    VMessageAd& message = *db().FindMessage("Any");
    const struct
    {
        int type;
        int format;
        const char* protocol;
        bool takes;
    } cases[] = {
        { 0, 0, "", true }, { 0, 1, "", true }, { 1, 3, "", true }, { 1, 8, "", true }, { 0, 9, "", true },
        { 0, 2, "", false }, { 1, 10, "", false }, { 0, 14, "", false },
        { 2, 2, "", true }, { 2, 0, "", false },
        { 3, 4, "", true }, { 3, 3, "", false },
        { 4, 5, "", true }, { 4, 4, "", false },
        { 5, 6, "", true }, { 5, 5, "", false },
        { 6, 7, "", true }, { 6, 6, "", false },
        { 7, 10, "", true }, { 7, 9, "", false },
        { 9, 13, "", true }, { 9, 14, "", false },
        { 10, 0, "", true }, { 10, 1, "", true }, { 10, 14, "", true }, { 10, 15, "", true },
        { 10, 9, "J1939", true }, { 10, 9, "CAN", false }, { 10, 16, "", false },
        { 11, 16, "", true }, { 11, 15, "", false }, { 8, 0, "", false },
        { -1, 16, "", true }, { 12, 2, "", true }, { 2, -1, "", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " format " + std::to_string(c.format) + " " + c.protocol);
        message.SetIdFormat(c.format);
        ASSERT_EQ(message.GetIdFormat(), c.format);
        EXPECT_EQ(message.IsFormatCompatible(c.type, c.protocol), c.takes);
    }
}

// The largest identifier and message length of every identifier format: the limit is taken, one
// more is refused with the format's own code (the length naming the limit).
TEST_F(Messages, EachFormatTakesItsLargestIdentifierAndLengthAndRefusesOneMore)
{
    Open("");
    ASSERT_TRUE(GetValidateMessageLen());
    db().canSave = false; // no uniqueness check: the ranges alone
    const struct
    {
        int format;
        std::int64_t maxId;
        int idCode;
        int maxDlc;
    } cases[] = {
        { 0, 0x7FF, 125, 8 }, { 1, 0x1FFFFFFF, 126, 8 }, { 2, 0xFFF, 127, 28 }, { 4, 0x3F, 129, 8 },
        { 5, 0xFFFFFF, 130, 255 }, { 6, 0x7FF, 131, 12 }, { 7, 0xFF, 132, 11 }, { 8, 0x1FFF, 147, 8 },
        { 10, 2147483647, 133, 1500 }, { 11, 0x7FF, 135, 3825 }, { 12, 0x1FFFFFFF, 136, 3825 },
        { 13, 0xFFFFFFFF, 134, 8192 }, { 3, 0x1FFFFFFF, 128, 1785 }, { 9, 0x1FFFFFFF, 128, 1785 }, { 14, 0x7FF, 125, 64 },
        { 15, 0x1FFFFFFF, 126, 64 }, { -1, 0, 57, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        EXPECT_EQ(GetMaxCanId(c.format), c.maxId);
        EXPECT_EQ(GetIdErrorCode(c.format), c.idCode);
        // The parameter group formats and the unbounded one are judged otherwise.
        const bool ranged = c.format != 3 && c.format != 9 && c.format != 13 && c.format != -1;
        if (ranged) {
            EXPECT_EQ(CheckMessageId(static_cast<std::int32_t>(c.maxId), c.format, NullKey(), db()).Code(), 0);
            if (c.maxId < 2147483647)
                EXPECT_EQ(CheckMessageId(static_cast<std::int32_t>(c.maxId + 1), c.format, NullKey(), db()).Code(), c.idCode);
        }
        EXPECT_EQ(CheckDlc(c.maxDlc, c.format).Code(), 0);
        const VValidationResult over = CheckDlc(c.maxDlc + 1, c.format);
        EXPECT_EQ(over.Code(), 142);
        EXPECT_EQ(over.Params(), std::vector<std::string> { std::to_string(c.maxDlc) });
    }
    // Only four bytes for the last format, whatever else.
    EXPECT_EQ(CheckDlc(4, 16).Code(), 0);
    EXPECT_EQ(CheckDlc(3, 16).Code(), 144);
}

// With a provider that saves, a message's identifier format follows the protocol kind: the stored
// column for the CAN kinds, the kind itself for the others, and for the kinds of extended
// identifiers the kind only where the column is not 0.
TEST_F(Messages, TheIdentifierFormatFollowsTheProtocolKind)
{
    Open("BO_ 100 Any: 8 Engine\n");
    ASSERT_TRUE(db().ProviderCanSave());
    VMessageAd& any = **db().messages.begin();
    const struct
    {
        int kind;
        int column;
        int format;
    } cases[] = {
        { 0, 1, 1 }, { 1, 0, 0 }, { 9, 1, 1 }, { 14, 1, 1 }, { 15, 0, 0 }, { 15, 1, 1 },
        { 3, 1, 3 }, { 3, 0, 0 }, { 8, 1, 8 }, { 8, 0, 0 }, { 11, 0, 11 }, { 11, 1, 12 }, { 11, 4, 4 },
        { 2, 0, 2 }, { 5, 1, 5 }, { 16, 0, 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " column " + std::to_string(c.column));
        SetGlobalProtocolKind(c.kind);
        any.GetRow().messageFormat.Set(c.column, DBSTATUS_S_OK);
        EXPECT_EQ(any.GetIdFormat(), c.format);
    }
}

} // namespace
} // namespace editor::testing
