// Every corpus file the library reads that has a signal, saved after three edits (one signal renamed,
// one signal's factor changed, one signal given a comment) through the library and through the
// provider: an independent reader (canmatrix) reads exactly those fields changed, and every line of
// the file that names none of the three signals is in the saved file unchanged and in its order.
#include "provider/session.h"
#include "provider/table_rows.h"

#include "corpus_save_run.h"
#include "provider_test_support.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "zorov/core/tests/dbc_test_support.h"
#include "zorov/db/write_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zorov_test::Db;

namespace {

constexpr const char* kComment = "Comment of the edit";

// The three signals of a file that an edit changes (with every other signal of the same name, in
// other messages; never a name a signal type has).
struct Edit
{
    std::string renamed;
    std::string newName;
    std::string scaled;
    double factor = 0;
    std::string commented;
    int signals = 0; ///< edits made: one per signal of each of the three names
    int counts[3] = {}; ///< signals of the renamed, the scaled and the commented name
};

// The edit with only one of its three parts (0 rename, 1 factor, 2 comment).
Edit onlyPart(const Edit& e, int part)
{
    Edit one = e;
    if (part != 0)
        one.renamed.clear();
    if (part != 1)
        one.scaled.clear();
    if (part != 2)
        one.commented.clear();
    one.signals = e.counts[part];
    return one;
}

std::optional<Edit> editOf(const Db& db)
{
    std::map<std::string, int> uses;
    for (const msgblk* m = db.messages; m; m = m->next) {
        for (const sigblk* s = m->signals; s; s = s->next)
            ++uses[s->name ? s->name : ""];
    }
    for (const sigtype* t = db.types; t; t = t->next)
        uses[t->name] += 1000;
    std::vector<const sigblk*> picked;
    for (const msgblk* m = db.messages; m && picked.size() < 3; m = m->next) {
        for (const sigblk* s = m->signals; s && picked.size() < 3; s = s->next) {
            if (s->name && *s->name && std::strlen(s->name) <= 32 && uses[s->name] < 1000
                && std::find(picked.begin(), picked.end(), s) == picked.end())
                picked.push_back(s);
        }
    }
    if (picked.empty())
        return std::nullopt;
    while (picked.size() < 3)
        picked.push_back(picked.back());
    Edit edit;
    edit.renamed = picked[0]->name;
    for (int n = 1; edit.newName.empty() || uses.count(edit.newName); ++n)
        edit.newName = "Renamed_" + std::to_string(n);
    edit.scaled = picked[1]->name;
    edit.factor = picked[1]->factor * 2 + 0.25;
    edit.commented = picked[2]->name;
    edit.signals = uses[edit.renamed] + uses[edit.scaled] + uses[edit.commented];
    edit.counts[0] = uses[edit.renamed];
    edit.counts[1] = uses[edit.scaled];
    edit.counts[2] = uses[edit.commented];
    return edit;
}

std::string label(const char* side, const Edit& e)
{
    return std::string(side) + " edits " + e.renamed + " " + e.newName + " " + e.scaled + " " + e.commented;
}

bool libraryEditedSave(const fs::path& file, const fs::path& out, const Edit& e)
{
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    const char* name = nullptr;
    if (manager.OpenDatabase(file.c_str(), &name, 0) != kSigbaseOk)
        return false;
    int edited = 0;
    for (auto m = manager.GetMessageIterator(name); *m; ++m) {
        for (sigblk* s = (*m)->signals; s; s = s->next) {
            // Decided on the names as read, before the rename.
            const std::string was = s->name;
            if (was == e.scaled)
                s->factor = e.factor, ++edited;
            if (was == e.commented)
                SigbaseWriteManager::SetComment(*s, kComment), ++edited;
            if (was == e.renamed)
                SigbaseWriteManager::SetName(*s, e.newName.c_str()), ++edited;
        }
    }
    EXPECT_EQ(edited, e.signals);
    const bool ok = manager.WriteDatabase(name, out.c_str()) == kSigbaseOk;
    manager.CloseDatabase(name, false);
    return ok;
}

bool providerEditedSave(const fs::path& file, const fs::path& out, const Edit& e)
{
    int edited = 0;
    const bool ok = provider::testing::ProviderSaveAs(
        file, out,
        [&](VSigbaseTableRowSignal& row) {
            int made = 0;
            const std::string was = row.mName;
            if (was == e.scaled)
                row.mFormulaFactor = e.factor, ++made;
            if (was == e.commented)
                std::strcpy(row.mComment, kComment), ++made;
            if (was == e.renamed)
                std::strcpy(row.mName, e.newName.c_str()), ++made;
            return made;
        },
        &edited);
    EXPECT_EQ(edited, e.signals);
    return ok;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        result.push_back(text.substr(start, end - start));
        start = end;
    }
    return result;
}

bool nameChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// Whether the line holds one of the names as a whole word.
bool names(const std::string& line, const std::set<std::string>& words)
{
    for (const std::string& word : words) {
        for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1)) {
            const bool before = at > 0 && nameChar(line[at - 1]);
            const bool after = at + word.size() < line.size() && nameChar(line[at + word.size()]);
            if (!before && !after)
                return true;
        }
    }
    return false;
}

struct TextCheck
{
    bool onlyEdited = false; ///< the lines naming none of the signals are those of the original
    std::size_t removed = 0; ///< lines of the original with no equal line in the saved file
    std::size_t added = 0; ///< lines of the saved file with no equal line in the original
};

TextCheck checkText(const std::string& original, const std::string& saved, const Edit& e)
{
    std::set<std::string> words { e.renamed, e.scaled, e.commented };
    if (!e.renamed.empty())
        words.insert(e.newName);
    words.erase("");
    std::vector<std::string> rest[2];
    std::multiset<std::string> edited[2];
    // A line added after a last line without a line end gives that line one.
    std::string whole = original;
    if (!whole.empty() && whole.back() != '\n' && !saved.empty() && saved.back() == '\n')
        whole += saved.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::vector<std::string> sides[2] = { lines(whole), lines(saved) };
    for (int side = 0; side < 2; ++side) {
        for (const std::string& line : sides[side]) {
            if (names(line, words))
                edited[side].insert(line);
            else
                rest[side].push_back(line);
        }
    }
    TextCheck check;
    check.onlyEdited = rest[0] == rest[1];
    for (const std::string& line : edited[0])
        check.removed += edited[1].count(line) == 0;
    for (const std::string& line : edited[1])
        check.added += edited[0].count(line) == 0;
    if (!check.onlyEdited) {
        // The first line that differs, for the failure message.
        std::size_t i = 0;
        while (i < rest[0].size() && i < rest[1].size() && rest[0][i] == rest[1][i])
            ++i;
        ADD_FAILURE() << "first line of the rest that differs: "
                      << (i < rest[0].size() ? rest[0][i] : "(end)") << " -> "
                      << (i < rest[1].size() ? rest[1][i] : "(end)");
    }
    return check;
}

} // namespace

TEST(EditedSave, ChangesOnlyTheEditedStatementsOfEveryCorpusFile)
{
    provider::testing::CorpusSaveRun run;
    int files = 0;
    int onlyEdited[2] = {};
    std::size_t removed[2] = {};
    std::size_t added[2] = {};
    std::size_t mostAdded[2] = {};
    static constexpr const char* kParts[3] = { "signal renamed", "factor changed", "comment added" };
    int partOnly[3] = {};
    std::size_t partAdded[3] = {};
    std::size_t partRemoved[3] = {};
    const std::map<std::string, const char*>& providerChanges = provider::testing::ProviderSaveChanges();
    int index = 0;
    for (const fs::path& file : provider::testing::DbcCorpus()) {
        SCOPED_TRACE(file.string());
        Db records;
        if (records.read(file.string()) != 0)
            continue;
        const std::optional<Edit> edit = editOf(records);
        if (!edit)
            continue;
        ++files;
        const std::string original = qor::testing::readFile(file);
        const std::string base
            = (run.scratch / std::to_string(++index)).string() + "_" + file.stem().string();
        const char* sideNames[2] = { "library", "provider" };
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(sideNames[side]);
            const fs::path out = base + (side == 0 ? ".lib.dbc" : ".prv.dbc");
            ASSERT_TRUE(side == 0 ? libraryEditedSave(file, out, *edit) : providerEditedSave(file, out, *edit));
            const std::string saved = qor::testing::readFile(out);
            Db back;
            ASSERT_EQ(back.read(out.string()), 0) << zorov_test::lastError(1);
            EXPECT_NE(saved.find(kComment), std::string::npos);
            const bool exempt = side == 1 && providerChanges.count(provider::testing::CorpusKey(file));
            TextCheck check;
            if (!exempt)
                check = checkText(original, saved, *edit);
            onlyEdited[side] += check.onlyEdited;
            removed[side] += check.removed;
            added[side] += check.added;
            mostAdded[side] = std::max(mostAdded[side], check.added);
            run.manifest << file.string() << '\t' << out.string() << '\t' << label(sideNames[side], *edit)
                         << "\n";
        }
        // Each part of the edit alone, through the library: the lines of that statement only.
        for (int part = 0; part < 3; ++part) {
            SCOPED_TRACE(kParts[part]);
            const Edit one = onlyPart(*edit, part);
            const fs::path out = base + ".part" + std::to_string(part) + ".dbc";
            ASSERT_TRUE(libraryEditedSave(file, out, one));
            const TextCheck check = checkText(original, qor::testing::readFile(out), one);
            partOnly[part] += check.onlyEdited;
            partAdded[part] += check.added;
            partRemoved[part] += check.removed;
        }
    }
    EXPECT_GT(files, 65);
    // Only the edited statements changed in every file, but for those the provider changes on any save.
    EXPECT_EQ(onlyEdited[0], files);
    EXPECT_EQ(onlyEdited[1] + static_cast<int>(providerChanges.size()), files);
    for (int side = 0; side < 2; ++side) {
        std::cout << (side == 0 ? "library" : "provider")
                  << " saves after a rename, a factor change and a comment: " << onlyEdited[side] << " of " << files
                  << " files with only the edited statements changed; lines written anew " << added[side]
                  << " (" << (files ? double(added[side]) / files : 0.0) << " a file, at most " << mostAdded[side]
                  << "), lines of the file replaced or left out " << removed[side] << "\n";
    }

    for (int part = 0; part < 3; ++part) {
        EXPECT_EQ(partOnly[part], files) << kParts[part];
        std::cout << "library save, " << kParts[part] << " alone: " << partOnly[part] << " of " << files
                  << " files with only its statements changed; lines written anew " << partAdded[part] << " ("
                  << (files ? double(partAdded[part]) / files : 0.0) << " a file), lines replaced or left out "
                  << partRemoved[part] << "\n";
    }

    run.ExpectTheReaderAgrees();
}
