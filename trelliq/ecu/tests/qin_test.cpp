// The part of the Qin that the items use (positions, names, addresses, the walk, the attached
// calibration), regions, and the fixed members' texts and dependencies.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

TEST(Qin, Positions)
{
    Qin qin;
    Parameter& first = qin.addChannel(located<Parameter>("a", 0x10, 1));
    qin.addChannel(located<Parameter>("b", 0x11, 1));
    EXPECT_EQ(qin.channelAt(0), &first);
    EXPECT_EQ(first.index(), 0);
    EXPECT_EQ(first.qin(), &qin);
    EXPECT_EQ(qin.channelAt(-1), nullptr);
    EXPECT_EQ(qin.channelAt(2), nullptr);
    EXPECT_EQ(qin.optionAt(0), nullptr);
    EXPECT_NE(qin.securityCharAt(5), nullptr);
    EXPECT_EQ(qin.securityCharAt(6), nullptr);
    EXPECT_EQ(qin.securityCharAt(-1), nullptr);
    EXPECT_EQ(qin.registers[0].qin(), &qin);
    EXPECT_EQ(qin.fixedStrings[5].kind(), 11);
}

TEST(Qin, NameLookups)
{
    Qin qin;
    auto upper = located<Parameter>("Engine Speed", 0x10, 2);
    upper->oldNames() = { "RPM" };
    qin.addChannel(std::move(upper));
    Parameter& duplicate = qin.addChannel(located<Parameter>("engine speed", 0x20, 2));
    Parameter& second = qin.addChannel(located<Parameter>("Engine Speed", 0x30, 2));
    struct Case
    {
        const char* name;
        const wchar_t* text;
        bool caseSensitive, withOldNames;
        std::int32_t index;
    } cases[] = {
        { "exact, the earlier of two", L"Engine Speed", true, false, 0 },
        { "capitals without case", L"ENGINE SPEED", false, false, 0 },
        { "capitals with case", L"ENGINE SPEED", true, false, -1 },
        { "small letters with case", L"engine speed", true, false, 1 },
        { "old name only with old names", L"rpm", false, true, 0 },
        { "old name without old names", L"rpm", false, false, -1 },
        { "old name with case", L"rpm", true, true, -1 },
        { "missing", L"Speed", false, true, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parameter* found = qin.findChannel(c.text, c.caseSensitive, c.withOldNames);
        EXPECT_EQ(found ? found->index() : -1, c.index);
    }
    EXPECT_EQ(qin.findChannel(L"RPM"), qin.channelAt(0));
    (void)duplicate;
    (void)second;
    EXPECT_EQ(foldName(L"ÄBc-Z"), String(L"Äbc-z"));
}

TEST(Qin, OptionDrivenNamesWinFirst)
{
    Qin qin;
    MemoryCalibration calibration(&qin);
    auto e = std::make_unique<Enumeration>(nullptr, "Names");
    e->entries = { { "Boost", u8(1), Number() } };
    qin.addEnumeration(std::move(e));
    auto o = located<Option>("selector", 0x50, 1);
    o->setEnumerationIndex(0);
    qin.addOption(std::move(o));
    Parameter& stored = qin.addChannel(located<Parameter>("Boost", 0x10, 1));
    auto d = located<Parameter>("Channel 7", 0x11, 1);
    d->setNameOption(0);
    Parameter& dynamic = qin.addChannel(std::move(d));
    qin.setCalibration(&calibration);
    calibration.set(0x50, { 1 });
    EXPECT_EQ(qin.findChannel(L"boost"), &stored);
    qin.optionDrivenNames = true;
    EXPECT_EQ(qin.findChannel(L"boost"), &dynamic);
    EXPECT_EQ(qin.findChannel(L"roost"), nullptr) << "a name of the same length is another name";
    EXPECT_EQ(qin.findChannel(L"Boost", true, false), &dynamic);
    EXPECT_EQ(qin.findChannel(L"Channel 7"), &dynamic);
}

TEST(Qin, AddressQueries)
{
    Qin qin;
    Option& word = qin.addOption(located<Option>("word", 0x100, 4));
    Parameter& ending = qin.addChannel(located<Parameter>("ending", 0x0FE, 2));
    Parameter& exact = qin.addChannel(located<Parameter>("exact", 0x104, 2));
    auto other = located<Parameter>("page 1", 0x104, 2);
    other->dataRef().addressExtension = 1;
    qin.addChannel(std::move(other));
    auto overlapping = [&](std::uint32_t address, std::uint32_t size) {
        std::vector<std::string> names;
        for (EcuObject* item : qin.itemsOverlapping({ address, size, 0 }))
            names.push_back(vork::toUtf8(item->QinItem::storedName()));
        return names;
    };
    EXPECT_EQ(overlapping(0x0FF, 1), (std::vector<std::string> { "ending" }));
    EXPECT_EQ(overlapping(0x0FF, 2), (std::vector<std::string> { "word", "ending" }));
    EXPECT_EQ(overlapping(0x103, 2), (std::vector<std::string> { "word", "exact" }));
    EXPECT_TRUE(overlapping(0x100, 0).empty());
    EXPECT_TRUE(overlapping(0xFFFFFFFF, 4).empty());
    EXPECT_EQ(qin.channelAtLocation({ 0x104, 2, 0 }), &exact);
    EXPECT_EQ(qin.channelAtLocation({ 0x104, 1, 0 }), nullptr);
    EXPECT_EQ(qin.channelForComCode(EcuComCode::fromPacked16(0x2104)), &exact);
    EXPECT_EQ(qin.channelForComCode(EcuComCode {}), nullptr);
    (void)word;
    (void)ending;

    qin.addressBlocks
        = { { 0x1000, 0x10, 0 }, { 0x2000, 0x10, 3 }, { 0xFFFFFFFF, 0x10, 0 }, { 0x3000, 0, 0 } };
    struct Case
    {
        std::uint32_t address;
        bool inBlock;
    } blocks[] = { { 0x1000, true }, { 0x100F, true }, { 0x1010, false }, { 0x2005, false },
        { 0x3000, false }, { 0xFFFFFFFF, false } };
    for (const Case& c : blocks) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(qin.isInAddressBlock(c.address), c.inBlock);
    }
}

// An item overlaps a range when they share a byte: one that ends just before the range or starts
// just after it does not.
TEST(Qin, OverlapNeedsACommonByteOnEachSide)
{
    Qin qin;
    qin.addOption(located<Option>("word", 0x100, 4));
    qin.addChannel(located<Parameter>("byte", 0x0FE, 1));
    qin.addChannel(located<Parameter>("pair", 0x106, 2));
    struct Case
    {
        const char* name;
        std::uint32_t address, size;
        std::vector<std::string> found;
    } cases[] = {
        { "the gap between byte and word", 0x0FF, 1, {} },
        { "from the gap into the word", 0x0FF, 2, { "word" } },
        { "the word's first byte", 0x100, 1, { "word" } },
        { "the word's last byte", 0x103, 1, { "word" } },
        { "the gap after the word", 0x104, 2, {} },
        { "up to the pair's first byte", 0x104, 3, { "pair" } },
        { "the pair's last byte", 0x107, 1, { "pair" } },
        { "just past the pair", 0x108, 4, {} },
        { "just before the byte", 0x0FA, 4, {} },
        { "ending on the byte", 0x0FB, 4, { "byte" } },
        { "across all three", 0x0FE, 10, { "word", "byte", "pair" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (EcuObject* item : qin.itemsOverlapping({ c.address, c.size, 0 }))
            names.push_back(vork::toUtf8(item->QinItem::storedName()));
        EXPECT_EQ(names, c.found);
    }
}

// A range of no bytes, or one without an address, shares a byte with nothing, even where it falls
// inside an item; a real range near the top of the address space still finds the item there.
TEST(Qin, AnEmptyOrUnplacedRangeOverlapsNothing)
{
    Qin qin;
    qin.addOption(located<Option>("word", 0x100, 4));
    qin.addOption(located<Option>("top", 0xFFFFFFFC, 4));
    struct Case
    {
        const char* name;
        std::uint32_t address, size;
        std::vector<std::string> found;
    } cases[] = {
        { "empty at the word's start", 0x100, 0, {} },
        { "empty inside the word", 0x102, 0, {} },
        { "empty at the word's last byte", 0x103, 0, {} },
        { "empty just past the word", 0x104, 0, {} },
        { "empty inside the top item", 0xFFFFFFFD, 0, {} },
        { "one byte inside the word", 0x102, 1, { "word" } },
        { "one byte inside the top item", 0xFFFFFFFD, 1, { "top" } },
        { "the last addressable byte", 0xFFFFFFFE, 1, { "top" } },
        { "no address, one byte", kNoAddress, 1, {} },
        { "no address, four bytes", kNoAddress, 4, {} },
        { "no address, nearly everything", kNoAddress, 0xFFFFFFFE, {} },
        { "no address, no bytes", kNoAddress, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (EcuObject* item : qin.itemsOverlapping({ c.address, c.size, 0 }))
            names.push_back(vork::toUtf8(item->QinItem::storedName()));
        EXPECT_EQ(names, c.found);
    }
}

TEST(Qin, WalkOrder)
{
    Qin qin;
    qin.addOption(located<Option>("o", 0, 1));
    qin.addChannel(located<Parameter>("c", 0, 1));
    qin.addEnumeration(std::make_unique<Enumeration>());
    qin.addCategory(std::make_unique<Category>());
    qin.addRegion(std::make_unique<Region>());
    std::vector<int> groups;
    for (ItemWalk walk(qin); walk.current(); walk.next())
        groups.push_back(walk.group());
    EXPECT_EQ(groups,
        (std::vector<int> { 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 7, 8, 14, 18, 20, 21 }));
    // next() tells whether it stands on an item afterwards.
    ItemWalk stepped(qin);
    std::size_t steps = 0;
    while (stepped.next())
        ++steps;
    EXPECT_EQ(steps, groups.size() - 1);
    EXPECT_EQ(stepped.current(), nullptr);
    std::vector<int> kinds;
    qin.forEachItem([&](MetaObject& item) { kinds.push_back(item.kind()); }, { 7, 14, 20 });
    EXPECT_EQ(kinds, (std::vector<int> { 7, 14, 11 }));
    // The fixed items in their groups: the log buffer, then the six strings.
    std::vector<MetaObject*> fixedItems;
    for (ItemWalk walk(qin, { 1, 2, 3, 4, 5, 20, 21 }); walk.current(); walk.next())
        fixedItems.push_back(walk.current());
    std::vector<MetaObject*> expected { &qin.logBuffer };
    for (EcuString& s : qin.fixedStrings)
        expected.push_back(&s);
    EXPECT_EQ(fixedItems, expected);
    ItemWalk done(qin, { 9 });
    EXPECT_EQ(done.current(), nullptr);
    EXPECT_FALSE(done.next());
}

TEST(Qin, EveryItemOfACopyBelongsToTheCopy)
{
    Qin qin;
    qin.addOption(located<Option>("o", 0, 1));
    qin.addChannel(located<Parameter>("c", 0, 1));
    qin.addEnumeration(std::make_unique<Enumeration>());
    qin.addCategory(std::make_unique<Category>());
    qin.addRegion(std::make_unique<Region>());
    Qin copy(qin);
    ItemWalk original(qin);
    ItemWalk copied(copy);
    int items = 0;
    for (; original.current() && copied.current(); original.next(), copied.next(), ++items) {
        SCOPED_TRACE(testing::Message() << "group " << original.group() << ", item " << items);
        EXPECT_EQ(copied.group(), original.group());
        EXPECT_NE(copied.current(), original.current());
        if (original.current()->qin() == &qin)
            EXPECT_EQ(copied.current()->qin(), &copy);
        else
            EXPECT_EQ(copied.current()->qin(), original.current()->qin());
    }
    EXPECT_EQ(original.current(), nullptr);
    EXPECT_EQ(copied.current(), nullptr);
    EXPECT_EQ(items, 23);
}

TEST(Qin, AttachedCalibration)
{
    Qin qin;
    Option& item = qin.addOption(located<Option>("o", 0x10, 2));
    item.setEndianMode(2);
    auto* calibration = new MemoryCalibration(&qin);
    vork::RefCountedGuardedPtr<ICalibration> hold(calibration);
    qin.setCalibration(calibration);
    EXPECT_EQ(qin.calibration(), calibration);
    calibration->set(0x10, { 0x12, 0x34 });
    EXPECT_EQ(show(item.readRaw({}, nullptr, nullptr)), "2:4660"); // prepared for the calibration
    hold = vork::RefCountedGuardedPtr<ICalibration>();
    EXPECT_EQ(qin.calibration(), nullptr);

    MemoryCalibration other(&qin);
    qin.setCalibration(&other);
    qin.setCalibration(nullptr);
    EXPECT_EQ(qin.calibration(), nullptr);
}

TEST(Region, ContainsAndChecksums)
{
    Qin qin;
    qin.defaultByteOrder = 2;
    auto r = std::make_unique<Region>(nullptr, "Calibration");
    r->size = 0x100;
    r->startAddress = 0x1000;
    r->elementSize = 4;
    r->page = 2;
    r->checksumAddress = 0x10FE;
    r->checksumWidth = 2;
    Region& region = qin.addRegion(std::move(r));
    struct Case
    {
        std::uint32_t address;
        bool inside;
    } cases[] = { { 0x0FFF, false }, { 0x1000, true }, { 0x10FF, true }, { 0x1100, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(region.contains(c.address), c.inside);
    }
    EXPECT_EQ(qin.regionIndexFor({ 0x1000, 1, 0 }), 0);
    EXPECT_EQ(qin.regionIndexFor({ 0x2000, 1, 0 }), -1);
    EXPECT_TRUE(qin.isOutsideKeptData({ 0x2000, 1, 0 }));
    EXPECT_FALSE(qin.isOutsideKeptData({ 0x1000, 1, 0 }));
    region.writeMode = 5;
    EXPECT_TRUE(qin.isOutsideKeptData({ 0x1000, 1, 0 }));
    EXPECT_EQ(region.elementAddress(ElementIndexes::of(3), nullptr), (EcuDataRef { 0x100C, 4, 2 }));
    EXPECT_EQ(region.elementAddress({}, nullptr), (EcuDataRef { 0x1000, 4, 2 }));
    EXPECT_EQ(region.elementAddress({ 0, { 3, 0, 0 } }, nullptr), (EcuDataRef { 0x1000, 4, 2 }))
        << "no index given: an index left in the unused slot does not count";

    Region empty;
    empty.startAddress = 0;
    empty.checksumAddress = 0x10;
    EXPECT_FALSE(empty.contains(0x5));
    Region noChecksum;
    noChecksum.size = 1;
    noChecksum.prepareCodec(nullptr);
    EXPECT_EQ(noChecksum.checksumCodec().valueMask, ~std::uint64_t(0)); // nothing built
    EXPECT_TRUE(noChecksum.contains(0x12345678)); // the end wraps past 0xFFFFFFFF

    MemoryCalibration calibration(&qin);
    qin.setCalibration(&calibration);
    region.checksumPage = 0;
    calibration.set(0x10FE, { 0xAB, 0xCD });
    EXPECT_EQ(show(region.readChecksum(nullptr)), "2:43981");
    EXPECT_TRUE(region.writeChecksum(Number::fromUnsigned(0x1234, Number::U16), nullptr));
    EXPECT_EQ(calibration.get(0x10FE, 2), (std::vector<std::uint8_t> { 0x12, 0x34 }));
    EXPECT_EQ(calibration.lastFlag, 127);
    region.byteOrder = 1;
    region.prepareCodec(nullptr);
    EXPECT_EQ(show(region.readChecksum(nullptr)), "2:13330");
    EXPECT_EQ(region.dependencyCount(nullptr), 1u);
    EXPECT_EQ(region.rawType(nullptr), 0u);
}

TEST(EcuStringText, Utf8AndUtf16)
{
    Qin qin;
    MemoryCalibration calibration(&qin);
    qin.setCalibration(&calibration);
    auto narrow = located<EcuString>("narrow", 0x100, 1);
    narrow->setMaxLength(5);
    EcuString& text8 = qin.addString(std::move(narrow));
    auto wide = located<EcuString>("wide", 0x200, 2);
    wide->setMaxLength(3);
    wide->setEndianMode(2);
    EcuString& text16 = qin.addString(std::move(wide));

    EXPECT_TRUE(text8.writeText("abc", {}, 9, nullptr));
    EXPECT_EQ(calibration.get(0x100, 6), (std::vector<std::uint8_t> { 'a', 'b', 'c', ' ', ' ', 0 }));
    EXPECT_EQ(calibration.lastFlag, 127);
    String read;
    calibration.setFlag(0x100, 0x42);
    std::uint8_t status = 0;
    text8.readText(read, {}, &status, nullptr);
    EXPECT_EQ(read, String("abc  "));
    EXPECT_EQ(status, 0x42);
    EXPECT_TRUE(text8.writeText("abcdefg", {}, 0, nullptr));
    text8.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String("abcde"));
    calibration.set(0x102, { 0 });
    text8.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String("ab"));

    EXPECT_TRUE(text16.writeText(L"Ω1", {}, 0, nullptr));
    EXPECT_EQ(calibration.get(0x200, 6), (std::vector<std::uint8_t> { 0x03, 0xA9, 0x00, '1', 0x00, ' ' }));
    text16.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String(L"Ω1 "));

    auto odd = located<EcuString>("odd", 0x300, 3);
    odd->setMaxLength(2);
    EXPECT_FALSE(qin.addString(std::move(odd)).writeText("x", {}, 0, nullptr));
    auto nowhere = located<EcuString>("nowhere", 0xFFFFFFFF, 1);
    nowhere->setMaxLength(2);
    EcuString& noAddress = qin.addString(std::move(nowhere));
    EXPECT_FALSE(noAddress.writeText("x", {}, 0, nullptr));
    read = "old";
    noAddress.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String());
    EcuString loose;
    loose.dataRef() = { 0x100, 1, 0 };
    loose.setMaxLength(2);
    EXPECT_FALSE(loose.writeText("x", {}, 0, nullptr));
    read = "old";
    loose.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String()) << "no calibration to read";
    EXPECT_EQ(text8.dependencyCount(nullptr), 1u);
    EXPECT_EQ(qin.registers[0].dependencyCount(nullptr), 0u);
    EXPECT_EQ(qin.registers[0].getDependency(0, nullptr), nullptr);
}

TEST(EcuStringText, WideTextsInEitherByteOrderEndAtAZeroUnit)
{
    struct Case
    {
        const char* name;
        std::uint32_t endianMode;
        std::vector<std::uint8_t> written; // "Ω1" padded to three units
    };
    const Case cases[] = {
        { "little-endian", 1, { 0xA9, 0x03, '1', 0x00, ' ', 0x00 } },
        { "big-endian", 2, { 0x03, 0xA9, 0x00, '1', 0x00, ' ' } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qin qin;
        MemoryCalibration calibration(&qin);
        qin.setCalibration(&calibration);
        auto wide = located<EcuString>("wide", 0x200, 2);
        wide->setMaxLength(3);
        wide->setEndianMode(c.endianMode);
        EcuString& text = qin.addString(std::move(wide));
        EXPECT_TRUE(text.writeText(L"Ω1", {}, 0, nullptr));
        EXPECT_EQ(calibration.get(0x200, 6), c.written);
        String read;
        text.readText(read, {}, nullptr, nullptr);
        EXPECT_EQ(read, String(L"Ω1 "));
        calibration.set(0x202, { 0, 0 }); // the second unit
        text.readText(read, {}, nullptr, nullptr);
        EXPECT_EQ(read, String(L"Ω"));
    }

    // Neither one- nor two-byte units, or no length: nothing is read.
    Qin qin;
    MemoryCalibration calibration(&qin);
    qin.setCalibration(&calibration);
    calibration.set(0x300, { 'a', 'b', 'c', 'd', 'e', 'f' });
    auto odd = located<EcuString>("odd", 0x300, 3);
    odd->setMaxLength(2);
    EcuString& three = qin.addString(std::move(odd));
    String read = "old";
    three.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String());
    auto empty = located<EcuString>("empty", 0x300, 1);
    empty->setMaxLength(0);
    EcuString& none = qin.addString(std::move(empty));
    read = "old";
    none.readText(read, {}, nullptr, nullptr);
    EXPECT_EQ(read, String());
    EXPECT_FALSE(none.writeText("x", {}, 0, nullptr));
}

} // namespace
