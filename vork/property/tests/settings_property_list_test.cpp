// Lists of settings properties: order, absent keys, XML state, errors, and the application store.
#include "vork/property/settings_property_list.h"

#include <gtest/gtest.h>

#include "vork/base/exception.h"
#include "vork/settings/settings.h"

namespace {

using namespace vork;

TEST(SettingsPropertyList, LoadsAndSavesInOrder)
{
    Settings store;
    std::vector<std::string> log;
    SettingsPropertyList list;
    // Each lambda copies `key`, since the loop variable ends with its iteration, but shares `log`
    // by reference, so calls from all three properties land in one ordered list.
    for (const char* key : { "panel/a", "panel/b", "panel/c" }) {
        list.add(
            key,
            [&log, key] {
                log.push_back(std::string("get ") + key);
                return Variant(String(key));
            },
            [&log, key](const Variant& v) {
                log.push_back(std::string("set ") + key + " " + std::string(v.toString().ToUTF8()));
            });
    }
    EXPECT_EQ(list.size(), 3u);
    list.loadFrom(store); // nothing stored yet: no setter runs
    EXPECT_TRUE(log.empty());
    // Each getter returns its own key as the value, so the store ends up holding "panel/a" under
    // "panel/a", and the later load logs "set panel/a panel/a".
    list.saveTo(store);
    EXPECT_EQ(log, (std::vector<std::string> { "get panel/a", "get panel/b", "get panel/c" }));
    log.clear();
    list.loadFrom(store);
    EXPECT_EQ(log,
        (std::vector<std::string> { "set panel/a panel/a", "set panel/b panel/b", "set panel/c panel/c" }));
}

struct Columns
{
    std::vector<int> widths;
    String sortKey;
    // One function serves both directions: the archive's mode decides whether the fields are
    // written out or filled in.
    void serialize(Archive& a)
    {
        if (a.beginGroup(L"columns")) {
            a.exchangeElement(L"sort", sortKey);
            if (a.beginGroup(L"widths"))
                a.exchangeSequence(widths);
            // Called whether or not beginGroup returned true, so every begin has its end.
            a.endGroup();
        }
        a.endGroup();
    }
};

TEST(SettingsPropertyList, XmlStateRoundTrips)
{
    Settings store;
    Columns saved { { 120, 80, 40 }, "name" };
    int exchanges = 0;
    SettingsPropertyList list;
    list.add(std::make_shared<SettingsPropertySerializeXml>("grid/columns", [&](Archive& a) {
        ++exchanges;
        saved.serialize(a);
    }));
    list.add(nullptr); // ignored
    EXPECT_EQ(list.size(), 1u);
    list.loadFrom(store); // absent key: the exchanger does not run
    EXPECT_EQ(exchanges, 0);
    list.saveTo(store);
    const String text = store.getValue("grid/columns").toString();
    EXPECT_NE(text.find("sort=\"name\""), String::npos) << text;
    // The exchanger holds `saved` by reference; emptying it first means the values checked below
    // can only have come from the store.
    saved = Columns {};
    list.loadFrom(store);
    EXPECT_EQ(saved.widths, (std::vector<int> { 120, 80, 40 }));
    EXPECT_EQ(saved.sortKey, "name");
    // One run for the save and one for the second load; the first load added none.
    EXPECT_EQ(exchanges, 2);
}

TEST(SettingsPropertyList, DamagedStoredXmlStopsTheLoad)
{
    Settings store;
    // "a" and "c" are both stored, so a setter that stays silent was not skipped for an absent
    // key.
    store.setValue("a", Variant(std::int32_t(1)));
    store.setValue("b", Variant("<not xml"));
    store.setValue("c", Variant(std::int32_t(3)));
    std::vector<std::string> applied;
    bool exchangerRan = false;
    SettingsPropertyList list;
    list.add(
        "a", [] { return Variant(); }, [&](const Variant&) { applied.push_back("a"); });
    list.add(std::make_shared<SettingsPropertySerializeXml>("b", [&](Archive&) { exchangerRan = true; }));
    list.add(
        "c", [] { return Variant(); }, [&](const Variant&) { applied.push_back("c"); });
    EXPECT_THROW(list.loadFrom(store), DomXmlException);
    // Properties load in the order they were added and nothing is rolled back: "a" keeps its new
    // value, while "c" is never reached.
    EXPECT_EQ(applied, (std::vector<std::string> { "a" }));
    EXPECT_FALSE(exchangerRan);
}

TEST(SettingsPropertyList, EmptyCallablesThrow)
{
    Settings store;
    // The key has to be present, because a load passes over absent keys and would never call the
    // empty setter.
    store.setValue("k", Variant(true));
    SettingsPropertyList list;
    // A null callable is accepted here; the exception comes only when the load or save calls it.
    list.add("k", nullptr, nullptr);
    EXPECT_THROW(list.loadFrom(store), std::bad_function_call);
    EXPECT_THROW(list.saveTo(store), std::bad_function_call);
}

TEST(SettingsPropertyList, WithoutAnApplicationTheAppFormsDoNothing)
{
    int calls = 0;
    SettingsPropertyList list;
    list.add(
        "k",
        [&] {
            ++calls;
            return Variant(true);
        },
        [&](const Variant&) { ++calls; });
    list.loadFromApp();
    list.saveToApp();
    // Getter and setter share the counter, so 0 rules out both the load and the save.
    EXPECT_EQ(calls, 0);
}

} // namespace
