// Every list the explorer window shows, on one database with every object kind and attributes on
// each: under each header the list paints the value of the property that header names, and typing
// into a cell changes that property and no other, as a reopened copy of the saved file reads.
#include "editor/explorer/gui/explorer_window.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "testing/testsupport.h"
#include "vork/grid/cell_renderer_interface.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

// N1 sends SigBoth to N2; SigRx comes in a message nobody here sends; nobody receives SigTx.
constexpr char kListsBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 291 M1: 8 N1
 SG_ SigBoth : 4|12@1- (0.5,3) [-7|2040] "rpm" N2
BO_ 512 M2: 4 Korvid__XXX
 SG_ SigRx : 8|6@1+ (2,1) [1|127] "km" N2
BO_ 768 M3: 2 N2
 SG_ SigTx : 0|4@1+ (1,0) [0|15] "bar" Korvid__XXX
EV_ EvOne: 1 [0|50] "V" 5 7 DUMMY_NODE_KORVID0 N1;
CM_ SG_ 291 SigBoth "both comment";
CM_ SG_ 512 SigRx "rx comment";
CM_ SG_ 768 SigTx "tx comment";
CM_ EV_ EvOne "ev comment";
CM_ BO_ 291 "m1 comment";
CM_ BU_ N1 "n1 comment";
BA_DEF_ SG_ "SigAttr" STRING ;
BA_DEF_ EV_ "EvAttr" INT 0 99;
BA_DEF_REL_ BU_EV_REL_ "RelAttr" INT 0 50;
BA_DEF_DEF_ "SigAttr" "plain";
BA_DEF_DEF_ "EvAttr" 1;
BA_DEF_DEF_ "RelAttr" 2;
BA_ "SigAttr" SG_ 291 SigBoth "sa-both";
BA_ "SigAttr" SG_ 512 SigRx "sa-rx";
BA_ "SigAttr" SG_ 768 SigTx "sa-tx";
BA_ "EvAttr" EV_ EvOne 42;
BA_REL_ "RelAttr" BU_EV_REL_ N1 EvOne 17;
)";

using Facts = std::map<std::string, std::string>;

// What the file says of each object, by the header that names it.
Facts SignalFacts(const std::string& name)
{
    static const std::map<std::string, Facts> signals = {
        { "SigBoth",
            { { "Name", "SigBoth" }, { "Length [Bit]", "12" }, { "Byte Order", "Intel" }, { "Value Type", "Signed" },
                { "Initial Value", "0" }, { "Factor", "0.5" }, { "Offset", "3" }, { "Minimum", "-7" },
                { "Maximum", "2040" }, { "Unit", "rpm" }, { "Value Table", "<none>" }, { "Comment", "both comment" },
                { "SigAttr", "sa-both" } } },
        { "SigRx",
            { { "Name", "SigRx" }, { "Length [Bit]", "6" }, { "Byte Order", "Intel" }, { "Value Type", "Unsigned" },
                { "Initial Value", "0" }, { "Factor", "2" }, { "Offset", "1" }, { "Minimum", "1" }, { "Maximum", "127" },
                { "Unit", "km" }, { "Value Table", "<none>" }, { "Comment", "rx comment" }, { "SigAttr", "sa-rx" } } },
        { "SigTx",
            { { "Name", "SigTx" }, { "Length [Bit]", "4" }, { "Byte Order", "Intel" }, { "Value Type", "Unsigned" },
                { "Initial Value", "0" }, { "Factor", "1" }, { "Offset", "0" }, { "Minimum", "0" }, { "Maximum", "15" },
                { "Unit", "bar" }, { "Value Table", "<none>" }, { "Comment", "tx comment" }, { "SigAttr", "sa-tx" } } },
    };
    return signals.at(name);
}

// The signal as its message places it.
Facts PlacedFacts(const std::string& name)
{
    static const std::map<std::string, Facts> placed = {
        { "SigBoth", { { "Message", "M1" }, { "Startbit", "4" }, { "Multiplexing/Group", "-" }, { "Message ID", "0x123" } } },
        { "SigRx", { { "Message", "M2" }, { "Startbit", "8" }, { "Multiplexing/Group", "-" }, { "Message ID", "0x200" } } },
        { "SigTx", { { "Message", "M3" }, { "Startbit", "0" }, { "Multiplexing/Group", "-" }, { "Message ID", "0x300" } } },
    };
    return placed.at(name);
}

Facts MessageFacts()
{
    return { { "ID", "0x123" }, { "ID-Format", "CAN Standard" }, { "DLC [Byte]", "8" }, { "Tx Method", "Unspecified" },
        { "Cycle Time", "" }, { "Transmitter", "N1" }, { "Comment", "m1 comment" } };
}

Facts NodeFacts() { return { { "Node", "N1" }, { "Address", "0x0" }, { "Comment", "n1 comment" } }; }

Facts VariableFacts()
{
    return { { "Type", "Float" }, { "Unit", "V" }, { "Minimum", "0" }, { "Maximum", "50" }, { "Initial Value", "5" },
        { "Length [Byte]", "-" }, { "Access", "unrestricted" }, { "Value Table", "<none>" }, { "Comment", "ev comment" },
        { "EvAttr", "42" } };
}

Facts Merged(std::initializer_list<Facts> parts)
{
    Facts all;
    for (const Facts& part : parts)
        for (const auto& [header, text] : part)
            all[header] = text;
    return all;
}

/// An edit typed into a cell and the property a reopened copy reads after saving.
struct CellEdit
{
    std::string header;
    std::string typed;
    std::function<std::string(VSgbDatabase&)> property;
    /// What else the edit changes by rule: a new scaling gives the range of the signal's raw values.
    std::map<std::string, std::string> also = {};
};

std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::function<std::string(VSgbDatabase&)> OfSignal(const std::string& name, std::function<std::string(VSignalAd&)> get)
{
    return [name, get](VSgbDatabase& db) {
        VSignalAd* signal = db.FindSignal(name);
        return signal ? get(*signal) : std::string("(no signal)");
    };
}

std::function<std::string(VSgbDatabase&)> OfVariable(std::function<std::string(VEnvVarAd&)> get)
{
    return [get](VSgbDatabase& db) {
        for (VEnvVarAd* variable : db.GetEnvVarList())
            if (variable->GetName() == "EvOne")
                return get(*variable);
        return std::string("(no variable)");
    };
}

/// Every property the edits of the table can change, read back, so that an edit is seen to change
/// exactly the one it names.
std::map<std::string, std::string> ReadBack(VSgbDatabase& db, const std::vector<CellEdit>& all)
{
    std::map<std::string, std::string> values;
    for (const CellEdit& edit : all)
        values[edit.header] = edit.property(db);
    return values;
}

struct ListCase
{
    const char* name;
    /// The list's owner: a branch, then the names (or, for a folder, the tree text) below it.
    VSgbExplBranch branch;
    std::vector<std::string> path;
    std::string row; ///< the row's name in column 0
    Facts expected;  ///< every header of the list with the text the row shows under it
    std::vector<CellEdit> edits;
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

/// The contrast of two colours as WCAG 2 defines it, 1 to 21.
double ContrastRatio(const wxColour& a, const wxColour& b)
{
    const auto luminance = [](const wxColour& colour) {
        double sum = 0;
        const double weights[3] = { 0.2126, 0.7152, 0.0722 };
        const unsigned char channels[3] = { colour.Red(), colour.Green(), colour.Blue() };
        for (int i = 0; i < 3; ++i) {
            const double c = channels[i] / 255.0;
            sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The case's name in letters and digits, words joined by dashes.
std::string Slug(const std::string& name)
{
    std::string slug;
    for (const char ch : name) {
        if (std::isalnum(static_cast<unsigned char>(ch)))
            slug += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        else if (ch == ' ' && !slug.empty() && slug.back() != '-')
            slug += '-';
    }
    return slug;
}

/// The edits of a signal whose raw values run from rawMinimum to rawMaximum, offset the offset.
std::vector<CellEdit> SignalEdits(const std::string& signal, double rawMinimum, double rawMaximum, double offset)
{
    const auto range = [rawMinimum, rawMaximum](double factor, double offset) {
        return std::map<std::string, std::string> { { "Minimum", Number(rawMinimum * factor + offset) },
            { "Maximum", Number(rawMaximum * factor + offset) } };
    };
    return {
        { "Factor", "0.25", OfSignal(signal, [](VSignalAd& s) { return Number(s.GetFactor()); }), range(0.25, offset) },
        { "Offset", "-4", OfSignal(signal, [](VSignalAd& s) { return Number(s.GetOffset()); }), range(0.25, -4) },
        { "Minimum", "-3", OfSignal(signal, [](VSignalAd& s) { return Number(s.GetMinimum()); }) },
        { "Maximum", "9", OfSignal(signal, [](VSignalAd& s) { return Number(s.GetMaximum()); }) },
        { "Unit", "Nm", OfSignal(signal, [](VSignalAd& s) { return s.GetUnit(); }) },
        { "Comment", "typed comment", OfSignal(signal, [](VSignalAd& s) { return s.GetComment(); }) },
    };
}

std::vector<CellEdit> MessageEdits()
{
    const auto message = [](std::function<std::string(VMessageAd&)> get) {
        return [get](VSgbDatabase& db) {
            VMessageAd* found = db.FindMessage("M1");
            return found ? get(*found) : std::string("(no message)");
        };
    };
    return {
        { "ID", "0x124", message([](VMessageAd& m) {
             char text[16];
             std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(m.GetCanId()));
             return std::string(text);
         }) },
        { "DLC [Byte]", "6", message([](VMessageAd& m) { return Number(m.GetDlc()); }) },
        { "Comment", "typed comment", message([](VMessageAd& m) { return m.GetComment(); }) },
    };
}

std::vector<CellEdit> VariableEdits()
{
    return {
        { "Unit", "mV", OfVariable([](VEnvVarAd& v) { return v.GetUnit(); }) },
        { "Minimum", "-2", OfVariable([](VEnvVarAd& v) { return Number(v.GetMinimum()); }) },
        { "Maximum", "40", OfVariable([](VEnvVarAd& v) { return Number(v.GetMaximum()); }) },
        { "Initial Value", "3", OfVariable([](VEnvVarAd& v) { return Number(v.GetStartupValue()); }) },
        { "Comment", "typed comment", OfVariable([](VEnvVarAd& v) { return v.GetComment(); }) },
    };
}

std::vector<ListCase> Cases()
{
    const Facts ecuVariable = Merged({ VariableFacts(), { { "Environment Variable", "EvOne" }, { "ECU", "N1" }, { "RelAttr", "17" } } });
    const Facts variable = Merged({ VariableFacts(), { { "Name", "EvOne" } } });
    const auto mapped = [](const std::string& signal) {
        Facts facts = Merged({ SignalFacts(signal), PlacedFacts(signal) });
        facts.erase("Message ID");
        return facts;
    };
    const auto mappedWithId = [](const std::string& signal) { return Merged({ SignalFacts(signal), PlacedFacts(signal) }); };
    // A row per sending node: the relation has no send type of its own and cycle time 0.
    const Facts sentMessage = Merged({ MessageFacts(), { { "Message", "M1" }, { "Node", "N1" }, { "Tx Method", "" }, { "Cycle Time", "0" } } });
    Facts nodeSentMessage = sentMessage;
    nodeSentMessage.erase("Transmitter");
    return {
        { "network signals, sent and received", VSgbExplBranch::Networks, { "*", "#signals" }, "SigBoth",
            Merged({ SignalFacts("SigBoth"), PlacedFacts("SigBoth"), { { "Transmitter", "N1" } } }), SignalEdits("SigBoth", -2048, 2047, 3) },
        { "network signals, received only", VSgbExplBranch::Networks, { "*", "#signals" }, "SigRx",
            Merged({ SignalFacts("SigRx"), PlacedFacts("SigRx"), { { "Transmitter", "-" } } }), SignalEdits("SigRx", 0, 63, 1) },
        { "network signals, sent only", VSgbExplBranch::Networks, { "*", "#signals" }, "SigTx",
            Merged({ SignalFacts("SigTx"), PlacedFacts("SigTx"), { { "Transmitter", "N2" } } }), {} },
        { "all signals", VSgbExplBranch::Signals, {}, "SigBoth", Merged({ SignalFacts("SigBoth"), { { "Message(s)", "M1" } } }),
            SignalEdits("SigBoth", -2048, 2047, 3) },
        { "all messages", VSgbExplBranch::Messages, {}, "M1", Merged({ MessageFacts(), { { "Name", "M1" } } }), {} },
        { "a message's signals", VSgbExplBranch::Messages, { "M1" }, "SigBoth", mapped("SigBoth"), SignalEdits("SigBoth", -2048, 2047, 3) },
        { "all networks", VSgbExplBranch::Networks, {}, "lists",
            { { "Name", "lists" }, { "Protocol", "CAN" }, { "Baud Rate", "500000" }, { "Comment", "" } }, {} },
        { "a network's nodes", VSgbExplBranch::Networks, { "*" }, "N1", Merged({ NodeFacts(), { { "Network", "lists" } } }), {} },
        { "a network's messages", VSgbExplBranch::Networks, { "*", "#messages" }, "M1", sentMessage, MessageEdits() },
        { "all nodes", VSgbExplBranch::Nodes, {}, "N1", { { "Name", "N1" }, { "Address", "0x0" }, { "Comment", "n1 comment" } }, {} },
        { "a node's signals, sent", VSgbExplBranch::Nodes, { "N1" }, "SigBoth", mappedWithId("SigBoth"), SignalEdits("SigBoth", -2048, 2047, 3) },
        { "a node's signals, received", VSgbExplBranch::Nodes, { "N2" }, "SigRx", mappedWithId("SigRx"), SignalEdits("SigRx", 0, 63, 1) },
        { "a node's sent messages", VSgbExplBranch::Nodes, { "N1", "#sentmessages" }, "M1", nodeSentMessage, MessageEdits() },
        { "a node's received messages", VSgbExplBranch::Nodes, { "N2", "#receivedmessages" }, "M1",
            Merged({ MessageFacts(), { { "Name", "M1" } } }), {} },
        { "a node's sent message signals", VSgbExplBranch::Nodes, { "N1", "#sentsignals" }, "SigBoth", mappedWithId("SigBoth"),
            SignalEdits("SigBoth", -2048, 2047, 3) },
        { "a node's received message signals", VSgbExplBranch::Nodes, { "N2", "#receivedsignals" }, "SigBoth",
            mappedWithId("SigBoth"), SignalEdits("SigBoth", -2048, 2047, 3) },
        { "all ECUs", VSgbExplBranch::ControlUnits, {}, "N1", { { "Name", "N1" }, { "Comment", "n1 comment" } }, {} },
        { "an ECU's nodes", VSgbExplBranch::ControlUnits, { "N1" }, "N1", Merged({ NodeFacts(), { { "ECU", "N1" } } }), {} },
        { "all environment variables", VSgbExplBranch::EnvVars, {}, "EvOne", variable, VariableEdits() },
        { "an ECU's environment variables", VSgbExplBranch::ControlUnits, { "N1", "#variables" }, "EvOne",
            ecuVariable, VariableEdits() },
    };
}

class ExplorerListColumnsTest : public testing::ViewFixture, public ::testing::WithParamInterface<ListCase>
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        SetExplorerSplitterWidth(200);
        WriteAppProfileString("Explorer", "TreeState", "");
    }
    void TearDown() override
    {
        CloseFrame();
        ViewFixture::TearDown();
    }
    VSgbExplorerWindow& OpenExplorer()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Explorer lists", wxPoint(20, 20), wxSize(960, 420));
        window = static_cast<VSgbExplorerWindow*>(CreateExplorerWindow(frame, *document));
        frame->Show();
        qor::testing::pumpUntil([this] { return window->IsShownOnScreen(); });
        frame->Layout();
        qor::testing::pumpFor(30);
        return *window;
    }
    void CloseFrame()
    {
        if (!frame)
            return;
        frame->Destroy();
        qor::testing::pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
        frame = nullptr;
        window = nullptr;
    }
    /// The item below the parent whose object has the name, or the folder the name names ("#signals",
    /// "#variables"); "*" takes the first.
    VSgbTreeItem Child(VSgbTreeItem parent, const std::string& name)
    {
        VSgbExplTreeView& tree = window->TreeView();
        tree.Expand(parent, true);
        qor::testing::pumpFor(10);
        for (VSgbTreeItem child : tree.Children(parent)) {
            VSgbViewDataRoot* view = tree.GetData(child);
            if (name == "*")
                return child;
            if (name == "#signals" && dynamic_cast<VSgbViewNetworkTxSignals*>(view))
                return child;
            if (name == "#variables" && dynamic_cast<VSgbViewControlUnitEnvVars*>(view))
                return child;
            if (name == "#messages" && dynamic_cast<VSgbViewNetworkTxMessages*>(view))
                return child;
            if (name == "#sentmessages" && dynamic_cast<VSgbViewNodeTxMessages*>(view))
                return child;
            if (name == "#receivedmessages" && dynamic_cast<VSgbViewNodeRxMessages*>(view))
                return child;
            if (name == "#sentsignals" && dynamic_cast<VSgbViewNodeTxSignals*>(view))
                return child;
            if (name == "#receivedsignals" && dynamic_cast<VSgbViewNodeRxSignals*>(view))
                return child;
            if (VSgbViewDataRoot* data = tree.GetData(child); data && data->GetData().GetName() == name)
                return child;
        }
        return nullptr;
    }
    /// Selects the case's owner; the list's row of the case's object, -1 when it has none.
    int ShowCase(const ListCase& c)
    {
        VSgbTreeItem item = window->Tree().BranchItem(c.branch);
        for (const std::string& step : c.path) {
            if (!item)
                break;
            item = Child(item, step);
        }
        if (!item) {
            ADD_FAILURE() << "no tree item";
            return -1;
        }
        window->TreeView().Select(item);
        VSgbExplListView& list = window->ListView();
        qor::testing::pumpUntil([&list] { return list.GetItemCount() > 0; });
        qor::testing::pumpFor(20);
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == c.row)
                return row;
        return -1;
    }
    static int ColumnTitled(VSgbExplListView& list, const std::string& title)
    {
        for (int column = 0; column < list.GetColumnCount(); ++column)
            if (list.GetColumnTitle(column) == title)
                return column;
        return -1;
    }
    /// The text a cell shows after it was typed into and committed with Return.
    void TypeInto(int row, int column, const std::string& text)
    {
        VSgbExplListView& list = window->ListView();
        ASSERT_TRUE(list.StartCellEdit(row, column)) << "the cell opens no editor";
        wxTextCtrl* editor = list.GetCellEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(list.viewport()->GetClientRect().Contains(editor->GetRect())) << "the editor shows over its cell";
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(editor));
        wxUIActionSimulator sim;
        editor->SelectAll();
        sim.Text(text.c_str());
        ASSERT_TRUE(qor::testing::pumpUntil([editor, &text] { return editor->GetValue().utf8_string() == text; }));
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(qor::testing::pumpUntil([&list] { return list.GetCellEditor() == nullptr; }));
        qor::testing::pumpFor(20);
    }

    wxFrame* frame = nullptr;
    VSgbExplorerWindow* window = nullptr;
};

TEST_P(ExplorerListColumnsTest, EveryHeaderShowsItsOwnPropertyAndTypingChangesOnlyThat)
{
    const ListCase& c = GetParam();
    OpenBody(kListsBody, "lists.dbc");
    OpenExplorer();
    VSgbExplListView& list = window->ListView();
    const int row = ShowCase(c);
    ASSERT_GE(row, 0) << "the list has no row " << c.row;
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        const std::string header = list.GetColumnTitle(column);
        SCOPED_TRACE(header);
        const auto expected = c.expected.find(header);
        if (expected == c.expected.end()) {
            ADD_FAILURE() << "a header the case does not know: {\"" << header << "\", \"" << list.GetItemText(row, column) << "\"}";
            continue;
        }
        EXPECT_EQ(list.GetItemText(row, column), expected->second);
    }
    for (const auto& [header, text] : c.expected)
        EXPECT_GE(ColumnTitled(list, header), 0) << "no header " << header;
    EXPECT_FALSE(HasHeldAssertion());
    // the caption above counts the rows below
    const std::string caption = window->GetListCaption();
    if (!caption.empty() && std::isdigit(static_cast<unsigned char>(caption[0])))
        EXPECT_EQ(std::stoi(caption), list.GetItemCount()) << caption;
    vork::gui::wx::testing::saveScreenshot(frame, "explorer-list-" + Slug(c.name));

    for (const CellEdit& edit : c.edits) {
        SCOPED_TRACE("typed into " + edit.header);
        const std::map<std::string, std::string> before = ReadBack(db(), c.edits);
        const int column = ColumnTitled(list, edit.header);
        ASSERT_GE(column, 0);
        const int at = ShowCase(c);
        ASSERT_GE(at, 0);
        TypeInto(at, column, edit.typed);
        const int after = ShowCase(c);
        ASSERT_GE(after, 0);
        EXPECT_EQ(list.GetItemText(after, column), edit.typed) << "the cell shows what was typed";
        std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
        std::map<std::string, std::string> expected = before;
        expected[edit.header] = edit.typed;
        for (const auto& [header, text] : edit.also)
            expected[header] = text;
        EXPECT_EQ(ReadBack(*reopened, c.edits), expected);
    }
}

// The network's signals and the variables, as a person sees them in the light and the dark theme.
TEST_F(ExplorerListColumnsTest, TheMendedListsInBothThemes)
{
    for (const ListCase& c : Cases()) {
        const std::string name = c.name;
        if (name != "network signals, sent and received" && name.find("environment variables") == std::string::npos)
            continue;
        for (const int theme : { 0, 1 }) {
            SCOPED_TRACE(name + (theme ? " dark" : " light"));
            vork::gui::wx::testing::ThemeScope scope(theme);
            OpenBody(kListsBody, "lists.dbc");
            OpenExplorer();
            const int row = ShowCase(c);
            ASSERT_GE(row, 0);
            VSgbExplListView& list = window->ListView();
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            window->TreeView().SetFocus();
            qor::testing::pumpFor(30);
            // every cell's text stands out from its ground, selected or not
            wxBitmap bitmap(8, 8);
            wxMemoryDC dc(bitmap);
            for (int at = 0; at < list.GetItemCount(); ++at)
                for (int column = 0; column < list.GetColumnCount(); ++column) {
                    SCOPED_TRACE(list.GetItemText(at, 0) + " / " + list.GetColumnTitle(column));
                    vork::gui::wx::GridCellPaintContext cell(&list, dc, list.cellRect(at, column), at, column,
                        at == row ? vork::gui::wx::CellSelected : 0);
                    wxColour ground, text;
                    list.cellColours(cell, &ground, &text);
                    EXPECT_GE(ContrastRatio(text, ground), 3.0)
                        << text.GetAsString(wxC2S_HTML_SYNTAX) << " on " << ground.GetAsString(wxC2S_HTML_SYNTAX);
                }
            vork::gui::wx::testing::saveScreenshot(frame, "explorer-list-" + Slug(name) + (theme ? "-dark" : "-light"));
            CloseFrame();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ExplorerListColumnsTest, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<ListCase>& info) {
        std::string name = Slug(info.param.name);
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace editor
