// The command history: positions, macros, combining, refusals while executing, listener batches,
// the model face and its signals, and consistency when commands fail.
#include "vork/undo/command_history.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "undo_test_support.h"
#include "vork/base/exception.h"

namespace {

using namespace vork;
using undotest::Doc;
using undotest::SetValue;

using Log = std::vector<std::string>;

/// Records the history's signals and listener calls as text, in order.
class Recorder : public GuardedObject, public UndoHandlerListener
{
public:
    // Keeps a reference to the history and registers itself there, so the history must outlive the
    // recorder. An empty dataChanged selection is logged as "data", which is what a change of the
    // whole model shows up as in these tests.
    explicit Recorder(CommandHistory& h)
        : history(h)
    {
        h.dataChanged.connect(
            this, [this](const ModelSelection& s) { events.push_back(s.isEmpty() ? "data" : "data cells"); });
        h.positionChanged.connect(this, [this](const ModelSelection& s) {
            events.push_back(
                "position " + std::to_string(s.at(0).row()) + "," + std::to_string(s.at(0).column()));
            // A position signal must carry exactly one index that is both anchor and current.
            // Anything else adds an entry that makes the exact log comparisons fail.
            if (s.size() != 1 || !(s.anchor() == s.at(0)) || !(s.current() == s.at(0)))
                events.push_back("bad selection");
        });
        h.addListener(this);
    }
    // The history holds a plain pointer to the listener, so it has to be taken out before the
    // recorder goes away.
    ~Recorder() override { history.removeListener(this); }
    void beginNotify() override { events.push_back("begin"); }
    void endNotify() override { events.push_back("end"); }

    // Returns the log and leaves it empty, so each check sees just the events since the previous
    // one.
    Log take() { return std::exchange(events, {}); }

    CommandHistory& history;
    Log events;
};

// Reads the texts through the model face, as a panel would, so the result has one entry more than
// there are commands.
std::vector<std::string> rows(const CommandHistory& h)
{
    std::vector<std::string> out;
    for (int r = 0; r < h.rowCount(); ++r)
        out.push_back(std::string(h.text(h.index(r, 0), 5).ToUTF8()));
    return out;
}

struct HistoryTest : ::testing::Test
{
    /// Applies and records doc[key] = value.
    SetValue* edit(const std::string& key, int value, bool mergeable = false)
    {
        // The change is applied before it is recorded, because addCommand does not call redo. The
        // returned pointer belongs to the history and is valid as long as the command is held
        // there.
        SetValue* c = SetValue::apply(doc, key, value, mergeable);
        history.addCommand(c);
        return c;
    }

    // doc is declared before history and so destroyed after it: commands deleted by the history
    // can still count themselves in doc.deleted.
    Doc doc;
    CommandHistory history;
};

TEST_F(HistoryTest, NewHistoryShowsTheInitialState)
{
    EXPECT_EQ(history.rowCount(), 1);
    EXPECT_EQ(rows(history), (std::vector<std::string> { "Original State" }));
    EXPECT_EQ(history.text(history.index(0, 0), 6), "Original State");
    EXPECT_EQ(history.text(history.index(0, 0), 8), "");
    EXPECT_EQ(history.position(), 0);
    EXPECT_EQ(history.flags(history.index(0, 0)), 5u);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    Recorder rec(history);
    // At either end undo and redo still open and close a notify scope, so listeners get an empty
    // batch without a data or position signal.
    history.undo();
    history.redo();
    EXPECT_EQ(history.position(), 0);
    EXPECT_EQ(rec.take(), (Log { "begin", "end", "begin", "end" }));
    history.setInitialStateText("Opened");
    EXPECT_EQ(rows(history)[0], "Opened");
    // Changing the text sends the data signal outside any notify scope, hence no begin or end
    // around it.
    EXPECT_EQ(rec.take(), (Log { "data" }));
}

TEST_F(HistoryTest, AddingAnnouncesOneBatchAndTheNewPosition)
{
    Recorder rec(history);
    edit("a", 1);
    // The exact order matters to views: the data signal comes before the position signal, so the
    // new row is known by the time it is selected, and both lie inside the batch.
    EXPECT_EQ(rec.take(), (Log { "begin", "data", "position 1,-1", "end" }));
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(rows(history), (std::vector<std::string> { "Original State", "a=1" }));
    EXPECT_EQ(history.currentRow(), ModelIndex(1, -1));
    history.undo();
    EXPECT_EQ(rec.take(), (Log { "begin", "data", "position 0,-1", "end" }));
}

TEST_F(HistoryTest, SetPositionUndoesAndRedoesInOrder)
{
    edit("a", 1);
    edit("b", 2);
    edit("c", 3);
    doc.log.clear();
    Recorder rec(history);
    // From 3 down to 1 takes two undo steps, the newest command first. Each step sends its own
    // position signal, while the begin and end are shared.
    history.setPosition(1);
    EXPECT_EQ(doc.log, (Log { "undo c=0", "undo b=0" }));
    EXPECT_EQ(history.position(), 1);
    // one batch for the whole move
    Log events = rec.take();
    EXPECT_EQ(events.front(), "begin");
    EXPECT_EQ(events.back(), "end");
    EXPECT_EQ(std::count(events.begin(), events.end(), "begin"), 1);
    doc.log.clear();
    history.setPosition(3);
    EXPECT_EQ(doc.log, (Log { "redo b=2", "redo c=3" }));
    EXPECT_EQ(history.position(), 3);
    // a redo stops at the target short of the end
    history.setPosition(0);
    doc.log.clear();
    history.setPosition(2);
    EXPECT_EQ(doc.log, (Log { "redo a=1", "redo b=2" }));
    EXPECT_EQ(history.position(), 2);
}

TEST_F(HistoryTest, PositionTargetsAreClamped)
{
    edit("a", 1);
    edit("b", 2);
    struct Case
    {
        const char* name;
        int target;
        int position;
    };
    // The cases run on one history and build on each other: -5 goes to 0, 99 goes to 2, then back
    // to 0, where "same" asks for the present position, and last to 2.
    for (const Case& c : { Case { "below_zero", -5, 0 }, Case { "past_the_end", 99, 2 },
             Case { "zero", 0, 0 }, Case { "same", 0, 0 }, Case { "last", 2, 2 } }) {
        SCOPED_TRACE(c.name);
        history.setPosition(c.target);
        EXPECT_EQ(history.position(), c.position);
    }
}

TEST_F(HistoryTest, AddingAfterUndoDiscardsTheRedoPart)
{
    edit("a", 1);
    edit("b", 2);
    edit("c", 3);
    history.undo();
    history.undo();
    EXPECT_TRUE(history.canRedo());
    edit("d", 4);
    // b and c were undone and are deleted when d arrives, which leaves a and d.
    EXPECT_EQ(doc.deleted, 2);
    EXPECT_EQ(rows(history), (std::vector<std::string> { "Original State", "a=1", "d=4" }));
    EXPECT_FALSE(history.canRedo());
    // recording the last applied command again changes nothing
    history.addCommand(history.command(1));
    EXPECT_EQ(history.commandCount(), 2);
}

// Whichever held command is recorded again, as done or undone, top level or combined, nothing changes.
TEST_F(HistoryTest, ACommandHeldAlreadyIsNotTakenAgain)
{
    // Each row builds three commands, optionally undoes or combines some, then adds one that the
    // history already owns. Taking it twice would mean two owners and a double delete.
    struct Row
    {
        const char* name;
        int undos; // before recording again
        int combineFrom; // -1: no combining
        int again; // index of the command recorded again
        int count; // commands held afterwards
    };
    const Row cases[] = {
        { "first", 0, -1, 0, 3 },
        { "middle", 0, -1, 1, 3 },
        { "last", 0, -1, 2, 3 },
        { "undone", 2, -1, 2, 3 },
        { "the combined step", 0, 1, 1, 2 },
    };
    for (const Row& row : cases) {
        SCOPED_TRACE(row.name);
        Doc d;
        CommandHistory h;
        for (int i = 0; i < 3; ++i)
            h.addCommand(SetValue::apply(d, "k" + std::to_string(i), i + 1));
        for (int i = 0; i < row.undos; ++i)
            h.undo();
        if (row.combineFrom >= 0)
            h.combineUndo(static_cast<unsigned>(row.combineFrom), "Both");
        const int position = h.position();
        h.addCommand(h.command(row.again));
        EXPECT_EQ(h.commandCount(), row.count);
        EXPECT_EQ(h.position(), position);
        // Nothing may be deleted, neither the command added again nor any other, since the history
        // still uses them all.
        EXPECT_EQ(d.deleted, 0);
    }
}

// Dropped and combined commands leave the held set: a new command in the same place is taken.
TEST_F(HistoryTest, CommandsAfterDroppingAndCombiningAreTaken)
{
    edit("a", 1);
    edit("b", 2);
    history.undo();
    edit("c", 3); // drops b
    // Combines a and c, as b was dropped when c was recorded.
    history.combineUndo(0, "Both");
    edit("d", 4);
    EXPECT_EQ(rows(history), (std::vector<std::string> { "Original State", "Both", "d=4" }));
    // After clear the held set must be empty as well. Otherwise e could be refused if it were
    // allocated at the address of a deleted command.
    history.clear();
    edit("e", 5);
    EXPECT_EQ(history.commandCount(), 1);
    history.addCommand(history.command(0));
    EXPECT_EQ(history.commandCount(), 1);
}

// Many commands, then the redo part dropped in slices and a stretch combined: every command still
// held is refused a second time, and each new one is taken.
TEST_F(HistoryTest, HeldSetKeepsEveryCommandThroughManyDrops)
{
    // With 700 entries the pointer set starts at 64 slots and doubles five times to 2048, so
    // rehashing is exercised along with the removals that follow.
    for (int i = 0; i < 700; ++i)
        edit("k" + std::to_string(i), i + 1);
    int expected = 700;
    for (int drop : { 1, 37, 200, 3 }) {
        SCOPED_TRACE(drop);
        for (int i = 0; i < drop; ++i)
            history.undo();
        edit("n" + std::to_string(drop), -drop); // drops the undone ones
        // The undone commands go and one new command comes: 700 stays 700 for drop 1, then 664,
        // 465 and 463.
        expected += 1 - drop;
        ASSERT_EQ(history.commandCount(), expected);
    }
    history.combineUndo(100, "Stretch");
    // Commands 0 to 99 stay single and the rest become one macro, which makes 101.
    expected = 101;
    ASSERT_EQ(history.commandCount(), expected);
    // Taken after the drops, so the comparison below shows that refusing the 101 held commands
    // deletes none of them.
    const int deleted = doc.deleted;
    for (int i = 0; i < expected; ++i) {
        history.addCommand(history.command(i));
        ASSERT_EQ(history.commandCount(), expected) << i;
    }
    EXPECT_EQ(doc.deleted, deleted);
    edit("last", 1);
    EXPECT_EQ(history.commandCount(), expected + 1);
}

TEST_F(HistoryTest, DiscardRedoDropsTheUndoneCommands)
{
    edit("a", 1);
    edit("b", 2);
    history.undo();
    Recorder rec(history);
    history.discardRedo();
    EXPECT_EQ(history.commandCount(), 1);
    EXPECT_EQ(doc.deleted, 1);
    // No position signal here, because dropping undone commands does not move the position. The
    // second call finds nothing to drop and sends just the empty batch.
    EXPECT_EQ(rec.take(), (Log { "begin", "data", "end" }));
    history.discardRedo();
    EXPECT_EQ(rec.take(), (Log { "begin", "end" }));
}

TEST_F(HistoryTest, MacroIsOneRow)
{
    // The empty description makes the macro compose its text from the children: the first two,
    // then ", ..." for the third.
    history.beginMacro("");
    edit("a", 1);
    edit("b", 2);
    edit("c", 3);
    EXPECT_TRUE(history.isMacroOpen());
    // Commands go to the open macro, so the history shows no step until endMacro.
    EXPECT_EQ(history.commandCount(), 0);
    history.undo(); // refused while the macro is open
    EXPECT_EQ(doc.values["c"], 3);
    history.endMacro();
    EXPECT_FALSE(history.isMacroOpen());
    EXPECT_EQ(rows(history), (std::vector<std::string> { "Original State", "a=1, b=2, ..." }));
    EXPECT_EQ(history.position(), 1);
    doc.log.clear();
    history.undo();
    EXPECT_EQ(doc.log, (Log { "undo c=0", "undo b=0", "undo a=0" }));
    history.redo();
    // Redoing the one step must bring back all three values, not just the last.
    EXPECT_EQ(doc.values, (std::map<std::string, int> { { "a", 1 }, { "b", 2 }, { "c", 3 } }));
}

TEST_F(HistoryTest, EndMacroWithDescriptionNamesIt)
{
    // The text given at the start is replaced by the one given to endMacro.
    history.beginMacro("draft");
    edit("a", 1);
    history.endMacro("Move gauge");
    EXPECT_EQ(rows(history)[1], "Move gauge");
}

TEST_F(HistoryTest, EmptyMacroLeavesTheHistoryUnchanged)
{
    edit("a", 1);
    Recorder rec(history);
    history.beginMacro("Nothing");
    history.endMacro();
    EXPECT_EQ(history.commandCount(), 1);
    EXPECT_EQ(history.position(), 1);
    // The empty macro is deleted without reaching addCommand. What remains is the data signal that
    // endMacro sends at its end, outside any batch.
    EXPECT_EQ(rec.take(), (Log { "data" }));
}

TEST_F(HistoryTest, NestedMacrosShowOnlyTheOuter)
{
    edit("z", 1);
    history.beginMacro("Outer");
    edit("a", 1);
    MacroCommand* inner = history.beginMacro("Inner");
    edit("b", 2);
    edit("c", 3);
    EXPECT_EQ(history.openMacro(), inner);
    // moving with a macro open is an error that names the innermost macro
    try {
        // The target must differ from the position, which is 1 here; setPosition(1) would return
        // before it looks at the open macros.
        history.setPosition(0);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Undo Macro not closed: Inner");
    }
    EXPECT_EQ(history.position(), 1);
    history.endMacro();
    // Ending the inner macro hands it to the outer one as a child, so the history still has z
    // alone.
    EXPECT_EQ(history.commandCount(), 1);
    history.endMacro();
    ASSERT_EQ(history.commandCount(), 2);
    EXPECT_EQ(rows(history)[2], "Outer");
    auto* outer = dynamic_cast<MacroCommand*>(history.command(1));
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->children().size(), 2u);
    // The same object is handed on, not a copy: the pointer returned by beginMacro is now the
    // second child, after a.
    EXPECT_EQ(outer->children()[1], inner);
    doc.log.clear();
    history.undo();
    // The undo runs through the nested macro in reverse: c and b from the inner one, then a from
    // the outer one.
    EXPECT_EQ(doc.log, (Log { "undo c=0", "undo b=0", "undo a=0" }));
}

TEST_F(HistoryTest, PriorMacroCanBeReopened)
{
    EXPECT_FALSE(history.openPriorUndoMacro()); // nothing applied
    edit("x", 9);
    EXPECT_FALSE(history.openPriorUndoMacro()); // not a macro
    history.beginMacro("Drag");
    edit("a", 1);
    history.endMacro();
    ASSERT_TRUE(history.openPriorUndoMacro());
    EXPECT_FALSE(history.openPriorUndoMacro()); // a macro is open
    edit("a", 2);
    history.endMacro();
    // The second edit joined the existing macro, which keeps its place: x and "Drag" are still two
    // steps.
    EXPECT_EQ(history.commandCount(), 2);
    EXPECT_EQ(history.position(), 2);
    EXPECT_EQ(rows(history)[2], "Drag");
    history.undo();
    // One undo takes back both edits of a, down to the value before the first, and leaves x alone.
    EXPECT_EQ(doc.values["a"], 0);
    EXPECT_EQ(doc.values["x"], 9);
    // a reopened macro blocks combining until it is ended
    history.redo();
    ASSERT_TRUE(history.openPriorUndoMacro());
    // Combining would move the reopened macro into a new one while the stack still points to it,
    // so it is refused until endMacro has run.
    EXPECT_THROW(history.combineUndo(0, "All"), Exception);
    history.endMacro();
    history.combineUndo(0, "All");
    EXPECT_EQ(history.commandCount(), 1);
}

TEST_F(HistoryTest, ClearWithAReopenedMacroKeepsItOpen)
{
    history.beginMacro("Drag");
    edit("a", 1);
    history.endMacro();
    // The macro is now both in the command list and on the open stack, which is the case clear has
    // to untangle.
    ASSERT_TRUE(history.openPriorUndoMacro());
    EXPECT_TRUE(history.clear());
    EXPECT_EQ(history.commandCount(), 0);
    EXPECT_TRUE(history.isMacroOpen());
    edit("a", 2);
    history.endMacro();
    ASSERT_EQ(history.commandCount(), 1);
    history.undo();
    // A result of 0 shows that the macro kept its first edit through clear; with the second edit
    // alone the undo would give 1.
    EXPECT_EQ(doc.values["a"], 0);
}

TEST_F(HistoryTest, CombineUndoGroupsTheTail)
{
    for (int i = 0; i < 5; ++i)
        edit("k" + std::to_string(i), i + 1);
    Recorder rec(history);
    history.combineUndo(1, "Move");
    EXPECT_EQ(rows(history), (std::vector<std::string> { "Original State", "k0=1", "Move" }));
    EXPECT_EQ(history.position(), 2);
    // combineUndo closes its batch before it sends the data and position signals, so here they
    // follow the end, unlike in addCommand.
    EXPECT_EQ(rec.take(), (Log { "begin", "end", "data", "position 2,-1" }));
    auto* macro = dynamic_cast<MacroCommand*>(history.command(1));
    ASSERT_TRUE(macro);
    EXPECT_EQ(macro->children().size(), 4u);
    doc.log.clear();
    history.undo();
    EXPECT_EQ(doc.log, (Log { "undo k4=0", "undo k3=0", "undo k2=0", "undo k1=0" }));
    // start must lie below the position
    EXPECT_THROW(history.combineUndo(1, "x"), InternalException);
    EXPECT_THROW(history.combineUndo(7, "x"), InternalException);
}

TEST_F(HistoryTest, CombineUndoDropsTheRedoPartFirst)
{
    edit("a", 1);
    edit("b", 2);
    edit("c", 3);
    history.undo();
    history.combineUndo(0, "Both");
    EXPECT_EQ(history.commandCount(), 1);
    // The undone c is deleted and does not end up in the macro, as combining covers applied
    // commands only.
    EXPECT_EQ(doc.deleted, 1);
    EXPECT_EQ(history.position(), 1);
}

/// A command whose redo runs some misuse of the history while it executes.
class Meddler : public Command
{
public:
    Meddler(std::function<void()> action)
        : action_(std::move(action))
    {
    }
    void redo() override { action_(); }
    void undo() override { action_(); }
    void description(String& out, int, int) const override { out = "meddle"; }

private:
    std::function<void()> action_;
};

// Runs five kinds of misuse, each on a lenient and on a strict history. Lenient ones ignore the
// call and finish the undo; strict ones throw, and the undo fails with that exception.
TEST_F(HistoryTest, MisuseWhileExecutingIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(CommandHistory&, Doc&)> misuse;
        const char* error;
    };
    const Case cases[] = {
        { "add_command", [](CommandHistory& h, Doc& d) { h.addCommand(new SetValue(d, "z", 1)); },
            "Cannot add undo command whilst executing commands" },
        { "begin_macro", [](CommandHistory& h, Doc&) { EXPECT_EQ(h.beginMacro("m"), nullptr); },
            "Cannot begin undo macro whilst executing commands" },
        { "end_macro", [](CommandHistory& h, Doc&) { h.endMacro(); },
            "Cannot end undo macro whilst executing commands" },
        { "end_named_macro", [](CommandHistory& h, Doc&) { h.endMacro("n"); },
            "Cannot end undo macro whilst executing commands" },
        { "open_prior_macro", [](CommandHistory& h, Doc&) { EXPECT_FALSE(h.openPriorUndoMacro()); },
            "Cannot openPriorUndoMacro whilst executing commands" },
    };
    for (bool strict : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (strict ? " strict" : " lenient"));
            Doc d;
            CommandHistory h;
            h.setStrict(strict);
            // Puts a macro right below the Meddler. While the Meddler's undo runs the position is
            // already 1, so this macro is the one openPriorUndoMacro would reopen if it did not
            // refuse first.
            h.beginMacro("Outer");
            h.addCommand(SetValue::apply(d, "a", 1));
            h.endMacro();
            // Set from inside the command, to prove that the misuse really ran and that the flag
            // was set at that moment.
            bool executing = false;
            h.addCommand(new Meddler([&] {
                executing = h.isExecuting();
                c.misuse(h, d);
            }));
            const int deletedBefore = d.deleted;
            if (strict) {
                try {
                    h.undo();
                    FAIL() << "no exception";
                } catch (const std::domain_error& e) {
                    EXPECT_STREQ(e.what(), c.error);
                }
                // The exception left the command's undo, so the history put the position back from
                // 1 to 2.
                EXPECT_EQ(h.position(), 2); // the failed undo kept its place
            } else {
                h.undo();
                EXPECT_EQ(h.position(), 1);
            }
            EXPECT_TRUE(executing);
            EXPECT_FALSE(h.isExecuting());
            // Neither beginMacro nor openPriorUndoMacro may leave an entry on the stack after
            // being refused.
            EXPECT_FALSE(h.isMacroOpen());
            EXPECT_EQ(h.commandCount(), 2);
            // a refused command is deleted, not kept
            EXPECT_EQ(d.deleted, deletedBefore + (std::string(c.name) == "add_command" ? 1 : 0));
        }
    }
}

TEST_F(HistoryTest, MacroPushedTwiceIsAnError)
{
    MacroCommand* m = history.beginMacro("Once");
    EXPECT_THROW(history.beginMacro(m), std::domain_error);
    // The refusal must not delete the macro, as the open stack still uses it.
    EXPECT_EQ(history.openMacro(), m);
    history.endMacro();
    EXPECT_FALSE(history.isMacroOpen());
}

TEST_F(HistoryTest, ListenersHearOneBatchPerAction)
{
    Recorder rec(history);
    // Opens an outer scope by hand. The scopes of the two edits nest in it, so the depth does not
    // return to zero until the matching end.
    history.beginNotifyScope();
    edit("a", 1);
    edit("b", 2);
    history.endNotifyScope();
    Log events = rec.take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "begin"), 1);
    EXPECT_EQ(events.front(), "begin");
    EXPECT_EQ(events.back(), "end");
    // The depth is zero again, so a further end has no begin to match.
    EXPECT_THROW(history.endNotifyScope(), InternalException);
    // a listener added twice is told once
    history.addListener(&rec);
    history.undo();
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "begin"), 1);
}

// Removes itself, and optionally a second listener, in the middle of a begin notification. Being
// told of the end afterwards counts as a test failure.
struct SelfRemover : UndoHandlerListener
{
    CommandHistory* history = nullptr;
    UndoHandlerListener* also = nullptr;
    int begins = 0;
    void beginNotify() override
    {
        ++begins;
        history->removeListener(this);
        if (also)
            history->removeListener(also);
    }
    void endNotify() override { ADD_FAILURE() << "removed listener told"; }
};

struct Counter : UndoHandlerListener
{
    int begins = 0, ends = 0;
    void beginNotify() override { ++begins; }
    void endNotify() override { ++ends; }
};

TEST_F(HistoryTest, ListenerMayRemoveListenersWhileNotified)
{
    SelfRemover remover;
    Counter before, after, removed;
    remover.history = &history;
    remover.also = &removed;
    // The order matters: before has been told already when the remover runs, removed comes right
    // after it and must be skipped, and after must still be reached even though two entries in
    // front of it are gone.
    history.addListener(&before);
    history.addListener(&remover);
    history.addListener(&removed);
    history.addListener(&after);
    edit("a", 1);
    EXPECT_EQ(remover.begins, 1);
    EXPECT_EQ(before.begins, 1);
    EXPECT_EQ(after.begins, 1);
    EXPECT_EQ(after.ends, 1);
    // Its entry was set to null before the loop came to it, so it does not hear even the begin of
    // the running batch.
    EXPECT_EQ(removed.begins, 0);
    edit("b", 2);
    EXPECT_EQ(remover.begins, 1);
    // A second batch works on the pruned list: the remover stays at one begin, while before has
    // heard both ends.
    EXPECT_EQ(before.ends, 2);
    history.removeListener(&before);
    history.removeListener(&after);
}

/// A view that selects the history's current row and reports user picks back.
TEST_F(HistoryTest, ViewSelectionEchoIsIgnored)
{
    edit("a", 1);
    edit("b", 2);
    int echoes = 0;
    Recorder rec(history);
    history.positionChanged.connect(&rec, [&](const ModelSelection&) {
        ++echoes;
        EXPECT_TRUE(history.isSelecting());
        // Without the selecting flag this pick of row 0 would undo a second step from within the
        // signal of the first.
        history.onViewSelection(ModelSelection(ModelIndex(0, -1))); // ignored while selecting
    });
    history.undo();
    EXPECT_EQ(echoes, 1);
    // From 2 the undo leads to 1; a value of 0 would mean that the echo had moved the history.
    EXPECT_EQ(history.position(), 1);
    // a real pick moves
    history.onViewSelection(ModelSelection(ModelIndex(0, 0)));
    EXPECT_EQ(history.position(), 0);
    // An empty selection has no first row to read, so it must leave the position as it is.
    history.onViewSelection(ModelSelection());
    EXPECT_EQ(history.position(), 0);
}

TEST_F(HistoryTest, FailingUndoKeepsHistoryAndDataConsistent)
{
    edit("a", 1);
    SetValue* b = edit("b", 2);
    Recorder rec(history);
    b->failUndo = true;
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_EQ(history.position(), 2);
    EXPECT_FALSE(history.isExecuting());
    EXPECT_EQ(doc.values["b"], 2);
    // The failed undo sends neither a data nor a position signal, but the batch is still closed
    // while the exception leaves.
    EXPECT_EQ(rec.take(), (Log { "begin", "end" }));
    // moving to the start stops at the failing command
    EXPECT_THROW(history.setPosition(0), std::runtime_error);
    EXPECT_EQ(history.position(), 2);
    b->failUndo = false;
    history.setPosition(0);
    EXPECT_EQ(doc.values, (std::map<std::string, int> { { "a", 0 }, { "b", 0 } }));
    b->failRedo = true;
    EXPECT_THROW(history.setPosition(2), std::runtime_error);
    // The redo of a succeeded and is kept; b failed, so the move from 0 to 2 ends at 1.
    EXPECT_EQ(history.position(), 1);
    EXPECT_EQ(doc.values["a"], 1);
    EXPECT_EQ(doc.values["b"], 0);
    b->failRedo = false;
    history.redo();
    EXPECT_EQ(history.position(), 2);
    EXPECT_EQ(doc.values["b"], 2);
}

TEST_F(HistoryTest, FailingMacroChildRollsTheMacroBack)
{
    history.beginMacro("Three");
    edit("a", 1);
    SetValue* b = edit("b", 2);
    edit("c", 3);
    history.endMacro();
    const auto applied = doc.values;
    b->failUndo = true;
    // The undo reverts c, then b throws; the macro must redo c, so that all three values equal
    // those taken before the call.
    EXPECT_THROW(history.undo(), std::runtime_error);
    EXPECT_EQ(doc.values, applied);
    EXPECT_EQ(history.position(), 1);
    b->failUndo = false;
    history.undo();
    b->failRedo = true;
    const auto undone = doc.values;
    // The opposite direction: a is redone, b throws, and a is undone again before the exception
    // reaches the history.
    EXPECT_THROW(history.redo(), std::runtime_error);
    EXPECT_EQ(doc.values, undone);
    EXPECT_EQ(history.position(), 0);
}

TEST_F(HistoryTest, ActionFailingHalfWayIsUndoneAsOneStep)
{
    edit("x", 5);
    // an edit that applies two changes and then fails; it ends its macro on the way out
    try {
        history.beginMacro("Paste");
        edit("a", 1);
        edit("b", 2);
        throw std::runtime_error("paste failed");
    } catch (const std::runtime_error&) {
        // Because the handler closes the macro, the two changes made before the failure form one
        // step, which the user can undo.
        history.endMacro();
    }
    EXPECT_FALSE(history.isMacroOpen());
    EXPECT_EQ(history.commandCount(), 2);
    history.undo();
    // One undo takes back both partial changes, while x, recorded before the macro, keeps its
    // value.
    EXPECT_EQ(doc.values, (std::map<std::string, int> { { "a", 0 }, { "b", 0 }, { "x", 5 } }));
}

TEST_F(HistoryTest, DestructionDeletesEverythingOnce)
{
    Doc d;
    {
        CommandHistory h;
        h.addCommand(SetValue::apply(d, "a", 1));
        h.addCommand(SetValue::apply(d, "b", 2));
        h.undo();
        h.beginMacro("Open");
        h.addCommand(SetValue::apply(d, "c", 3));
        h.beginMacro("Inner");
        // The scope ends with two macros still open. Inner is not yet a child of Open, so the
        // stack has to delete each of them.
        h.addCommand(SetValue::apply(d, "d", 4));
    }
    // Covers an applied command, an undone one, and one in each open macro.
    EXPECT_EQ(d.deleted, 4);
    {
        CommandHistory h;
        h.beginMacro("Drag");
        h.addCommand(SetValue::apply(d, "e", 5));
        h.endMacro();
        ASSERT_TRUE(h.openPriorUndoMacro());
    }
    // The reopened macro is known to both the command list and the stack, so one more deletion,
    // not two, shows that a single owner deleted it.
    EXPECT_EQ(d.deleted, 5);
}

TEST(CommandHistoryInstance, IsOneStrictHistory)
{
    CommandHistory& h = CommandHistory::instance();
    EXPECT_EQ(&h, &CommandHistory::instance());
    EXPECT_TRUE(h.isStrict());
    // A history created directly starts lenient; the strict mode is set by instance() alone.
    EXPECT_FALSE(CommandHistory().isStrict());
}

TEST(UndoHandler, BaseDefaults)
{
    // Leaves openPriorUndoMacro, position, setPosition and combineUndo to the base, so the calls
    // below reach the base versions.
    struct Minimal : UndoHandler
    {
        void addListener(UndoHandlerListener*) override { }
        void removeListener(UndoHandlerListener*) override { }
        bool clear() override { return true; }
        void undo() override { }
        void redo() override { }
        // Deletes what it is given, as the caller hands over ownership.
        void addCommand(Command* c) override { delete c; }
        MacroCommand* beginMacro(MacroCommand* m) override
        {
            delete m;
            return nullptr;
        }
        MacroCommand* beginMacro(const String&) override { return nullptr; }
        void endMacro(const String&) override { }
        void endMacro() override { }
        bool isMacroOpen() const override { return false; }
        bool isExecuting() const override { return false; }
        void discardRedo() override { }
    } handler;
    EXPECT_FALSE(handler.openPriorUndoMacro());
    EXPECT_EQ(handler.position(), 0);
    try {
        handler.setPosition(1);
        FAIL();
    } catch (const InternalException& e) {
        EXPECT_EQ(e.message(), "UndoHandler: Unsupported operation");
    }
    EXPECT_THROW(handler.combineUndo(0, "x"), InternalException);
}

} // namespace
