// Kept work: every piece in a new folder of its own under the program's folder (never a name a
// user's file has), found again by the file it belongs to, left out while unfinished, discarded
// whole; and the ledger that tells the files a program wrote from a user's files of the same name.
#include "platform/files/kept_work.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <set>
#include <stdexcept>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::files::KeptPiece;
using platform::files::KeptWorkFolder;
using platform::files::WrittenFiles;
using qor::testing::readFile;
using qor::testing::writeFile;

std::function<bool(const fs::path&)> writing(const std::string& bytes)
{
    return [bytes](const fs::path& path) {
        writeFile(path, bytes);
        return true;
    };
}

std::set<fs::path> everythingBelow(const fs::path& folder)
{
    std::set<fs::path> found;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        found.insert(it->path());
    return found;
}

class KeptWork : public ::testing::Test
{
protected:
    fs::path scratch = qor::testing::scratchFolder();
    fs::path user = scratch / "user";
    fs::path keptFolder = scratch / "program" / "Kept work";
    KeptWorkFolder kept { keptFolder };

    void SetUp() override { fs::create_directories(user); }
};

// The copy takes the origin's own name in a folder of its own below the program's: the origin, its
// folder and a user's file there named as a backup would be stay as they were.
TEST_F(KeptWork, APieceLiesInAFolderOfItsOwnAndFindsItsOrigin)
{
    const fs::path origin = user / "car.dbc";
    writeFile(origin, "saved");
    writeFile(user / "car.bak", "notes of the user");
    std::string failure;
    const std::optional<KeptPiece> piece = kept.keep(origin, "car.dbc", writing("unsaved"), &failure);
    ASSERT_TRUE(piece) << failure;
    EXPECT_EQ(piece->origin, origin);
    EXPECT_EQ(piece->copy.filename(), "car.dbc");
    EXPECT_EQ(piece->copy.parent_path().parent_path(), keptFolder);
    EXPECT_EQ(readFile(piece->copy), "unsaved");
    EXPECT_EQ(readFile(origin), "saved");
    EXPECT_EQ(readFile(user / "car.bak"), "notes of the user");
    EXPECT_EQ(everythingBelow(user), (std::set<fs::path> { origin, user / "car.bak" }));
    EXPECT_EQ((fs::status(keptFolder).permissions() & fs::perms::all), fs::perms::owner_all);

    const std::vector<KeptPiece> all = kept.pieces();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].copy, piece->copy);
    EXPECT_EQ(all[0].origin, origin);
    EXPECT_EQ(all[0].keptAt, fs::last_write_time(piece->copy));
    EXPECT_EQ(kept.piecesOf(origin).size(), 1u);
    EXPECT_TRUE(kept.piecesOf(user / "other.dbc").empty());
    EXPECT_TRUE(kept.piecesOf(fs::path()).empty());
}

// Each keep is a piece of its own, oldest first, whatever name the copies share; work that has no
// file yet is kept with an empty origin; an origin is found by its absolute form however it is
// given, whatever bytes its name holds.
TEST_F(KeptWork, EveryKeepIsANewPieceAndOriginsCompareAbsolute)
{
    const fs::path origin = user / "r\xe9glage.qorvx7";
    ASSERT_TRUE(kept.keep(origin, origin.filename().string(), writing("first")));
    ASSERT_TRUE(kept.keep(origin, origin.filename().string(), writing("second")));
    ASSERT_TRUE(kept.keep(fs::path(), "Untitled.qorvx7", writing("untitled")));
    const fs::path here = fs::current_path();
    fs::current_path(user);
    const std::optional<KeptPiece> relative = kept.keep("sub/../dash.qorvx7", "dash.qorvx7", writing("dash"));
    const std::vector<KeptPiece> byRelative = kept.piecesOf("dash.qorvx7");
    fs::current_path(here);
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->origin, user / "dash.qorvx7");
    ASSERT_EQ(byRelative.size(), 1u);

    const std::vector<KeptPiece> mine = kept.piecesOf(origin);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(readFile(mine[0].copy), "first");
    EXPECT_EQ(readFile(mine[1].copy), "second");
    EXPECT_NE(mine[0].copy, mine[1].copy);
    EXPECT_EQ(mine[0].origin.native(), origin.native());
    const std::vector<KeptPiece> untitled = kept.piecesOf(fs::path());
    ASSERT_EQ(untitled.size(), 1u);
    EXPECT_EQ(readFile(untitled[0].copy), "untitled");
    EXPECT_EQ(untitled[0].copy.filename(), "Untitled.qorvx7");
    EXPECT_EQ(kept.pieces().size(), 4u);
}

// A keep that cannot finish leaves nothing that is offered later, and says why.
TEST_F(KeptWork, AKeepThatFailsLeavesNothingAndSaysWhy)
{
    writeFile(scratch / "a file", "x");
    const struct
    {
        const char* name;
        fs::path folder;
        std::function<bool(const fs::path&)> write;
        std::string says;
    } cases[] = {
        { "the writer fails", keptFolder, [](const fs::path&) { return false; }, "the copy could not be written to " },
        { "the writer throws", keptFolder, [](const fs::path&) -> bool { throw std::runtime_error("disk"); },
            "the copy could not be written to " },
        { "the writer writes nothing", keptFolder, [](const fs::path&) { return true; }, "the copy could not be written to " },
        { "no writer", keptFolder, {}, "the copy could not be written to " },
        { "the folder cannot be made", scratch / "a file" / "kept", writing("x"),
            "the folder " + (scratch / "a file" / "kept").string() + " cannot be made: " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeptWorkFolder folder(c.folder);
        std::string failure;
        EXPECT_FALSE(folder.keep(user / "car.dbc", "car.dbc", c.write, &failure));
        EXPECT_EQ(failure.substr(0, c.says.size()), c.says) << failure;
        EXPECT_TRUE(folder.pieces().empty());
        EXPECT_TRUE(everythingBelow(c.folder).empty());
    }
    EXPECT_FALSE(kept.keep(user / "car.dbc", "car.dbc", [](const fs::path&) { return false; }));
}

// A piece whose record was never written (a keep cut short) is not offered; names that are no plain
// file name give the copy a name of its own.
TEST_F(KeptWork, UnfinishedPiecesAreLeftOutAndOddNamesAreTamed)
{
    fs::create_directories(keptFolder / "20270101-000000-abcdef");
    writeFile(keptFolder / "20270101-000000-abcdef" / "car.dbc", "half");
    writeFile(keptFolder / "loose file", "x");
    EXPECT_TRUE(kept.pieces().empty());
    const struct
    {
        const char* given;
        const char* copy;
    } names[] = { { "", "kept" }, { "..", "kept" }, { "/etc/passwd", "passwd" }, { ".kept-origin", ".kept-origin.kept" } };
    for (const auto& n : names) {
        SCOPED_TRACE(n.given);
        const std::optional<KeptPiece> piece = kept.keep(user / "x", n.given, writing("w"));
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->copy.filename(), n.copy);
        EXPECT_EQ(piece->copy.parent_path().parent_path(), keptFolder);
    }
    EXPECT_EQ(kept.pieces().size(), 4u);
}

// Discard takes the copy, its record and its folder; something else left in the folder stays, and
// the discard says so.
TEST_F(KeptWork, DiscardRemovesThePieceWhole)
{
    const std::optional<KeptPiece> first = kept.keep(user / "a.dbc", "a.dbc", writing("a"));
    const std::optional<KeptPiece> second = kept.keep(user / "b.dbc", "b.dbc", writing("b"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(KeptWorkFolder::discard(*first));
    EXPECT_FALSE(fs::exists(first->copy.parent_path()));
    ASSERT_EQ(kept.pieces().size(), 1u);
    EXPECT_EQ(kept.pieces()[0].copy, second->copy);
    writeFile(second->copy.parent_path() / "someone's", "x");
    EXPECT_FALSE(KeptWorkFolder::discard(*second));
    EXPECT_TRUE(fs::exists(second->copy.parent_path() / "someone's"));
    EXPECT_TRUE(kept.pieces().empty());
    EXPECT_FALSE(KeptWorkFolder::discard(KeptPiece {}));
}

// The question names the program, the file (or a new one never saved), when and where the work was
// kept and what each answer does, and says so when the file changed after the keep or is gone.
TEST_F(KeptWork, TheQuestionSaysWhatWasKeptWhereAndWhatTheAnswersDo)
{
    const fs::path origin = user / "car.dbc";
    writeFile(origin, "saved");
    const std::optional<KeptPiece> piece = kept.keep(origin, "car.dbc", writing("unsaved"));
    ASSERT_TRUE(piece);
    std::tm local {};
    const std::time_t at = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(piece->keptAt)));
    localtime_r(&at, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    const std::string named = "Zeta was ended before it could save the changes to this database:\n" + origin.string()
        + "\n\nThey were kept on " + when + " in:\n" + piece->copy.string()
        + "\n\nOpen the kept changes? Yes opens them in place of the saved file, which changes only when you save "
          "them; No deletes them; Cancel keeps them for later.";
    const struct
    {
        const char* name;
        std::function<void()> before;
        std::string says;
    } cases[] = {
        { "the file as it was", [&] { fs::last_write_time(origin, piece->keptAt - std::chrono::seconds(5)); }, named },
        { "the file of the keep's very time", [&] { fs::last_write_time(origin, piece->keptAt); }, named },
        { "the file changed since", [&] { fs::last_write_time(origin, piece->keptAt + std::chrono::seconds(5)); },
            named + "\n\nThe file was changed after the changes were kept." },
        { "the file gone", [&] { fs::remove(origin); },
            named + "\n\nThe file no longer exists: saving the kept changes writes it again." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        EXPECT_EQ(platform::files::keptWorkQuestion(*piece, "Zeta", "database"), c.says);
    }
    KeptPiece untitled = *piece;
    untitled.origin.clear();
    EXPECT_EQ(platform::files::keptWorkQuestion(untitled, "Qwil", "setup"),
        std::string("Qwil was ended before it could save a new setup that was never saved. It was kept on ") + when
            + " in:\n" + piece->copy.string()
            + "\n\nOpen it? Yes opens it as a new setup to save under a name of your choice; No deletes it; Cancel "
              "keeps it for later.");

    // The program holds one file at a time: Yes closes the one open now, when it is another.
    writeFile(origin, "saved");
    fs::last_write_time(origin, piece->keptAt - std::chrono::seconds(5));
    const fs::path other = user / "other.dbc";
    writeFile(other, "other");
    const struct
    {
        const char* name;
        KeptPiece piece;
        fs::path open;
        std::string says;
    } open[] = {
        { "nothing open", *piece, {}, named },
        { "its own file open", *piece, origin, named },
        { "its own file open, named another way", *piece, user / "." / "car.dbc", named },
        { "another file open", *piece, other, named + "\n\nYes closes the database that is open now:\n" + other.string() },
        { "work never saved, another file open", untitled, other,
            platform::files::keptWorkQuestion(untitled, "Zeta", "database") + "\n\nYes closes the database that is open now:\n"
                + other.string() },
    };
    for (const auto& c : open) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::files::keptWorkQuestion(c.piece, "Zeta", "database", c.open), c.says);
    }
}

// The offer of a save's complete copy says where it is, whether it is newer than the file, and
// what the answers do.
TEST_F(KeptWork, TheQuestionOfAnUnfinishedSavesCopy)
{
    const fs::path file = user / "s.qorvx7";
    const fs::path copy = user / "s.qorvx7.~tmp-Ab12Cd";
    writeFile(file, "saved");
    writeFile(copy, "newer");
    const auto text = [&](const char* age) {
        return std::string("A save of this setup did not finish. Its complete copy, ") + age
            + " than the setup, is still beside it:\n" + copy.string()
            + "\n\nKeep the copy? Yes and Cancel keep it, and it is offered again at the next open; No deletes it.";
    };
    const auto now = fs::file_time_type::clock::now();
    const struct
    {
        const char* name;
        int copyAgeS;
        int fileAgeS;
        bool fileGone;
        const char* age;
    } cases[] = {
        { "newer", 120, 600, false, "newer" },
        { "older", 600, 120, false, "not newer" },
        { "as old", 120, 120, false, "not newer" },
        { "the file gone", 120, 0, true, "newer" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file, "saved");
        fs::last_write_time(copy, now - std::chrono::seconds(c.copyAgeS));
        fs::last_write_time(file, now - std::chrono::seconds(c.fileAgeS));
        if (c.fileGone)
            fs::remove(file);
        EXPECT_EQ(platform::files::unfinishedSaveQuestion(copy, file, "setup"), text(c.age));
    }
}

// The ledger knows a file as it was noted: a change of its content or time, or another file put in
// its place, makes it a file the program did not write.
TEST(WrittenFilesLedger, KnowsTheFileOnlyAsItWasNoted)
{
    const fs::path folder = qor::testing::scratchFolder();
    const WrittenFiles ledger(folder / "settings" / "written.txt");
    const fs::path backup = folder / "car.bak";
    EXPECT_FALSE(ledger.wrote(backup));
    EXPECT_FALSE(ledger.note(backup));
    writeFile(backup, "copy of the database");
    EXPECT_FALSE(ledger.wrote(backup));
    ASSERT_TRUE(ledger.note(backup));
    EXPECT_TRUE(ledger.wrote(backup));
    EXPECT_TRUE(WrittenFiles(folder / "settings" / "written.txt").wrote(backup)) << "another run reads it too";
    EXPECT_FALSE(WrittenFiles(folder / "other.txt").wrote(backup));

    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        { "written again", [&] { std::ofstream(backup, std::ios::app) << "user's notes"; } },
        { "given another time", [&] { fs::last_write_time(backup, fs::last_write_time(backup) - std::chrono::hours(1)); } },
        { "replaced by another file", [&] {
             writeFile(folder / "other", "copy of the database");
             fs::last_write_time(folder / "other", fs::last_write_time(backup));
             fs::rename(folder / "other", backup);
         } },
        { "removed", [&] { fs::remove(backup); } },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        writeFile(backup, "copy of the database");
        ASSERT_TRUE(ledger.note(backup));
        ASSERT_TRUE(ledger.wrote(backup));
        c.change();
        EXPECT_FALSE(ledger.wrote(backup));
    }
    // noted again: one line per file, whatever the number of notes
    writeFile(backup, "x");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ledger.note(backup));
    writeFile(folder / "two.bak", "y");
    ASSERT_TRUE(ledger.note(folder / "two.bak"));
    EXPECT_TRUE(ledger.wrote(backup));
    EXPECT_TRUE(ledger.wrote(folder / "two.bak"));
    const std::string lines = readFile(folder / "settings" / "written.txt");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
}

// Names that differ in one bit of one byte are two files: noting one leaves the other's note, and a
// second name of the noted file (a hard link) was never written by the program.
TEST(WrittenFilesLedger, TellsApartNamesThatDifferInOneBit)
{
    const fs::path folder = qor::testing::scratchFolder();
    const WrittenFiles ledger(folder / "written.txt");
    const struct
    {
        const char* name;
        const char* first;
        const char* second;
    } pairs[] = {
        { "bit 4", "car.bak", "cqr.bak" },
        { "bit 0", "zeta.bak", "zetb.bak" },
        { "bit 7, no UTF-8", "qwil\x61.bak", "qwil\xe1.bak" },
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        const fs::path first = folder / p.first;
        const fs::path second = folder / p.second;
        writeFile(first, "one");
        writeFile(second, "two");
        ASSERT_TRUE(ledger.note(first));
        ASSERT_TRUE(ledger.note(second));
        EXPECT_TRUE(ledger.wrote(first)) << "the second note took the first one's place";
        EXPECT_TRUE(ledger.wrote(second));
        fs::remove(second);
        fs::create_hard_link(first, second);
        EXPECT_FALSE(ledger.wrote(second)) << "another name of the noted file";
        EXPECT_TRUE(ledger.wrote(first));
    }
}

// The ledger keeps the newest notes when it grows long.
TEST(WrittenFilesLedger, KeepsTheNewestNotes)
{
    const fs::path folder = qor::testing::scratchFolder();
    const WrittenFiles ledger(folder / "written.txt");
    for (int i = 0; i < 300; ++i) {
        writeFile(folder / (std::to_string(i) + ".bak"), "b");
        ASSERT_TRUE(ledger.note(folder / (std::to_string(i) + ".bak")));
    }
    EXPECT_FALSE(ledger.wrote(folder / "0.bak"));
    EXPECT_FALSE(ledger.wrote(folder / "43.bak"));
    EXPECT_TRUE(ledger.wrote(folder / "44.bak"));
    EXPECT_TRUE(ledger.wrote(folder / "299.bak"));
}

} // namespace
