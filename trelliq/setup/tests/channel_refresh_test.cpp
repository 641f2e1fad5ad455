// The refresh of channel links after edits: refreshing only what mere additions touched must leave
// every channel's links and the rows as a refresh of every channel does, and the comparison with a
// full refresh must notice links that were left out of date.
#include "trelliq/setup/unified_channel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "document_helpers.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/master_channel_model.h"
#include "trelliq/setup/setup_undo_scope.h"

namespace {

using setuptest::Document;

std::string channelText(const Channel* channel)
{
    return channel ? vork::toUtf8(const_cast<Channel*>(channel)->getName()) : std::string("-");
}

/// The rows in order, then each stored channel's source entries, dependants and owner.
std::string linksOf(UnifiedChannelModel& model)
{
    std::ostringstream out;
    for (int r = 0; r < model.size(); ++r)
        out << "row " << channelText(model.at(r)) << "\n";
    for (const auto& c : model.master().channels()) {
        SetupChannel* channel = c.get();
        if (!channel)
            continue;
        out << channelText(channel) << " sources " << channel->sourceEntries() << " users";
        for (const auto& d : channel->dependants())
            out << " " << channelText(d.get());
        out << " owner " << channelText(channel->getUnifiedChannel().get()) << "\n";
    }
    return out.str();
}

/// Restores both switches of the refresh whatever a test does.
class RefreshSwitches
{
public:
    RefreshSwitches()
        : incremental_(MasterChannelModel::incrementalRefresh())
        , check_(MasterChannelModel::refreshCheck())
    {
    }
    ~RefreshSwitches()
    {
        MasterChannelModel::setIncrementalRefresh(incremental_);
        MasterChannelModel::setRefreshCheck(check_);
    }

private:
    bool incremental_;
    bool check_;
};

SetupItemPtr channelItem(Setup& setup, const char* name)
{
    SetupChannel* channel = setup.channelModel().master().findByName(vork::String(name));
    return channel ? channel->item() : nullptr;
}

void add(Setup& setup, int kind, const char* name)
{
    if (!setup.addChannelUndoable(kind, vork::String(name)))
        throw std::runtime_error(std::string("no channel ") + name);
}

/// An output fed by another channel, made in one undo step.
void addFedBy(SetupModel& setup, const char* name, const char* source)
{
    SetupUndoScope scope(setup, vork::String("feed"));
    SetupItemPtr item = setup.createChannelItem(vork::String(name), 1);
    item->createReference(1, VID_NAME, channelItem(setup, source).get());
}

struct Script
{
    const char* name;
    std::function<void(Document&)> run;
};

class IncrementalRefresh : public ::testing::TestWithParam<Script>
{
};

TEST_P(IncrementalRefresh, LeavesTheLinksAFullRefreshLeaves)
{
    RefreshSwitches restore;
    MasterChannelModel::setRefreshCheck(true); // every refresh is compared on the way
    std::string links[2];
    for (bool incremental : { false, true }) {
        SCOPED_TRACE(incremental ? "incremental" : "full");
        MasterChannelModel::setIncrementalRefresh(incremental);
        Document doc;
        ASSERT_NO_THROW(GetParam().run(doc));
        links[incremental] = linksOf(doc.setup->channelModel());
    }
    EXPECT_EQ(links[1], links[0]);
    EXPECT_NE(links[1].find("row "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Scripts, IncrementalRefresh,
    ::testing::Values(
        Script { "channelsOfEveryKind",
            [](Document& d) {
                int n = 0;
                for (int kind : { 6, 1, 7, 8, 5, 9, 10, 11, 12, 13, 14, 15, 16, 4 })
                    add(*d.setup, kind, ("K" + std::to_string(kind) + "_" + std::to_string(++n)).c_str());
            } },
        Script { "outputFedByAnOlderOne",
            [](Document& d) {
                add(*d.setup, 6, "A");
                addFedBy(*d.setup, "B", "A");
                add(*d.setup, 6, "C");
            } },
        Script { "chainMadeInOneStep",
            [](Document& d) {
                SetupModel& s = *d.setup;
                SetupUndoScope scope(s, vork::String("chain"));
                SetupItemPtr first = s.createChannelItem(vork::String("C"), 1);
                SetupItemPtr second = s.createChannelItem(vork::String("D"), 1);
                second->createReference(1, VID_NAME, first.get());
            } },
        Script { "renamedThenAdded",
            [](Document& d) {
                add(*d.setup, 6, "A");
                UnifiedChannelModel& model = d.setup->channelModel();
                model.rename(vork::GuardedPtr<UnifiedChannel>(model.findByName(vork::String("A"))), vork::String("A2"));
                add(*d.setup, 6, "B");
            } },
        Script { "removedThenAdded",
            [](Document& d) {
                add(*d.setup, 6, "A");
                addFedBy(*d.setup, "B", "A");
                d.setup->channelModel().master().findByName(vork::String("A"))->remove();
                add(*d.setup, 6, "C");
            } },
        // a loop of sources has no root: neither refresh updates its channels
        Script { "loopThenAdded",
            [](Document& d) {
                add(*d.setup, 4, "A");
                add(*d.setup, 4, "B");
                {
                    SetupUndoScope scope(*d.setup, vork::String("loop"));
                    channelItem(*d.setup, "A")->setReference(1, channelItem(*d.setup, "B").get());
                    channelItem(*d.setup, "B")->setReference(1, channelItem(*d.setup, "A").get());
                }
                add(*d.setup, 6, "C");
                addFedBy(*d.setup, "D", "A");
            } },
        Script { "undoneRedoneThenAdded",
            [](Document& d) {
                add(*d.setup, 6, "A");
                addFedBy(*d.setup, "B", "A");
                d.history.undo();
                d.history.redo();
                add(*d.setup, 6, "C");
            } }),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

// A channel whose owner was dropped behind the refresh's back stays so after an addition that does
// not touch it; the comparison finds it, and a full refresh puts it right.
TEST(RefreshCheck, FindsLinksLeftOutOfDate)
{
    RefreshSwitches restore;
    MasterChannelModel::setRefreshCheck(false);
    for (bool incremental : { true, false }) {
        SCOPED_TRACE(incremental ? "incremental" : "full");
        MasterChannelModel::setIncrementalRefresh(incremental);
        Document doc;
        add(*doc.setup, 6, "A");
        MasterChannelModel& master = doc.setup->channelModel().master();
        SetupChannel* a = master.findByName(vork::String("A"));
        ASSERT_TRUE(a && a->getUnifiedChannel());
        ASSERT_NO_THROW(master.checkLinks());
        a->setUnifiedChannel(nullptr);
        add(*doc.setup, 6, "B");
        if (incremental) {
            try {
                master.checkLinks();
                ADD_FAILURE() << "no difference found";
            } catch (const vork::InternalException& e) {
                EXPECT_EQ(vork::toUtf8(e.message()), "Channel links out of date: A (owner)");
            }
        } else {
            EXPECT_NO_THROW(master.checkLinks());
        }
    }
}

// Mere additions place and refresh only the new channels, whatever the number already there.
TEST(IncrementalRefreshRows, NewChannelsEndTheRowsInOrder)
{
    Document doc;
    for (int i = 0; i < 40; ++i)
        add(*doc.setup, 6, ("N" + std::to_string(i)).c_str());
    UnifiedChannelModel& model = doc.setup->channelModel();
    MasterChannelModel& master = model.master();
    for (int i = 0; i < 40; ++i) {
        SetupChannel* channel = master.findByName(vork::String("N" + std::to_string(i)));
        ASSERT_TRUE(channel);
        EXPECT_EQ(master.at(master.indexOf(vork::GuardedPtr<SetupChannel>(channel))), channel);
        EXPECT_TRUE(model.unifiedFor(*channel));
    }
    EXPECT_EQ(channelText(model.at(model.size() - 1)), "N39");
    EXPECT_NO_THROW(master.checkLinks());
}

} // namespace
