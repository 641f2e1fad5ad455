// The document's undo operations: the fixes a lazily begun scope accepts, the refusals while undo
// runs, reopening the prior macro, revert and combine, the adjust-value macro, and the automatic
// fixes of an opened setup.
#include "trelliq/setup/setup_undo_scope.h"

#include <gtest/gtest.h>

#include "trelliq/setup/tests/document_helpers.h"
#include "trelliq/setup/tests/setup_fixtures.h"
#include "testing/testsupport.h"
#include "vork/base/format.h"
#include "vork/undo/command.h"

namespace {

using setuptest::addNamed;
using setuptest::Document;
using setuptest::UpdateRecorder;

std::string U(const vork::String& s)
{
    return vork::toUtf8(s);
}

using UndoScopes = setuptest::OneItemUndo;

TEST_F(UndoScopes, LazilyBegunScopeAcceptsItsChangesAsFixes)
{
    Document fresh;
    SetupItemPtr top = fresh.setup->setupItem();
    {
        SetupUndoScope scope(*fresh.setup, SetupUndoScope::Grouping);
        EXPECT_EQ(scope.state(), 0);
        scope.begin();
        EXPECT_EQ(scope.state(), 2);
        top->insertUtf16(VID_NAME, vork::String("repaired"));
    }
    EXPECT_EQ(fresh.history.commandCount(), 0); // the history starts again after the fixes
    EXPECT_TRUE(fresh.setup->isFixed());
    EXPECT_EQ(U(top->name()), "repaired");
    EXPECT_EQ(U(fresh.history.initialStateText()), "Original State"); // a new setup shows no fixes

    // a scope whose macro changed nothing accepts nothing
    {
        SetupUndoScope scope(*fresh.setup, SetupUndoScope::Immediate);
        EXPECT_EQ(scope.state(), 2);
    }
    EXPECT_EQ(fresh.history.commandCount(), 0);
}

TEST_F(UndoScopes, RefusalsWhileUndoExecutes)
{
    setup().suspendUndo();
    EXPECT_EQ(
        [&] {
            try {
                setup().beginUndoMacro(vork::String("x"));
            } catch (const vork::InternalException& e) {
                return U(e.message());
            }
            return std::string("<none>");
        }(),
        "Undo is currently executing commands - cannot begin an undo macro");
    EXPECT_FALSE(setup().isInInsert());
    EXPECT_THROW(setup().beginUndoMacroCommand(new vork::MacroCommand()), vork::InternalException);
    EXPECT_THROW(setup().openPriorUndoMacro(), vork::InternalException);
    setup().resumeUndo();

    setup().beginUndoMacro(vork::String("x"));
    setup().suspendUndo();
    try {
        setup().endUndoMacro();
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(U(e.message()), "Undo is currently executing commands - cannot end an undo macro");
    }
    EXPECT_FALSE(setup().isInInsert()); // the bracket closed before the refusal
    setup().resumeUndo();
    doc.history.endMacro();
}

// Changes made while undo is suspended are recorded by no step, also between nested suspensions;
// once the last suspension ends, a change is an undo step again.
TEST_F(UndoScopes, RecordingComesBackWhenTheLastSuspensionEnds)
{
    const int steps = doc.history.commandCount();
    setup().suspendUndo();
    write(1);
    setup().resumeUndo();
    EXPECT_FALSE(setup().isUndoExecuting());
    {
        SetupUndoScope scope(setup(), vork::String("after one"));
        write(2);
    }
    ASSERT_EQ(doc.history.commandCount(), steps + 1);

    setup().suspendUndo();
    setup().suspendUndo();
    setup().resumeUndo();
    EXPECT_TRUE(setup().isUndoExecuting());
    write(3);
    setup().resumeUndo();
    EXPECT_EQ(doc.history.commandCount(), steps + 1);
    {
        SetupUndoScope scope(setup(), vork::String("after two"));
        write(4);
    }
    EXPECT_EQ(doc.history.commandCount(), steps + 2);
    doc.history.undo();
    EXPECT_EQ(value(), 3) << "the suspended write is no part of the step";
    doc.history.undo();
    EXPECT_EQ(value(), 1);
}

TEST_F(UndoScopes, PriorMacroRevertAndCombine)
{
    {
        SetupUndoScope scope(setup(), vork::String("A"));
        write(1);
    }
    ASSERT_TRUE(setup().openPriorUndoMacro());
    EXPECT_TRUE(setup().isInInsert());
    write(2);
    setup().endUndoMacro();
    EXPECT_EQ(doc.history.commandCount(), 2);
    doc.history.undo();
    EXPECT_EQ(value(), 0);
    doc.history.redo();

    for (std::uint16_t v : { 3, 4 }) {
        SetupUndoScope scope(setup(), vork::String("B"));
        write(v);
    }
    setup().combineUndo(1, vork::String("All"));
    EXPECT_EQ(doc.history.commandCount(), 2);
    EXPECT_EQ(stepText(2), "All");
    setup().revertToUndoIndex(1);
    EXPECT_EQ(doc.history.commandCount(), 1);
    EXPECT_EQ(value(), 0);
    setup().revertToUndoIndex(-1); // ignored
    EXPECT_EQ(doc.history.commandCount(), 1);

    // from the very start: every step becomes one, and reverting to the start takes it all back
    for (std::uint16_t v : { 5, 6 }) {
        SetupUndoScope scope(setup(), vork::String("C"));
        write(v);
    }
    setup().combineUndo(-1, vork::String("ignored"));
    EXPECT_EQ(doc.history.commandCount(), 3);
    EXPECT_NO_THROW(setup().combineUndo(doc.history.position(), vork::String("nothing after it"))); // ignored
    EXPECT_EQ(doc.history.commandCount(), 3);
    EXPECT_EQ(stepText(3), "C");
    setup().combineUndo(0, vork::String("Everything"));
    EXPECT_EQ(doc.history.commandCount(), 1);
    EXPECT_EQ(stepText(1), "Everything");
    EXPECT_EQ(value(), 6);
    setup().revertToUndoIndex(0);
    EXPECT_EQ(doc.history.commandCount(), 0);
    EXPECT_EQ(value(), 0);
}

// Reverting to where the history stands changes nothing: the steps that can be redone stay.
TEST_F(UndoScopes, RevertingToTheCurrentStepKeepsTheRedoSteps)
{
    for (std::uint16_t v : { 1, 2 }) {
        SetupUndoScope scope(setup(), vork::String("step"));
        write(v);
    }
    doc.history.undo();
    ASSERT_TRUE(doc.history.canRedo());
    const int position = setup().undoIndex();
    const int steps = doc.history.commandCount();
    setup().revertToUndoIndex(position);
    EXPECT_EQ(setup().undoIndex(), position);
    EXPECT_TRUE(doc.history.canRedo());
    EXPECT_EQ(doc.history.commandCount(), steps);
    doc.history.redo();
    EXPECT_EQ(value(), 2);
}

// Without an undo handler the position is -1, and a revert to any position does nothing.
TEST_F(UndoScopes, WithoutAHandlerThePositionIsMinusOne)
{
    {
        SetupUndoScope scope(setup(), vork::String("step"));
        write(1);
    }
    EXPECT_GE(setup().undoIndex(), 1);
    setup().setUndoHandler(nullptr);
    EXPECT_EQ(setup().undoIndex(), -1);
    setup().revertToUndoIndex(0);
    EXPECT_EQ(value(), 1);
    setup().setUndoHandler(&doc.history);
    EXPECT_GE(setup().undoIndex(), 1);
}

TEST_F(UndoScopes, AdjustValueIsNamedAfterItsFirstCommand)
{
    setup().beginAdjustValue();
    write(1);
    write(2);
    write(3);
    setup().endAdjustValue();
    ASSERT_EQ(doc.history.commandCount(), 2);
    EXPECT_EQ(stepText(2), "Set Value (" + std::to_string(VID_IDNUM) + ")");
    doc.history.undo();
    EXPECT_EQ(value(), 0);

    setup().beginAdjustValue();
    setup().endAdjustValue();
    EXPECT_EQ(doc.history.position(), 1); // an empty adjustment is no step
    EXPECT_TRUE(doc.history.canRedo());
}

TEST_F(UndoScopes, AutomaticFixesAreShownForAnOpenedSetup)
{
    const auto path = qor::testing::scratchFolder() / "fix.qorvx7";
    ASSERT_TRUE(setup().saveCopyTo(vork::String::fromUtf8(path.string().data(), path.string().size())));
    auto opened
        = SetupModel::openForEditing(vork::String::fromUtf8(path.string().data(), path.string().size()));
    vork::CommandHistory history;
    opened->setUndoHandler(&history);
    {
        SetupUndoScope scope(*opened, SetupUndoScope::Immediate);
        opened->setupItem()->insertUtf16(VID_NAME, vork::String("repaired"));
    }
    EXPECT_TRUE(opened->isFixed());
    EXPECT_EQ(history.commandCount(), 0);
    EXPECT_EQ(U(history.initialStateText()), "Automatic Fixes Applied");
    opened->setUndoHandler(nullptr);
}

// A lazily begun scope after other steps of an opened setup is not its load's fixes: the history
// starts again but its start is not called fixed.
TEST_F(UndoScopes, ALazyScopeAfterOtherStepsIsNotShownAsFixes)
{
    const auto path = qor::testing::scratchFolder() / "later.qorvx7";
    ASSERT_TRUE(setup().saveCopyTo(vork::String::fromUtf8(path.string().data(), path.string().size())));
    auto opened
        = SetupModel::openForEditing(vork::String::fromUtf8(path.string().data(), path.string().size()));
    vork::CommandHistory history;
    opened->setUndoHandler(&history);
    {
        SetupUndoScope scope(*opened, vork::String("edit"));
        opened->setupItem()->insertUtf16(VID_NAME, vork::String("first"));
    }
    ASSERT_EQ(history.commandCount(), 1);
    {
        SetupUndoScope scope(*opened, SetupUndoScope::Grouping);
        scope.begin();
        opened->setupItem()->insertUtf16(VID_NAME, vork::String("second"));
    }
    EXPECT_FALSE(opened->isFixed());
    EXPECT_EQ(U(history.initialStateText()), "Original State");
    opened->setUndoHandler(nullptr);
}

} // namespace
