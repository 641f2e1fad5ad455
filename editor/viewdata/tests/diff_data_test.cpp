// The comparison data the views ask the installed creator for: only for pairs that compare, the
// asking view first, and none without a creator.
#include "editor/viewdata/diff_data.h"

#include "editor/data/database.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

/// Data that names the pair it was made for.
class PairData : public VSgbDiffData
{
public:
    // Joins the names in the order the creator received them, so "M1|M2" and "M2|M1" tell the two
    // directions apart.
    PairData(std::string first, std::string second)
        : names(std::move(first) + "|" + std::move(second))
    {
    }
    std::string names;
};

// Installs a creator that counts its calls and returns PairData, so a test sees both whether the
// creator was asked and which view came first.
class DiffDataCreatorTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
)",
            "pairs.dbc");
        // The creator is global and captures this fixture, so it must be replaced before the
        // fixture is gone; TearDown() puts the previous one back before the base class cleans up.
        mPrevious = SetDiffDataCreator([this](VSgbViewDataRoot& first, VSgbViewDataRoot& second) {
            ++calls;
            return std::make_unique<PairData>(first.GetData().GetName(), second.GetData().GetName());
        });
    }
    void TearDown() override
    {
        SetDiffDataCreator(std::move(mPrevious));
        ViewFixture::TearDown();
    }
    static std::string NamesOf(const std::unique_ptr<VSgbDiffData>& data)
    {
        // A dynamic_cast of a null pointer gives null, so missing data reads as "none", and so
        // does data of another class.
        const auto* pair = dynamic_cast<const PairData*>(data.get());
        return pair ? pair->names : "none";
    }
    int calls = 0;

private:
    VSgbDiffDataCreatorFn mPrevious;
};

TEST_F(DiffDataCreatorTest, ComparablePairsGetTheCreatorsDataWithTheAskingViewFirst)
{
    VSgbViewMessage m1(*db().FindMessage("M1"), *document, 30);
    VSgbViewMessage m2(*db().FindMessage("M2"), *document, 30);
    VSgbViewNode n1(*db().FindNode("N1"), *document, 30);
    VSgbViewNode n2(*db().FindNode("N2"), *document, 30);
    VSgbViewSignal s1(*db().FindSignal("S1"), *document, 30);
    struct Case
    {
        const char* name;
        VSgbViewDataRoot& first;
        VSgbViewDataRoot& second;
        std::string names;
    };
    const Case cases[] = {
        { "messages", m1, m2, "M1|M2" },
        { "messages the other way", m2, m1, "M2|M1" },
        { "nodes", n2, n1, "N2|N1" },
        { "a signal with itself", s1, s1, "S1|S1" },
        { "a message and a node", m1, n1, "none" },
        { "a node and a signal", n1, s1, "none" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case: a pair that does not compare must be turned down before the
        // creator is called, not by the creator.
        calls = 0;
        EXPECT_EQ(NamesOf(c.first.CreateDiffData(c.second)), c.names);
        EXPECT_EQ(calls, c.names == "none" ? 0 : 1);
    }
    // The typed slot: the view of the slot's kind asks, so it is the first side.
    EXPECT_EQ(NamesOf(m2.CreateDiffData(static_cast<VSgbViewMessage&>(m1))), "M1|M2");
    // A node that meets a message in the typed slot gets no data either, just as through the root.
    EXPECT_EQ(NamesOf(n1.CreateDiffData(static_cast<VSgbViewMessage&>(m1))), "none");
}

TEST_F(DiffDataCreatorTest, WithoutACreatorThereIsNoData)
{
    VSgbViewMessage message1(*db().FindMessage("M1"), *document, 30);
    VSgbViewMessage message2(*db().FindMessage("M2"), *document, 30);
    // As the lists ask: through the root, not a typed slot.
    VSgbViewDataRoot& m1 = message1;
    VSgbViewDataRoot& m2 = message2;
    // Passing null removes the creator and returns the installed one, which is kept so that it can
    // be put back. The last check shows that the same views get data again.
    VSgbDiffDataCreatorFn installed = SetDiffDataCreator(nullptr);
    EXPECT_EQ(m1.CreateDiffData(m2), nullptr);
    // The free function must give the same answer as the method when there is no creator.
    EXPECT_EQ(CreateDiffDataOf(m1, m2), nullptr);
    SetDiffDataCreator(std::move(installed));
    EXPECT_EQ(NamesOf(m1.CreateDiffData(m2)), "M1|M2");
}

} // namespace
} // namespace editor
