// Gateway-signal views: the seven column texts, the message texts of both ends, the icon, and the
// rows that change nothing.
#include "editor/viewdata/gateway_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The two signals mirror each other: N1 sends Speed in M1 to N2, and N2 sends Level in M2 to N1. A
// route of Speed is therefore complete only with N1 on the sending side and N2 on the receiving
// side.
constexpr char kRouteBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Level : 0|8@1+ (1,0) [0|255] "" N1
)";

class GatewaySignalViewTest : public testing::ViewFixture
{
protected:
    // The gateway list starts out empty, so the routes a test finds are those it made. The
    // database is opened before the document takes it over, because the pointer is empty after the
    // move.
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kRouteBody, "routes.dbc");
        testing::TestTableContent content;
        content.writable = true;
        content.gatewaySignals = std::vector<VGatewaySignal> {};
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    /// A route of the signal from the receiver's side to the sender's side of the one network.
    VGatewaySignalAd* Route(const std::string& signal, const std::string& sender, const std::string& receiver)
    {
        // The sender becomes the destination end and the receiver the source end: Route("Speed",
        // "N1", "N2") reads N2 as source node and N1 as destination node. The gateway is N1 in
        // each route, and both ends share one signal and one network. The names must exist in the
        // body, since the results are dereferenced below.
        VSignalAd* routed = db().FindSignal(signal);
        VNodeAd* tx = db().FindNode(sender);
        VNodeAd* rx = db().FindNode(receiver);
        VControlUnitAd* gateway = db().FindControlUnit("N1");
        VNetworkAd& network = *db().GetNetworkList().front();
        EXPECT_TRUE(routed && tx && rx && gateway);
        VGatewaySignalAd* route = nullptr;
        EXPECT_LT(document->CreateDataAd(*routed, network, *tx, *gateway, *routed, network, *rx, route, nullptr).Type(), 120);
        return route;
    }
};

TEST(GatewayMessageTextTest, NoMessageIsADash)
{
    EXPECT_EQ(GatewayMessageText({}), "-");
}

TEST_F(GatewaySignalViewTest, MessageTextsOfBothEnds)
{
    const std::vector<const VMessageAd*> two { db().FindMessage("M1"), db().FindMessage("M2") };
    EXPECT_EQ(GatewayMessageText({ two[0] }), "M1");
    // Two or more messages are not listed by name; the column shows one fixed text instead.
    EXPECT_EQ(GatewayMessageText(two), "<<multiple>>");

    VGatewaySignalAd* both = Route("Speed", "N1", "N2");
    ASSERT_NE(both, nullptr);
    VSgbViewGatewaySignal view(*both, *document, 30);
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 10);
    const std::string network = db().GetNetworkList().front()->GetName();
    // Source signal, message and network come first, then the gateway, then the same three for the
    // destination. The "N1" in the middle is the gateway, which here happens to be the sender too.
    EXPECT_EQ(texts, (VSgbTextList { "Speed", "M1", network, "N1", "Speed", "M1", network }));
    EXPECT_EQ(view.GetPropertyColumnCount(), 7);
    EXPECT_EQ(view.GetIconIndex(false), 14);
    EXPECT_EQ(view.GetIconIndex(true), 15);
    EXPECT_EQ(view.GetSrcNodeText(), "N2");
    EXPECT_EQ(view.GetDstNodeText(), "N1");

    // N2 neither sends Speed nor does N1 receive it.
    VGatewaySignalAd* neither = Route("Speed", "N2", "N1");
    ASSERT_NE(neither, nullptr);
    VSgbViewGatewaySignal other(*neither, *document, 30);
    EXPECT_EQ(other.GetDstMessageText(), "-");
    EXPECT_EQ(other.GetSrcMessageText(), "-");
    EXPECT_EQ(other.GetIconIndex(false), 12);
}

// A route shows the icon of a complete route only with a message at both ends: one sent by the
// destination node and one the source node receives the signal in.
TEST_F(GatewaySignalViewTest, TheRouteIconNeedsAMessageAtBothEnds)
{
    struct Case
    {
        const char* sender;
        const char* receiver;
        const char* destination;
        const char* source;
        int icon;
    };
    // The two ends are judged separately. With N1 at both ends the destination finds M1, which N1
    // sends, but the source shows a dash because N1 does not receive Speed. One missing end is
    // enough for icon 12, and the selected icon is one higher: 14 and 15, or 12 and 13.
    const Case cases[] = {
        { "N1", "N2", "M1", "M1", 14 },
        { "N1", "N1", "M1", "-", 12 },
        { "N2", "N2", "-", "M1", 12 },
        { "N2", "N1", "-", "-", 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + " to " + c.receiver);
        VGatewaySignalAd* route = Route("Speed", c.sender, c.receiver);
        ASSERT_NE(route, nullptr);
        VSgbViewGatewaySignal view(*route, *document, 30);
        EXPECT_EQ(view.GetDstMessageText(), c.destination);
        EXPECT_EQ(view.GetSrcMessageText(), c.source);
        EXPECT_EQ(view.GetIconIndex(false), c.icon);
        EXPECT_EQ(view.GetIconIndex(true), c.icon + 1);
    }
}

TEST_F(GatewaySignalViewTest, RowsChangeNothing)
{
    VGatewaySignalAd* route = Route("Speed", "N1", "N2");
    ASSERT_NE(route, nullptr);
    VSgbViewGatewaySignal view(*route, *document, 30);
    // Taken after the route has been made, so that making it does not count as a change by the
    // view.
    const std::size_t routes = db().GetGatewaySignalList().size();
    const std::size_t steps = UndoSteps();
    EXPECT_FALSE(view.CanEdit());
    EXPECT_FALSE(view.CanDelete());
    // Delete reports no error although nothing is deleted, so the result alone tells a caller
    // nothing. The row count and the undo steps are what show it.
    EXPECT_EQ(view.Delete(nullptr).Type(), 0);
    EXPECT_EQ(db().GetGatewaySignalList().size(), routes);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(view.CheckModifiable(0).Type(), 0);
    // The refusal comes when the text is set; CheckModifiable raised no objection to the same
    // column just before.
    EXPECT_EQ(view.SetColumnText(0, "x", nullptr).Type(), 282);
    EXPECT_FALSE(view.CanOpenView());
    VSgbColumnTitles titles;
    view.GetColumnTitles(titles, 10);
    ASSERT_EQ(titles.size(), 7u);
    EXPECT_EQ(titles[0].title, "Src. Signal");
    EXPECT_EQ(titles[6].title, "Destination Network");
    EXPECT_EQ(titles[6].width, 250);
    std::vector<std::string> dialog;
    // The dialog uses shorter headings than the list, "Src. Message" against "Source Message", so
    // the two sets are compared separately below.
    VSgbViewGatewaySignal::FillDialogHeaders(dialog);
    EXPECT_EQ(dialog.back(), "Dst. Network");
    // Each column stands over its text: both ends' signal, message and network around the gateway.
    const std::vector<std::string> listed { "Src. Signal", "Source Message", "Source Network", "Gateway", "Dst. Signal",
        "Destination Message", "Destination Network" };
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(titles[i].title, listed[i]);
    }
    EXPECT_EQ(dialog, (std::vector<std::string> { "Src. Signal", "Src. Message", "Src. Network", "Gateway", "Dst. Signal",
                          "Dst. Message", "Dst. Network" }));
}

TEST_F(GatewaySignalViewTest, VehicleRoutesShowTheirRecord)
{
    struct Case
    {
        const char* source;
        const char* destination;
        int icon;
    };
    for (const Case& c : { Case { "M1", "M2", 14 }, Case { "-", "M2", 12 }, Case { "M1", "-", 12 } }) {
        SCOPED_TRACE(std::string(c.source) + " " + c.destination);
        // The record is filled by hand. Of its texts, index 0 is the source network, 2 the source
        // message, 3 the gateway and 5 the destination message. The signal and the destination
        // network are read through their pointers. For the first case the row reads Speed, M1,
        // Src, GW, Speed, M2 and the network's name. A dash in either message gives icon 12.
        VSgbVehicleGatewaySignalRecord record;
        record.mSignalAd = db().FindSignal("Speed");
        record.destinationNetwork = db().GetNetworkList().front();
        record.texts[0] = "Src";
        record.texts[2] = c.source;
        record.texts[3] = "GW";
        record.texts[5] = c.destination;
        VSgbViewVehicleGatewaySignal view(record, *document, 30);
        EXPECT_EQ(view.GetIconIndex(false), c.icon);
        VSgbTextList texts;
        view.GetPropertyTexts(texts, 30);
        EXPECT_EQ(texts, (VSgbTextList { "Speed", c.source, "Src", "GW", "Speed", c.destination,
                             db().GetNetworkList().front()->GetName() }));
        EXPECT_EQ(view.Delete(nullptr).Type(), 0);
        // Deleting the row must not reach through the record to the signal it points to.
        EXPECT_NE(db().FindSignal("Speed"), nullptr);
        EXPECT_EQ(view.GetListMenuId(), 0);
        EXPECT_EQ(view.GetTreeMenuId(), 0);
    }
    VSgbVehicleGatewaySignalRecord foreign;
    foreign.mSignalAd = db().FindSignal("Level");
    VSgbVehicleGatewaySignalRecord own;
    own.mSignalAd = db().FindSignal("Speed");
    VSgbViewVehicleGatewaySignal view(own, *document, 30);
    // A view stays with the signal it was made for: a record of Level is refused by a view of
    // Speed with an assertion exception.
    EXPECT_THROW(view.SetRecord(foreign), VSgbAssertException);
}

} // namespace
} // namespace editor
