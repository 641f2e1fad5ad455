// Node/transmitted-message rows: message texts with the relation's transmission, what may change, and
// the delete that tells the plug-ins first and removes only the relation.
#include "editor/viewdata/node_tx_msg_view.h"

#include "editor/adapters/node_ad.h"
#include "editor/viewdata/node_views.h"
#include "editor/adapters/plugin_events.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/shell/settings.h"
#include "editor/adapters/sigbase_automation.h"
#include "editor/viewdata/node_relation_data.h"
#include "editor/viewdata/view_data_templates.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kTxMsgBody[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 300 M2: 4 N2
)";

class NodeTxMsgViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kTxMsgBody, "txmsg.dbc");
        mFormat = GetNumberFormat();
        ASSERT_TRUE(db().HasNodeTxMsgTable());
        relation = db().FindRelationByIds(*db().FindNode("N1"), *db().FindMessage("M1"));
        ASSERT_NE(relation, nullptr);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }

    VNodeTxMsgAd* relation = nullptr;
    int mFormat = 0;
};

TEST_F(NodeTxMsgViewTest, ReadsAsAMessageRow)
{
    SetNumberFormat(2);
    VSgbViewNodeTxMsg view(*relation, *document, 30);
    EXPECT_EQ(view.GetCaption(), "M1");
    EXPECT_EQ(view.GetDescription(), "Node - Tx Message: M1 [N1]");
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "M1");
    EXPECT_EQ(texts[1], "0x123");
    EXPECT_EQ(texts[3], "8");
    EXPECT_EQ(texts[6], "N1");
    EXPECT_EQ(view.GetIconIndex(false), 10);
    EXPECT_EQ(view.GetTreeMenuId(), 240);
    EXPECT_EQ(view.CheckModifiable(0).Type(), 205);
    EXPECT_EQ(view.CheckModifiable(3).Type(), 0);
    struct Case
    {
        int listKind;
        int columns;
    };
    for (const Case& c : { Case { 5, 2 }, Case { 10, 4 }, Case { 15, 4 }, Case { 20, 7 }, Case { 25, 7 }, Case { 30, 8 } }) {
        SCOPED_TRACE(c.listKind);
        VSgbViewNodeTxMsg atKind(*relation, *document, c.listKind);
        EXPECT_EQ(atKind.GetPropertyColumnCount(), c.columns);
        VSgbColumnTitles titles;
        atKind.GetColumnTitles(titles, c.listKind);
        EXPECT_EQ(titles.size(), static_cast<std::size_t>(c.columns));
        VSgbTextList row;
        atKind.GetPropertyTexts(row, c.listKind);
        EXPECT_EQ(row.size(), static_cast<std::size_t>(c.columns));
    }
    testing::RecordingList list;
    view.FillListView(list, nullptr);
    EXPECT_NE(std::find(list.calls.begin(), list.calls.end(), "fill node tx message"), list.calls.end());
}

TEST_F(NodeTxMsgViewTest, DeletingTellsThePlugInsAndRemovesOnlyTheRelation)
{
    std::vector<int> events;
    const VSgbPlugInEventHandler previous = SetPlugInEventHandler([&](int kind, platform::com::IUnknown* argument) {
        events.push_back(kind);
        platform::com::ComPtr<ISigbaseNodeTxMessageData> data;
        ASSERT_EQ(argument->QueryInterface(ISigbaseNodeTxMessageData::iid, data.putVoid()), platform::com::S_OK);
        // Succeeded does not stop a deletion.
        data->put_Succeeded(1);
    });
    VNodeAd& n1 = *db().FindNode("N1");
    VMessageAd& m1 = *db().FindMessage("M1");
    const std::size_t messages = db().GetMessageList().size();
    {
        VSgbViewNodeTxMsg view(*relation, *document, 30);
        EXPECT_LT(view.Delete(nullptr).Type(), 120);
    }
    SetPlugInEventHandler(previous);
    EXPECT_EQ(events, std::vector<int> { kEventRemoveTxMsg });
    EXPECT_EQ(db().FindRelationByIds(n1, m1), nullptr);
    EXPECT_EQ(db().GetMessageList().size(), messages);
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    ASSERT_NE(reopened->FindMessage("M1"), nullptr);
    Undo();
    EXPECT_NE(db().FindRelationByIds(n1, m1), nullptr);
}

// A sending whose message carries signals the node also sends directly: after the delete the user is
// asked whether those go too.
TEST_F(NodeTxMsgViewTest, DeletingASendingAsksAboutTheNodesDirectTxSignals)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + kTxMsgBody, "tx_signals.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent content;
    content.writable = true;
    VNodeSig sent;
    sent.first = testing::Key(ids.at("N1"));
    sent.second = testing::Key(ids.at("S1"));
    content.nodeTxSignals = { sent };
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    ASSERT_EQ(db().GetNodeTxSigList().size(), 1u);
    struct Case
    {
        int answer;
        std::size_t kept;
    };
    for (const Case& c : { Case { platform::ui::IDNO, 1u }, Case { platform::ui::IDYES, 0u } }) {
        SCOPED_TRACE(c.answer);
        VNodeTxMsgAd* sending = db().FindRelationByIds(*db().FindNode("N1"), *db().FindMessage("M1"));
        ASSERT_NE(sending, nullptr);
        ui.clear();
        ui.answer(c.answer);
        {
            VSgbViewNodeTxMsg view(*sending, *document, 30);
            EXPECT_LT(view.Delete(nullptr).Type(), 120);
        }
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_EQ(ui.texts()[0], "Would you also like to remove the unmapped Tx signals of 'N1'?");
        EXPECT_EQ(db().FindRelationByIds(*db().FindNode("N1"), *db().FindMessage("M1")), nullptr);
        EXPECT_EQ(db().GetNodeTxSigList().size(), c.kept);
        Undo();
        EXPECT_EQ(db().GetNodeTxSigList().size(), 1u);
    }
}

constexpr char kLevelSource[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_REL_ BU_BO_REL_ "Level" INT 0 100;
BA_DEF_DEF_REL_ "Level" 1;
)";

// In the target N2 sends M1 and N1 does not.
constexpr char kLevelTarget[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N2
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_REL_ BU_BO_REL_ "Level" INT 0 100;
BA_DEF_DEF_REL_ "Level" 1;
)";

// The sending's own definitions follow the message's columns in its list titles.
TEST_F(NodeTxMsgViewTest, TheSendingsDefinitionsFollowTheMessageColumns)
{
    OpenBody(kLevelSource, "level_titles.dbc");
    VNodeTxMsgAd* sending = db().FindRelationByIds(*db().FindNode("N1"), *db().FindMessage("M1"));
    ASSERT_NE(sending, nullptr);
    VSgbViewNodeTxMsg view(*sending, *document, 30);
    VSgbColumnTitles titles;
    view.GetColumnTitles(titles, 30);
    ASSERT_EQ(titles.size(), 9u);
    EXPECT_EQ(titles.back().title, "Level");
}

// A sending taken over as new brings its attribute values whatever the answer about existing objects
// was; the row is found and made by its node's and message's names.
TEST_F(NodeTxMsgViewTest, ASendingMadeInAnotherDocumentTakesItsValuesAlong)
{
    OpenBody(kLevelSource, "level_source.dbc");
    VNodeTxMsgAd* sending = db().FindRelationByIds(*db().FindNode("N1"), *db().FindMessage("M1"));
    ASSERT_NE(sending, nullptr);
    VSgbViewNodeTxMsg view(*sending, *document, 30);
    VSgbViewNode sender(*db().FindNode("N1"), *document, 30);
    ASSERT_LT(view.SetAttributeValueText(*sending->GetDbID(), 0, "7", *sending->GetOptID1(), *sending->GetOptID2(), nullptr)
                  .Type(),
        120);
    ASSERT_EQ(view.GetAttributeValueText(0), "7");
    for (int mode : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(mode);
        VSgbDatabaseDocument target;
        ASSERT_TRUE(target.OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + kLevelTarget, "level_target" + std::to_string(mode) + ".dbc")));
        VSgbDatabase& other = target.GetDatabase();
        VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
        EXPECT_FALSE(view.FindInDatabase(target, found));
        EXPECT_EQ(found, nullptr);
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        state.mode = mode;
        EXPECT_LT(view.CopyLinkTo(target, sender, command, state, true).Type(), 120);
        VNodeTxMsgAd* made = other.FindRelationByIds(*other.FindNode("N1"), *other.FindMessage("M1"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(VSgbViewNodeTxMsg(*made, target, 30).GetAttributeValueText(0), "7");
        EXPECT_TRUE(view.FindInDatabase(target, found));
        EXPECT_EQ(found, made);
    }
    // Made alone, the row needs both ends.
    VSgbDatabaseDocument target;
    ASSERT_TRUE(target.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kLevelTarget, "level_made.dbc")));
    VSgbComposedCommand command(TheCommandManager());
    VDataAdRoot* created = nullptr;
    EXPECT_LT(view.CreateInDatabase(target, command, created).Type(), 120);
    ASSERT_NE(created, nullptr);
    VDataAdRoot* found = nullptr;
    EXPECT_TRUE(view.FindInDatabase(target, found));
    EXPECT_EQ(found, created);
    VSgbDatabaseDocument bare;
    ASSERT_TRUE(bare.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "level_bare.dbc")));
    created = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_GE(view.CreateInDatabase(bare, command, created).Type(), 120);
    EXPECT_EQ(created, nullptr);
}

// N1 sends M1 in this target too, with a value of its own.
constexpr char kLevelTargetSent[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_REL_ BU_BO_REL_ "Level" INT 0 100;
BA_DEF_DEF_REL_ "Level" 1;
BA_REL_ "Level" BU_BO_REL_ N1 291 3;
)";

// A sending the target has already takes the values over after "Yes to all" and keeps its own after
// "No to all"; neither asks.
TEST_F(NodeTxMsgViewTest, AnExistingSendingTakesTheValuesOnlyAfterYesToAll)
{
    OpenBody(kLevelSource, "level_source_sent.dbc");
    VNodeTxMsgAd* sending = db().FindRelationByIds(*db().FindNode("N1"), *db().FindMessage("M1"));
    ASSERT_NE(sending, nullptr);
    VSgbViewNodeTxMsg view(*sending, *document, 30);
    VSgbViewNode sender(*db().FindNode("N1"), *document, 30);
    ASSERT_LT(view.SetAttributeValueText(*sending->GetDbID(), 0, "7", *sending->GetOptID1(), *sending->GetOptID2(), nullptr)
                  .Type(),
        120);
    int asked = 0;
    const VSgbOverwriteQuestion before = SetOverwriteQuestion([&asked](const std::string&) {
        ++asked;
        return 1;
    });
    struct Case
    {
        int mode;
        const char* value;
    };
    for (const Case& c : { Case { 2, "7" }, Case { 3, "3" } }) {
        SCOPED_TRACE(c.mode);
        VSgbDatabaseDocument target;
        ASSERT_TRUE(target.OnOpenDocument(testing::WriteDbc(
            std::string(testing::kHeader) + kLevelTargetSent, "level_sent" + std::to_string(c.mode) + ".dbc")));
        VSgbDatabase& other = target.GetDatabase();
        VNodeTxMsgAd* existing = other.FindRelationByIds(*other.FindNode("N1"), *other.FindMessage("M1"));
        ASSERT_NE(existing, nullptr);
        ASSERT_EQ(VSgbViewNodeTxMsg(*existing, target, 30).GetAttributeValueText(0), "3");
        VSgbComposedCommand command(TheCommandManager());
        VSgbTakeOverState state;
        state.mode = c.mode;
        EXPECT_LT(view.CopyLinkTo(target, sender, command, state, true).Type(), 120);
        EXPECT_EQ(VSgbViewNodeTxMsg(*existing, target, 30).GetAttributeValueText(0), c.value);
    }
    EXPECT_EQ(asked, 0);
    SetOverwriteQuestion(before);
}

} // namespace
} // namespace editor
