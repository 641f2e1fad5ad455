// The sheet openers the windows install: a view runs the one of its own class, else the first one
// installed for a class it derives from; none installed opens nothing.
#include "editor/viewdata/sheet_openers.h"

#include "editor/commands/command.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

/// A list row of a network: a view of that kind.
class NetworkRow : public VSgbViewNetwork
{
public:
    using VSgbViewNetwork::VSgbViewNetwork;
};

class SheetOpenerTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody("BU_: N1\n", "openers.dbc");
    }
    void TearDown() override
    {
        SetSheetOpener<VSgbViewNetwork>(nullptr);
        SetSheetOpener<NetworkRow>(nullptr);
        ViewFixture::TearDown();
    }
    VNetworkAd& Network() { return *db().GetFirstNetwork(); }
    std::vector<std::string> calls;
};

TEST_F(SheetOpenerTest, AViewRunsTheOpenerOfItsClassOrOfAClassItDerivesFrom)
{
    VSgbViewNetwork view(Network(), *document, 30);
    NetworkRow row(Network(), *document, 30);
    view.EditProperties();
    EXPECT_TRUE(calls.empty()) << "nothing installed: nothing opens";

    SetSheetOpener<VSgbViewNetwork>([this](VSgbViewNetwork&, VSgbDoneCommands* handedIn, bool viewOnly) {
        calls.push_back(std::string("network") + (handedIn ? " new" : "") + (viewOnly ? " view" : ""));
    });
    view.EditProperties();
    row.EditProperties();
    VSgbDoneCommands done(TheCommandManager());
    view.EditNewObject(done);
    view.ShowPropertySheet();
    EXPECT_EQ(calls, (std::vector<std::string> { "network", "network", "network new", "network view" }));

    calls.clear();
    SetSheetOpener<NetworkRow>([this](NetworkRow&, VSgbDoneCommands*, bool) { calls.push_back("row"); });
    row.EditProperties();
    view.EditProperties();
    EXPECT_EQ(calls, (std::vector<std::string> { "row", "network" })) << "the exact class wins";

    calls.clear();
    SetSheetOpener<VSgbViewNetwork>(nullptr);
    view.EditProperties();
    row.EditProperties();
    EXPECT_EQ(calls, (std::vector<std::string> { "row" }));
}

/// A command that only counts the undo runs and deletions of itself.
class CountedCommand : public VSgbCommand
{
public:
    CountedCommand(int& undone, int& deleted)
        : VSgbCommand(TheCommandManager())
        , mUndone(undone)
        , mDeleted(deleted)
    {
    }
    ~CountedCommand() override { ++mDeleted; }
    VValidationResultSet Undo() override
    {
        ++mUndone;
        return VValidationResultSet();
    }
    bool RefersTo(const VSgbDocument&) const override { return false; }

private:
    int& mUndone;
    int& mDeleted;
};

// A created object's sheet takes the creation's list over: registered once when the sheet applies,
// undone and deleted when it is cancelled; without a sheet the creation is one undo step of its own.
TEST_F(SheetOpenerTest, ACreatedObjectsSheetTakesTheCreationOver)
{
    enum class Sheet { None, Applies, Cancels };
    struct Case
    {
        const char* name;
        Sheet sheet;
        bool withCommand;
        std::size_t steps;
        int undone;
        int deleted;
    };
    const Case cases[] = {
        { "applied: one step", Sheet::Applies, true, 1, 0, 0 },
        { "cancelled: taken back", Sheet::Cancels, true, 0, 1, 1 },
        { "no sheet: one step", Sheet::None, true, 1, 0, 0 },
        { "no sheet, nothing made: no step", Sheet::None, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (TheCommandManager().CanUndo())
            TheCommandManager().Undo();
        if (c.sheet != Sheet::None)
            SetSheetOpener<VSgbViewNetwork>([&c](VSgbViewNetwork&, VSgbDoneCommands* handedIn, bool) {
                ASSERT_NE(handedIn, nullptr);
                if (c.sheet == Sheet::Applies) {
                    handedIn->RegisterWithManager();
                } else {
                    handedIn->Undo();
                    delete handedIn;
                }
            });
        else
            SetSheetOpener<VSgbViewNetwork>(nullptr);
        int undone = 0;
        int deleted = 0;
        auto creation = std::make_unique<VSgbDoneCommands>(TheCommandManager());
        if (c.withCommand)
            creation->AddCommand(*new CountedCommand(undone, deleted));
        VSgbViewNetwork view(Network(), *document, 30);
        EditCreatedObject(view, std::move(creation));
        EXPECT_EQ(TheCommandManager().Size(), c.steps);
        EXPECT_EQ(undone, c.undone);
        EXPECT_EQ(deleted, c.deleted);
        while (TheCommandManager().CanUndo())
            TheCommandManager().Undo();
    }
}

} // namespace
} // namespace editor
