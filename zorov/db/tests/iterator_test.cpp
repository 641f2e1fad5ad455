// Iterators across one or all open databases, with predicates and placeholders.
#include "zorov/db/iterators.h"
#include "zorov/db/write_manager.h"

#include "test_access.h"

#include "zorov/core/heap.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IteratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        for (const char* name : { "First", "Second", "Third" }) {
            const char* stored = nullptr;
            std::string path = (folder / (std::string(name) + ".dbc")).string();
            ASSERT_EQ(manager.CreateDatabase(name, &stored, path.c_str()), kSigbaseOk);
            names.push_back(stored);
        }
    }

    symblk* node(const char* dbName, const char* name, unsigned position = 1000)
    {
        symblk* record = manager.CreateNode(dbName, position);
        SigbaseWriteManager::SetName(*record, name);
        return record;
    }

    template <class It> std::vector<std::string> walk(It it, std::vector<std::string>* dbNames = nullptr)
    {
        std::vector<std::string> result;
        for (; it; ++it) {
            result.push_back((*it)->name);
            if (dbNames)
                dbNames->push_back(it.DatabaseName() ? it.DatabaseName() : "(null)");
        }
        return result;
    }

    std::filesystem::path folder;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    std::vector<const char*> names;
};

using Names = std::vector<std::string>;

TEST_F(IteratorTest, AllDatabasesWalkSkipsEmptyLists)
{
    node(names[1], "A");
    node(names[1], "B");
    node(names[2], "C");
    Names dbs;
    EXPECT_EQ(walk(manager.GetNodeIterator(nullptr), &dbs), (Names { "A", "B", "C" }));
    EXPECT_EQ(dbs, (Names { "Second", "Second", "Third" }));
}

TEST_F(IteratorTest, OneDatabaseAndUnknownNames)
{
    node(names[0], "A");
    node(names[1], "B");
    EXPECT_EQ(walk(manager.GetNodeIterator(names[1])), (Names { "B" }));
    std::string copy = names[1];
    EXPECT_FALSE(manager.GetNodeIterator(copy.c_str()));
}

TEST(IteratorNoDatabase, EndedAtOnce)
{
    SigbaseWriteManager empty(static_cast<void*>(nullptr));
    auto it = empty.GetNodeIterator(nullptr);
    EXPECT_FALSE(it);
    EXPECT_EQ(it.DatabaseName(), nullptr);
    EXPECT_EQ(*it, nullptr);
}

struct NamePredicate : SigbasePredicate<symblk*>
{
    explicit NamePredicate(std::string keep)
        : keep(std::move(keep))
    {
    }
    bool operator()(symblk* record, const SigbaseManager&, const char* dbName) override
    {
        seen.push_back(std::string(record->name) + "@" + (dbName ? dbName : "(null)"));
        return keep == "*" || keep == record->name;
    }
    std::string keep;
    std::vector<std::string> seen;
};

TEST_F(IteratorTest, PredicateSeesTheHoldingDatabase)
{
    node(names[0], "A");
    node(names[2], "B");
    node(names[2], "C");
    NamePredicate none("nothing");
    EXPECT_FALSE(manager.GetNodeIterator(none, nullptr));
    EXPECT_EQ(none.seen, (Names { "A@First", "B@Third", "C@Third" }));

    NamePredicate last("C");
    auto it = manager.GetNodeIterator(last, nullptr);
    ASSERT_TRUE(it);
    EXPECT_STREQ((*it)->name, "C");
    EXPECT_STREQ(it.DatabaseName(), "Third");
    EXPECT_FALSE(++it);
}

TEST_F(IteratorTest, FirstRecordIteratorStaysInItsList)
{
    msgblk* first = manager.CreateMessage(names[0], 0);
    msgblk* second = manager.CreateMessage(names[1], 0);
    SigbaseWriteManager::SetName(*manager.CreateSignal(*first, 0), "S1");
    SigbaseWriteManager::SetName(*manager.CreateSignal(*first, 1), "S2");
    SigbaseWriteManager::SetName(*manager.CreateSignal(*second, 0), "Other");
    auto it = manager.GetSignalIterator(*first, "given");
    EXPECT_STREQ(it.DatabaseName(), "given");
    EXPECT_EQ(walk(it), (Names { "S1", "S2" }));
    EXPECT_STREQ(manager.GetSignalIterator(*second).DatabaseName(), "Second");

    SigbaseIterator<sigblk> none(manager, static_cast<sigblk*>(nullptr), nullptr);
    EXPECT_FALSE(none);
    EXPECT_FALSE(++none);
}

TEST_F(IteratorTest, DatabaseWideSignalListIsEmpty)
{
    msgblk* message = manager.CreateMessage(names[0], 0);
    manager.CreateSignal(*message, 0);
    SigbaseIterator<sigblk> signals(manager, SigbaseDatabaseTestAccess::signalList(), nullptr);
    EXPECT_FALSE(signals);
}

class SameManagerIterator : public SigbaseIterator<symblk>
{
public:
    using SigbaseIterator<symblk>::SigbaseIterator;
    using SigbaseIterator<symblk>::operator=;
};

TEST_F(IteratorTest, CopiesWalkOnTheirOwnAndAssignmentNeedsOneManager)
{
    node(names[0], "A");
    node(names[0], "B");
    node(names[0], "C");
    auto source = manager.GetNodeIterator(names[0]);
    auto copy = source;
    ++copy;
    ++copy;
    EXPECT_STREQ((*source)->name, "A");
    EXPECT_STREQ((*copy)->name, "C");

    SigbaseWriteManager other(static_cast<void*>(nullptr));
    SameManagerIterator mine(manager, SigbaseDatabaseTestAccess::nodeList(), names[0]);
    SameManagerIterator foreign(other, SigbaseDatabaseTestAccess::nodeList(), nullptr);
    platform::ui::ScriptedUi ui;
    mine = foreign;
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("&mManager == &other.mManager"), std::string::npos);
    EXPECT_STREQ((*mine)->name, "A");
}

TEST_F(IteratorTest, NullListFunctionIsAnAssertion)
{
    platform::ui::ScriptedUi ui;
    SigbaseIterator<symblk> it(manager, SigbaseIterator<symblk>::ListFunction(nullptr), nullptr);
    EXPECT_FALSE(it);
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("listFunction != NULL"), std::string::npos);
}

TEST_F(IteratorTest, PlaceholdersForMissingTargets)
{
    msgblk* message = manager.CreateMessage(names[0], 0);
    sigblk* signal = manager.CreateSignal(*message, 0);
    SigbaseWriteManager::SetName(*signal, "Speed");
    siggroupblk* group = manager.CreateSignalGroup(*message, 0);
    SigbaseWriteManager::AddSignal(*group, *signal);
    auto* empty = static_cast<siglistblk*>(sig_db_malloc(sizeof(siglistblk)));
    empty->next = group->signals;
    group->signals = empty;
    auto members = manager.GetSubsignalIterator(*group);
    EXPECT_STREQ((*members)->name, "None");
    ++members;
    EXPECT_STREQ((*members)->name, "Speed");
    ++members;
    EXPECT_EQ(*members, nullptr);

    manager.AddFilterNode(SigbaseNoneFilterNode(), names[0]);
    auto filterNodes = manager.GetFilterNodeIterator(names[0]);
    ASSERT_TRUE(filterNodes);
    EXPECT_EQ((*filterNodes)->symbol, nullptr);
    EXPECT_STREQ(filterNodes.GetNode()->name, "None");
    ++filterNodes;
    EXPECT_EQ(filterNodes.GetNode(), nullptr);

    manager.AddFilterCategory(SigbaseNoneFilterCategory(), names[0]);
    auto categories = manager.GetFilterCategoryIterator(names[0]);
    EXPECT_STREQ((*categories)->name, "None");
    ++categories;
    EXPECT_EQ(*categories, nullptr);
}

TEST_F(IteratorTest, DatabaseNameIterator)
{
    std::vector<std::string> seen;
    for (auto it = manager.GetDatabaseNameIterator(); it; ++it) {
        seen.push_back(*it);
        EXPECT_EQ(it.DatabaseName(), nullptr);
    }
    EXPECT_EQ(seen, (Names { "First", "Second", "Third" }));
    EXPECT_EQ(manager.DatabaseCount(), 3u);
}

// A signal in a fresh record of a message.
struct SignalCase
{
    const char* label;
    unsigned startBit;
    unsigned length;
    bool motorola;
    unsigned dataLength;
    bool valid;
};

TEST(SignalPredicates, ValidSignalFitsTheData)
{
    const SignalCase cases[] = {
        { "intel 56/8 in 8 bytes", 56, 8, false, 8, true },
        { "intel 57/8 in 8 bytes", 57, 8, false, 8, false },
        { "intel 0/8 in 1 byte", 0, 8, false, 1, true },
        { "intel 1/8 in 1 byte", 1, 8, false, 1, false },
        { "motorola 7/8 in 1 byte", 7, 8, true, 1, true },
        { "motorola 7/16 in 1 byte", 7, 16, true, 1, false },
        { "motorola 7/16 in 2 bytes", 7, 16, true, 2, true },
    };
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    msgblk message {};
    message.dlc = 8;
    unsigned char data[8] = {};
    for (const SignalCase& row : cases) {
        SCOPED_TRACE(row.label);
        sigblk signal {};
        signal.start_bit = static_cast<std::uint16_t>(row.startBit);
        signal.length = static_cast<std::uint16_t>(row.length);
        signal.flags = row.motorola ? kSigFlagMotorola : 0;
        signal.message = &message;
        VValidSignalPredicate valid(data[0], row.dataLength);
        EXPECT_EQ(valid(&signal, manager, nullptr), row.valid);
    }
    sigblk orphan {};
    orphan.length = 8;
    VValidSignalPredicate valid(data[0], 8);
    EXPECT_FALSE(valid(&orphan, manager, nullptr));
    EXPECT_FALSE(valid(nullptr, manager, nullptr));
}

TEST(SignalPredicates, MultiplexedSignalsFollowTheirMultiplexor)
{
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    msgblk message {};
    message.dlc = 8;
    sigblk mux {};
    mux.start_bit = 0;
    mux.length = 8;
    mux.flags = kSigFlagMultiplexor;
    mux.message = &message;
    sigblk low {};
    low.start_bit = 8;
    low.length = 8;
    low.message = &message;
    low.multiplexor = &mux;
    muxor_val_range lowRange { 0, 3, nullptr };
    low.mux_ranges = &lowRange;
    sigblk high = low;
    muxor_val_range highRange { 4, 4, nullptr };
    high.mux_ranges = &highRange;
    sigblk plain {};
    plain.start_bit = 16;
    plain.length = 8;
    plain.message = &message;

    unsigned char data[8] = { 4, 0, 0, 0, 0, 0, 0, 0 };
    VValidSignalPredicate valid(data[0], 8);
    EXPECT_TRUE(valid(&mux, manager, nullptr));
    EXPECT_FALSE(valid(&low, manager, nullptr));
    EXPECT_TRUE(valid(&high, manager, nullptr));
    EXPECT_TRUE(valid(&plain, manager, nullptr));
    VValidMultiplexorPredicate validMux(data[0], 8);
    EXPECT_TRUE(validMux(&mux, manager, nullptr));
    EXPECT_FALSE(validMux(&high, manager, nullptr));

    VMultiplexedBySignalPredicate byMux(mux);
    VMultiplexedSignalPredicate multiplexed;
    VMultiplexorPredicate isMux;
    EXPECT_TRUE(byMux(&low, manager, nullptr));
    EXPECT_FALSE(byMux(&plain, manager, nullptr));
    EXPECT_TRUE(multiplexed(&high, manager, nullptr));
    EXPECT_FALSE(multiplexed(&mux, manager, nullptr));
    EXPECT_TRUE(isMux(&mux, manager, nullptr));
    EXPECT_FALSE(isMux(nullptr, manager, nullptr));

    // A cycle of multiplexors is never present and never loops.
    sigblk a {};
    sigblk b {};
    a.length = b.length = 4;
    a.message = b.message = &message;
    a.multiplexor = &b;
    b.multiplexor = &a;
    muxor_val_range any { 0, 15, nullptr };
    a.mux_ranges = b.mux_ranges = &any;
    EXPECT_FALSE(valid(&a, manager, nullptr));
}

// A signal under a chain of up to 33 multiplexors is valid when each of them fits the data and
// selects it; a longer chain never is.
TEST(SignalPredicates, ChainsOfMultiplexors)
{
    struct Case
    {
        const char* label;
        int multiplexors;
        bool lastInByte8;
        unsigned dataLength;
        bool valid;
    };
    const Case cases[] = {
        { "one", 1, false, 8, true },
        { "33", 33, false, 8, true },
        { "34", 34, false, 8, false },
        { "33, the last in byte 8 of 8", 33, true, 8, true },
        { "33, the last in byte 8 of 7", 33, true, 7, false },
        { "32, the last in byte 8 of 7", 32, true, 7, false },
        { "2, the last in byte 8 of 7", 2, true, 7, false },
        { "34, the last in byte 8 of 8", 34, true, 8, false },
    };
    SigbaseWriteManager manager(static_cast<void*>(nullptr));
    msgblk message {};
    message.dlc = 8;
    unsigned char data[8] = {};
    muxor_val_range zero { 0, 0, nullptr };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        // chain[0] is the signal, chain[i] its i-th multiplexor.
        std::vector<sigblk> chain(static_cast<std::size_t>(row.multiplexors) + 1);
        for (std::size_t i = 0; i < chain.size(); ++i) {
            chain[i].length = 8;
            chain[i].message = &message;
            if (i > 0)
                chain[i].flags = kSigFlagMultiplexor;
            if (i + 1 < chain.size()) {
                chain[i].multiplexor = &chain[i + 1];
                chain[i].mux_ranges = &zero;
            }
        }
        if (row.lastInByte8)
            chain.back().start_bit = 56;
        VValidSignalPredicate valid(data[0], row.dataLength);
        EXPECT_EQ(valid(&chain[0], manager, nullptr), row.valid);
    }
}

// A multiplexed signal needs both its multiplexor and its ranges: either alone selects nothing.
TEST(SignalPredicates, MultiplexorAndRangesTogether)
{
    msgblk message {};
    message.dlc = 2;
    sigblk mux {};
    mux.length = 8;
    mux.flags = kSigFlagMultiplexor;
    mux.message = &message;
    muxor_val_range any { 0, 255, nullptr };
    struct Case
    {
        const char* label;
        bool withMultiplexor;
        bool withRanges;
        bool selected;
    };
    const Case cases[] = {
        { "both", true, true, true },
        { "multiplexor only", true, false, false },
        { "ranges only", false, true, false },
        { "neither", false, false, true },
    };
    const unsigned char data[2] = { 7, 0 };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        sigblk signal {};
        signal.start_bit = 8;
        signal.length = 8;
        signal.message = &message;
        signal.multiplexor = row.withMultiplexor ? &mux : nullptr;
        signal.mux_ranges = row.withRanges ? &any : nullptr;
        EXPECT_EQ(SigbaseManager::CheckSignalModeValue(data[0], signal, message), row.selected);
    }
}

TEST(SignalPredicates, MotorolaMultiplexorValue)
{
    // Motorola multiplexor with its most significant bit at 7, 4 bits long: bits 7..4 of byte 0.
    msgblk message {};
    message.dlc = 2;
    sigblk mux {};
    mux.start_bit = 7;
    mux.length = 4;
    mux.flags = kSigFlagMotorola | kSigFlagMultiplexor;
    mux.message = &message;
    sigblk selected {};
    selected.start_bit = 8;
    selected.length = 8;
    selected.message = &message;
    selected.multiplexor = &mux;
    muxor_val_range range { 0xA, 0xA, nullptr };
    selected.mux_ranges = &range;
    unsigned char data[2] = { 0xA0, 0 };
    EXPECT_TRUE(SigbaseManager::CheckSignalModeValue(data[0], selected, message));
    data[0] = 0x50;
    EXPECT_FALSE(SigbaseManager::CheckSignalModeValue(data[0], selected, message));
}

} // namespace
