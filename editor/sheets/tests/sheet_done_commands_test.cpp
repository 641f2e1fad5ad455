// The done commands of an object sheet: one registered list, and a cancelled creation undone.
#include "editor/sheets/sheet_done_commands.h"

#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"

#include "platform/ui/scripted_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {

namespace {

// Writes its undo and its own destruction into a log the test keeps, so the test can compare both
// events and their order after the command is gone.
class LoggedCommand : public VSgbDocumentCommand
{
public:
    LoggedCommand(VSgbDatabaseDocument& document, VSgbCommandManager& manager, std::vector<std::string>& log,
        int undoCode)
        : VSgbDocumentCommand(document, manager)
        , mLog(log)
        , mUndoCode(undoCode)
    {
    }
    ~LoggedCommand() noexcept(false) override { mLog.push_back("deleted"); }
    VValidationResultSet Undo() override
    {
        // Logged before the result is returned, so the entry appears whether the given code stands
        // for success or failure.
        mLog.push_back("undone");
        return VValidationResultSet(VValidationResult(mUndoCode));
    }

private:
    // A reference into the fixture: the log has to outlive each command, because the destructor
    // still writes to it.
    std::vector<std::string>& mLog;
    int mUndoCode;
};

class SheetCommandsTest : public testing::Test
{
protected:
    static constexpr int kUndoFailure = VValidationResult::UserError_EmptyStringNotAllowed;

    // A creation list of one command, as the owner of a new object's sheet hands it in.
    VSgbDoneCommands* creation(int undoCode = VValidationResult::Info_Ok)
    {
        // The test deletes neither the list nor its command. In the cancelled cases the "deleted"
        // entry in the log shows that the command went with the list.
        auto* list = new VSgbDoneCommands(manager);
        list->AddCommand(*new LoggedCommand(document, manager, log, undoCode));
        return list;
    }

    // Members are destroyed in reverse order, so the manager goes first, while the document its
    // commands refer to still exists.
    VSgbDatabaseDocument document { std::make_unique<VSgbDatabase>() };
    // before the manager: the commands it deletes at the end write into the log
    std::vector<std::string> log;
    VSgbCommandManager manager { 100 };
    // Collects the message boxes, so a test can count them without a window.
    platform::ui::ScriptedUi ui;
};

TEST_F(SheetCommandsTest, WithoutHandedInCommandsOneNewListIsRegisteredOnce)
{
    {
        VSgbSheetDoneCommands commands(document, nullptr, manager);
        EXPECT_FALSE(commands.HasPendingCommands());
        // Building the object registers nothing. The list comes into being with the first
        // GetDoneCommands, and the second call returns the same one.
        EXPECT_EQ(manager.Size(), 0u);
        VSgbDoneCommands& first = commands.GetDoneCommands();
        VSgbDoneCommands& second = commands.GetDoneCommands();
        EXPECT_EQ(&first, &second);
        ASSERT_EQ(manager.Size(), 1u);
        EXPECT_EQ(manager.GetCommands().front(), &first);
        EXPECT_EQ(first.Size(), 0u);
    }
    EXPECT_EQ(manager.Size(), 1u); // the manager owns it
    EXPECT_TRUE(log.empty());
}

TEST_F(SheetCommandsTest, ASheetThatNeverAsksCreatesNothing)
{
    { VSgbSheetDoneCommands commands(document, nullptr, manager); }
    EXPECT_EQ(manager.Size(), 0u);
}

TEST_F(SheetCommandsTest, TakenCreationCommandsStayRegistered)
{
    VSgbDoneCommands* handedIn = creation();
    {
        VSgbSheetDoneCommands commands(document, handedIn, manager);
        // A handed-in list is pending until GetDoneCommands takes it. Taking it clears the state,
        // so the destructor at the end of the block leaves the creation alone.
        EXPECT_TRUE(commands.HasPendingCommands());
        EXPECT_EQ(&commands.GetDoneCommands(), handedIn);
        EXPECT_EQ(&commands.GetDoneCommands(), handedIn);
        EXPECT_FALSE(commands.HasPendingCommands());
        EXPECT_EQ(manager.Size(), 1u);
    }
    EXPECT_TRUE(log.empty()); // neither undone nor deleted
    ASSERT_EQ(manager.Size(), 1u);
    EXPECT_EQ(manager.GetCommands().front(), handedIn);
}

TEST_F(SheetCommandsTest, ACancelledSheetUndoesTheCreationAndShowsTheResult)
{
    {
        // The block ends without GetDoneCommands being called, which counts as a cancel: the
        // destructor undoes the creation, deletes the list and shows the undo's result.
        VSgbSheetDoneCommands commands(document, creation(kUndoFailure), manager);
    }
    // The order matters: the undo has to run while the command still exists.
    EXPECT_EQ(log, (std::vector<std::string> { "undone", "deleted" }));
    EXPECT_EQ(manager.Size(), 0u);
    EXPECT_EQ(ui.boxes().size(), 1u);
    // the document passes its updates on at once again
    EXPECT_TRUE(document.EnableImmediateUpdates(true));
}

TEST_F(SheetCommandsTest, ACancelledCreationThatUndoesCleanlyShowsNothing)
{
    { VSgbSheetDoneCommands commands(document, creation(), manager); }
    // The log is the same as after a failing undo, so the list is removed whatever code the undo
    // returns.
    EXPECT_EQ(log, (std::vector<std::string> { "undone", "deleted" }));
    EXPECT_TRUE(ui.boxes().empty());
}

// The undo's result is shown from code 5 up.
TEST_F(SheetCommandsTest, TheUndoResultOfACancelledCreationIsShownFromCodeFive)
{
    const struct
    {
        int code;
        bool shown;
    } cases[] = { { 4, false }, { 5, true }, { 6, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The boxes of all three cases pile up in the one fixture, so each case counts only its
        // own: 0 are added for code 4, then 1 each for 5 and 6.
        const std::size_t before = ui.boxes().size();
        { VSgbSheetDoneCommands commands(document, creation(c.code), manager); }
        EXPECT_EQ(ui.boxes().size() - before, c.shown ? 1u : 0u);
    }
}

} // namespace

} // namespace editor
