// vork::String, the library's text type (a wxString with its own constructors and helpers),
// and the conversions between narrow text in a code page and wide text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

namespace vork {

/// Wide text. Narrow text without a named code page is read and written in the ANSI code page
/// (Windows-1252). Lengths and indices count wchar_t units (code points on this platform).
/// Null pointers given to constructors, assignments and appends count as empty text.
class String : public wxString
{
public:
    String() = default;
    String(const String&) = default;
    String(String&&) noexcept = default;
    String(const char* ansi);
    String(const wchar_t* text);
    String(const wchar_t* text, std::size_t count);
    String(const std::wstring& text);
    String(const wxString& text);
    String(wxString&& text) noexcept;
    String(std::size_t count, wchar_t fill);
    ~String() = default;

    String& operator=(const String&) = default;
    String& operator=(String&&) noexcept = default;
    String& operator=(const char* ansi);
    String& operator=(const wchar_t* text);
    String& operator=(const std::wstring& text);
    String& operator=(const wxString& text);

    using wxString::append;
    using wxString::assign;
    using wxString::swap;
    using wxString::operator+=;

    /// Replaces the text; assigning a String to itself leaves it unchanged.
    String& assign(const String& other);
    String& append(const char* ansi);
    String& append(const wchar_t* text);
    String& append(const String& text);
    String& operator+=(const char* ansi) { return append(ansi); }
    String& operator+=(const wchar_t* text) { return append(text); }
    String& operator+=(const String& text) { return append(text); }
    void swap(String& other) noexcept;

    /// The text from `from` to the end; empty when `from` is beyond the end.
    String mid(std::size_t from) const;
    /// At most `count` units from `from`; empty when `from` is at or beyond the end.
    String mid(std::size_t from, std::size_t count) const;
    /// Copy with each unit up to 255 lower-cased by the C library's tolower; others unchanged.
    String toLower() const;
    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    /// Copy without leading white space and without trailing white space and NUL units.
    String trimmed() const;
    /// Index of the first unit at or after `start` that occurs in `set`; npos when none.
    std::size_t findFirstOf(const String& set, std::size_t start = 0) const;
    /// Fills the text to |width| units in place: a positive width right-aligns, a negative width
    /// left-aligns. A text already as wide as the field or wider is kept whole.
    String& pad(int width, wchar_t fill);
    /// A padded copy by the rules of pad; the receiver is unchanged.
    String padded(int width, wchar_t fill) const;
    /// Puts the text in front of the receiver's text.
    String& prepend(const wchar_t* text);

    /// Decodes bytes in a code page; undecodable bytes are replaced, never an error.
    static String fromCodePage(unsigned codePage, const std::string& bytes);
    static String fromCodePageText(unsigned codePage, const char* text);
    static String fromUtf8(const char* bytes, std::size_t count);
    static String fromUtf8Bytes(const char* begin, const char* end);
    static String fromUtf8Bytes(const std::uint8_t* begin, const std::uint8_t* end);

    /// Integer digits in base 2, 8, 10 or 16 (upper-case, no prefix; outside base 10 the bits are read
    /// as unsigned). Any other base gives "???" followed by the decimal value.
    static String number(int value, int base = 10);
    static String number(unsigned int value, int base = 10);
    static String number(unsigned short value, int base = 10);
    static String number(long value, int base = 10);
    static String number(unsigned long value, int base = 10);
    static String number(long long value, int base = 10);
    static String number(unsigned long long value, int base = 10);
    /// Real in the C locale. format: 'f' fixed, 'e'/'E' scientific, 'G' general upper-case, other
    /// general. precision >= 0 (at most 128) is the stream precision; a negative precision uses 10
    /// and drops trailing zeros of the mantissa and then a trailing decimal point.
    static String number(double value, char format = 'g', int precision = -1);

    /// Parsers. base -1 detects b/0b (binary), $/0x (hex) and decimal prefixes. With `ok` a failure
    /// sets *ok false and returns what was read (0 for nothing); without it a failure throws
    /// vork::BadStringConversion. An empty text returns 0 and leaves *ok untouched.
    int toInt(bool* ok = nullptr, int base = 10) const;
    unsigned int toUInt(bool* ok = nullptr, int base = 10) const;
    std::int64_t toInt64(bool* ok = nullptr, int base = 10) const;
    std::uint64_t toUInt64(bool* ok = nullptr, int base = 10) const;
    float toFloat(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    /// Accepts 0 and 1 only (text after the digit is ignored).
    bool parseBool(bool* ok = nullptr) const;
    /// Accepts true/t/yes/y and false/f/no/n in any case, then 0/1, then any decimal integer
    /// (non-zero is true).
    bool toBool(bool* ok = nullptr) const;
};

String operator+(const String& left, const String& right);
String operator+(const String& left, const wxString& right);
String operator+(const wxString& left, const String& right);
String operator+(const String& left, const char* right);
String operator+(const char* left, const String& right);
String operator+(const String& left, const wchar_t* right);
String operator+(const wchar_t* left, const String& right);

/// Narrow ANSI text to wide; null is empty.
std::wstring toWide(const char* ansi);
/// Exactly `count` ANSI bytes to wide; one trailing NUL unit is dropped.
std::wstring toWideN(const char* ansi, std::size_t count);
/// `count` wide units to ANSI; unmappable characters become '?'; one trailing NUL is dropped.
std::string toNarrow(const wchar_t* text, std::size_t count);
std::string toNarrow(const String& text);
std::string toUtf8(const String& text);

/// Bytes of the text in code page 1200 (UTF-16LE, with a two-byte terminator), 28591 or 65001 (each
/// ending in one NUL byte). Empty text gives no bytes. Other code pages throw vork::Exception.
void encodeString(const String& text, std::vector<std::uint8_t>& out, unsigned codePage);
/// Text of `count` bytes in code page 1200, 28591 or 65001; other code pages throw vork::Exception.
void decodeString(const void* bytes, std::size_t count, unsigned codePage, std::wstring& out);

/// The whole file, CR LF read as LF, decoded from UTF-8; empty when the file cannot be read.
String readTextFileUtf8(const String& path);

/// Clears `parts` and fills it with the pieces of `text` between separators; empty pieces are kept only
/// with keepEmpty (a trailing separator then adds one empty piece).
void splitString(std::list<String>& parts, const String& text, wchar_t separator, bool keepEmpty);

/// Natural order of two texts: runs of decimal digits compare by their value ("COUNTER (2)" before
/// "COUNTER (10)"), everything else character by character; numbers of equal value with more
/// leading zeros come later, so that only equal texts compare equal.
bool naturalLess(std::wstring_view a, std::wstring_view b);

} // namespace vork
