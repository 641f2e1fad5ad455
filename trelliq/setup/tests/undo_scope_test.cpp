// Undo scopes: suspension, nesting, joining an open macro, cancel, scopes without a handler,
// unknown modes and moves, and the handler that refuses all editing.
#include "trelliq/setup/setup_undo_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/tests/setup_fixtures.h"
#include "vork/base/format.h"
#include "vork/undo/command.h"

namespace {

using setuptest::addNamed;
using setuptest::Document;
using setuptest::UpdateRecorder;

std::string utf8(const vork::String& s)
{
    return vork::toUtf8(s);
}

using UndoScopes = setuptest::OneItemUndo;

// A scope given a command of its own records the changes as one undo step, never as fixes.
TEST_F(UndoScopes, AScopeWithItsOwnCommandIsAStepNotAFix)
{
    const int before = doc.history.commandCount();
    {
        SetupUndoScope scope(setup(), new vork::MacroCommand());
        // State 1 means the scope records a step of its own. In these tests 0 stands for a scope
        // with nothing open, and 2 for one opened by a mode, whose changes may count as fixes.
        EXPECT_EQ(scope.state(), 1);
        item->insertUtf16(VID_NAME, vork::String("renamed"));
    }
    EXPECT_EQ(doc.history.commandCount(), before + 1);
    EXPECT_FALSE(setup().isFixed());
    EXPECT_EQ(utf8(item->name()), "renamed");
    doc.history.undo();
    EXPECT_EQ(utf8(item->name()), "item");
}

TEST_F(UndoScopes, NothingOpensWhileRecordingIsSuspended)
{
    // Suspended recording is reported like a running undo, so code that asks isUndoExecuting
    // treats both alike.
    setup().suspendUndo();
    EXPECT_TRUE(setup().isUndoExecuting());
    {
        SetupUndoScope scope(setup(), vork::String("quiet"));
        // The scope opens neither a macro nor an update bracket. The write inside it still takes
        // effect but leaves no step behind.
        EXPECT_EQ(scope.state(), 0);
        EXPECT_FALSE(doc.history.isMacroOpen());
        EXPECT_FALSE(setup().isInInsert());
        write(5);
    }
    setup().resumeUndo();
    EXPECT_FALSE(setup().isUndoExecuting());
    EXPECT_EQ(value(), 5);
    EXPECT_EQ(doc.history.commandCount(), 1); // only "Add item"
}

TEST_F(UndoScopes, NestedScopesGiveNestedMacros)
{
    {
        SetupUndoScope outer(setup(), vork::String("Outer"));
        write(1);
        {
            SetupUndoScope inner(setup(), vork::String("Inner"));
            // The history reports the innermost open macro, and the outer one again once the inner
            // scope has closed.
            EXPECT_EQ(utf8(doc.history.openMacro()->ownDescription()), "Inner");
            write(2);
        }
        EXPECT_EQ(utf8(doc.history.openMacro()->ownDescription()), "Outer");
    }
    ASSERT_EQ(doc.history.commandCount(), 2);
    EXPECT_EQ(stepText(2), "Outer");
    auto* outer = dynamic_cast<vork::MacroCommand*>(doc.history.command(1));
    ASSERT_TRUE(outer);
    // The first child is the write of 1, the second the whole inner macro. One undo of the outer
    // step therefore takes the value from 2 back to 0.
    ASSERT_EQ(outer->children().size(), 2u);
    auto* inner = dynamic_cast<vork::MacroCommand*>(outer->children()[1]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(utf8(inner->ownDescription()), "Inner");
    doc.history.undo();
    EXPECT_EQ(value(), 0);
}

TEST_F(UndoScopes, BeginInsideAnOpenMacroJoinsIt)
{
    {
        SetupUndoScope outer(setup(), vork::String("Outer"));
        SetupUndoScope grouping(setup(), SetupUndoScope::Grouping);
        // Unlike a scope with a text, a grouping scope opens no nested macro when one is already
        // open. Its state stays 0, its end closes nothing, and the write becomes part of "Outer".
        grouping.begin();
        EXPECT_EQ(grouping.state(), 0);
        write(3);
        grouping.end();
    }
    EXPECT_EQ(doc.history.commandCount(), 2);
    EXPECT_FALSE(setup().isFixed());
}

TEST_F(UndoScopes, CancelUndoesAndDropsTheScopesSteps)
{
    // The one step so far is the adding of the item, and cancel must stop there.
    const int index = setup().undoIndex();
    ASSERT_EQ(index, 1);
    {
        SetupUndoScope scope(setup(), vork::String("three"));
        write(1);
        item->insertUtf16(VID_NAME, vork::String("renamed"));
        item->appendChild(TID_GAUGE);
        // Cancel undoes the three changes and also drops them, so there is nothing to redo. State
        // 0 afterwards means that leaving the block closes nothing a second time.
        scope.cancel();
        EXPECT_EQ(scope.state(), 0);
    }
    EXPECT_EQ(setup().undoIndex(), index);
    EXPECT_EQ(doc.history.commandCount(), index);
    EXPECT_FALSE(doc.history.canRedo());
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(utf8(item->name()), "item");
    EXPECT_EQ(item->childCount(TID_GAUGE), 0);
    EXPECT_EQ(setuptest::treeMismatch(*setup().rootItem()), "");
}

TEST_F(UndoScopes, WithoutHandlerChangesAreStillBracketed)
{
    setup().setUndoHandler(nullptr);
    // Without a handler there is no position in a history, which is reported as -1.
    EXPECT_EQ(setup().undoIndex(), -1);
    UpdateRecorder listener;
    setup().addSetupListener(&listener);
    {
        SetupUndoScope scope(setup(), vork::String("loose"));
        EXPECT_TRUE(setup().isInInsert());
        write(9);
    }
    // The write has a bracket of its own inside the scope's. The inner one ends with 0 and only
    // the outermost with 1, so a listener can wait for the 1 before it refreshes.
    EXPECT_EQ(listener.calls, (std::vector<std::string> { "begin", "begin", "end:0", "end:1" }));
    EXPECT_EQ(value(), 9);
    // The listener lives on the stack of this test and must be taken off the setup before it goes.
    setup().removeSetupListener(&listener);
    setup().setUndoHandler(&doc.history);
}

TEST_F(UndoScopes, UnknownModeAndMoves)
{
    try {
        // The mode is neither Immediate nor Grouping and is refused in the constructor.
        SetupUndoScope scope(setup(), 2);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(utf8(e.message()), "Unrecognised SetupUndoScope mode");
    }
    {
        SetupUndoScope first(setup(), vork::String("moved"));
        // The move hands the open macro over. The source drops to state 0, so only the second
        // scope closes the macro when the block ends.
        SetupUndoScope second(std::move(first));
        EXPECT_EQ(first.state(), 0);
        EXPECT_EQ(second.state(), 1);
        write(4);
    }
    EXPECT_FALSE(doc.history.isMacroOpen());
    EXPECT_EQ(stepText(2), "moved");
}

/// Throws once from the end of the next bracket it is told of.
struct FailingListener : SetupUpdateListener
{
    void beginUpdate() override { }
    void endUpdate(bool) override
    {
        if (armed) {
            // Disarmed before the throw, so brackets that end during the clean-up do not throw
            // again.
            armed = false;
            throw std::runtime_error("listener failed");
        }
    }
    bool armed = true;
};

// A failure while the scope closes reaches its caller; while another exception is on its way the
// scope closes quietly and that exception goes on.
// An immediate scope opens its own macro at once, a grouping one at begin(); either, opened by
// itself on a new setup's empty history, takes its changes as fixes, and the history starts again.
// A scope that changed nothing leaves the history as it was.
TEST(LazyUndoScopes, ModesOpenAtOnceOrAtBeginAndTheirChangesAreFixes)
{
    for (int mode : { int(SetupUndoScope::Immediate), int(SetupUndoScope::Grouping) }) {
        SCOPED_TRACE(mode == SetupUndoScope::Immediate ? "immediate" : "grouping");
        // Each mode gets a new document, because the changes count as fixes here only on an empty
        // history.
        Document fresh;
        SetupItemPtr top = fresh.setup->setupItem();
        {
            SetupUndoScope scope(*fresh.setup, mode);
            // The immediate scope is open already, the grouping one waits. Calling begin on the
            // open scope does no harm: it stays at 2.
            EXPECT_EQ(scope.state(), mode == SetupUndoScope::Immediate ? 2 : 0);
            scope.begin();
            EXPECT_EQ(scope.state(), 2);
            top->insertUtf16(VID_NAME, vork::String("repaired"));
        }
        // The new name stays in the setup although its command is gone from the history; isFixed
        // is what remains to tell of the change.
        EXPECT_EQ(fresh.history.commandCount(), 0);
        EXPECT_TRUE(fresh.setup->isFixed());
        EXPECT_EQ(utf8(top->name()), "repaired");
    }
}

TEST_F(UndoScopes, AnImmediateScopeThatChangesNothingKeepsTheHistory)
{
    const int before = doc.history.commandCount();
    ASSERT_GT(before, 0);
    {
        // The history already holds a step here. The scope opens with state 2, but as nothing
        // changes the step survives and the setup is not marked as fixed.
        SetupUndoScope scope(setup(), SetupUndoScope::Immediate);
        EXPECT_EQ(scope.state(), 2);
    }
    EXPECT_EQ(doc.history.commandCount(), before);
    EXPECT_FALSE(setup().isFixed());
}

TEST_F(UndoScopes, AFailureAtTheCloseReachesTheCaller)
{
    FailingListener listener;
    setup().addSetupListener(&listener);
    // The exception leaves the scope's destructor at the closing brace. That works only with a
    // destructor that is allowed to throw; otherwise the program would terminate.
    EXPECT_THROW(
        {
            SetupUndoScope scope(setup(), vork::String("edit"));
            write(3);
        },
        std::runtime_error);
    // The failure does not take the write back, but the macro has to be closed all the same, or
    // later steps would land inside it.
    EXPECT_EQ(value(), 3);
    EXPECT_FALSE(doc.history.isMacroOpen());
    // The listener disarmed itself with its first throw.
    listener.armed = true;
    try {
        SetupUndoScope scope(setup(), vork::String("edit"));
        write(4);
        // The scope now closes while this exception unwinds the stack. A second one leaving the
        // destructor would end the program, so the listener's failure must be kept inside.
        throw std::logic_error("first");
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
    EXPECT_FALSE(doc.history.isMacroOpen());
    setup().removeSetupListener(&listener);
}

TEST(EditingGuard, RefusesAndDeletes)
{
    DisallowEditingUndoHandler& guard = DisallowEditingUndoHandler::instance();
    EXPECT_EQ(&guard, &DisallowEditingUndoHandler::instance());
    // Counts its live objects through a pointer to the test's counter, which shows whether the
    // guard deletes what it refuses.
    struct Counted : vork::Command
    {
        int* alive;
        explicit Counted(int* a)
            : alive(a)
        {
            ++*alive;
        }
        ~Counted() override { --*alive; }
        void redo() override { }
        void undo() override { }
        void description(vork::String&, int, int) const override { }
    };
    int alive = 0;
    EXPECT_THROW(guard.addCommand(new Counted(&alive)), EditingNotAllowedError);
    // The refused command was deleted before the exception arrived here, so the caller must not
    // delete it again.
    EXPECT_EQ(alive, 0);
    EXPECT_THROW(guard.beginMacro(new vork::MacroCommand()), EditingNotAllowedError);
    EXPECT_THROW(guard.beginMacro(vork::String("x")), EditingNotAllowedError);
    EXPECT_THROW(guard.endMacro(), EditingNotAllowedError);
    EXPECT_THROW(guard.endMacro(vork::String("x")), EditingNotAllowedError);
    // Calls that change nothing are answered as by an empty history: clearing succeeds, no macro
    // is open and the position is 0.
    EXPECT_TRUE(guard.clear());
    EXPECT_FALSE(guard.isMacroOpen());
    EXPECT_FALSE(guard.isExecuting());
    EXPECT_FALSE(guard.openPriorUndoMacro());
    EXPECT_EQ(guard.position(), 0);
    EXPECT_THROW(guard.setPosition(1), vork::Exception);
    EXPECT_THROW(guard.combineUndo(0, vork::String()), vork::Exception);
    try {
        guard.addCommand(nullptr);
    } catch (const EditingNotAllowedError& e) {
        EXPECT_EQ(utf8(e.message()), "Editing of this object is not allowed");
    }
}

} // namespace
