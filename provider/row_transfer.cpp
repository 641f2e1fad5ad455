/*
 * Converts one bound value from the type the consumer supplied to the type of the table column,
 * and writes it into the row's memory. TransferColumnValue first handles values whose status is
 * not OK, then chooses by column type and, within it, by source type; wide text goes through the
 * WideTextTo functions, which clamp or return 0 instead of failing. Pairs or values that cannot be
 * converted go through refuse, which sets the status and adds an error record before anything is
 * stored. Text that is too long is still stored, but cut, and reported as truncated.
 */
#include "provider/row_transfer.h"

#include "provider/error_records.h"

#include "platform/com/bstr.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace provider {

using namespace platform::oledb;
using platform::com::E_UNEXPECTED;
using platform::com::HRESULT;
using platform::com::IID_NULL;
using platform::com::S_OK;

namespace {

// Copies bytes instead of dereferencing a typed pointer, so the address may have any alignment.
template <class T> T load(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> void store(void* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// A null name becomes empty text; building a u16string_view from a null pointer would be
// undefined.
std::string utf8(const char16_t* text)
{
    return platform::com::Utf8FromUtf16(text ? std::u16string_view(text) : std::u16string_view());
}

bool isBlank(char16_t c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Blanks and a sign; true for a minus.
const char16_t* skipToDigits(const char16_t* p, bool& negative)
{
    negative = false;
    while (*p && isBlank(*p))
        ++p;
    // At most one sign is taken, and blanks after it are not skipped: "- 5" has no digit at the
    // returned position, so the integer readers give 0.
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    return p;
}

// Decimal digits into a value that stops growing past limit; overflow is set when it would.
std::uint64_t readDigits(const char16_t* p, std::uint64_t limit, bool& overflow, bool& any)
{
    // Reading ends at the first character that is not a digit, so "12abc" gives 12. any separates
    // a real zero from text without digits.
    std::uint64_t value = 0;
    overflow = false;
    any = false;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        any = true;
        value = value * 10 + static_cast<unsigned>(*p - u'0');
        if (value > limit) {
            overflow = true;
            // Holding the value at limit + 1 keeps long digit strings from wrapping 64 bits. With
            // a 32-bit limit the next step is at most about ten times 2^32, which is again above
            // the limit, so overflow stays set.
            value = limit + 1;
        }
    }
    return value;
}

// Refuses a pair or value: status, record and DB_E_UNSUPPORTEDCONVERSION.
HRESULT refuse(DBSTATUS error, std::uint32_t lookup, const char16_t* tableName, const char16_t* columnName,
    DBTYPE sourceType, DBTYPE columnType, DBSTATUS& status)
{
    // The destination is not touched on this path; the caller finds the reason in status and the
    // details in the record.
    status = error;
    AddProviderErrorRecord(__FILE__, __LINE__, "TransferData", IID_NULL, DB_E_UNSUPPORTEDCONVERSION, lookup,
        { ErrorParameter(utf8(columnName)), ErrorParameter(utf8(tableName)),
            ErrorParameter(static_cast<std::int32_t>(sourceType)),
            ErrorParameter(static_cast<std::int32_t>(columnType)) });
    return DB_E_UNSUPPORTEDCONVERSION;
}

} // namespace

// Clamps to the 32-bit range: "3000000000" gives 2147483647 and "-3000000000" gives -2147483648.
// Text without digits gives 0.
std::int32_t WideTextToLong(const char16_t* text)
{
    bool negative = false;
    const char16_t* p = skipToDigits(text, negative);
    bool overflow = false;
    bool any = false;
    // The negative side reaches one further, so "-2147483648" is read exactly and not treated as
    // overflow.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    const std::uint64_t value = readDigits(p, limit, overflow, any);
    if (!any)
        return 0;
    if (overflow)
        return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    // The negation is done in 64 bits because 2147483648 has no positive 32-bit form.
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                    : static_cast<std::int32_t>(value);
}

// A minus wraps around instead of being refused: "-1" gives 4294967295. Too large a number gives
// 4294967295 whatever its sign.
std::uint32_t WideTextToUnsignedLong(const char16_t* text)
{
    bool negative = false;
    const char16_t* p = skipToDigits(text, negative);
    bool overflow = false;
    bool any = false;
    const std::uint64_t value = readDigits(p, 0xFFFFFFFFu, overflow, any);
    if (!any)
        return 0;
    if (overflow)
        return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - v) : v;
}

double WideTextToDouble(const char16_t* text)
{
    bool negative = false;
    const char16_t* p = skipToDigits(text, negative);
    // from_chars needs narrow characters and accepts no leading plus, which skipToDigits has
    // already removed. Its decimal separator is the point in any locale, so "1,5" gives 1.
    std::string narrow;
    for (; *p && *p < 0x80 && !isBlank(*p); ++p)
        narrow.push_back(static_cast<char>(*p));
    double value = 0;
    const auto [end, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (end == narrow.data())
        return 0.0;
    if (ec == std::errc::result_out_of_range)
        value = std::abs(value) < 1 ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -value : value;
}

// The destination must have room for the column type; for text, columnSize is in bytes, includes
// the terminator and must be at least 1. On success status is OK, or truncated for cut text.
HRESULT TransferColumnValue(const char16_t* tableName, const char16_t* columnName, DBTYPE sourceType,
    const void* source, DBTYPE columnType, ULONG columnSize, void* destination, DBSTATUS& status)
{
    // A status other than OK: the column's empty value, the status stays.
    if (status != DBSTATUS_S_OK) {
        // The source is not read here, so it need not hold a value. Clearing the column keeps an
        // earlier value from staying in the row.
        switch (columnType) {
        case DBTYPE_I2:
            store<std::int16_t>(destination, 0);
            break;
        case DBTYPE_I4:
        case DBTYPE_UI4:
            store<std::int32_t>(destination, 0);
            break;
        case DBTYPE_R8:
            store<double>(destination, 0.0);
            break;
        case DBTYPE_STR:
            static_cast<char*>(destination)[0] = '\0';
            break;
        default:
            break;
        }
        return S_OK;
    }

    auto conflict = [&] {
        return refuse(DBSTATUS_E_CANTCONVERTVALUE, 17, tableName, columnName, sourceType, columnType, status);
    };
    const bool same = sourceType == columnType;

    switch (columnType) {
    case DBTYPE_I2:
        if (!same && sourceType != DBTYPE_BOOL)
            return conflict();
        // A BOOL is a 16-bit value as well, so it is copied unchanged: true arrives as -1.
        store(destination, load<std::int16_t>(source));
        break;
    case DBTYPE_I4:
        // BOOL is widened with its sign, so true is -1 here too. Other numeric types are refused,
        // even the narrower DBTYPE_I2.
        if (same)
            store(destination, load<std::int32_t>(source));
        else if (sourceType == DBTYPE_BOOL)
            store<std::int32_t>(destination, load<std::int16_t>(source));
        else if (sourceType == DBTYPE_WSTR)
            store(destination, WideTextToLong(static_cast<const char16_t*>(source)));
        else
            return conflict();
        break;
    case DBTYPE_R8:
        if (same)
            store(destination, load<double>(source));
        else if (sourceType == DBTYPE_WSTR)
            store(destination, WideTextToDouble(static_cast<const char16_t*>(source)));
        else
            return conflict();
        break;
    case DBTYPE_UI4: {
        std::uint32_t value = 0;
        if (same || sourceType == DBTYPE_I4) {
            // An unsigned source is read through the signed type and cast back without losing
            // bits. The sign test therefore applies only to DBTYPE_I4; otherwise 4294967295 would
            // look like -1 and be refused.
            const std::int32_t v = load<std::int32_t>(source);
            if (!same && v < 0)
                return refuse(
                    DBSTATUS_E_SIGNMISMATCH, 19, tableName, columnName, sourceType, columnType, status);
            value = static_cast<std::uint32_t>(v);
        } else if (sourceType == DBTYPE_I2) {
            const std::int16_t v = load<std::int16_t>(source);
            if (v < 0)
                return refuse(
                    DBSTATUS_E_SIGNMISMATCH, 19, tableName, columnName, sourceType, columnType, status);
            value = static_cast<std::uint32_t>(v);
        } else if (sourceType == DBTYPE_R4 || sourceType == DBTYPE_R8) {
            // Both widths are checked as double. -0.5 is already a sign mismatch, while 3.9 is
            // stored as 3. NaN passes the sign test and is caught by the negated range test.
            const double v = sourceType == DBTYPE_R4 ? load<float>(source) : load<double>(source);
            if (v < 0)
                return refuse(
                    DBSTATUS_E_SIGNMISMATCH, 19, tableName, columnName, sourceType, columnType, status);
            // Above the range, or no number at all.
            if (!(v <= 4294967295.0))
                return refuse(
                    DBSTATUS_E_DATAOVERFLOW, 18, tableName, columnName, sourceType, columnType, status);
            value = static_cast<std::uint32_t>(v); // the fraction is dropped
        } else if (sourceType == DBTYPE_BOOL) {
            // No sign check: true is -1 and becomes 4294967295.
            value = static_cast<std::uint32_t>(static_cast<std::int32_t>(load<std::int16_t>(source)));
        } else if (sourceType == DBTYPE_WSTR) {
            value = WideTextToUnsignedLong(static_cast<const char16_t*>(source));
        } else {
            return conflict();
        }
        store(destination, value);
        break;
    }
    case DBTYPE_STR: {
        std::string narrow;
        if (same) {
            // Reads up to the terminator, so the source text must have one.
            narrow = static_cast<const char*>(source);
        } else if (sourceType == DBTYPE_WSTR || sourceType == DBTYPE_BSTR) {
            // Characters up to 255 become the byte of the same value, others '?'; a null BSTR is empty.
            const char16_t* wide = sourceType == DBTYPE_WSTR ? static_cast<const char16_t*>(source)
                                                             : load<const char16_t*>(source);
            // Stops at the first zero character, even if a BSTR's stored length goes further.
            for (const char16_t* p = wide; p && *p; ++p)
                narrow.push_back(*p <= 0xFF ? static_cast<char>(*p) : '?');
        } else {
            return conflict();
        }
        auto* out = static_cast<char*>(destination);
        if (narrow.size() < columnSize) {
            std::memcpy(out, narrow.c_str(), narrow.size() + 1);
            break;
        }
        // One byte is reserved for the terminator: 40 characters for a 33-byte column store 32,
        // and the record names the limit 32 and the 8 lost.
        const std::size_t limit = columnSize - 1;
        std::memcpy(out, narrow.data(), limit);
        out[limit] = '\0';
        status = DBSTATUS_S_TRUNCATED;
        AddProviderErrorRecord(__FILE__, __LINE__, "TransferData", IID_NULL, DB_S_ERRORSOCCURRED, 14,
            { ErrorParameter(utf8(columnName)), ErrorParameter(static_cast<std::int32_t>(limit)),
                ErrorParameter(static_cast<std::int32_t>(narrow.size() - limit)) });
        // Returns here so that the final assignment does not replace the truncated status with OK.
        return DB_S_ERRORSOCCURRED;
    }
    default:
        // No column has another type.
        return E_UNEXPECTED;
    }
    status = DBSTATUS_S_OK;
    return S_OK;
}

} // namespace provider
