// The program's save after edits made as the Signals list's cell edits make them: one signal renamed,
// one signal's factor changed, one signal given a comment, then File > Save. Every line of the file
// that names none of the three signals is in the saved file unchanged and in its order, and the
// edited statements hold the new values.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/tests/edited_save_checks.h"

#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/data/database.h"
#include "editor/grids/signal_list_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;

// These are the positions that SetColumnText receives. They have to follow the column order of the
// signals grid, or an edit lands in another cell.
constexpr unsigned kNameColumn = 0;
constexpr unsigned kFactorColumn = 5;
constexpr unsigned kCommentColumn = 11;

// Builds the grid row of the first signal with that name and sets the cell through it, so the name
// has to be unique to be sure which signal changes. False means either an unknown name or a result
// whose type is not 0.
bool edit(VSgbDatabaseDocument& document, const std::string& signal, unsigned column, const std::string& text)
{
    for (VSignalAd* adapter : document.GetDatabase().GetSignalList())
        if (adapter->GetName() == signal) {
            auto row = CreateGridSignalForSignals(document, *adapter);
            return row->SetColumnText(column, text, nullptr).Type() == 0;
        }
    return false;
}

class ProgramEditedSave : public ProgramTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(ProgramEditedSave, ChangesOnlyTheEditedStatements)
{
    const fs::path file = CopyOfSample(GetParam());
    const std::string original = qor::testing::readFile(file);
    ASSERT_TRUE(Start({ file.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    // Three signals whose names no other signal has.
    std::map<std::string, int> uses;
    // Keeps the names in the order of the signal list, which the sorted map loses. For the names
    // A, B, A the counts are A 2 and B 1, the order is A, B, and only B can be picked.
    std::vector<std::string> order;
    for (VSignalAd* adapter : document->GetDatabase().GetSignalList()) {
        if (uses[adapter->GetName()]++ == 0)
            order.push_back(adapter->GetName());
    }
    std::vector<std::string> picked;
    // A second pass is needed because a count is final only when the whole list has been read.
    for (const std::string& name : order) {
        if (uses[name] == 1 && picked.size() < 3)
            picked.push_back(name);
    }
    ASSERT_EQ(picked.size(), 3u);
    const std::string renamed = "Renamed_Signal";
    ASSERT_EQ(uses.count(renamed), 0u);
    ASSERT_TRUE(edit(*document, picked[0], kNameColumn, renamed));
    ASSERT_TRUE(edit(*document, picked[1], kFactorColumn, "2.5"));
    ASSERT_TRUE(edit(*document, picked[2], kCommentColumn, "Comment of the edit"));
    Editor().OnCommand(57603); // File > Save
    EXPECT_FALSE(document->IsModified());
    Stop();

    const std::string saved = qor::testing::readFile(file);
    // The old name marks the renamed signal's lines in the original and the new name marks them in
    // the saved file, so both drop out of the comparison.
    const std::set<std::string> words { picked[0], renamed, picked[1], picked[2] };
    std::vector<std::string> rest[2];
    std::size_t added = 0;
    const std::vector<std::string> before = testing::linesOf(original), after = testing::linesOf(saved);
    for (const std::string& line : before) {
        if (!testing::namesAny(line, words))
            rest[0].push_back(line);
    }
    for (const std::string& line : after) {
        // A line that names a signal counts as added only if no identical line stood anywhere in
        // the original; its position plays no part.
        if (!testing::namesAny(line, words))
            rest[1].push_back(line);
        else
            added += std::find(before.begin(), before.end(), line) == before.end();
    }
    EXPECT_EQ(rest[1], rest[0]) << saved;
    // The spaces around the name keep a longer name with the same beginning from matching.
    EXPECT_NE(saved.find(" SG_ " + renamed + " "), std::string::npos) << saved;
    EXPECT_EQ(saved.find(" SG_ " + picked[0] + " "), std::string::npos) << saved;
    EXPECT_NE(saved.find("(2.5,"), std::string::npos) << saved;
    EXPECT_NE(saved.find(" " + picked[2] + " \"Comment of the edit\";"), std::string::npos) << saved;
    // Bounds how many statements about the three signals may be written differently, since the
    // comparison above leaves those lines out.
    EXPECT_LT(added, 12u) << saved;
    std::cout << GetParam() << ": " << before.size() << " lines, " << added << " written anew\n";
}

INSTANTIATE_TEST_SUITE_P(Samples, ProgramEditedSave,
    ::testing::Values("cantools/socialledge.dbc", "cantools/motohawk.dbc", "opendbc/tesla_powertrain.dbc"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
        // two samples may not share a stem. "cantools/socialledge.dbc" gives "socialledge".
        std::string name = fs::path(info.param).stem().string();
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

} // namespace
} // namespace editor
