// Gauge groups and the root: membership and its stored cross reference, order, depth order, layout,
// moving and scaling the members.
#include "trelliq/gauges/gauge_group.h"

#include <gtest/gtest.h>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/gauge_selection.h"

namespace {

using namespace gaugetest;

// Each test gets its own page, as GoogleTest builds a new fixture object for every test. The tests
// act on gauges through the group or the model and read the result back from three places that
// must agree: the member list of the group, the gauge's parent pointer and the gauge's setup item.
// The vector keeps its own shared pointers in creation order, so index 0, 1 and 2 mean A, B and C
// whatever the group's order is. It is declared after the page, so it lets go of the gauges before
// the page is destroyed.
class Groups : public ::testing::Test
{
protected:
    /// Three gauges named A, B, C on page 0 (where names are the user's).
    void makeThree()
    {
        // The three share one rectangle, so a change of order can only come from the member list
        // and not from where the gauges lie.
        for (const char* name : { "A", "B", "C" }) {
            auto g = p.add<TestGauge>({ 10, 10, 10, 10 });
            SetupUndoScope macro(p.setup(), vork::String("name"));
            g->nameEditable = true;
            g->setName(vork::String(name));
            gauges.push_back(g);
        }
    }
    // Reads the root anew on each call, first member first, so two calls around an operation show
    // what it did.
    std::vector<std::string> rootNames() { return memberNames(p.root()); }

    GaugePage p;
    std::vector<std::shared_ptr<TestGauge>> gauges;
};

// The list runs from back to front: index 0 is the back and the last index the front, so moving up
// means moving towards the end of the list.
TEST_F(Groups, ReorderingMembers)
{
    makeThree();
    Gauge& a = *gauges[0];
    Gauge& c = *gauges[2];
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "A", "B", "C" }));
    // C is last and A first, so there is nowhere to go; a move that changes nothing returns false.
    EXPECT_FALSE(c.moveUp());
    EXPECT_FALSE(c.moveToFront());
    EXPECT_FALSE(a.moveDown());
    EXPECT_FALSE(a.canMoveDown());
    EXPECT_TRUE(a.canMoveUp());
    EXPECT_TRUE(a.moveToFront());
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "B", "C", "A" }));
    EXPECT_TRUE(c.moveToBack());
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "C", "B", "A" }));
    // One step only: C changes places with B, while A stays in front.
    EXPECT_TRUE(c.moveUp());
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "B", "C", "A" }));
    // the same from the start state of the Part's example
    EXPECT_TRUE(a.moveToBack());
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_TRUE(a.moveToFront());
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "B", "C", "A" }));
    EXPECT_TRUE(a.moveToBack());
    // From A, B, C only C moves; A and B keep their order behind it, which gives C, A, B.
    EXPECT_TRUE(c.moveToBack());
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "C", "A", "B" }));
    // This gauge was never inserted. Looking it up gives all bits set instead of an error, so a
    // caller must test the result of indexOf before using it as a position.
    TestGauge outsider(p.model(), p.looseItem(200, "X"));
    EXPECT_FALSE(p.root().moveUp(&outsider));
    EXPECT_EQ(p.root().indexOf(&outsider), 0xFFFFFFFFu);
}

// The group holds its members by shared pointer while a member only points back to it. The group
// therefore has to clear that back pointer as it dies, or the member would keep a dangling parent
// and be refused by its next group.
TEST_F(Groups, TheMembersOfAGroupThatGoesAreFreeToJoinAnother)
{
    auto member = std::make_shared<TestGauge>(p.model(), p.looseItem(200, "D"));
    // Type 38 makes the factory build a group; the cast gives null for another class, which the
    // assertion catches.
    auto group = std::dynamic_pointer_cast<GaugeGroup>(Gauge::create(p.model(), p.looseItem(38, "G"), 38));
    ASSERT_TRUE(group);
    group->insertImpl(0, member);
    ASSERT_FALSE(member->isDetached());
    ASSERT_EQ(member->parentGroup(), group.get());
    // Drops the test's pointer to the group. The member lives on through the test's other pointer.
    group.reset();
    EXPECT_TRUE(member->isDetached());
    EXPECT_EQ(member->parentGroup(), nullptr);
    GaugeGroup& root = p.root();
    // The child count is one past the last index, so this appends.
    EXPECT_NO_THROW(root.insertImpl(static_cast<std::size_t>(root.childCount()), member));
    EXPECT_EQ(root.members().back(), member);
}

TEST_F(Groups, RemovingAMemberFreesItOnlyFromItsOwnGroup)
{
    auto member = std::make_shared<TestGauge>(p.model(), p.looseItem(200, "D"));
    auto own = std::dynamic_pointer_cast<GaugeGroup>(Gauge::create(p.model(), p.looseItem(38, "G"), 38));
    auto other = std::dynamic_pointer_cast<GaugeGroup>(Gauge::create(p.model(), p.looseItem(38, "H"), 38));
    ASSERT_TRUE(own && other);
    own->insertImpl(0, member);
    ASSERT_EQ(member->parentGroup(), own.get());
    // Removal from a group that is not the parent is a silent no-op: it throws nothing and must
    // leave the parent pointer alone, or the gauge would look free while its own group still lists
    // it.
    other->removeMember(member.get());
    EXPECT_EQ(member->parentGroup(), own.get()) << "another group cannot take it away";
    EXPECT_FALSE(member->isDetached());
    EXPECT_EQ(own->childCount(), 1);
    own->removeMember(member.get());
    EXPECT_EQ(member->parentGroup(), nullptr);
    EXPECT_TRUE(member->isDetached());
    EXPECT_EQ(own->childCount(), 0);
}

TEST_F(Groups, InsertPositionsAndErrors)
{
    makeThree();
    auto extra = std::make_shared<TestGauge>(p.model(), p.looseItem(200, "D"));
    GaugeGroup& root = p.root();
    // With three members the valid positions are 0 to 3, where 3 appends; 4 is the first one
    // refused.
    EXPECT_EQ(messageOf<vork::Exception>([&] { root.insertImpl(4, extra); }),
        "GaugeGroup::insertImpl: Invalid insert position");
    EXPECT_EQ(rootNames(), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_TRUE(extra->isDetached());
    // Position 0 is valid, so only the existing membership of B can cause this refusal.
    EXPECT_EQ(messageOf<vork::Exception>([&] { root.insertImpl(0, gauges[1]); }),
        "GaugeGroup::insertImpl: Node should be detached before insert/append");
    // Works with the same gauge because the refused insert left it detached.
    root.insertImpl(3, extra);
    EXPECT_EQ(root.members().back(), extra);
    EXPECT_EQ(extra->parentGroup(), &root);
    EXPECT_FALSE(extra->isDetached());
}

TEST_F(Groups, CrossReferenceOnlyInsideAGroup)
{
    makeThree();
    auto group = p.group({ gauges[1], gauges[2] });
    // members refer to the group's item by its UUID; gauges of the root hold none
    EXPECT_FALSE(gauges[0]->item()->xrefTarget(95));
    // The target is found through the stored reference, so this checks the setup item and not just
    // the pointers of the tree.
    EXPECT_EQ(gauges[1]->item()->xrefTarget(95), group->item());
    EXPECT_EQ(gauges[1]->parentGroupUuid(), group->uuid());
    EXPECT_FALSE(group->uuid().isNil());
    EXPECT_FALSE(group->item()->xrefTarget(95));
    {
        // Leaving the group also drops the reference stored in the member's item, an edit of the
        // setup made inside this scope.
        SetupUndoScope macro(p.setup(), vork::String("out"));
        group->removeChildAndNotify(gauges[1].get());
    }
    EXPECT_FALSE(gauges[1]->item()->xrefTarget(95));
    EXPECT_TRUE(gauges[1]->parentGroupUuid().isNil());
    // without a group reference the gauge places itself at the top level
    EXPECT_EQ(gauges[1]->parentGroup(), &p.root());
    // Losing a member does not dissolve the group or disturb the one that stays.
    EXPECT_EQ(memberNames(*group), (std::vector<std::string> { "C" }));
}

TEST_F(Groups, DepthOrderIsTheStoredOrder)
{
    // G, then H with J and K: numbered 0-3 and stored in that order
    makeThree(); // A, B, C as G, J, K
    {
        SetupUndoScope macro(p.setup(), vork::String("names"));
        gauges[0]->setName(vork::String("G"));
        gauges[1]->setName(vork::String("J"));
        gauges[2]->setName(vork::String("K"));
    }
    auto h = p.group({ gauges[1], gauges[2] });
    {
        SetupUndoScope macro(p.setup(), vork::String("name"));
        h->setName(vork::String("H"));
    }
    // scramble the stored order, then write the tree's
    {
        SetupUndoScope macro(p.setup(), vork::String("scramble"));
        // Moves only K's item to the front of the stored order; the tree itself keeps its order
        // and becomes the source for the rewrite.
        gauges[2]->item()->setIndex(0);
    }
    // Makes sure the order really is disturbed, since otherwise the final comparison could pass
    // without anything being written.
    EXPECT_NE(p.storedOrder(), (std::vector<std::string> { "G", "H", "J", "K" }));
    {
        SetupUndoScope macro(p.setup(), vork::String("store"));
        // Numbers run depth first, a group before its members: G 0, H 1, J 2, K 3.
        p.root().renumberAndWrite();
    }
    EXPECT_EQ(gauges[0]->depthOrder(), 0);
    EXPECT_EQ(h->depthOrder(), 1);
    EXPECT_EQ(gauges[1]->depthOrder(), 2);
    EXPECT_EQ(gauges[2]->depthOrder(), 3);
    // The next free number after the group's last member: K has 3, so the result is 4.
    EXPECT_EQ(h->depthOrderNext(), 4);
    EXPECT_EQ(p.storedOrder(), (std::vector<std::string> { "G", "H", "J", "K" }));
    EXPECT_EQ(memberNames(p.root()), (std::vector<std::string> { "G", "H" }));
}

// The next number is derived from the members, so an empty group throws instead of returning a
// made-up value.
TEST_F(Groups, EmptyGroupHasNoNextDepthNumber)
{
    auto group = p.group({});
    EXPECT_EQ(messageOf<vork::Exception>([&] { group->depthOrderNext(); }),
        "GaugeGroup::depthOrderNext: group does not have any children");
}

TEST_F(Groups, GroupRectangleFollowsItsMembers)
{
    auto a = p.add<TestGauge>({ 10, 10, 20, 20 });
    auto b = p.add<TestGauge>({ 50, 40, 10, 10 });
    auto inner = p.group({ a, b });
    // The smallest rectangle around both: the right edge is max(30, 60) and the lower edge max(30,
    // 50), so from 10, 10 the size is 50 by 40.
    EXPECT_EQ(inner->rect(), (GaugeRect { 10, 10, 50, 40 }));
    auto outer = p.group({ inner });
    EXPECT_EQ(outer->rect(), inner->rect());
    // B's right edge goes from 60 to 90, so the width becomes 80. The change has to climb two
    // levels, to the inner and then the outer group.
    b->moveBy({ 30, 0 });
    EXPECT_EQ(inner->rect(), (GaugeRect { 10, 10, 80, 40 }));
    EXPECT_EQ(outer->rect(), (GaugeRect { 10, 10, 80, 40 }));
    EXPECT_EQ(inner->item()->getValueT<std::uint16_t>(VID_SIZEX, 0), 80);
}

TEST_F(Groups, MovingAGroupStopsAtTheDisplayEdge)
{
    auto a = p.add<TestGauge>({ 290, 10, 30, 20 }); // touches the right edge of 320
    auto b = p.add<TestGauge>({ 200, 50, 20, 20 });
    auto group = p.group({ a, b });
    // A already ends at 290 + 30 = 320, so the shift of 10 is cut to 0 for both members, although
    // B has room. The axes are limited separately: the 5 downwards is applied in full, and the
    // members keep their distance.
    group->moveBy({ 10, 5 });
    EXPECT_EQ(a->position(), (GaugePoint { 290, 15 }));
    EXPECT_EQ(b->position(), (GaugePoint { 200, 55 }));
    EXPECT_EQ(group->position(), (GaugePoint { 200, 15 }));
}

TEST_F(Groups, SetRectScalesTheMembersOnTheGrid)
{
    auto a = p.add<TestGauge>({ 0, 0, 50, 20 });
    auto b = p.add<TestGauge>({ 50, 0, 50, 20 });
    auto group = p.group({ a, b });
    // Snapping is set on the model's selection but also governs a group's setRect.
    p.model().selection().setSnapSettings(true, 5);
    group->setRect({ 0, 0, 203, 20 });
    // the right edge lands one pixel before the grid line 200; the members share the width
    EXPECT_EQ(a->rect(), (GaugeRect { 0, 0, 101, 15 }));
    // The members overlap by one column: A covers 0 to 100 and B 100 to 200, together 201 wide.
    EXPECT_EQ(b->rect(), (GaugeRect { 100, 0, 101, 15 }));
    EXPECT_EQ(group->rect(), (GaugeRect { 0, 0, 201, 15 }));

    // Without the grid the height of 40 is taken as given. B starts at 10 + 50 = 60, and both are
    // 51 wide, so they again meet in one column.
    p.model().selection().setSnapSettings(false, 5);
    group->setRect({ 10, 10, 100, 40 });
    EXPECT_EQ(a->rect(), (GaugeRect { 10, 10, 51, 40 }));
    EXPECT_EQ(b->rect(), (GaugeRect { 60, 10, 51, 40 }));
}

TEST_F(Groups, TheRootRefusesToBeAGauge)
{
    GaugeRoot& root = p.root();
    EXPECT_EQ(root.rect(), (GaugeRect { 0, 0, 320, 240 }));
    EXPECT_EQ(messageOf<vork::Exception>([&] { root.removeFromSetup(); }), "GaugeRoot::removeFromSetup invalid operation");
    EXPECT_EQ(messageOf<vork::Exception>([&] { root.add({ 0, 0, 1, 1 }); }), "GaugeRoot::add invalid operation");
    EXPECT_EQ(messageOf<vork::Exception>([&] { root.load(); }), "GaugeRoot::load invalid operation");
    // The expected text names load, not reload.
    EXPECT_EQ(messageOf<vork::Exception>([&] { root.reload(); }), "GaugeRoot::load invalid operation");
    EXPECT_TRUE(root.parentGroupUuid().isNil());
    EXPECT_EQ(U(root.classKey()), "gaugeClass/Group");
    // The suffix goes between the base name and the extension.
    EXPECT_EQ(U(root.icon(vork::String(".16x16"))), "gauge-group.16x16.png");
    EXPECT_EQ(U(root.svgIcon()), "gauge-group.svg");
}

// Regrouping nothing or the root itself changes nothing: the root stays the top of the tree.
TEST_F(Groups, RegroupingNothingOrTheRootChangesNothing)
{
    makeThree();
    GaugeRoot& root = p.root();
    // A copy, so that the later comparison is with the order before the calls.
    const std::vector<std::string> before = rootNames();
    p.model().regroupGauge(nullptr, nullptr);
    p.model().regroupGauge(root.shared_from_this(), nullptr);
    EXPECT_EQ(root.parentGroup(), nullptr);
    EXPECT_EQ(rootNames(), before);
}

TEST_F(Groups, PropertiesOfAGroupCombineItsMembers)
{
    makeThree();
    auto group = p.group({ gauges[0], gauges[1] });
    // Belongs to the same setup, yet is refused: a group fills only the property object it owns.
    MultiProperties other(&p.setup());
    EXPECT_EQ(messageOf<std::logic_error>([&] { group->buildProperties(other); }),
        "Group: Unexpected properities reference");
    group->rebuildProperties();
    std::vector<std::string> keys;
    for (const auto& property : group->properties().list())
        keys.push_back(U(property->key()));
    // the group's own name and position; the members have no other common property
    EXPECT_EQ(keys, (std::vector<std::string> { "gauge/name", "gauge/left", "gauge/top" }));
    EXPECT_FALSE(group->properties().find(vork::String("gauge/name"))->isReadOnly());
}

TEST_F(Groups, LoadRefusesAGroupWithoutUuid)
{
    SetupItemPtr item = p.looseItem(38, "no uuid");
    // The constructor accepts an item without a UUID; the refusal comes only when the group is
    // loaded or created.
    auto group = std::make_shared<GaugeGroup>(p.model(), item);
    EXPECT_EQ(messageOf<vork::InternalException>([&] { group->loadExisting(); }), "Invalid Group UUID");
    EXPECT_EQ(messageOf<vork::InternalException>([&] { group->createAt({ 0, 0, 0, 0 }); }), "Invalid Group UUID");
    EXPECT_EQ(group->typeCode(), 0);
    EXPECT_TRUE(group->nameEditable);
}

TEST_F(Groups, ARemovedGroupTakesNoMoreMembers)
{
    makeThree();
    auto group = p.group({ gauges[0], gauges[1] });
    ASSERT_TRUE(group);
    ASSERT_EQ(&p.model().findParentGroup(*gauges[0]), group.get());
    // The local pointer keeps the group object alive, so what follows tests the model's lookup and
    // not a destroyed group.
    p.model().removeGauge(*group);
    // the member's item still names the group, which the model no longer has
    EXPECT_FALSE(gauges[0]->parentGroupUuid().isNil());
    // The stored UUID no longer leads to a group of the model, so the lookup falls back to the
    // root. The cast gives both sides the same pointer type.
    EXPECT_EQ(&p.model().findParentGroup(*gauges[0]), static_cast<GaugeGroup*>(&p.root()));
    EXPECT_EQ(&p.model().findParentGroup(*gauges[2]), static_cast<GaugeGroup*>(&p.root()));
}

TEST_F(Groups, TheTreeModelRenamesGaugesAndKnowsGroupsAndTheirState)
{
    makeThree();
    auto group = p.group({ gauges[0], gauges[1] });
    GaugeModel& m = p.model();
    const vork::ModelIndex groupIndex = m.indexOf(group.get());
    const vork::ModelIndex cIndex = m.indexOf(gauges[2].get());
    ASSERT_TRUE(groupIndex.isValid());
    EXPECT_TRUE(m.hasChildren(groupIndex));
    EXPECT_FALSE(m.hasChildren(cIndex));
    // An invalid index stands for the page itself, above all gauges, so it has children but no
    // expanded state.
    EXPECT_TRUE(m.hasChildren(vork::ModelIndex())) << "the page holds the gauges";

    group->setExpanded(true);
    EXPECT_TRUE(m.isExpanded(groupIndex));
    group->setExpanded(false);
    EXPECT_FALSE(m.isExpanded(groupIndex));
    EXPECT_FALSE(m.isExpanded(vork::ModelIndex()));

    m.selection().clear();
    m.selection().add(gauges[2]);
    EXPECT_TRUE(m.isSelected(gauges[2].get()));
    EXPECT_FALSE(m.isSelected(gauges[0].get()));

    // Refused edits must not leave an undo step behind, so the count is compared after both of
    // them.
    const int steps = p.history().commandCount();
    EXPECT_FALSE(m.setData(cIndex, vork::RoleIcon, vork::Variant(vork::String("X")))) << "only the name is edited";
    EXPECT_FALSE(m.setData(vork::ModelIndex(), vork::RoleDisplay, vork::Variant(vork::String("X"))));
    EXPECT_EQ(p.history().commandCount(), steps);
    EXPECT_TRUE(m.setData(cIndex, vork::RoleDisplay, vork::Variant(vork::String("Renamed"))));
    EXPECT_EQ(U(gauges[2]->name()), "Renamed");
    // Asks for a new index, so the check does not rely on the old one outliving the rename.
    EXPECT_EQ(U(m.text(m.indexOf(gauges[2].get()), vork::RoleDisplay)), "Renamed");
}

} // namespace
