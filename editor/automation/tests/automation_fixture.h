// The fixture of the automation tests: a document on a DBC file read through the provider, its
// database object, and helpers that read collections through their tables of functions.
#pragma once

#include "editor/automation/automation.h"
#include "editor/automation/internal/objects.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "platform/com/bstr.h"
#include "platform/com/enum_variant.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace automation_tests {

namespace com = platform::com;
using com::ComPtr;
using com::LONG;

// The tests count against these rows, so adding or removing one changes expected numbers: four
// signals (A, B, F, C), two placements in M1 and one each in M2 and M3. A has a value table
// through VAL_, F is a 32-bit float through SIG_VALTYPE_, and Level runs from 0 to 10 with default
// 5. Free gives 0 for both bounds, which the attribute tests take as no limit.
constexpr char kBody[] = R"(BU_: N1 N2 N3
VAL_TABLE_ Levels 1 "Low" 2 "High" ;
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N2
 SG_ B : 16|16@1+ (1,0) [0|0] "" N2
BO_ 200 M2: 8 N2
 SG_ F : 0|32@1- (1,0) [0|0] "" N3
BO_ 300 M3: 8 N2
 SG_ C : 0|8@1+ (1,0) [0|0] "" N3
BA_DEF_ SG_ "Level" INT 0 10;
BA_DEF_ SG_ "Free" INT 0 0;
BA_DEF_ SG_ "Choice" ENUM "A","B","C";
BA_DEF_ SG_ "Note" STRING ;
BA_DEF_ BO_ "MsgLevel" INT 0 100;
BA_DEF_DEF_ "Level" 5;
BA_DEF_DEF_ "Free" 0;
BA_DEF_DEF_ "Choice" "A";
BA_DEF_DEF_ "Note" "";
BA_DEF_DEF_ "MsgLevel" 1;
VAL_ 100 A 1 "On" 0 "Off" ;
SIG_GROUP_ 100 G1 1 : A;
SIG_VALTYPE_ 200 F : 1;
)";

// Allocates a string that the caller must free with SysFreeString. Narrow frees its argument, so a
// string passed there must not be freed again.
inline com::BSTR Text(const char* text)
{
    return com::SysAllocString(com::Utf16FromUtf8(text));
}
// Takes ownership of the text: it converts and then frees it, so a getter's result can go straight
// in and must not be used afterwards.
inline std::string Narrow(com::BSTR text)
{
    std::string result = com::Utf8FromUtf16(com::bstrView(text));
    com::SysFreeString(text);
    return result;
}

/// A view that counts its updates.
class CountingView : public CView
{
public:
    // The arguments are ignored, so an update counts the same whatever its hint, and a test can
    // tell one redraw from several.
    void OnUpdate(CView*, long, CObject*) override { ++updates; }
    int updates = 0;
};

class AutomationTest : public testing::DatabaseFixture
{
protected:
    // The view is attached before the automation object is made, so the tests see updates from the
    // start. The undo count is taken last, which leaves anything recorded while opening out of the
    // later comparisons.
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kBody, "auto.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
        document->AddView(*views);
        database = CreateDatabaseObject(document->GetDatabase(), *document);
        ASSERT_TRUE(database);
        undoSteps = TheCommandManager().Size();
    }
    void TearDown() override
    {
        // The open sequence and the count of creations to fail live outside the fixture, so they
        // are cleared here for the next test. The rest goes in order of dependence: the automation
        // object, the commands that belong to the document, the document, and then the view it
        // refers to.
        automation::ResetSequenceForTests();
        automation::FailNextCreations(0);
        database.reset();
        TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
        views.reset();
        DatabaseFixture::TearDown();
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    /// Opens the file again through the test provider laid over it, with its extra tables.
    void ReopenOverDbc(testing::TestTableContent content)
    {
        // Follows the order of TearDown, because the old document must be gone before its
        // replacement is built on the same file. The view survives, so the reference named view
        // stays valid.
        database.reset();
        TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
        auto opened = std::make_unique<VSgbDatabase>();
        content.writable = true;
        ASSERT_EQ(OpenOverDbc(*opened, path, std::move(content)), 0) << ::testing::PrintToString(ui.texts());
        // The document takes over the opened database, so opened is empty from here on and rows
        // are reached through db().
        document = std::make_unique<VSgbDatabaseDocument>(std::move(opened));
        document->AddView(*views);
        database = CreateDatabaseObject(document->GetDatabase(), *document);
        undoSteps = TheCommandManager().Size();
    }
    // Gives a null pointer when the object has no attribute of that name. The call itself still
    // answers S_OK, so callers test the pointer.
    ComPtr<ISigbaseAttribute> AttributeOf(ISigbaseDataRoot* object, const char* name)
    {
        ComPtr<ISigbaseAttribute> result;
        com::BSTR text = Text(name);
        EXPECT_EQ(object->GetAttribute(text, result.put()), com::S_OK);
        com::SysFreeString(text);
        return result;
    }

    /// The items of a collection, asked for I.
    template <class I> std::vector<ComPtr<I>> Items(ISigbaseCollection* collection)
    {
        std::vector<ComPtr<I>> items;
        LONG count = 0;
        EXPECT_EQ(collection->get_Count(&count), com::S_OK);
        for (LONG i = 1; i <= count; ++i) {
            com::Variant item;
            EXPECT_EQ(collection->get_Item(i, &item.v), com::S_OK);
            EXPECT_EQ(item.v.vt, com::VT_UNKNOWN);
            ComPtr<I> typed;
            EXPECT_EQ(item.v.punkVal->QueryInterface(I::iid, typed.putVoid()), com::S_OK);
            items.push_back(typed);
        }
        return items;
    }
    // Needs just get_Name of I, so nodes can be listed through the common ISigbaseDataRoot.
    template <class I> std::vector<std::string> Names(ISigbaseCollection* collection)
    {
        std::vector<std::string> names;
        for (const auto& item : Items<I>(collection)) {
            com::BSTR name = nullptr;
            EXPECT_EQ(item->get_Name(&name), com::S_OK);
            names.push_back(Narrow(name));
        }
        return names;
    }
    ComPtr<ISigbaseCollection> Signals()
    {
        ComPtr<ISigbaseCollection> collection;
        EXPECT_EQ(database->get_Signals(collection.put()), com::S_OK);
        return collection;
    }
    // The name must exist in the database, because the row found is dereferenced without a check.
    // It builds a new object for the row at each call.
    ComPtr<ISigbaseSignal2> Signal(const std::string& name)
    {
        ComPtr<ISigbaseSignal> signal = automation::SignalObject(*db().FindSignal(name), document.get(), "test");
        ComPtr<ISigbaseSignal2> second;
        EXPECT_EQ(signal.as(second), com::S_OK);
        return second;
    }
    ComPtr<ISigbaseMessage> Message(const std::string& name)
    {
        return automation::MessageObject(*db().FindMessage(name), document.get(), "test");
    }
    template <class I> ComPtr<I> Second()
    {
        ComPtr<I> second;
        EXPECT_EQ(database.as(second), com::S_OK);
        return second;
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    std::unique_ptr<CountingView> views = std::make_unique<CountingView>();
    // Bound to the object that views owns, so views has to stay declared above it: members are
    // initialised in the order of their declaration.
    CountingView& view = *views;
    ComPtr<ISigbaseDatabase2> database;
    // Size of the command history once the document is open; tests compare with it instead of with
    // zero.
    std::size_t undoSteps = 0;
};

} // namespace automation_tests
} // namespace editor
