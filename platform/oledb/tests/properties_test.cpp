// Property sets: reading, setting and describing properties, with hidden and read-only sets.
#include "platform/oledb/properties.h"

#include "platform/com/activation.h"

#include <gtest/gtest.h>

using namespace platform::oledb;
using namespace platform::com;

namespace {

constexpr GUID otherSet = guid("{5A0E6F10-0C11-4B7F-9E0D-3A1C2B4D5E01}");

// Each property gives its id, type, whether it can be written, its default and its description.
// The tests rely on the order here: the data source information comes first, with a read-only and
// a writable property, and Prompt is the second property of its set.
PropertyStore makeStore()
{
    return PropertyStore({
        { DBPROPSET_DATASOURCEINFO, DBPROPFLAGS_DATASOURCEINFO,
            { { DBPROP_DBMSNAME, VT_BSTR, false, Variant(u"Engine"), u"DBMS Name" },
                { DBPROP_DATASOURCENAME, VT_BSTR, true, Variant(), u"Data Source Name" } } },
        { DBPROPSET_DBINIT, DBPROPFLAGS_DBINIT,
            { { DBPROP_INIT_DATASOURCE, VT_BSTR, true, Variant(), u"Data Source" },
                { DBPROP_INIT_PROMPT, VT_I2, true, Variant::i2(4), u"Prompt" } } },
        { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
            { { DBPROP_IRowset, VT_BOOL, false, Variant::boolean(true), u"IRowset" } } },
    });
}

bool onlyDbinit(const GUID& set)
{
    return set == DBPROPSET_DBINIT;
}
bool dataSourceSets(const GUID& set)
{
    return set == DBPROPSET_DBINIT || set == DBPROPSET_DATASOURCEINFO;
}
bool all(const GUID&)
{
    return true;
}

// Frees the returned sets when the scope ends, also after a failed ASSERT. Use a new one for each
// call that returns sets, since a second result would overwrite the pointer to the first.
struct Got
{
    ULONG count = 0;
    DBPROPSET* sets = nullptr;
    ~Got() { FreePropertySets(count, sets); }
};

TEST(PropertyStore, ReportsEveryVisibleSetWhenNoneIsNamed)
{
    PropertyStore store = makeStore();
    Got got;
    ASSERT_EQ(store.GetProperties(0, nullptr, &got.count, &got.sets, onlyDbinit), S_OK);
    ASSERT_EQ(got.count, 1u);
    EXPECT_EQ(got.sets[0].guidPropertySet, DBPROPSET_DBINIT);
    ASSERT_EQ(got.sets[0].cProperties, 2u);
    EXPECT_EQ(got.sets[0].rgProperties[0].dwPropertyID, DBPROP_INIT_DATASOURCE);
    EXPECT_EQ(got.sets[0].rgProperties[0].vValue.vt, VT_EMPTY);
    EXPECT_EQ(got.sets[0].rgProperties[1].vValue.vt, VT_I2);
    EXPECT_EQ(got.sets[0].rgProperties[1].vValue.iVal, 4);
    EXPECT_EQ(got.sets[0].rgProperties[1].dwOptions, DBPROPOPTIONS_REQUIRED);

    Got both;
    ASSERT_EQ(store.GetProperties(0, nullptr, &both.count, &both.sets, dataSourceSets), S_OK);
    EXPECT_EQ(both.count, 2u);
}

TEST(PropertyStore, NamedPropertiesReportWhatFailed)
{
    PropertyStore store = makeStore();
    // The count picks how much of this array a case uses: 1 asks for the known id alone, 2 adds
    // 9999, which no set defines.
    DBPROPID ids[] = { DBPROP_DBMSNAME, 9999 };
    struct Case
    {
        const char* name;
        GUID set;
        ULONG count;
        PropertyStore::SetFilter visible;
        HRESULT expected;
        DBPROPSTATUS first;
    } cases[] = {
        { "known and unknown", DBPROPSET_DATASOURCEINFO, 2, dataSourceSets, DB_S_ERRORSOCCURRED,
            DBPROPSTATUS_OK },
        { "known only", DBPROPSET_DATASOURCEINFO, 1, dataSourceSets, S_OK, DBPROPSTATUS_OK },
        { "hidden set", DBPROPSET_DATASOURCEINFO, 1, onlyDbinit, DB_E_ERRORSOCCURRED,
            DBPROPSTATUS_NOTSUPPORTED },
        { "unknown set", otherSet, 2, all, DB_E_ERRORSOCCURRED, DBPROPSTATUS_NOTSUPPORTED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DBPROPIDSET request { ids, c.count, c.set };
        Got got;
        // The result sums up the property statuses: all good is S_OK, one good of two is
        // DB_S_ERRORSOCCURRED, none good is DB_E_ERRORSOCCURRED.
        ASSERT_EQ(store.GetProperties(1, &request, &got.count, &got.sets, c.visible), c.expected);
        // Even a failing request returns its set with one entry per requested id, so the caller
        // can read why each one failed.
        ASSERT_EQ(got.count, 1u);
        ASSERT_EQ(got.sets[0].cProperties, c.count);
        EXPECT_EQ(got.sets[0].rgProperties[0].dwStatus, c.first);
        if (c.first == DBPROPSTATUS_OK) {
            EXPECT_EQ(bstrView(got.sets[0].rgProperties[0].vValue.bstrVal), u"Engine");
        }
        if (c.count == 2) {
            EXPECT_EQ(got.sets[0].rgProperties[1].dwStatus, DBPROPSTATUS_NOTSUPPORTED);
        }
    }

    // A count of 0 asks for the whole set; as the set is hidden there are no ids to report on, and
    // the set comes back empty with an error.
    DBPROPIDSET wholeHidden { nullptr, 0, DBPROPSET_DATASOURCEINFO };
    Got hidden;
    EXPECT_EQ(
        store.GetProperties(1, &wholeHidden, &hidden.count, &hidden.sets, onlyDbinit), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(hidden.sets[0].cProperties, 0u);

    Got bad;
    DBPROPIDSET missingIds { nullptr, 2, DBPROPSET_DBINIT };
    EXPECT_EQ(store.GetProperties(1, &missingIds, &bad.count, &bad.sets, all), E_INVALIDARG);
    EXPECT_EQ(store.GetProperties(1, nullptr, &bad.count, &bad.sets, all), E_INVALIDARG);
    EXPECT_EQ(store.GetProperties(0, nullptr, nullptr, &bad.sets, all), E_INVALIDARG);
}

TEST(PropertyStore, SetsOnlyWritableValuesOfTheirType)
{
    PropertyStore store = makeStore();
    // Narrower than the dataSourceSets filter passed beside it: the data source information set
    // stays visible but cannot be set, which gives NOTSETTABLE, while the hidden rowset set gives
    // NOTSUPPORTED.
    auto settable = [](const GUID& set) { return set == DBPROPSET_DBINIT; };
    struct Case
    {
        const char* name;
        GUID set;
        DBPROPID id;
        Variant value;
        DBPROPOPTIONS options;
        DBPROPSTATUS expected;
    } cases[] = {
        { "string path", DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE, Variant(u"/a.dbc"), DBPROPOPTIONS_REQUIRED,
            DBPROPSTATUS_OK },
        { "wrong type", DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE, Variant(5), DBPROPOPTIONS_REQUIRED,
            DBPROPSTATUS_BADVALUE },
        { "bad option", DBPROPSET_DBINIT, DBPROP_INIT_PROMPT, Variant::i2(2), 7, DBPROPSTATUS_BADOPTION },
        { "read-only", DBPROPSET_DATASOURCEINFO, DBPROP_DBMSNAME, Variant(u"x"), DBPROPOPTIONS_REQUIRED,
            DBPROPSTATUS_NOTSETTABLE },
        { "set not settable now", DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME, Variant(u"x"),
            DBPROPOPTIONS_OPTIONAL, DBPROPSTATUS_NOTSETTABLE },
        { "unknown id", DBPROPSET_DBINIT, 4242, Variant(1), DBPROPOPTIONS_REQUIRED,
            DBPROPSTATUS_NOTSUPPORTED },
        { "hidden set", DBPROPSET_ROWSET, DBPROP_IRowset, Variant::boolean(false), DBPROPOPTIONS_REQUIRED,
            DBPROPSTATUS_NOTSUPPORTED },
    };
    // All cases work on one store. Only the first succeeds, and the check of the path after the
    // loop shows that the later failures, among them a number for the same property, changed
    // nothing in it.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        DBPROP prop;
        prop.dwPropertyID = c.id;
        prop.dwOptions = c.options;
        // The property gets its own copy of the string, so clearing it at the end of the pass
        // leaves the table's value intact.
        VariantCopy(&prop.vValue, c.value.get());
        DBPROPSET set { &prop, 1, c.set };
        const HRESULT hr = store.SetProperties(1, &set, dataSourceSets, settable);
        EXPECT_EQ(prop.dwStatus, c.expected);
        // With one property per request there is no partial success: it is S_OK or
        // DB_E_ERRORSOCCURRED, even where the property was only optional.
        EXPECT_EQ(hr, c.expected == DBPROPSTATUS_OK ? S_OK : DB_E_ERRORSOCCURRED);
        VariantClear(&prop.vValue);
    }
    const VARIANT* path = store.value(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE);
    ASSERT_EQ(path->vt, VT_BSTR);
    EXPECT_EQ(bstrView(path->bstrVal), u"/a.dbc");

    // One good and one bad property: partly set; VT_EMPTY restores the default.
    DBPROP props[2];
    props[0].dwPropertyID = DBPROP_INIT_DATASOURCE;
    props[1].dwPropertyID = DBPROP_INIT_PROMPT;
    // Prompt is a VT_I2, so a VT_I4 is refused and its value stays 4, while the path beside it
    // goes back to empty.
    props[1].vValue.vt = VT_I4;
    DBPROPSET set { props, 2, DBPROPSET_DBINIT };
    EXPECT_EQ(store.SetProperties(1, &set, dataSourceSets, settable), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(store.value(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE)->vt, VT_EMPTY);
    EXPECT_EQ(store.value(DBPROPSET_DBINIT, DBPROP_INIT_PROMPT)->iVal, 4);
    EXPECT_EQ(store.SetProperties(0, nullptr, all, all), S_OK);
    DBPROPSET broken { nullptr, 1, DBPROPSET_DBINIT };
    EXPECT_EQ(store.SetProperties(1, &broken, all, all), E_INVALIDARG);
}

TEST(PropertyStore, DescribesPropertiesWithFlagsAndTexts)
{
    PropertyStore store = makeStore();
    ULONG count = 0;
    DBPROPINFOSET* sets = nullptr;
    OLECHAR* texts = nullptr;
    DBPROPIDSET rowsetAll { nullptr, 0, DBPROPSET_ROWSETALL };
    ASSERT_EQ(store.GetPropertyInfo(1, &rowsetAll, &count, &sets, &texts, all), S_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(sets[0].guidPropertySet, DBPROPSET_ROWSET);
    ASSERT_EQ(sets[0].cPropertyInfos, 1u);
    // The flags join the set's own flag with what can be done: READ alone for a property that
    // cannot be written, READ and WRITE for Prompt further down.
    EXPECT_EQ(sets[0].rgPropertyInfos[0].dwFlags, DBPROPFLAGS_ROWSET | DBPROPFLAGS_READ);
    EXPECT_EQ(std::u16string_view(sets[0].rgPropertyInfos[0].pwszDescription), u"IRowset");
    FreePropertyInfoSets(count, sets, texts);

    DBPROPID ids[] = { DBPROP_INIT_PROMPT, 1234 };
    DBPROPIDSET named { ids, 2, DBPROPSET_DBINIT };
    // Passing no place for the texts leaves the description null; the unknown id 1234 keeps its
    // slot and is marked by its flags.
    ASSERT_EQ(store.GetPropertyInfo(1, &named, &count, &sets, nullptr, onlyDbinit), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(sets[0].rgPropertyInfos[0].dwFlags, DBPROPFLAGS_DBINIT | DBPROPFLAGS_READ | DBPROPFLAGS_WRITE);
    EXPECT_EQ(sets[0].rgPropertyInfos[0].vtType, VT_I2);
    EXPECT_EQ(sets[0].rgPropertyInfos[0].pwszDescription, nullptr);
    EXPECT_EQ(sets[0].rgPropertyInfos[1].dwFlags, DBPROPFLAGS_NOTSUPPORTED);
    FreePropertyInfoSets(count, sets, nullptr);

    // A hidden group gives no sets for its ALL GUID; every visible set when none is named.
    ASSERT_EQ(store.GetPropertyInfo(1, &rowsetAll, &count, &sets, &texts, onlyDbinit), S_OK);
    // A hidden group is an empty answer and a success, whereas naming a hidden set in
    // GetProperties is an error.
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(store.GetPropertyInfo(0, nullptr, &count, &sets, &texts, dataSourceSets), S_OK);
    EXPECT_EQ(count, 2u);
    // Sets and properties come in the order of their definition, so index 1 of the first set is
    // DBPROP_DATASOURCENAME.
    EXPECT_EQ(std::u16string_view(sets[0].rgPropertyInfos[1].pwszDescription), u"Data Source Name");
    FreePropertyInfoSets(count, sets, texts);
}

} // namespace

namespace {

// Counts the references its holders give back.
struct CountedObject final : IUnknown
{
    // Starts at 1 for the test itself. Release never deletes, so the objects can live on the stack
    // and be inspected after the variants are gone.
    long count = 1;
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return static_cast<ULONG>(++count); }
    ULONG Release() override { return static_cast<ULONG>(--count); }
};

// Uses CoTaskMemAlloc because the freeing functions hand the arrays back to the task allocator,
// and constructs each element in place so that the variants and counts begin in their default
// state.
template <class T> T* taskArray(std::size_t n)
{
    auto* p = static_cast<T*>(CoTaskMemAlloc(n * sizeof(T)));
    for (std::size_t i = 0; i < n; ++i)
        new (&p[i]) T();
    return p;
}

} // namespace

// Freeing clears the values of exactly the properties each set counts, in exactly the sets counted:
// every array here has one more entry than its count, holding an object nobody may release.
TEST(PropertyStore, FreeingClearsExactlyTheCountedValues)
{
    CountedObject counted[3];
    CountedObject spare[3];
    // Brings the count to 2. After freeing, 1 means released exactly once, 2 means not touched and
    // 0 would mean released twice.
    const auto hold = [](VARIANT& v, CountedObject& o) {
        v.vt = VT_UNKNOWN;
        v.punkVal = &o;
        o.AddRef();
    };
    {
        auto* sets = taskArray<DBPROPSET>(3);
        sets[0].cProperties = 2;
        sets[0].rgProperties = taskArray<DBPROP>(3);
        hold(sets[0].rgProperties[0].vValue, counted[0]);
        hold(sets[0].rgProperties[1].vValue, counted[1]);
        hold(sets[0].rgProperties[2].vValue, spare[0]);
        sets[1].cProperties = 1;
        sets[1].rgProperties = taskArray<DBPROP>(2);
        hold(sets[1].rgProperties[0].vValue, counted[2]);
        hold(sets[1].rgProperties[1].vValue, spare[1]);
        // Kept in a variable of its own, because FreePropertySets frees the sets array but has to
        // leave this block alone; the test gives it back itself.
        DBPROP* uncounted = taskArray<DBPROP>(1);
        sets[2].cProperties = 1;
        sets[2].rgProperties = uncounted;
        hold(uncounted[0].vValue, spare[2]);
        FreePropertySets(2, sets);
        for (const CountedObject& o : counted)
            EXPECT_EQ(o.count, 1);
        for (const CountedObject& o : spare)
            EXPECT_EQ(o.count, 2);
        CoTaskMemFree(uncounted);
    }
    {
        // The spare objects still stand at 2 from the first half, so all six go back to 1 before
        // the same check on property infos.
        for (CountedObject* o : { &counted[0], &counted[1], &counted[2], &spare[0], &spare[1], &spare[2] })
            o->count = 1;
        auto* sets = taskArray<DBPROPINFOSET>(3);
        sets[0].cPropertyInfos = 2;
        sets[0].rgPropertyInfos = taskArray<DBPROPINFO>(3);
        hold(sets[0].rgPropertyInfos[0].vValues, counted[0]);
        hold(sets[0].rgPropertyInfos[1].vValues, counted[1]);
        hold(sets[0].rgPropertyInfos[2].vValues, spare[0]);
        sets[1].cPropertyInfos = 1;
        sets[1].rgPropertyInfos = taskArray<DBPROPINFO>(2);
        hold(sets[1].rgPropertyInfos[0].vValues, counted[2]);
        hold(sets[1].rgPropertyInfos[1].vValues, spare[1]);
        DBPROPINFO* uncounted = taskArray<DBPROPINFO>(1);
        sets[2].cPropertyInfos = 1;
        sets[2].rgPropertyInfos = uncounted;
        hold(uncounted[0].vValues, spare[2]);
        FreePropertyInfoSets(2, sets, nullptr);
        for (const CountedObject& o : counted)
            EXPECT_EQ(o.count, 1);
        for (const CountedObject& o : spare)
            EXPECT_EQ(o.count, 2);
        CoTaskMemFree(uncounted);
    }
    FreePropertySets(0, nullptr);
    // A null array has to be accepted even with a count of 3.
    FreePropertyInfoSets(3, nullptr, nullptr);
}
