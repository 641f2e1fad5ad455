// The data source: its properties before and after Initialize, the initialisation rules, sessions
// counted through IInternalConnection, and the broken-invariant path of a path that is not a string.
#include "provider/data_source.h"
#include "provider/diagnostics.h"

#include "provider_test_support.h"

#include "platform/com/activation.h"

#include <gtest/gtest.h>

using namespace provider;
using namespace platform::com;
using namespace platform::oledb;

namespace {

// Gives each test a new, uninitialised data source, held through two interfaces of the same
// object: what is set through `properties` is what `init` acts on. The helpers turn the property
// structures into plain values, so that a test can compare them in one line.
class DataSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Object<VSigbaseSource>::CreateInstance(nullptr, IDBInitialize::iid, init.putVoid()), S_OK);
        ASSERT_EQ(init.as(properties), S_OK);
        // Drops records left from earlier work, since some tests expect an exact number of them.
        provider::testing::TakeErrorRecords();
    }

    // Sends the value as a set of one property and returns the provider's answer unchecked. The
    // variant's type is not looked at here, which lets a test offer a number where a path belongs.
    HRESULT setPath(const VARIANT& value)
    {
        DBPROP prop;
        prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
        prop.vValue = value;
        DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
        return properties->SetProperties(1, &set);
    }

    // The value of one property as text (strings) or number; "<not supported>" when not reported.
    std::string read(const GUID& setId, DBPROPID id)
    {
        DBPROPIDSET request { &id, 1, setId };
        ULONG count = 0;
        DBPROPSET* sets = nullptr;
        properties->GetProperties(1, &request, &count, &sets);
        std::string result = "<not supported>";
        // The result of GetProperties is not looked at; the counts and the property's own status
        // decide. A variant type not listed below also leaves "<not supported>".
        if (count == 1 && sets[0].cProperties == 1 && sets[0].rgProperties[0].dwStatus == DBPROPSTATUS_OK) {
            const VARIANT& v = sets[0].rgProperties[0].vValue;
            // The text keeps some types apart: a VT_I2 of 4 reads "i2 4" while a VT_I4 of 4 reads
            // "4", so the expected strings check the type as well as the value.
            if (v.vt == VT_BSTR)
                result = Utf8FromUtf16(bstrView(v.bstrVal));
            else if (v.vt == VT_I4)
                result = std::to_string(v.lVal);
            else if (v.vt == VT_I2)
                result = "i2 " + std::to_string(v.iVal);
            else if (v.vt == VT_BOOL)
                result = v.boolVal ? "true" : "false";
            else if (v.vt == VT_EMPTY)
                result = "<empty>";
        }
        // The result owns its text by now, so the returned sets can be freed.
        FreePropertySets(count, sets);
        return result;
    }

    // Asks with no property sets named, which requests whatever the source reports in its present
    // state. The order is kept, so comparing the vectors also checks the order of the sets.
    std::vector<GUID> reportedSets()
    {
        ULONG count = 0;
        DBPROPSET* sets = nullptr;
        EXPECT_EQ(properties->GetProperties(0, nullptr, &count, &sets), S_OK);
        std::vector<GUID> result;
        for (ULONG i = 0; i < count; ++i)
            result.push_back(sets[i].guidPropertySet);
        FreePropertySets(count, sets);
        return result;
    }

    ComPtr<IDBInitialize> init;
    ComPtr<IDBProperties> properties;
};

// Reads the same object on both sides of Initialize: the information set is absent before it and
// comes ahead of the initialisation set after it.
TEST_F(DataSourceTest, ReportsOnlyInitialisationPropertiesBeforeInitialize)
{
    EXPECT_EQ(reportedSets(), std::vector<GUID> { DBPROPSET_DBINIT });
    EXPECT_EQ(read(DBPROPSET_DATASOURCEINFO, DBPROP_DBMSNAME), "<not supported>");
    EXPECT_EQ(read(DBPROPSET_DBINIT, DBPROP_INIT_MODE), "1");
    EXPECT_EQ(read(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE), "<empty>");

    Variant path(u"/data/cars/body.dbc");
    ASSERT_EQ(setPath(path.v), S_OK);
    ASSERT_EQ(init->Initialize(), S_OK);
    EXPECT_EQ(reportedSets(), (std::vector<GUID> { DBPROPSET_DATASOURCEINFO, DBPROPSET_DBINIT }));

    struct Case
    {
        DBPROPID id;
        const char* expected;
    } cases[] = {
        { DBPROP_DATASOURCENAME, "/data/cars/body.dbc" },
        { DBPROP_DBMSNAME, "Zurividid" },
        { DBPROP_DBMSVER, "05.12.0000" },
        { DBPROP_PROVIDERNAME, "SigbasePrv" },
        { DBPROP_PROVIDERVER, "01.06.0000" },
        { DBPROP_PROVIDEROLEDBVER, "02.60" },
        { DBPROP_DSOTHREADMODEL, "2" },
        { DBPROP_DATASOURCEREADONLY, "false" },
        { DBPROP_ACTIVESESSIONS, "0" },
        { DBPROP_IRowset, "<not supported>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(read(DBPROPSET_DATASOURCEINFO, c.id), c.expected);
    }
    // The rowset set is chained: described, never reported.
    EXPECT_EQ(read(DBPROPSET_ROWSET, DBPROP_IRowset), "<not supported>");
    // Asking for properties that are not reported must leave no error record behind.
    EXPECT_TRUE(provider::testing::TakeErrorRecords().empty());
}

// No property is set and Initialize is not called, so these are the values of a source as it is
// created.
TEST_F(DataSourceTest, InitialisationPropertiesStartAtTheirDefaults)
{
    struct Case
    {
        DBPROPID id;
        const char* expected;
    } cases[] = {
        { DBPROP_AUTH_PASSWORD, "<empty>" },
        { DBPROP_AUTH_PERSIST_SENSITIVE_AUTHINFO, "false" },
        { DBPROP_AUTH_USERID, "<empty>" },
        { DBPROP_INIT_HWND, "0" },
        { DBPROP_INIT_LCID, "0" },
        { DBPROP_INIT_LOCATION, "<empty>" },
        { DBPROP_INIT_MODE, "1" },
        // Never prompts.
        { DBPROP_INIT_PROMPT, "i2 4" },
        { DBPROP_INIT_PROVIDERSTRING, "<empty>" },
        { DBPROP_INIT_TIMEOUT, "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(read(DBPROPSET_DBINIT, c.id), c.expected);
    }
}

// Asks the same question before and after Initialize. Both calls succeed, and only the number of
// sets described goes from 0 to 1.
TEST_F(DataSourceTest, DescribesTheChainedRowsetSetOnceInitialised)
{
    DBPROPIDSET rowsetAll { nullptr, 0, DBPROPSET_ROWSETALL };
    ULONG count = 0;
    DBPROPINFOSET* sets = nullptr;
    OLECHAR* texts = nullptr;
    ASSERT_EQ(properties->GetPropertyInfo(1, &rowsetAll, &count, &sets, &texts), S_OK);
    EXPECT_EQ(count, 0u);
    FreePropertyInfoSets(count, sets, texts);

    Variant path(u"x.dbc");
    setPath(path.v);
    ASSERT_EQ(init->Initialize(), S_OK);
    ASSERT_EQ(properties->GetPropertyInfo(1, &rowsetAll, &count, &sets, &texts), S_OK);
    ASSERT_EQ(count, 1u);
    // The checks by index below rely on the order of the descriptions: 6 is a property in the
    // middle and 17 the last of the 18.
    ASSERT_EQ(sets[0].cPropertyInfos, 18u);
    EXPECT_EQ(sets[0].rgPropertyInfos[6].dwPropertyID, DBPROP_IRowsetChange);
    EXPECT_EQ(std::u16string_view(sets[0].rgPropertyInfos[6].pwszDescription), u"IRowsetChange");
    EXPECT_EQ(sets[0].rgPropertyInfos[6].dwFlags, DBPROPFLAGS_ROWSET | DBPROPFLAGS_READ | DBPROPFLAGS_WRITE);
    EXPECT_EQ(std::u16string_view(sets[0].rgPropertyInfos[17].pwszDescription), u"Server data on insert");
    // Frees the first answer before the same three variables receive the next one.
    FreePropertyInfoSets(count, sets, texts);

    DBPROPIDSET info { nullptr, 0, DBPROPSET_DATASOURCEINFO };
    ASSERT_EQ(properties->GetPropertyInfo(1, &info, &count, &sets, &texts), S_OK);
    ASSERT_EQ(sets[0].cPropertyInfos, 16u);
    EXPECT_EQ(std::u16string_view(sets[0].rgPropertyInfos[6].pwszDescription),
        u"Data Source Object Threading Model");
    FreePropertyInfoSets(count, sets, texts);
}

// Follows one object through two rounds: the path is fixed while the source is initialised and can
// be replaced once Uninitialize has succeeded.
TEST_F(DataSourceTest, InitialisesOnce)
{
    Variant path(u"/data/a.dbc");
    setPath(path.v);
    ASSERT_EQ(init->Initialize(), S_OK);
    EXPECT_EQ(init->Initialize(), DB_E_ALREADYINITIALIZED);
    // Initialisation properties are fixed now.
    Variant other(u"/data/b.dbc");
    EXPECT_EQ(setPath(other.v), DB_E_ERRORSOCCURRED);
    // The refused call must leave the earlier path in place.
    EXPECT_EQ(read(DBPROPSET_DBINIT, DBPROP_INIT_DATASOURCE), "/data/a.dbc");

    ASSERT_EQ(init->Uninitialize(), S_OK);
    EXPECT_EQ(reportedSets(), std::vector<GUID> { DBPROPSET_DBINIT });
    ASSERT_EQ(setPath(other.v), S_OK);
    ASSERT_EQ(init->Initialize(), S_OK);
    EXPECT_EQ(read(DBPROPSET_DATASOURCEINFO, DBPROP_DATASOURCENAME), "/data/b.dbc");
}

TEST_F(DataSourceTest, SessionsNeedAnInitialisedSource)
{
    ComPtr<IDBCreateSession> create;
    ASSERT_EQ(init.as(create), S_OK);
    // A pointer that is not null, so that the check for null after the call proves the failing
    // call cleared it.
    IUnknown* session = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(create->CreateSession(nullptr, IID_IUnknown, &session), E_UNEXPECTED);
    EXPECT_EQ(session, nullptr);
    // The source is still uninitialised here, so E_INVALIDARG instead of E_UNEXPECTED shows that
    // the missing out pointer is noticed before the state.
    EXPECT_EQ(create->CreateSession(nullptr, IID_IUnknown, nullptr), E_INVALIDARG);

    Variant path(u"a.dbc");
    setPath(path.v);
    ASSERT_EQ(init->Initialize(), S_OK);
    // An outer object together with an interface other than IUnknown is refused even on an
    // initialised source.
    EXPECT_EQ(create->CreateSession(init.get(), IDBInitialize::iid, &session), DB_E_NOAGGREGATION);
    EXPECT_EQ(session, nullptr);
}

// Adds the connection by hand instead of opening a session. While it is counted Uninitialize is
// refused, and after its release the source can be closed and initialised again.
TEST_F(DataSourceTest, OpenSessionsKeepItInitialised)
{
    Variant path(u"a.dbc");
    setPath(path.v);
    ASSERT_EQ(init->Initialize(), S_OK);
    ComPtr<IInternalConnection> connection;
    ASSERT_EQ(init.as(connection), S_OK);
    connection->AddConnection();
    EXPECT_EQ(init->Uninitialize(), DB_E_OBJECTOPEN);
    connection->ReleaseConnection();
    EXPECT_EQ(init->Uninitialize(), S_OK);
    EXPECT_EQ(init->Initialize(), S_OK);
}

// Replays each order against a simple count kept by the test. For "arr" that count goes 1, 0, 0,
// and in "ra" the early release must not cancel the later add, so it goes 0, 1.
TEST_F(DataSourceTest, CountsSessionsWhateverTheOrderOfReleases)
{
    // 'a' adds a connection, 'r' releases one; a release with none open changes nothing.
    const std::vector<std::string> orders { "r", "rr", "ar", "arr", "ra", "rar", "aar", "aarr", "aarrr",
        "arar", "arrara", "rrraa", "aaarrrr" };
    for (const std::string& order : orders) {
        SCOPED_TRACE(order);
        ComPtr<IDBInitialize> source;
        // Each order gets its own source, so that no count carries over from the one before; the
        // fixture's object is not used.
        ASSERT_EQ(
            Object<VSigbaseSource>::CreateInstance(nullptr, IDBInitialize::iid, source.putVoid()), S_OK);
        ComPtr<IDBProperties> sourceProperties;
        ASSERT_EQ(source.as(sourceProperties), S_OK);
        DBPROP prop;
        prop.dwPropertyID = DBPROP_INIT_DATASOURCE;
        Variant path(u"a.dbc");
        prop.vValue = path.v;
        DBPROPSET set { &prop, 1, DBPROPSET_DBINIT };
        ASSERT_EQ(sourceProperties->SetProperties(1, &set), S_OK);
        ASSERT_EQ(source->Initialize(), S_OK);
        ComPtr<IInternalConnection> connection;
        ASSERT_EQ(source.as(connection), S_OK);
        // Reaches the class behind the interface, because the session count and the initialised
        // state are read from its own methods.
        const auto* object = static_cast<const VSigbaseSource*>(source.get());

        ULONG open = 0;
        for (std::size_t step = 0; step < order.size(); ++step) {
            SCOPED_TRACE("after step " + std::to_string(step + 1));
            if (order[step] == 'a') {
                EXPECT_EQ(connection->AddConnection(), S_OK);
                ++open;
            } else {
                EXPECT_EQ(connection->ReleaseConnection(), S_OK);
                if (open > 0)
                    --open;
            }
            EXPECT_EQ(object->SessionCount(), open);
            // Tries Uninitialize after every step, so the count is checked by its effect as well
            // as by its value.
            if (open > 0) {
                EXPECT_EQ(source->Uninitialize(), DB_E_OBJECTOPEN);
                EXPECT_TRUE(object->IsInitialized());
            } else {
                EXPECT_EQ(source->Uninitialize(), S_OK);
                EXPECT_FALSE(object->IsInitialized());
                // The attempt above closed the source, so it is opened again for the next step.
                // The path is not set again: it outlasts Uninitialize.
                ASSERT_EQ(source->Initialize(), S_OK);
            }
        }
    }
}

TEST_F(DataSourceTest, NamesItsClassAndErrorInterfaces)
{
    ComPtr<IPersist> persist;
    ASSERT_EQ(init.as(persist), S_OK);
    CLSID clsid;
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Sigbase);
    EXPECT_EQ(persist->GetClassID(nullptr), E_FAIL);

    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(init.as(support), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IDBCreateSession::iid), S_OK);
    // S_FALSE is the answer for an interface that is not listed as giving error information, even
    // though the object implements it.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IDBInitialize::iid), S_FALSE);
}

// Initialises with the path still empty and follows the failure to its three traces: the returned
// code, one error record and one diagnostic line. It then shows which state the source is left in.
TEST_F(DataSourceTest, PathThatIsNoStringFailsTheCallNotTheProgram)
{
    std::vector<std::string> log;
    // The sink writes to a local vector by reference, so the previous sink has to be back in place
    // before this test returns.
    auto previous = SetDiagnosticSink([&](const std::string& line) { log.push_back(line); });
    // No path was set: the property holds no string.
    EXPECT_EQ(init->Initialize(), E_UNEXPECTED);
    SetDiagnosticSink(previous);

    const auto records = provider::testing::TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].hr, E_UNEXPECTED);
    EXPECT_EQ(records[0].minor, 0u);
    ASSERT_EQ(records[0].params.size(), 3u);
    // The record's first parameter is the text of the condition that failed and the second the
    // source file; the diagnostic line repeats the condition and adds the host program's path.
    EXPECT_EQ(records[0].params[0], "psLDbPropSet->rgProperties[0].vValue.vt == VT_BSTR");
    EXPECT_EQ(records[0].params[1], "data_source.cpp");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("psLDbPropSet->rgProperties[0].vValue.vt == VT_BSTR"), std::string::npos);
    EXPECT_NE(log[0].find(HostProgramPath()), std::string::npos);
    // The base step already ran: the data source counts as initialised.
    EXPECT_EQ(init->Initialize(), DB_E_ALREADYINITIALIZED);

    // A value of another type is refused when it is set.
    Variant number(5);
    // Needed before the next check: an initialised source refuses any new path with this same
    // code, which would hide whether the number was refused for its type.
    ASSERT_EQ(init->Uninitialize(), S_OK);
    EXPECT_EQ(setPath(number.v), DB_E_ERRORSOCCURRED);
}

} // namespace
