// Every DBC file of the shared corpus opened in the program and saved after three edits made in the
// Signals list as a user makes them: one signal renamed, one signal's factor changed, one signal given
// a comment, each typed into its cell and taken, then File > Save. An independent reader (canmatrix)
// reads exactly those fields changed, and every line of the file that names none of the three signals
// is in the saved file unchanged and in its order. A file the library refuses stays refused.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/tests/edited_save_checks.h"

#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "vork/widgets/tests/gui_util.h"
#include "zorov/core/tests/dbc_test_support.h"

#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {
// Named, so that the helpers do not meet those of the other tests in one unity file.
namespace corpus_edit {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::DialogAnswerer;

constexpr const char* kComment = "Comment of the edit";

struct CorpusFile
{
    fs::path path;
    std::string name; ///< the test's name: folder and stem in symbol characters

    friend void PrintTo(const CorpusFile& file, std::ostream* out) { *out << file.path.string(); }
};

std::string symbolName(const std::string& text)
{
    std::string name = text;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// The shared corpus and the provider's two files of its own edit corpus (relation values and cascaded
// multiplexing; signals of no message).
std::vector<CorpusFile> corpus()
{
    std::vector<CorpusFile> files;
    const fs::path root = fs::path(QOR_SHARED_TESTDATA) / "dbc";
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".dbc") {
            const fs::path relative = fs::relative(entry.path(), root);
            files.push_back({ entry.path(), symbolName((relative.parent_path() / relative.stem()).string()) });
        }
    std::sort(files.begin(), files.end(), [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
    for (const char* own : { "round_trip.dbc", "unmapped_signals.dbc" })
        files.push_back({ fs::path(PROVIDER_TEST_DATA) / own, "provider_" + symbolName(fs::path(own).stem().string()) });
    return files;
}

// Files whose save through the provider changes more than the edit (as every save of them does): the
// word of the lines that may change too.
const std::map<std::string, const char*>& providerChanges()
{
    static const std::map<std::string, const char*> table = {};
    return table;
}

// The dialog's title and the texts it shows (labels, text fields), one a line.
void collectTexts(wxWindow* window, std::string& text)
{
    if (auto* label = dynamic_cast<wxStaticText*>(window))
        text += label->GetLabel().utf8_string() + "\n";
    else if (auto* field = dynamic_cast<wxTextCtrl*>(window))
        text += field->GetValue().utf8_string() + "\n";
    for (wxWindow* child : window->GetChildren())
        collectTexts(child, text);
}

std::string dialogText(wxDialog* dialog)
{
    std::string text = dialog->GetTitle().utf8_string() + ": ";
    collectTexts(dialog, text);
    return text;
}

testing::AutomaticRange automaticRange(const VSignalAd& signal, double factor)
{
    return testing::AutomaticRange::Of(signal.GetValueType(), signal.GetBitsize(), factor, signal.GetOffset());
}

// How an edit is started in the list, as a user starts it.
enum class Opening { F2, ClickThenF2, SlowSecondClick, ArrowsThenF2 };
// How it is taken.
enum class Taking { Return, ClickOnAnotherRow };

class ProgramCorpusEdit : public ProgramTest, public ::testing::WithParamInterface<CorpusFile>
{
protected:
    // What a failed test left unsaved stays so.
    void TearDown() override { TearDownUnsaved("program_corpus_edit_close"); }

    VSgbExplListView* List() { return ExplorerList(); }

    /// Only this row selected and focused, as a click on it leaves it, but the current cell unchanged.
    void SelectOnly(int row)
    {
        VSgbExplListView* list = List();
        for (int other = list->GetNextSelectedItem(-1); other >= 0; other = list->GetNextSelectedItem(other))
            list->SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->ensureCellVisible(row, 0);
        wxTheApp->ProcessPendingEvents();
    }

    std::vector<int> RowsNamed(const std::string& name)
    {
        std::vector<int> rows;
        VSgbExplListView* list = List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->Logic().GetCellText(row, 0) == name)
                rows.push_back(row);
        return rows;
    }

    /// Types the text into the row's cell of the column and takes it.
    void EditCell(int row, const std::string& title, const std::string& text, Opening start, Taking take)
    {
        VSgbExplListView* list = List();
        const int column = ColumnTitled(title);
        ASSERT_GE(column, 0) << title;
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
        wxUIActionSimulator sim;
        switch (start) {
        case Opening::F2:
            // Before any click the current cell is the name.
            ASSERT_EQ(column, 0);
            list->SetCurColumn(-1);
            SelectOnly(row);
            sim.Char(WXK_F2);
            break;
        case Opening::ClickThenF2:
            ClickCell(row, column);
            sim.Char(WXK_F2);
            break;
        case Opening::SlowSecondClick:
            ClickCellSlowlyTwice(row, column);
            break;
        case Opening::ArrowsThenF2:
            list->SetCurColumn(-1);
            SelectOnly(row);
            for (int step = 0; step <= column; ++step)
                sim.Char(WXK_RIGHT);
            ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetCurColumn() == column; }, 5000))
                << list->GetCurColumn() << " instead of " << column;
            sim.Char(WXK_F2);
            break;
        }
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetCellEditor() != nullptr; }, 5000))
            << "no editor on row " << row << " / " << title;
        wxTextCtrl* editor = list->GetCellEditor();
        editor->SetFocus();
        editor->SelectAll();
        sim.Text(text.c_str());
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return editor->GetValue().utf8_string() == text; }, 5000))
            << editor->GetValue();
        if (take == Taking::Return || list->GetItemCount() < 2) {
            sim.Char(WXK_RETURN);
        } else {
            // The row above, or below the first.
            ClickCell(row > 0 ? row - 1 : row + 1, 0);
        }
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return list->GetCellEditor() == nullptr; }, 5000));
        wxTheApp->ProcessPendingEvents();
    }
};

TEST_P(ProgramCorpusEdit, ChangesOnlyTheEditedStatements)
{
    const fs::path source = GetParam().path;
    zorov_test::Db records;
    const int read = records.read(source.string());
    const std::string refusal = read == 0 ? std::string() : zorov_test::lastError(read);
    // A signal the edit can take, by the library's records: a name of at most 32 characters that no
    // signal type has.
    std::set<std::string> types;
    for (const sigtype* t = records.types; t; t = t->next)
        types.insert(t->name);
    bool hasSignal = false;
    for (const msgblk* m = records.messages; m && !hasSignal; m = m->next)
        for (const sigblk* s = m->signals; s && !hasSignal; s = s->next)
            hasSignal = s->name && *s->name && std::strlen(s->name) <= 32 && !types.count(s->name);

    const fs::path file = qor::testing::scratchFolder() / source.filename();
    const std::string original = qor::testing::readFile(source);
    qor::testing::writeFile(file, original);
    std::vector<std::string> boxes;
    DialogAnswerer answerer("program_corpus_edit", [&](wxDialog* dialog) {
        boxes.push_back(dialogText(dialog));
        dialog->EndModal(wxID_CANCEL);
    });
    const bool started = Start({ file.string() });
    VSgbDatabaseDocument* document = started ? Editor().GetFirstDocument() : nullptr;
    if (read != 0) {
        // Refused by the library: the program opens no document and says why.
        EXPECT_EQ(document, nullptr) << refusal;
        std::string said;
        for (const std::string& box : boxes)
            said += box;
        // The reason as the library gives it, or where the box shortens a long one it says "..." for a
        // piece of it: the text before and after that is the reason's own start and end.
        bool told = said.find(refusal) != std::string::npos;
        for (std::string line : testing::linesOf(said)) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            const std::size_t cut = line.find("...");
            if (cut == std::string::npos || cut < 40)
                continue;
            const std::string head = line.substr(0, cut);
            const std::string tail = line.substr(cut + 3);
            told = told
                || (refusal.rfind(head, 0) == 0 && refusal.size() >= head.size() + tail.size()
                    && refusal.ends_with(tail));
        }
        EXPECT_TRUE(told) << "the library says: " << refusal << "\nthe program: " << said;
        std::cout << "figures " << source.filename().string() << " refused\n";
        return;
    }
    ASSERT_NE(document, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    boxes.clear();

    // The first three names of signals in the order the database lists them; each edit is made on
    // every signal of its name.
    std::map<std::string, std::vector<const VSignalAd*>> uses;
    std::vector<std::string> picked;
    for (const VSignalAd* adapter : document->GetDatabase().GetSignalList()) {
        const std::string& name = adapter->GetName();
        if (!name.empty() && name.size() <= 32 && !types.count(name) && uses[name].empty() && picked.size() < 3)
            picked.push_back(name);
        uses[name].push_back(adapter);
    }
    if (!hasSignal) {
        std::cout << "figures " << source.filename().string() << " no signal\n";
        return;
    }
    ASSERT_FALSE(picked.empty()) << "no signal the edit can take";
    while (picked.size() < 3)
        picked.push_back(picked.back());
    const std::string renamed = picked[0];
    std::string newName;
    for (int n = 1; newName.empty() || uses.count(newName); ++n)
        newName = "Renamed_" + std::to_string(n);
    // The same signal may be scaled and commented after its rename: it is then found by its new name.
    const std::string scaled = picked[1] == renamed ? newName : picked[1];
    const std::string commented = picked[2] == renamed ? newName : picked[2];
    char factor[64];
    std::snprintf(factor, sizeof factor, "%.10g", uses[picked[1]].front()->GetFactor() * 2 + 0.25);
    std::vector<testing::AutomaticRange> ranges;
    for (const VSignalAd* adapter : uses[picked[1]])
        ranges.push_back(automaticRange(*adapter, std::strtod(factor, nullptr)));
    const std::size_t count[3] = { uses[picked[0]].size(), uses[picked[1]].size(), uses[picked[2]].size() };

    ASSERT_TRUE(SelectTreeItem("Signals"));
    ASSERT_GT(List()->GetItemCount(), 0);
    PaintEveryColumn();
    // The ways to start and take a cell edit, turn by turn over the files.
    const std::size_t turn = std::hash<std::string>()(GetParam().name) % 2;
    for (std::size_t n = 0; n < count[0]; ++n) {
        const std::vector<int> rows = RowsNamed(renamed);
        ASSERT_EQ(rows.size(), count[0] - n) << renamed;
        EditCell(rows.front(), "Name", newName, Opening::F2, Taking::Return);
        if (HasFatalFailure())
            return;
    }
    ASSERT_EQ(RowsNamed(newName).size(), count[0]);
    const std::vector<int> scaledRows = RowsNamed(scaled);
    ASSERT_EQ(scaledRows.size(), count[1]) << scaled;
    for (int row : scaledRows) {
        EditCell(row, "Factor", factor, turn == 0 ? Opening::ClickThenF2 : Opening::SlowSecondClick, Taking::Return);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(List()->Logic().GetCellText(row, ColumnTitled("Factor")), factor);
        EXPECT_EQ(List()->Logic().GetCellText(row, 0), scaled);
    }
    const std::vector<int> commentedRows = RowsNamed(commented);
    ASSERT_EQ(commentedRows.size(), count[2]) << commented;
    for (int row : commentedRows) {
        EditCell(row, "Comment", kComment, Opening::ArrowsThenF2, turn == 0 ? Taking::ClickOnAnotherRow : Taking::Return);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(List()->Logic().GetCellText(row, ColumnTitled("Comment")), kComment);
        EXPECT_EQ(List()->Logic().GetCellText(row, 0), commented);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(document->IsModified());
    Editor().OnCommand(57603); // File > Save
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    Stop();

    const std::string saved = qor::testing::readFile(file);
    zorov_test::Db back;
    ASSERT_EQ(back.read(file.string()), 0) << zorov_test::lastError(1);
    const auto rule = providerChanges().find(source.filename().string());
    const bool exempt = rule != providerChanges().end();
    const std::set<std::string> words { renamed, newName, scaled, commented };
    const testing::LineCheck check = testing::checkLines(original, saved, words);
    if (exempt) {
        std::set<std::string> more = words;
        more.insert(rule->second);
        const testing::LineCheck rest = testing::checkLines(original, saved, more);
        EXPECT_TRUE(rest.onlyEdited) << "first line of the rest that differs: " << rest.firstDifference;
    } else {
        EXPECT_TRUE(check.onlyEdited) << "first line of the rest that differs: " << check.firstDifference;
    }
    EXPECT_NE(saved.find(kComment), std::string::npos);
    std::cout << "figures " << source.filename().string() << " lines " << testing::linesOf(original).size() << " added "
              << check.added << " removed " << check.removed << " only-edited " << check.onlyEdited
              << (exempt ? " exempt" : "") << "\n";

    // The independent reader: exactly the three fields changed, and the range the factor's change
    // computes (the automatic min-max calculation, on by default).
    const testing::SavedEdit edit { renamed, newName, scaled == newName ? renamed : scaled,
        commented == newName ? renamed : commented };
    const std::vector<std::string> left = testing::fieldDifferences(source, file, edit, ranges);
    EXPECT_TRUE(left.empty()) << left.front();
}

INSTANTIATE_TEST_SUITE_P(Corpus, ProgramCorpusEdit, ::testing::ValuesIn(corpus()),
    [](const ::testing::TestParamInfo<CorpusFile>& info) { return info.param.name; });

} // namespace corpus_edit
} // namespace editor
