// The sheet openers the windows install: a view runs the one of its own class, else the first one
// installed for a class it derives from; none installed opens nothing.
#include "editor/viewdata/sheet_openers.h"

#include "editor/viewdata/network_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace editor
