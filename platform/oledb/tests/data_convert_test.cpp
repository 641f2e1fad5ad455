// The conversion library: numbers and texts into each other with range and sign checks, cut texts,
// null and other source statuses, the pairs it refuses, and the sizes it asks for.
#include "platform/oledb/rowset_interfaces.h"

#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace platform::com;
using namespace platform::oledb;

namespace {

ComPtr<IDataConvert> library()
{
    ComPtr<IDataConvert> convert;
    EXPECT_EQ(CoCreateInstance(CLSID_OLEDB_CONVERSIONLIBRARY, nullptr, CLSCTX_INPROC_SERVER,
                  IDataConvert::iid, convert.putVoid()),
        S_OK);
    return convert;
}

template <class T> std::vector<unsigned char> bytes(T v)
{
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
std::vector<unsigned char> narrow(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}
std::vector<unsigned char> wide(const std::u16string& s)
{
    std::vector<unsigned char> b(s.size() * 2);
    std::memcpy(b.data(), s.data(), b.size());
    return b;
}

struct Result
{
    HRESULT hr;
    DBSTATUS status;
    DBLENGTH length;
    std::vector<unsigned char> out;
};

Result convert(DBTYPE from, const std::vector<unsigned char>& source, DBTYPE to, DBLENGTH maxLength,
    DBSTATUS sourceStatus = DBSTATUS_S_OK)
{
    Result r;
    r.out.assign(64, 0xCC);
    r.length = 999;
    r.status = 999;
    r.hr = library()->DataConvert(from, to, source.size(), &r.length, source.data(), r.out.data(), maxLength,
        sourceStatus, &r.status, 0, 0, DBCONVERTFLAGS_COLUMN);
    return r;
}

} // namespace

TEST(DataConvert, NumbersAndTexts)
{
    struct Case
    {
        const char* name;
        DBTYPE from;
        std::vector<unsigned char> source;
        DBTYPE to;
        DBLENGTH maxLength;
        HRESULT hr;
        DBSTATUS status;
        std::vector<unsigned char> expected; // bytes at the start of the destination
        DBLENGTH length;
    } cases[] = {
        { "I4 to I4", DBTYPE_I4, bytes<std::int32_t>(42), DBTYPE_I4, 0, S_OK, DBSTATUS_S_OK,
            bytes<std::int32_t>(42), 4 },
        { "UI4 to I4", DBTYPE_UI4, bytes<std::uint32_t>(7), DBTYPE_I4, 0, S_OK, DBSTATUS_S_OK,
            bytes<std::int32_t>(7), 4 },
        { "UI4 above I4", DBTYPE_UI4, bytes<std::uint32_t>(4000000000u), DBTYPE_I4, 0, DB_E_ERRORSOCCURRED,
            DBSTATUS_E_DATAOVERFLOW, {}, 4 },
        { "negative I2 to UI4", DBTYPE_I2, bytes<std::int16_t>(-5), DBTYPE_UI4, 0, DB_E_ERRORSOCCURRED,
            DBSTATUS_E_SIGNMISMATCH, {}, 4 },
        { "I2 to I2", DBTYPE_I2, bytes<std::int16_t>(-5), DBTYPE_I2, 0, S_OK, DBSTATUS_S_OK,
            bytes<std::int16_t>(-5), 2 },
        { "R8 to I4 drops the fraction", DBTYPE_R8, bytes(-2.9), DBTYPE_I4, 0, S_OK, DBSTATUS_S_OK,
            bytes<std::int32_t>(-2), 4 },
        { "NaN to I4", DBTYPE_R8, bytes(std::nan("")), DBTYPE_I4, 0, DB_E_ERRORSOCCURRED,
            DBSTATUS_E_CANTCONVERTVALUE, {}, 4 },
        { "R8 to R8", DBTYPE_R8, bytes(0.25), DBTYPE_R8, 0, S_OK, DBSTATUS_S_OK, bytes(0.25), 8 },
        { "I4 to WSTR", DBTYPE_I4, bytes<std::int32_t>(-42), DBTYPE_WSTR, 20, S_OK, DBSTATUS_S_OK,
            wide(u"-42"), 6 },
        { "R8 to STR", DBTYPE_R8, bytes(0.1), DBTYPE_STR, 20, S_OK, DBSTATUS_S_OK, narrow("0.1"), 3 },
        { "BOOL to WSTR", DBTYPE_BOOL, bytes<std::int16_t>(-1), DBTYPE_WSTR, 20, S_OK, DBSTATUS_S_OK,
            wide(u"True"), 8 },
        { "WSTR to I4", DBTYPE_WSTR, wide(u" 12 "), DBTYPE_I4, 0, S_OK, DBSTATUS_S_OK,
            bytes<std::int32_t>(12), 4 },
        { "WSTR no number to I4", DBTYPE_WSTR, wide(u"x1"), DBTYPE_I4, 0, DB_E_ERRORSOCCURRED,
            DBSTATUS_E_CANTCONVERTVALUE, {}, 0 },
        { "STR to R8", DBTYPE_STR, narrow("1e3"), DBTYPE_R8, 0, S_OK, DBSTATUS_S_OK, bytes(1000.0), 8 },
        { "WSTR true to BOOL", DBTYPE_WSTR, wide(u"True"), DBTYPE_BOOL, 0, S_OK, DBSTATUS_S_OK,
            bytes<std::int16_t>(-1), 2 },
        { "STR cut", DBTYPE_STR, narrow("abc"), DBTYPE_STR, 3, S_OK, DBSTATUS_S_TRUNCATED,
            narrow(std::string("ab\0", 3)), 3 },
        { "STR fits", DBTYPE_STR, narrow("abc"), DBTYPE_STR, 4, S_OK, DBSTATUS_S_OK,
            narrow(std::string("abc\0", 4)), 3 },
        { "STR to WSTR in Windows-1252", DBTYPE_STR, narrow("\xe9\x80"), DBTYPE_WSTR, 20, S_OK, DBSTATUS_S_OK,
            wide(std::u16string(u"\u00e9\u20ac\0", 3)), 4 },
        { "WSTR to STR in Windows-1252", DBTYPE_WSTR, wide(u"\u00e9\u20ac"), DBTYPE_STR, 20, S_OK,
            DBSTATUS_S_OK, narrow(std::string("\xe9\x80\0", 3)), 2 },
        { "WSTR cut", DBTYPE_WSTR, wide(u"abcd"), DBTYPE_WSTR, 6, S_OK, DBSTATUS_S_TRUNCATED,
            wide(std::u16string(u"ab\0", 3)), 8 },
        { "GUID to I4", DBTYPE_GUID, bytes(GUID {}), DBTYPE_I4, 0, DB_E_UNSUPPORTEDCONVERSION,
            DBSTATUS_E_CANTCONVERTVALUE, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = convert(c.from, c.source, c.to, c.maxLength);
        EXPECT_EQ(r.hr, c.hr);
        EXPECT_EQ(r.status, c.status);
        if (r.hr == S_OK) {
            EXPECT_EQ(r.length, c.length);
            EXPECT_EQ(
                std::vector<unsigned char>(r.out.begin(), r.out.begin() + c.expected.size()), c.expected);
        }
    }
}

TEST(DataConvert, SourceStatuses)
{
    Result r = convert(DBTYPE_I4, bytes<std::int32_t>(3), DBTYPE_I4, 0, DBSTATUS_S_ISNULL);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.status, DBSTATUS_S_ISNULL);
    EXPECT_EQ(r.length, 0u);
    EXPECT_EQ(r.out[0], 0xCC); // nothing written

    r = convert(DBTYPE_I4, bytes<std::int32_t>(3), DBTYPE_I4, 0, DBSTATUS_S_DEFAULT);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.status, DBSTATUS_S_DEFAULT);
    EXPECT_EQ(r.out[0], 3);

    r = convert(DBTYPE_STR, narrow("cut"), DBTYPE_STR, 10, DBSTATUS_S_TRUNCATED);
    EXPECT_EQ(r.status, DBSTATUS_S_TRUNCATED);
    EXPECT_STREQ(reinterpret_cast<const char*>(r.out.data()), "cut");
}

TEST(DataConvert, TextIntoANewBstr)
{
    auto convert = library();
    const std::string text = "Zed";
    BSTR out = nullptr;
    DBLENGTH length = 0;
    DBSTATUS status = 0;
    ASSERT_EQ(convert->DataConvert(DBTYPE_STR, DBTYPE_BSTR, text.size(), &length, text.data(), &out, 0,
                  DBSTATUS_S_OK, &status, 0, 0, DBCONVERTFLAGS_COLUMN),
        S_OK);
    EXPECT_EQ(bstrView(out), u"Zed");
    EXPECT_EQ(length, sizeof(BSTR));
    SysFreeString(out);
}

TEST(DataConvert, PairsAndSizes)
{
    auto convert = library();
    EXPECT_EQ(convert->CanConvert(DBTYPE_STR, DBTYPE_WSTR), S_OK);
    EXPECT_EQ(convert->CanConvert(DBTYPE_UI4, DBTYPE_BOOL), S_OK);
    EXPECT_EQ(convert->CanConvert(DBTYPE_GUID, DBTYPE_GUID), S_OK);
    EXPECT_EQ(convert->CanConvert(DBTYPE_DATE, DBTYPE_DATE), S_OK);
    EXPECT_EQ(convert->CanConvert(DBTYPE_GUID, DBTYPE_STR), S_FALSE);
    EXPECT_EQ(convert->CanConvert(DBTYPE_DATE, DBTYPE_R8), S_FALSE);

    DBLENGTH size = 0;
    const DBLENGTH three = 3;
    EXPECT_EQ(convert->GetConversionSize(DBTYPE_STR, DBTYPE_WSTR, &three, &size, "abc"), S_OK);
    EXPECT_EQ(size, 8u);
    const std::int32_t number = -1234;
    EXPECT_EQ(convert->GetConversionSize(DBTYPE_I4, DBTYPE_STR, nullptr, &size, &number), S_OK);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(convert->GetConversionSize(DBTYPE_STR, DBTYPE_I2, &three, &size, "abc"), S_OK);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(convert->GetConversionSize(DBTYPE_GUID, DBTYPE_I2, nullptr, &size, nullptr),
        DB_E_UNSUPPORTEDCONVERSION);
}
