// A LIN database seen through the manager: the CAN lookups and iterators find its nodes, frames and
// placed signals, and the LIN iterators walk its objects, passing over databases of other kinds.
#include "zorov/lin/iterators.h"

#include "lin_test_support.h"
#include "zorov/db/tests/test_access.h"

#include "zorov/db/iterators.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/node.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lintest::Access;
using Names = std::vector<std::string>;

// Checks the allocation counter itself, so that tests relying on its balance can trust a
// difference of zero. One live `int` must raise the count by exactly one, and its release must
// bring it back.
TEST(LiveCount, CountsTheProgramsAllocations)
{
    if (!lintest::allocationsCounted())
        GTEST_SKIP() << "AddressSanitizer checks the releases itself";
    // The count is taken relative to this moment because the test framework and static objects may
    // already hold allocations.
    const long before = lintest::liveAllocations();
    auto* block = new int(3);
    EXPECT_EQ(lintest::liveAllocations(), before + 1);
    delete block;
    EXPECT_EQ(lintest::liveAllocations(), before);
}

// Gives each test one manager with three databases: a CAN one holding `CanNode`, a first LIN one
// with nodes M1, S1 and S2, and a second LIN one with M2. The tests' expected names, orders and
// counts come from this content, so a node or signal added here changes them.
class LinCanView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qor::testing::scratchFolder();
        // The CAN database is created first, so a walk over all LIN databases has to step past it
        // before reaching its first result.
        can = create("Can", "net.dbc");
        SigbaseWriteManager::SetName(*manager.CreateNode(can, 0), "CanNode");
        lin1 = create("Lin1", "first.ldf");
        lin2 = create("Lin2", "second.ldf");
        LINdbDatabase& first = lin(lin1);
        Access::node(first, "M1")->SetMaster(true);
        Access::node(first, "S1");
        Access::node(lin(lin2), "M2");
        I_lin_db_sig_t_ext* speed = Access::signal(first, "Speed");
        speed->SetSize(16);
        // Stays outside any frame, so it shows up in the LIN signal list while a lookup among the
        // signals of `Motor` must miss it.
        Access::signal(first, "Unplaced");
        I_lin_db_uncond_frame_t* frame = Access::frame(first, "Motor", 0x12);
        frame->SetFrameSize(4);
        frame->AddSignal(speed, 0);
        // S2 first appears here, after S1, which is why node walks yield M1, S1, S2.
        speed->AddSubscriber(Access::node(first, "S2"), 0);
    }

    // Returns the name pointer that the manager hands back, not `name`. The tests pass this
    // pointer to the manager and compare it by address. The check is an EXPECT because a fatal
    // assertion cannot be used in a function that returns a value.
    const char* create(const char* name, const char* file)
    {
        const char* stored = nullptr;
        EXPECT_EQ(manager.CreateDatabase(name, &stored, (folder / file).string().c_str()), kSigbaseOk);
        return stored;
    }
    // The `static_cast` has no runtime check, so the kind is compared first: 1 for LIN, while a
    // CAN database reports 0.
    LINdbDatabase& lin(const char* name)
    {
        SigbaseDatabase* database = manager.ListFindDatabase(name);
        EXPECT_EQ(database->GetDBType(), 1);
        return *static_cast<LINdbDatabase*>(database);
    }
    template <class T> static const char* nameOf(const T* object) { return object->GetName(); }
    // Being no template, this overload wins for an exact `const symblk*`, whose name is a field;
    // LIN objects go to the template and `GetName()`.
    static const char* nameOf(const symblk* record) { return record->name; }
    // Collects the names in iteration order. When `dbNames` is given it gets one entry per object,
    // so both lists can be compared index by index. A null name becomes a visible text, since a
    // `std::string` must not be built from null.
    template <class It> static Names walk(It it, Names* dbNames = nullptr)
    {
        Names names;
        for (; it; ++it) {
            const char* name = nameOf(*it);
            names.push_back(name ? name : "(null)");
            if (dbNames)
                dbNames->push_back(it.DatabaseName());
        }
        return names;
    }

    // Declared before the manager, so it is constructed earlier and destroyed later. Assertion
    // texts raised through the manager's iterators can be read from it.
    platform::ui::ScriptedUi ui;
    std::filesystem::path folder;
    SigbaseWriteManager manager { static_cast<void*>(nullptr) };
    const char* can = nullptr;
    const char* lin1 = nullptr;
    const char* lin2 = nullptr;
};

TEST_F(LinCanView, CanLookupsFindTheLinObjects)
{
    const symblk* node = manager.GetNode("S1", lin1);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(static_cast<const I_lin_db_sym_t*>(node)->GetName(), "S1");
    const char* owner = nullptr;
    EXPECT_NE(manager.GetNode("M2", &owner), nullptr);
    // Compares addresses, not text: the owner reported must be the very pointer obtained at
    // creation.
    EXPECT_EQ(owner, lin2);
    const msgblk* byName = manager.GetMessage("Motor", lin1);
    const msgblk* byId = manager.GetMessage(0x12ul, lin1);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byId);
    EXPECT_EQ(byName->dlc, 4);
    EXPECT_EQ(SigbaseManager::GetSignal(*byName, "Speed"), static_cast<const sigblk*>(byName->signals));
    // The signal exists in the database, but the lookup covers only those placed in the frame.
    EXPECT_EQ(SigbaseManager::GetSignal(*byName, "Unplaced"), nullptr);
    EXPECT_EQ(walk(manager.GetNodeIterator(lin1)), (Names { "M1", "S1", "S2" }));
    Names signals;
    for (auto it = manager.GetSignalIterator(*byName); it; ++it) {
        signals.push_back((*it)->name);
        EXPECT_EQ((*it)->length, 16);
    }
    EXPECT_EQ(signals, Names { "Speed" });
    auto receivers = manager.GetReceiverIterator(*byName->signals);
    ASSERT_TRUE(receivers);
    EXPECT_STREQ(receivers.GetNode()->name, "S2");
    EXPECT_EQ(manager.GetDatabaseName(*node), lin1);
    // A null name counts over all databases: 1 CAN node + 3 in the first LIN database + 1 in the
    // second = 5.
    EXPECT_EQ(manager.NodeCount(nullptr), 5u);
    EXPECT_EQ(manager.MessageCount(lin1), 1u);
}

TEST_F(LinCanView, AllDatabasesLinIteratorPassesOverOtherKinds)
{
    Names dbNames;
    EXPECT_EQ(walk(manager.GetLINNodeIterator(nullptr), &dbNames), (Names { "M1", "S1", "S2", "M2" }));
    EXPECT_EQ(dbNames, (Names { "Lin1", "Lin1", "Lin1", "Lin2" }));
    EXPECT_EQ(walk(manager.GetLINNodeIterator(lin2)), Names { "M2" });
    EXPECT_EQ(walk(manager.GetLINNodeIterator(can)), Names {});
    // Same text at another address. The walk stays empty because a database is selected by its
    // stored name pointer, so callers must keep the one the manager gave them.
    const std::string copy = "Lin1";
    EXPECT_EQ(walk(manager.GetLINNodeIterator(copy.c_str())), Names {});
    EXPECT_EQ(walk(manager.GetLINSignalIterator(nullptr)), (Names { "Speed", "Unplaced" }));
    EXPECT_EQ(walk(manager.GetLINUnconditionalFrameIterator(nullptr)), Names { "Motor" });
    EXPECT_EQ(walk(manager.GetLINSignalGroupIterator(nullptr)), Names {});

    Names databases;
    for (auto it = manager.GetLINDatabaseNameIterator(); it; ++it) {
        databases.push_back(*it);
        EXPECT_NE(it.Database(), nullptr);
    }
    EXPECT_EQ(databases, (Names { "Lin1", "Lin2" }));
    EXPECT_EQ(*manager.GetLINDatabaseNameIterator(), lin1);
}

TEST_F(LinCanView, ListsOfObjects)
{
    LINdbDatabase& first = lin(lin1);
    // The master M1 heads the node list, so its successor is S1.
    I_lin_db_sym_t* slave = first.GetMasterNode()->GetNext();
    slave->AddConfigurableFrame(Access::frames(first), 0);
    I_lin_db_configuration_t* configuration = Access::configuration(first, "Conf");
    // The functional node is added to the composite node that the first call returns, not to the
    // configuration, so it is later reached through `**composite`.
    configuration->AddCompositeNode(slave, 0)->AddFunctionalNode(new V_lin_db_sym_t("Logical", &first), 0);
    I_lin_db_signal_group* group = Access::group(first, "Group");
    group->AddSignal(Access::signals(first), 0);
    I_lin_db_signal_encoding_type* type = Access::encoding(first, "Enc");
    type->AddValue(2, 0);
    type->AddValue(3, 0);
    const I_lin_db_sig_t_ext* speed = Access::signals(first);

    auto frames = manager.GetLINConfigurableFramesIterator(*slave, lin1);
    ASSERT_TRUE(frames);
    EXPECT_STREQ((*frames)->GetFrame()->GetName(), "Motor");
    // Only one frame was added, so the first step already ends the iteration.
    EXPECT_FALSE(++frames);
    EXPECT_EQ(walk(manager.GetLINFrameSignalsIterator(*Access::frames(first))), Names { "Speed" });
    auto subscribers = manager.GetLINSignalSubscriberIterator(*speed);
    ASSERT_TRUE(subscribers);
    EXPECT_STREQ((*subscribers)->GetNode()->GetName(), "S2");
    EXPECT_EQ(walk(manager.GetLINConfigurationIterator(lin1)), Names { "Conf" });
    auto composite = manager.GetLINCompNodeIterator(*configuration);
    ASSERT_TRUE(composite);
    EXPECT_EQ((*composite)->GetNode(), slave);
    auto logical = manager.GetLINFuncNodeIterator(**composite);
    ASSERT_TRUE(logical);
    EXPECT_STREQ((*logical)->GetNode()->GetName(), "Logical");
    auto members = manager.GetLINSignalGroupSignalsIterator(*group, lin1);
    ASSERT_TRUE(members);
    EXPECT_EQ((*members)->GetSignal(), speed);
    EXPECT_STREQ(members.DatabaseName(), "Lin1");
    int kinds = 0;
    // Packs the kinds into decimal digits to check values and order at once: 0 * 10 + 2 = 2, then
    // 2 * 10 + 3 = 23. Reversed order would give 32.
    for (auto it = manager.GetLINEncodingValueIterator(*type); it; ++it)
        kinds = kinds * 10 + (*it)->GetKind();
    EXPECT_EQ(kinds, 23);
    EXPECT_EQ(walk(manager.GetLINSignalEncodingTypeIterator(lin1)), Names { "Enc" });
}

TEST_F(LinCanView, IteratorWithoutListFunctionIsAnAssertion)
{
    using Iterator = LINdbIterator<const I_lin_db_sym_t, LINdbDatabase, 1>;
    // A null list function must leave the iterator empty and report one assertion instead of being
    // called.
    Iterator it(manager, Iterator::ListFunction(nullptr),
        static_cast<Iterator::NextFunction>(&I_lin_db_sym_t::GetNext), nullptr);
    EXPECT_FALSE(it);
    // Fatal, because the following lines index the first text.
    ASSERT_EQ(ui.texts().size(), 1u);
    EXPECT_NE(ui.texts()[0].find("listFunction != NULL"), std::string::npos);
    EXPECT_NE(ui.texts()[0].find("LINdbmsiter"), std::string::npos);
}

TEST_F(LinCanView, EmptyNodeListHasNoFirstObject)
{
    const char* empty = create("Empty", "empty.ldf");
    EXPECT_EQ(Access::firstNode(lin(empty)), nullptr);
    EXPECT_FALSE(manager.GetLINNodeIterator(empty));
}

TEST_F(LinCanView, CreatingTheDatabaseOfAnOpenPathSharesIt)
{
    // A LIN database of the path gains a reference.
    LINdbDatabase& first = lin(lin1);
    const int references = SigbaseDatabaseTestAccess::refCount(first);
    EXPECT_EQ(&Access::create(first.GetPath()), &first);
    EXPECT_EQ(SigbaseDatabaseTestAccess::refCount(first), references + 1);
    // Gives back the reference gained by the second creation, so the count returns to its earlier
    // value.
    first.DecrementRefCount();

    // The database of another kind is returned unchanged.
    const std::string path = dbtest::writeText(folder / "small.dbc", dbtest::kSmallDbc);
    const char* small = nullptr;
    ASSERT_EQ(manager.OpenDatabase(path.c_str(), &small, "Small", 0), kSigbaseOk);
    SigbaseDatabase* dbc = manager.ListFindDatabase(small);
    const int dbcReferences = SigbaseDatabaseTestAccess::refCount(*dbc);
    SigbaseDatabase& found = Access::create(path.c_str());
    EXPECT_EQ(&found, dbc);
    EXPECT_EQ(found.GetDBType(), 0);
    // No reference was gained for the other kind, so there is none to give back here.
    EXPECT_EQ(SigbaseDatabaseTestAccess::refCount(*dbc), dbcReferences);
}

} // namespace
