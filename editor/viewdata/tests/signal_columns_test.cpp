// The column titles of the signal view: the fixed columns of each list level and the plug-in's column,
// followed above level 10 by one column per signal attribute definition and by none of another kind.
#include "editor/viewdata/signal_views.h"

#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kColumnsBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BA_DEF_ "NetLevel" INT 0 10;
BA_DEF_ BU_ "NodeLevel" INT 0 10;
BA_DEF_ BO_ "MsgLevel" INT 0 10;
BA_DEF_ SG_ "SigLevel" INT 0 10;
BA_DEF_ SG_ "SigOwner" STRING ;
BA_DEF_DEF_ "NetLevel" 0;
BA_DEF_DEF_ "NodeLevel" 0;
BA_DEF_DEF_ "MsgLevel" 0;
BA_DEF_DEF_ "SigLevel" 0;
BA_DEF_DEF_ "SigOwner" "";
)";

class SignalColumnsTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kColumnsBody, "signal_columns.dbc");
    }
};

TEST_F(SignalColumnsTest, FixedColumnsThenTheSignalAttributesOnly)
{
    struct Case
    {
        int listKind;
        std::size_t fixed; ///< with the plug-in's column after the own ones
        std::vector<std::string> attributes;
    };
    const Case cases[] = {
        { 0, 3, {} },
        { 10, 5, {} },
        { 11, 5, { "SigLevel", "SigOwner" } },
        { 20, 11, { "SigLevel", "SigOwner" } },
        { 30, 12, { "SigLevel", "SigOwner" } },
    };
    ASSERT_FALSE(db().GetSignalList().empty());
    VSgbViewSignal view(*db().GetSignalList().front(), *document, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listKind);
        VSgbColumnTitles titles;
        view.GetColumnTitles(titles, c.listKind);
        std::string shown;
        for (const auto& t : titles)
            shown += t.title + "|";
        SCOPED_TRACE(shown);
        ASSERT_EQ(titles.size(), c.fixed + c.attributes.size());
        EXPECT_EQ(titles[0].title, "Name");
        EXPECT_EQ(titles[c.fixed - 1].title, "Message(s)");
        std::vector<std::string> tail;
        for (std::size_t k = c.fixed; k < titles.size(); ++k)
            tail.push_back(titles[k].title);
        EXPECT_EQ(tail, c.attributes);
        // The static form gives the same titles.
        VSgbColumnTitles direct;
        VSgbViewSignal::GetSignalColumnTitles(*document, direct, c.listKind);
        ASSERT_EQ(direct.size(), titles.size());
        for (std::size_t k = 0; k < titles.size(); ++k)
            EXPECT_EQ(direct[k].title, titles[k].title) << k;
    }
}

} // namespace
} // namespace editor
