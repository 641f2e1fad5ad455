// The plug-in host over the test suite's plug-in libraries, copied into a PlugIns folder per test.
#include "editor/plugins/plugin_manager.h"

#include "editor/adapters/plugin_events.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad.h"
#include "editor/data/database.h"
#include "editor/globals/editor_context.h"
#include "editor/plugins/tests/test_recorder.h"
#include "editor/profile/profile.h"
#include "editor/shell/assertion.h"

#include "platform/com/com_error.h"
#include "platform/ui/scripted_ui.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace editor {
namespace {

namespace com = platform::com;
namespace fs = std::filesystem;
namespace ui = platform::ui;
using plugintest::TestRecorder;

class TestDatabase : public VSgbDatabase
{
public:
    bool ProviderCanSave() const override { return canSave; }
    bool canSave = true;
};

class TestDocument : public VSgbDocument
{
public:
    bool IsModified() const override { return false; }
    void SetModifiedFlag(bool) override { }
    VSgbDatabase& GetDatabase() override { return database; }
    TestDatabase database;
};

// A folder with a PlugIns subfolder holding copies of the chosen test libraries.
class PlugInFolder
{
public:
    PlugInFolder()
    {
        static int counter = 0;
        mRoot = fs::path(::testing::TempDir())
            / ("plugin_host_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(mRoot);
        fs::create_directories(mRoot / "PlugIns");
    }
    ~PlugInFolder() { fs::remove_all(mRoot); }

    /// Copies a built library into PlugIns under the given file name.
    fs::path Add(const char* built, const std::string& name)
    {
        const fs::path target = mRoot / "PlugIns" / name;
        fs::copy_file(built, target);
        return target;
    }
    void AddText(const std::string& name, const std::string& text)
    {
        std::ofstream(mRoot / "PlugIns" / name) << text;
    }
    std::string Root() const { return mRoot.string(); }

private:
    fs::path mRoot;
};

com::ComPtr<com::IUnknown> recorder(std::vector<std::string>& log)
{
    com::ComPtr<com::IUnknown> object;
    EXPECT_EQ(com::Object<TestRecorder>::CreateInstance(nullptr, com::IID_IUnknown, object.putVoid(), &log), com::S_OK);
    return object;
}

std::vector<std::string> itemTexts(const VSgbMenu& menu)
{
    std::vector<std::string> texts;
    for (const VSgbMenuItem& item : menu.Items())
        texts.push_back(item.separator ? "-" : std::to_string(item.id) + " " + item.text);
    return texts;
}

// The database object of the tests: records what the features report.
class TestDatabaseObject : public com::ObjectRoot,
                           public com::NoMemberDispatch<ISigbaseDatabase2>,
                           public plugintest::ITestRecorder
{
public:
    explicit TestDatabaseObject(std::vector<std::string>* log)
        : mLog(log)
    {
    }
    com::IUnknown* GetInterface(com::REFIID iid)
    {
        return com::interfaceOf<ISigbaseDatabase2, com::IDispatch, plugintest::ITestRecorder>(this, iid);
    }
    void Record(const char* text) override { mLog->push_back(text); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define SIGBASE_TEST_UNUSED_OPERATION(name, parameters)                                                    \
    com::HRESULT name parameters override { return com::E_NOTIMPL; }
    SIGBASE_DATABASE_OPERATIONS(SIGBASE_TEST_UNUSED_OPERATION)
#undef SIGBASE_TEST_UNUSED_OPERATION
#pragma GCC diagnostic pop

private:
    std::vector<std::string>* mLog;
};

// Records what COM features are handed: the database object is a recorder, the selection elements
// are counted by the features.
class AutomationForTests
{
public:
    AutomationForTests()
    {
        VSgbPlugInAutomation automation;
        automation.createDatabase = [this](VSgbDatabase&, VSgbDocument&) {
            com::ComPtr<ISigbaseDatabase2> database;
            com::Object<TestDatabaseObject>::CreateInstance(nullptr, ISigbaseDatabase2::iid, database.putVoid(), &log);
            return database;
        };
        automation.createObject = [this](int type, VDataAdRoot&, VSgbDocument&) {
            types.push_back(type);
            return recorder(log);
        };
        mPrevious = SetPlugInAutomation(std::move(automation));
    }
    ~AutomationForTests() { SetPlugInAutomation(std::move(mPrevious)); }

    std::vector<std::string> log;
    std::vector<int> types;

private:
    VSgbPlugInAutomation mPrevious;
};

class PlugInHost : public ::testing::Test
{
protected:
    void TearDown() override { GetEditorContext().SetTxTypeMapping(nullptr); }

    PlugInFolder folder;
    ui::ScriptedUi boxes;
};

TEST_F(PlugInHost, EmptyOrMissingFolderGivesNothing)
{
    for (bool missing : { false, true }) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        VSgbPlugInManager manager;
        manager.Init(missing ? folder.Root() + "/nowhere" : folder.Root());
        EXPECT_EQ(manager.GetPlugInInfoText(), "");
        std::vector<std::string> log;
        for (int kind : { 0, 1, 5, 8, 10, 15, 40, 45, 48, 61 }) {
            EXPECT_FALSE(manager.FireEvent(kind, recorder(log).get(), false));
            EXPECT_FALSE(manager.FireEvent(kind, recorder(log).get(), true));
        }
        VSgbMenu menu;
        manager.AddFeatureMenuItems(8, menu, VSgbPlugInManager::kContextGroup);
        EXPECT_EQ(menu.ItemCount(), 0u);
        manager.AcquireMappingTxType();
        EXPECT_EQ(GetEditorContext().GetTxTypeMapping(), nullptr);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

// A refused plug-in that gives no end to its path and version is named by the first 259 bytes of each.
TEST_F(PlugInHost, ModuleParametersWithoutAnEndAreCutToTheirBuffers)
{
    folder.Add(TEST_PLUGIN_UNENDED, "unended.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Wrong version of PlugIn DLL found.\n\tVersion:  " + std::string(259, 'v')
            + "\n\tDLL path: " + std::string(259, 'p') + "\n\n DLL not loaded!");
    EXPECT_EQ(manager.GetPlugInInfoText(), "");
}

TEST_F(PlugInHost, LoadsOnlyWhatFits)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    folder.Add(TEST_PLUGIN_LIBRARY, "library.so");
    folder.Add(TEST_PLUGIN_OLD, "old.so");
    folder.Add(TEST_PLUGIN_BARE, "bare.so");
    folder.Add(TEST_PLUGIN_NOOBJECT, "noobject.so");
    folder.AddText("broken.so", "not a library");
    folder.Add(TEST_PLUGIN_BETA, "beta.txt"); // not a library name
    VSgbPlugInManager manager;
    manager.Init(folder.Root());

    // The feature library exports GetPlugInGUID without DllGetClassObject: its features are plain ones.
    EXPECT_EQ(manager.DllFeatureCount(10), 8u);
    EXPECT_EQ(manager.DllFeatureCount(38), 1u);
    EXPECT_EQ(manager.ComFeatureCount(8), 1u);
    EXPECT_EQ(manager.ComFeatureCount(6), 2u);
    EXPECT_EQ(manager.EventHandlerCount(0), 1u);

    // In name order: noobject, then old.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Plug-In(RegistryCOMPlugIns):DllGetClassObject failed; error = 2147746065\n");
    EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK);
    EXPECT_EQ(boxes.boxes()[1].caption, "Sigbase++ PlugIns");
    EXPECT_EQ(boxes.boxes()[1].style, ui::MB_OK | ui::MB_ICONINFORMATION | ui::MB_TASKMODAL);
    const std::string oldPath = (fs::path(folder.Root()) / "PlugIns" / "old.so").string();
    EXPECT_EQ(boxes.boxes()[1].text,
        "Wrong version of PlugIn DLL found.\n\tVersion:  old 1.0\n\tDLL path: " + oldPath + "\n\n DLL not loaded!");

    const std::string plugIns = (fs::path(folder.Root()) / "PlugIns").string();
    EXPECT_EQ(manager.GetPlugInInfoText(),
        "\r\n\r\nPlugIns:"
        "\r\n\r\nalpha\r\n     alpha 1.0\r\n     Path: " + plugIns + "/alpha.so"
        "\r\n\r\nlibrary\r\n     library 1.0\r\n     Path: " + plugIns + "/library.so"
        "\r\n\r\nnoobject\r\n     noobject 1.0\r\n     Path: " + plugIns + "/noobject.so");
}

// A class object call that succeeds without giving an object is refused as "no interface"; the
// library still counts as loaded.
TEST_F(PlugInHost, AClassObjectCallWithoutAnObjectIsRefused)
{
    folder.Add(TEST_PLUGIN_NULLOBJECT, "nullobject.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
        "Plug-In(RegistryCOMPlugIns):DllGetClassObject failed; error = 2147500034\n"); // no interface
    EXPECT_EQ(manager.ComFeatureCount(8), 0u);
    EXPECT_EQ(manager.EventHandlerCount(0), 0u);
    EXPECT_EQ(manager.GetPlugInNames(), std::vector<std::string> { "nullobject" });
}

// A plug-in that fails its list of features or of event handlers, or succeeds without giving one,
// stops the load with that failure (no list: E_POINTER).
TEST_F(PlugInHost, AFeatureOrEventListThatFailsOrIsMissingStopsTheLoad)
{
    const struct
    {
        const char* list;
        const char* answer;
        com::HRESULT error;
    } rows[] = {
        { "features", "null", com::E_POINTER },
        { "features", "fail", com::E_FAIL },
        { "events", "null", com::E_POINTER },
        { "events", "fail", com::E_FAIL },
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.list) + " " + row.answer);
        const fs::path added = folder.Add(TEST_PLUGIN_BETA, "broken" + std::to_string(index++) + ".so");
        ::setenv("TEST_PLUGIN_BROKEN", row.list, 1);
        ::setenv("TEST_PLUGIN_BROKEN_AS", row.answer, 1);
        com::HRESULT error = com::S_OK;
        {
            VSgbPlugInManager manager;
            try {
                manager.Init(folder.Root());
            } catch (const com::ComError& failure) {
                error = failure.Error();
            }
        }
        ::unsetenv("TEST_PLUGIN_BROKEN");
        ::unsetenv("TEST_PLUGIN_BROKEN_AS");
        fs::remove(added);
        EXPECT_EQ(error, row.error);
    }
    // The same plug-in with its lists loads.
    folder.Add(TEST_PLUGIN_BETA, "whole.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    EXPECT_EQ(manager.ComFeatureCount(10), 12u);
    EXPECT_EQ(manager.EventHandlerCount(40), 1u);
}

TEST_F(PlugInHost, HandlersRunInLoadOrder)
{
    folder.Add(TEST_PLUGIN_BETA, "b_beta.so");
    folder.Add(TEST_PLUGIN_ALPHA, "a_alpha.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());

    struct Case
    {
        int kind;
        bool firstOnly;
        bool ran;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        { 0, false, true, { "alpha:0", "beta:0" } },
        { 40, true, true, { "alpha:40" } },
        { 40, false, true, { "alpha:40", "beta:40" } },
        { 45, true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.firstOnly ? " first only" : ""));
        std::vector<std::string> log;
        EXPECT_EQ(manager.FireEvent(c.kind, recorder(log).get(), c.firstOnly), c.ran);
        EXPECT_EQ(log, c.log);
    }

    // The adapters' events come through the manager, first-only by kind.
    for (int kind : { 0, 40 }) {
        std::vector<std::string> log;
        EXPECT_TRUE(FirePlugInEvent(kind, recorder(log).get()));
        EXPECT_EQ(log.size(), kind == 40 ? 1u : 2u) << kind;
    }

    // Suppressed, nothing runs; afterwards the previous state is back.
    {
        VSgbPlugInEventSuppression quiet(manager);
        std::vector<std::string> log;
        EXPECT_FALSE(manager.FireEvent(0, recorder(log).get(), false));
        EXPECT_TRUE(log.empty());
    }
    std::vector<std::string> log;
    EXPECT_TRUE(manager.FireEvent(0, recorder(log).get(), false));

    // A failing handler raises the COM error.
    try {
        manager.FireEvent(99, recorder(log).get(), false);
        ADD_FAILURE() << "no error";
    } catch (const com::ComError& error) {
        EXPECT_EQ(error.Error(), com::E_FAIL);
    }
}

TEST_F(PlugInHost, ManagerGoneLeavesTheAdaptersWithoutHandler)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    {
        VSgbPlugInManager manager;
        manager.Init(folder.Root());
    }
    std::vector<std::string> log;
    EXPECT_FALSE(FirePlugInEvent(0, recorder(log).get()));
    EXPECT_TRUE(log.empty());
}

// A plug-in that takes the host's services opens the editor's help at a context through them (a
// negative context is refused); a plug-in of the older kind gets none and still works.
TEST_F(PlugInHost, APlugInThatTakesTheHostsServicesOpensTheHelp)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    folder.Add(TEST_PLUGIN_BETA, "beta.so");
    std::vector<unsigned> contexts;
    VSgbPlugInHelp previous = SetPlugInHelp([&](unsigned context) { contexts.push_back(context); });
    {
        VSgbPlugInManager manager;
        manager.Init(folder.Root());
        EXPECT_EQ(manager.EventHandlerCount(77), 2u);
        std::vector<std::string> log;
        EXPECT_TRUE(manager.FireEvent(77, recorder(log).get(), true));
        EXPECT_EQ(contexts, (std::vector<unsigned> { 42 }));
        EXPECT_EQ(log, (std::vector<std::string> { "alpha:help:0:" + std::to_string(com::E_INVALIDARG) }));
        // Beta has no host: its handler fails.
        EXPECT_THROW(manager.FireEvent(77, recorder(log).get(), false), com::ComError);
        EXPECT_EQ(contexts, (std::vector<unsigned> { 42, 42 }));
    }
    // Without an installed handler the request is dropped.
    SetPlugInHelp({});
    {
        VSgbPlugInManager manager;
        manager.Init(folder.Root());
        std::vector<std::string> log;
        EXPECT_TRUE(manager.FireEvent(77, recorder(log).get(), true));
        EXPECT_EQ(log.size(), 1u);
        EXPECT_EQ(contexts.size(), 2u);
    }
    SetPlugInHelp(std::move(previous));
}

TEST_F(PlugInHost, MappingTxType)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    manager.AcquireMappingTxType();
    IMappingTxType* mapping = GetEditorContext().GetTxTypeMapping();
    ASSERT_NE(mapping, nullptr);
    com::BSTR name = nullptr;
    ASSERT_EQ(mapping->GetTxTypeName(&name, 3), com::S_OK);
    EXPECT_EQ(com::bstrView(name), u"Mapped3");
    com::SysFreeString(name);
    // A second acquisition is the editor's assertion.
    EXPECT_THROW(manager.AcquireMappingTxType(), VSgbAssertException);
}

TEST_F(PlugInHost, ContextMenuOffersTheFirstSixteen)
{
    folder.Add(TEST_PLUGIN_LIBRARY, "library.so");
    folder.Add(TEST_PLUGIN_BETA, "beta.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        VSgbMenu menu;
        menu.AppendItem(32775, "&Edit...");
        manager.AddFeatureMenuItems(10, menu, VSgbPlugInManager::kContextGroup);
        const std::vector<std::string> texts = itemTexts(menu);
        ASSERT_EQ(texts.size(), 18u);
        EXPECT_EQ(texts[1], "-");
        EXPECT_EQ(texts[2], "33740 Library signal feature 0");
        EXPECT_EQ(texts[9], "33747 Library signal feature 7");
        EXPECT_EQ(texts[10], "33748 Beta signal feature 0");
        EXPECT_EQ(texts[17], "33755 Beta signal feature 7");
        // The warning each time the menu is built.
        ASSERT_EQ(boxes.boxes().size(), static_cast<std::size_t>(round));
        EXPECT_EQ(boxes.boxes().back().text,
            "You have installed more than 16 plug-in features for one object type.\nSome features will be ignored!");
    }
}

TEST_F(PlugInHost, EnvironmentVariableFeatureNeedsTheProfileSetting)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    VSgbMenu menu;
    manager.AddFeatureMenuItems(6, menu, VSgbPlugInManager::kContextGroup);
    // The skipped feature keeps its id free: the next one keeps its own.
    EXPECT_EQ(itemTexts(menu), (std::vector<std::string> { "-", "33741 Alpha node feature" }));

    // Its flags 11: several objects, a provider that saves, a J1939 network by protocol type.
    TestDocument document;
    EXPECT_FALSE(manager.UpdateFeatureCommand(-2, 33741, document, VSgbPlugInManager::kContextGroup));
    VSgbFeatureConditions j1939;
    j1939.j1939ProtocolTypeNetwork = true;
    EXPECT_TRUE(manager.UpdateFeatureCommand(1, 33741, j1939, VSgbPlugInManager::kContextGroup));

    // With the profile's setting on, the feature is offered.
    const fs::path ini = fs::path(folder.Root()) / "sigbase.ini";
    std::ofstream(ini) << "[System]\nEnableCreatingOfEnvVars=1\n";
    const VSgbProfile profile(ini.string().c_str());
    InstallSgbProfile(&profile);
    VSgbMenu offered;
    manager.AddFeatureMenuItems(6, offered, VSgbPlugInManager::kContextGroup);
    InstallSgbProfile(nullptr);
    EXPECT_EQ(itemTexts(offered),
        (std::vector<std::string> { "-", "33740 Create environment variables for Tx/Rx signals...",
            "33741 Alpha node feature" }));

    // No separator without features.
    VSgbMenu empty;
    manager.AddFeatureMenuItems(9, empty, VSgbPlugInManager::kContextGroup);
    EXPECT_EQ(empty.ItemCount(), 0u);
}

TEST_F(PlugInHost, EnablingByFlags)
{
    folder.Add(TEST_PLUGIN_LIBRARY, "library.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    VSgbMenu menu;
    manager.AddFeatureMenuItems(10, menu, VSgbPlugInManager::kContextGroup);

    // Library features 0-7: -2, -1, multi|save, save|J1939 type, cannot save, save|J1708, save|J1939, multi|save.
    VSgbFeatureConditions plain;
    VSgbFeatureConditions readOnly;
    readOnly.providerCanSave = false;
    VSgbFeatureConditions j1939;
    j1939.j1939ProtocolTypeNetwork = true;
    j1939.j1939Network = true;
    VSgbFeatureConditions j1708;
    j1708.j1708 = true;
    struct Case
    {
        const char* name;
        int indicator;
        VSgbFeatureConditions conditions;
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        { "single, can save", -2, plain, { true, true, true, false, false, false, false, true } },
        { "several, can save", 1, plain, { false, true, true, false, false, false, false, true } },
        { "single, read-only", -2, readOnly, { true, true, false, false, true, false, false, false } },
        { "single, J1939", -2, j1939, { true, true, true, true, false, false, true, true } },
        { "single, J1708", -2, j1708, { true, true, true, false, false, true, false, true } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(manager.UpdateFeatureCommand(c.indicator, 33740 + i, c.conditions, 0), c.enabled[i]);
        }
    }
    // Ids past the menu's features, or of a group whose menu was not built, stay disabled.
    EXPECT_FALSE(manager.UpdateFeatureCommand(-2, 33748, plain, 0));
    EXPECT_FALSE(manager.UpdateFeatureCommand(-2, 33756, plain, 1));

    // The document's database decides through its provider.
    TestDocument document;
    document.database.canSave = false;
    EXPECT_FALSE(manager.UpdateFeatureCommand(-2, 33742, document, 0));
    EXPECT_TRUE(manager.UpdateFeatureCommand(-2, 33744, document, 0));
}

TEST_F(PlugInHost, FileMenuFeatures)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    folder.Add(TEST_PLUGIN_LIBRARY, "library.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());

    VSgbMenu bar;
    VSgbMenu& file = bar.AppendSubmenu("&File");
    file.AppendItem(57600, "&New");
    file.AppendSubmenu("Recent").AppendItem(57616, "1 a.dbc");
    VSgbMenu& plugIns = file.AppendSubmenu("Plug-Ins");
    plugIns.AppendItem(33772, "Available Plug-Ins");
    bar.AppendSubmenu("&Edit").AppendItem(57643, "&Undo");

    manager.RefreshFileMenuPlugIns(bar);
    EXPECT_EQ(itemTexts(plugIns), (std::vector<std::string> { "33756 Library file feature", "33757 Alpha file feature" }));
    manager.RefreshFileMenuPlugIns(bar); // filled already
    EXPECT_EQ(plugIns.ItemCount(), 2u);

    AutomationForTests automation;
    TestDocument document;
    EXPECT_TRUE(manager.UpdateFeatureCommand(1, 33757, document, VSgbPlugInManager::kFileGroup));
    // A File-menu feature gets an empty selection, whatever the caller passes.
    std::vector<VDataAdRoot*> selection = { nullptr };
    manager.ExecuteFeature(33757, selection, document, VSgbPlugInManager::kFileGroup);
    EXPECT_EQ(automation.log, std::vector<std::string> { "alpha:execute:Alpha file feature:0" });
    EXPECT_TRUE(automation.types.empty());

    manager.ExecuteFeature(33756, selection, document, VSgbPlugInManager::kFileGroup);
    void* library = dlopen((fs::path(folder.Root()) / "PlugIns" / "library.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    auto logOf = reinterpret_cast<const char* (*)()>(dlsym(library, "TestFeatureLog"));
    ASSERT_NE(logOf, nullptr);
    EXPECT_STREQ(logOf(), "Library file feature:0:db;");
    dlclose(library);

    // Reloading the modules drops their entries while the component ones stay: until the menu is
    // rebuilt, no command number runs a feature, not even one that would now fall on a component's.
    manager.LoadPlugIns(folder.Root());
    automation.log.clear();
    for (const int command : { 33756, 33757 }) {
        SCOPED_TRACE(command);
        EXPECT_THROW(manager.ExecuteFeature(command, selection, document, VSgbPlugInManager::kFileGroup),
            VSgbAssertException);
    }
    EXPECT_TRUE(automation.log.empty());
}

TEST_F(PlugInHost, ComFeatureGetsTheSelection)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    VSgbMenu menu;
    manager.AddFeatureMenuItems(8, menu, VSgbPlugInManager::kContextGroup);

    TestDocument document;
    // Without the automation object model a COM feature cannot run.
    EXPECT_THROW(manager.ExecuteFeature(33740, {}, document, 0), VSgbAssertException);

    AutomationForTests automation;
    VDataAdRoot* first = new VDataAdRoot(document.database);
    VDataAdRoot* second = new VDataAdRoot(document.database);
    first->AddRef();
    second->AddRef();
    manager.ExecuteFeature(33740, { first, second }, document, 0);
    EXPECT_EQ(automation.log, std::vector<std::string> { "alpha:execute:Alpha message feature:2" });
    EXPECT_EQ(automation.types, (std::vector<int> { -1, -1 }));
    // a number past the group's features runs none
    const int past = 33740 + static_cast<int>(menu.ItemCount());
    EXPECT_THROW(manager.ExecuteFeature(past, { first }, document, 0), VSgbAssertException);
    EXPECT_EQ(automation.log.size(), 1u);
    first->Release();
    second->Release();

    // A failing feature raises the COM error.
    VSgbMenu envVars;
    manager.AddFeatureMenuItems(20, envVars, 0);
    EXPECT_THROW(manager.ExecuteFeature(33740, {}, document, 0), com::ComError);
}

// An object of the given kind, as a selection hands it to a feature.
class TypedObject : public VDataAdRoot
{
public:
    TypedObject(VSgbDatabase& database, int type)
        : VDataAdRoot(database)
        , mType(type)
    {
    }
    int GetObjectType() const override { return mType; }

private:
    int mType;
};

// Only the kinds with a class in the automation model reach a COM feature; any other kind of
// selection is refused before a single object is made.
TEST_F(PlugInHost, OnlyKindsWithAnAutomationClassReachAComFeature)
{
    folder.Add(TEST_PLUGIN_ALPHA, "alpha.so");
    VSgbPlugInManager manager;
    manager.Init(folder.Root());
    VSgbMenu menu;
    manager.AddFeatureMenuItems(8, menu, VSgbPlugInManager::kContextGroup);
    TestDocument document;
    AutomationForTests automation;
    const std::set<int> withClass = { -1, 0, 2, 4, 6, 7, 8, 9, 10, 14, 17, 20, 33, 34, 35 };
    for (int type = -3; type <= 40; ++type) {
        SCOPED_TRACE(type);
        auto* object = new TypedObject(document.database, type);
        object->AddRef();
        automation.types.clear();
        if (withClass.count(type)) {
            EXPECT_NO_THROW(manager.ExecuteFeature(33740, { object }, document, 0));
            EXPECT_EQ(automation.types, std::vector<int> { type });
        } else {
            EXPECT_THROW(manager.ExecuteFeature(33740, { object }, document, 0), VSgbAssertException);
            EXPECT_TRUE(automation.types.empty());
        }
        object->Release();
    }
}

} // namespace
} // namespace editor
