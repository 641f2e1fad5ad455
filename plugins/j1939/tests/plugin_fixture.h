// The J1939 module loaded by the editor's plug-in host from a PlugIns folder, over a document read
// from DBC text.
#pragma once

#include "editor/automation/automation.h"
#include "editor/commands/command.h"
#include "editor/data/attribute_ad.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/plugins/plugin_manager.h"
#include "editor/plugins/plugin_menu.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class J1939PlugInFixture : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const std::filesystem::path root = qor::testing::scratchFolder() / "j1939host";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "PlugIns");
        std::filesystem::copy_file(J1939_PLUGIN, root / "PlugIns" / "J1939SigbasePlugIn.so");
        InstallPlugInAutomation();
        manager = std::make_unique<VSgbPlugInManager>();
        manager->Init(root.string());
    }
    void TearDown() override
    {
        automation::ResetSequenceForTests();
        if (document)
            TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
        manager.reset();
        SetPlugInAutomation({});
        DatabaseFixture::TearDown();
    }
    /// Opens the file; the host fires the column event while the document opens.
    void Open(const std::string& body)
    {
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, "j1939.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
        FireDocumentEvent(kEventOpenDatabase, *document);
    }
    std::uint32_t CanId(const char* message)
    {
        return static_cast<std::uint32_t>(document->GetDatabase().FindMessage(message)->GetCanId());
    }
    /// The plug-in's context menu entries of the object type, in order.
    std::vector<std::string> MenuTexts(int type)
    {
        VSgbMenu menu;
        manager->AddFeatureMenuItems(type, menu, VSgbPlugInManager::kContextGroup);
        std::vector<std::string> texts;
        for (const auto& item : menu.Items())
            if (item.id != 0)
                texts.push_back(item.text);
        return texts;
    }
    /// Runs the plug-in's context command at that position among the type's features on the object.
    void RunCommand(int type, int position, VDataAdRoot* object)
    {
        RunCommand(type, position, std::vector<VDataAdRoot*>{object});
    }
    /// The same on a selection of several objects.
    void RunCommand(int type, int position, const std::vector<VDataAdRoot*>& selection)
    {
        VSgbMenu menu;
        manager->AddFeatureMenuItems(type, menu, VSgbPlugInManager::kContextGroup);
        manager->ExecuteFeature(VSgbPlugInManager::kFirstCommandId[VSgbPlugInManager::kContextGroup] + position,
            selection, *document, VSgbPlugInManager::kContextGroup);
    }
    bool HasFrameFormatDefinition()
    {
        return document->GetDatabase().FindAttrDef("VFrameFormat", 8, -1) != nullptr;
    }

    std::unique_ptr<VSgbPlugInManager> manager;
    std::unique_ptr<VSgbDatabaseDocument> document;
};

} // namespace editor
