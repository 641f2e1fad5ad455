// Command base, lists, the bounded undo list and the assignment command's Do.
#include "editor/commands/assignment_command.h"

#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_templates.h"
#include "editor/data/row_records.h"
#include "editor/shell/assertion.h"
#include "editor/shell/output.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {

namespace {

// A minimal concrete node adapter: it inherits its constructors and answers validation with an
// empty set, so the commands under test meet no validation rules.
class TestNodeAd : public VDataAdEntityImp<VNode, void, 6>
{
public:
    using VDataAdEntityImp::VDataAdEntityImp;
    // Inheriting constructors does not bring in the base's copy constructor; the tests need
    // copying to build an edited value that starts equal to the live one.
    TestNodeAd(const TestNodeAd&) = default;
    VValidationResultSet Validate(VSgbDatabase&) override { return {}; }
};

// Answers every assignment with a chosen code and records what it was asked.
class AssigningDatabase : public VSgbDatabase
{
public:
    std::vector<VAttrDefAd*> CollectAttrDefsOfObjectType(int) const override { return {}; }
    VAttrValAd* FindAttributeValue(
        const VSgbKey&, const VSgbKey&, const VSgbKey&, const VSgbKey&) const override
    {
        return nullptr;
    }
    // Stands in for the real field-by-field assignment. The cast holds only because the tests pass
    // TestNodeAd objects as the target here; another adapter type would make it undefined.
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool keys) override
    {
        ++assignments;
        lastKeys = keys;
        // Codes from 120 on count as errors and leave the target untouched: answers 0, 20 and 60
        // copy the name, 130 and 250 do not.
        if (answer < 120)
            static_cast<TestNodeAd&>(lhs).SetName(rhs.GetName());
        VValidationResult entry(answer);
        // The parameter marks the entry, so a test can see that this very entry, and not just its
        // code, came back through the command.
        entry.AddParam("p");
        return entry;
    }
    bool ProviderCanSave() const override { return false; }
    bool HasRelationAttributes() const override { return true; }
    std::string ReadAttributeFile(const VAttrValAd&) override { return {}; }
    void WriteAttributeFile(const VAttrValAd&, const std::string&) override { }
    // Answers the same chosen code and shares the counter, but copies nothing and leaves lastKeys
    // as the node assignment set it.
    VValidationResultSet AssignAttrDefImp(VDataAdRoot&, const VDataAdRoot&, bool) override
    {
        ++assignments;
        return VValidationResultSet(VValidationResult(answer));
    }
    int answer = 0;
    int assignments = 0;
    bool lastKeys = false;
};

// The flag and the database are public so that tests can preset and inspect them. UpdateAllViews
// is inherited, so a hint sent to this document has no effect.
class TestDocument : public VSgbDocument
{
public:
    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool m) override { modified = m; }
    VSgbDatabase& GetDatabase() override { return database; }
    bool modified = false;
    AssigningDatabase database;
};

// A command that records its Do, Undo and destruction in a shared log.
class LoggingCommand : public VSgbDocumentCommand
{
public:
    // The log is held by reference and written even by the destructor, so it must outlive the
    // command and whatever manager owns it.
    LoggingCommand(TestDocument& doc, VSgbCommandManager& manager, std::vector<std::string>& log,
        std::string name, int doCode = 0)
        : VSgbDocumentCommand(doc, manager)
        , mLog(log)
        , mName(std::move(name))
        , mDoCode(doCode)
    {
    }
    ~LoggingCommand() noexcept(false) override { mLog.push_back("~" + mName); }
    VValidationResultSet Do(bool registerCommand) override
    {
        // The base marks the document modified and registers the command when asked; its result is
        // dropped in favour of the code chosen for the test.
        VSgbDocumentCommand::Do(registerCommand);
        mLog.push_back("do " + mName);
        return VValidationResultSet(VValidationResult(mDoCode));
    }
    // Unlike FlagCommand, this does not call the base, so undoing a LoggingCommand leaves the
    // document's modified flag as it is.
    VValidationResultSet Undo() override
    {
        mLog.push_back("undo " + mName);
        return VValidationResultSet(VValidationResult(mDoCode));
    }

private:
    std::vector<std::string>& mLog;
    std::string mName;
    int mDoCode;
};

// The tests create their managers as locals, so commands still held are destroyed while the
// fixture's log and document exist. The scripted UI keeps the assertion boxes whose text some
// tests read.
class Commands : public ::testing::Test
{
protected:
    platform::ui::ScriptedUi ui;
    TestDocument doc;
    std::vector<std::string> log;
    // Returns a command nobody owns yet: registering it or adding it to a list hands it over,
    // otherwise the test has to delete it.
    LoggingCommand* Make(VSgbCommandManager& m, const std::string& name, int code = 0)
    {
        return new LoggingCommand(doc, m, log, name, code);
    }
};

TEST_F(Commands, ManagerRegistersAndDeletesNewestFirst)
{
    {
        // The inner scope ends the manager's life before the log is checked, which makes its
        // destructor's deletion order visible.
        VSgbCommandManager manager(10);
        EXPECT_FALSE(manager.CanUndo());
        Make(manager, "a")->Do(true);
        EXPECT_TRUE(manager.CanUndo());
        Make(manager, "b")->Do(true);
        Make(manager, "c")->Do(true);
        EXPECT_EQ(manager.Size(), 3u);
        // Drops the "do" entries so that only the destructions at the end of the scope remain.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string> { "~c", "~b", "~a" }));
}

TEST_F(Commands, TheUndoListIsBounded)
{
    struct Case
    {
        unsigned bound;
        int registered;
        std::size_t kept;
        int deleted;
    };
    // With bound 2 and three registrations, "0" is deleted and "1" and "2" stay. The -1 converts
    // to the largest unsigned value, which 2000 registrations never reach.
    const Case cases[] = {
        { 2, 3, 2, 1 },
        { 10, 11, 10, 1 },
        { static_cast<unsigned>(-1), 2000, 2000, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        // The previous iteration's manager logged its remaining commands as it was destroyed;
        // those entries must not count for this case.
        log.clear();
        VSgbCommandManager manager(c.bound);
        // Registering without Do keeps "do" entries out of the log, so it shows nothing but
        // deletions made by the bound.
        for (int i = 0; i < c.registered; ++i)
            Make(manager, std::to_string(i))->RegisterWithManager();
        EXPECT_EQ(manager.Size(), c.kept);
        // The bound removes from the oldest end, and in these cases at most one command is over
        // it, so "0" is the only one that can appear.
        const std::vector<std::string> expectedLog
            = c.deleted ? std::vector<std::string> { "~0" } : std::vector<std::string> {};
        EXPECT_EQ(log, expectedLog);
    }
}

TEST_F(Commands, DocumentCommandMarksModifiedAndRemembersTheFlag)
{
    VSgbCommandManager manager(10);
    auto* command = Make(manager, "a");
    command->Do(false);
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_TRUE(command->RefersTo(doc));
    TestDocument other;
    EXPECT_FALSE(command->RefersTo(other));
    // The qualified call bypasses LoggingCommand's override to reach the base, which puts back the
    // flag value from before Do, here false.
    command->VSgbDocumentCommand::Undo();
    EXPECT_FALSE(doc.modified);
    // Do(false) left the command out of the manager, so the test still owns it.
    delete command;
}

TEST_F(Commands, ComposedCommandDoesAllAndRegistersOnlyItself)
{
    VSgbCommandManager manager(10);
    auto* composed = new VSgbComposedCommand(manager);
    // An empty group does nothing and answers 0; with false it is not registered either, so it can
    // still be filled and done again below.
    EXPECT_EQ(composed->Do(false).Type(), 0);
    composed->AddCommand(*Make(manager, "a", 130));
    composed->AddCommand(*Make(manager, "b", 60));
    // The error 130 from "a" does not stop the group: "b" is done as well. Only the group enters
    // the manager, hence size 1 for two members.
    const VValidationResultSet result = composed->Do(true);
    EXPECT_EQ(log, (std::vector<std::string> { "do a", "do b" }));
    EXPECT_EQ(manager.Size(), 1u);
    // With two entries the set answers 121, neither of the members' own codes 130 and 60; those
    // remain available as entries.
    EXPECT_EQ(result.Type(), 121);
    EXPECT_EQ(result.GetEntries().size(), 2u);
    log.clear();
    composed->Undo();
    // Members are undone in reverse, since a later one may build on the state an earlier one left.
    EXPECT_EQ(log, (std::vector<std::string> { "undo b", "undo a" }));
    EXPECT_TRUE(composed->RefersTo(doc));
    // A list containing itself would recurse without end in Do and Undo, so adding it to itself is
    // refused by an assertion.
    EXPECT_THROW(composed->AddCommand(*composed), VSgbAssertException);
    EXPECT_NE(ui.boxes().back().text.find("this != &command"), std::string::npos);
}

TEST_F(Commands, DoneCommands)
{
    VSgbCommandManager manager(10);
    auto* done = new VSgbDoneCommands(manager);
    // Even with true, Do neither runs nor registers anything here: the members are done one at a
    // time, and the list is registered by its own explicit call.
    EXPECT_EQ(done->Do(true).Type(), 0);
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_THROW(done->LastCommand(), VSgbAssertException);
    EXPECT_FALSE(done->RefersTo(doc));
    // From here on the manager owns the list, which may be registered while still empty and filled
    // afterwards.
    done->RegisterWithManager();
    // AddCommand returns the number of members after the addition.
    EXPECT_EQ(done->AddCommand(*Make(manager, "a")), 1u);
    EXPECT_EQ(done->AddCommand(*Make(manager, "b")), 2u);
    // The member is done with false because the list already stands in the manager for it;
    // registering it too would give it a second place in the undo order.
    done->LastCommand().Do(false);
    EXPECT_EQ(log, (std::vector<std::string> { "do b" }));
    EXPECT_EQ(manager.Size(), 1u);
    EXPECT_THROW(done->AddCommand(*done), VSgbAssertException);
    // The refused self-addition left the list unchanged.
    EXPECT_EQ(done->Size(), 2u);
}

TEST_F(Commands, ListRefersToOnlyThroughItsFirstCommand)
{
    VSgbCommandManager manager(10);
    TestDocument other;
    // A local that is never registered, so the manager does not try to delete it.
    VSgbDoneCommands done(manager);
    done.AddCommand(*new LoggingCommand(other, manager, log, "x"));
    done.AddCommand(*Make(manager, "a"));
    EXPECT_TRUE(done.RefersTo(other));
    // The second member does refer to this document, but a match anywhere except at the first
    // command fails the assertion instead of answering true. A list is expected to be led by a
    // command of its document.
    EXPECT_THROW(done.RefersTo(doc), VSgbAssertException);
    EXPECT_NE(ui.boxes().back().text.find("commandIter == mCommands.begin()"), std::string::npos);
}

TEST_F(Commands, AssignmentResults)
{
    struct Case
    {
        const char* name;
        int answer;
        int node;
        int attrDef;
    };
    // The two assignment paths report differently. A node answer below 120 is reduced to 0, so 20
    // and 60 yield 0, while the attribute definition path returns 20 and 60 unchanged. Errors come
    // through both.
    const Case cases[] = {
        { "success", 0, 0, 0 },
        { "information", 20, 0, 20 },
        { "warning", 60, 0, 60 },
        { "error", 130, 130, 130 },
        { "runtime error", 250, 250, 250 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbCommandManager manager(10);
        // The document is shared by all iterations; without the reset, the flag left by the
        // previous case would satisfy the check below.
        doc.modified = false;
        doc.database.answer = c.answer;
        std::vector<std::string> traces;
        // The sink captures the local vector by reference, so the previous sink has to be put back
        // before this iteration ends.
        auto previous = SetDebugOutputSink([&](const std::string& t) { traces.push_back(t); });

        VNode row;
        row.dbId = { 4, DBSTATUS_S_OK };
        row.name.Set("Old", DBSTATUS_S_OK);
        TestNodeAd live(doc.database, row, nullptr);
        // Edited starts as a copy of live, so the name set next is the only difference the
        // assignment has to carry over.
        TestNodeAd edited(live);
        edited.SetName("New");
        // Allocated with new because Do(true) hands the command to the manager, which deletes it
        // later.
        auto* command = new VSgbAssignmentCommand<TestNodeAd>(live, edited, doc, true, manager);
        const VValidationResultSet result = command->Do(true);
        SetDebugOutputSink(previous);
        EXPECT_EQ(result.Type(), c.node);
        if (c.node >= 120) {
            EXPECT_EQ(result.ValidationResult().Params(), std::vector<std::string> { "p" });
        }
        // Tracing starts at 244, so the error 130 is returned silently and only 250 writes a line.
        EXPECT_EQ(traces.size(), c.answer >= 244 ? 1u : 0u);
        // The document is marked and the command registered whatever the answer, even when the
        // assignment was refused.
        EXPECT_TRUE(doc.modified);
        EXPECT_TRUE(manager.CanUndo());
        EXPECT_TRUE(doc.database.lastKeys);
        // The old value is kept apart from the live object, so it reads "Old" even after a
        // successful assignment renamed the latter.
        EXPECT_EQ(command->GetOldValue().GetName(), "Old");
        EXPECT_EQ(live.GetName(), c.answer < 120 ? "New" : "Old");

        VAttrDefAd def(nullptr, doc.database);
        VAttrDefAd newDef(def);
        // A local command must be done with false: registering it would make the manager delete an
        // object on the stack.
        VSgbAssignmentCommand<VAttrDefAd> defCommand(def, newDef, doc, false, manager);
        EXPECT_EQ(defCommand.Do(false).Type(), c.attrDef);
    }
}

TEST_F(Commands, AssignmentWithoutRegisteringStillMarksModified)
{
    VSgbCommandManager manager(10);
    TestNodeAd live(doc.database);
    TestNodeAd edited(live);
    // The false before the manager is the keys argument that reaches the database as lastKeys; the
    // previous test passes true there.
    VSgbAssignmentCommand<TestNodeAd> command(live, edited, doc, false, manager);
    EXPECT_EQ(command.Do(false).Type(), 0);
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_TRUE(doc.modified);
    EXPECT_FALSE(doc.database.lastKeys);
    EXPECT_EQ(doc.database.assignments, 1);
}

// A document command whose undo puts the flag back and answers a chosen code.
class FlagCommand : public VSgbDocumentCommand
{
public:
    // Do is inherited unchanged and logs nothing, so a log of these commands holds undos and
    // destructions only.
    FlagCommand(TestDocument& doc, VSgbCommandManager& manager, std::vector<std::string>& log, std::string name,
        int undoCode = 0)
        : VSgbDocumentCommand(doc, manager)
        , mLog(log)
        , mName(std::move(name))
        , mUndoCode(undoCode)
    {
    }
    ~FlagCommand() noexcept(false) override { mLog.push_back("~" + mName); }
    VValidationResultSet Undo() override
    {
        // Restores the flag first, whatever code is then answered, so even a refused undo puts the
        // document's flag back.
        VSgbDocumentCommand::Undo();
        mLog.push_back("undo " + mName);
        return VValidationResultSet(VValidationResult(mUndoCode));
    }

private:
    std::vector<std::string>& mLog;
    std::string mName;
    int mUndoCode;
};

TEST_F(Commands, UndoTakesTheNewestAndDeletesItWhenAccepted)
{
    struct Case
    {
        const char* name;
        int undoCode;
        int result;
        bool deleted;
        std::size_t traces;
    };
    // The cases straddle the limit: 119 is still accepted and 120 is refused. An accepted undo
    // reports 0, so a warning such as 60 does not reach the caller, and only 250 is high enough to
    // be traced.
    const Case cases[] = {
        { "accepted", 0, 0, true, 0 },
        { "accepted with a warning", 60, 0, true, 0 },
        { "accepted with the highest warning code", 119, 0, true, 0 },
        { "refused with the lowest error code", 120, 120, false, 0 },
        { "refused", 130, 130, false, 0 },
        { "run-time error", 250, 250, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        VSgbCommandManager manager(10);
        auto* older = new FlagCommand(doc, manager, log, "older");
        older->Do(true);
        auto* newer = new FlagCommand(doc, manager, log, "newer", c.undoCode);
        newer->Do(true);
        std::vector<std::string> traces;
        auto previous = SetDebugOutputSink([&](const std::string& t) { traces.push_back(t); });
        const VValidationResultSet result = manager.Undo();
        SetDebugOutputSink(previous);
        EXPECT_EQ(result.Type(), c.result);
        EXPECT_EQ(traces.size(), c.traces);
        // Refused or not, the command has left the list: the next undo takes the one before it.
        EXPECT_EQ(manager.Size(), 1u);
        // An accepted command is deleted right after its undo, so its destruction is the last
        // entry; a refused one is still alive and the undo is.
        EXPECT_EQ(log.back(), c.deleted ? "~newer" : "undo newer");
        log.clear();
        EXPECT_EQ(manager.Undo().Type(), 0);
        EXPECT_EQ(log, (std::vector<std::string> { "undo older", "~older" }));
        EXPECT_FALSE(manager.CanUndo());
        // A refused command has left the list without being deleted, which makes the test its
        // owner. Deleting an accepted one here would free it twice.
        if (!c.deleted)
            delete newer;
    }
}

TEST_F(Commands, UndoOfAnEmptyListChangesNothing)
{
    VSgbCommandManager manager(10);
    // Set beforehand so that an undo wrongly clearing the flag would show.
    doc.modified = true;
    const VValidationResultSet result = manager.Undo();
    EXPECT_EQ(result.Type(), 0);
    EXPECT_TRUE(result.GetEntries().empty());
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_TRUE(doc.modified);
    // An empty list refers to no document and undoes to an empty result.
    VSgbComposedCommand empty(manager);
    EXPECT_FALSE(empty.RefersTo(doc));
    EXPECT_EQ(empty.Undo().Type(), 0);
    EXPECT_THROW(empty.LastCommand(), VSgbAssertException);
}

TEST_F(Commands, AListUndoesEveryMemberAndRestoresTheModifiedFlag)
{
    for (bool composed : { true, false }) {
        SCOPED_TRACE(composed ? "composed" : "done");
        log.clear();
        VSgbCommandManager manager(10);
        doc.modified = false;
        VSgbCommand* list = nullptr;
        if (composed) {
            auto* group = new VSgbComposedCommand(manager);
            group->AddCommand(*new FlagCommand(doc, manager, log, "a"));
            group->AddCommand(*new FlagCommand(doc, manager, log, "b"));
            // The last member refuses its undo. Being undone first, it shows that a failure does
            // not keep "b" and "a" from being undone.
            group->AddCommand(*new FlagCommand(doc, manager, log, "c", 140));
            EXPECT_EQ(&group->LastCommand(), &group->LastCommand());
            group->Do(true);
            list = group;
        } else {
            auto* group = new VSgbDoneCommands(manager);
            group->RegisterWithManager();
            for (const char* name : { "a", "b" }) {
                group->AddCommand(*new FlagCommand(doc, manager, log, name));
                group->LastCommand().Do(false);
            }
            // In this branch "a" is done on an unmodified document, while "b" and "c" find it
            // already modified. Only undoing "a" last brings the flag back to false.
            group->AddCommand(*new FlagCommand(doc, manager, log, "c", 140));
            group->LastCommand().Do(false);
            list = group;
        }
        EXPECT_TRUE(doc.modified);
        const VValidationResultSet result = manager.Undo();
        EXPECT_EQ(log, (std::vector<std::string> { "undo c", "undo b", "undo a" }));
        EXPECT_GE(result.Type(), 120);
        // The successful undos of "a" and "b" add no entry, leaving just the refusal. ASSERT stops
        // the test here because the next line indexes the first entry.
        ASSERT_EQ(result.GetEntries().size(), 1u);
        EXPECT_EQ(result.GetEntries()[0].Code(), 140);
        EXPECT_FALSE(doc.modified);
        EXPECT_FALSE(manager.CanUndo());
        // The refused undo took the list out of the manager without deleting it, so it is freed
        // here.
        delete list;
    }
}

TEST_F(Commands, RemovingADocumentsCommandsKeepsTheOthersInOrder)
{
    VSgbCommandManager manager(10);
    TestDocument other;
    // Each letter picks the owner and each position the number: "aoaoo" gives a0, o1, a2, o3 and
    // o4.
    const char* owners = "aoaoo";
    for (int i = 0; owners[i]; ++i) {
        TestDocument& owner = owners[i] == 'a' ? doc : other;
        (new FlagCommand(owner, manager, log, std::string(1, owners[i]) + std::to_string(i)))->Do(true);
    }
    TestDocument third;
    // A document without commands in the list removes nothing, so all five stay.
    manager.RemoveCommandsOf(third);
    EXPECT_EQ(manager.Size(), 5u);
    log.clear();
    manager.RemoveCommandsOf(doc);
    // The commands are deleted without being undone, and oldest first, unlike the newest-first
    // order of the manager's own destruction.
    EXPECT_EQ(log, (std::vector<std::string> { "~a0", "~a2" }));
    ASSERT_EQ(manager.Size(), 3u);
    for (VSgbCommand* command : manager.GetCommands())
        EXPECT_TRUE(command->RefersTo(other));
    // Undo takes the newest of whichever document is left.
    log.clear();
    manager.Undo();
    EXPECT_EQ(log, (std::vector<std::string> { "undo o4", "~o4" }));
}

// Each registration gets the next serial; the newest held command's serial follows undo, the bound
// and the removal of a document's commands.
TEST_F(Commands, EveryRegistrationGetsTheNextSerial)
{
    VSgbCommandManager manager(3);
    TestDocument other;
    EXPECT_EQ(manager.RegisteredCount(), 0u);
    // Zero means that no command is held; the first registration gets serial 1.
    EXPECT_EQ(manager.NewestSerial(), 0u);
    (new FlagCommand(doc, manager, log, "1"))->Do(true);
    (new FlagCommand(other, manager, log, "2"))->Do(true);
    EXPECT_EQ(manager.RegisteredCount(), 2u);
    EXPECT_EQ(manager.NewestSerial(), 2u);
    // Not registered: no serial.
    FlagCommand unregistered(doc, manager, log, "x");
    unregistered.Do(false);
    EXPECT_EQ(manager.RegisteredCount(), 2u);
    (new FlagCommand(doc, manager, log, "3"))->Do(true);
    (new FlagCommand(other, manager, log, "4"))->Do(true); // the bound drops "1"
    EXPECT_EQ(manager.Size(), 3u);
    EXPECT_EQ(manager.NewestSerial(), 4u);
    // With "1" already dropped by the bound, only "3" is left, so the newest serial falls from 4
    // to 3.
    manager.RemoveCommandsOf(other); // "2" and "4"
    ASSERT_EQ(manager.Size(), 1u);
    EXPECT_EQ(manager.NewestSerial(), 3u);
    // The count covers registrations ever made, so removals do not lower it and a serial is not
    // given out twice: the next command gets 5, not 4.
    EXPECT_EQ(manager.RegisteredCount(), 4u);
    (new FlagCommand(other, manager, log, "5"))->Do(true);
    EXPECT_EQ(manager.NewestSerial(), 5u);
    manager.Undo();
    // Undoing "5" uncovers "3", whose serial is unchanged; serials belong to commands, not to
    // positions.
    EXPECT_EQ(manager.NewestSerial(), 3u);
    manager.Undo();
    EXPECT_EQ(manager.NewestSerial(), 0u);
    EXPECT_EQ(manager.RegisteredCount(), 5u);
}

TEST_F(Commands, UndoTakesTheNewestOfEitherDocument)
{
    // One manager serves both documents, so undo follows the order of registration across them
    // rather than per document.
    VSgbCommandManager manager(10);
    TestDocument other;
    (new FlagCommand(doc, manager, log, "first"))->Do(true);
    (new FlagCommand(other, manager, log, "second"))->Do(true);
    (new FlagCommand(doc, manager, log, "third"))->Do(true);
    log.clear();
    manager.Undo();
    manager.Undo();
    EXPECT_EQ(log, (std::vector<std::string> { "undo third", "~third", "undo second", "~second" }));
}

// A command's trace line is written for codes from 244 on, with the code, call, file and line in it.
TEST(CommandTrace, CodesFrom244OnAreTraced)
{
    std::vector<std::string> traces;
    auto previous = SetDebugOutputSink([&](const std::string& t) { traces.push_back(t); });
    // 243 and 244 sit on either side of the limit, so moving it by one in either direction fails
    // the test.
    for (const int code : { 0, 54, 120, 243, 244, 282 })
        TraceCommandResult(33164, code, "valResSet", "Database\\SgbCommand", 90);
    SetDebugOutputSink(previous);
    // Comparing the whole vector checks the wording, the order and that no other code wrote a
    // line. The first argument, 33164, does not appear in the text.
    EXPECT_EQ(traces,
        (std::vector<std::string> {
            "ERROR: Validation result 244 received from 'valResSet' in file 'Database\\SgbCommand', line 90!\n",
            "ERROR: Validation result 282 received from 'valResSet' in file 'Database\\SgbCommand', line 90!\n" }));
}

} // namespace
} // namespace editor
