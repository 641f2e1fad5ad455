// Gauge copy data: the copy's item tree, group indexes, new identities, bytes from elsewhere, and a
// copy pasted back into a page.
#include "trelliq/gauges/gauge_copy_data.h"

#include <gtest/gtest.h>

#include "gauge_test_helpers.h"
#include "trelliq/gauges/app_log.h"

namespace {

using namespace gaugetest;

// Copies gauges of a test page into the store tree of a GaugeCopyData, and loads stored bytes to
// paste them into a page again. The tests read the tree through copyRoot and uuidOf, and after a
// paste they read the gauge model and the undo history. Items go in only inside a grouping scope;
// copyTo and copySelection open one themselves, while direct calls of addCurrentItem need
// beginGroup first. The paste tests carry nothing but the bytes of saveBytes from the copying
// object to the pasting one. A refused load shows itself as a false result and a row in the
// application log.
class CopyData : public ::testing::Test
{
protected:
    // The groups that the tests count hang under this item, not directly under the session root.
    StoreItem* copyRoot(GaugeCopyData& data) { return CBX_getItem(data.session().root(), TID_COPY_DATA, 0); }
    // Gauge items and XREF entries both carry VID_UUID_STR, so one helper serves to compare a
    // member's reference with the identity of its group.
    std::string uuidOf(StoreItem* item)
    {
        SetupItemAdaptor values(item);
        std::string text;
        values.getString(VID_UUID_STR, text);
        return text;
    }
    // The empty log is handled apart because size() - 1 would then ask for row -1.
    std::string lastLog()
    {
        return appLogModel().size() == 0 ? std::string() : U(appLogModel().at(appLogModel().size() - 1).text);
    }
    GaugePage p;
};

TEST_F(CopyData, APlainGaugeIsOneGroup)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    GaugeCopyData data(p.model());
    // b was added after a, so its index in the setup differs from its position 0 in the copy. The
    // check below therefore tells the two apart.
    b->copyTo(data);
    StoreItem* root = copyRoot(data);
    ASSERT_TRUE(root);
    ASSERT_EQ(CBX_getItemCount(root, TID_GROUP), 1u);
    StoreItem* group = CBX_getItem(root, TID_GROUP, 0);
    // The fallback -1 equals no real index, so a missing value fails the test instead of passing
    // by chance.
    EXPECT_EQ(SetupItemAdaptor(group).getValueT<std::int32_t>(VID_INDEX_32, -1), b->item()->index());
    EXPECT_EQ(CBX_getItemCount(group, TID_GAUGE), 1u);
    // A second copyTo on the same object appends another group; it neither replaces the first nor
    // joins it.
    a->copyTo(data);
    EXPECT_EQ(CBX_getItemCount(root, TID_GROUP), 2u);
}

TEST_F(CopyData, AGroupCopiesWithItsMembersAndNewIdentities)
{
    // a group at index 4 with three members
    std::vector<std::shared_ptr<Gauge>> members;
    // These four take the indexes 0 to 3, which is why the group built from the next three gauges
    // lands at index 4.
    for (int i = 0; i < 4; ++i)
        p.add<TestGauge>({ 10 * i, 0, 5, 5 });
    for (int i = 0; i < 3; ++i)
        members.push_back(p.add<TestGauge>({ 10 * i, 50, 5, 5 }));
    auto group = p.group(members);
    ASSERT_EQ(group->item()->index(), 4);
    const std::string oldUuid = uuidOf(group->item()->storeItem());

    GaugeCopyData data(p.model());
    vork::ModelSelection selection(p.model().indexOf(group.get()));
    // Only the group is selected. Its members must come along without being selected themselves.
    p.model().copySelection(selection, data);
    StoreItem* root = copyRoot(data);
    ASSERT_EQ(CBX_getItemCount(root, TID_GROUP), 1u);
    StoreItem* copied = CBX_getItem(root, TID_GROUP, 0);
    EXPECT_EQ(SetupItemAdaptor(copied).getValueT<std::int32_t>(VID_INDEX_32, -1), 4);
    // Four entries under one TID_GROUP: the group's own item first, then its three members.
    ASSERT_EQ(CBX_getItemCount(copied, TID_GAUGE), 4u);
    const std::string newUuid = uuidOf(CBX_getItem(copied, TID_GAUGE, 0));
    // A UUID has 16 bytes, which makes 32 hex digits when written without dashes.
    EXPECT_EQ(newUuid.size(), 32u);
    EXPECT_NE(newUuid, oldUuid);
    // Entry 0 is the group itself, so the members start at 1. They name their group by its UUID; a
    // new identity for the group without the same change in these references would cut the members
    // off from it.
    for (std::uint32_t i = 1; i < 4; ++i) {
        StoreItem* member = CBX_getItem(copied, TID_GAUGE, i);
        StoreItem* xref = CBX_getItem(member, TID_XREF, 0);
        ASSERT_TRUE(xref);
        StoreItem* entry = CBX_getItem(xref, TID_REFERENCE, 0);
        ASSERT_TRUE(entry);
        // The paste tests pass the same 95 to xrefTarget to get from a member to the item of its
        // group.
        EXPECT_EQ(SetupItemAdaptor(entry).getValueT<std::uint16_t>(VID_RID, 0), 95);
        EXPECT_EQ(uuidOf(entry), newUuid) << i;
    }
    // the setup keeps its own identities
    EXPECT_EQ(uuidOf(group->item()->storeItem()), oldUuid);
}

TEST_F(CopyData, GroupsInsideGroupsGetNewIdentitiesToo)
{
    auto gauge = p.add<TestGauge>({ 10, 10, 10, 10 });
    GaugeCopyData data(p.model());
    // copyTo provides the TID_COPY_DATA root and one outer group; the deeper levels are then
    // appended by hand.
    gauge->copyTo(data);
    // a copy from elsewhere may hold groups inside its groups: two levels deep here, each the first
    // of two
    StoreItem* outer = CBX_getItem(copyRoot(data), TID_GROUP, 0);
    // The empty sibling groups come after the branch that holds the gauges, so a walk that
    // followed just the last group of a level would never reach the leader and its member.
    StoreItem* middle = Calbrin5::appendItem(outer, TID_GROUP);
    Calbrin5::appendItem(outer, TID_GROUP);
    StoreItem* inner = Calbrin5::appendItem(middle, TID_GROUP);
    Calbrin5::appendItem(middle, TID_GROUP);
    // The same text goes into the leader and into the member's reference, so the link between them
    // is whole before the renewal.
    const std::string old = "00112233445566778899AABBCCDDEEFF";
    StoreItem* leader = Calbrin5::appendItem(inner, TID_GAUGE);
    CBX_setUtf8(leader, VID_UUID_STR, old.c_str());
    StoreItem* member = Calbrin5::appendItem(inner, TID_GAUGE);
    StoreItem* entry = Calbrin5::appendItem(Calbrin5::appendItem(member, TID_XREF), TID_REFERENCE);
    SetupItemAdaptor(entry).insertValueT<std::uint16_t>(VID_RID, 95);
    CBX_setUtf8(entry, VID_UUID_STR, old.c_str());
    // Both places must receive the same new value. Two values generated separately would pass the
    // length check but fail the last comparison.
    data.regenerateCalbrinUuids();
    const std::string renewed = uuidOf(leader);
    EXPECT_EQ(renewed.size(), 32u);
    EXPECT_NE(renewed, old);
    EXPECT_EQ(uuidOf(entry), renewed) << "the member still names its group";
}

TEST_F(CopyData, MembersMustBeConsecutive)
{
    auto a = p.add<TestGauge>({ 0, 0, 5, 5 });
    auto b = p.add<TestGauge>({ 10, 0, 5, 5 });
    auto c = p.add<TestGauge>({ 20, 0, 5, 5 });
    GaugeCopyData data(p.model());
    data.beginGroup();
    data.addCurrentItem(*a->item());
    // b lies between the two, so the index of c is two past that of a, where the open scope
    // accepts only the next one.
    EXPECT_EQ(messageOf<vork::InternalException>([&] { data.addCurrentItem(*c->item()); }),
        "GaugeCopyData::addCurrentItem unexpected index value due to non-consecutive items");
    // The refused item leaves the scope open, and closing it afterwards must still work.
    data.endGroup();
    (void)b;
}

TEST_F(CopyData, GroupingScopes)
{
    auto a = p.add<TestGauge>({ 0, 0, 5, 5 });
    GaugeCopyData data(p.model());
    // No scope has been opened yet, so the very first endGroup is already one too many.
    EXPECT_EQ(messageOf<vork::InternalException>([&] { data.endGroup(); }),
        "GaugeCopyData::endGroup called more times than GaugeCopyData::beginGroup");
    EXPECT_EQ(messageOf<vork::InternalException>([&] { data.addCurrentItem(*a->item()); }),
        "GaugeCopyData::addCurrentItem called without a grouping scope");
    // Scopes nest: the inner pair joins the outer one, and the gauge added inside both ends up in
    // a single TID_GROUP.
    data.beginGroup();
    data.beginGroup();
    data.addCurrentItem(*a->item());
    data.endGroup();
    data.endGroup();
    EXPECT_EQ(CBX_getItemCount(copyRoot(data), TID_GROUP), 1u);
}

TEST_F(CopyData, BytesFromElsewhere)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    // a valid store image without TID_COPY_DATA
    std::vector<std::uint8_t> plainStore;
    {
        Calbrin5::LegacySession session;
        session.appendChild(TID_GROUP);
        // A save into memory needs a buffer that is large enough beforehand, so the size is asked
        // for first, the vector is grown to it, and only then does the save write through its
        // pointer.
        const StoreOpenParams query = Calbrin5::sizeParams();
        plainStore.resize(static_cast<std::size_t>(CBX_saveSize(session.handle(), &query)));
        ASSERT_TRUE(session.save(Calbrin5::memoryParams(plainStore.data(), plainStore.size())).ok());
    }
    // The first two inputs already fail while being deserialized. The third is a well-formed store
    // that gets past that step and is refused for its missing TID_COPY_DATA root, hence the other
    // message.
    const Case cases[] = {
        { "text of another program", { 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd' },
            "Calbrin could not deserialize data object" },
        { "nothing", {}, "Calbrin could not deserialize data object" },
        { "a store without copy data", plainStore, "Calbrin data does not appear to be valid copy data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeCopyData data(p.model());
        // Counted anew for each case, so rows that are already in the log do not matter and
        // exactly one new row is required.
        const int rows = appLogModel().size();
        // For the empty vector data() may be a null pointer with size 0, which loadBytes has to
        // turn down like other bad input.
        EXPECT_FALSE(data.loadBytes(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(appLogModel().size(), rows + 1);
        EXPECT_EQ(lastLog(), c.message);
        EXPECT_EQ(appLogModel().at(appLogModel().size() - 1).type, AppLogMessage::Error);
        // After a refused load there is nothing to paste, and paste reports that by throwing
        // rather than by returning an empty selection.
        EXPECT_EQ(messageOf<vork::InternalException>([&] { data.paste(vork::ModelIndex()); }),
            "GaugeCopyData::paste called for item without a TID_COPY_DATA root");
    }
}

TEST_F(CopyData, PastedGroupKeepsItsMembers)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    auto c = p.add<TestGauge>({ 60, 60, 10, 10 });
    auto group = p.group({ a, b });
    std::vector<std::uint8_t> bytes;
    {
        // The copying object is gone before the bytes are loaded, so the paste cannot lean on
        // anything it held.
        GaugeCopyData data(p.model());
        vork::ModelSelection selection;
        selection.select(p.model().indexOf(group.get()));
        selection.select(p.model().indexOf(c.get()));
        p.model().copySelection(selection, data);
        bytes = data.saveBytes();
    }
    // pasted into another page of the setup
    GaugeModel& other = p.setup().screen().page(2)->gaugeModel();
    const int before = other.root().childCount();
    GaugeCopyData data(other);
    ASSERT_TRUE(data.loadBytes(bytes.data(), bytes.size()));
    const int steps = p.history().commandCount();
    vork::ModelSelection pasted = data.paste(vork::ModelIndex());
    // The group, its two members and the single gauge together make one command.
    EXPECT_EQ(p.history().commandCount(), steps + 1);
    EXPECT_EQ(p.lastUndoText(), "Paste Gauge(s)");
    // Four gauges are pasted but two are returned: the selection names the group and the copy of
    // c, not the members inside the group.
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(other.root().childCount(), before + 2);
    Gauge* pastedGroup = other.gaugeAt(pasted.at(0)).get();
    ASSERT_TRUE(pastedGroup && pastedGroup->asGroup());
    EXPECT_EQ(pastedGroup->childCount(), 2);
    // The source group still exists in this setup. With an equal UUID the members' references
    // would fit both groups.
    EXPECT_NE(pastedGroup->asGroup()->uuid(), group->uuid());
    EXPECT_EQ(pastedGroup->child(0)->item()->xrefTarget(95), pastedGroup->item());
    EXPECT_EQ(other.gaugeAt(pasted.at(1))->position(), c->position());
    // the stored order is the tree's: each group right before its members
    SetupGroupPtr list = other.gaugeList();
    // If the group has index n, its members must have n + 1 and n + 2. addCurrentItem accepts only
    // such an unbroken run, so the pasted group can be copied again.
    const int first = pastedGroup->item()->index();
    EXPECT_EQ(list->item(first + 1), pastedGroup->child(0)->item());
    EXPECT_EQ(list->item(first + 2), pastedGroup->child(1)->item());
    // one undo takes the whole paste back
    p.history().undo();
    EXPECT_EQ(other.root().childCount(), before);
}

TEST_F(CopyData, PasteAfterATargetInsideAGroup)
{
    auto a = p.add<TestGauge>({ 10, 10, 10, 10 });
    auto b = p.add<TestGauge>({ 30, 10, 10, 10 });
    auto group = p.group({ a, b });
    std::vector<std::uint8_t> bytes;
    {
        GaugeCopyData data(p.model());
        p.model().copySelection(vork::ModelSelection(p.model().indexOf(a.get())), data);
        bytes = data.saveBytes();
    }
    GaugeCopyData data(p.model());
    ASSERT_TRUE(data.loadBytes(bytes.data(), bytes.size()));
    // The target is the group's first child, and the copy goes right behind it into the same
    // group: a, copy, b.
    vork::ModelSelection pasted = data.paste(p.model().indexOf(a.get()));
    ASSERT_EQ(pasted.size(), 1);
    Gauge* copy = p.model().gaugeAt(pasted.at(0)).get();
    ASSERT_TRUE(copy);
    ASSERT_EQ(group->childCount(), 3);
    EXPECT_EQ(group->child(1), copy);
    // The place in the tree and the stored reference must both name the group.
    EXPECT_EQ(copy->item()->xrefTarget(95), group->item());
}

} // namespace
