// Item change listeners: notification along the tree, memory ranges, unlinking at destruction.
#include <gtest/gtest.h>

#include "trelliq/ecu/meta_object_listener.h"
#include "trelliq/ecu/qin.h"

namespace {

using namespace vorkcom;

// The range covers 0x100 up to, but not including, 0x110, since an EcuDataRef lists address, byte
// count and extension in that order. A query of 0x10 bytes at 0x0F0 ends with 0x0FF and misses,
// while 0x11 bytes reach 0x100 and hit. Ranges in another extension do not meet, even at the same
// address.
TEST(MetaObjectListener, Overlaps)
{
    MetaObjectListener listener;
    listener.addRange({ 0x100, 0x10, 0 });
    struct Case
    {
        const char* name;
        EcuDataRef location;
        bool expected;
    } cases[] = {
        { "last byte inside", { 0x10F, 1, 0 }, true },
        { "first byte after", { 0x110, 1, 0 }, false },
        { "ends where the range begins", { 0x0F0, 0x10, 0 }, false },
        { "one byte into the range", { 0x0F0, 0x11, 0 }, true },
        { "other extension", { 0x100, 1, 1 }, false },
        { "start of the range", { 0x100, 1, 0 }, true },
        { "spans the whole range", { 0x0F0, 0x40, 0 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listener.overlapsRanges(c.location), c.expected);
    }
}

TEST(MetaObjectListener, ARangeAddedAtAStartAlreadyListedComesAfterIt)
{
    // The wider range at the same start is added last, so a query past the narrow one still finds it.
    MetaObjectListener listener;
    listener.addRange({ 0x100, 1, 0 });
    listener.addRange({ 0x100, 0x10, 0 });
    // 0x108 lies past the one-byte range, so only the wider range can answer for it. A search that
    // stopped at the first entry with this start would miss it.
    EXPECT_TRUE(listener.overlapsRanges({ 0x108, 1, 0 }));
    EXPECT_FALSE(listener.overlapsRanges({ 0x110, 1, 0 }));
}

// A byte count of 0 must not make the range unreachable: it behaves like a single byte at 0x100. A
// two-byte query at 0x0FF covers 0x0FF and 0x100 and so hits.
TEST(MetaObjectListener, ARangeOfNoBytesMarksItsAddress)
{
    MetaObjectListener listener;
    listener.addRange({ 0x100, 0, 0 });
    struct Case
    {
        const char* name;
        EcuDataRef location;
        bool expected;
    } cases[] = {
        { "byte at the address", { 0x100, 1, 0 }, true },
        { "starts at the address", { 0x100, 4, 0 }, true },
        { "crosses the address", { 0x0FF, 2, 0 }, true },
        { "byte before", { 0x0FF, 1, 0 }, false },
        { "byte after", { 0x101, 1, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listener.overlapsRanges(c.location), c.expected);
    }
}

TEST(MetaObjectListener, NotifiesTheTree)
{
    std::vector<std::string> order;
    // Each handler writes its name to the shared list, so the list shows both who was told and in
    // which order.
    auto handler = [&order](const char* name) {
        return [&order, name](MetaObject*) { order.push_back(name); };
    };
    vork::RefCountedGuardedPtr<MetaObjectListener> root(new MetaObjectListener(nullptr, handler("root")));
    vork::RefCountedGuardedPtr<MetaObjectListener> a(new MetaObjectListener(nullptr, handler("a")));
    vork::RefCountedGuardedPtr<MetaObjectListener> b(new MetaObjectListener(nullptr, handler("b")));
    vork::RefCountedGuardedPtr<MetaObjectListener> leaf(new MetaObjectListener(nullptr, handler("leaf")));
    MetaObjectListener::link(*root, *a);
    MetaObjectListener::link(*root, *b);
    MetaObjectListener::link(*a, *leaf);
    MetaObjectListener::link(*b, *leaf);
    root->notify(nullptr);
    // A listener is told before its children, and each branch is finished before the next, in the
    // order of linking. The leaf has two parents and is told once through each of them.
    EXPECT_EQ(order, (std::vector<std::string> { "root", "a", "leaf", "b", "leaf" }));

    // A destroyed listener leaves its parents' children; the others are still reached.
    order.clear();
    // This pointer holds the only counted reference, as links do not keep a child alive, so
    // clearing it destroys the listener. The leaf survives through its own pointer and is still
    // reached through b.
    a = nullptr;
    EXPECT_EQ(root->childCount(), 1u);
    root->notify(nullptr);
    EXPECT_EQ(order, (std::vector<std::string> { "root", "b", "leaf" }));

    // Overlap notifies once however many locations overlap.
    order.clear();
    leaf->addRange({ 0x20, 4, 0 });
    // The second and third locations both lie in 0x20 to 0x23, yet the handler runs once.
    leaf->notifyIfOverlapping({ { 0x10, 1, 0 }, { 0x21, 1, 0 }, { 0x22, 1, 0 } });
    EXPECT_EQ(order, (std::vector<std::string> { "leaf" }));
    order.clear();
    // 0x24 is the first address after the four-byte range.
    leaf->notifyIfOverlapping({ { 0x24, 1, 0 } });
    EXPECT_TRUE(order.empty());
}

// With no handler, item, range or child, notify must simply return.
TEST(MetaObjectListener, EmptyListenerDoesNothing)
{
    MetaObjectListener listener;
    listener.notify(nullptr);
    EXPECT_EQ(listener.childCount(), 0u);
    EXPECT_FALSE(listener.overlapsRanges({ 0, 1, 0 }));
}

TEST(MetaObjectListener, TellsItsItem)
{
    Qin qin;
    Option& option = qin.addOption(std::make_unique<Option>(nullptr, vork::String("o")));
    MetaObject* seen = nullptr;
    // The handler receives the listener's own item, not the null passed to notify below.
    MetaObjectListener listener(&option, [&seen](MetaObject* item) { seen = item; });
    listener.notify(nullptr);
    EXPECT_EQ(seen, &option);
}

} // namespace
