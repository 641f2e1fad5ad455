// The timing analysis and signal mapping dialogs on screen over databases read from DBC files: what
// they show, what their buttons do, and a screenshot of each in build/screenshots/.
#include "editor/tooldialogs/busload_dialogs.h"
#include "editor/tooldialogs/fast_list_ctrl.h"
#include "editor/tooldialogs/scenario_dialog.h"
#include "editor/tooldialogs/signal_mapping_dialog.h"

#include "editor/busload/busload_run.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/sgb_document.h"
#include "editor/gui/help.h"
#include "editor/utilities/filename_util.h"
#include "editor/shell/settings.h"
#include "editor/tests/list_box_layout_words.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>


#include <cstdlib>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;

// Three messages from three nodes, one signal each. Their order matters: the fixture hands out
// cycle times by position in the message list, and the tests expect EngineData in the first row.
const char kBusDbc[] = R"(BU_: Engine Brake Dash
BO_ 256 EngineData: 8 Engine
 SG_ Speed : 0|16@1+ (1,0) [0|65535] "" Brake,Dash
BO_ 512 BrakeData: 4 Brake
 SG_ Pressure : 0|8@1+ (1,0) [0|255] "" Engine
BO_ 768 Lonely: 8 Dash
 SG_ Nothing : 0|8@1+ (1,0) [0|255] "" Dash
)";

/// The scenarios' attribute operations on the database's lists.
class VSgbScenarioDocumentStub : public VSgbScenarioDocument
{
public:
    // Keeps a reference and copies nothing, so the database has to outlive the stub. The tests
    // meet this by passing the fixture's member database to a local stub.
    explicit VSgbScenarioDocumentStub(VSgbDatabase& database)
        : mDatabase(database)
    {
    }
    VSgbDatabase& GetDatabase() override { return mDatabase; }
    bool IsReadOnly() const override { return false; }
    // Puts the new definition in the database's list at once and returns that same object, so
    // whatever the caller assigns to it afterwards shows up in the database. This is how a
    // scenario defined in the dialog can be found again by attribute name.
    VAttrDefAd* CreateAttrDef() override
    {
        auto* definition = new VAttrDefAd(nullptr, mDatabase);
        mDatabase.GetAttrDefList().AddDataAd(*definition);
        return definition;
    }
    void AssignAttrDef(VAttrDefAd& definition, const VAttrDefAd& properties) override { definition = properties; }
    // Ties the new value to three places: the object it describes, the database's value list and
    // the definition's own values. Leaving one out would make the value invisible to code that
    // comes from that side. Each call creates a value and does not look for an existing one.
    void SetAttributeValue(VDataAdRoot& object, VAttrDefAd& definition, double number, const std::string& text) override
    {
        auto* value = new VAttrValAd(object, definition, number, text, nullptr, mDatabase);
        value->SetObjectAd(&object);
        mDatabase.GetAttrValList().AddDataAd(*value);
        definition.AddValue(*value);
    }
    void DeleteAttrDef(VAttrDefAd&) override { }
    bool DeferUpdates(bool) override { return false; }

private:
    VSgbDatabase& mDatabase;
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own database
// and nothing loaded into it. A test that needs the three-message bus calls OpenBus before it
// creates a dialog or starts a run.
class ToolDialogs : public testing::DatabaseFixture
{
protected:
    // Loads the bus and gives it what the analysis needs beyond the DBC text: a protocol and cycle
    // times. The check is an EXPECT because the fatal ASSERT macros work only in functions
    // returning void, and this one returns the network.
    VNetworkAd& OpenBus()
    {
        EXPECT_EQ(OpenDbc(database, kBusDbc, "bus.dbc"), 0);
        VNetworkAd& network = **database.GetNetworkList().begin();
        // The protocol decides whether the analysis runs at all: with 0 the runs below go through,
        // while the scenario test sets 5 and is turned down with a status.
        network.GetRow().protocol.Set(0, DBSTATUS_S_OK);
        // Handed out in list order, so EngineData gets 10, BrakeData 20 and Lonely 100. The
        // remainder keeps the index inside the array. The scenario editor test reads these same
        // figures back from its rows.
        const int cycles[] = { 10, 20, 100 };
        int i = 0;
        for (VMessageAd* message : database.GetMessageList())
            message->GetRow().cycletime.Set(cycles[i++ % 3], DBSTATUS_S_OK);
        return network;
    }
    VSgbDatabase database;
};

// An invalid entry has to stop Start before any calculation: it returns false, opens no dialog and
// reports the allowed range in a message box.
TEST_F(ToolDialogs, OptionsRefuseAnOutOfRangeBaudRate)
{
    VNetworkAd& network = OpenBus();
    VBusloadOptions options;
    VSgbBusloadOptionsDialog dialog(nullptr, database, network, nullptr, options);
    EXPECT_EQ(dialog.GetControlText(kIdcBaudRate), "100000");
    EXPECT_EQ(dialog.Scenarios().GetCount(), 4u);
    wxArrayInt selected;
    dialog.Scenarios().GetSelections(selected);
    EXPECT_EQ(selected.size(), 4u) << "all four built-in scenarios start selected";
    wxt::saveScreenshot(&dialog, "busload_options");

    // 500 lies below the lower bound of 1000, so the range check has to catch it even though it is
    // a valid integer.
    dialog.SetControlText(kIdcBaudRate, "500");
    int opened = 0;
    // Counts and cancels any dialog that opens. Should Start go ahead after all, the test then
    // fails on the count and does not hang in a modal loop.
    wxt::DialogAnswerer answerer("busload_nothing", [&](wxDialog* d) {
        ++opened;
        d->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(dialog.Start());
    EXPECT_EQ(opened, 0) << "nothing ran";
    EXPECT_EQ(ui.texts(), (std::vector<std::string>{ "Please enter an integer between 1000 and 10000000." }));
}

TEST_F(ToolDialogs, StartShowsTheResultsAndItsMessageList)
{
    VNetworkAd& network = OpenBus();
    VBusloadOptions options;
    options.mBaudRate = 500000;
    VSgbBusloadOptionsDialog dialog(nullptr, database, network, nullptr, options);
    std::string load;
    // Starts as true, the opposite of what is expected, so the final check can pass only if the
    // handler really met the results dialog and asked it.
    bool hyperShown = true;
    std::vector<std::string> titles;
    // The handler runs once per dialog and is entered a second time from within itself:
    // ShowMessageList opens the list while the results are still open. The title is recorded
    // first, so the order is results, then messages, although the list closes first.
    wxt::DialogAnswerer answerer("busload_results", [&](wxDialog* d) {
        titles.push_back(d->GetTitle().utf8_string());
        if (auto* results = dynamic_cast<VSgbBusloadResultsDialog*>(d)) {
            load = results->FieldText(1307);
            hyperShown = results->HyperPeriodShown();
            results->ShowMessageList();
        } else if (auto* list = dynamic_cast<VSgbBusloadMessageListDialog*>(d)) {
            EXPECT_EQ(list->List().GetItemCount(), 3);
            EXPECT_EQ(list->List().GetColumnCount(), 21);
            EXPECT_EQ(list->List().GetItemText(0, 0).utf8_string(), "EngineData");
        }
        d->EndModal(wxID_OK);
    });
    EXPECT_TRUE(dialog.Start());
    EXPECT_EQ(titles, (std::vector<std::string>{ "Timing Analysis - Results", "Timing Analysis - Considered Messages" }));
    EXPECT_NE(load.find(" %"), std::string::npos) << load;
    EXPECT_FALSE(hyperShown) << "hyper and considered period are equal";
}

TEST_F(ToolDialogs, ResultsDialogFieldsAndFile)
{
    VNetworkAd& network = OpenBus();
    VBusloadOptions options;
    options.mBaudRate = 500000;
    VSgbScenarioSet all;
    // Four bits, 1 + 2 + 4 + 8, one for each of the four built-in scenarios, which matches the
    // options dialog with all its rows selected.
    all.builtIns = 0xF;
    VBusloadStartOutcome outcome = RunBusloadStart(database, network, nullptr, options, all);
    // Has to be fatal, because the computation is dereferenced just below and is of use only after
    // a successful run.
    ASSERT_EQ(outcome.code, 0) << outcome.status;
    VBusloadReportContext context;
    context.databaseName = "bus";
    VSgbBusloadResultsDialog dialog(nullptr, *outcome.computation, options, context, outcome.results);
    wxt::saveScreenshot(&dialog, "busload_results");
    EXPECT_EQ(dialog.FieldText(1395), "0");
    // The considered period in seconds. The cycle times 10, 20 and 100 ms first coincide again
    // after 100 ms, their least common multiple, hence 0.1.
    EXPECT_EQ(dialog.FieldText(1328), "0.1");
    const std::string path = (std::filesystem::path(std::getenv("HOME")) / "results.csv").string();
    // The separator is given by its name in the settings, not as a character. A file without a
    // single semicolon shows that the name was turned into a different separator.
    EXPECT_TRUE(dialog.SaveTo(path, "Tab"));
    EXPECT_EQ(qor::testing::readFile(path).find(';'), std::string::npos);
    // The folder "no" does not exist and is not created on the way, so opening the file fails.
    // SaveTo then returns false and tells the user, which the next check reads from the recorded
    // messages.
    EXPECT_FALSE(dialog.SaveTo((std::filesystem::path(std::getenv("HOME")) / "no" / "r.csv").string(), ";"));
    EXPECT_EQ(ui.texts().back(), "Error opening file!");
}

TEST_F(ToolDialogs, MessageListLayoutAndSorting)
{
    VNetworkAd& network = OpenBus();
    VBusloadOptions options;
    options.mBaudRate = 500000;
    VBusloadStartOutcome outcome = RunBusloadStart(database, network, nullptr, options, VSgbScenarioSet());
    ASSERT_FALSE(outcome.results.empty());
    // Each stored entry is title;position;width and ends with a bar. The title finds the column:
    // Note is stored with position 2 and Transmitter with 3, yet their widths are checked at
    // columns 18 and 19.
    WriteAppProfileString("Busload Estimation Message List", "Timing Analysis - Considered Messages",
        "Message;0;123|ID;1;0|Note;2;500|Transmitter;3;77|");
    {
        // The inner block destroys the dialog before the setting is read back, so the check sees
        // what is left after the window has closed.
        VSgbBusloadMessageListDialog dialog(nullptr, outcome.results);
        wxt::saveScreenshot(&dialog, "busload_message_list");
        VFastListCtrl& list = dialog.List();
        EXPECT_EQ(list.GetColumnWidth(0), 123);
        EXPECT_EQ(list.GetColumnWidth(1), 55) << "width 0 keeps the default";
        EXPECT_EQ(list.GetColumnWidth(18), 100) << "width 500 keeps the default";
        EXPECT_EQ(list.GetColumnWidth(19), 77);
        // The first click sorts by message name and the second reverses it. As the three names
        // differ, the top row has to change between the two clicks.
        list.ClickColumn(0);
        const wxString first = list.GetItemText(0, 0);
        list.ClickColumn(0);
        EXPECT_NE(list.GetItemText(0, 0), first) << "the same header twice reverses";
        // A width unlike any stored above, so finding 140 for Tx Behavior in the saved text proves
        // that the layout was written anew and is not the old string.
        list.SetColumnWidth(2, 140);
    }
    const std::string saved
        = GetAppProfileString("Busload Estimation Message List", "Timing Analysis - Considered Messages", "");
    EXPECT_NE(saved.find("Tx Behavior;2;140|"), std::string::npos) << saved;
}

/// A line of its own colour, sorted by its text.
class VColouredLine : public VFastListControlInterface
{
public:
    VColouredLine(std::string text, VListColour colour)
        : mText(std::move(text))
        , mColour(colour)
    {
    }
    // Descending order swaps the two operands and does not negate the result. Negating would make
    // two equal texts each less than the other, which breaks the strict ordering that sorting
    // relies on.
    bool Less(const VFastListControlInterface& other, int column, bool ascending) const override
    {
        return ascending ? Text(column) < other.Text(column) : other.Text(column) < Text(column);
    }
    std::string Text(int) const override { return mText; }
    VListColour TextColour() const override { return mColour; }

private:
    std::string mText;
    VListColour mColour;
};

TEST(FastListCtrl, EveryRowShowsItsLinesTextColourOnTheListBackground)
{
    // The list colours are shared by the whole program, so they are remembered here and put back
    // at the end. Otherwise lists in later tests would appear in this test's colours.
    const VListColour oldText = GetListTextColour();
    const VListColour oldBackground = GetListBackgroundColour();
    SetListColours({ 0, 0, 0 }, { 0xF0, 0xE0, 0xD0 });
    // The lines are declared before the model, which receives them by reference, so they outlive
    // it. Clearing the model does not end them: green is added a second time further down.
    VColouredLine red("b", { 0xC0, 0, 0 }), green("c", { 0, 0xA0, 0 }), blue("a", { 0, 0, 0xB0 });
    // Without a sort column the rows keep the order in which they were added, b, c, a. That
    // differs from both sorted orders, so each click has a visible effect.
    VFastListModel model(VFastListModel::kNoSortColumn, false);
    for (VColouredLine* line : { &red, &green, &blue })
        model.AddLine(*line);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list");
    VFastListCtrl list(frame, wxID_ANY, model, { { "Name", 80 } }, false);
    // Reads back what the control shows, row by row, as text and colour together. A colour that
    // stayed at its row while the texts moved would therefore show up as a wrong pair.
    const auto shown = [&list] {
        std::vector<std::pair<std::string, std::string>> rows;
        for (long i = 0; i < list.GetItemCount(); ++i) {
            EXPECT_EQ(list.GetItemBackgroundColour(i).GetAsString(wxC2S_HTML_SYNTAX), "#F0E0D0") << "row " << i;
            rows.emplace_back(list.GetItemText(i, 0).utf8_string(),
                list.GetItemTextColour(i).GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
        }
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(shown(), (Rows{ { "b", "#C00000" }, { "c", "#00A000" }, { "a", "#0000B0" } }));
    list.ClickColumn(0);
    EXPECT_EQ(shown(), (Rows{ { "a", "#0000B0" }, { "b", "#C00000" }, { "c", "#00A000" } }))
        << "the colours follow their lines when sorted";
    list.ClickColumn(0);
    EXPECT_EQ(shown(), (Rows{ { "c", "#00A000" }, { "b", "#C00000" }, { "a", "#0000B0" } }));
    model.ClearLines();
    model.AddLine(green);
    // The model changes without the control knowing. This call brings the row count from three
    // down to one; until then the control would still count rows the model no longer has.
    list.UpdateItemCount();
    EXPECT_EQ(shown(), (Rows{ { "c", "#00A000" } })) << "a single row";
    SetListColours(oldText, oldBackground);
    // Destroy puts off deleting a top-level window until the event loop is idle. The list, a child
    // of the frame but a local object here, thus leaves scope first and detaches itself. Deleting
    // the frame directly would also delete the list, which is not on the heap.
    frame->Destroy();
}

TEST_F(ToolDialogs, TheBaudRateStartsAtTheNetworks)
{
    VNetworkAd& network = OpenBus();
    struct Case
    {
        int network;
        std::uint32_t started;
    };
    // Both bounds belong to the range: 1000 and 10000000 are taken as they are, while 999 and
    // 10000001, one step outside, and 0 give way to the fallback of 125000 passed as second
    // argument. The options dialog names the same range when it refuses an entry.
    const Case cases[] = { { 500000, 500000 }, { 1000, 1000 }, { 10000000, 10000000 }, { 999, 125000 }, { 0, 125000 },
        { 10000001, 125000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        network.GetRow().baudrate.Set(c.network, DBSTATUS_S_OK);
        EXPECT_EQ(BusloadStartBaudRate(network, 125000), c.started);
    }
}

TEST_F(ToolDialogs, HelpButtonsAndF1AskForTheDialogsTopic)
{
    VNetworkAd& network = OpenBus();
    std::vector<unsigned> topics;
    const HelpHandler previous = SetHelpHandler([&topics](const std::string&, unsigned topic) { topics.push_back(topic); });
    VSgbBusloadOptionsDialog options(nullptr, database, network, nullptr, VBusloadOptions());
    ASSERT_TRUE(wxt::clickButton(&options, wxID_HELP));
    // Sends the event that wxWidgets raises for F1 straight to the dialog, so the test needs
    // neither keyboard focus nor a real key press.
    wxHelpEvent f1(wxEVT_HELP, options.GetId());
    f1.SetEventObject(&options);
    options.ProcessWindowEvent(f1);
    // The same topic twice, once from the button and once from F1: both ways have to end at the
    // same help page.
    EXPECT_EQ(topics, (std::vector<unsigned> { 0x20000u + 266, 0x20000u + 266 }));
    // Emptied so that the next comparison sees the status dialog's topic alone.
    topics.clear();
    VTextMessageDialog status(nullptr, std::string(), "text");
    wxHelpEvent statusF1(wxEVT_HELP, status.GetId());
    statusF1.SetEventObject(&status);
    status.ProcessWindowEvent(statusF1);
    EXPECT_EQ(topics, (std::vector<unsigned> { 0x20000u + 34166 }));
    // The installed handler refers to the local topics vector. Left in place, it would write to a
    // vector that no longer exists at the next call for help.
    SetHelpHandler(previous);
}

TEST_F(ToolDialogs, TheOptionsFollowTheirDialogsSize)
{
    VNetworkAd& network = OpenBus();
    VSgbBusloadOptionsDialog dialog(nullptr, database, network, nullptr, VBusloadOptions());
    dialog.Show();
    // Showing a window is asynchronous. Positions measured before the first layout pass would be
    // those of an unfinished window, so the test waits until the layout has recorded a width.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return dialog.IsShownOnScreen() && dialog.Layout().LastWidth() != 0; }));
    // Lets size events still in the queue run out, so that the rectangles below are the settled
    // ones.
    qor::testing::pumpFor(100);
    const wxRect list = dialog.Scenarios().GetRect();
    const wxRect start = dialog.FindWindow(VSgbBusloadOptionsDialog::kStart)->GetRect();
    const wxRect baud = dialog.FindWindow(kIdcBaudRate)->GetRect();
    const wxRect nm = dialog.FindWindow(kIdcNmCycleTime)->GetRect();
    const int height = dialog.Layout().LastHeight();
    // Grows from the size the layout last worked with, so the differences of 100 and 80 are exact
    // whatever size the dialog opened with.
    dialog.SetClientSize(dialog.Layout().LastWidth() + 100, height + 80);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return dialog.Layout().LastHeight() == height + 80; }));
    // The list takes up the whole growth in both directions. The Start button keeps its distance
    // to the lower right corner, and the field below the list only moves down, without getting
    // wider.
    EXPECT_EQ(dialog.Scenarios().GetRect(), wxRect(list.x, list.y, list.width + 100, list.height + 80));
    EXPECT_EQ(dialog.FindWindow(VSgbBusloadOptionsDialog::kStart)->GetRect().GetTopLeft(), start.GetTopLeft() + wxPoint(100, 80));
    EXPECT_EQ(dialog.FindWindow(kIdcBaudRate)->GetRect(), baud) << "the fields above the list stay";
    EXPECT_EQ(dialog.FindWindow(kIdcNmCycleTime)->GetRect(), wxRect(nm.x, nm.y + 80, nm.width, nm.height));
    wxt::saveScreenshot(&dialog, "busload_options_wide");
}

TEST_F(ToolDialogs, SaveAsksForTheFileWithTheSeparator)
{
    VNetworkAd& network = OpenBus();
    VBusloadOptions options;
    options.mBaudRate = 500000;
    VSgbScenarioSet all;
    all.builtIns = 0xF;
    VBusloadStartOutcome outcome = RunBusloadStart(database, network, nullptr, options, all);
    ASSERT_EQ(outcome.code, 0) << outcome.status;
    VSgbBusloadResultsDialog dialog(nullptr, *outcome.computation, options, VBusloadReportContext(), outcome.results);
    const std::string folder = std::getenv("HOME");
    struct Case
    {
        const char* stored; // the setting before
        const char* chosen; // what the user picks, null: cancels
        char separator; // in the file; 0: no file
        const char* kept; // the setting after
    };
    // The separator setting changes only when the user confirms. In the second case the user
    // cancels, so "Tab" stays and no file appears; in the third "," is stored, "Tab" is picked,
    // the file contains tab characters and the setting becomes "Tab".
    const Case cases[] = {
        { ";", ",", ',', "," },
        { "Tab", nullptr, 0, "Tab" },
        { ",", "Tab", '\t', "Tab" },
        { "", ";", ';', ";" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // Each case has a file name of its own, saved0 to saved3, so a file from an earlier case
        // cannot pass for the result of a later one. The number is raised after the trace has used
        // it.
        const std::string path = folder + "/saved" + std::to_string(n++);
        app.Settings().exportDiffNetworkDelimiterString = c.stored;
        std::vector<VSgbFileDialog> asked;
        // Takes the place of the system's file dialog. The question is copied before the answer is
        // filled in, so the checks below see the suggested name results.csv and not the path
        // chosen here.
        const FileDialogHandler previous = SetFileDialogHandler([&](VSgbFileDialog& question) {
            asked.push_back(question);
            if (!c.chosen)
                return false;
            EXPECT_NE(question.separator, nullptr);
            *question.separator = c.chosen;
            question.path = path;
            return true;
        });
        EXPECT_EQ(dialog.Save(), c.chosen != nullptr);
        // Put back in each round, because the handler refers to this round's path and list, which
        // are gone when the next round begins.
        SetFileDialogHandler(previous);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FALSE(asked[0].open);
        EXPECT_EQ(asked[0].title, "Save in CSV format");
        EXPECT_EQ(asked[0].path, "results.csv");
        ASSERT_EQ(asked[0].filters.size(), 2u);
        EXPECT_EQ(asked[0].filters[0], (std::pair<std::string, std::string> { "CSV Files (.csv)", "*.csv" }));
        EXPECT_EQ(app.Settings().exportDiffNetworkDelimiterString, c.kept);
        if (!c.separator) {
            EXPECT_FALSE(std::filesystem::exists(path + ".csv"));
            continue;
        }
        // The handler answered with a path that has no extension, so finding the file here shows
        // that Save appends .csv itself.
        const std::string text = qor::testing::readFile(path + ".csv");
        const std::size_t name = text.find("EngineData");
        ASSERT_NE(name, std::string::npos) << text.substr(0, 300);
        // Searches for the name together with the separator and expects the same position as for
        // the name alone: the very first mention must be followed directly by the chosen
        // character.
        EXPECT_EQ(text.find(std::string("EngineData") + c.separator), name) << "the chosen separator after a name";
    }
}

TEST_F(ToolDialogs, DefineScenariosEditsTheMessagesTheOptionsFind)
{
    VNetworkAd& network = OpenBus();
    VSgbScenarioDocumentStub store(database);
    VSgbBusloadOptionsDialog dialog(nullptr, database, network, nullptr, VBusloadOptions(), &store);
    EXPECT_TRUE(dialog.FindWindow(VSgbBusloadOptionsDialog::kDefineScenarios)->IsEnabled());
    std::vector<std::string> rows;
    std::vector<std::string> titles;
    // Works as the user of the editor: reads the rows, names the current scenario, switches one
    // message off and confirms. Any other dialog is cancelled, and its title would make the
    // comparison below fail.
    wxt::DialogAnswerer answerer("busload_scenarios", [&](wxDialog* d) {
        titles.push_back(d->GetTitle().utf8_string());
        if (auto* editor = dynamic_cast<VSgbScenarioEditDialog*>(d)) {
            for (int row = 0; row < editor->List().GetItemCount(); ++row)
                rows.push_back(editor->List().GetItemText(row, 0) + " " + editor->List().GetItemText(row, 1));
            wxt::saveScreenshot(editor, "busload_scenario_editor");
            editor->Current()->SetName("Night");
            editor->Current()->SetInactive(*database.FindMessage("EngineData"));
            // The comma with void() discards the bool from clickButton, as this handler returns
            // nothing. Returning here also matters: OK already closes the dialog, and running on
            // would end it a second time with Cancel.
            return wxt::clickButton(d, wxID_OK), void();
        }
        d->EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(dialog.DefineScenarios());
    EXPECT_EQ(titles, (std::vector<std::string> { "Timing Analysis - Scenarios" }));
    EXPECT_EQ(rows, (std::vector<std::string> { "EngineData 10*", "BrakeData 20*", "Lonely 100*" }));
    ASSERT_EQ(dialog.Scenarios().GetCount(), 5u) << "the new scenario listed after the four";
    EXPECT_EQ(dialog.Scenarios().GetString(4).utf8_string(), "Night");
    // A user scenario lives in the database as an attribute definition whose name ends in the
    // scenario's name, created through the stub.
    EXPECT_NE(database.FindAttrDefsByName(8, "_Sgb_Sc_CTm_Night"), nullptr);
    // The chosen rows: the built-ins by their bits, a user scenario by its own entry.
    dialog.Scenarios().DeselectAll();
    dialog.Scenarios().SetSelection(1);
    dialog.Scenarios().SetSelection(4);
    const VSgbScenarioSet chosen = dialog.SelectedScenarios();
    // Row 1 is a built-in and comes back as its bit alone. Row 4, the first after the four
    // built-ins, adds no bit and comes back as the one user scenario.
    EXPECT_EQ(chosen.builtIns, static_cast<unsigned>(VSgbScenarioSet::kNetworkManagement));
    ASSERT_EQ(chosen.userScenarios.size(), 1u);
    EXPECT_EQ(chosen.userScenarios[0]->GetName(), "Night");

    // Without a network protocol to analyse nothing is found: the status in a box, no editor.
    network.GetRow().protocol.Set(5, DBSTATUS_S_OK);
    // The first run left its title here. Emptied, the list shows whether the refused run opened a
    // dialog, since the answerer is still in place.
    titles.clear();
    EXPECT_FALSE(dialog.DefineScenarios());
    EXPECT_TRUE(titles.empty());
    EXPECT_NE(ui.texts().back().find("not possible"), std::string::npos) << ui.texts().back();
}

TEST_F(ToolDialogs, StatusDialogShowsItsText)
{
    VTextMessageDialog dialog(nullptr, std::string(), "Error: No messages found for calculation!\nAborting.\n");
    EXPECT_EQ(dialog.GetTitle().utf8_string(), "Timing Analysis - Status");
    // The text comes back unchanged, with both line breaks, including the one at its end.
    EXPECT_EQ(dialog.Text(), "Error: No messages found for calculation!\nAborting.\n");
    wxt::saveScreenshot(&dialog, "busload_status");
}

// The timing analysis windows over the three-message bus, each as a person sees it when it opens.
// An estimate above 100 % simulates nothing: the results show the estimate, and no figure of a
// simulation (no zero phases, no considered period of 0 s).
TEST_F(ToolDialogs, AnOverloadedRunShowsTheEstimateAndNoMeasuredFigures)
{
    VNetworkAd& network = OpenBus();
    VSgbScenarioSet all;
    all.builtIns = 0xF;
    struct Case
    {
        const char* name;
        std::uint32_t baudRate;
        int code;
        const char* shownFigure; // every measured field
    };
    // At 1000 bit/s the bus cannot cope: EngineData alone carries 64 data bits every 10 ms, which
    // is 6400 bit/s. At 500000 the three messages need only a few per cent. A null figure means
    // that a value is expected, whatever it is, but no dash.
    const Case cases[] = { { "overloaded", 1000, kBusloadOverload, "-" }, { "simulated", 500000, kBusloadReady, nullptr } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VBusloadOptions options;
        options.mBaudRate = c.baudRate;
        VBusloadStartOutcome outcome = RunBusloadStart(database, network, nullptr, options, all);
        ASSERT_EQ(outcome.code, c.code) << outcome.status;
        EXPECT_EQ(outcome.computation->mSimulated, c.code == kBusloadReady);
        for (int theme : { 0, 1 }) {
            // Set before the dialog is created, so that the window is built in the theme under
            // test, and undone at the end of each round.
            wxt::ThemeScope scope(theme);
            VSgbBusloadResultsDialog dialog(nullptr, *outcome.computation, options, VBusloadReportContext(), outcome.results);
            if (c.code == kBusloadOverload) {
                // The load is a fraction in which 1.0 means a full bus, hence the factor 100 for
                // display. Field 1307 is missing from the list of measured fields below because it
                // holds the estimate, which exists without a simulation too.
                EXPECT_EQ(dialog.FieldText(1307), FormatPercent(outcome.computation->mBusload * 100));
                EXPECT_GT(outcome.computation->mBusload, 1.0);
                wxt::saveScreenshot(&dialog, std::string("busload_results_overloaded_") + (theme ? "dark" : "light"));
            }
            for (int id : { 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1395 }) {
                SCOPED_TRACE(id);
                if (c.shownFigure)
                    EXPECT_EQ(dialog.FieldText(id), c.shownFigure);
                else
                    EXPECT_NE(dialog.FieldText(id), "-");
            }
            EXPECT_NE(dialog.FieldText(1328), "0") << "a considered period is shown only when there was one";
            EXPECT_FALSE(dialog.HyperPeriodShown());
        }
    }
}

TEST_F(ToolDialogs, BusloadLayoutTables)
{
    VNetworkAd& network = OpenBus();
    VBusloadOptions options;
    options.mBaudRate = 500000;
    // Compares the positions in a window with a stored table. The window is shown without being
    // modal, so the call returns and the comparison can run while it is on screen.
    const auto matches = [](wxWindow& window, const char* table) {
        window.Show();
        return qor::testing::matchesLayoutTable(window, std::string(QOR_TEST_DATA "/layouts/") + table);
    };
    {
        VSgbScenarioDocumentStub store(database);
        VSgbBusloadOptionsDialog dialog(nullptr, database, network, nullptr, options, &store);
        EXPECT_TRUE(matches(dialog, "busload_options_dialog.txt"));
    }
    VSgbScenarioSet all;
    all.builtIns = 0xF;
    VBusloadStartOutcome outcome = RunBusloadStart(database, network, nullptr, options, all);
    ASSERT_EQ(outcome.code, 0) << outcome.status;
    {
        VBusloadReportContext context;
        context.databaseName = "bus";
        VSgbBusloadResultsDialog dialog(nullptr, *outcome.computation, options, context, outcome.results);
        EXPECT_TRUE(matches(dialog, "busload_results_dialog.txt"));
    }
    {
        // the columns as they come, whatever another dialog of the program stored
        WriteAppProfileString("Busload Estimation Message List", "Timing Analysis - Considered Messages", "");
        VSgbBusloadMessageListDialog dialog(nullptr, outcome.results);
        EXPECT_TRUE(matches(dialog, "busload_message_list_dialog.txt"));
    }
    {
        VTextMessageDialog dialog(nullptr, std::string(), "Error: No messages found for calculation!\nAborting.\n");
        EXPECT_TRUE(matches(dialog, "busload_status_dialog.txt"));
    }
}

// Continues the shared header that is put in front of it when the DBC is written. Both signals sit
// in one message from Engine, and the defaults supply the send type and times for signals that set
// none of their own.
const std::string kMapDbc = R"(BU_: Engine Brake Dash
BO_ 300 Carrier: 8 Engine
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" Brake
 SG_ Rpm : 8|16@1+ (1,0) [0|65535] "" Brake
BA_DEF_ SG_ "GenSigSendType" ENUM "Cyclic","Spontaneous";
BA_DEF_ SG_ "GenSigDelayTime" INT 0 100000;
BA_DEF_ SG_ "GenSigMaxAge" INT 0 100000;
BA_DEF_ SG_ "GenSigUpdateTime" INT 0 100000;
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 100000;
BA_DEF_ BO_ "GenMsgSendType" INT 0 100;
BA_DEF_ BO_ "GenMsgDelayTime" INT 0 100000;
BA_DEF_DEF_ "GenSigSendType" "Cyclic";
BA_DEF_DEF_ "GenSigDelayTime" 10;
BA_DEF_DEF_ "GenSigMaxAge" 300;
BA_DEF_DEF_ "GenSigUpdateTime" 100;
)";

TEST_F(ToolDialogs, SignalMappingDialogFiltersAndChoosesThePattern)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kMapDbc, "map.dbc");
    const auto ids = IdsOf(path);
    // Builds a node and signal pair from the keys that the written DBC gave to these names. A name
    // missing from the DBC throws in at(), so a typing error cannot go unnoticed as an empty key.
    auto row = [&](const char* node, const char* signal) {
        VNodeSig r;
        r.first = testing::Key(ids.at(node));
        r.second = testing::Key(ids.at(signal));
        return r;
    };
    testing::TestTableContent content;
    content.writable = true;
    // Speed is sent by Engine, which also sends Carrier in the DBC. Rpm is assigned to Dash
    // instead, so the two signals have different senders but the same receiver, Brake.
    content.nodeTxSignals = { row("Engine", "Speed"), row("Dash", "Rpm") };
    content.nodeRxSignals = { row("Brake", "Speed"), row("Brake", "Rpm") };
    auto owned = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*owned, path, content), 0);
    // The document takes over the database and leaves the pointer empty, so from here on the
    // database is reached through the document.
    VSgbDatabaseDocument document(std::move(owned));
    VSgbDatabase& db = document.GetDatabase();

    std::vector<std::string> all, filtered;
    std::vector<std::vector<std::string>> activated;
    // Runs while RunSignalMapping waits in the modal dialog, so it must be installed before that
    // call. What it reads is stored in the vectors outside and compared once the dialog has
    // closed.
    wxt::DialogAnswerer answerer("signal_mapping", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<VSgbSignalMappingDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, QOR_TEST_DATA "/layouts/signal_mapping_dialog.txt"));
        VFastListCtrl& signals = dialog->SignalList();
        // Sorting puts Rpm in row 0 and Speed in row 1. The row numbers passed to activate below
        // depend on this.
        signals.ClickColumn(0);
        for (long i = 0; i < signals.GetItemCount(); ++i)
            all.push_back(signals.GetItemText(i, 0).utf8_string());
        // Activating a row marks every selected row the other way, the activated one when none is selected.
        const auto activate = [&signals, &activated](long row, std::initializer_list<long> selected) {
            // Selection carries over from one call to the next, so it is cleared first and then
            // set to exactly the rows asked for.
            for (long i = 0; i < signals.GetItemCount(); ++i)
                signals.SetItemState(i, 0, wxLIST_STATE_SELECTED);
            for (long i : selected)
                signals.SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, signals.GetId());
            event.SetEventObject(&signals);
            event.m_itemIndex = row;
            signals.GetEventHandler()->ProcessEvent(event);
            std::vector<std::string> texts;
            for (long i = 0; i < signals.GetItemCount(); ++i)
                texts.push_back(signals.GetItemText(i, 0).utf8_string());
            activated.push_back(texts);
        };
        // From X Rpm, O Speed: both rows are selected, so both flip to O Rpm, X Speed. The next
        // call has no selection and flips the activated row 1 to O Speed. The last flips the
        // selected row 0 back to X Rpm and leaves row 1 alone, although that was the one
        // activated.
        activate(0, { 0, 1 });
        activate(1, {});
        activate(1, { 0 });
        for (long i = 0; i < signals.GetItemCount(); ++i)
            signals.SetItemState(i, 0, wxLIST_STATE_SELECTED);
        dialog->SetFilter(true);
        for (long i = 0; i < signals.GetItemCount(); ++i)
            filtered.push_back(signals.GetItemText(i, 0).utf8_string());
        EXPECT_EQ(dialog->MessageList().GetItemCount(), 1);
        EXPECT_EQ(dialog->ReceiverMode().GetSelection(), 1);
        const auto entries = [](const wxChoice& choice) {
            std::vector<std::string> texts;
            for (unsigned i = 0; i < choice.GetCount(); ++i)
                texts.push_back(choice.GetString(i).utf8_string());
            return texts;
        };
        EXPECT_EQ(entries(dialog->ReceiverMode()),
            (std::vector<std::string> { "Ignore receivers", "Group by receivers", "Group by receivers (strict)" }));
        EXPECT_EQ(entries(dialog->NamePattern()),
            (std::vector<std::string> { "Default (sgm<Sender>2<Receiver>_<n>)", "Numbered (Msg<nnn>)" }));
        EXPECT_EQ(dialog->NamePattern().GetSelection(), 0);
        // Setting the selection in code sends no choice event, so the new pattern can take effect
        // only if the dialog reads the control itself. The names Msg001 and Msg002 at the end show
        // that it does.
        dialog->NamePattern().SetSelection(1);
        wxt::clickButton(d, wxID_OK);
    });
    // Returns after the handler has pressed OK, and the count it gives matches the two numbered
    // messages looked up below.
    const int written = RunSignalMapping(document, **db.GetNetworkList().begin(), SignalMappingDialogFor(nullptr, db),
        std::filesystem::path(std::getenv("HOME")) / "Units.txt");
    EXPECT_EQ(all, (std::vector<std::string>{ "X Rpm", "O Speed" }));
    EXPECT_EQ(activated,
        (std::vector<std::vector<std::string>> {
            { "O Rpm", "X Speed" }, { "O Rpm", "O Speed" }, { "X Rpm", "O Speed" } }));
    EXPECT_EQ(filtered, (std::vector<std::string>{ "X Rpm" }));
    EXPECT_EQ(written, 2);
    EXPECT_NE(db.FindMessage("Msg001"), nullptr);
    EXPECT_NE(db.FindMessage("Msg002"), nullptr);
}

} // namespace
} // namespace editor
