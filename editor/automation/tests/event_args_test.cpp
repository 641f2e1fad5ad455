// The automation objects that the validation, transmission property and modification rights
// arguments hand out, asked by an in-process handler of the events.
#include "editor/automation/automation.h"

#include "editor/automation/tests/automation_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/relation_ad.h"
#include "editor/collectors/collectors.h"
#include "editor/data/attribute_ad.h"
#include "editor/filters/filter.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_interfaces.h"

namespace editor {
namespace {

using namespace automation_tests;

// The attribute's default is 0 and M1 carries its own value of 50, so a cycle time of 50 read from
// this database can only come from the BA_ line, not from the default.
constexpr char kTimedBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_ "GenMsgCycleTime" BO_ 100 50;
)";

/// A fixture whose events reach the handler the test installs.
class EventArgumentTest : public AutomationTest
{
protected:
    // The base fixture goes first because the steps after it work with the state it sets up, the
    // document among them.
    void SetUp() override
    {
        AutomationTest::SetUp();
        InstallPlugInAutomation();
        // The lambda captures this rather than the pointer, so it looks up document each time it
        // is asked and follows whatever the fixture holds then.
        previousSource = SetFirstDocumentSource([this]() -> VSgbDocument* { return document.get(); });
    }
    // Undoes SetUp while the fixture is still whole. The handler goes first: its body usually
    // captures locals of the test by reference, and those are gone by now, so an event fired
    // during the rest of the teardown must not reach it. The document source captures this and has
    // to be replaced before the fixture is destroyed.
    void TearDown() override
    {
        SetPlugInEventHandler({});
        SetFirstDocumentSource(std::move(previousSource));
        // No earlier value was kept for these two hooks, so they go back to empty and not to a
        // previous setting.
        SetEventObjects({});
        SetPlugInAutomation({});
        AutomationTest::TearDown();
    }
    /// Handles the one kind with body; other kinds are left alone.
    void Handle(int kind, std::function<void(com::IUnknown*)> body)
    {
        // kind and body are captured by value because the handler outlives this call. What body
        // itself captured by reference must still live until the last event of the test has fired.
        SetPlugInEventHandler([kind, body](int fired, com::IUnknown* argument) {
            if (fired == kind)
                body(argument);
        });
    }

    // The source in force before SetUp, moved back by TearDown so that the next fixture finds the
    // hook as it was.
    FirstDocumentSource previousSource;
};

// Each case fires its event directly, lets the handler add a finding through the automation
// object, and then reads the result of the database row. A finding there shows that the object
// handed out works on the row itself and not on a detached copy.
TEST_F(EventArgumentTest, ValidationHandsOutTheObjectUnderValidation)
{
    struct Case
    {
        const char* name;
        int kind;
        // The interface that the object from get_Object must answer to, which tells the handler
        // what kind of row is being validated.
        com::IID expected;
        VDataAdRoot* object;
    };
    const Case cases[] = {
        { "message", kEventValidateMessage, ISigbaseMessage3::iid, db().FindMessage("M1") },
        { "transmitted message", kEventValidateNodeTxMessage, ISigbaseNodeTxMessage::iid,
            db().FindRelationByIds(*db().FindNode("N2"), *db().FindMessage("M2")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.object, nullptr);
        // The result is emptied first, so a nonzero type at the end of the case can only come from
        // the handler's message.
        c.object->SetValidationResult(VValidationResultSet());
        // An ASSERT inside the lambda leaves only the lambda, and a handler that never ran would
        // fail nothing. The count catches that second case.
        int calls = 0;
        Handle(c.kind, [&](com::IUnknown* argument) {
            ++calls;
            ComPtr<ISigbaseValidate> validate;
            ASSERT_EQ(argument->QueryInterface(ISigbaseValidate::iid, validate.putVoid()), com::S_OK);
            // The identifier plug-ins see in the shared header is the same.
            EXPECT_TRUE(IID_ISigbaseValidate == ISigbaseValidate::iid);
            // The argument is only a carrier: it refuses the data root interface, and the row has
            // to be fetched through get_Object.
            ComPtr<ISigbaseDataRoot> notRoot;
            EXPECT_EQ(argument->QueryInterface(ISigbaseDataRoot::iid, notRoot.putVoid()), com::E_NOINTERFACE);
            ComPtr<com::IUnknown> first;
            ComPtr<com::IUnknown> second;
            ASSERT_EQ(validate->get_Object(first.put()), com::S_OK);
            ASSERT_EQ(validate->get_Object(second.put()), com::S_OK);
            // Both references are still held here, so different addresses mean two separate
            // objects and not one address used twice.
            EXPECT_NE(first.get(), second.get());
            ComPtr<com::IUnknown> typed;
            EXPECT_EQ(first->QueryInterface(c.expected, typed.putVoid()), com::S_OK);
            ComPtr<ISigbaseDataRoot> root;
            ASSERT_EQ(first.as(root), com::S_OK);
            com::BSTR title = Text("Plug-in");
            com::BSTR text = Text("found something");
            EXPECT_EQ(root->AddValidationMessage(16, title, text), com::S_OK);
            // The strings stay with the caller, which frees them once the call has returned.
            com::SysFreeString(title);
            com::SysFreeString(text);
            ComPtr<com::IDispatch> owner;
            ASSERT_EQ(validate->get_Database(owner.put()), com::S_OK);
            ComPtr<ISigbaseDatabase> typedOwner;
            EXPECT_EQ(owner.as(typedOwner), com::S_OK);
        });
        // The handler has run by the time this returns; the checks on the count and on the result
        // depend on it.
        LetPlugInsValidate(c.kind, *c.object);
        EXPECT_EQ(calls, 1);
        EXPECT_NE(c.object->GetValidationResult().Type(), 0);
    }
}

// Runs the whole message check instead of a single event, to show that a finding made by a handler
// also puts the message into the list the check returns.
TEST_F(EventArgumentTest, MessageAPlugInFindsIsListedByTheCheck)
{
    Handle(kEventValidateMessage, [&](com::IUnknown* argument) {
        ComPtr<ISigbaseValidate> validate;
        ASSERT_EQ(argument->QueryInterface(ISigbaseValidate::iid, validate.putVoid()), com::S_OK);
        ComPtr<com::IUnknown> object;
        ASSERT_EQ(validate->get_Object(object.put()), com::S_OK);
        ComPtr<ISigbaseMessage> message;
        ASSERT_EQ(object.as(message), com::S_OK);
        com::BSTR name = nullptr;
        message->get_Name(&name);
        // The other messages leave without a finding from this handler, so the result expected on
        // M3 is tied to its name.
        if (Narrow(name) != "M3")
            return;
        com::BSTR title = Text("Rule");
        com::BSTR text = Text("M3 is not allowed");
        EXPECT_EQ(message->AddValidationMessage(24, title, text), com::S_OK);
        com::SysFreeString(title);
        com::SysFreeString(text);
    });
    VSgbFilterAll all(db());
    std::vector<VMessageAd*> listed;
    // listed starts empty and is filled by the check. Only the presence of M3 is tested, so other
    // messages may be listed for reasons of their own.
    ValidateMessages(db(), listed, all);
    EXPECT_NE(std::find(listed.begin(), listed.end(), db().FindMessage("M3")), listed.end());
    EXPECT_NE(db().FindMessage("M3")->GetValidationResult().Type(), 0);
}

// Adds a second document whose message has a cycle time attribute. The document source installed
// by the base still answers with document and not with timed, so the queried message belongs to a
// database other than the one that source gives.
class TransmissionPropertyTest : public EventArgumentTest
{
protected:
    void SetUp() override
    {
        EventArgumentTest::SetUp();
        timed = std::make_unique<VSgbDatabaseDocument>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so Timed() is not reached
        // with a document that did not open.
        ASSERT_TRUE(timed->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kTimedBody, "timed.dbc")));
    }
    void TearDown() override
    {
        // The second document is closed before the base removes the hooks and its own document,
        // the reverse of the order in SetUp.
        timed.reset();
        EventArgumentTest::TearDown();
    }
    // Dereferences the lookup unchecked; it relies on kTimedBody defining M1.
    VMessageAd& Timed() { return *timed->GetDatabase().FindMessage("M1"); }

    // As a member with an initializer it is built before SetUp runs, so the settings are in place
    // when the documents are opened.
    testing::TestProfile profile { "[Attribute_Settings]\nPropsFromUserAttrs=1\n" };
    std::unique_ptr<VSgbDatabaseDocument> timed;
};

// The first check runs without a handler and gives the attribute's 50. The cases then show which
// answers replace it: 100 and 0 do, while -7 falls back to 50.
TEST_F(TransmissionPropertyTest, CycleTimeOfAPlugInOverridesTheAttribute)
{
    EXPECT_EQ(Timed().GetCycleTime(), 50);
    struct Case
    {
        const char* name;
        LONG answer;
        int expected;
    };
    // The order matters a little: -7 comes after 100, so getting 50 there also shows that the
    // earlier answer was not remembered. Zero is a real answer and must not be treated as a
    // missing one.
    const Case cases[] = { { "a plug-in's 100", 100, 100 }, { "negative: no answer", -7, 50 }, { "zero", 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handle(kEventMessageCycleTime, [&](com::IUnknown* argument) {
            ComPtr<ISigbaseCycleTime> query;
            ASSERT_EQ(argument->QueryInterface(ISigbaseCycleTime::iid, query.putVoid()), com::S_OK);
            ComPtr<com::IDispatch> message;
            ASSERT_EQ(query->GetMessage(message.put()), com::S_OK);
            ComPtr<ISigbaseMessage> typed;
            EXPECT_EQ(message.as(typed), com::S_OK);
            // The handler returns nothing; its answer is the value it leaves in the query object.
            query->SetValue(c.answer);
        });
        EXPECT_EQ(Timed().GetCycleTime(), c.expected);
    }
}

// AskPlugIns passes both values through unchanged, 255 as 255 and 0 as 0. A caller therefore has
// to compare with 255 to find that there is no answer; a test for zero would discard a valid type.
TEST_F(TransmissionPropertyTest, TransmissionTypeOf255IsNoAnswer)
{
    Handle(kEventMessageTxType, [&](com::IUnknown* argument) {
        ComPtr<ISigbaseTxType> query;
        ASSERT_EQ(argument->QueryInterface(ISigbaseTxType::iid, query.putVoid()), com::S_OK);
        ComPtr<com::IDispatch> message;
        ASSERT_EQ(query->GetMessage(message.put()), com::S_OK);
        ComPtr<ISigbaseMessage3> typed;
        EXPECT_EQ(message.as(typed), com::S_OK);
        ComPtr<com::IDispatch> database;
        ASSERT_EQ(query->GetDatabase(database.put()), com::S_OK);
        query->SetValue(255);
    });
    EXPECT_EQ(AskPlugIns(ISigbaseTxType::iid, kEventMessageTxType, Timed()), 255);
    Handle(kEventMessageTxType, [&](com::IUnknown* argument) {
        ComPtr<ISigbaseTxType> query;
        ASSERT_EQ(argument->QueryInterface(ISigbaseTxType::iid, query.putVoid()), com::S_OK);
        query->SetValue(0);
    });
    EXPECT_EQ(AskPlugIns(ISigbaseTxType::iid, kEventMessageTxType, Timed()), 0);
}

TEST_F(TransmissionPropertyTest, UntouchedTransmissionMethodIsEmpty)
{
    // An empty text alone would not show that the handler was reached, so the flag is checked as
    // well.
    bool asked = false;
    Handle(kEventMessageTxMethod, [&](com::IUnknown* argument) {
        asked = true;
        ComPtr<IZurividIdgTxMethod> query;
        ASSERT_EQ(argument->QueryInterface(IZurividIdgTxMethod::iid, query.putVoid()), com::S_OK);
        // an out parameter: what it held before is the caller's to free
        com::BSTR stale = Text("stale");
        // value starts out pointing at a live string, so a GetValue that left the pointer alone
        // would be noticed. As stale is not freed until the end, a new string cannot get the same
        // address.
        com::BSTR value = stale;
        ASSERT_EQ(query->GetValue(&value), com::S_OK);
        EXPECT_NE(value, stale);
        // SysStringLen gives 0 for a null pointer as well as for an empty string, so either form
        // passes.
        EXPECT_EQ(com::SysStringLen(value), 0u);
        com::SysFreeString(value);
        com::SysFreeString(stale);
    });
    EXPECT_EQ(AskPlugInsText(IZurividIdgTxMethod::iid, kEventMessageTxMethod, Timed()), "");
    EXPECT_TRUE(asked);
}

// Creates the rights object directly, without firing an event, and follows it back to the
// definition and the database.
TEST_F(EventArgumentTest, RightsObjectGivesTheAttributesDefinition)
{
    ComPtr<ISigbaseAttribute> level = AttributeOf(Signal("A").get(), "Level");
    ASSERT_TRUE(level);
    VSgbAttribute* attribute = db().FindSignal("A")->FindAttribute(*db().FindAttrDef("Level"));
    ASSERT_NE(attribute, nullptr);
    ComPtr<ISigbaseAttributeModifyRights> rights = CreateAttributeModifyRights(attribute, db(), *document);
    ASSERT_TRUE(rights);
    LONG accepted = 0;
    for (LONG value : { 1, 2, 0 }) {
        // Reset before each call, so that the 1 left by the previous value cannot pass for an
        // acceptance of this one.
        accepted = 0;
        ASSERT_EQ(rights->SetRights(value, &accepted), com::S_OK);
        EXPECT_EQ(accepted, 1);
    }
    ComPtr<com::IDispatch> definition;
    ASSERT_EQ(rights->get_AttrDef(definition.put()), com::S_OK);
    ComPtr<ISigbaseAttrDef> typed;
    ASSERT_EQ(definition.as(typed), com::S_OK);
    com::BSTR name = nullptr;
    typed->get_Name(&name);
    EXPECT_EQ(Narrow(name), "Level");
    ComPtr<com::IDispatch> owner;
    ASSERT_EQ(rights->get_Database(owner.put()), com::S_OK);
    ComPtr<ISigbaseDatabase> database;
    EXPECT_EQ(owner.as(database), com::S_OK);
}

// Follows an answer from the handler through GetModifyRights to the decision in AttrDefModifiable.
TEST_F(EventArgumentTest, DefinitionRightsOfEvent60)
{
    // TearDown does not restore this hook, so the test does it at its end. The fatal assertions
    // are all inside the handler and leave only the handler, so the restoring line is still
    // reached when one of them fails.
    const AttrDefRightsQuery previous = SetAttrDefRightsQuery(&GetAttrDefModifyRights);
    VAttrDefAd& level = *db().FindAttrDef("Level");
    // Without a handler nobody refuses.
    EXPECT_EQ(level.GetModifyRights(), 0);
    struct Case
    {
        const char* name;
        LONG rights;
        bool modifiableUnderRules;
    };
    // With the first argument of AttrDefModifiable false, 1 blocks the change while 2 and 0 let it
    // through.
    const Case cases[] = { { "read-only", 1, false }, { "other values allow", 2, true }, { "allowed", 0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handle(kEventAttrDefModifyRights, [&](com::IUnknown* argument) {
            ComPtr<ISigbaseAttrDefModifyRights> rights;
            ASSERT_EQ(argument->QueryInterface(ISigbaseAttrDefModifyRights::iid, rights.putVoid()), com::S_OK);
            ComPtr<ISigbaseModifyRightsRoot> root;
            // The argument for a definition does not answer to the rights root interface, so a
            // handler has to ask for the definition's own interface.
            EXPECT_EQ(argument->QueryInterface(ISigbaseModifyRightsRoot::iid, root.putVoid()), com::E_NOINTERFACE);
            ComPtr<com::IDispatch> definition;
            ASSERT_EQ(rights->get_AttrDef(definition.put()), com::S_OK);
            ComPtr<ISigbaseAttrDef> typed;
            ASSERT_EQ(definition.as(typed), com::S_OK);
            com::BSTR name = nullptr;
            typed->get_Name(&name);
            EXPECT_EQ(Narrow(name), "Level");
            LONG accepted = 0;
            ASSERT_EQ(rights->SetRights(c.rights, &accepted), com::S_OK);
            EXPECT_EQ(accepted, 1);
        });
        const int answer = level.GetModifyRights();
        EXPECT_EQ(answer, c.rights);
        EXPECT_EQ(AttrDefModifiable(false, answer), c.modifiableUnderRules);
        // With true as the first argument the answer no longer counts: even 1, refused by the
        // check before, is modifiable here.
        EXPECT_TRUE(AttrDefModifiable(true, answer));
    }
    SetAttrDefRightsQuery(previous);
}

} // namespace
} // namespace editor
