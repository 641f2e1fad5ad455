// What the view-data tests share: a document over a DBC file of the test, the undo list, and a save
// that is read back through a database of its own.
#pragma once

#include "editor/commands/command.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/view_data_root.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor::testing {

class ViewFixture : public DatabaseFixture
{
protected:
    void TearDown() override
    {
        document.reset();
        DatabaseFixture::TearDown();
    }
    /// Opens the DBC body (after the common header) through the provider.
    void OpenBody(const std::string& body, const std::string& name = "views.dbc")
    {
        path = WriteDbc(std::string(kHeader) + body, name);
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
    }
    VSgbDatabase& db() { return document->GetDatabase(); }
    std::size_t UndoSteps() const { return TheCommandManager().Size(); }
    void Undo() { EXPECT_LT(document->OnEditUndo().Type(), 120); }
    /// Saves, then reads a copy of what was written through a database of its own.
    std::unique_ptr<VSgbDatabase> SaveAndReopen()
    {
        EXPECT_TRUE(document->DoFileSave());
        const std::string copy = WriteDbc(qor::testing::readFile(path), "saved" + std::to_string(++saves) + ".dbc");
        auto reopened = std::make_unique<VSgbDatabase>();
        EXPECT_EQ(reopened->Open(DescribeDataSource(copy), true).Type(), 0);
        return reopened;
    }

    std::string path;
    std::unique_ptr<VSgbDatabaseDocument> document;
    platform::ui::ScriptedUi ui;
    int saves = 0;
};

/// A row of another document that the target lacks: it is made there in one command, found there
/// as what was made, and the view viewOf makes of the new object shows the row's texts.
template <class ViewOf> void ExpectMadeAgainIn(VSgbViewDataRoot& row, VSgbDatabaseDocument& target, ViewOf viewOf)
{
    VDataAdRoot* found = nullptr;
    EXPECT_FALSE(row.FindInDatabase(target, found));
    VSgbComposedCommand command(TheCommandManager());
    VDataAdRoot* created = nullptr;
    EXPECT_LT(row.CreateInDatabase(target, command, created).Type(), 120);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(row.FindInDatabase(target, found));
    EXPECT_EQ(found, created);
    const auto made = viewOf(created);
    ASSERT_NE(made, nullptr);
    VSgbTextList texts;
    made->GetItemTexts(texts, 30);
    VSgbTextList expected;
    row.GetItemTexts(expected, 30);
    EXPECT_EQ(texts, expected);
}

} // namespace editor::testing
