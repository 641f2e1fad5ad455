// vork::Variant: a tagged value (a type tag and one 8-byte payload) that converts between kinds,
// compares, orders and has a JSON text form. Settings files store whole maps of Variants as JSON.
#pragma once

#include "vork/base/string.h"
#include "vork/value/colour.h"

#include <cstdint>
#include <map>
#include <vector>

class wxBitmap;
class wxFont;

namespace vork {

namespace gui::wx {
class Icon;
}

class Variant;

/// Orders keys by their UTF-16 code units, the shorter first on a common prefix.
struct Utf16Less
{
    bool operator()(const String& a, const String& b) const;
};

/// Map of a Variant. A key looked up with operator[] that is absent is added holding Null.
class VariantMap : public std::map<String, Variant, Utf16Less>
{
public:
    using std::map<String, Variant, Utf16Less>::map;
    Variant& operator[](const String& key);
};

using VariantList = std::vector<Variant>;
using VariantBytes = std::vector<std::uint8_t>;

/// Type-erased owner of a toolkit object held by a Variant (bitmap, font, icon).
class VariantObject
{
public:
    virtual ~VariantObject() = default;
    virtual VariantObject* clone() const = 0;
    /// Equality for kinds that have one; Bitmap and Icon never compare equal.
    virtual bool equals(const VariantObject& other) const = 0;
};

class Variant
{
public:
    /// Type tags. The numbers are fixed; 2, 8, 11 and 12 are reserved and never created.
    enum class Type : std::int32_t {
        Null = 0,
        Invalid = 1,
        Bool = 3,
        Int32 = 4,
        UInt32 = 5,
        Int64 = 6,
        UInt64 = 7,
        Double = 9,
        Float = 10,
        Pointer = 13,
        Colour = 14,
        String = 15,
        Bitmap = 16,
        Font = 17,
        Icon = 18,
        Bytes = 19,
        Map = 20,
        List = 21,
        Hex32 = 22,
    };

    /// Invalid.
    Variant() noexcept;
    Variant(bool value) noexcept;
    Variant(std::int32_t value) noexcept;
    Variant(std::uint32_t value) noexcept;
    Variant(std::int64_t value) noexcept;
    Variant(std::uint64_t value) noexcept;
    Variant(double value) noexcept;
    Variant(float value) noexcept;
    Variant(const String& value);
    Variant(const wchar_t* value);
    /// Narrow text in the ANSI code page (keeps literals from turning into Bool).
    Variant(const char* value);
    /// Colour, stored as 0xAARRGGBB.
    Variant(ColourRgba<unsigned char> colour) noexcept;
    /// Bitmap and Font need the GUI part of the library (vork_value_gui).
    Variant(const wxBitmap& bitmap);
    Variant(const wxFont& font);
    /// Icon needs the widget library (vork_widgets); the copy shares the icon's source.
    Variant(const gui::wx::Icon& icon);
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant null() noexcept;
    static Variant fromHex32(std::uint32_t value) noexcept;
    static Variant fromPointer(const void* address) noexcept;
    static Variant fromBytes(VariantBytes bytes);
    static Variant fromMap(VariantMap map);
    static Variant fromList(VariantList list);
    /// Takes ownership of a toolkit object for tag Bitmap, Font or Icon.
    static Variant fromObject(Type type, VariantObject* object);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isValid() const { return type_ != Type::Invalid; }

    void setBool(bool value);
    void setInt32(std::int32_t value);
    void setUInt32(std::uint32_t value);
    void setInt64(std::int64_t value);
    void setUInt64(std::uint64_t value);
    void setDouble(double value);
    void setFloat(float value);
    void setString(const String& value);
    void setColour(ColourRgba<unsigned char> colour);
    void setHex32(std::uint32_t value);
    void setPointer(const void* address);
    void setBytes(VariantBytes bytes);
    void setMap(const VariantMap& map);
    void setList(const VariantList& list);
    /// Invalid.
    void reset();
    void setNull();
    /// Destroys an owned object; the tag stays until the next assignment.
    void clear();

    /// Direct access; null when the tag differs.
    const String* string() const;
    const VariantMap* map() const;
    VariantMap* map();
    const VariantList* list() const;
    VariantList* list();
    const VariantBytes* bytes() const;
    const VariantObject* object() const;
    const void* pointer() const;

    /// Converting readers. With ok, a failure gives 0/false/empty and clears *ok; without ok, text
    /// that does not parse raises vork::BadStringConversion.
    bool toBool(bool* ok = nullptr) const;
    std::int32_t toInt(bool* ok = nullptr) const;
    std::uint32_t toUInt(bool* ok = nullptr) const;
    /// Bad text raises vork::BadStringConversion.
    std::int64_t toInt64() const;
    std::uint64_t toUInt64() const;
    double toDouble(bool* ok = nullptr) const;
    /// Bad text raises vork::BadStringConversion.
    float toFloat() const;
    /// The text form; empty with *ok false for kinds without one.
    String toString(bool* ok = nullptr) const;
    /// Writes the text form into out; false when the kind has none.
    bool formatText(String& out) const;
    ColourRgba<unsigned char> toColour() const;
    std::uint32_t toHex32() const;
    /// GUI part (vork_value_gui): the stored object, else a default font or the null bitmap.
    wxFont toFont() const;
    wxBitmap toBitmap() const;
    /// GUI part: assigns the stored bitmap and returns true for tag Bitmap; else false.
    bool getBitmap(wxBitmap& out) const;
    /// Widget library: the stored icon for tag Icon, else the null icon.
    gui::wx::Icon toIcon() const;
    /// Widget library: assigns the stored icon and returns true for tag Icon; else false.
    bool getIcon(gui::wx::Icon& out) const;

    /// Equality across kinds (numbers by value, otherwise by text form).
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }
    /// -1, 0 or 1. Raises vork::ComparisonException for pairs that cannot be ordered.
    int compare(const Variant& other) const;
    bool operator<(const Variant& other) const { return compare(other) < 0; }

    /// Compact JSON text; empty with *ok false when the value or an element has no JSON form.
    String toJson(bool* ok = nullptr) const;
    static String mapToJson(const VariantMap& map, bool* ok = nullptr);
    static String listToJson(const VariantList& list, bool* ok = nullptr);
    /// Builds a map from JSON text; *ok is true only when the top-level value is an object. What was
    /// read before a fault in the text stands, and a number that cannot be read as its kind (beyond
    /// the range of a double or of 64 bits) is left out with its key. *complete is true only when the
    /// whole text was a well-formed object and every value was read. Raises
    /// vork::JsnUnhandledValueType for unknown scalars.
    static VariantMap mapFromJson(const String& text, bool* ok = nullptr, bool* complete = nullptr);

private:
    void destroy() noexcept;
    void copyFrom(const Variant& other);

    Type type_;
    union Payload {
        bool flag;
        std::int32_t i32;
        std::uint32_t u32;
        std::int64_t i64;
        std::uint64_t u64;
        double real;
        float single;
        const void* address;
        String* text;
        VariantBytes* bytes;
        VariantMap* map;
        VariantList* list;
        VariantObject* object;
    } payload_;
};

/// Escapes text for JSON: quote and backslash, \t \n \r, \uXXXX (upper-case) for other units below
/// 32 or above 127 (characters beyond U+FFFF as two escaped surrogates). The result is ASCII.
String jsonEscape(const String& text);

} // namespace vork
