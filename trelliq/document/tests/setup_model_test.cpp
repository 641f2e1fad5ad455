// The setup document: creation and the modified state, opening and its refusals, validation and the
// repairs made while opening, saving with verification and its failures, backups, the stop after
// runaway notification, notes, and the comparison default that may not be edited.
#include "trelliq/document/setup_model.h"
#include "trelliq/document/internal/store_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <csignal>
#include <map>
#include <regex>
#include <set>
#include <system_error>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "trelliq/setup/tests/document_helpers.h"
#include "platform/files/atomic_save.h"
#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_trigger_model.h"
#include "trelliq/display/display_model.h"
#include "trelliq/setup/calbrin_session.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup_check_model.h"
#include "trelliq/setup/setup_checks.h"
#include "trelliq/setup/shift_light_setup.h"
#include "trelliq/setup/unit_preferences.h"
#include "vork/base/appinfo.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

namespace fs = std::filesystem;
namespace qt = qor::testing;
using setuptest::addNamed;
using setuptest::Document;
using setuptest::treeMismatch;
using setuptest::writeStoreFile;

// Takes the bytes of the path as UTF-8 together with their length. Some tests pass plain text such
// as notes, which turns into a path on the way and comes out unchanged.
vork::String S(const fs::path& p)
{
    const std::string s = p.string();
    return vork::String::fromUtf8(s.data(), s.size());
}

std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

/// The message of the exception that f throws, or "<none>".
template <class E, class F> std::string messageOf(F&& f)
{
    // Only E and types derived from it are caught. Anything else leaves the helper and fails the
    // test, so the kind of the exception is checked along with its text.
    try {
        f();
    } catch (const E& e) {
        return U(e.message());
    }
    return "<none>";
}

// Reads the file through a store session of its own, so the hash depends on what was written and
// not on the document in memory. Tests compare it with the hash of the live tree. A file that does
// not open gives 0.
std::uint64_t fileHash(const fs::path& path)
{
    Calbrin5::Session session;
    const std::u16string wide = clbrn::toStoreUtf16(S(path));
    if (!session.open(Calbrin5::pathParams(wide.c_str())).ok())
        return 0;
    return CBX_getTreeHash(CBX_getRoot(session.handle()));
}

// The texts of the check rows in their order. Tests compare the whole list, so a message too many
// fails as well as one missing.
std::vector<std::string> messages(Setup& setup)
{
    std::vector<std::string> out;
    SetupCheckModel& checks = setup.setupCheckModel();
    for (int r = 0; r < checks.size(); ++r)
        out.push_back(U(checks.at(r)->message));
    return out;
}

class Product : public ::testing::Test
{
protected:
    Product()
    {
        vork::appProduct = "Trelliq";
        vork::appVersion = "3.1.0.7";
    }
    ~Product() override
    {
        vork::appProduct = vork::String();
        vork::appVersion = vork::String();
    }
};

// --- life

using Lifecycle = Product;

TEST_F(Lifecycle, NewSetupIsUnmodifiedUntilEdited)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    EXPECT_TRUE(setup.isInitialized());
    EXPECT_EQ(setup.openMode(), OpenMode::New);
    EXPECT_FALSE(setup.isModified());
    // It has no path yet, so there is nothing that a plain save could write to.
    EXPECT_FALSE(setup.canSave());
    EXPECT_EQ(setup.displayModel().code, 8);
    EXPECT_EQ(setup.editorVersion(), (std::array<int, 4> { 3, 1, 0, 7 }));
    ASSERT_TRUE(setup.unitPreferences());
    EXPECT_TRUE(setup.unitPreferencesAutoApply());
    // Making the document fills the tree but must leave no step behind that the user could undo.
    EXPECT_EQ(doc.history.commandCount(), 0);
    {
        SetupUndoScope scope(setup, vork::String("edit"));
        setup.setupItem()->insertUtf16(VID_NAME, vork::String("Car"));
    }
    // The modified state follows the position in the history and not a flag that an edit sets
    // once: undoing the only edit clears it, and redo sets it again.
    EXPECT_TRUE(setup.isModified());
    doc.history.undo();
    EXPECT_FALSE(setup.isModified());
    doc.history.redo();
    EXPECT_TRUE(setup.isModified());
    EXPECT_EQ(treeMismatch(*setup.rootItem()), "");
}

TEST_F(Lifecycle, ShiftLightSetupComesWithTheSetup)
{
    Document doc; // display type 8 has shift lights
    SetupModel& setup = *doc.setup;
    ShiftLightSetup& lights = setup.shiftLightSetup();
    EXPECT_TRUE(lights.hasShiftLights());
    // The gauge is put on page 0 while the setup is created. The expectation after it shows that
    // this does not count as an edit.
    EXPECT_TRUE(setup.pageItem(0)->findShallowUtf8(TID_GAUGE, VID_NAME, "MONOCHROMELED"));
    EXPECT_FALSE(setup.isModified());
    EXPECT_FALSE(lights.rememberedAlarmLed(0)); // LED channels without inputs are not kept
}

/// A references check that counts its runs and writes a repair of its own each time.
class RepairingCheck : public SetupCheckAlgorithm
{
public:
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override
    {
        ++runs;
        // The text differs with each run, so the repair is a real change to the document each
        // time. That makes it able to set off a further check, which is what the tests below rule
        // out.
        const std::string text = "repair " + std::to_string(runs);
        if (Setup* setup = model().setup())
            setup->setupItem()->insertUtf16(VID_COMMENT, vork::String(text.c_str()));
    }
    // Shared by all instances, because the setup gets its check from the provider and the test
    // never holds that object. It is not set back between tests, so they compare with a count they
    // took before.
    static inline int runs = 0;
};

// A batch of edits is checked once at its end; the check's own repairs, and an undo, are not
// checked again.
TEST_F(Lifecycle, AnEditedBatchIsCheckedOnceAndItsUndoIsNot)
{
    // The provider is kept for the whole process, so the former one is put back at the end. The
    // inner block makes sure the document is gone before that happens.
    const SetupCheckProvider before
        = provideSetupCheck(SetupCheckKind::References, &setupCheckInstance<RepairingCheck>);
    {
        Document doc;
        SetupModel& setup = *doc.setup;
        // Counted only now, because making the document may run the check as well.
        const int runs = RepairingCheck::runs;
        {
            SetupUndoScope scope(setup, vork::String("edit"));
            setup.setupItem()->insertUtf16(VID_NAME, vork::String("Car"));
        }
        EXPECT_EQ(RepairingCheck::runs, runs + 1);
        // The number in the comment value is that of the last run: one above the count taken
        // before means that the repair did not set off a second one.
        EXPECT_EQ(U(setup.setupItem()->getString(VID_COMMENT)), "repair " + std::to_string(runs + 1));
        doc.history.undo();
        // Two undos take the name back even where the repair stands as a step of its own after the
        // edit.
        doc.history.undo();
        EXPECT_EQ(RepairingCheck::runs, runs + 1);
        EXPECT_EQ(U(setup.setupItem()->getString(VID_NAME)), "");
    }
    provideSetupCheck(SetupCheckKind::References, before);
}

// A removal is checked inside its batch, when the outermost bracket ends, so that the repairs go out
// with it; the edited batch is then checked as a whole.
TEST_F(Lifecycle, ARemovalIsCheckedWhenItsOutermostBracketEnds)
{
    const SetupCheckProvider before
        = provideSetupCheck(SetupCheckKind::References, &setupCheckInstance<RepairingCheck>);
    {
        Document doc;
        SetupModel& setup = *doc.setup;
        {
            // The group to be removed is added in a bracket of its own, so that any check this
            // causes is over before the runs are counted.
            SetupUndoScope scope(setup, vork::String("add"));
            setup.setupItem()->insertChild(TID_GROUP, -1);
        }
        const int runs = RepairingCheck::runs;
        // the runs of the check when the removal is heard of
        struct Heard : SetupNodeListener
        {
            void onNodeEvent(const SetupNodeEvent& event) override
            {
                if (event.flags & NodeRemoved)
                    runs.push_back(RepairingCheck::runs);
            }
            std::vector<int> runs;
        } heard;
        SetupGroupPtr groups = setup.setupItem()->childGroup(TID_GROUP, false);
        ASSERT_TRUE(groups);
        groups->addListener(&heard);
        {
            SetupUndoScope scope(setup, vork::String("remove"));
            // An inner bracket within the undo scope. Its end must not run the check, as the outer
            // bracket may still change more.
            setup.beginInsert();
            setup.setupItem()->removeChild(TID_GROUP, 0);
            setup.endInsert();
            EXPECT_EQ(RepairingCheck::runs, runs) << "an inner bracket leaves the check to the outer one";
        }
        // The listener is a local object, so it is taken off the group before the block ends.
        groups->removeListener(&heard);
        EXPECT_EQ(setup.setupItem()->childCount(TID_GROUP), 0);
        EXPECT_EQ(heard.runs, std::vector<int> { runs + 1 }) << "checked before the removal is delivered";
        // With n runs before, the listener sees n + 1 and the closed bracket leaves n + 2. The
        // edit further down removes nothing and adds just one, giving n + 3.
        EXPECT_EQ(RepairingCheck::runs, runs + 2) << "once for the removal, once for the edited batch";
        {
            SetupUndoScope scope(setup, vork::String("edit"));
            setup.setupItem()->insertUtf16(VID_NAME, vork::String("Car"));
        }
        EXPECT_EQ(RepairingCheck::runs, runs + 3) << "an edit without a removal is checked once";
    }
    provideSetupCheck(SetupCheckKind::References, before);
}

// --- opening

class Opening : public Product
{
protected:
    fs::path dir = qt::scratchFolder();
};

TEST_F(Opening, RefusalsLeaveNoDocument)
{
    const std::int16_t zero = 0;
    const std::int16_t vx35 = 5;
    const std::int16_t type8 = 8;
    const std::uint32_t incompatible = 3;
    // The file holds a single item of the given type. A null display type leaves that value out,
    // which is how this file and "none.bin" differ from "zero.bin", where the type is present but
    // 0.
    writeStoreFile((dir / "empty.qorvx7").string(), TID_GROUP, nullptr);
    writeStoreFile((dir / "zero.bin").string(), EQUIP_VX24, &zero);
    writeStoreFile((dir / "none.bin").string(), EQUIP_VX24, nullptr);
    writeStoreFile((dir / "old.vx35").string(), EQUIP_VX24, &vx35);
    writeStoreFile((dir / "newer.qorvx7").string(), EQUIP_VX24, &type8, &incompatible, "9.0.0.1");
    qt::writeFile(dir / "junk.qorvx7", "this is not a store file at all");

    // the store's own text for a file it cannot read, from a session of its own
    auto storeText = [](const fs::path& path) {
        Calbrin5::Session session;
        const std::u16string wide = clbrn::toStoreUtf16(S(path));
        session.open(Calbrin5::pathParams(wide.c_str()));
        return std::string(CBX_lastErrorString(session.handle()));
    };
    struct Case
    {
        const char* name;
        fs::path path;
        bool preview;
        std::string text;
    };
    // The order of the decisions shows in the rows. A stored type of 0 is refused as such,
    // although ".bin" is unknown too; only without a stored type does the extension matter. The
    // incompatible file appears twice, because an edit names the path and the version that wrote
    // it while a preview gives a short text.
    const std::vector<Case> cases = {
        { "missing", dir / "missing.qorvx7", false,
            "Could not open setup file\n" + (dir / "missing.qorvx7").string() + "\n\nThe file does not exist." },
        { "junk", dir / "junk.qorvx7", false,
            "Could not open setup file\n" + (dir / "junk.qorvx7").string()
                + "\n\nThis is not a setup file: its content is of a kind the program does not read." },
        { "no setup item", dir / "empty.qorvx7", false,
            "empty.qorvx7 does not contain a valid Trelliq setup." },
        { "type 0", dir / "zero.bin", false, "Unknown display type." },
        { "no type, unknown extension", dir / "none.bin", false, "Unknown file extension." },
        { "unsupported model", dir / "old.vx35", false, "Vx35 setups are not supported by Trelliq" },
        { "incompatible", dir / "newer.qorvx7", false,
            "Upgrade required: Setup is not compatible with this version of Trelliq.\n" + (dir / "newer.qorvx7").string()
                + "\n\nSetup was previously edited with version 9.0.0.1" },
        { "incompatible preview", dir / "newer.qorvx7", true, "Setup not compatible" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<SetupModel> setup;
        // The pointer is assigned only if the open returns, so it is still null after a throw.
        const std::string text = messageOf<vork::Exception>([&] {
            setup = c.preview ? SetupModel::openForPreview(S(c.path)) : SetupModel::openForEditing(S(c.path));
        });
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.find("Calbrin"), std::string::npos) << "the store's name reaches the user";
        EXPECT_FALSE(setup);
    }
    // the store itself tells these apart by its numbers
    EXPECT_NE(storeText(dir / "missing.qorvx7"), storeText(dir / "junk.qorvx7"));
}

// The store's error texts as the user reads them: by the store's number, without its name.
TEST(StoreErrors, TheUserReadsTheReasonNotTheStore)
{
    struct Case
    {
        const char* store;
        const char* user;
    };
    // Numbers 1, 2, 9 and 25 have a text of their own. Number 5 has none: the store's words are
    // kept without the lead and get a full stop. "09" reads as 9, and 100000 is the largest number
    // taken. '/' and ':' are the characters next to '0' and '9' in ASCII. In "1:: above" the first
    // ": " begins at the second colon, so the number would be "1:" and the text stays whole.
    const Case cases[] = {
        { "Calbrin Error 1: Error accessing file", "The file cannot be read." },
        { "Calbrin Error 2: File type is not recognised",
            "This is not a setup file: its content is of a kind the program does not read." },
        { "Calbrin Error 9: The specified file does not exist", "The file does not exist." },
        { "Calbrin Error 25: File is in use by another application or operation",
            "The file is in use by another program." },
        { "Calbrin Error 5: The specified type could not been found", "The specified type could not been found." },
        // other forms are kept
        { "Disk full", "Disk full" },
        { "Calbrin Error x: text", "Calbrin Error x: text" },
        { "", "" },
        // the number is read between " Error " and the first ": " after it
        { "Store: main Error 9: The specified file does not exist", "The file does not exist." },
        { " Error 25: busy", "The file is in use by another program." },
        { "Calbrin Error 09: gone", "The file does not exist." },
        { "Calbrin Error 5: first: second", "first: second." },
        { "Calbrin Error 100000: the largest number", "the largest number." },
        { "Calbrin Error 100001: too large", "Calbrin Error 100001: too large" },
        { "Calbrin Error : no number", "Calbrin Error : no number" },
        { "Calbrin Error 1/: below the digits", "Calbrin Error 1/: below the digits" },
        { "Calbrin Error 1:: above the digits", "Calbrin Error 1:: above the digits" },
        { "Calbrin Error 1:no space", "Calbrin Error 1:no space" },
        { "Calbrin Error 3", "Calbrin Error 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        EXPECT_EQ(vork::toUtf8(storeErrorForUser(c.store)), c.user);
    }
}

TEST_F(Opening, FailuresSayWhatThePathIs)
{
    const std::int16_t type8 = 8;
    const fs::path whole = dir / "whole.qorvx7";
    writeStoreFile(whole.string(), EQUIP_VX24, &type8);
    const std::string bytes = qt::readFile(whole);
    // Makes sure that half of the file is still some content, so that the cut file is not a second
    // empty one.
    ASSERT_GT(bytes.size(), 16u);
    qt::writeFile(dir / "cut.qorvx7", bytes.substr(0, bytes.size() / 2));
    qt::writeFile(dir / "empty file.qorvx7", "");
    fs::create_directory(dir / "folder.qorvx7");
    // Keyed by label, and read with at() below, which throws if the helper no longer offers that
    // kind of file.
    std::map<std::string, fs::path> special;
    for (const auto& [name, path] : qt::specialFiles())
        special[name] = path;
    struct Case
    {
        const char* name;
        fs::path path;
        std::string reason;
    };
    const std::string notAFile
        = "This is not a file but a pipe, a socket or a device: a setup is read from a file only.";
    const std::vector<Case> cases = {
        { "a folder", dir / "folder.qorvx7", "This is a folder, not a setup file." },
        { "a FIFO", special.at("FIFO without a writer"), notAFile },
        { "a device", "/dev/null", notAFile },
        { "an empty file", dir / "empty file.qorvx7", "The file is empty." },
        { "a setup cut short", dir / "cut.qorvx7",
            "The file is damaged: it cannot be read as a setup." },
    };
    std::set<std::string> reasons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A plain open of a FIFO for reading waits until there is a writer, and here none comes.
        // The deadline turns such a wait into a failure.
        const qt::Deadline deadline(20000, std::string("opening ") + c.name);
        std::shared_ptr<SetupModel> setup;
        const std::string text
            = messageOf<vork::Exception>([&] { setup = SetupModel::openForEditing(S(c.path)); });
        EXPECT_EQ(text, "Could not open setup file\n" + c.path.string() + "\n\n" + c.reason);
        EXPECT_FALSE(setup);
        reasons.insert(c.reason);
    }
    // Five cases with one shared reason leave four different texts.
    EXPECT_EQ(reasons.size(), cases.size() - 1); // each kind its own text; a FIFO and a device share one
    // the whole file still opens
    EXPECT_TRUE(SetupModel::openForEditing(S(whole)));
}

// Runs work in a child process without the rights of the file's owner (root reads any file: the
// child becomes nobody) and hands back what it answered.
std::string answerWithoutOwnersRights(const std::function<std::string()>& work)
{
    // Without root the file's rights already hold for this process, so the work runs right here
    // and no child is needed.
    if (::geteuid() != 0)
        return work();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Sent back if the rights cannot be dropped, so the comparison fails with a reason and the
        // work never runs as root.
        std::string answer = "no other user";
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0)
            answer = work();
        // The child then ends with _exit, so that it does not run the test program's cleanup a
        // second time.
        const ssize_t written = ::write(pipeEnds[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    // The loop ends when read returns 0, which happens only when no write end is open. That is why
    // the parent has closed its own before this.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    // The child is waited for after the pipe is read to its end. The other way round, an answer
    // larger than the pipe holds would block the child while the parent waits for it.
    int status = 0;
    ::waitpid(child, &status, 0);
    return answer;
}

// A whole setup that the user may not read is refused as such, not as damaged.
TEST_F(Opening, ASetupThatMayNotBeReadSaysPermissionIsDenied)
{
    // a folder every user may search, so that only the file's own rights refuse it
    char pattern[] = "/tmp/qor-unreadable-XXXXXX";
    // mkdtemp writes the chosen name into the array, which is why the pattern is not a constant.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path open(pattern);
    // Search without reading: another user can reach the file by its name but cannot list the
    // folder.
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::int16_t type8 = 8;
    const fs::path file = open / "private.qorvx7";
    writeStoreFile(file.string(), EQUIP_VX24, &type8);
    // Only the owner's right to write is left, so the child, running as another user, has no right
    // to read the file.
    fs::permissions(file, fs::perms::owner_write);
    const std::string text = answerWithoutOwnersRights(
        [&] { return messageOf<vork::Exception>([&] { SetupModel::openForEditing(S(file)); }); });
    EXPECT_EQ(text, "Could not open setup file\n" + file.string() + "\n\nPermission denied: you may not read this file.");
    // the same file readable again opens
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_TRUE(SetupModel::openForEditing(S(file)));
    // The folder is not the fixture's scratch folder, so the test removes it itself.
    fs::remove_all(open);
}

TEST_F(Opening, ExceptionKinds)
{
    const std::int16_t zero = 0;
    const std::int16_t type8 = 8;
    const std::uint32_t incompatible = 1;
    writeStoreFile((dir / "zero.bin").string(), EQUIP_VX24, &zero);
    writeStoreFile((dir / "empty.qorvx7").string(), TID_GROUP, nullptr);
    writeStoreFile((dir / "newer.qorvx7").string(), EQUIP_VX24, &type8, &incompatible);
    // The texts are checked above; callers can also go by the type. A missing file and one without
    // a setup item are the same kind, while an unknown display type and an incompatible setup each
    // have their own.
    EXPECT_THROW(SetupModel::openForEditing(S(dir / "missing.qorvx7")), InvalidSetupFileException);
    EXPECT_THROW(SetupModel::openForEditing(S(dir / "empty.qorvx7")), InvalidSetupFileException);
    EXPECT_THROW(SetupModel::openForEditing(S(dir / "zero.bin")), UnknownSetupFileTypeException);
    EXPECT_THROW(SetupModel::openForPreview(S(dir / "newer.qorvx7")), IncompatibleSetupFileException);
}

TEST_F(Opening, SavedSetupOpensUnmodified)
{
    const fs::path path = dir / "car.qorvx7";
    {
        // The document is gone before the file is opened, so the open sees only what the save
        // wrote.
        Document doc;
        ASSERT_TRUE(doc.setup->saveCopyTo(S(path)));
    }
    const std::uint64_t written = fileHash(path);
    for (bool preview : { false, true }) {
        SCOPED_TRACE(preview);
        auto setup = preview ? SetupModel::openForPreview(S(path)) : SetupModel::openForEditing(S(path));
        EXPECT_EQ(setup->openMode(), preview ? OpenMode::Preview : OpenMode::Edit);
        EXPECT_FALSE(setup->isModified());
        EXPECT_TRUE(setup->canSave());
        EXPECT_EQ(U(setup->fileName()), "car.qorvx7");
        EXPECT_EQ(setup->displayModel().code, 8);
        // Equal hashes show that opening a setup in good order repairs nothing, in an edit as well
        // as in a preview.
        EXPECT_EQ(CBX_getTreeHash(setup->storeRoot()), written);
        // Only a setup opened for editing gets unit preferences; code that works on a preview must
        // expect null.
        EXPECT_EQ(static_cast<bool>(setup->unitPreferences()), !preview);
        EXPECT_EQ(treeMismatch(*setup->rootItem()), "");
        EXPECT_TRUE(messages(*setup).empty());
    }
}

// A setup knows when the file it read or wrote was saved by someone else since: another model's save
// over it; its own save, or a save under a new name, reads the file's state again; a setup never
// saved and a file that went say nothing.
TEST_F(Opening, ASetupSeesItsFileSavedElsewhere)
{
    const fs::path path = dir / "shared.qorvx7";
    {
        Document doc;
        EXPECT_FALSE(doc.setup->changedOnDisk()) << "a new setup has no file";
        ASSERT_TRUE(doc.setup->saveCopyTo(S(path)));
    }
    // Both open the file before either saves, so they start from the same state and each later
    // save is news to exactly one of them.
    auto mine = SetupModel::openForEditing(S(path));
    auto theirs = SetupModel::openForEditing(S(path));
    EXPECT_FALSE(mine->changedOnDisk());
    ASSERT_TRUE(theirs->save());
    EXPECT_FALSE(theirs->changedOnDisk()) << "its own save";
    EXPECT_TRUE(mine->changedOnDisk()) << "the other's save";
    ASSERT_TRUE(mine->save());
    EXPECT_FALSE(mine->changedOnDisk());
    EXPECT_TRUE(theirs->changedOnDisk());
    const fs::path other = dir / "other.qorvx7";
    ASSERT_TRUE(theirs->saveAs(S(other)));
    EXPECT_FALSE(theirs->changedOnDisk()) << "its new file";
    fs::remove(path);
    EXPECT_FALSE(mine->changedOnDisk()) << "a file that went";
}

// Opening a setup reads it: the file keeps its bytes and its time, whatever the open repairs in the
// document (a display type taken from another model's extension, items that model must hold), until
// the user saves.
TEST_F(Opening, AnOpenLeavesTheFileAsItWas)
{
    const fs::path made = dir / "made.qorvx7";
    {
        Document doc;
        ASSERT_TRUE(doc.setup->saveCopyTo(S(made)));
    }
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The stored type is 8. ".vx34" and ".lmk4" stand for other models and make the open change
    // the document, ".qorvx7" fits and ".bin" says nothing, so both a repairing and a plain open
    // are covered.
    for (const char* name : { "car.qorvx7", "car.vx34", "car.lmk4", "car.bin" })
        for (bool preview : { false, true }) {
            SCOPED_TRACE(std::string(name) + (preview ? " preview" : " edit"));
            const fs::path path = dir / name;
            fs::copy_file(made, path, fs::copy_options::overwrite_existing);
            // Set back by an hour, so that a write during the test shows in the time however
            // coarse the file system's clock is.
            const fs::file_time_type old = fs::last_write_time(path) - std::chrono::hours(1);
            fs::last_write_time(path, old);
            const std::string before = bytes(path);
            {
                // The setup lives only in this block. The same checks after it then cover what
                // closing does to the file.
                auto setup = preview ? SetupModel::openForPreview(S(path)) : SetupModel::openForEditing(S(path));
                ASSERT_TRUE(setup);
                EXPECT_EQ(bytes(path), before) << "the open wrote the file";
                EXPECT_EQ(fs::last_write_time(path), old) << "the open wrote the file";
            }
            EXPECT_EQ(bytes(path), before) << "closing wrote the file";
            EXPECT_EQ(fs::last_write_time(path), old) << "closing wrote the file";
        }
}

// Only a new setup switches auto-apply on: an opened one keeps what it was saved with.
TEST_F(Opening, AutoApplyOfUnitPreferencesIsKeptAsSaved)
{
    for (const bool on : { false, true }) {
        SCOPED_TRACE(on);
        const fs::path path = dir / "auto.qorvx7";
        {
            Document doc;
            // The switch is set both ways before the save: with "on" alone, an open that always
            // switched it on would pass too.
            doc.setup->unitPreferences()->setAutoApply(on);
            ASSERT_TRUE(doc.setup->saveCopyTo(S(path)));
        }
        auto setup = SetupModel::openForEditing(S(path));
        EXPECT_EQ(setup->unitPreferencesAutoApply(), on);
        EXPECT_FALSE(setup->isModified());
    }
}

TEST_F(Opening, DisplayTypeFollowsAKnownExtension)
{
    const std::int16_t type8 = 8;
    writeStoreFile((dir / "car.lmk4").string(), EQUIP_VX24, &type8);
    writeStoreFile((dir / "car.bin").string(), EQUIP_VX24, &type8);
    {
        auto setup = SetupModel::openForEditing(S(dir / "car.lmk4"));
        // The extension wins over the stored type: the file says 8, ".lmk4" stands for 3, and 3 is
        // written to the document.
        EXPECT_EQ(setup->displayModel().code, 3);
        EXPECT_EQ(setup->setupItem()->getValueT<std::uint16_t>(VID_DISPLAY_TYPE, 0), 3);
        EXPECT_EQ(setup->setupItem()->getValueSize(VID_DISPLAY_TYPE), 2u);
        EXPECT_EQ(messages(*setup),
            (std::vector<std::string> {
                "File extension did not match the display type; changed the display type ID." }));
    }
    {
        auto setup = SetupModel::openForPreview(S(dir / "car.lmk4"));
        // A preview takes the extension's type as well, but reports nothing about it.
        EXPECT_EQ(setup->displayModel().code, 3);
        EXPECT_TRUE(messages(*setup).empty());
    }
    // ".bin" belongs to no model, so the stored 8 stands and there is nothing to report.
    auto setup = SetupModel::openForEditing(S(dir / "car.bin"));
    EXPECT_EQ(setup->displayModel().code, 8);
    EXPECT_TRUE(messages(*setup).empty());
}

// A setup without a display type takes its extension's, stored in the two bytes of the field.
TEST_F(Opening, WithoutDisplayTypeTheExtensionsIsStored)
{
    writeStoreFile((dir / "car.lmk4").string(), EQUIP_VX24, nullptr);
    auto setup = SetupModel::openForEditing(S(dir / "car.lmk4"));
    EXPECT_EQ(setup->displayModel().code, 3);
    EXPECT_EQ(setup->setupItem()->getValueSize(VID_DISPLAY_TYPE), 2u);
    EXPECT_EQ(setup->setupItem()->getValueT<std::uint16_t>(VID_DISPLAY_TYPE, 0), 3);
}

// The display types a setup may be of open; the other models are refused by name.
TEST_F(Opening, HandledDisplayTypes)
{
    struct Case
    {
        const char* name;
        std::int16_t type;
        const char* refusal;
    };
    const Case cases[] = {
        { "Lmk4", 3, nullptr },
        { "Vx34", 4, nullptr },
        { "Qor Vx7", 8, nullptr },
        { "test display", -1, nullptr },
        { "Vx24", 1, "Vx24 setups are not supported by Trelliq" },
        { "Vx35", 5, "Vx35 setups are not supported by Trelliq" },
        { "Vx32", 9, "Vx32 setups are not supported by Trelliq" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An extension that stands for no model leaves the decision to the stored type.
        const fs::path path = dir / ("type " + std::to_string(c.type) + ".bin");
        writeStoreFile(path.string(), EQUIP_VX24, &c.type);
        std::shared_ptr<SetupModel> setup;
        const std::string text
            = messageOf<vork::Exception>([&] { setup = SetupModel::openForEditing(S(path)); });
        EXPECT_EQ(text, c.refusal ? c.refusal : "<none>");
        // An assertion and not an expectation, because the next step uses the pointer.
        ASSERT_EQ(setup != nullptr, c.refusal == nullptr);
        if (setup)
            EXPECT_EQ(setup->displayModel().code, c.type);
    }
}

TEST_F(Opening, SetupItemTypeTwentyThreeComesFirst)
{
    Calbrin5::LegacySession session;
    // The screen pages are put in first and also carry a display type, so neither the order in the
    // file nor a missing value can decide: the EQUIP_VX24 item must be chosen for its own type.
    StoreItem* pages = Calbrin5::appendItem(session.root(), TID_SCREEN_PAGES);
    StoreItem* top = Calbrin5::appendItem(session.root(), EQUIP_VX24);
    const std::int16_t type8 = 8;
    CBX_setValue(pages, VID_DISPLAY_TYPE, &type8, 2);
    CBX_setValue(top, VID_DISPLAY_TYPE, &type8, 2);
    const std::u16string wide = clbrn::toStoreUtf16(S(dir / "both.qorvx7"));
    ASSERT_TRUE(session.save(Calbrin5::pathParams(wide.c_str())).ok());
    auto setup = SetupModel::openForEditing(S(dir / "both.qorvx7"));
    EXPECT_EQ(setup->setupItemType(), EQUIP_VX24);
    EXPECT_FALSE(setup->isStripped());
    EXPECT_EQ(setup->setupItem()->tid(), EQUIP_VX24);
}

TEST_F(Opening, ASetupOfScreenPagesAloneOpens)
{
    const std::int16_t type8 = 8;
    writeStoreFile((dir / "pages.qorvx7").string(), TID_SCREEN_PAGES, &type8);
    auto setup = SetupModel::openForEditing(S(dir / "pages.qorvx7"));
    ASSERT_TRUE(setup);
    // With no EQUIP_VX24 item in the file, the screen pages serve as the setup item and their own
    // display type is used.
    EXPECT_EQ(setup->setupItemType(), TID_SCREEN_PAGES);
    EXPECT_EQ(setup->setupItem()->tid(), TID_SCREEN_PAGES);
    EXPECT_EQ(setup->displayModel().code, 8);
}

// An editable setup gets its shift light setup and alarm trigger model; a preview has neither.
TEST_F(Opening, PreviewsHaveNoAlarmTriggerModel)
{
    const fs::path path = dir / "plain.qorvx7";
    {
        Document doc;
        EXPECT_NO_THROW(doc.setup->alarmTriggerModel());
        EXPECT_EQ(doc.setup->alarmTriggerModel().rowCount(), 0);
        ASSERT_TRUE(doc.setup->saveCopyTo(S(path)));
    }
    auto preview = SetupModel::openForPreview(S(path));
    // Both getters throw when the model does not exist and return nothing that could be used by
    // mistake, so code handling a preview must not call them.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        { "Alarm trigger model not created yet.", [&] { preview->alarmTriggerModel(); } },
        { "Shift Light setup not created yet.", [&] { preview->shiftLightSetup(); } },
    };
    for (const auto& [text, call] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(messageOf<vork::InternalException>(call), text);
    }
}

// A setup with font tables: removed and reported when edited (the document is then modified), kept
// in a preview.
TEST_F(Opening, FontTablesAreRemovedWhenEditing)
{
    const fs::path path = dir / "fonts.qorvx7";
    {
        Document doc;
        addNamed(*doc.setup, *doc.setup->setupItem(), TID_FONT_TABLE, "font");
        ASSERT_TRUE(doc.setup->saveCopyTo(S(path)));
    }
    auto edit = SetupModel::openForEditing(S(path));
    EXPECT_EQ(edit->setupItem()->childCount(TID_FONT_TABLE), 0);
    EXPECT_TRUE(edit->isFixed());
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(messages(*edit),
        (std::vector<std::string> { "Removed unneccessary font tables to reduce file size." }));
    vork::CommandHistory history;
    // The history is attached after the open has made its repair. There is no command for it to
    // undo, so the repair shows only as the name of the initial state.
    edit->setUndoHandler(&history);
    EXPECT_EQ(U(history.initialStateText()), "Automatic Fixes Applied");
    // The history is declared after the setup and is therefore destroyed first. Detached here, the
    // setup does not keep a pointer to it.
    edit->setUndoHandler(nullptr);

    auto preview = SetupModel::openForPreview(S(path));
    EXPECT_EQ(preview->setupItem()->childCount(TID_FONT_TABLE), 1);
    EXPECT_FALSE(preview->isModified());
}

TEST_F(Opening, GaugeGroupReferencesMoveBelowVersion220)
{
    struct Case
    {
        const char* version;
        bool moved;
    };
    for (const Case& c : { Case { nullptr, true }, Case { "2.19.9.9", true }, Case { "2.20.0.0", false },
             Case { "10.0.0.0", false } }) {
        SCOPED_TRACE(c.version ? c.version : "none");
        const fs::path path = dir / "groups.qorvx7";
        {
            Document doc;
            SetupModel& setup = *doc.setup;
            SetupItemPtr page = setup.pageItem(1);
            SetupItemPtr group = setup.screen().page(1)->createGroupNode(vork::String("G"));
            SetupItemPtr gauge = addNamed(setup, *page, TID_GAUGE, "member");
            SetupUndoScope scope(setup, vork::String("old form"));
            // The old form: the gauge refers to its group directly, by name. After the move it has
            // a TID_XREF child instead, whose reference 95 is keyed by VID_UUID_STR.
            gauge->createReference(95, VID_NAME, group.get());
            if (c.version)
                setup.setupItem()->insertUtf8(VID_EDITOR_VERSION, c.version);
            else
                setup.setupItem()->deleteValue(VID_EDITOR_VERSION);
            // Ends the bracket by hand, so that the edits are complete before the save in the same
            // block.
            scope.end();
            ASSERT_TRUE(setup.saveCopyTo(S(path)));
        }
        auto setup = SetupModel::openForEditing(S(path));
        SetupItemPtr gauge = setup->pageItem(1)->findShallowUtf8(TID_GAUGE, VID_NAME, "member");
        SetupItemPtr group = setup->pageItem(1)->findShallowUtf8(TID_GAUGE, VID_NAME, "G");
        ASSERT_TRUE(gauge && group);
        EXPECT_EQ(gauge->hasReference(95), !c.moved);
        EXPECT_EQ(gauge->xrefTarget(95) == group, c.moved);
        if (c.moved) {
            EXPECT_EQ(gauge->childAt(TID_XREF, 0)->getReferenceVid(95), VID_UUID_STR);
            EXPECT_FALSE(setup->isModified()); // a repair of the open, not a fix the user sees
        }
    }
}

TEST_F(Opening, SetupVersionText)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    SetupItemPtr page = setup.pageItem(0);
    ASSERT_TRUE(page);
    {
        SetupUndoScope scope(setup, vork::String("version"));
        page->deleteValue(VID_SETUP_VER_MAJOR);
        page->deleteValue(VID_SETUP_VER_MINOR);
    }
    EXPECT_EQ(U(setup.setupVersionText()), "0R000");
    {
        SetupUndoScope scope(setup, vork::String("version"));
        page->insertValueT<std::int32_t>(VID_SETUP_VER_MAJOR, 3);
        // The minor value packs two things: the letter in the top byte and the number below it.
        // 'R' and 5 with major 3 read "3R005", the number filled up to three digits. Without
        // either value the text is "0R000".
        page->insertValueT<std::uint32_t>(VID_SETUP_VER_MINOR, (std::uint32_t('R') << 24) | 5u);
    }
    EXPECT_EQ(U(setup.setupVersionText()), "3R005");
}

// --- saving

class Saving : public Product
{
protected:
    ~Saving() override
    {
        // The hook and the planned fault belong to the process and not to a document. Left in
        // place, they would reach the saves of the next test.
        SetupModel::setVerifyHook(nullptr);
        platform::files::fault::reset();
    }
    // The folder must stay declared before the two paths, as members are initialised in this order
    // and both are built from it.
    fs::path dir = qt::scratchFolder();
    fs::path path = dir / "car.qorvx7";
    /// Where a save over the file keeps its copy until it replaces the file: a hidden name beside it.
    fs::path copy = dir / ".car.qorvx7.~tmp";

    /// Every name in the folder, hidden ones too.
    std::vector<std::string> allNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted for the comparison.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Saving, OverAnExistingFileThroughTmp)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    // The new content is checked before it has a name: while it is, the folder holds the old file
    // alone, hidden copies included (a save cut short there leaves nothing).
    std::vector<std::string> verified;
    std::vector<std::vector<std::string>> seen;
    // The hook runs while a save checks its new content. It records the path being checked and
    // what the folder holds at that very moment.
    SetupModel::setVerifyHook([&](const vork::String& p) {
        verified.push_back(U(p));
        seen.push_back(allNames());
    });
    // True if there was exactly one check and it went through /proc/self/fd, that is, through an
    // open descriptor and not through a name in the folder.
    const auto unnamed = [](const std::vector<std::string>& paths) {
        return paths.size() == 1 && paths[0].rfind("/proc/self/fd/", 0) == 0;
    };

    ASSERT_TRUE(setup.saveAs(S(path)));
    EXPECT_TRUE(unnamed(verified)) << ::testing::PrintToString(verified);
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>> { {} })); // a new file has no name before it is checked
    EXPECT_FALSE(setup.isModified());
    EXPECT_TRUE(setup.canSave());
    EXPECT_EQ(U(setup.path()), path.string());
    // The save also writes the file's name and the program's version into the document, and the
    // setup still counts as unmodified.
    EXPECT_EQ(U(setup.pageItem(0)->getString(VID_LOCAL_FILENAME)), "car.qorvx7");
    EXPECT_EQ(U(setup.setupItem()->getString(VID_EDITOR_VERSION)), "3.1.0.7");

    {
        SetupUndoScope scope(setup, vork::String("edit"));
        setup.setupItem()->insertUtf16(VID_NAME, vork::String("Changed"));
    }
    EXPECT_TRUE(setup.isModified());
    verified.clear();
    seen.clear();
    ASSERT_TRUE(setup.save());
    EXPECT_TRUE(unnamed(verified)) << ::testing::PrintToString(verified);
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>> { { "car.qorvx7" } }));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(path.string() + ".~tmp"));
    EXPECT_FALSE(setup.isModified());
    EXPECT_EQ(fileHash(path), CBX_getTreeHash(setup.storeRoot()));
    // The save marks a position in the history: stepping back from it makes the setup modified,
    // and stepping forward to it again does not.
    doc.history.undo();
    EXPECT_TRUE(setup.isModified());
    doc.history.redo();
    EXPECT_FALSE(setup.isModified());

    auto reopened = SetupModel::openForEditing(S(path));
    EXPECT_EQ(CBX_getTreeHash(reopened->storeRoot()), CBX_getTreeHash(setup.storeRoot()));
    EXPECT_EQ(U(reopened->setupItem()->name()), "Changed");
}

// A writer killed at any moment of a save over the setup leaves nothing beside it but, at most, a
// whole copy of the setup, and the setup still opens, as it was before that save or after it.
TEST_F(Saving, AKillDuringASaveLeavesNothingBesideTheSetup)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    // The kill comes 1.5 ms later in each round, from 0 up to 22.5 ms after the first complete
    // save, so that it falls on different moments of a save.
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        // Through this pipe the child reports each finished save, so the parent knows that a
        // complete save of this round exists before it kills.
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(saved[0]);
            // The child saves until it is killed. The codes 2, 3 and 4 tell a refused save, an
            // exception and a broken pipe apart if it ends by itself.
            for (int i = 0;; ++i) {
                // New notes for each save, so every one has something to write, and a prefix by
                // which the parent recognises them.
                doc.setup->setNotes(S("round " + std::to_string(round) + ", save " + std::to_string(i)));
                try {
                    if (!doc.setup->save())
                        ::_exit(2);
                } catch (...) {
                    ::_exit(3);
                }
                if (::write(saved[1], "s", 1) != 1)
                    ::_exit(4);
            }
        }
        ::close(saved[1]);
        // one whole save first, then the kill lands somewhere in a later one
        char c = 0;
        ASSERT_EQ(::read(saved[0], &c, 1), 1) << "the writer saved nothing";
        ::usleep(static_cast<useconds_t>(1500 * round));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ::close(saved[0]);
        // Only a child ended by the signal was caught at work; one that ended by itself would
        // prove nothing about an interrupted save.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
        // The new content has no name until it is complete; only the replacement itself needs one
        // for the instant between its link and its rename over the setup (no call replaces a file by
        // an unnamed one): a kill there leaves a whole setup under that name, which stays.
        for (const std::string& name : allNames()) {
            const bool copy = std::regex_match(name, std::regex(R"(car\.qorvx7\.~tmp-[A-Za-z0-9]{6})"));
            EXPECT_TRUE(name == "car.qorvx7" || copy) << name;
            if (copy) {
                EXPECT_TRUE(SetupModel::openForEditing(S(dir / name))) << name;
            }
        }
        auto reopened = SetupModel::openForEditing(S(path));
        ASSERT_TRUE(reopened);
        // The file was saved at least once in this round before the kill, so its notes begin with
        // "round " whichever save was the last to replace it.
        EXPECT_EQ(U(reopened->notes()).rfind("round ", 0), 0u) << U(reopened->notes());
    }
    const std::vector<std::string> before = allNames();
    // This is the parent's own document, whose memory the children never changed. Its save must
    // leave copies from earlier kills alone, since they may hold a whole setup.
    ASSERT_TRUE(doc.setup->save());
    EXPECT_EQ(allNames(), before) << "a save removes no copy a kill left";
}

TEST_F(Saving, MustRenameRefusesBeforeWriting)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    const std::string before = qt::readFile(path);
    doc.setup->setMustRename(true);
    EXPECT_FALSE(doc.setup->canSave());
    EXPECT_EQ(messageOf<vork::Exception>([&] { doc.setup->save(); }), "File must be renamed.");
    EXPECT_EQ(qt::readFile(path), before);
    // A new name satisfies the demand, so afterwards a plain save is allowed again.
    ASSERT_TRUE(doc.setup->saveAs(S(dir / "other.qorvx7")));
    EXPECT_TRUE(doc.setup->canSave());
}

TEST_F(Saving, FailedSaveAsKeepsThePath)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    EXPECT_FALSE(doc.setup->saveAs(S(dir / "no" / "such" / "folder.qorvx7")));
    EXPECT_EQ(U(doc.setup->path()), path.string());
}

// A save that cannot write says the system's reason and leaves the setup as modified as it was: an
// unchanged setup does not turn modified, a changed one stays changed.
TEST_F(Saving, FailedSaveSaysWhyAndKeepsTheModifiedState)
{
    // An ordinary file that a path below treats as a folder, for the second reason the system can
    // give.
    qt::writeFile(dir / "plain", "x");
    struct Row
    {
        const char* name;
        fs::path target;
        const char* reason;
    };
    const Row rows[] = {
        { "missing folder", dir / "no" / "such" / "folder.qorvx7", "No such file or directory" },
        { "folder is a file", dir / "plain" / "inside.qorvx7", "Not a directory" },
    };
    for (const Row& row : rows) {
        for (bool edited : { false, true }) {
            SCOPED_TRACE(std::string(row.name) + (edited ? ", edited" : ", unchanged"));
            Document doc;
            // Each round starts from a successful save, which gives the setup a path to keep and a
            // state that is not modified.
            ASSERT_TRUE(doc.setup->saveAs(S(path)));
            if (edited)
                doc.setup->setNotes("changed");
            ASSERT_EQ(doc.setup->isModified(), edited);
            EXPECT_FALSE(doc.setup->saveAs(S(row.target)));
            EXPECT_EQ(U(doc.setup->saveError()), row.reason);
            EXPECT_EQ(doc.setup->isModified(), edited);
            EXPECT_EQ(U(doc.setup->path()), path.string());
        }
    }
    // the setup's own folder went away: save() says so as well
    fs::create_directories(dir / "gone");
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(dir / "gone" / "car.qorvx7")));
    fs::remove_all(dir / "gone");
    EXPECT_FALSE(doc.setup->save());
    EXPECT_EQ(U(doc.setup->saveError()), "No such file or directory");
    EXPECT_FALSE(doc.setup->isModified());
    // A save that works clears the reason left by the one that failed, so the text always belongs
    // to the last attempt.
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    EXPECT_TRUE(doc.setup->saveError().empty());
}

// Every write, sync and rename of the save fails in turn: the old file stays as it was, nothing is
// left beside it, and the store says what went wrong.
TEST_F(Saving, FaultsLeaveTheOldFileUntouched)
{
    namespace fault = platform::files::fault;
    Document doc;
    SetupModel& setup = *doc.setup;
    ASSERT_TRUE(setup.saveAs(S(path)));
    const std::string before = qt::readFile(path);
    {
        SetupUndoScope scope(setup, vork::String("edit"));
        setup.setupItem()->insertUtf16(VID_NAME, vork::String("Changed"));
    }
    bool saved = false;
    int failures = 0;
    // Each round lets the next operation of the save fail. Once the number is beyond the last
    // operation, nothing fails and the save succeeds, which ends the loop. The bound of 200 stops
    // it if that never happens.
    for (int step = 1; step < 200 && !saved; ++step) {
        SCOPED_TRACE(step);
        fault::reset();
        fault::failAt(step);
        saved = setup.save();
        // The fault is cleared before the results are looked at, so that the checks do not run
        // into it themselves.
        fault::reset();
        if (!saved) {
            ++failures;
            EXPECT_EQ(qt::readFile(path), before);
            EXPECT_TRUE(setup.isModified());
            EXPECT_FALSE(setup.saveError().empty());
            EXPECT_NE(U(setup.saveError()), std::generic_category().message(ENOSPC)) << "the disk is not full";
            std::vector<std::string> files;
            for (const auto& e : fs::directory_iterator(dir))
                files.push_back(e.path().filename().string());
            EXPECT_EQ(files, (std::vector<std::string> { "car.qorvx7" }));
        }
    }
    EXPECT_TRUE(saved);
    // Guards against a test that proves nothing: if no fault took effect, the first save would
    // succeed and the checks in the loop would never run.
    EXPECT_GE(failures, 3);
    EXPECT_FALSE(setup.isModified());
    EXPECT_EQ(fileHash(path), CBX_getTreeHash(setup.storeRoot()));
}

// The verifying reopen leaves values in the file; a file that loses them after the open must still
// fail the verification, so every value is read back.
TEST_F(Saving, VerificationReadsEveryValue)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    ASSERT_TRUE(setup.saveAs(S(path)));
    const std::string before = qt::readFile(path);
    bool opened = false;
    // The hook cuts the file to 32 bytes after the save has opened it for checking, so an open
    // that succeeded is not enough to pass.
    SetupModel::setVerifyHook([&](const vork::String& p) {
        opened = true;
        fs::resize_file(fs::path(U(p)), 32);
    });
    // The old file keeps its place and the bad content gets the hidden name beside it, which the
    // message tells the user.
    EXPECT_EQ(messageOf<vork::Exception>([&] { setup.save(); }),
        "An error occurred saving the file (verification failed)\nExisting file not overwritten, a copy of "
        "the "
        "corrupt file is at:\n"
            + copy.string());
    EXPECT_TRUE(opened);
    EXPECT_EQ(qt::readFile(path), before);
    EXPECT_TRUE(fs::exists(copy));

    // The hook is still active. There is no older file to protect at this name, so the message is
    // the first line alone.
    EXPECT_EQ(messageOf<vork::Exception>([&] { setup.saveCopyTo(S(dir / "new.qorvx7")); }),
        "An error occurred saving the file (verification failed)");
}

TEST_F(Saving, FailedReplacementKeepsTheCopy)
{
    Document doc;
    // A rename cannot put a file in the place of a folder, so the content is written and checked
    // and only the last step fails.
    fs::create_directory(path); // something that a file cannot replace
    EXPECT_EQ(messageOf<vork::Exception>([&] { doc.setup->saveCopyTo(S(path)); }),
        "Overwrite failure - is the file read-only or open in another program?\n\nA copy of the saved file "
        "is "
        "at:\n"
            + copy.string());
    EXPECT_TRUE(fs::is_directory(path));
    // What is left under the hidden name is the complete setup, so the user's work is not lost
    // with the failed replacement.
    EXPECT_EQ(fileHash(copy), CBX_getTreeHash(doc.setup->storeRoot()));
}

// A save writes the whole setup whatever errno held before it (an interruption or a busy answer of
// an earlier call): the file reopens with the last change.
TEST_F(Saving, ASaveIsWholeWhateverErrnoHeld)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    for (const int leftover : { EINTR, EAGAIN, 0 }) {
        SCOPED_TRACE(leftover);
        doc.setup->setNotes(S("saved with errno " + std::to_string(leftover)));
        // Code that takes an old EINTR or EAGAIN for the answer of its own call could try again
        // for ever; the deadline ends that.
        const qor::testing::Deadline deadline(60000, "a save with errno " + std::to_string(leftover));
        // Set directly before the save, because the calls above may change errno themselves. The
        // value 0 is the ordinary case for comparison.
        errno = leftover;
        ASSERT_TRUE(doc.setup->save());
        auto reopened = SetupModel::openForEditing(S(path));
        ASSERT_TRUE(reopened);
        EXPECT_EQ(U(reopened->notes()), "saved with errno " + std::to_string(leftover));
    }
}

// A rename would replace a file that may not be written: the save refuses it as the system would
// refuse a write, the file as it was, its mode too, the verified copy beside it, the setup modified.
TEST_F(Saving, AReadOnlySetupIsNotReplaced)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    const std::string before = qt::readFile(path);
    for (const fs::perms mode : { fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::owner_read }) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::permissions(path, mode);
        doc.setup->setNotes(S("an edit the read-only file does not get"));
        EXPECT_EQ(messageOf<vork::Exception>([&] { doc.setup->save(); }),
            "Overwrite failure - is the file read-only or open in another program?\n\nA copy of the saved file is at:\n"
                + copy.string());
        EXPECT_EQ(qt::readFile(path), before);
        EXPECT_EQ(fs::status(path).permissions(), mode);
        EXPECT_TRUE(doc.setup->isModified());
        auto kept = SetupModel::openForEditing(S(copy));
        ASSERT_TRUE(kept);
        EXPECT_EQ(U(kept->notes()), "an edit the read-only file does not get");
        // The setup lets go of the copy before it is deleted. Deleting it gives the next round a
        // fresh one and lets the last check show that a successful save leaves none.
        kept.reset();
        fs::remove(copy);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(doc.setup->save());
    EXPECT_FALSE(doc.setup->isModified());
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(Saving, CloseLetsGoOfTheStore)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    // An item kept beyond the close must answer that it is no longer valid, as callers may still
    // hold such pointers when the store is gone.
    SetupItemPtr item = doc.setup->setupItem();
    doc.setup->close();
    EXPECT_FALSE(item->isValid());
    EXPECT_TRUE(doc.setup->path().empty());
    EXPECT_FALSE(doc.setup->isModified());
}

// --- backups and the stop after runaway notification

TEST_F(Saving, BackupBesideTheSetupOrInDocuments)
{
    Document doc;
    bool written = false;
    // A setup without a path has no folder of its own, so its backup goes to the documents folder
    // under a fixed name.
    const vork::String unnamed = doc.setup->writeBackup(&written);
    EXPECT_TRUE(written);
    EXPECT_EQ(
        U(unnamed), U(vork::joinPath(vork::getSpecialFolder(vork::FolderDocuments, false), "backup.qorvx7")));
    EXPECT_TRUE(fs::exists(U(unnamed)));

    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    const vork::String backup = doc.setup->writeBackup(&written);
    EXPECT_TRUE(written);
    // The backup lies beside the setup only on a fixed drive, else in the documents folder. The
    // test asks for the drive type too, as it depends on the machine where the scratch folder is.
    const vork::String folder = vork::driveTypeOf(S(dir)) == vork::DriveFixed
        ? S(dir)
        : vork::getSpecialFolder(vork::FolderDocuments, false);
    // The whole file name is kept and extended, so "car.qorvx7" gives "car.qorvx7.backup.qorvx7".
    EXPECT_EQ(U(backup), U(vork::joinPath(folder, "car.qorvx7.backup.qorvx7")));
    EXPECT_EQ(fileHash(fs::path(U(backup))), CBX_getTreeHash(doc.setup->storeRoot()));
}

// A setup opened from a kept copy takes over the file the work belongs to: it names that file and
// stays modified, an undo included, until a save writes the file; without a file it is a setup never
// saved, which asks for a name.
TEST_F(Saving, KeptWorkTakesOverTheFileItBelongsTo)
{
    Document doc;
    ASSERT_TRUE(doc.setup->saveAs(S(path)));
    const fs::path kept = dir / "kept" / "car.qorvx7";
    fs::create_directories(kept.parent_path());
    {
        SetupUndoScope scope(*doc.setup, vork::String("edit"));
        doc.setup->setupItem()->insertUtf16(VID_NAME, vork::String("Kept"));
    }
    ASSERT_TRUE(doc.setup->saveCopyTo(vork::fromNativePath(kept)));
    for (const bool named : { true, false }) {
        SCOPED_TRACE(named ? "of a file" : "never saved");
        // Read again in each round, because the first one ends with a save over this file.
        const std::string savedBefore = qor::testing::readFile(path);
        std::shared_ptr<SetupModel> opened = SetupModel::openForEditing(vork::fromNativePath(kept));
        opened->takeOverFile(named ? S(path) : vork::String());
        // The content came from the kept copy and not from the file it now names, so the setup
        // must count as modified although nobody edited it since the open.
        EXPECT_TRUE(opened->isModified());
        EXPECT_EQ(opened->canSave(), named);
        EXPECT_EQ(U(opened->path()), named ? U(S(path)) : std::string());
        EXPECT_TRUE(qor::testing::readFile(path) == savedBefore) << "the file changes only at the save";
        if (named) {
            ASSERT_TRUE(opened->save());
            EXPECT_FALSE(opened->isModified());
            EXPECT_EQ(fileHash(path), CBX_getTreeHash(opened->storeRoot()));
        }
    }
}

// A type of its own, so that the helper below catches the replaced stop and no other exception.
struct StopCalled
{
};

/// Writes to its item each time it hears of it, for a number of times.
struct Echo : SetupNodeListener
{
    SetupItemPtr item;
    int left = 0;
    void onNodeEvent(const SetupNodeEvent&) override
    {
        // Each write inside a delivery causes the next delivery, one level deeper. With left at
        // 128 the values 127 down to 0 are written, which makes 128 writes, and the following call
        // finds the counter used up.
        if (left-- > 0)
            item->insertValueT<std::uint16_t>(VID_IDNUM, static_cast<std::uint16_t>(left));
    }
};

class RunawayNotification : public Product
{
protected:
    RunawayNotification()
    {
        // The stop is replaced by one that counts and throws, which leads back out of all the
        // nested deliveries and keeps the test process alive. The former stop is kept and put back
        // by the destructor.
        previous_ = SetupModel::setFatalStop([this] {
            ++stops;
            throw StopCalled {};
        });
    }
    ~RunawayNotification() override { SetupModel::setFatalStop(previous_); }

    /// Sets off a chain of nested deliveries, one per echo.
    void echo(::Setup& setup, int times)
    {
        // Named before the listener is added, so that these first events are not echoed.
        SetupItemPtr item = addNamed(setup, *setup.rootItem(), TID_GROUP, "echo");
        Echo listener;
        listener.item = item;
        listener.left = times;
        item->addListener(&listener);
        try {
            SetupUndoScope scope(setup, vork::String("start"));
            item->insertValueT<std::uint16_t>(VID_IDNUM, 1);
        } catch (const StopCalled&) {
        }
        // Reached after a stop as well, since the exception is caught above. The item must not
        // keep a pointer to the local listener.
        item->removeListener(&listener);
    }

    int stops = 0;
    // Takes the messages that would go to the user, so that the tests can compare their texts.
    platform::ui::ScriptedUi ui;

private:
    SetupModel::FatalStop previous_;
};

TEST_F(RunawayNotification, DepthOf128IsAllowed)
{
    Document doc;
    echo(*doc.setup, 128);
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(ui.texts().empty());
}

TEST_F(RunawayNotification, The129thNestedDeliveryStops)
{
    Document doc;
    // One echo more than the allowed depth. The stop comes once, and the setup is backed up and
    // the user told.
    echo(*doc.setup, 129);
    EXPECT_EQ(stops, 1);
    // The document was never saved, so its backup has the fixed name in the documents folder.
    const vork::String backup
        = vork::joinPath(vork::getSpecialFolder(vork::FolderDocuments, false), "backup.qorvx7");
    EXPECT_TRUE(fs::exists(U(backup)));
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string> {
            "An internal error occurred.\n\nA backup of your setup was saved to:\n" + U(backup) }));
}

TEST_F(RunawayNotification, AFailedBackupIsNotReportedAsSaved)
{
    Document doc;
    const vork::String backup
        = vork::joinPath(vork::getSpecialFolder(vork::FolderDocuments, true), "backup.qorvx7");
    fs::remove(U(backup));
    fs::create_directories(U(backup)); // the backup cannot replace a folder
    echo(*doc.setup, 129);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string> {
            "An internal error occurred.\n\nNo backup of your setup could be saved to:\n" + U(backup) }));
    fs::remove_all(U(backup));
    // The failed replacement leaves its checked copy under the hidden name ".backup.qorvx7.~tmp",
    // which lies outside the scratch folder and so is removed here.
    fs::remove(fs::path(U(backup)).parent_path() / ("." + fs::path(U(backup)).filename().string() + ".~tmp"));
}

// --- notes and the read-only comparison default

TEST_F(Lifecycle, DocumentHelpers)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    EXPECT_EQ(U(setup.unitSymbol(vork::String("F"), vork::String("temperature"))), "\u00B0F");
    EXPECT_EQ(U(setup.unitSymbol(vork::String("kph"), vork::String("speed"))), "km/h");
    // "F" is a unit of temperature only; with another quantity the answer is empty and not the
    // symbol of a unit that happens to have the same key.
    EXPECT_EQ(U(setup.unitSymbol(vork::String("F"), vork::String("speed"))), "");
    EXPECT_EQ(U(setup.unitSymbol(vork::String(), vork::String())), "");
    {
        SetupUndoScope scope(setup, vork::String("name"));
        setup.screen().page(2)->setName(vork::String("Dash"));
    }
    EXPECT_EQ(U(setup.pageName(2)), "Dash");
    EXPECT_EQ(U(setup.pageName(99)), "");
    EXPECT_EQ(U(setup.setupFileExtension()), "qorvx7");
    EXPECT_EQ(setup.itemForStoreItem(setup.pageItem(2)->storeItem()), setup.pageItem(2));
    Calbrin5::LegacySession other;
    // An item of another store has no counterpart in this tree and gives null, while the store's
    // root gives the tree's root item.
    EXPECT_FALSE(setup.itemForStoreItem(other.root()));
    EXPECT_EQ(setup.itemForStoreItem(setup.storeRoot()), setup.rootItem());
    platform::ui::ScriptedUi ui;
    setup.reportError(vork::String("Something broke"));
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Something broke" }));
}

TEST_F(Lifecycle, UnitSymbolsComeFromTheQuantitysUnitsOnly)
{
    struct Case
    {
        const char* name;
        const char* unit;
        const char* quantity;
        const char* symbol;
    };
    // The unit may be given by its key or by its symbol, but is looked for only among the units of
    // the named quantity. An empty answer does not always mean a failure: the one unit of
    // "unitless" has an empty symbol.
    const Case cases[] = {
        { "by key", "F", "temperature", "\u00B0F" },
        { "by its symbol", "\u00B0F", "temperature", "\u00B0F" },
        { "by key, other quantity", "kph", "speed", "km/h" },
        { "the first quantity's second unit", "uG", "acceleration", "\u00B5G" },
        { "by its symbol in the first quantity", "m/s\u00B2", "acceleration", "m/s\u00B2" },
        { "the one unit of no quantity", "", "unitless", "" },
        { "a degree", "deg", "angle", "\u00B0" },
        { "a unit of another quantity", "F", "speed", "" },
        { "an unknown quantity", "F", "no such quantity", "" },
        { "no unit", "", "temperature", "" },
        { "no quantity", "F", "", "" },
        { "neither", "", "", "" },
    };
    Document doc;
    SetupModel& setup = *doc.setup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts are passed as UTF-8 with their length, since some symbols hold characters
        // beyond ASCII.
        EXPECT_EQ(U(setup.unitSymbol(vork::String::fromUtf8(c.unit, std::strlen(c.unit)),
                      vork::String::fromUtf8(c.quantity, std::strlen(c.quantity)))),
            c.symbol);
    }
}

TEST_F(Lifecycle, NotesAreOneUndoStep)
{
    Document doc;
    SetupModel& setup = *doc.setup;
    EXPECT_TRUE(setup.notes().empty());
    setup.setNotes(vork::String("first"));
    setup.setNotes(vork::String("second"));
    EXPECT_EQ(U(setup.notes()), "second");
    EXPECT_EQ(setup.rootItem()->childCount(TID_NOTES), 1);
    ASSERT_EQ(doc.history.commandCount(), 2);
    // Row 1 is the second of the two commands.
    EXPECT_EQ(U(doc.history.text(vork::ModelIndex(1, 0), vork::RoleDisplay)), "Set Notes");
    doc.history.undo();
    EXPECT_EQ(U(setup.notes()), "first");
    doc.history.undo();
    EXPECT_TRUE(setup.notes().empty());
    // The first call made the notes item as well as its text, so its undo removes the item and
    // does not leave an empty one.
    EXPECT_EQ(setup.rootItem()->childCount(TID_NOTES), 0);
}

TEST_F(Lifecycle, ComparisonDefaultCannotBeEdited)
{
    Document doc;
    std::shared_ptr<::Setup> other = doc.setup->defaultSetupForComparison();
    ASSERT_TRUE(other);
    // The second call returns the same object, so the comparison setup is made once for each
    // document and changes to it would be seen by everyone who holds it.
    EXPECT_EQ(doc.setup->defaultSetupForComparison(), other);
    EXPECT_EQ(other->displayModel().code, 8);
    auto& model = static_cast<SetupModel&>(*other);
    const std::uint64_t before = CBX_getTreeHash(model.storeRoot());

    EXPECT_EQ(messageOf<EditingNotAllowedError>([&] { SetupUndoScope scope(*other, vork::String("edit")); }),
        "Editing of this object is not allowed");
    // The scope throws while it is being built, so its destructor never runs. The setup must not
    // be left inside a bracket that nobody would close.
    EXPECT_FALSE(other->isInInsert());
    // Refusals come in several forms: a value write or delete returns false and a new child comes
    // back null, while removing an item and clearing a group throw, each with its own kind of
    // exception.
    EXPECT_FALSE(other->setupItem()->insertUtf16(VID_NAME, vork::String("Changed")));
    EXPECT_FALSE(other->setupItem()->deleteValue(VID_DISPLAY_TYPE));
    EXPECT_FALSE(other->setupItem()->appendChild(TID_GROUP));
    EXPECT_EQ(messageOf<vork::InternalException>([&] { other->pageItem(1)->remove(); }),
        "Failed to delete calbrin item");
    EXPECT_THROW(other->setupItem()->childGroup(TID_SCREEN_PAGES)->clear(), EditingNotAllowedError);
    // The refusals alone do not show that nothing was written, so the store's hash is compared
    // with the one from before the attempts, and the tree with the store.
    EXPECT_EQ(CBX_getTreeHash(model.storeRoot()), before);
    EXPECT_EQ(treeMismatch(*other->rootItem()), "");
    EXPECT_FALSE(other->isModified());
    EXPECT_EQ(other->screen().pageCount(), 7);
}

} // namespace
