// The conversion library of OLE DB providers: numbers (I2, I4, UI2, UI4, I8, UI8, R4, R8, BOOL) and
// texts (STR in Windows-1252, WSTR, BSTR) into each other, GUID and DATE as they are. Part of the COM
// runtime library, registered there as a built-in class.
#include "platform/oledb/rowset_interfaces.h"

#include "platform/com/activation.h"
#include "platform/com/server.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace platform::oledb {

using namespace platform::com;

namespace {

// Converts one value between OLE DB types by way of a neutral form: a Number for numeric sources,
// UTF-16 text for textual ones. DataConvert checks the type pair, reads the source into that form
// and hands it to writeNumber or writeText, with formatNumber and parseNumber crossing between the
// two. The writers answer with a DBSTATUS, which DataConvert turns into its HRESULT. Nothing is
// kept between conversions; the only shared object is the class factory, made on the first class
// request, and the class registers itself during static initialisation.
bool isNumber(DBTYPE t)
{
    switch (t) {
    case DBTYPE_I2:
    case DBTYPE_I4:
    case DBTYPE_UI2:
    case DBTYPE_UI4:
    case DBTYPE_I8:
    case DBTYPE_UI8:
    case DBTYPE_R4:
    case DBTYPE_R8:
    case DBTYPE_BOOL:
        return true;
    default:
        return false;
    }
}

bool isText(DBTYPE t)
{
    return t == DBTYPE_STR || t == DBTYPE_WSTR || t == DBTYPE_BSTR;
}

// The one rule for which pairs are supported; DataConvert, CanConvert and GetConversionSize all
// ask it, so they cannot disagree. GUID and DATE go only to themselves, while numbers and texts
// mix freely. A true answer concerns the types alone: the text "abc" to I4 passes here and fails
// later in parseNumber.
bool converts(DBTYPE from, DBTYPE to)
{
    if ((from == DBTYPE_GUID || from == DBTYPE_DATE) && from == to)
        return true;
    return (isNumber(from) || isText(from)) && (isNumber(to) || isText(to));
}

// Bytes a value takes in a client buffer, 0 for STR and WSTR, whose size depends on the content.
// For BSTR it is the size of the pointer, not of the string behind it.
std::size_t fixedSize(DBTYPE t)
{
    switch (t) {
    case DBTYPE_I2:
    case DBTYPE_UI2:
    case DBTYPE_BOOL:
        return 2;
    case DBTYPE_I4:
    case DBTYPE_UI4:
    case DBTYPE_R4:
        return 4;
    case DBTYPE_I8:
    case DBTYPE_UI8:
    case DBTYPE_R8:
    case DBTYPE_DATE:
        return 8;
    case DBTYPE_GUID:
        return sizeof(GUID);
    case DBTYPE_BSTR:
        return sizeof(BSTR);
    default:
        return 0;
    }
}

// A number read from a source: whole (signed or not) or floating.
struct Number
{
    // Says which of s, u and r holds the value; the others are not to be read, since parseNumber
    // can leave a partial result in them.
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    std::int64_t s = 0;
    std::uint64_t u = 0;
    double r = 0;
};

// Copies through memcpy because the buffer is an untyped address that need not be aligned for T; a
// cast and dereference would rely on that alignment.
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

Number readNumber(DBTYPE t, const void* p)
{
    Number n;
    switch (t) {
    case DBTYPE_I2:
        n.s = load<std::int16_t>(p);
        break;
    case DBTYPE_BOOL:
        // Any nonzero 16-bit value counts as true and becomes -1, so BOOL true turned into I4
        // gives -1, not 1.
        n.s = load<std::int16_t>(p) ? -1 : 0;
        break;
    case DBTYPE_I4:
        n.s = load<std::int32_t>(p);
        break;
    case DBTYPE_I8:
        n.s = load<std::int64_t>(p);
        break;
    case DBTYPE_UI2:
        n.kind = Number::Unsigned;
        n.u = load<std::uint16_t>(p);
        break;
    case DBTYPE_UI4:
        n.kind = Number::Unsigned;
        n.u = load<std::uint32_t>(p);
        break;
    case DBTYPE_UI8:
        n.kind = Number::Unsigned;
        n.u = load<std::uint64_t>(p);
        break;
    case DBTYPE_R4:
        n.kind = Number::Real;
        n.r = load<float>(p);
        break;
    default:
        n.kind = Number::Real;
        n.r = load<double>(p);
        break;
    }
    return n;
}

// A whole-number target: the value, or the status that says why not.
DBSTATUS toWhole(
    const Number& n, std::int64_t min, std::uint64_t max, std::int64_t& sv, std::uint64_t& uv, bool& negative)
{
    negative = false;
    if (n.kind == Number::Real) {
        // NaN has to go first: it fails every comparison below and would reach the integer cast,
        // which is undefined for it.
        if (std::isnan(n.r))
            return DBSTATUS_E_CANTCONVERTVALUE;
        // The fraction is dropped towards zero before the range checks, so 32767.9 still fits I2
        // as 32767, and -0.5 becomes zero and is accepted even by unsigned targets.
        const double t = std::trunc(n.r);
        if (t < 0) {
            if (min == 0)
                return DBSTATUS_E_SIGNMISMATCH;
            if (t < static_cast<double>(min))
                return DBSTATUS_E_DATAOVERFLOW;
            sv = static_cast<std::int64_t>(t);
            negative = true;
            return DBSTATUS_S_OK;
        }
        if (t >= 18446744073709551616.0 || t > static_cast<double>(max))
            return DBSTATUS_E_DATAOVERFLOW;
        uv = static_cast<std::uint64_t>(t);
        return DBSTATUS_S_OK;
    }
    if (n.kind == Number::Signed && n.s < 0) {
        if (min == 0)
            return DBSTATUS_E_SIGNMISMATCH;
        if (n.s < min)
            return DBSTATUS_E_DATAOVERFLOW;
        sv = n.s;
        negative = true;
        return DBSTATUS_S_OK;
    }
    const std::uint64_t v = n.kind == Number::Signed ? static_cast<std::uint64_t>(n.s) : n.u;
    if (v > max)
        return DBSTATUS_E_DATAOVERFLOW;
    uv = v;
    return DBSTATUS_S_OK;
}

// Stores n as type t, or returns a failure status and leaves the destination untouched. Floating
// and BOOL targets are settled first; what remains is a whole number whose limits are chosen by
// type and checked by toWhole.
DBSTATUS writeNumber(const Number& n, DBTYPE t, void* p)
{
    if (t == DBTYPE_R8 || t == DBTYPE_R4) {
        double d = n.kind == Number::Real ? n.r
            : n.kind == Number::Signed    ? static_cast<double>(n.s)
                                          : static_cast<double>(n.u);
        if (t == DBTYPE_R4) {
            // Only finite values can overflow a float here; infinities and NaN pass on as they
            // are. 1e39 is refused, while a double that merely loses digits is rounded without a
            // special status.
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                return DBSTATUS_E_DATAOVERFLOW;
            store(p, static_cast<float>(d));
        } else {
            store(p, d);
        }
        return DBSTATUS_S_OK;
    }
    if (t == DBTYPE_BOOL) {
        const bool on = n.kind == Number::Real ? n.r != 0 : n.kind == Number::Signed ? n.s != 0 : n.u != 0;
        store<std::int16_t>(p, on ? VARIANT_TRUE : VARIANT_FALSE);
        return DBSTATUS_S_OK;
    }
    std::int64_t min = 0;
    std::uint64_t max = 0;
    switch (t) {
    case DBTYPE_I2:
        min = std::numeric_limits<std::int16_t>::min();
        max = std::numeric_limits<std::int16_t>::max();
        break;
    case DBTYPE_I4:
        min = std::numeric_limits<std::int32_t>::min();
        max = std::numeric_limits<std::int32_t>::max();
        break;
    case DBTYPE_I8:
        min = std::numeric_limits<std::int64_t>::min();
        max = std::numeric_limits<std::int64_t>::max();
        break;
    // Unsigned targets leave min at 0, which toWhole reads as "no negatives".
    case DBTYPE_UI2:
        max = std::numeric_limits<std::uint16_t>::max();
        break;
    case DBTYPE_UI4:
        max = std::numeric_limits<std::uint32_t>::max();
        break;
    default:
        max = std::numeric_limits<std::uint64_t>::max();
        break;
    }
    std::int64_t sv = 0;
    std::uint64_t uv = 0;
    bool negative = false;
    const DBSTATUS status = toWhole(n, min, max, sv, uv, negative);
    if (status != DBSTATUS_S_OK)
        return status;
    // toWhole has already checked the range, so the narrowing casts below keep the value. The
    // unsigned cases use uv directly, as sv is never filled for them.
    const std::int64_t whole = negative ? sv : static_cast<std::int64_t>(uv);
    switch (t) {
    case DBTYPE_I2:
        store(p, static_cast<std::int16_t>(whole));
        break;
    case DBTYPE_I4:
        store(p, static_cast<std::int32_t>(whole));
        break;
    case DBTYPE_I8:
        store(p, whole);
        break;
    case DBTYPE_UI2:
        store(p, static_cast<std::uint16_t>(uv));
        break;
    case DBTYPE_UI4:
        store(p, static_cast<std::uint32_t>(uv));
        break;
    default:
        store(p, uv);
        break;
    }
    return DBSTATUS_S_OK;
}

// The source text as UTF-16.
std::u16string readText(DBTYPE t, const void* p, DBLENGTH length, DBCONVERTFLAGS flags)
{
    // With this flag the given length is ignored and the text runs up to its terminator, so the
    // source must have one.
    const bool fromNts = (flags & DBCONVERTFLAGS_LENGTHFROMNTS) != 0;
    if (t == DBTYPE_STR) {
        const char* text = static_cast<const char*>(p);
        const std::size_t n = fromNts ? std::strlen(text) : length;
        return Utf16FromAnsi(std::string_view(text, n));
    }
    if (t == DBTYPE_WSTR) {
        const char16_t* text = static_cast<const char16_t*>(p);
        // Lengths are in bytes: 10 bytes of WSTR are 5 characters.
        std::size_t n = length / sizeof(char16_t);
        if (fromNts)
            n = std::char_traits<char16_t>::length(text);
        return std::u16string(text, n);
    }
    // For a BSTR the buffer holds a pointer to the string, and neither length nor flags is used.
    // The text is copied, so the source string stays with its owner.
    return std::u16string(bstrView(load<BSTR>(p)));
}

// Needs the source type beside the number, because a Number does not remember that it came from a
// BOOL or an R4. BOOL relies on readNumber having stored -1 or 0 in s.
std::u16string formatNumber(DBTYPE t, const Number& n)
{
    if (t == DBTYPE_BOOL)
        return n.s ? u"True" : u"False";
    char buffer[64];
    std::to_chars_result r {};
    if (n.kind == Number::Signed)
        r = std::to_chars(buffer, buffer + sizeof buffer, n.s);
    else if (n.kind == Number::Unsigned)
        r = std::to_chars(buffer, buffer + sizeof buffer, n.u);
    else if (t == DBTYPE_R4)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(n.r));
    else
        r = std::to_chars(buffer, buffer + sizeof buffer, n.r);
    return std::u16string(buffer, r.ptr);
}

// A number written as text (blanks around it allowed), or nothing.
std::optional<Number> parseNumber(std::u16string_view text, DBTYPE target)
{
    std::string narrow;
    for (char16_t c : text) {
        // The parser works on single bytes, so any non-ASCII character, such as a full-width digit
        // or a no-break space, makes the text no number instead of being cut to a wrong byte.
        if (c > 0x7F)
            return std::nullopt;
        narrow.push_back(static_cast<char>(c));
    }
    const auto first = narrow.find_first_not_of(" \t");
    // Empty or blank text is not zero but a failed conversion; past this point narrow has at least
    // one character, which the read of *begin needs.
    if (first == std::string::npos)
        return std::nullopt;
    narrow = narrow.substr(first, narrow.find_last_not_of(" \t") - first + 1);
    // The words are recognised in any letter case and only for a BOOL target; "true" into I4
    // fails. Other text for a BOOL is still tried as a number, so "5" becomes true.
    if (target == DBTYPE_BOOL) {
        std::string lower;
        for (char c : narrow)
            lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        if (lower == "true")
            return Number { Number::Signed, -1, 0, 0 };
        if (lower == "false")
            return Number { Number::Signed, 0, 0, 0 };
    }
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    // std::from_chars does not accept a leading plus sign.
    if (*begin == '+')
        ++begin;
    Number n;
    // Signed, unsigned and floating are tried in that order, and each must consume the whole text.
    // "42" ends here; "18446744073709551615" overflows the signed form and is taken as unsigned;
    // "1.5" stops at the point twice and is taken as floating; "12abc" matches none. Whole numbers
    // thus keep all their digits instead of passing through a double.
    if (auto [p, ec] = std::from_chars(begin, end, n.s); ec == std::errc() && p == end)
        return n;
    n.kind = Number::Unsigned;
    if (auto [p, ec] = std::from_chars(begin, end, n.u); ec == std::errc() && p == end)
        return n;
    n.kind = Number::Real;
    if (auto [p, ec] = std::from_chars(begin, end, n.r); ec == std::errc() && p == end)
        return n;
    return std::nullopt;
}

// Writes single-byte text with its terminator; the status says whether it was cut.
DBSTATUS writeBytes(std::string_view bytes, void* p, DBLENGTH maxLength, DBLENGTH* length)
{
    *length = bytes.size();
    // With no room even for a terminator nothing is written, and maxLength - 1 below would wrap
    // around.
    if (maxLength == 0)
        return bytes.empty() ? DBSTATUS_S_OK : DBSTATUS_S_TRUNCATED;
    const std::size_t n = std::min<std::size_t>(bytes.size(), maxLength - 1);
    std::memcpy(p, bytes.data(), n);
    static_cast<char*>(p)[n] = '\0';
    return n < bytes.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;
}

// Writes text into a text destination; the status says whether it was cut.
DBSTATUS writeText(std::u16string_view text, DBTYPE t, void* p, DBLENGTH maxLength, DBLENGTH* length)
{
    // A BSTR destination receives a newly allocated string that the receiver must free; maxLength
    // plays no part, and the reported length is the pointer's size.
    if (t == DBTYPE_BSTR) {
        BSTR copy = SysAllocString(text);
        if (!copy)
            return DBSTATUS_E_CANTCREATE;
        store(p, copy);
        *length = sizeof(BSTR);
        return DBSTATUS_S_OK;
    }
    if (t == DBTYPE_STR)
        return writeBytes(AnsiFromUtf16(text), p, maxLength, length);
    *length = text.size() * sizeof(char16_t);
    // Whole characters only: an odd byte at the end of the buffer stays unused. With 8 bytes,
    // "hello" is cut to three characters plus terminator and the length reported is 10.
    const std::size_t room = maxLength / sizeof(char16_t);
    if (room == 0)
        return text.empty() ? DBSTATUS_S_OK : DBSTATUS_S_TRUNCATED;
    const std::size_t n = std::min<std::size_t>(text.size(), room - 1);
    std::memcpy(p, text.data(), n * sizeof(char16_t));
    static_cast<char16_t*>(p)[n] = u'\0';
    return n < text.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK;
}

class ConversionLibrary : public ObjectRoot, public IDataConvert
{
public:
    IUnknown* GetInterface(REFIID iid) { return interfaceOf<IDataConvert>(this, iid); }

    // The result comes in two parts: status describes the value, the HRESULT the call. A cut text
    // is a success with DBSTATUS_S_TRUNCATED; a value that does not fit yields DB_E_ERRORSOCCURRED
    // with the reason in status. Of the flags, only DBCONVERTFLAGS_LENGTHFROMNTS has an effect.
    HRESULT DataConvert(DBTYPE srcType, DBTYPE dstType, DBLENGTH srcLength, DBLENGTH* dstLength,
        const void* src, void* dst, DBLENGTH dstMaxLength, DBSTATUS srcStatus, DBSTATUS* status, std::uint8_t,
        std::uint8_t, DBCONVERTFLAGS flags) override
    {
        if (!status)
            return E_INVALIDARG;
        DBLENGTH ignored = 0;
        if (!dstLength)
            dstLength = &ignored;
        *dstLength = 0;
        // Tested before the types and pointers, so a null value succeeds for any pair and without
        // buffers; the destination is left as it was.
        if (srcStatus == DBSTATUS_S_ISNULL) {
            *status = DBSTATUS_S_ISNULL;
            return S_OK;
        }
        if (!converts(srcType, dstType)) {
            *status = DBSTATUS_E_CANTCONVERTVALUE;
            return DB_E_UNSUPPORTEDCONVERSION;
        }
        if (!src || !dst) {
            *status = DBSTATUS_E_CANTCONVERTVALUE;
            return E_INVALIDARG;
        }
        DBSTATUS result = DBSTATUS_S_OK;
        // Equal types are copied bit for bit. Texts are excluded: STR and WSTR have no fixed size,
        // and copying a BSTR pointer would leave two holders of one string.
        if (!isText(srcType) && srcType == dstType) {
            std::memcpy(dst, src, fixedSize(srcType));
            *dstLength = fixedSize(dstType);
        } else if (isNumber(srcType)) {
            const Number n = readNumber(srcType, src);
            if (isNumber(dstType)) {
                result = writeNumber(n, dstType, dst);
                *dstLength = fixedSize(dstType);
            } else {
                result = writeText(formatNumber(srcType, n), dstType, dst, dstMaxLength, dstLength);
            }
        } else {
            if (srcType == DBTYPE_STR && dstType == DBTYPE_STR) {
                // Bytes stay bytes.
                const char* text = static_cast<const char*>(src);
                const std::size_t n
                    = (flags & DBCONVERTFLAGS_LENGTHFROMNTS) ? std::strlen(text) : std::size_t(srcLength);
                result = writeBytes(std::string_view(text, n), dst, dstMaxLength, dstLength);
                *status = (result == DBSTATUS_S_OK && srcStatus != DBSTATUS_S_OK) ? srcStatus : result;
                return S_OK;
            }
            const std::u16string text = readText(srcType, src, srcLength, flags);
            if (isText(dstType)) {
                result = writeText(text, dstType, dst, dstMaxLength, dstLength);
            } else if (auto n = parseNumber(text, dstType)) {
                result = writeNumber(*n, dstType, dst);
                *dstLength = fixedSize(dstType);
            } else {
                result = DBSTATUS_E_CANTCONVERTVALUE;
            }
        }
        // A source status other than OK travels on when the value itself converted cleanly.
        *status = (result == DBSTATUS_S_OK && srcStatus != DBSTATUS_S_OK) ? srcStatus : result;
        const bool failed = result != DBSTATUS_S_OK && result != DBSTATUS_S_TRUNCATED;
        return failed ? DB_E_ERRORSOCCURRED : S_OK;
    }

    HRESULT CanConvert(DBTYPE srcType, DBTYPE dstType) override
    {
        return converts(srcType, dstType) ? S_OK : S_FALSE;
    }

    // Gives the destination bytes needed, terminator included, whereas DataConvert reports text
    // lengths without it. "hello" to WSTR gives (5 + 1) * 2 = 12.
    HRESULT GetConversionSize(DBTYPE srcType, DBTYPE dstType, const DBLENGTH* srcLength, DBLENGTH* dstLength,
        const void* src) override
    {
        if (!dstLength)
            return E_INVALIDARG;
        if (!converts(srcType, dstType))
            return DB_E_UNSUPPORTEDCONVERSION;
        if (!isText(dstType) || dstType == DBTYPE_BSTR) {
            *dstLength = fixedSize(dstType);
            return S_OK;
        }
        std::size_t units = 0;
        if (isNumber(srcType)) {
            // Without a value to format, the size of formatNumber's buffer serves as the upper
            // bound.
            units = src ? formatNumber(srcType, readNumber(srcType, src)).size() : 64;
        } else if (src) {
            const DBLENGTH length = srcLength ? *srcLength : 0;
            // When no length is passed, the source is taken as terminated.
            units = readText(srcType, src, length, srcLength ? 0 : DBCONVERTFLAGS_LENGTHFROMNTS).size();
        } else if (srcLength) {
            units = srcType == DBTYPE_STR ? *srcLength : *srcLength / sizeof(char16_t);
        }
        *dstLength = (units + 1) * (dstType == DBTYPE_WSTR ? sizeof(char16_t) : 1);
        return S_OK;
    }
};

HRESULT getConversionClass(REFCLSID clsid, REFIID iid, void** object)
{
    // Built once, on the first request of any class, and shared afterwards; each caller gets its
    // own reference through QueryInterface.
    static IClassFactory* factory = [] {
        IClassFactory* f = makeClassFactory<ConversionLibrary>();
        f->AddRef(); // kept for the life of the process
        return f;
    }();
    if (clsid != CLSID_OLEDB_CONVERSIONLIBRARY)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory->QueryInterface(iid, object);
}

// The variable exists so that its initialiser runs, which registers the class before it can be
// asked for.
const bool registered = [] {
    CoRegisterBuiltinClass(CLSID_OLEDB_CONVERSIONLIBRARY, &getConversionClass);
    return true;
}();

} // namespace

} // namespace platform::oledb
