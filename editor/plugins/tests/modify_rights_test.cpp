// The attribute modification rights that plug-ins may refuse through event 61.
#include "editor/plugins/modify_rights.h"

#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/shell/assertion.h"

#include "platform/dynlib/dynlib.h"
#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace editor {
namespace {

namespace com = platform::com;
namespace fs = std::filesystem;

// The least a document needs here: it never counts as modified and hands out the database it owns.
class RightsDocument : public VSgbDocument
{
public:
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override { }
    VSgbDatabase& GetDatabase() override { return database; }
    VSgbDatabase database;
};

// An attribute of a definition held by the test.
class Rights : public ::testing::Test
{
protected:
    // Builds the definition from a row as the database would deliver it; a column counts as filled
    // only with its status DBSTATUS_S_OK.
    Rights()
    {
        VAttrDef row;
        row.dbId = { 40, DBSTATUS_S_OK };
        row.name.Set("Attr", DBSTATUS_S_OK);
        row.objectType.Set(8, DBSTATUS_S_OK);
        row.valueType.Set(0, DBSTATUS_S_OK);
        definition = new VAttrDefAd(row, nullptr, document.database);
        // The definition is reference counted. This reference belongs to the fixture and is given
        // back in the destructor, so the object must not be deleted directly.
        definition->AddRef();
        attribute = std::make_unique<VSgbAttribute>(definition, nullptr);
        // The source is process-wide and reads the flag at each call, so a test takes the document
        // away simply by clearing open, even after the plug-ins are loaded.
        previous = SetFirstDocumentSource([this] { return open ? &document : nullptr; });
    }
    ~Rights() override
    {
        // The installed source captures this fixture, so it has to go before the fixture does. The
        // attribute then goes before the definition it was built on.
        SetFirstDocumentSource(previous);
        attribute.reset();
        definition->Release();
    }

    // Loads the given test plug-ins from a fresh folder.
    void LoadPlugIns(std::initializer_list<std::pair<const char*, const char*>> plugIns)
    {
        // Process id and counter keep apart the folders of test processes running side by side and
        // of the tests within one process.
        root = fs::path(::testing::TempDir()) / ("rights_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(root);
        fs::create_directories(root / "PlugIns");
        for (const auto& plugIn : plugIns)
            fs::copy_file(plugIn.first, root / "PlugIns" / plugIn.second);
        // Init gets the parent folder and looks for "PlugIns" in it by itself. An empty list thus
        // gives a running host without handlers.
        manager.Init(root.string());
    }
    // For tests that load nothing, root is still empty and nothing is removed.
    void TearDown() override { fs::remove_all(root); }

    platform::ui::ScriptedUi boxes;
    RightsDocument document;
    bool open = true;
    VAttrDefAd* definition = nullptr;
    std::unique_ptr<VSgbAttribute> attribute;
    FirstDocumentSource previous;
    // Declared after the document, so it is destroyed before it.
    VSgbPlugInManager manager;
    fs::path root;
    static inline int counter = 0;
};

TEST(ModificationRule, UnrestrictedUnlessTheBehaviourModuleRulesAndNoSuperUser)
{
    // Of the four combinations only a ruling module without a super user restricts.
    EXPECT_TRUE(ModificationUnrestricted(false, 0));
    EXPECT_TRUE(ModificationUnrestricted(false, 1));
    EXPECT_TRUE(ModificationUnrestricted(true, 1));
    EXPECT_FALSE(ModificationUnrestricted(true, 0));
    // This process has no behaviour module: every attribute may be changed.
    EXPECT_TRUE(IsModificationUnrestricted());
}

TEST_F(Rights, NoHandlerLeavesZero)
{
    EXPECT_EQ(attribute->GetModifyRights(), 0); // no plug-in host yet
    LoadPlugIns({});
    EXPECT_EQ(attribute->GetModifyRights(), 0);
    EXPECT_EQ(GetAttributeModifyRights(*attribute), 0);
    EXPECT_TRUE(CanModifyAttribute(*attribute));
}

TEST_F(Rights, HandlersSetTheRights)
{
    LoadPlugIns({ { TEST_PLUGIN_ALPHA, "alpha.so" } });
    EXPECT_EQ(GetAttributeModifyRights(*attribute), 1);
    // The attribute itself asks the plug-ins through the host.
    EXPECT_EQ(attribute->GetModifyRights(), 1);
    // Unrestricted here, so no plug-in is asked.
    EXPECT_TRUE(CanModifyAttribute(*attribute));
}

TEST_F(Rights, EveryHandlerRunsTheLastWins)
{
    // The file names set the load order: alpha runs first and sets 1, then beta overwrites it with
    // 2. Stopping at the first handler would give 1, adding up would give 3.
    LoadPlugIns({ { TEST_PLUGIN_ALPHA, "a.so" }, { TEST_PLUGIN_BETA, "b.so" } });
    EXPECT_EQ(GetAttributeModifyRights(*attribute), 2);
}

// With the behaviour module loaded and no super user, an attribute may change only where the
// plug-ins leave its rights at 0. The rule is read once per process: the check runs in a fresh one.
TEST_F(Rights, WithTheBehaviourModuleOnlyAttributesWithoutRightsMayChange)
{
    // The threadsafe style starts the test program anew for the check. A plain fork would inherit
    // the rule if an earlier test in this process had already read it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LoadPlugIns({ { TEST_PLUGIN_ALPHA, "alpha.so" } });
    // A bare test library under this file name plays the behaviour module. It lies beside PlugIns
    // and is copied after Init, so the host does not load it as a plug-in.
    const fs::path module = root / "BrannockILTxBehavior.so";
    fs::copy_file(TEST_PLUGIN_BARE, module);
    // The exit code tells which expectation failed: 1 for not restricted, 2 for not refused, 4 for
    // not allowed. An exit code of 5 would mean the first and the third.
    EXPECT_EXIT(
        {
            platform::dynlib::Library behaviour;
            const bool restricted = behaviour.load(module) && !IsModificationUnrestricted();
            const bool refused = !CanModifyAttribute(*attribute); // alpha answers 1
            open = false; // no document: rights 0
            const bool allowed = CanModifyAttribute(*attribute);
            std::exit((restricted ? 0 : 1) | (refused ? 0 : 2) | (allowed ? 0 : 4));
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Rights, NoDocumentGivesZero)
{
    LoadPlugIns({ { TEST_PLUGIN_ALPHA, "alpha.so" } });
    // With a document alpha would answer 1, so the 0 comes from the missing document alone.
    open = false;
    EXPECT_EQ(GetAttributeModifyRights(*attribute), 0);
}

TEST_F(Rights, DefinitionRightsNeedAnOpenDocument)
{
    LoadPlugIns({ { TEST_PLUGIN_ALPHA, "alpha.so" } });
    EXPECT_EQ(GetAttrDefModifyRights(*definition), 0); // no plug-in answers for definitions
    open = false;
    EXPECT_EQ(GetAttrDefModifyRights(*definition), 0);
}

TEST_F(Rights, UnrestrictedDefinitionsStayModifiableWhateverTheRights)
{
    for (int rights : { 0, 1, 2 }) {
        SCOPED_TRACE(rights);
        // The query is process-wide, so each round puts the previous one back; otherwise later
        // tests would read this round's fixed number.
        const AttrDefRightsQuery previousQuery = SetAttrDefRightsQuery([rights](const VAttrDefAd&) { return rights; });
        EXPECT_EQ(definition->GetModifyRights(), rights);
        EXPECT_TRUE(CanModifyAttrDef(*definition));
        SetAttrDefRightsQuery(previousQuery);
    }
}

TEST_F(Rights, TheRightsObject)
{
    com::ComPtr<ISigbaseAttributeModifyRights> rights
        = CreateAttributeModifyRights(attribute.get(), document.database, document);
    ASSERT_TRUE(rights);
    // Starting from -1 shows that the call really writes the 0.
    com::LONG value = -1;
    EXPECT_EQ(rights->get_Rights(&value), com::S_OK);
    EXPECT_EQ(value, 0);
    com::LONG accepted = 0;
    EXPECT_EQ(rights->SetRights(3, &accepted), com::S_OK);
    // Acceptance is reported in the second argument, apart from the HRESULT.
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(rights->get_Rights(&value), com::S_OK);
    EXPECT_EQ(value, 3);
    com::ComPtr<ISigbaseModifyRightsRoot> root;
    // The object answers for IDispatch but not for the root interface.
    EXPECT_EQ(rights.as(root), com::E_NOINTERFACE);
    com::ComPtr<com::IDispatch> dispatch;
    EXPECT_EQ(rights.as(dispatch), com::S_OK);

    // A null attribute raises the editor's assertion instead of returning an empty pointer.
    EXPECT_THROW(CreateAttributeModifyRights(nullptr, document.database, document), VSgbAssertException);
}

} // namespace
} // namespace editor
