// The item interface and Qin items: rounding, kind names, field texts, option-driven display names,
// categories, profiles, decimal places, default steps, visitors and cache refreshes.
#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"
#include "vork/base/visitor.h"
#include "vork/stream/archive.h"

namespace ecutest {

// A category that exposes the Qin item's share of the stored form.
class StoredCategory : public vorkcom::Category
{
public:
    using Category::Category;
    void exchange(vork::Archive& archive) { serializeItemFields(archive); }
};

} // namespace ecutest

namespace {

using namespace vorkcom;
using namespace ecutest;
using vork::String;

TEST(ItemRounding, HalvesAwayFromZero)
{
    struct Case
    {
        const char* name;
        Number in;
        Number out;
    } cases[] = {
        { "2.5", d(2.5), d(3) },
        { "-2.5", d(-2.5), d(-3) },
        { "-0.4 is zero", d(-0.4), d(0) },
        { "0.49", d(0.49), d(0) },
        { "-1.5", d(-1.5), d(-2) },
        { "float 2.5", Number::fromFloat(2.5f), Number::fromFloat(3.0f) },
        { "half 2.5 becomes a float", Number::fromBits(66, 0x4100), Number::fromFloat(3.0f) },
        { "half -0.5", Number::fromBits(66, 0xB800), Number::fromFloat(-1.0f) },
        { "half infinity", Number::fromBits(66, 0x7C00),
            Number::fromFloat(std::numeric_limits<float>::infinity()) },
        { "half negative infinity", Number::fromBits(66, 0xFC00),
            Number::fromFloat(-std::numeric_limits<float>::infinity()) },
        { "half NaN", Number::fromBits(66, 0x7E00),
            Number::fromFloat(std::numeric_limits<float>::quiet_NaN()) },
        { "integers stay", s32(-7), s32(-7) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Number n = c.in;
        roundNumber(n);
        EXPECT_EQ(n.type(), c.out.type());
        EXPECT_EQ(n.payload(), c.out.payload());
    }
    Number negativeZero = d(-0.4);
    roundNumber(negativeZero);
    EXPECT_FALSE(std::signbit(negativeZero.toDouble()));
}

TEST(ItemRaw, KeepsTheBytesOfItsCount)
{
    struct Case
    {
        std::uint32_t count;
        std::uint64_t word;
    } cases[] = {
        { 0, 0 },
        { 1, 0x88 },
        { 2, 0x7788 },
        { 4, 0x55667788 },
        { 7, 0x22334455667788 },
        { 8, 0x1122334455667788 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const EcuRaw raw(0x1122334455667788, c.count);
        EXPECT_EQ(raw.word, c.word);
        EXPECT_EQ(raw.count, c.count);
        EXPECT_EQ(raw.byte(0), c.count == 0 ? 0 : 0x88);
    }
    EXPECT_EQ(EcuRaw(0x1122334455667788, 8).byte(7), 0x11);
    EXPECT_THROW(EcuRaw(1, 9), std::domain_error);
}

TEST(ItemKinds, NamesAndCodes)
{
    Qin qin;
    struct Case
    {
        const char* name;
        std::unique_ptr<MetaObject> item;
        const char* kindName;
        int kind;
    };
    Case cases[] = {
        { "option", std::make_unique<Option>(), "Option", 7 },
        { "channel", std::make_unique<Parameter>(), "Channel", 8 },
        { "string", std::make_unique<EcuString>(), "String", 11 },
        { "log buffer", std::make_unique<EcuLogBuffer>(), "Log Buffer", 1 },
        { "register", std::make_unique<EcuRegister>(), "ECU Register", 0 },
        { "user scalar", std::make_unique<UserScalar>(), "User Scalar", 13 },
        { "enumeration", std::make_unique<Enumeration>(), "Enumeration", 14 },
        { "profile", std::make_unique<Profile>(), "Profile", 16 },
        { "category", std::make_unique<Category>(), "Category", 18 },
        { "region is named by its class", std::make_unique<Region>(), "vorkcom::Region", 23 },
        { "security characteristic by its class", std::make_unique<SecurityChar>(), "vorkcom::SecurityChar",
            23 },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->fieldText(FieldKindName), String(c.kindName));
        EXPECT_EQ(c.item->kind(), c.kind);
        EXPECT_EQ(c.item->clone()->fieldText(FieldKindName), String(c.kindName));
    }
    EXPECT_EQ(kindNameOf(typeid(Security)), String("Security"));
    EXPECT_EQ(Security().kind(), 6);
}

TEST(ItemTexts, FieldTexts)
{
    Option option(nullptr, "Boost");
    option.extraText() = "note";
    option.attributes()[L"_v"] = "2";
    EXPECT_EQ(option.fieldText(FieldName), String("Boost"));
    EXPECT_EQ(option.fieldText(FieldExtraText), String("note"));
    EXPECT_EQ(option.fieldText(FieldStoredName), String("Boost"));
    EXPECT_EQ(option.fieldText(FieldVersionAttribute), String("2"));
    EXPECT_EQ(option.fieldText(3), String());
    EXPECT_TRUE(option.hasAttribute(L"_v"));
    EXPECT_FALSE(option.hasAttribute(L"_V"));
    EXPECT_EQ(option.attribute(L"missing"), String());
}

// A Qin with one option (an unsigned byte at 0x10) whose enumeration names items.
class NameOptionFixture : public ::testing::Test
{
protected:
    NameOptionFixture()
    {
        auto e = std::make_unique<Enumeration>(nullptr, "Modes");
        e->entries = { { "Fuel Map A", u8(1), Number() }, { "-", u8(2), Number() } };
        e->invalidText = "Unknown";
        modes = &qin.addEnumeration(std::move(e));
        auto o = located<Option>("Mode", 0x10, 1);
        o->setEnumerationIndex(0);
        option = &qin.addOption(std::move(o));
        auto c = located<Parameter>("Stored", 0x20, 1);
        c->setNameOption(0);
        channel = &qin.addChannel(std::move(c));
        qin.optionDrivenNames = true;
        qin.setCalibration(&calibration);
    }

    Qin qin;
    MemoryCalibration calibration { &qin };
    Enumeration* modes = nullptr;
    Option* option = nullptr;
    Parameter* channel = nullptr;
};

TEST_F(NameOptionFixture, DisplayNameFollowsTheOption)
{
    calibration.set(0x10, { 1 });
    EXPECT_EQ(channel->name(nullptr), String("Fuel Map A"));
    calibration.set(0x10, { 2 });
    EXPECT_EQ(channel->name(nullptr), String("Stored")); // "-" keeps the stored name
    calibration.set(0x10, { 9 });
    EXPECT_EQ(channel->name(nullptr), String("Unknown"));
    modes->invalidText = String();
    calibration.set(0x10, { 8 });
    EXPECT_EQ(channel->name(nullptr), String("Stored"));
    EXPECT_EQ(channel->QinItem::storedName(), String("Stored"));

    calibration.set(0x10, { 1 });
    qin.optionDrivenNames = false;
    EXPECT_EQ(channel->name(nullptr), String("Stored"));
    qin.optionDrivenNames = true;
    channel->setNameOption(-1);
    EXPECT_EQ(channel->name(&calibration), String("Stored"));
    channel->setNameOption(5); // no such option, nothing cached
    EXPECT_EQ(channel->name(nullptr), String("Stored"));
    EXPECT_EQ(channel->getDependency(0, nullptr), nullptr);
    channel->setNameOption(0);
    EXPECT_EQ(channel->getDependency(0, nullptr), option);
    EXPECT_EQ(channel->getDependency(1, nullptr), nullptr);
    qin.setCalibration(nullptr);
    EXPECT_EQ(channel->name(nullptr), String("Stored"));

    // An item outside any description has only its stored name.
    Parameter loose(nullptr, String("Loose"));
    loose.setNameOption(0);
    EXPECT_EQ(loose.name(&calibration), String("Loose"));
}

TEST(EcuObjects, RawValuesWithoutAConversionShowAsHex)
{
    SecurityChar security;
    const struct
    {
        Number raw;
        const char* text;
    } cases[] = {
        { Number::fromUnsigned(0xABCD, Number::U16), "0xABCD" },
        { Number::fromUnsigned(5, Number::U8), "0x05" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        String text = "old";
        security.rawToText(text, c.raw, {}, -1, nullptr);
        EXPECT_EQ(text, String(c.text));
    }
}

TEST_F(NameOptionFixture, TheFirstDependencyOfNamedItemsIsTheirNameOption)
{
    EcuString text;
    SecurityChar security;
    Category category;
    const struct
    {
        const char* name;
        QinItem* item;
    } cases[] = { { "string", &text }, { "security characteristic", &security }, { "category", &category } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.item->setQin(&qin);
        c.item->setNameOption(0);
        EXPECT_EQ(c.item->getDependency(0, &calibration), option);
        EXPECT_EQ(c.item->getDependency(-1, &calibration), nullptr);
    }
    EXPECT_EQ(text.getDependency(1, &calibration), nullptr);
    EXPECT_EQ(security.getDependency(1, &calibration), nullptr);
}

TEST_F(NameOptionFixture, RenumberingOptionsAndCategories)
{
    channel->replaceNameOption(3, 4);
    EXPECT_EQ(channel->nameOption(), 0);
    channel->replaceNameOption(0, 4);
    EXPECT_EQ(channel->nameOption(), 4);
    channel->categoryIndexes() = { 1, 2, 1 };
    channel->replaceCategory(1, 7);
    EXPECT_EQ(channel->categoryIndexes(), (std::vector<std::int32_t> { 7, 2, 7 }));
}

TEST(ItemCategories, MembershipAndLookup)
{
    Qin qin;
    Category& top = qin.addCategory(std::make_unique<Category>(nullptr, "Top"));
    auto sub = std::make_unique<Category>(nullptr, "Sub");
    sub->parentCategory = 0;
    Category& child = qin.addCategory(std::move(sub));
    Option& option = qin.addOption(located<Option>("o", 0, 1));
    option.categoryIndexes() = { 1, -1 };
    EXPECT_EQ(option.categoryCount(), 2u);
    EXPECT_EQ(option.category(0), &child);
    EXPECT_EQ(option.category(1), nullptr);
    EXPECT_EQ(option.category(2), nullptr);
    EXPECT_TRUE(option.isInCategory(&child));
    EXPECT_FALSE(option.isInCategory(&top));
    Category loose(nullptr, "Loose");
    EXPECT_EQ(loose.index(), -1);
    EXPECT_FALSE(option.isInCategory(&loose)); // -1 is in the list, but never matches

    EXPECT_EQ(child.getDependency(1, nullptr), &top);
    EXPECT_EQ(top.getDependency(1, nullptr), nullptr);
    EXPECT_EQ(child.getDependency(-1, nullptr), nullptr);
    EXPECT_EQ(child.dependencyCount(nullptr), 2u);
    EXPECT_EQ(child.rawType(nullptr), 4u);
    try {
        child.getDependency(2, nullptr);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Category::getDependency");
    }
}

TEST(ItemProfiles, Selection)
{
    Profile profile;
    auto withProfiles = located<Option>("a", 0, 1);
    withProfiles->profileIndexes() = { 2, 5 };
    auto without = located<Option>("b", 0, 1);
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> selection;
        bool plainItem;
        bool located;
        bool locatedWithout;
    } cases[] = {
        { "empty", {}, true, true, true },
        { "all", { -2 }, true, true, true },
        { "items without profiles", { -1 }, true, false, true },
        { "one of the profiles", { 5 }, false, true, false },
        { "another profile", { 3 }, false, false, false },
        { "skipped entry", { -3 }, false, false, false },
        { "skipped, then a profile", { -3, 2 }, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profile.matchesProfiles(c.selection), c.plainItem);
        EXPECT_EQ(withProfiles->matchesProfiles(c.selection), c.located);
        EXPECT_EQ(without->matchesProfiles(c.selection), c.locatedWithout);
    }
    withProfiles->replaceProfile(5, 6);
    EXPECT_EQ(withProfiles->profileIndexes(), (std::vector<std::int32_t> { 2, 6 }));
}

// A one-byte item whose engineering value is a tenth of the raw value, within fixed limits.
class TenthItem : public EcuObject
{
public:
    TenthItem(double low, double high, bool floating, double offset = 0, double divisor = 10)
        : low_(low)
        , high_(high)
        , offset_(offset)
        , divisor_(divisor)
    {
        dataRef() = { 0, floating ? 8u : 1u, 0 };
        setFloating(floating);
    }
    std::unique_ptr<MetaObject> clone() const override { return std::make_unique<TenthItem>(*this); }
    int kind() override { return 99; }
    std::uint32_t dependencyCount(ICalibration*) override { return 0; }
    MetaObject* getDependency(int, ICalibration*) override { return nullptr; }
    Number toEngineering(const Number& raw, const ElementIndexes&, ICalibration*) override
    {
        return d(raw.toDouble() / divisor_ + offset_);
    }
    void engineeringLimits(Number* low, Number* high, const ElementIndexes&, ICalibration*) override
    {
        *low = d(low_);
        *high = d(high_);
    }

private:
    double low_, high_, offset_, divisor_;
};

TEST(ItemDecimals, FromLimitsAndStep)
{
    struct Case
    {
        const char* name;
        double low, high;
        bool floating;
        int decimals;
        double offset = 0; ///< added to every value, so the raw 0 is not the value 0
        double divisor = 10; ///< of the raw, for the value
    } cases[] = {
        { "a step of 0.1 reduces the first guess of 2", 0, 100, false, 1 },
        { "a double raw step from 0 is 0", 0, 100, true, 2 },
        { "small limits", 0, 0.5, false, 1 },
        { "large limits", 0, 123456, false, 0 },
        { "large limits of a double", 0, 123456, true, 2 },
        { "one digit", -3, 2, false, 1 },
        { "one digit of a double keeps four places", 0, 5, true, 4 },
        { "limits below a tenth keep three places", 0, 0.05, true, 3 },
        { "limits that are no number keep three places", 0, NAN, true, 3 },
        { "the step from an offset of 50", 0, 100, false, 1, 50 },
        { "the step from an offset of -50", 0, 100, false, 1, -50 },
        { "a step of one raw unit, 0.05", 0, 5, false, 2, 0, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TenthItem item(c.low, c.high, c.floating, c.offset, c.divisor);
        EXPECT_EQ(item.decimalPlaces(nullptr), c.decimals);
    }
    struct Step
    {
        double step;
        int exponent;
    } steps[] = { { 0.1, -1 }, { 0.25, -1 }, { 0.05, -2 }, { 0.002, -3 }, { 2, 0 }, { 1.5, -1 }, { 20, 1 },
        { 2.0004, 0 }, // rounded to three significant digits a whole 2
        { 1.7e308, 308 }, { 0, 0 }, { -5, 0 } }; // no rounding for a step whose next power of ten is infinite
    for (const Step& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(magnitudeExponent(s.step), s.exponent);
        EXPECT_EQ(stepDecimals(s.step), s.exponent < 0 ? -s.exponent : 0);
    }
}

TEST(ItemSteps, DefaultStep)
{
    struct Case
    {
        const char* name;
        Number value;
        int steps;
        std::string expected;
    } cases[] = {
        { "double by one percent", d(100), 1, show(d(101)) },
        { "float by one percent", Number::fromFloat(100), 2, show(Number::fromFloat(102)) },
        { "zero stays zero", d(0), 5, show(d(0)) },
        { "unsigned stops at zero", u8(1), -3, "1:0" },
        { "signed goes below", s32(1), -3, "132:-2" },
        { "packed forms stay", Number::fromBits(Number::Packed16, 0x2005), 1, "34:8197" },
        { "half precision stays", Number::fromBits(66, 0x3C00), 1, show(Number::fromBits(66, 0x3C00)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(defaultStep(c.value, c.steps)), c.expected);
        Number out;
        Category plain;
        plain.stepEngineering(out, c.value, c.steps, {}, nullptr);
        EXPECT_EQ(show(out), c.expected);
        EXPECT_EQ(show(plain.stepRaw(c.value, c.steps, {}, nullptr)), c.expected);
    }
}

struct OptionVisitor : vork::Visitor, vork::VTarget<Option>, vork::VTarget<QinItem>
{
    std::uint64_t visit(Option&) override { return 1; }
    std::uint64_t visit(QinItem&) override { return 2; }
};
struct ComTypeVisitor : vork::Visitor, vork::VTarget<ComType>
{
    std::uint64_t visit(ComType&) override { return 3; }
};
struct MetaVisitor : vork::Visitor, vork::VTarget<MetaObject>
{
    std::uint64_t visit(MetaObject&) override { return 4; }
};
struct NoVisitor : vork::Visitor
{
};

TEST(ItemVisitors, NearestTargetWins)
{
    Option option;
    Parameter channel;
    Enumeration enumeration;
    Region region;
    OptionVisitor optionVisitor;
    ComTypeVisitor comTypeVisitor;
    MetaVisitor metaVisitor;
    NoVisitor none;
    EXPECT_EQ(option.accept(optionVisitor), 1u);
    EXPECT_EQ(channel.accept(optionVisitor), 2u);
    EXPECT_EQ(channel.accept(comTypeVisitor), 3u);
    EXPECT_EQ(enumeration.accept(optionVisitor), 2u);
    EXPECT_EQ(region.accept(metaVisitor), 4u);
    EXPECT_THROW(enumeration.accept(comTypeVisitor), std::bad_cast);
    EXPECT_THROW(option.accept(none), std::bad_cast);
}

// Counts resetCaches.
class CountingItem : public Profile
{
public:
    using Profile::Profile;
    void resetCaches() override { ++resets; }
    int resets = 0;
};

TEST(ItemCaches, RefreshOnlyWhenSomethingChanged)
{
    Qin qin;
    MemoryCalibration first(&qin), second(&qin);
    CountingItem item(&qin);
    item.refreshCaches(nullptr); // no calibration at all
    EXPECT_EQ(item.resets, 1);
    qin.setCalibration(&first);
    item.refreshCaches(nullptr);
    EXPECT_EQ(item.resets, 2);
    item.refreshCaches(&first);
    EXPECT_EQ(item.resets, 2);
    first.announceChange();
    item.refreshCaches(nullptr);
    EXPECT_EQ(item.resets, 3);
    qin.markChanged();
    item.refreshCaches(nullptr);
    EXPECT_EQ(item.resets, 4);
    item.refreshCaches(&second);
    EXPECT_EQ(item.resets, 5);
    item.refreshCaches(&second);
    EXPECT_EQ(item.resets, 5);
    const std::int32_t before = qin.changeCounter();
    item.markQinChanged();
    EXPECT_EQ(qin.changeCounter(), before + 1);
    EXPECT_EQ(item.currentCalibration(), &first);
}

TEST(ItemArchive, FieldsByFormatAndWarnings)
{
    StoredCategory item;
    item.categoryIndexes() = { 3, 4 };
    item.extraText() = "extra";
    item.setNameOption(2);
    item.identifier() = "id";
    item.longIdentifier() = "long";
    item.displayIdentifier() = "shown";
    item.attributes()[L"k"] = "v";
    struct Case
    {
        int format;
        bool categories, extra, option, identifiers;
        std::vector<std::string> warnings;
    } cases[] = {
        { 22, false, false, false, false, {} },
        { 23, true, false, false, false, {} },
        { 24, true, true, false, false, {} },
        { 29, true, true, true, false, {} },
        { 33, true, true, true, true, {} },
    };
    const std::vector<std::string> oldWarnings = {
        "'Identifier' field not supported in Qin versions prior to 3.32",
        "'LongIdentifier' field not supported in Qin versions prior to 3.32",
        "'DisplayIdentifier' field not supported in Qin versions prior to 3.32",
        "Attributes not supported for objects of type 'ecutest::StoredCategory' in Qin versions prior to 3.32"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::stringstream stream;
        std::vector<std::string> warnings;
        {
            vork::Archive out(static_cast<std::ostream*>(&stream), 0);
            out.setFormatNumber(c.format);
            out.errorSignal().connect(
                nullptr, [&](const String& text) { warnings.push_back(vork::toUtf8(text)); });
            item.exchange(out);
        }
        EXPECT_EQ(warnings, c.identifiers ? std::vector<std::string> {} : oldWarnings);
        StoredCategory read;
        vork::Archive in(static_cast<std::istream*>(&stream), vork::ArchiveLoad);
        in.setFormatNumber(c.format);
        read.exchange(in);
        EXPECT_EQ(stream.peek(), EOF);
        EXPECT_EQ(read.categoryIndexes().size(), c.categories ? 2u : 0u);
        EXPECT_EQ(read.extraText(), String(c.extra ? "extra" : ""));
        EXPECT_EQ(read.nameOption(), c.option ? 2 : -1);
        EXPECT_EQ(read.identifier(), String(c.identifiers ? "id" : ""));
        EXPECT_EQ(read.displayIdentifier(), String(c.identifiers ? "shown" : ""));
        EXPECT_EQ(read.attribute(L"k"), String(c.identifiers ? "v" : ""));
    }
}

} // namespace
