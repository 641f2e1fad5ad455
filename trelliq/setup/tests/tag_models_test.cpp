// The models of tags: the group list model under them, one item's tag list, the setup's tag items and
// the merged list of the setup, the user's file and the common file, with undo.
#include "trelliq/setup/tag_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "document_helpers.h"
#include "testing/testsupport.h"
#include "trelliq/setup/tag_definitions_file.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

namespace {

namespace fs = std::filesystem;
using setuptest::Document;

std::string text(const vork::String& s)
{
    return vork::toUtf8(s);
}

// Reads the rows through the model's own index and text calls, as a view would, so it works for
// any model here that has rowCount, index and text.
template <class M> std::vector<std::string> rowsOf(const M& model)
{
    std::vector<std::string> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.push_back(text(model.text(model.index(r, 0), vork::RoleDisplay)));
    return out;
}

vork::String pathText(const fs::path& path)
{
    return vork::String(path.string().c_str());
}

// Opens the file anew on each call, so the names show what was stored on disk and not what a model
// still holds in memory.
std::vector<std::string> namesIn(const fs::path& path)
{
    std::vector<std::string> out;
    for (const vork::String& name : TagDefinitionsFile(pathText(path)).names())
        out.push_back(text(name));
    return out;
}

// Gives the message of a vork::Exception, or a fixed text when the call returns normally, so that
// a missing exception shows up as a plain mismatch. Exceptions of other types are not caught here
// and fail the test.
std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vork::Exception& e) {
        return text(e.message());
    }
    return "no exception";
}

TEST(TidModel, RowsOfAGroup)
{
    Document doc;
    // The group is fetched while it is still empty. The model built on it later shows the three
    // items added in between, so the group is a live view of the setup and not a snapshot.
    SetupGroupPtr group = doc.setup->rootChildren(TID_TAG);
    for (const char* name : { "Engine", "Race", "Lap" })
        setuptest::addNamed(*doc.setup, *doc.setup->rootItem(), TID_TAG, name);
    TidModel model(group);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 1);
    // Rows past either end give a null item instead of an exception.
    EXPECT_FALSE(model.itemAt(3));
    EXPECT_FALSE(model.itemAt(-1));
    EXPECT_EQ(text(model.text(model.index(1, 0), vork::RoleDisplay)), "Race");
    // Only the display role carries the name here; role 0 gives an empty text.
    EXPECT_EQ(text(model.text(model.index(1, 0), 0)), "");
    EXPECT_EQ(model.indexOf(model.itemAt(2).get()), 2);
    // The setup item is no member of the tag group, so it has no row.
    EXPECT_EQ(model.indexOf(doc.setup->setupItem().get()), -1);

    int changes = 0;
    model.dataChanged.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++changes; });
    {
        SetupUndoScope scope(*doc.setup, vork::String("erase"));
        model.eraseRow(0);
    }
    EXPECT_EQ(rowsOf(model), (std::vector<std::string> { "Race", "Lap" }));
    // The test asks for at least one notice and leaves open how many an erase sends.
    EXPECT_GT(changes, 0);

    // A model without a group answers every read with an empty result, while appending and erasing
    // throw, since there is nothing they could change.
    TidModel empty;
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_FALSE(empty.itemAt(0));
    EXPECT_EQ(text(empty.text(empty.index(0, 0), vork::RoleDisplay)), "");
    EXPECT_EQ(empty.indexOf(doc.setup->setupItem().get()), -1);
    EXPECT_THROW(empty.appendItem(), vork::InternalException);
    EXPECT_THROW(empty.eraseRow(0), vork::InternalException);
}

TEST(TagsModel, FollowsTheItemsList)
{
    Document doc;
    SetupItemPtr item = setuptest::addNamed(*doc.setup, *doc.setup->setupItem(), TID_OUTPUT, "Oil");
    // Writes the list on the item itself and not through the model, so the model can learn of the
    // change only from the setup's events.
    auto write = [&](const char* list) {
        SetupUndoScope scope(*doc.setup, vork::String("tags"));
        item->insertUtf16(VID_TAGS, vork::String(list));
    };
    // Empty elements make no rows: this text has two separators in a row and one at the end, yet
    // yields only "Engine" and "Race".
    write("Engine;;Race;");
    vork::RefCountedGuardedPtr<TagsModel> model(new TagsModel(item));
    EXPECT_EQ(rowsOf(*model), (std::vector<std::string> { "Engine", "Race" }));
    int removals = 0;
    std::vector<std::pair<int, int>> removed;
    model->rowsRemoved.connect(static_cast<const vork::GuardedObject*>(nullptr),
        [&](const vork::ModelIndex&, int first, int last) {
            ++removals;
            removed.emplace_back(first, last);
        });
    write("Lap");
    EXPECT_EQ(rowsOf(*model), (std::vector<std::string> { "Lap" }));
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>> { { 0, 1 } })); // both old rows
    write("Lap"); // the same text: the rows stay
    // A change to another value of the same item must leave the tag rows alone, so the count of
    // removals stays at 1.
    item->insertUtf16(VID_NAME, vork::String("Oil temp"));
    EXPECT_EQ(removals, 1);
    write(""); // every row goes
    EXPECT_EQ(removals, 2);
    write("New"); // from no rows: no removal to announce
    EXPECT_EQ(removals, 2);
    EXPECT_EQ(rowsOf(*model), (std::vector<std::string> { "New" }));
}

/// Records the rows signals of a model as "+first-last" and "-first-last".
struct RowSignals
{
    // The connected lambdas hold this object's address, so it must not be copied or moved while
    // connected and has to outlive the last row signal of the model.
    explicit RowSignals(vork::Model& model)
    {
        // Both ends of a range are inclusive: three rows inserted from the top are logged as
        // "+0-2", a single row as "+0-0".
        model.rowsInserted.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [this](const vork::ModelIndex&, int a, int b) { log.push_back("+" + std::to_string(a) + "-" + std::to_string(b)); });
        model.rowsRemoved.connect(static_cast<const vork::GuardedObject*>(nullptr),
            [this](const vork::ModelIndex&, int a, int b) { log.push_back("-" + std::to_string(a) + "-" + std::to_string(b)); });
    }
    std::vector<std::string> log;
};

// A change of the item's list replaces the rows: the old ones go as one range, the new ones come as one.
TEST(TagsModel, AReloadAnnouncesTheWholeRangesItReplaces)
{
    Document doc;
    SetupItemPtr item = setuptest::addNamed(*doc.setup, *doc.setup->setupItem(), TID_OUTPUT, "Oil");
    auto write = [&](const char* list) {
        SetupUndoScope scope(*doc.setup, vork::String("tags"));
        item->insertUtf16(VID_TAGS, vork::String(list));
    };
    write("Engine;Race");
    vork::RefCountedGuardedPtr<TagsModel> model(new TagsModel(item));
    RowSignals signals(*model);
    // The steps run in order on one model, so each removal range depends on the row count the step
    // before left behind. "Dry" removes 0 to 2 because three rows stood there. The repeated text
    // announces nothing, and a step to or from the empty list announces only the side that has
    // rows.
    const struct
    {
        const char* list;
        int rows;
        std::vector<std::string> signals;
    } steps[] = {
        { "Lap;Oil;Wet", 3, { "-0-1", "+0-2" } },
        { "Lap;Oil;Wet", 3, {} },
        { "Dry", 1, { "-0-2", "+0-0" } },
        { "", 0, { "-0-0" } },
        { "A;B;C;D", 4, { "+0-3" } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.list);
        // The log is emptied before the write, so each step is compared with its own signals only.
        signals.log.clear();
        write(step.list);
        EXPECT_EQ(signals.log, step.signals);
        EXPECT_EQ(model->size(), step.rows);
    }
}

// One command on a fresh item: the list text before and after it, the text of the undo step and
// the row signals that may be sent meanwhile.
struct TagCommandCase
{
    const char* name;
    const char* before;
    std::function<void(TagsModel&)> command;
    const char* after;
    const char* undoText; ///< null: no undo step
    // A command announces only the change in the number of rows, at the end of the list. Removing
    // "A" from "A;B;A" shrinks three rows to one and is logged as "-1-2", although the copies
    // stood in rows 0 and 2. This differs from a reload, which replaces the whole range.
    std::vector<std::string> signals;
};

TEST(TagsModel, CommandsWriteTheJoinedListAsOneStep)
{
    // The lambdas in the table capture these by reference, so they are declared ahead of it and
    // live longer.
    const vork::String A("A"), B("B"), C("C");
    // The step text of addTags goes by the length of the list it is given, not by what is really
    // added: { A, A, C } on "A" adds only "C" but is called "multiple tags", while a list of one
    // reads like addTag. An empty list still rewrites "A;;B;" as "A;B", which is a step without
    // row signals because the rows were already "A" and "B". Tags are compared with their case, so
    // "a" joins "A".
    const TagCommandCase cases[] = {
        { "add one", "A", [&](TagsModel& m) { m.addTag(B); }, "A;B", "Add tag \"B\" to Item", { "+1-1" } },
        { "add present", "A", [&](TagsModel& m) { m.addTag(A); }, "A", nullptr, {} },
        { "add in other case", "A", [&](TagsModel& m) { m.addTag(vork::String("a")); }, "A;a", "Add tag \"a\" to Item",
            { "+1-1" } },
        { "add list with repeats", "A", [&](TagsModel& m) { m.addTags({ A, A, C }); }, "A;C", "Add multiple tags to Item",
            { "+1-1" } },
        { "add list of one", "A", [&](TagsModel& m) { m.addTags({ C }); }, "A;C", "Add tag \"C\" to Item", { "+1-1" } },
        { "empty list tidies the text", "A;;B;", [&](TagsModel& m) { m.addTags({}); }, "A;B", "Add multiple tags to Item",
            {} },
        { "add to an untidy text", "A;;B;", [&](TagsModel& m) { m.addTag(C); }, "A;B;C", "Add tag \"C\" to Item",
            { "+2-2" } },
        { "remove every copy", "A;B;A", [&](TagsModel& m) { m.removeTag(A); }, "B", "Remove tag \"A\" from Item",
            { "-1-2" } },
        { "remove absent", "A", [&](TagsModel& m) { m.removeTag(B); }, "A", nullptr, {} },
        { "remove the last tag", "A", [&](TagsModel& m) { m.removeTag(A); }, "", "Remove tag \"A\" from Item",
            { "-0-0" } },
    };
    for (const TagCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        SetupItemPtr item = setuptest::addNamed(*doc.setup, *doc.setup->setupItem(), TID_OUTPUT, "Oil");
        {
            SetupUndoScope scope(*doc.setup, vork::String("tags"));
            // The starting text is written before the model and the recorder exist, so it appears
            // in neither the signals nor the steps counted for the command.
            item->insertUtf16(VID_TAGS, vork::String(c.before));
        }
        vork::RefCountedGuardedPtr<TagsModel> model(new TagsModel(item));
        const std::vector<std::string> rowsBefore = rowsOf(*model);
        const int steps = doc.history.commandCount();
        RowSignals signals(*model);
        c.command(*model);

        EXPECT_EQ(text(item->getString(VID_TAGS)), c.after);
        // Taking out the last tag stores an empty text; the value itself is not erased from the
        // item.
        EXPECT_TRUE(item->hasValue(VID_TAGS));
        EXPECT_EQ(text(model->listText()), c.after);
        // A second model built from the stored text serves as the reference: the rows kept up to
        // date by the command must match those of a full load.
        EXPECT_EQ(rowsOf(*model), rowsOf(TagsModel(item)));
        EXPECT_EQ(signals.log, c.signals);
        // A command that changes nothing must add no step. The check stops the test on failure,
        // because the lines after it address the new step.
        ASSERT_EQ(doc.history.commandCount(), steps + (c.undoText ? 1 : 0));
        // Without a step of its own, an undo here would take back the write of the starting text
        // instead.
        if (!c.undoText)
            continue;
        // The rows of the history are shifted by one against the command indexes: the new command
        // has index steps and is shown in row steps + 1.
        EXPECT_EQ(text(doc.history.text(vork::ModelIndex(steps + 1, 0), vork::RoleDisplay)), c.undoText);
        doc.history.undo(); // the node event brings the old rows back
        // The undo restores the text exactly as it was, so an untidy "A;;B;" comes back with its
        // extra separators.
        EXPECT_EQ(text(item->getString(VID_TAGS)), c.before);
        EXPECT_EQ(rowsOf(*model), rowsBefore);
    }
}

TEST(TagsModel, MovesRefusedAtTheEndsAndSortIgnoresCase)
{
    Document doc;
    SetupItemPtr item = setuptest::addNamed(*doc.setup, *doc.setup->setupItem(), TID_OUTPUT, "Oil");
    {
        SetupUndoScope scope(*doc.setup, vork::String("tags"));
        item->insertUtf16(VID_TAGS, vork::String("Beta;alpha;ENGINE"));
    }
    vork::RefCountedGuardedPtr<TagsModel> model(new TagsModel(item));
    const auto rows = [&] { return rowsOf(*model); };
    const std::vector<std::string> start { "Beta", "alpha", "ENGINE" };
    // A move is refused as a whole when any selected row would leave the list. Rows 0 and 1 cannot
    // go up together, although row 1 alone would have room.
    EXPECT_FALSE(model->moveSelection(vork::ModelSelection(model->index(0, 0)), -1));
    EXPECT_FALSE(model->moveSelection(vork::ModelSelection(model->index(0, 0), model->index(1, 0)), -1));
    EXPECT_FALSE(model->moveSelection(vork::ModelSelection(model->index(2, 0)), 1));
    EXPECT_EQ(rows(), start);
    // Moving a row to the place it already has is no refusal: the call returns row 2 and the order
    // stays.
    EXPECT_EQ(model->moveRowsTo(vork::ModelSelection(model->index(2, 0)), 2), 2);
    EXPECT_EQ(rows(), start);

    // By character codes "Beta" would come first, since capitals precede small letters, so this
    // holds only when case is ignored.
    EXPECT_LT(model->compare(model->index(1, 0), model->index(0, 0)), 0); // alpha before Beta
    // The last argument turns on matching by case: "engine" finds "ENGINE" without it and nothing
    // with it.
    EXPECT_TRUE(model->find(vork::String("engine"), vork::RoleDisplay, false).isValid());
    EXPECT_FALSE(model->find(vork::String("engine"), vork::RoleDisplay, true).isValid());
}

/// Takes every command back out of the store and refuses it.
class RefusingHistory : public vork::CommandHistory
{
public:
    void addCommand(vork::Command* command) override
    {
        // With the flag off this is an ordinary history, which lets a test prepare its item and
        // later check that commands work again.
        if (!refuse) {
            vork::CommandHistory::addCommand(command);
            return;
        }
        // The history owns a command once it is handed over, so a refused one has to be deleted
        // before the throw or it would leak.
        delete command;
        throw std::runtime_error("store write refused");
    }
    bool refuse = false;
};

TEST(TagsModel, ARefusedWriteLeavesTheRowsAsTheItemHasThem)
{
    // The setup is declared before the history and therefore outlives it, which is why the handler
    // has to be detached at the end of the test.
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    RefusingHistory history;
    setup->setUndoHandler(&history);
    SetupItemPtr item = setuptest::addNamed(*setup, *setup->setupItem(), TID_OUTPUT, "Oil");
    {
        SetupUndoScope scope(*setup, vork::String("tags"));
        item->insertUtf16(VID_TAGS, vork::String("A;B"));
    }
    {
        vork::RefCountedGuardedPtr<TagsModel> model(new TagsModel(item));
        RowSignals signals(*model);
        // Refusal starts only after the item has its list and the model its rows.
        history.refuse = true;
        const std::function<void()> commands[] = {
            [&] { model->addTag(vork::String("C")); },
            [&] { model->addTags({ vork::String("C"), vork::String("D") }); },
            [&] { model->removeTag(vork::String("A")); },
        };
        for (const auto& command : commands) {
            // The history throws a std::runtime_error, which messageOf would let pass. Getting
            // this text shows that the model turns the failure into a vork::Exception with a
            // message of its own.
            EXPECT_EQ(messageOf(command), "The tags could not be stored.");
            EXPECT_EQ(text(item->getString(VID_TAGS)), "A;B");
            EXPECT_EQ(text(model->listText()), "A;B");
            EXPECT_EQ(rowsOf(*model), (std::vector<std::string> { "A", "B" }));
        }
        // Nothing may be announced for a refused command: a view told of a new row would show a
        // tag the item does not have.
        EXPECT_TRUE(signals.log.empty());
        // A failed command must also close its update bracket, or later changes would still count
        // as part of it.
        EXPECT_FALSE(setup->isInInsert());

        history.refuse = false; // the next command starts from the stored state
        model->addTag(vork::String("C"));
        EXPECT_EQ(text(item->getString(VID_TAGS)), "A;B;C");
    }
    // The history is destroyed before the setup, so the setup must not keep a pointer to it.
    setup->setUndoHandler(nullptr);
}

// Prepares a common and a user file in a scratch folder beside a new setup. "Engine" stands in the
// common file and "Lap" in the user file, so tests can tell the sources apart by the flags of a
// name.
class TagDefinitions : public ::testing::Test
{
protected:
    TagDefinitions()
    {
        qor::testing::writeFile(common,
            "<?xml version=\"1.0\"?><tags><tag name=\"Shared\"/><tag name=\"Engine\"/></tags>");
        // The <note/> element is no tag. It is there to show that rewriting the file keeps content
        // the model does not use.
        qor::testing::writeFile(user, "<?xml version=\"1.0\"?><tags><tag name=\"Lap\"/><note/></tags>");
    }
    // The model is built on request and not in the constructor, so a test can first rewrite or
    // delete the files it will read.
    vork::RefCountedGuardedPtr<TagDefinitionsModel> make()
    {
        return vork::RefCountedGuardedPtr<TagDefinitionsModel>(
            new TagDefinitionsModel(*doc.setup, pathText(common), pathText(user)));
    }

    // Members are initialised in the order of declaration, so the folder has to come before the
    // two paths derived from it.
    fs::path dir = qor::testing::scratchFolder();
    fs::path common = dir / "common" / "tags.xml";
    fs::path user = dir / "user" / "tags.xml";
    Document doc;
};

TEST_F(TagDefinitions, TheThreeSourcesMergedByName)
{
    auto model = make();
    model->defineTag(vork::String("Race"));
    // A name already in the common file is still written to the user file and the setup when it is
    // defined.
    model->defineTag(vork::String("Engine"));
    // "Engine" now comes from all three sources but fills one row. The rows are sorted by name,
    // whereas the user file keeps the order in which tags were added.
    EXPECT_EQ(rowsOf(*model), (std::vector<std::string> { "Engine", "Lap", "Race", "Shared" }));
    // No flag is set for a tag that only the common file has.
    EXPECT_EQ(model->flagsOf(vork::String("Shared")), 0u);
    EXPECT_EQ(model->flagsOf(vork::String("Lap")), TagDefinition::InUserFile);
    EXPECT_EQ(model->flagsOf(vork::String("Race")), TagDefinition::InUserFile | TagDefinition::InSetup);
    EXPECT_EQ(text(model->nameAt(1)), "Lap");
    // A row past the end gives an empty name.
    EXPECT_EQ(text(model->nameAt(4)), "");
    EXPECT_EQ(namesIn(user), (std::vector<std::string> { "Lap", "Race", "Engine" }));
    EXPECT_NE(qor::testing::readFile(user).find("<note"), std::string::npos); // other content kept

    // a tag of the common file only stays; the common file never changes
    const std::string commonBefore = qor::testing::readFile(common);
    model->removeTag(vork::String("Shared"));
    EXPECT_TRUE(model->contains(vork::String("Shared")));
    EXPECT_EQ(qor::testing::readFile(common), commonBefore);

    // One call takes the tag out of both the user file and the setup; with no entry in the common
    // file the name is gone from the merged list.
    model->removeTag(vork::String("Race"));
    EXPECT_FALSE(model->contains(vork::String("Race")));
    EXPECT_EQ(namesIn(user), (std::vector<std::string> { "Lap", "Engine" }));
    EXPECT_EQ(model->setupTags().findRow(vork::String("Race")), -1);
}

// A rebuild announces the old rows as removed and the new ones as inserted, and an empty side not at all.
TEST_F(TagDefinitions, ARebuildAnnouncesOnlyTheRowsThereAre)
{
    // Both files are left without tags and the setup is new, so the model starts with no rows.
    qor::testing::writeFile(common, "<?xml version=\"1.0\"?><tags/>");
    qor::testing::writeFile(user, "<?xml version=\"1.0\"?><tags/>");
    auto model = make();
    ASSERT_EQ(model->size(), 0);
    RowSignals signals(*model);
    model->rebuild();
    EXPECT_EQ(signals.log, std::vector<std::string> {}) << "nothing went and nothing came";
    // (a define or a removal rebuilds once per source it changes)
    const auto noEmptyRange = [&] {
        // An empty range would be logged with -1 as its last row, for example "-0--1", so a double
        // minus in an entry gives it away.
        return std::none_of(signals.log.begin(), signals.log.end(),
            [](const std::string& entry) { return entry.find("--") != std::string::npos; });
    };
    model->defineTag(vork::String("Race"));
    ASSERT_FALSE(signals.log.empty());
    // Only the last signal is compared, because the number of rebuilds depends on how many sources
    // changed.
    EXPECT_EQ(signals.log.back(), "+0-0");
    EXPECT_TRUE(noEmptyRange()) << ::testing::PrintToString(signals.log);
    signals.log.clear();
    model->removeTag(vork::String("Race"));
    EXPECT_EQ(model->size(), 0);
    ASSERT_FALSE(signals.log.empty());
    // The last rebuild must end with the removal: no insertion may follow when no rows are left.
    EXPECT_EQ(signals.log.back(), "-0-0");
    EXPECT_TRUE(noEmptyRange()) << ::testing::PrintToString(signals.log);
}

TEST_F(TagDefinitions, UndoingADefineRemovesTheSetupsTagOnly)
{
    auto model = make();
    model->defineTag(vork::String("Race car"));
    ASSERT_EQ(model->setupTags().findRow(vork::String("Race car")), 0);
    // The history covers the setup only. Writing the user file is no undo step, so the name stays
    // in the file and in the merged list, now without the setup flag.
    doc.history.undo();
    EXPECT_EQ(model->setupTags().findRow(vork::String("Race car")), -1);
    EXPECT_EQ(model->flagsOf(vork::String("Race car")), TagDefinition::InUserFile);
    EXPECT_EQ(namesIn(user), (std::vector<std::string> { "Lap", "Race car" }));
}

TEST_F(TagDefinitions, AnInvalidNameChangesNothing)
{
    auto model = make();
    const int steps = doc.history.commandCount();
    const std::string before = qor::testing::readFile(user);
    // One name for each way to fail: a separator, no text, only spaces, and 33 characters.
    for (const char* name : { "Race;Lap", "", "   ", "abcdefghijklmnopqrstuvwxyz0123456" }) {
        SCOPED_TRACE(name);
        // The message quotes the name as it was given, so blanks are not trimmed from it.
        EXPECT_EQ(messageOf([&] { model->defineTag(vork::String(name)); }),
            std::string("Invalid tag name \"") + name + "\"");
    }
    // The name has to be checked before any source is touched: neither the history, the file nor
    // the setup may show a trace of the refused call.
    EXPECT_EQ(doc.history.commandCount(), steps);
    EXPECT_EQ(qor::testing::readFile(user), before);
    EXPECT_EQ(model->setupTags().rowCount(), 0);
}

TEST_F(TagDefinitions, DeletingASetupTagTakesItOutOfEveryListInOneStep)
{
    auto model = make();
    model->defineTag(vork::String("Engine"));
    SetupItemPtr oil = setuptest::addNamed(*doc.setup, *doc.setup->setupItem(), TID_OUTPUT, "Oil");
    SetupItemPtr water = setuptest::addNamed(*doc.setup, *doc.setup->setupItem(), TID_OUTPUT, "Water");
    {
        SetupUndoScope scope(*doc.setup, vork::String("tag"));
        // The tag stands once between two others and once alone, so the deletion has to join the
        // neighbours in one list and empty the other.
        oil->insertUtf16(VID_TAGS, vork::String("Race;Engine;Lap"));
        water->insertUtf16(VID_TAGS, vork::String("Engine"));
    }
    std::vector<vork::String> users;
    // The second argument is optional and collects one entry for each item that uses the tag.
    EXPECT_TRUE(model->isTagUsed(vork::String("Engine"), &users));
    EXPECT_EQ(users.size(), 2u);
    EXPECT_FALSE(model->isTagUsed(vork::String("")));

    const int steps = doc.history.commandCount();
    // The deletion goes through the setup's own tag list and not through removeTag, so the user
    // file keeps the name.
    model->setupTags().deleteTag(vork::String("Engine"));
    // Erasing the definition and rewriting both lists share one step, so the single undo below
    // restores all three together.
    EXPECT_EQ(doc.history.commandCount(), steps + 1);
    EXPECT_EQ(text(oil->getString(VID_TAGS)), "Race;Lap");
    EXPECT_EQ(text(water->getString(VID_TAGS)), "");
    EXPECT_EQ(model->setupTags().findRow(vork::String("Engine")), -1);
    EXPECT_EQ(model->flagsOf(vork::String("Engine")), TagDefinition::InUserFile); // rebuilt on the change

    doc.history.undo();
    EXPECT_EQ(text(oil->getString(VID_TAGS)), "Race;Engine;Lap");
    EXPECT_EQ(model->setupTags().findRow(vork::String("Engine")), 0);
}

// Only items below the root count as users of a tag: tags on the root itself are neither reported
// nor rewritten.
TEST_F(TagDefinitions, TagsOnTheRootItselfAreNoUse)
{
    auto model = make();
    model->defineTag(vork::String("Engine"));
    SetupItemPtr root = doc.setup->rootItem();
    ASSERT_TRUE(root);
    {
        SetupUndoScope scope(*doc.setup, vork::String("tag"));
        root->insertUtf16(VID_TAGS, vork::String("Engine"));
    }
    std::vector<vork::String> users;
    EXPECT_FALSE(model->isTagUsed(vork::String("Engine"), &users));
    EXPECT_TRUE(users.empty());
    // The definition goes, but the text on the root still names the tag afterwards.
    model->setupTags().deleteTag(vork::String("Engine"));
    EXPECT_EQ(model->setupTags().findRow(vork::String("Engine")), -1);
    EXPECT_EQ(text(root->getString(VID_TAGS)), "Engine");
}

TEST_F(TagDefinitions, FilesThatDoNotReadAreReported)
{
    // The file is well-formed XML, but its root element has another name. It is reported with its
    // path and not taken for an empty list.
    qor::testing::writeFile(user, "<?xml version=\"1.0\"?><labels/>");
    EXPECT_EQ(messageOf([&] { make(); }),
        "Tag definitions file does not contain a root <tags> element: " + user.string());
    fs::remove(user);
    fs::remove(common);
    auto model = make(); // missing files are empty
    EXPECT_EQ(model->rowCount(), 0);
}

TEST(SetupTagDefinitions, RowsAreTheSetupsTagsUnderTheHeaderTag)
{
    Document doc;
    for (const char* name : { "Pit", "Wet" })
        setuptest::addNamed(*doc.setup, *doc.setup->rootItem(), TID_TAG, name);
    SetupTagDefinitionsModel model(*doc.setup);
    EXPECT_EQ(rowsOf(model), (std::vector<std::string> { "Pit", "Wet" }));
    EXPECT_EQ(model.findRow(vork::String("Wet")), 1);
    EXPECT_EQ(model.findRow(vork::String("Dry")), -1);
    EXPECT_EQ(text(model.headerData(model.index(0, 0), vork::RoleDisplay).toString()), "Tag");
    // The header has a text for the display role only; the description is empty.
    EXPECT_EQ(text(model.headerData(model.index(0, 0), vork::RoleDescription).toString()), "");
    EXPECT_FALSE(model.data(model.index(0, 0), vork::RoleIcon).toString().empty());
    // Row 2 lies past the two tags, so it has no icon.
    EXPECT_TRUE(model.data(model.index(2, 0), vork::RoleIcon).toString().empty());
}

TEST(SetupTagDefinitions, TheSetupMakesItsModelOnFirstUse)
{
    Document doc;
    // This path comes from the model and not from the test. The file has to be in place before the
    // first access, because that is when the model is made and reads it.
    const fs::path user = fs::path(vork::toUtf8(TagDefinitionsModel::userFilePath()));
    qor::testing::writeFile(user, "<?xml version=\"1.0\"?><tags><tag name=\"Pit\"/></tags>");
    TagDefinitionsModel& model = doc.setup->tagDefinitionsModel();
    // Later calls return the same object, so references to it stay usable.
    EXPECT_EQ(&model, &doc.setup->tagDefinitionsModel());
    EXPECT_TRUE(model.contains(vork::String("Pit")));
    // The path is not this test's own, so the file is taken away again and cannot reach tests that
    // run later.
    fs::remove(user);
}

// Appending goes to the end, rows outside the group are left alone, and a row has no children.
TEST(TidModel, AppendEraseOutsideAndChildRows)
{
    Document doc;
    SetupGroupPtr group = doc.setup->rootChildren(TID_TAG);
    for (const char* name : { "Engine", "Race" })
        setuptest::addNamed(*doc.setup, *doc.setup->rootItem(), TID_TAG, name);
    TidModel model(group);
    // Asked for the children of a row the model answers 0; otherwise a tree view would show the
    // list again below each row.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.indexOf(model.itemAt(0).get()), 0);
    // A null item is allowed and has no row.
    EXPECT_EQ(model.indexOf(nullptr), -1);
    {
        SetupUndoScope scope(*doc.setup, vork::String("edit"));
        SetupItemPtr added = model.appendItem();
        ASSERT_TRUE(added);
        // The appended item gets its name here, inside the same scope, so both changes belong to
        // one step.
        added->insertUtf16(VID_NAME, vork::String("Lap"));
        // After the append there are three rows, so 3 is the first index past the end. These calls
        // neither throw nor erase.
        for (const int outside : { -1, 3, 4 })
            model.eraseRow(outside);
    }
    EXPECT_EQ(rowsOf(model), (std::vector<std::string> { "Engine", "Race", "Lap" }));
    {
        SetupUndoScope scope(*doc.setup, vork::String("erase"));
        model.eraseRow(2);
    }
    EXPECT_EQ(rowsOf(model), (std::vector<std::string> { "Engine", "Race" }));
}

} // namespace
