// Settings properties: loading and saving through a store, XML-serialised state, list helpers.
#include "vork/settings/settings_property.h"

#include <functional>

#include <gtest/gtest.h>

#include "vork/base/exception.h"
#include "vork/settings/settings.h"

namespace {

using namespace vork;

// Exercises each kind of property against in-memory stores and objects, then the list helpers
// against tables of cases. The stores have no path and no test here runs the GUI loop, so the
// saves that setValue posts are not carried out while a test runs. Expected values are chosen so
// that their source can be told apart.
TEST(SettingsProperty, LoadAppliesOnlyValidValues)
{
    Settings store;
    int applied = 0;
    Variant last;
    // The getter answers 640 whatever was applied, so a 320 seen later can come only from the
    // default and a 640 only from a save.
    SettingsPropertyLambda p("panel/width", [] { return Variant(std::int32_t(640)); },
        [&](const Variant& v) {
            ++applied;
            last = v;
        });
    loadSettingsProperty(store, p); // absent and default Invalid: not applied
    EXPECT_EQ(applied, 0);
    p.setDefaultValue(Variant(std::int32_t(320)));
    loadSettingsProperty(store, p);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(last.toInt(), 320);
    saveSettingsProperty(store, p);
    // The getter's 640 is stored, not the 320 last applied; from here on the stored value outranks
    // the default.
    EXPECT_EQ(store.getValue("panel/width").toInt(), 640);
    loadSettingsProperty(store, p);
    EXPECT_EQ(last.toInt(), 640);
}

TEST(SettingsProperty, EmptyCallablesThrow)
{
    SettingsPropertyLambda p("k", nullptr, nullptr);
    EXPECT_THROW(p.value(), std::bad_function_call);
    EXPECT_THROW(p.apply(Variant(true)), std::bad_function_call);
}

struct Layout
{
    int columns = 3;
    // The angle brackets need escaping: the expected XML below shows them escaped twice, and
    // reading has to undo both steps to give this title back.
    String title = "Main <view>";
    std::vector<int> widths {100, 80, 60};

    void serialize(Archive& a)
    {
        a.exchangeElement(L"columns", columns);
        a.exchangeGroup(L"title", title);
        if (a.beginGroup(L"widths"))
            a.exchangeSequence(widths);
        a.endGroup();
    }
};

TEST(SettingsProperty, XmlSerialisedStateRoundTrips)
{
    Layout source;
    SettingsPropertyXmlImpl<Layout> out("layout", &source);
    const Variant stored = out.value();
    EXPECT_EQ(stored.toString(),
        String("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"
               "<title>Main &amp;lt;view&amp;gt;</title><widths length=\"3\"><item>100</item><item>80</item>"
               "<item>60</item></widths>"));

    Layout target;
    // Each field is first made to differ from the source, so a match after apply can come only
    // from the XML.
    target.columns = 0;
    target.title.clear();
    target.widths.clear();
    SettingsPropertyXmlImpl<Layout> in("layout", &target);
    in.apply(stored);
    EXPECT_EQ(target.title, source.title);
    EXPECT_EQ(target.widths, source.widths);
    EXPECT_EQ(target.columns, 0); // an attribute of no group is not stored: the value is kept

    // Counts serializer runs: the unclosed text throws before the serializer is called, while
    // "<fine/>" parses and reaches it once.
    int calls = 0;
    SettingsPropertySerializeXml broken("x", [&](Archive&) { ++calls; });
    EXPECT_THROW(broken.apply(Variant("<unclosed>")), DomXmlException);
    EXPECT_EQ(calls, 0);
    broken.apply(Variant("<fine/>"));
    EXPECT_EQ(calls, 1);
}

TEST(SettingsProperty, AccessMirrorsASecondStore)
{
    Settings theme;
    SettingsPropertyAccess p("theme/dark", &theme);
    p.setDefaultValue(Variant(false));
    EXPECT_FALSE(p.value().toBool());
    p.apply(Variant(true));
    EXPECT_TRUE(theme.getValue("theme/dark").toBool());
    EXPECT_TRUE(p.value().toBool());
}

TEST(SettingsText, SplitCommaList)
{
    struct Case
    {
        const char* text;
        std::vector<String> parts;
    };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"", {}},
        {"1,2,,4", {"1", "2", "", "4"}},
        {",", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(splitCommaList(c.text), c.parts);
    }
    EXPECT_EQ(splitAtAny("1,2,,4", ","), (std::vector<String> {"1", "2", "4"}));
    EXPECT_EQ(splitAtAny(" a;b ;; c", " ;"), (std::vector<String> {"a", "b", "c"}));
    EXPECT_TRUE(splitAtAny("", ",").empty());
}

TEST(SettingsText, IntAt)
{
    // The fourth part is empty and there are five in all, so index 3 tries empty text and index 5
    // lies past the end.
    const std::vector<String> parts = splitCommaList("10,0x1F,-3,,abc");
    struct Case
    {
        std::size_t index;
        bool ok;
        int value;
    };
    const Case cases[] = {{0, true, 10}, {1, true, 31}, {2, true, -3}, {3, false, 0}, {4, false, 0}, {5, false, 77}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // 77 survives only for index 5, where out is not written; the failed parses at 3 and 4
        // replace it with 0.
        int out = 77;
        EXPECT_EQ(intAt(parts, c.index, out), c.ok);
        EXPECT_EQ(out, c.value);
    }
}

} // namespace
