// The consistency check without windows: rows per kind, the maker's findings, order, counts, title,
// shared widths and the view's filter, over DBC files with known findings and a list kept as a table.
#include "editor/checkview/check_results.h"
#include "editor/shell/wait_cursor.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/checkview/check_list.h"
#include "editor/checkview/result_rows.h"
#include "editor/data/data_ad_list.h"
#include "editor/filters/filter.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"

#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The list as a table of rows.
class TableCheckList : public VSgbCheckList
{
public:
    // Only column 0's image is kept; AddResultRows passes the same image for each column of a row,
    // so nothing is lost. The unique_ptr makes a row move-only, so the table is read through
    // references and not copied.
    struct Row
    {
        // The tests read a column by its index: 3 is the note with the hints, 4 the explanation.
        std::array<std::string, 5> texts;
        int image = -1;
        // 0 stands for a state that was not set, which RowsOfOneKind relies on when it expects a
        // nonzero state in each row.
        int state = 0;
        std::unique_ptr<VSgbViewDataRoot> data;
    };

    // Column 0 creates the row and the other columns only fill it, so a row's column 0 has to come
    // first. The result is the row's position for column 0, 1 for a filled text and -1 for a
    // refusal.
    int AddItem(int row, int column, const std::string& text, int image) override
    {
        if (column == 0) {
            // A position equal to the number of rows appends; a larger one would leave a gap and
            // is refused. AddResultRows turns the -1 for column 0 into an assertion.
            if (failInsert || row < 0 || row > static_cast<int>(rows.size()))
                return -1;
            Row added;
            added.texts[0] = text;
            added.image = image;
            // Inserting moves the rows already there down. AddResultRows counts from 0 in each
            // call, so a kind filled later lands above the kinds before it: with messages at 0 to
            // 3, node N1 goes in at 0 and N2 at 1, and the messages then start at 2.
            rows.insert(rows.begin() + row, std::move(added));
            return row;
        }
        if (row < 0 || row >= static_cast<int>(rows.size()) || column > 4)
            return -1;
        rows[row].texts[column] = text;
        return 1;
    }
    // The list takes ownership of the view data. When the row does not exist, the data is
    // destroyed with the parameter and the caller cannot get it back.
    bool SetItemData(int row, std::unique_ptr<VSgbViewDataRoot> data) override
    {
        if (row < 0 || row >= static_cast<int>(rows.size()))
            return false;
        rows[row].data = std::move(data);
        return true;
    }
    bool SetItemStateImage(int row, int state) override
    {
        if (row < 0 || row >= static_cast<int>(rows.size()))
            return false;
        rows[row].state = state;
        return true;
    }
    int GetItemCount() const override { return static_cast<int>(rows.size()); }
    // Dropping the rows destroys their view data as well. The title and the count of redraws are
    // left alone, so a test can still compare them after a clear.
    void DeleteAllItemsAndColumns() override
    {
        rows.clear();
        titles.clear();
        widths.clear();
    }
    void InsertListColumns(const std::vector<std::string>& t, const std::vector<int>& w) override
    {
        titles = t;
        widths = w;
    }
    // No user drags a column here, so these are the widths given last, or none after a clear.
    std::vector<int> GetColumnWidths() const override { return widths; }
    void SetTitle(const std::string& text) override { title = text; }
    // Counts the calls, so that a test can tell one redraw per fill from one per row.
    void RedrawNow() override { ++redraws; }

    /// "type|kind|name" per row, rows joined by "\n".
    std::string Summary() const
    {
        std::string text;
        // An empty text marks the first row, which gets no line break before it. This works even
        // for rows with empty texts, because each row adds at least its two bars.
        for (const Row& row : rows)
            text += (text.empty() ? "" : "\n") + row.texts[0] + "|" + row.texts[1] + "|" + row.texts[2];
        return text;
    }

    std::vector<Row> rows;
    std::vector<std::string> titles;
    std::vector<int> widths;
    std::string title;
    int redraws = 0;
    bool failInsert = false;
};

// N1 sends A and B to N2; C shares A's identifier; nobody sends D. Odd crosses a byte.
const char kFaultsBody[] = R"(BU_: N1 N2 N3
BO_ 291 A: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Odd : 14|4@1+ (1,0) [0|15] "" N2
BO_ 292 B: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 291 C: 8 N3
 SG_ Lone : 0|8@1+ (1,0) [0|255] "" N1
BO_ 400 D: 8 Korvid__XXX
 SG_ Late : 0|8@1+ (1,0) [0|255] "" N2
)";

// Tests that need an open database share this fixture: a body is opened as a document, its objects
// are fetched by name, and the check is filled into a TableCheckList.
class CheckResultsTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The widths are shared state that Fill reads and corrects. Emptied, they make Fill fall
        // back to the defaults, so widths stored by one test cannot decide what another one sees.
        CheckViewColumnWidths().clear();
    }
    // Returns the first adapter with that name. A missing name is recorded as a failure that does
    // not end the test, and the caller receives null.
    template <typename Ad> Ad* Named(VSgbDataAdList<Ad>& list, const std::string& name)
    {
        for (Ad* adapter : list)
            if (adapter->GetName() == name)
                return adapter;
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    // Has the signature of VSgbCheckViewCreator for messages; being static, it can be passed as
    // the plain function pointer AddResultRows asks for.
    static std::unique_ptr<VSgbViewDataRoot> MessageView(VSgbDatabaseDocument& document, VMessageAd& adapter)
    {
        return CreateViewFor(document, adapter, 30);
    }
    /// The check's options with errors alone shown.
    static VSgbCheckOptions ErrorsOnly()
    {
        // The flag for errors and the flags for the kinds keep their defaults; only the two lower
        // severities are switched off.
        VSgbCheckOptions options;
        options.showInfo = options.showWarnings = false;
        return options;
    }
    /// A maker's rule set that finds the given messages.
    static VSgbMakerRules FlagMessages(std::vector<VMessageAd*> messages)
    {
        // The messages are captured by copy because the rule set outlives this call. The pointers
        // themselves must stay valid for as long as the rules may run, so the document has to stay
        // open.
        return [messages](VSgbDatabase&, const VSgbFilter&, std::vector<VDataAdRoot*>& flagged,
                   std::vector<VSgbMakerFinding>& findings) {
            for (VMessageAd* message : messages) {
                VValidationResult entry(229);
                entry.AddParam("Maker").AddParam("Too slow");
                // The finding takes two ways: it is stored in the message at once and also
                // reported in the findings. The tests still expect code 229 only once in the
                // message's results.
                message->AddValidationEntry(entry);
                flagged.push_back(message);
                findings.push_back({ message, entry });
            }
        };
    }
};

// The rows of one kind's list, case by case.
TEST_F(CheckResultsTest, RowsOfOneKind)
{
    // The three messages only serve as carriers, since each case below sets their results by hand
    // and no check is run.
    OpenBody("BU_: N1\nBO_ 1 M1: 8 N1\nBO_ 2 M2: 8 N1\nBO_ 3 M3: 8 N1\n");
    VMessageAd* m1 = Named(db().GetMessageList(), "M1");
    VMessageAd* m2 = Named(db().GetMessageList(), "M2");
    VMessageAd* m3 = Named(db().GetMessageList(), "M3");
    const VValidationResult warning(60);
    const VValidationResult error(138);
    VSgbCheckOptions noInfo;
    noInfo.showInfo = false;
    VSgbCheckOptions noMessages;
    noMessages.messages = false;
    struct Case
    {
        const char* name;
        std::vector<VValidationResultSet> results; // for M1, M2, M3
        VSgbCheckOptions options;
        std::string rows;
        int okCount;
    };
    // Hiding information must reduce this set to its error. Its type while both entries are
    // present is not the error's code, so a row built before the filter is applied would show the
    // wrong status.
    VValidationResultSet infoAndError(VValidationResult(41));
    infoAndError.Add(error);
    ASSERT_NE(infoAndError.Type(), error.Code()); // a summary of two entries
    // The count covers only results stored as Ok. In the last case M1 holds code 41, which the
    // filter removes: it gets no row but is not counted either, so the count is 2 for M2 and M3,
    // not 3. In the second case M1 and M2 are skipped for their kind, and only M3 counts.
    const std::vector<Case> cases = {
        { "ok, warning, error", { {}, warning, error }, {}, warning.GetType() + "|Message|M2\n" + error.GetType() + "|Message|M3", 1 },
        { "kind not shown", { warning, error, {} }, noMessages, "", 1 },
        { "information hidden", { infoAndError, {}, {} }, noInfo, error.GetType() + "|Message|M1", 2 },
        { "every entry hidden", { VValidationResult(41), {}, {} }, noInfo, "", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three results are set in each round, since the adapters are shared by the cases and
        // would otherwise keep the result of the case before.
        m1->SetValidationResult(c.results[0]);
        m2->SetValidationResult(c.results[1]);
        m3->SetValidationResult(c.results[2]);
        TableCheckList list;
        int okCount = 0;
        AddResultRows<VMessageAd>(list, *document, { m1, m2, m3 }, okCount, c.options, MessageView);
        EXPECT_EQ(list.Summary(), c.rows);
        EXPECT_EQ(okCount, c.okCount);
        for (const TableCheckList::Row& row : list.rows) {
            // Must end the test when it fails, because the next line reads through the pointer.
            ASSERT_NE(row.data, nullptr);
            EXPECT_EQ(row.texts[2], row.data->GetQualifiedName());
            EXPECT_NE(row.state, 0);
        }
    }
    // The error's own texts, not the summary's.
    m1->SetValidationResult(infoAndError);
    TableCheckList list;
    int okCount = 0;
    AddResultRows<VMessageAd>(list, *document, { m1 }, okCount, noInfo, MessageView);
    ASSERT_EQ(list.rows.size(), 1u);
    // Hints are asked of a result set, so the single error is wrapped in one to give the text
    // expected once the information entry has been filtered out.
    EXPECT_EQ(list.rows[0].texts[3], VValidationResultSet(error).GetAllHints());
    EXPECT_EQ(list.rows[0].texts[4], TruncateAtChar(error.GetExplanation(false, true), '\r'));
    EXPECT_EQ(list.rows[0].state, error.GetStatusIconIndex());
}

// With the application's settings each stored flag of the check view sets its own option, in the
// flags' order; without them every option keeps its default.
TEST(CheckOptions, EachStoredFlagSetsItsOwnOption)
{
    // The position in this vector is the link to the stored flags: entry n has to be the option
    // that flag n sets. A new option belongs at the place of its flag, not simply at the end.
    const auto read = [] {
        const VSgbCheckOptions o = CurrentCheckOptions();
        return std::vector<bool> { o.showInfo, o.showWarnings, o.showErrors, o.nodes, o.messages, o.signals,
            o.networks, o.others, o.values, o.rxTxRelation, o.signalArrangement, o.compatibility,
            o.missingConnections, o.manufacturerSpecific, o.valueRangeViolations, o.systemMessages, o.messageDlc,
            o.signalLengths, o.indicateUnmappedObjects };
    };
    // The settings are reached through one pointer for the whole process, so the earlier one is
    // kept and put back at the end.
    VSgbAppSettings* const previous = FindEditorAppSettings();
    SetEditorAppSettings(nullptr);
    const std::vector<bool> defaults = read();
    VSgbAppSettings settings;
    SetEditorAppSettings(&settings);
    auto& flags = settings.Settings().consistencyCheckViewOptions.flags;
    // Both sides must have the same length, or the comparisons in the loop would fail for their
    // size and say nothing about the order.
    ASSERT_EQ(flags.size(), defaults.size());
    for (std::size_t off = 0; off < flags.size(); ++off) {
        SCOPED_TRACE(off);
        // One flag is off and all others are on, so two swapped options show up at once. With
        // offset 3, for example, only the option for nodes may read false.
        flags.fill(true);
        flags[off] = false;
        std::vector<bool> expected(flags.size(), true);
        expected[off] = false;
        EXPECT_EQ(read(), expected);
    }
    // Put back before the local settings go out of scope; otherwise the process would keep a
    // pointer to a destroyed object.
    SetEditorAppSettings(previous);
    EXPECT_EQ(read(), defaults);
}

// Only a carriage return cuts. "A\r\nB" is cut at position 1 and becomes "A...", a return at
// position 0 leaves the dots alone, and a line feed without a return changes nothing.
TEST(CheckRowTexts, ExplanationCutAtItsFirstCarriageReturn)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = { { "A\r\nB", "A..." }, { "one line", "one line" }, { "\rB", "..." }, { "", "" },
        { "A\nB", "A\nB" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TruncateAtChar(c.text, '\r'), c.expected);
    }
}

// Each kind flag alone switched off hides exactly its own type numbers; subsignals always show.
TEST(CheckRowKinds, ObjectTypeShownByItsKindFlag)
{
    struct Case
    {
        const char* flag;
        // A pointer to the member lets the loop switch off the flag a case is about without a
        // branch for each flag.
        bool VSgbCheckOptions::*member;
        std::vector<int> types;
    };
    // Taken together the lists hold each number from -1 to 38 exactly once. A type number that
    // moves to another kind must leave its old list, or both cases fail.
    const std::vector<Case> cases = {
        { "networks", &VSgbCheckOptions::networks, { 0, 1, 2 } },
        { "nodes", &VSgbCheckOptions::nodes, { 3, 4, 5, 6, 13 } },
        { "messages", &VSgbCheckOptions::messages, { 8, 35 } },
        { "signals", &VSgbCheckOptions::signals, { 7, 9, 10, 17, 18, 19, 28, 33, 34 } },
        { "others", &VSgbCheckOptions::others,
            { -1, 11, 12, 14, 15, 16, 20, 21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 36, 37, 38 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        VSgbCheckOptions options;
        options.*c.member = false;
        // The range runs past the known numbers on both sides, so -3, -2, 42 and 43 are covered
        // too and are expected to show whatever the flags say. Number 41 is the exception and
        // stays hidden with each of the flags.
        for (int type = -3; type <= 43; ++type) {
            const bool own = std::find(c.types.begin(), c.types.end(), type) != c.types.end();
            EXPECT_EQ(options.IsObjectTypeShown(type), !own && type != 41) << type;
        }
    }
    // With all five kind flags off, a number that still shows cannot depend on any of them.
    VSgbCheckOptions none;
    none.networks = none.nodes = none.messages = none.signals = none.others = false;
    EXPECT_TRUE(none.IsObjectTypeShown(39)); // signal subsignals
    EXPECT_TRUE(none.IsObjectTypeShown(40));
}

TEST_F(CheckResultsTest, FlaggedMessagesMoveToTheMessageList)
{
    OpenBody("BU_: N1\nBO_ 1 M1: 8 N1\nBO_ 2 M2: 8 N1\nBO_ 3 M3: 8 N1\n");
    VNodeAd* node = Named(db().GetNodeList(), "N1");
    VMessageAd* m1 = Named(db().GetMessageList(), "M1");
    VMessageAd* m2 = Named(db().GetMessageList(), "M2");
    VMessageAd* m3 = Named(db().GetMessageList(), "M3");
    // The node stands between the two messages to show that taking some adapters out leaves the
    // rest in place. M2 and M1 are appended after M3 in the order they were flagged, not in the
    // database's order.
    std::vector<VDataAdRoot*> flagged = { m2, node, m1 };
    std::vector<VMessageAd*> messages = { m3 };
    TakeOEMFlaggedAdapters(messages, flagged);
    EXPECT_EQ(messages, (std::vector<VMessageAd*> { m3, m2, m1 }));
    EXPECT_EQ(flagged, (std::vector<VDataAdRoot*> { node }));
    // A message that is listed already is not added again, yet it must still leave the flagged
    // ones: whatever is left there after all kinds have taken theirs makes Fill assert.
    std::vector<VDataAdRoot*> again = { m3 };
    TakeOEMFlaggedAdapters(messages, again);
    EXPECT_EQ(messages.size(), 3u); // listed once
    EXPECT_TRUE(again.empty());
}

// The fill over a file with findings: kinds in the reverse of the fill order, each in the database's
// order, the columns, the counts and the title.
TEST_F(CheckResultsTest, FillShowsKindsInReverseFillOrder)
{
    // Odd starts at bit 14 and is 4 bits long, so it takes bits 14 to 17 and crosses the byte
    // border at 16; that is the signal row expected below. A and C are the two errors because both
    // use identifier 291.
    OpenBody(kFaultsBody, "faults.dbc");
    VSgbCheckResults results(*document);
    // Without a maker's rule set the rows come from the editor's own checks alone.
    results.makerRules = nullptr;
    TableCheckList list;
    const VSgbCheckCounts counts = results.Fill(list, VSgbCheckOptions());
    EXPECT_EQ(list.titles,
        (std::vector<std::string> { "Object Status", "Type Of Object", "Name", "Note", "Explanation" }));
    EXPECT_EQ(list.widths, DefaultCheckViewColumnWidths());
    // The line before compares with the function's defaults; this one pins their numbers, so a
    // changed default is noticed here.
    EXPECT_EQ(list.widths, (std::vector<int> { 100, 250, 250, 150, 150 }));
    // Message signals were filled last, then nodes, then messages.
    EXPECT_EQ(list.Summary(),
        "Info|Message - Signal|A::Odd\n"
        "Warning|Node|N1\nWarning|Node|N2\n"
        "Error|Message|A\nInfo|Message|B\nError|Message|C\nInfo|Message|D");
    EXPECT_EQ(counts.shown, static_cast<int>(list.rows.size()));
    // Nothing is hidden under the default options, so both counts are 7 and the title carries no
    // numbers.
    EXPECT_EQ(counts.found, counts.shown);
    EXPECT_EQ(list.title, "Consistency check");
    EXPECT_EQ(list.redraws, 1);
}

// Hiding kinds or severities keeps the number found; the title counts both.
TEST_F(CheckResultsTest, TitleCountsShownAgainstFound)
{
    OpenBody(kFaultsBody, "faults.dbc");
    VSgbCheckResults results(*document);
    results.makerRules = nullptr;
    VSgbCheckOptions noMessages;
    noMessages.messages = false;
    VSgbCheckOptions noInfo;
    noInfo.showInfo = false;
    struct Case
    {
        const char* name;
        VSgbCheckOptions options;
        const char* title;
        int rows;
    };
    // The 7 findings are one signal, two nodes and four messages. Without messages 3 remain.
    // Without information A::Odd, B and D drop out, which leaves 4.
    const Case cases[] = {
        { "everything", {}, "Consistency check", 7 },
        { "no messages", noMessages, "Consistency check (3 of 7 displayed)", 3 },
        { "no information", noInfo, "Consistency check (4 of 7 displayed)", 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableCheckList list;
        // The same results object is filled for each case, so the 7 found must be counted afresh
        // each time and not added up.
        const VSgbCheckCounts counts = results.Fill(list, c.options);
        EXPECT_EQ(list.title, c.title);
        EXPECT_EQ(counts.found, 7);
        EXPECT_EQ(static_cast<int>(list.rows.size()), c.rows);
    }
}

TEST_F(CheckResultsTest, NoFindingsNoRows)
{
    OpenBody("BU_:\n", "clean.dbc");
    VSgbCheckResults results(*document);
    results.makerRules = nullptr;
    TableCheckList list;
    const VSgbCheckCounts counts = results.Fill(list, VSgbCheckOptions());
    EXPECT_EQ(list.Summary(), "");
    EXPECT_EQ(counts.found, 0);
    // Zero shown of zero found is not a difference, so the title stays without counts.
    EXPECT_EQ(list.title, "Consistency check");
    const VSgbCheckKindsPresent present = CheckKindsOf(db());
    EXPECT_FALSE(present.envVars);
    EXPECT_FALSE(present.groups); // a file of the editor's own provider
}

// A database with vehicles and group tables whose provider cannot save: those kinds are checked and
// shown; a DBC file of its own has neither (above).
TEST_F(CheckResultsTest, VehiclesAndGroupsOfADatabaseThatHasThem)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kFaultsBody, "kinds.dbc");
    std::map<std::string, DB_ID> ids = IdsOf(path);
    // Reading the identifiers used up one network number, so the network gets the next one when
    // the file is opened again below. The vehicle has to refer to that later number.
    ++ids["net"]; // the provider numbers networks from one counter of the process
    testing::TestTableContent content;
    testing::AddCar(content, ids["net"], ids["ecu:N1"]);
    // The group tables exist but have no rows. That is enough for the kind to count as present, as
    // the expectation on groups shows.
    content.groups = std::vector<VGroup> {};
    content.groupObjects = std::vector<VGroupObject> {};
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    auto scoped = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    const VSgbCheckKindsPresent present = CheckKindsOf(scoped->GetDatabase());
    EXPECT_TRUE(present.vehicles);
    EXPECT_TRUE(present.groups);
    EXPECT_FALSE(present.envVars);
    {
        VSgbCheckResults results(*scoped);
        results.makerRules = nullptr;
        TableCheckList list;
        results.Fill(list, VSgbCheckOptions());
        // The control units outside the vehicle say so; the one in it does not.
        const std::string rows = list.Summary();
        // The kind's text is part of the search because N1 and N2 can also have rows of the kind
        // Node, and those would match a search for the name alone.
        EXPECT_NE(rows.find("|Control Unit (ECU)|N2"), std::string::npos) << rows;
        EXPECT_EQ(rows.find("|Control Unit (ECU)|N1"), std::string::npos) << rows;
    }
}

// The shared widths: anything but five becomes the defaults, five stay as they are.
TEST_F(CheckResultsTest, SharedColumnWidths)
{
    OpenBody(kFaultsBody, "faults.dbc");
    VSgbCheckResults results(*document);
    results.makerRules = nullptr;
    // Empty, too short and too long lists must all be replaced; only the last one has the five
    // widths that are accepted.
    const std::vector<std::vector<int>> stored = { {}, { 80, 90, 100 }, { 1, 2, 3, 4, 5, 6 }, { 50, 60, 70, 80, 90 } };
    for (const std::vector<int>& widths : stored) {
        SCOPED_TRACE(widths.size());
        CheckViewColumnWidths() = widths;
        TableCheckList list;
        results.Fill(list, VSgbCheckOptions());
        const std::vector<int>& expected = widths.size() == 5 ? widths : DefaultCheckViewColumnWidths();
        EXPECT_EQ(list.widths, expected);
        // The corrected widths are written back to the shared list as well, not just used for this
        // fill.
        EXPECT_EQ(CheckViewColumnWidths(), expected);
    }
    // Kept with the editor's other integer lists.
    EXPECT_EQ(&CheckViewColumnWidths(), &app.ColumnWidths("VSgbValidationResultListView_ColWidths"));
}

// The maker's findings join the collector's fresh result; a message of its own is listed once, with
// the maker's finding alone when its own check finds nothing.
TEST_F(CheckResultsTest, MakerFindingsJoinTheMessageRows)
{
    OpenBody(kFaultsBody, "faults.dbc");
    VMessageAd* b = Named(db().GetMessageList(), "B");
    VSgbCheckResults results(*document);
    results.makerRules = FlagMessages({ b });
    TableCheckList list;
    results.Fill(list, VSgbCheckOptions());
    // B reaches the list as a message with a finding of its own and again as a flagged one;
    // TakeOEMFlaggedAdapters must not append it a second time.
    EXPECT_EQ(std::count(results.Lists().messages.begin(), results.Lists().messages.end(), b), 1);
    std::vector<int> codes;
    for (const VValidationResult& entry : b->GetValidationResult().GetEntries())
        codes.push_back(entry.Code());
    // Code 10 is what B's own check finds and stands first; the maker's 229 follows it.
    EXPECT_EQ(codes, (std::vector<int> { 10, 229 }));
    // A second fill does not stack the finding.
    results.Fill(list, VSgbCheckOptions());
    // The rules run again and add their entry again. The count stays at 2 only if the fill does
    // not build on the results left by the one before.
    EXPECT_EQ(b->GetValidationResult().GetEntries().size(), 2u);
}

// A finding the maker reports twice joins the message's results once.
TEST_F(CheckResultsTest, AFindingReportedTwiceJoinsOnce)
{
    OpenBody(kFaultsBody, "faults_twice.dbc");
    VMessageAd* b = Named(db().GetMessageList(), "B");
    VSgbCheckResults results(*document);
    // Unlike FlagMessages, this rule stores nothing in the message itself, so code 229 can arrive
    // only through the findings. Two equal findings must come out as one entry.
    results.makerRules = [b](VSgbDatabase&, const VSgbFilter&, std::vector<VDataAdRoot*>& flagged,
                             std::vector<VSgbMakerFinding>& findings) {
        VValidationResult entry(229);
        entry.AddParam("Maker").AddParam("Too slow");
        flagged.push_back(b);
        findings.push_back({ b, entry });
        findings.push_back({ b, entry });
    };
    TableCheckList list;
    results.Fill(list, VSgbCheckOptions());
    std::vector<int> codes;
    for (const VValidationResult& entry : b->GetValidationResult().GetEntries())
        codes.push_back(entry.Code());
    EXPECT_EQ(codes, (std::vector<int> { 10, 229 }));
}

// A flagged object of no listed kind: the assertion, and the rows of the fill before stay.
TEST_F(CheckResultsTest, FlaggedObjectOfNoKindAsserts)
{
    OpenBody(std::string(kFaultsBody) + "BA_DEF_ BO_ \"Level\" INT 0 10;\nBA_ \"Level\" BO_ 291 3;\n", "faults.dbc");
    ASSERT_FALSE(db().GetAttrValList().empty());
    // An attribute value is an adapter, so it can be flagged, but no kind of the check list takes
    // it and it stays behind in the flagged list.
    VDataAdRoot* value = *db().GetAttrValList().begin();
    VSgbCheckResults results(*document);
    results.makerRules = nullptr;
    TableCheckList list;
    results.Fill(list, VSgbCheckOptions());
    const std::string before = list.Summary();
    const std::string title = list.title;
    ASSERT_FALSE(before.empty());
    results.makerRules = [value](VSgbDatabase&, const VSgbFilter&, std::vector<VDataAdRoot*>& flagged,
                             std::vector<VSgbMakerFinding>&) { flagged.push_back(value); };
    // Forgets earlier boxes, so that the single box counted below is the assertion's.
    ui.clear();
    EXPECT_THROW(results.Fill(list, VSgbCheckOptions()), VSgbAssertException);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("invalidOEMList.size() == 0"), std::string::npos);
    // A fill that cleared the list before testing for leftover flagged objects would leave it
    // empty here.
    EXPECT_EQ(list.Summary(), before);
    EXPECT_EQ(list.title, title);
}

// A filter waiting in the document goes to the next check and stays with it; the next check gets
// an all-objects filter.
TEST_F(CheckResultsTest, ViewKeepsItsFilter)
{
    OpenBody(kFaultsBody, "faults.dbc");
    VNodeAd* n3 = Named(db().GetNodeList(), "N3");
    // The document takes ownership of the filter and holds it until a check picks it up.
    document->SetPendingFilter(std::make_unique<VSgbFilterNode>(db(), *n3));
    VSgbCheckResults scoped(*document);
    scoped.makerRules = nullptr;
    TableCheckList list;
    scoped.Fill(list, VSgbCheckOptions());
    const std::string first = list.Summary();
    // N3 sends only C, so of the seven findings in the file this one is left.
    EXPECT_EQ(first, "Error|Message|C");
    scoped.Fill(list, VSgbCheckOptions());
    EXPECT_EQ(list.Summary(), first);
    EXPECT_NE(dynamic_cast<const VSgbFilterNode*>(scoped.GetFilter()), nullptr);

    // Created while the first check still exists: the node filter belongs to that check and must
    // not reach this one.
    VSgbCheckResults whole(*document);
    whole.makerRules = nullptr;
    TableCheckList all;
    whole.Fill(all, VSgbCheckOptions());
    EXPECT_NE(dynamic_cast<const VSgbFilterAll*>(whole.GetFilter()), nullptr);
    EXPECT_EQ(all.rows.size(), 7u);
}

// Once the network of a view's filter leaves the database, the view covers nothing.
TEST_F(CheckResultsTest, FilterOfADeletedNetworkAcceptsNothing)
{
    OpenBody(kFaultsBody, "faults.dbc");
    ASSERT_EQ(db().GetNetworkList().size(), 1u);
    VNetworkAd* network = *db().GetNetworkList().begin();
    document->SetPendingFilter(std::make_unique<VSgbFilterNetwork>(db(), *network));
    VSgbCheckResults results(*document);
    results.makerRules = nullptr;
    TableCheckList list;
    results.Fill(list, VSgbCheckOptions());
    // Makes sure the filter accepts something while its network exists; otherwise the empty list
    // at the end would prove nothing.
    EXPECT_FALSE(list.rows.empty());
    // Both answers are queued in advance for the questions the deletion asks, since nobody is
    // there to reply to a box.
    ui.answer(platform::ui::IDYES);
    ui.answer(platform::ui::IDYES);
    // The network pointer must not be used after this line, because its object has been deleted
    // from the database.
    ASSERT_LT(document->DeleteDataAd(*network).Type(), 120) << ::testing::PrintToString(ui.texts());
    ASSERT_TRUE(db().GetNetworkList().empty());
    // The same results object is filled again, so it has to notice by itself that its filter's
    // network is gone and change to a filter that accepts nothing.
    results.Fill(list, VSgbCheckOptions());
    EXPECT_EQ(list.Summary(), "");
    EXPECT_NE(dynamic_cast<const VSgbFilterNone*>(results.GetFilter()), nullptr);
}

// A value a file gives outside its definition's own range (the reader keeps it) is a finding of its
// object; one inside, at a bound, or of a definition without a range (0 to 0) is none.
TEST_F(CheckResultsTest, AnAttributeValueOutsideItsDefinitionsRangeIsReported)
{
    const struct
    {
        const char* name;
        const char* lines;
        // Empty when the value is within its definition and no error row is expected.
        std::string rows;
        const char* named; ///< the definition the finding's explanation names
        bool VSgbCheckOptions::*hiddenBy; ///< the view's flag that hides the finding
    } cases[] = {
        { "float above the maximum", "BA_DEF_ BU_ \"ZetaVersion\" FLOAT 1.2 2;\nBA_ \"ZetaVersion\" BU_ N1 2.2;\n",
            "Error|Node|N1", "ZetaVersion", &VSgbCheckOptions::valueRangeViolations },
        { "float below the minimum", "BA_DEF_ BU_ \"ZetaVersion\" FLOAT 1.2 2;\nBA_ \"ZetaVersion\" BU_ N1 1.1;\n",
            "Error|Node|N1", "ZetaVersion", &VSgbCheckOptions::valueRangeViolations },
        { "float at the maximum", "BA_DEF_ BU_ \"ZetaVersion\" FLOAT 1.2 2;\nBA_ \"ZetaVersion\" BU_ N1 2;\n", "", "",
            nullptr },
        { "integer of a message above", "BA_DEF_ BO_ \"QwilCount\" INT 0 10;\nBA_ \"QwilCount\" BO_ 1 11;\n",
            "Error|Message|M1", "QwilCount", &VSgbCheckOptions::valueRangeViolations },
        { "integer of a message at the minimum", "BA_DEF_ BO_ \"QwilCount\" INT 3 10;\nBA_ \"QwilCount\" BO_ 1 3;\n",
            "", "", nullptr },
        { "hexadecimal of a signal above", "BA_DEF_ SG_ \"QwilMask\" HEX 0 255;\nBA_ \"QwilMask\" SG_ 1 Speed 256;\n",
            "Error|Signal|Speed", "QwilMask", &VSgbCheckOptions::valueRangeViolations },
        { "no range", "BA_DEF_ BO_ \"QwilCount\" INT 0 0;\nBA_ \"QwilCount\" BO_ 1 5000;\n", "", "", nullptr },
        { "enumeration past its texts", "BA_DEF_ BO_ \"QwilMode\" ENUM \"a\",\"b\";\nBA_ \"QwilMode\" BO_ 1 2;\n",
            "Error|Message|M1", "QwilMode", &VSgbCheckOptions::values },
        { "text", "BA_DEF_ BO_ \"QwilNote\" STRING;\nBA_ \"QwilNote\" BO_ 1 \"far\";\n", "", "", nullptr },
    };
    // The bounds belong to the range: 2 is accepted with a maximum of 2, while 256 is one above
    // 255 and reported. A range of 0 to 0 means none, so 5000 passes. An enumeration of two texts
    // has the indexes 0 and 1, so 2 is outside, and that finding hangs on the flag for values, not
    // on the one for range violations.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(std::string("BU_: N1 N2\nBO_ 1 M1: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n") + c.lines,
            "ranges.dbc");
        // If the reader dropped the value, the cases that expect no row would pass without testing
        // anything.
        ASSERT_EQ(db().GetAttrValList().size(), 1u) << "the reader kept the value";
        VSgbCheckResults results(*document);
        results.makerRules = nullptr;
        // Information and warnings about the small database itself are left out, so a row can only
        // come from an error.
        const VSgbCheckOptions errorsOnly = ErrorsOnly();
        TableCheckList list;
        results.Fill(list, errorsOnly);
        EXPECT_EQ(list.Summary(), c.rows);
        if (!c.hiddenBy)
            continue;
        ASSERT_EQ(list.rows.size(), 1u);
        EXPECT_NE((list.rows[0].texts[3] + list.rows[0].texts[4]).find(c.named), std::string::npos)
            << list.rows[0].texts[3] << " / " << list.rows[0].texts[4];
        // Differs from the options before in one flag, so an empty list shows that this flag alone
        // governs the finding.
        VSgbCheckOptions hiding = errorsOnly;
        hiding.*c.hiddenBy = false;
        TableCheckList hidden;
        results.Fill(hidden, hiding);
        EXPECT_EQ(hidden.Summary(), "");
    }
}

// Two values of one object outside their definitions: the object's row names each in its note.
TEST_F(CheckResultsTest, EachAttributeValueOutsideItsRangeIsNamedInItsObjectsRow)
{
    // Two integers of M1, 20 and 30, lie above their maximum of 10. The two floats have no object
    // type in their definitions and so belong to the network; their value 0 lies below the minimum
    // of 0.01.
    OpenBody("BU_: N1 N2\nBO_ 1 M1: 8 N1\n SG_ Speed : 0|8@1+ (1,0) [0|255] \"\" N2\n"
             "BA_DEF_ BO_ \"QwilCount\" INT 0 10;\nBA_DEF_ BO_ \"QwilLimit\" INT 0 10;\n"
             "BA_DEF_ \"ZetaVersion\" FLOAT 0.01 99.99;\nBA_DEF_ \"ZetaRelease\" FLOAT 0.01 99.99;\n"
             "BA_ \"QwilCount\" BO_ 1 20;\nBA_ \"QwilLimit\" BO_ 1 30;\n"
             "BA_ \"ZetaVersion\" 0;\nBA_ \"ZetaRelease\" 0;\n",
        "two_ranges.dbc");
    VSgbCheckResults results(*document);
    results.makerRules = nullptr;
    TableCheckList list;
    results.Fill(list, ErrorsOnly());
    // Four values are out of range but only two objects own them, and an object gets one row.
    ASSERT_EQ(list.rows.size(), 2u) << list.Summary();
    const std::vector<const char*> cases[] = { { "QwilCount", "QwilLimit" }, { "ZetaVersion", "ZetaRelease" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.front());
        // The row is looked up by the first name in its note; the loop then requires the second
        // name in that same row.
        const auto row = std::find_if(list.rows.begin(), list.rows.end(), [&](const TableCheckList::Row& r) {
            return r.texts[3].find(c.front()) != std::string::npos;
        });
        ASSERT_NE(row, list.rows.end()) << list.Summary();
        for (const char* name : c)
            EXPECT_NE(row->texts[3].find(name), std::string::npos) << row->texts[3];
    }
}

// The check runs under the wait cursor, which goes when the check ends and when it fails.
TEST_F(CheckResultsTest, TheWaitCursorIsUpWhileTheCheckRunsAndGoesWhenItFails)
{
    OpenBody(std::string(kFaultsBody) + "BA_DEF_ BO_ \"Level\" INT 0 10;\nBA_ \"Level\" BO_ 291 3;\n", "faults.dbc");
    VDataAdRoot* stray = *db().GetAttrValList().begin();
    std::vector<bool> changes;
    // The callback writes into a local vector by reference, so the earlier one must be put back
    // before the test ends.
    const VSgbWaitCursorShow previous = SetWaitCursorShow([&](bool shown) { changes.push_back(shown); });
    bool upWhileChecking = false;
    bool fail = false;
    VSgbCheckResults results(*document);
    results.makerRules = [&](VSgbDatabase&, const VSgbFilter&, std::vector<VDataAdRoot*>& flagged,
                             std::vector<VSgbMakerFinding>&) {
        // The rules run inside Fill, which makes this the place to see the cursor while the check
        // is under way.
        upWhileChecking = IsWaitCursorShown();
        if (fail)
            flagged.push_back(stray);
    };
    TableCheckList list;
    results.Fill(list, VSgbCheckOptions());
    EXPECT_TRUE(upWhileChecking);
    // Up once and down once: a cursor raised again for each kind would leave more entries.
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
    changes.clear();
    fail = true;
    EXPECT_THROW(results.Fill(list, VSgbCheckOptions()), VSgbAssertException);
    // The assertion leaves Fill by an exception, so the cursor has to be lowered on that way out
    // too and not only at the normal end.
    EXPECT_EQ(changes, (std::vector<bool> { true, false }));
    EXPECT_FALSE(IsWaitCursorShown());
    SetWaitCursorShow(previous);
}

} // namespace
} // namespace editor
