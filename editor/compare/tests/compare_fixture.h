// What the comparison tests share: a database and a reference document, each over a DBC file of the
// test, and helpers that find a record's lines by name.
#pragma once

#include "editor/commands/command.h"
#include "editor/compare/diff_kinds.h"
#include "editor/compare/tests/status_only_check.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace editor::testing {

class CompareFixture : public DatabaseFixture
{
protected:
    void TearDown() override
    {
        // Every pair of documents a test leaves is also a case of the status-only comparison.
        if (database && reference && checkStatusOnly)
            ExpectStatusOnlyAsRecords(*database, *reference);
        messages.reset();
        whole.reset();
        context.Clear();
        database.reset();
        reference.reset();
        DatabaseFixture::TearDown();
    }
    static std::unique_ptr<VSgbDatabaseDocument> OpenDocument(const std::string& body, const std::string& name)
    {
        const std::string path = WriteDbc(std::string(kHeader) + body, name);
        auto document = std::make_unique<VSgbDatabaseDocument>();
        EXPECT_TRUE(document->OnOpenDocument(path));
        return document;
    }
    /// A document over the DBC file through the test provider laid over the real one, with the extra tables.
    static std::unique_ptr<VSgbDatabaseDocument> OpenDocumentOverDbc(
        const std::string& path, TestTableContent content)
    {
        content.overDbc = true;
        SetTestTableContent(path, content);
        VSgbDataSourceDesc desc;
        desc.clsid = CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        auto document = std::make_unique<VSgbDatabaseDocument>();
        EXPECT_TRUE(document->OpenDatabase(desc, false));
        document->SetPathName(path, false);
        return document;
    }
    void Open(const std::string& databaseBody, const std::string& referenceBody)
    {
        // One file name in two folders: the network of a file is named after it.
        database = OpenDocument(databaseBody, "db/bus.dbc");
        reference = OpenDocument(referenceBody, "ref/bus.dbc");
    }
    std::unique_ptr<VSgbDiffDataRoot> CompareWhole() { return CompareDatabases(*database, *reference, context); }
    /// The first line of the name (in the group, when given); fails the test when absent.
    static std::size_t LineOf(const VSgbDiffDataRoot& record, const std::string& name, const std::string& group = {})
    {
        for (std::size_t line = 0; line < record.GetLineCount(); ++line)
            if (record.GetLineName(line) == name && (group.empty() || record.GetLineGroup(line) == group))
                return line;
        ADD_FAILURE() << "no line " << name;
        return 0;
    }
    /// Drills down from the record into the line of that name, comparing the new record.
    std::unique_ptr<VSgbDiffDataRoot> Drill(const VSgbDiffDataRoot& record, const std::string& name,
        const std::string& group = {})
    {
        std::unique_ptr<VSgbDiffDataRoot> nested = record.CreateLineDiffData(LineOf(record, name, group));
        EXPECT_NE(nested, nullptr);
        if (nested) {
            nested->UpdateData();
            nested->Compare(context);
        }
        return nested;
    }
    /// The value entry by which rxNode takes value 1 of the signal's own table for the signal of the
    /// message sent by txNode, all named as in ids.
    static VVTEntry ValueEntry(const std::map<std::string, DB_ID>& ids, const std::string& txNode,
        const std::string& message, const std::string& signal, const std::string& rxNode)
    {
        VVTEntry entry;
        entry.dbId = testing::Key(1);
        entry.node = testing::Key(ids.at(txNode));
        entry.message = testing::Key(ids.at(message));
        entry.signal = testing::Key(ids.at(signal));
        entry.rxNode = testing::Key(ids.at(rxNode));
        entry.valueTable = testing::Key(ids.at("vtOf:" + signal));
        entry.value.Set(1, DBSTATUS_S_OK);
        return entry;
    }
    /// The value entry by which N2 takes value 1 of Lever's own table for Lever of M1 sent by N1.
    static VVTEntry LeverEntry(const std::map<std::string, DB_ID>& ids)
    {
        return ValueEntry(ids, "N1", "M1", "Lever", "N2");
    }
    /// The record of a message of both databases, by the path Database > Messages > name.
    std::unique_ptr<VSgbDiffDataRoot> MessageRecord(const std::string& name)
    {
        whole = CompareWhole();
        messages = Drill(*whole, "Messages");
        return Drill(*messages, name);
    }

    std::unique_ptr<VSgbDatabaseDocument> database;
    std::unique_ptr<VSgbDatabaseDocument> reference;
    VSgbDiffContext context;
    bool checkStatusOnly = true;
    std::unique_ptr<VSgbDiffDataRoot> whole;
    std::unique_ptr<VSgbDiffDataRoot> messages;
    platform::ui::ScriptedUi ui;
};

} // namespace editor::testing
