// Typed value access: size tests, defaults, bytes, texts, fonts, colours and UUIDs through the mixin,
// over a session's current item and over a bare store item; and the deep item comparison.
#include "trelliq/setup/calbrin_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "store_helpers.h"
#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/value_interface.h"

namespace {

using setuptest::add;

class ValueAccess : public ::testing::Test
{
protected:
    ValueAccess()
    {
        item = add(session.root(), TID_OUTPUT, "Item");
        session.setCurrentItem(item);
    }
    Calbrin5::LegacySession session;
    StoreItem* item;
};

TEST_F(ValueAccess, SizeTestsThrowAndWriteNothing)
{
    EXPECT_TRUE(session.insertValueT<std::uint16_t>(VID_IDNUM, 7));
    try {
        session.insertValueT<std::uint8_t>(VID_IDNUM, 1);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "ValueInterface::insertValueT: incorrect sizeof");
    }
    EXPECT_EQ(session.getValueT<std::uint16_t>(VID_IDNUM, 0), 7u);

    std::uint32_t wide = 0;
    try {
        session.getValueTP<std::uint32_t>(VID_IDNUM, &wide);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "ValueInterface::getValueTP: incorrect sizeof");
    }
    EXPECT_THROW(session.insertValueIfChangedT<std::uint8_t>(VID_IDNUM, 1), vork::InternalException);
    std::uint16_t id = 0;
    EXPECT_TRUE(session.getValueTP<std::uint16_t>(VID_IDNUM, &id));
    EXPECT_EQ(id, 7u);
    EXPECT_THROW(session.insertValueT<double>(VID_IDNUM, 1.0), vork::InternalException);
    EXPECT_TRUE(session.insertValueT<double>(VID_MULTIPLIER, 0.5));
    EXPECT_EQ(session.getValueT<double>(VID_MULTIPLIER, 0.0), 0.5);
}

TEST_F(ValueAccess, DefaultsAndTheFoundFlag)
{
    bool found = true;
    EXPECT_EQ(session.getValueT<std::uint16_t>(VID_IDNUM, 7, &found), 7u);
    EXPECT_FALSE(found);
    session.insertValueT<std::uint16_t>(VID_IDNUM, 300);
    EXPECT_EQ(session.getValueT<std::uint16_t>(VID_IDNUM, 7, &found), 300u);
    EXPECT_TRUE(found);
}

TEST_F(ValueAccess, InsertIfChanged)
{
    EXPECT_TRUE(session.insertValueIfChangedT<std::uint8_t>(VID_PREDEFINED, 1));
    EXPECT_FALSE(session.insertValueIfChangedT<std::uint8_t>(VID_PREDEFINED, 1));
    EXPECT_TRUE(session.insertValueIfChangedT<std::uint8_t>(VID_PREDEFINED, 0));
    EXPECT_EQ(session.getValueT<std::uint8_t>(VID_PREDEFINED, 9), 0u);
}

TEST_F(ValueAccess, BytesAndRawStrings)
{
    const std::vector<std::uint8_t> bytes = { 'a', 'b', 0, 'c', 0 };
    EXPECT_TRUE(session.insertBytes(VID_VARSTR, bytes));
    EXPECT_EQ(session.getBytes(VID_VARSTR), bytes);
    std::string raw = "stale";
    EXPECT_TRUE(session.getString(VID_VARSTR, raw));
    EXPECT_EQ(raw, "ab"); // cut at the zero in the middle

    EXPECT_TRUE(session.insertBytes(VID_VARSTR, {}));
    EXPECT_FALSE(session.hasValue(VID_VARSTR));
    EXPECT_FALSE(session.getString(VID_VARSTR, raw));
    EXPECT_EQ(raw, "");
    std::vector<std::uint8_t> out { 1 };
    EXPECT_FALSE(session.getBytes(VID_VARSTR, out));
    EXPECT_TRUE(out.empty());

    EXPECT_TRUE(session.insertString(VID_VARSTR, ""));
    EXPECT_TRUE(session.getString(VID_VARSTR, raw)); // present and empty
    EXPECT_EQ(raw, "");
}

TEST_F(ValueAccess, TextsInUtf8AndUtf16)
{
    const std::string longText(200, 'x');
    EXPECT_TRUE(session.insertUtf8(VID_NAME, (longText + "\xc3\xa9").c_str()));
    std::string narrow;
    EXPECT_TRUE(session.getUtf8(VID_NAME, narrow));
    EXPECT_EQ(narrow, longText + "\xc3\xa9");
    std::u16string wide;
    EXPECT_TRUE(session.getUtf16(VID_NAME, wide));
    EXPECT_EQ(wide.size(), 201u);
    EXPECT_EQ(wide.back(), u'\u00e9');
    EXPECT_EQ(session.getString(VID_NAME), vork::String(std::wstring(200, L'x') + L"\u00e9"));

    EXPECT_TRUE(session.insertUtf16(VID_FONT, vork::String(L"\u03bb font")));
    EXPECT_EQ(session.getString(VID_FONT), vork::String(L"\u03bb font"));

    vork::String absent = "stale";
    EXPECT_FALSE(session.getString(VID_COMMENT, absent));
    EXPECT_TRUE(absent.empty());
    EXPECT_FALSE(session.getUtf8(VID_COMMENT, narrow));
    EXPECT_EQ(narrow, "");

    // Into a caller's buffer: the store's answer is the size it needs.
    SetupItemAdaptor adaptor(item);
    session.insertUtf8(VID_VARSTR, "abcdef");
    char small[4];
    EXPECT_EQ(adaptor.getUtf8(VID_VARSTR, small, sizeof small), 7u);
    char big[16];
    EXPECT_EQ(adaptor.getUtf8(VID_VARSTR, big, sizeof big), 7u);
    EXPECT_STREQ(big, "abcdef");
}

TEST_F(ValueAccess, VersionIsNeverReadAsText)
{
    const std::uint8_t version[5] = { 1, 2, 3, 4, 5 };
    session.insertValue(VID_VERSION, version, 5);
    std::string narrow;
    std::u16string wide;
    try {
        session.getUtf8(VID_VERSION, narrow);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "getUtf8(VID_VERSION) not allowed");
    }
    try {
        session.getUtf16(VID_VERSION, wide);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "getUtf16(VID_VERSION) not allowed");
    }
    EXPECT_EQ(session.getBytes(VID_VERSION), (std::vector<std::uint8_t> { 1, 2, 3, 4, 5 }));
}

TEST_F(ValueAccess, FontsColoursAndUuids)
{
    session.setFont(FontChoice { "Arial", 14, 3 });
    FontChoice f = session.getFont();
    EXPECT_EQ(f.face, vork::String("Arial"));
    EXPECT_EQ(f.pointSize, 14);
    EXPECT_EQ(f.style, 3u);
    session.setFont(FontChoice { "Arial", 36, 0 });
    EXPECT_FALSE(session.hasValue(VID_FONT_STYLE));
    EXPECT_EQ(session.getValueT<std::uint16_t>(VID_FONT_POINT_SIZE, 0), 36u);

    Calbrin5::LegacySession other;
    other.setCurrentItem(add(other.root(), TID_OUTPUT));
    const FontChoice none = other.getFont();
    EXPECT_TRUE(none.face.empty());
    EXPECT_EQ(none.pointSize, 18);
    EXPECT_EQ(none.style, 0u);

    EXPECT_TRUE(session.setColour(VID_FILL_RGB, ColourRgba { 253, 184, 19, 7 }));
    EXPECT_EQ(session.getValueT<std::uint32_t>(VID_FILL_RGB, 0), 0x0013B8FDu);
    EXPECT_EQ(session.getColour(VID_FILL_RGB, ColourRgba {}), (ColourRgba { 253, 184, 19, 255 }));
    EXPECT_EQ(session.getColour(VID_TEXT_RGB, ColourRgba { 1, 2, 3, 0 }), (ColourRgba { 1, 2, 3, 255 }));

    std::array<std::uint8_t, 16> bytes {};
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
    EXPECT_TRUE(session.setUuid(vork::Uuid(bytes)));
    EXPECT_EQ(session.getValueSize(VID_UUID_STR), 33u);
    std::string hex;
    session.getString(VID_UUID_STR, hex);
    EXPECT_EQ(hex, "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF");
}

TEST_F(ValueAccess, AdaptorOverABareItemWritesAtOnce)
{
    SetupItemAdaptor adaptor(item);
    EXPECT_TRUE(adaptor.insertValueT<std::uint16_t>(VID_IDNUM, 12));
    EXPECT_EQ(session.getValueT<std::uint16_t>(VID_IDNUM, 0), 12u);
    EXPECT_TRUE(adaptor.hasValue(VID_IDNUM));
    std::vector<std::uint16_t> vids;
    EXPECT_TRUE(adaptor.getVids(vids));
    EXPECT_EQ(vids, (std::vector<std::uint16_t> { VID_NAME, VID_IDNUM }));
    EXPECT_EQ(adaptor.vidSize(VID_NAME, 4), 5u);
    EXPECT_TRUE(adaptor.deleteValue(VID_IDNUM));
    EXPECT_FALSE(adaptor.hasValue(VID_IDNUM));
    const char block[] = "abc";
    EXPECT_TRUE(adaptor.insertData(3, block));
    EXPECT_EQ(adaptor.getValueT<std::uint32_t>(VID_DATA_SIZE, 0), 3u);
    EXPECT_TRUE(adaptor.insertData(0, nullptr));
    EXPECT_FALSE(adaptor.hasValue(VID_DATA));
    EXPECT_FALSE(adaptor.hasValue(VID_DATA_SIZE));
    EXPECT_TRUE(adaptor.insertData(0, nullptr)) << "no data to take away is no failure";
    EXPECT_FALSE(adaptor.hasValue(VID_DATA));
    EXPECT_TRUE(adaptor.insertDataText(u"hi"));
    EXPECT_TRUE(adaptor.hasValue(VID_DATA));

    SetupItemAdaptor none;
    EXPECT_FALSE(none.insertValueT<std::uint16_t>(VID_IDNUM, 1));
    EXPECT_FALSE(none.hasValue(VID_NAME));
    EXPECT_EQ(none.getValueT<std::uint16_t>(VID_IDNUM, 4), 4u);
    EXPECT_TRUE(none.getVids(vids));
    EXPECT_TRUE(vids.empty());
    EXPECT_TRUE(none.getString(VID_NAME).empty());
}

TEST(DeepCompare, ChildrenCountOrderAndValues)
{
    Calbrin5::LegacySession s;
    auto build = [&](const char* first, const char* second, bool extraOnB) {
        StoreItem* top = add(s.root(), EQUIP_VX24);
        add(add(top, TID_OUTPUT, first), TID_REFERENCE, "r");
        add(top, TID_OUTPUT, second);
        if (extraOnB)
            add(top, TID_SCALAR, "only here");
        return top;
    };
    struct Case
    {
        const char* name;
        const char* a1;
        const char* a2;
        const char* b1;
        const char* b2;
        bool extra;
        bool equal;
    };
    for (const Case& c : {
             Case { "same", "x", "y", "x", "y", false, true },
             Case { "order_differs", "x", "y", "y", "x", false, false },
             Case { "value_differs", "x", "y", "x", "z", false, false },
             Case { "type_only_in_b_is_ignored", "x", "y", "x", "y", true, true },
         }) {
        SCOPED_TRACE(c.name);
        StoreItem* a = build(c.a1, c.a2, false);
        StoreItem* b = build(c.b1, c.b2, c.extra);
        EXPECT_EQ(deepCompareItems(a, b), c.equal);
    }
    // The items' own values are not compared; a missing child type is.
    StoreItem* a = add(s.root(), EQUIP_VX24, "one");
    StoreItem* b = add(s.root(), EQUIP_VX24, "two");
    EXPECT_TRUE(deepCompareItems(a, b));
    add(a, TID_GAUGE);
    EXPECT_FALSE(deepCompareItems(a, b));
    // no item equals only no item
    EXPECT_TRUE(deepCompareItems(nullptr, nullptr));
    EXPECT_FALSE(deepCompareItems(a, nullptr));
    EXPECT_FALSE(deepCompareItems(nullptr, b));
    EXPECT_TRUE(deepCompareItems(b, a));
}

} // namespace

namespace {

// The first value id whose store size is one byte (not a text id).
std::uint16_t oneByteVid()
{
    for (std::uint32_t vid = 1; vid < 0xFFFF; ++vid)
        if (CBX_vidSize(static_cast<std::uint16_t>(vid), 0) == 1 && !CBX_isVariableSize(static_cast<std::uint16_t>(vid)))
            return static_cast<std::uint16_t>(vid);
    return 0;
}

/// A setup item of its own making for the adaptor's setup-item side: children of one type in order
/// and a store item; every other operation throws.
class ChildrenOnlyItem final : public SetupItem
{
public:
    using SetupNode::removeReference;

    ChildrenOnlyItem(std::uint16_t tid, StoreItem* store = nullptr)
        : tid_(tid)
        , store_(store)
    {
    }
    SetupItemPtr addChild(std::uint16_t tid)
    {
        children_.emplace_back(new ChildrenOnlyItem(tid));
        return children_.back();
    }

    std::uint16_t tid() const override { return tid_; }
    StoreItem* storeItem() const override { return store_; }
    int childCount(std::uint16_t tid) override
    {
        return static_cast<int>(std::count_if(
            children_.begin(), children_.end(), [tid](const SetupItemPtr& c) { return c->tid() == tid; }));
    }
    SetupItemPtr childItem(std::uint16_t tid, int index) override
    {
        for (const SetupItemPtr& c : children_)
            if (c->tid() == tid && index-- == 0)
                return c;
        return nullptr;
    }

    bool getValue(std::uint16_t, void*, std::uint32_t) override { unused(); }
    bool insertValue(std::uint16_t, const void*, std::uint32_t) override { unused(); }
    bool hasValue(std::uint16_t) override { unused(); }
    bool getVids(std::vector<std::uint16_t>&) override { unused(); }
    std::uint32_t vidSize(std::uint16_t, std::uint32_t) override { unused(); }
    std::uint32_t getValueSize(std::uint16_t) override { unused(); }
    bool isVariableSize(std::uint16_t) override { unused(); }
    bool isLongVariableSize(std::uint16_t) override { unused(); }
    bool deleteValue(std::uint16_t) override { unused(); }
    bool insertString(std::uint16_t, const char*) override { unused(); }
    bool insertUtf8(std::uint16_t, const char*) override { unused(); }
    bool insertUtf16(std::uint16_t, const char16_t*) override { unused(); }
    bool insertData(std::uint32_t, const void*) override { unused(); }
    bool insertDataText(const char16_t*) override { unused(); }
    bool getString(std::uint16_t, std::string&) override { unused(); }
    bool getUtf8(std::uint16_t, std::string&) override { unused(); }
    bool getUtf16(std::uint16_t, std::u16string&) override { unused(); }
    std::uint32_t getUtf8(std::uint16_t, char*, std::uint32_t) override { unused(); }
    std::uint32_t getUtf16(std::uint16_t, char16_t*, std::uint32_t) override { unused(); }
    Setup& setup() const override { unused(); }
    SetupItemPtr parentItem() const override { unused(); }
    void addListener(SetupNodeListener*) override { unused(); }
    void removeListener(SetupNodeListener*) override { unused(); }
    void notify(const SetupNodeEvent&) override { unused(); }
    SetupGroupPtr group() const override { unused(); }
    bool isValid() const override { unused(); }
    int index() const override { unused(); }
    bool setIndex(int) override { unused(); }
    SetupItemPtr getReference(std::uint16_t) override { unused(); }
    void createReference(std::uint16_t, std::uint16_t, SetupItem*) override { unused(); }
    void removeReference(std::uint16_t) override { unused(); }
    std::uint16_t getReferenceVid(std::uint16_t) override { unused(); }
    SetupGroupPtr childGroup(std::uint16_t, bool) override { unused(); }
    int childGroupCount() const override { unused(); }
    SetupGroupPtr childGroupAt(int) const override { unused(); }
    void remove() override { unused(); }
    SetupItemPtr findLocalUInt8(std::uint16_t, std::uint16_t, std::uint8_t) override { unused(); }
    SetupItemPtr findLocalUInt16(std::uint16_t, std::uint16_t, std::uint16_t) override { unused(); }
    SetupItemPtr findShallowUtf8(std::uint16_t, std::uint16_t, const std::string&) override { unused(); }
    SetupItemPtr findShallowUtf16(std::uint16_t, std::uint16_t, const vork::String&) override { unused(); }
    SetupItemPtr findUtf8(std::uint16_t, std::uint16_t, const std::string&) override { unused(); }
    SetupItemPtr findUtf16(std::uint16_t, std::uint16_t, const vork::String&) override { unused(); }
    SetupItemPtr appendCopyOf(StoreItem*) override { unused(); }
    void copyContentsFrom(StoreItem*) override { unused(); }
    void copyTo(StoreItem*) override { unused(); }
    void copyValuesFrom(SetupItem&) override { unused(); }
    void copyFrom(SetupItem&) override { unused(); }
    void childTids(std::vector<std::uint16_t>&) override { unused(); }
    void referrers(std::vector<SetupItemPtr>&) override { unused(); }
    bool isValueEqual(std::uint16_t, SetupItem&) override { unused(); }
    bool areValuesEqual(SetupItem&) override { unused(); }
    bool isEqual(SetupItem&) override { unused(); }
    bool isSubtreeEqual(SetupItem&) override { unused(); }
    std::uint64_t getValueHash(std::uint16_t) override { unused(); }
    SetupItemPtr insertChild(std::uint16_t, int) override { unused(); }
    void removeChild(std::uint16_t, int) override { unused(); }
    bool isPredefined(const std::string&) override { unused(); }

protected:
    void retype(std::uint16_t) override { unused(); }

private:
    [[noreturn]] static void unused() { throw std::logic_error("not used by the adaptor tests"); }
    std::uint16_t tid_;
    StoreItem* store_;
    std::vector<SetupItemPtr> children_;
};

} // namespace

TEST(AdaptorHelpers, ChildrenOfOneTypeInIndexOrder)
{
    Calbrin5::LegacySession session;
    StoreItem* parent = add(session.root(), TID_OUTPUT, "Parent");
    add(parent, TID_GAUGE, "g0");
    add(parent, TID_OUTPUT, "other");
    add(parent, TID_GAUGE, "g1");
    SetupItemAdaptor adaptor(parent);
    std::vector<std::string> names;
    ChildRange range = adaptor.children(TID_GAUGE);
    for (ChildRange it = range.begin(); it != range.end(); ++it)
        names.push_back(setuptest::nameOf((*it).storeItem()));
    EXPECT_EQ(names, (std::vector<std::string> { "g0", "g1" }));

    ChildRange none = adaptor.children(TID_XREF);
    EXPECT_TRUE(none.begin().current().isEmpty());
    EXPECT_TRUE(none.begin() == none.end());
    EXPECT_TRUE(SetupItemAdaptor().children(TID_GAUGE).begin().current().isEmpty());
}

// Over a setup item the children come from the setup item, in index order, and a range ends only
// past its last child; samePlace tells setup items apart and from an empty adaptor.
TEST(AdaptorHelpers, ChildrenOfASetupItemAndTheirPlaces)
{
    Calbrin5::LegacySession session;
    StoreItem* store = add(session.root(), TID_OUTPUT, "Parent");
    vork::RCPtr<ChildrenOnlyItem> parent(new ChildrenOnlyItem(TID_OUTPUT, store));
    const SetupItemPtr g0 = parent->addChild(TID_GAUGE);
    parent->addChild(TID_OUTPUT);
    const SetupItemPtr g1 = parent->addChild(TID_GAUGE);
    const SetupItemAdaptor adaptor(parent.get());
    std::vector<SetupItem*> seen;
    for (const SetupItemAdaptor& child : adaptor.children(TID_GAUGE))
        seen.push_back(child.setupItem());
    EXPECT_EQ(seen, (std::vector<SetupItem*> { g0.get(), g1.get() }));
    EXPECT_TRUE(adaptor.children(TID_XREF).begin() == adaptor.children(TID_XREF).end());

    const SetupItemAdaptor none;
    const SetupItemAdaptor bare(store);
    const struct
    {
        const char* name;
        SetupItemAdaptor a, b;
        bool same;
    } rows[] = {
        { "the same setup item", adaptor, SetupItemAdaptor(parent.get()), true },
        { "two setup items", SetupItemAdaptor(g0.get()), SetupItemAdaptor(g1.get()), false },
        { "a setup item and an empty adaptor", SetupItemAdaptor(g0.get()), none, false },
        { "an empty adaptor and a setup item", none, SetupItemAdaptor(g0.get()), false },
        { "a setup item and its bare store item", adaptor, bare, false },
        { "two empty adaptors", none, SetupItemAdaptor(), true },
        { "the same bare store item", bare, SetupItemAdaptor(store), true },
        { "a bare store item and an empty adaptor", bare, none, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.samePlace(row.b), row.same);
    }
}

TEST(AdaptorHelpers, FindGaugeByName)
{
    Calbrin5::LegacySession session;
    StoreItem* page = add(session.root(), TID_OUTPUT, "Page");
    add(page, TID_OUTPUT, "Speed");
    StoreItem* gauge = add(page, TID_GAUGE, "Speed");
    SetupItemAdaptor adaptor(page);
    EXPECT_EQ(adaptor.findGaugeByName("Speed").storeItem(), gauge);
    EXPECT_TRUE(adaptor.findGaugeByName("Revs").isEmpty());
    EXPECT_TRUE(SetupItemAdaptor().findGaugeByName("Speed").isEmpty());
}

TEST(AdaptorHelpers, WriteByteIfChanged)
{
    const std::uint16_t vid = oneByteVid();
    ASSERT_NE(vid, 0);
    Calbrin5::LegacySession session;
    StoreItem* item = add(session.root(), TID_OUTPUT, "Item");
    SetupItemAdaptor adaptor(item);
    EXPECT_TRUE(writeByteIfChanged(adaptor, vid, 5)); // absent: written
    const std::uint64_t hash = CBX_getTreeHash(item);
    EXPECT_FALSE(writeByteIfChanged(adaptor, vid, 5)); // equal: nothing written
    EXPECT_EQ(CBX_getTreeHash(item), hash);
    EXPECT_TRUE(writeByteIfChanged(adaptor, vid, 6));
    EXPECT_EQ(adaptor.getValueT<std::uint8_t>(vid, 0), 6);
    EXPECT_THROW(writeByteIfChanged(adaptor, VID_IDNUM, 1), vork::InternalException);
}
