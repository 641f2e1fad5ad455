// vork::String construction, helpers and code-page conversions.
#include "vork/base/string.h"

#include <cctype>
#include <cwctype>
#include <iterator>
#include <string_view>

#include "platform/codepage/codepage.h"
#include "vork/base/exception.h"
#include "vork/base/regular_file.h"

namespace vork {
namespace cp = platform::codepage;

namespace {

// Adds null-tolerant construction, searching, padding, code-page conversion and natural ordering
// to wxString. Conversions go through platform::codepage, with plain char text taken as ANSI
// unless a function names another code page. Several read-only members work on a viewOf, which
// borrows the string's own characters and so must not outlive the string or a change to it.
// encodeString and decodeString are the pair for text stored as bytes.
std::wstring_view viewOf(const wxString& s)
{
    return { s.wc_str(), s.length() };
}

std::wstring ansiToWide(const char* text)
{
    return text ? cp::toWide(cp::ansi, text) : std::wstring();
}

} // namespace

String::String(const char* ansi)
    : wxString(ansiToWide(ansi))
{
}

String::String(const wchar_t* text)
    : wxString(text ? text : L"")
{
}

String::String(const wchar_t* text, std::size_t count)
{
    if (text)
        wxString::assign(text, count);
}

String::String(const std::wstring& text)
    : wxString(text)
{
}

String::String(const wxString& text)
    : wxString(text)
{
}

String::String(wxString&& text) noexcept
    : wxString(std::move(text))
{
}

// wxString takes the character first and the count second, the reverse of this constructor.
String::String(std::size_t count, wchar_t fill)
    : wxString(fill, count)
{
}

String& String::operator=(const char* ansi)
{
    wxString::operator=(ansiToWide(ansi));
    return *this;
}

String& String::operator=(const wchar_t* text)
{
    wxString::operator=(text ? text : L"");
    return *this;
}

String& String::operator=(const std::wstring& text)
{
    wxString::operator=(text);
    return *this;
}

String& String::operator=(const wxString& text)
{
    wxString::operator=(text);
    return *this;
}

String& String::assign(const String& other)
{
    if (&other != this)
        wxString::assign(other);
    return *this;
}

String& String::append(const char* ansi)
{
    if (ansi && *ansi)
        wxString::append(ansiToWide(ansi));
    return *this;
}

String& String::append(const wchar_t* text)
{
    if (text)
        wxString::append(text);
    return *this;
}

String& String::append(const String& text)
{
    wxString::append(static_cast<const wxString&>(text));
    return *this;
}

void String::swap(String& other) noexcept
{
    wxString::swap(other);
}

String String::mid(std::size_t from) const
{
    if (from >= length())
        return String();
    return String(wc_str() + from, length() - from);
}

// Clips count to what is left after from; comparing with length() - from rather than adding from +
// count keeps a huge count such as npos from wrapping round.
String String::mid(std::size_t from, std::size_t count) const
{
    if (from >= length())
        return String();
    return String(wc_str() + from, std::min(count, length() - from));
}

// Lowers only characters up to 255, the range std::tolower accepts, by the current C locale;
// others are copied unchanged.
String String::toLower() const
{
    std::wstring out(viewOf(*this));
    for (wchar_t& c : out) {
        if (c >= 0 && c <= 255)
            c = static_cast<wchar_t>(std::tolower(static_cast<int>(c)));
    }
    return String(out);
}

bool String::startsWith(const String& prefix) const
{
    return viewOf(*this).starts_with(viewOf(prefix));
}

bool String::endsWith(const String& suffix) const
{
    return viewOf(*this).ends_with(viewOf(suffix));
}

// Removes white space at both ends and, at the end only, NUL characters too, in whatever mix they
// come.
String String::trimmed() const
{
    std::wstring_view v = viewOf(*this);
    std::size_t begin = 0;
    while (begin < v.size() && std::iswspace(static_cast<wint_t>(v[begin])))
        ++begin;
    std::size_t end = v.size();
    while (end > begin && (v[end - 1] == L'\0' || std::iswspace(static_cast<wint_t>(v[end - 1]))))
        --end;
    return String(v.data() + begin, end - begin);
}

std::size_t String::findFirstOf(const String& set, std::size_t start) const
{
    if (set.empty() || start >= length())
        return npos;
    std::size_t at = viewOf(*this).find_first_of(viewOf(set), start);
    return at == std::wstring_view::npos ? npos : at;
}

// A positive width puts the fill in front, a negative one behind: "7" with width 3 and '0' becomes
// "007", with -3 "700". The width is negated as long long, since the smallest int has no positive
// counterpart.
String& String::pad(int width, wchar_t fill)
{
    // A field narrower than the text keeps the text whole: cutting would show a wrong value.
    const std::size_t n = width < 0 ? static_cast<std::size_t>(-static_cast<long long>(width))
                                    : static_cast<std::size_t>(width);
    const std::size_t len = length();
    if (len >= n)
        return *this;
    if (width > 0)
        wxString::insert(0, n - len, fill);
    else
        wxString::append(n - len, fill);
    return *this;
}

String String::padded(int width, wchar_t fill) const
{
    String copy(*this);
    copy.pad(width, fill);
    return copy;
}

String& String::prepend(const wchar_t* text)
{
    if (text && *text)
        wxString::insert(0, text);
    return *this;
}

String String::fromCodePage(unsigned codePage, const std::string& bytes)
{
    return String(cp::toWide(codePage, bytes));
}

String String::fromCodePageText(unsigned codePage, const char* text)
{
    return text ? String(cp::toWide(codePage, text)) : String();
}

String String::fromUtf8(const char* bytes, std::size_t count)
{
    if (!bytes || count == 0)
        return String();
    return String(cp::toWide(cp::utf8, std::string_view(bytes, count)));
}

String String::fromUtf8Bytes(const char* begin, const char* end)
{
    if (!begin || end <= begin)
        return String();
    return fromUtf8(begin, static_cast<std::size_t>(end - begin));
}

String String::fromUtf8Bytes(const std::uint8_t* begin, const std::uint8_t* end)
{
    return fromUtf8Bytes(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end));
}

// Reserves the full length once, then appends both parts. The other overloads convert their odd
// operand to String and come here.
String operator+(const String& left, const String& right)
{
    String out;
    out.reserve(left.length() + right.length());
    out.wxString::append(left);
    out.wxString::append(right);
    return out;
}

String operator+(const String& left, const wxString& right)
{
    return left + String(right);
}

String operator+(const wxString& left, const String& right)
{
    return String(left) + right;
}

String operator+(const String& left, const char* right)
{
    return left + String(right);
}

String operator+(const char* left, const String& right)
{
    return String(left) + right;
}

String operator+(const String& left, const wchar_t* right)
{
    return left + String(right);
}

String operator+(const wchar_t* left, const String& right)
{
    return String(left) + right;
}

std::wstring toWide(const char* ansi)
{
    return ansiToWide(ansi);
}

// Converts count ANSI bytes and drops one trailing NUL, so a count that includes the terminator
// gives the same text as one that does not.
std::wstring toWideN(const char* ansi, std::size_t count)
{
    if (!ansi || count == 0)
        return std::wstring();
    std::wstring out = cp::toWide(cp::ansi, std::string_view(ansi, count));
    if (!out.empty() && out.back() == L'\0')
        out.pop_back();
    return out;
}

std::string toNarrow(const wchar_t* text, std::size_t count)
{
    if (!text || count == 0)
        return std::string();
    std::string out = cp::fromWide(cp::ansi, std::wstring_view(text, count));
    if (!out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

std::string toNarrow(const String& text)
{
    return toNarrow(text.wc_str(), text.length());
}

std::string toUtf8(const String& text)
{
    return cp::fromWide(cp::utf8, viewOf(text));
}

// Replaces out with the encoded text and a terminator. Empty text gives no bytes at all, not even
// the terminator. An unsupported code page throws before out is touched.
void encodeString(const String& text, std::vector<std::uint8_t>& out, unsigned codePage)
{
    if (codePage != cp::utf16le && codePage != cp::latin1 && codePage != cp::utf8)
        throw Exception("Unsupported character encoding in 'EncodeString' function");
    out.clear();
    if (text.empty())
        return;
    std::string bytes = cp::fromWide(codePage, viewOf(text));
    if (codePage == cp::utf16le)
        bytes.append(2, '\0');
    else if (bytes.empty() || bytes.back() != '\0')
        bytes.push_back('\0');
    out.assign(bytes.begin(), bytes.end());
}

void decodeString(const void* bytes, std::size_t count, unsigned codePage, std::wstring& out)
{
    if (codePage != cp::utf16le && codePage != cp::latin1 && codePage != cp::utf8)
        throw Exception("Unsupported character encoding in 'DecodeString' function");
    if (!bytes || count == 0) {
        out.clear();
        return;
    }
    const std::string_view in(static_cast<const char*>(bytes), count);
    if (codePage == cp::utf16le) {
        // A last odd byte is half a unit and is left out: of 7 bytes, 7 / 2 * 2 = 6 are converted.
        out = cp::toWide(codePage, in.substr(0, count / 2 * 2));
        return;
    }
    out = cp::toWide(codePage, in);
    // Drops the one terminator that encodeString adds for these encodings; further NULs stay.
    if (!out.empty() && out.back() == L'\0')
        out.pop_back();
}

// Reads a whole file as UTF-8 with "\r\n" turned into "\n"; a lone '\r' stays. A file that cannot
// be read gives empty text, the same as an empty file.
String readTextFileUtf8(const String& path)
{
    std::string bytes;
    if (!readRegularFile(toUtf8(path), bytes))
        return String();
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.push_back(bytes[i]);
    }
    return String::fromUtf8(text.data(), text.size());
}

// Cuts text at each separator. "a,,b" gives a and b, or with keepEmpty a, an empty part and b;
// empty text gives no parts either way. text must not be an element of parts, because the list is
// cleared before text is read.
void splitString(std::list<String>& parts, const String& text, wchar_t separator, bool keepEmpty)
{
    parts.clear();
    std::wstring_view v = viewOf(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != separator)
            continue;
        if (i > start || keepEmpty)
            parts.emplace_back(v.data() + start, i - start);
        // A separator at the very end has an empty part behind it, which the step after the loop
        // would not add: "a," gives a and an empty part.
        if (keepEmpty && i + 1 == v.size())
            parts.emplace_back();
        start = i + 1;
    }
    if (start < v.size())
        parts.emplace_back(v.data() + start, v.size() - start);
}

namespace {

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

} // namespace

// Orders text so that digit runs compare by value: "file2" comes before "file10", since 1 digit is
// fewer than 2. Other characters compare by code. Equal texts give false, as a sort predicate
// requires.
bool naturalLess(std::wstring_view a, std::wstring_view b)
{
    std::size_t i = 0, j = 0;
    int zeros = 0; // the first difference in leading zeros, decided only when all else is equal
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t startA = i, startB = j;
            while (i < a.size() && a[i] == L'0')
                ++i;
            while (j < b.size() && b[j] == L'0')
                ++j;
            const std::size_t digitsA = i, digitsB = j;
            while (i < a.size() && isDigit(a[i]))
                ++i;
            while (j < b.size() && isDigit(b[j]))
                ++j;
            const std::wstring_view na = a.substr(digitsA, i - digitsA), nb = b.substr(digitsB, j - digitsB);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so a long run cannot
            // overflow.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            // Only the first difference is remembered: "a1" and "a01" are otherwise equal, and the
            // one with fewer zeros, "a1", comes first.
            if (zeros == 0 && (digitsA - startA) != (digitsB - startB))
                zeros = (digitsA - startA) < (digitsB - startB) ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // At least one text is used up here; the one with less left over comes first, so "a" precedes
    // "ab".
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return zeros < 0;
}

} // namespace vork
