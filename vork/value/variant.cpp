/*
 * Holds one value of a kind chosen at run time, as a type tag plus a union, and converts it,
 * compares it and turns it into and out of JSON. Texts, bytes, maps, lists and objects are owned
 * through raw pointers, so tag and payload must change together: construction fills the payload
 * and destroy() frees it by the tag. The readers switch on the tag, and formatText() gives the
 * text form behind toString() and behind comparisons of unlike kinds. Maps and lists apply the
 * same operations to their elements, so comparing and writing recurse. Reading JSON goes through a
 * builder that follows tokenizer events with a stack of pointers into the growing tree.
 */
#include "vork/value/variant.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/value/internal/real_text.h"
#include "vork/value/json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace vork {

using value_internal::parseReal;
using value_internal::streamReal;
using value_internal::truncToInt64;

namespace {

using Type = Variant::Type;

// Borrows the characters, so the String must outlive the view. The length is passed along, which
// lets embedded zero characters take part in comparisons.
std::wstring_view view(const String& s)
{
    return std::wstring_view(s.wc_str(), s.length());
}

// Sort key of a code point that orders like its UTF-16 code units.
std::uint32_t utf16Key(wchar_t c)
{
    // In UTF-16 a code point above U+FFFF starts with a unit from D800 to DBFF, which sorts below
    // U+E000. Lifting E000 to FFFF past 0x10FFFF gives the same order: U+FF5E becomes 0x20FF5E and
    // so sorts after U+1F600.
    const auto u = static_cast<std::uint32_t>(c);
    if (u >= 0xE000 && u <= 0xFFFF)
        return u + 0x200000;
    return u;
}

int compareUtf16(const String& a, const String& b)
{
    const auto x = view(a);
    const auto y = view(b);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto kx = utf16Key(x[i]);
        const auto ky = utf16Key(y[i]);
        if (kx != ky)
            return kx < ky ? -1 : 1;
    }
    // All shared characters are equal here, so a text that is a prefix of the other sorts first:
    // "ab" before "abc".
    if (x.size() == y.size())
        return 0;
    return x.size() < y.size() ? -1 : 1;
}

// Kinds that compare by value with one another. Hex32, Colour and Pointer are not among them:
// against a number they go by text, so a Hex32 of 5 ("0x5") does not equal an Int32 of 5 ("5").
bool isNumeric(Type t)
{
    switch (t) {
    case Type::Bool:
    case Type::Int32:
    case Type::UInt32:
    case Type::Int64:
    case Type::UInt64:
    case Type::Double:
    case Type::Float:
        return true;
    default:
        return false;
    }
}

bool isFloating(Type t)
{
    return t == Type::Double || t == Type::Float;
}

bool isOwned(Type t)
{
    // Relies on the order in which the enumerators are declared: a kind placed between String and
    // List counts as owned, and moving either end changes what clear() does.
    return t >= Type::String && t <= Type::List;
}

String ansiText(const VariantBytes& bytes)
{
    return String::fromCodePage(1252, std::string(bytes.begin(), bytes.end()));
}

String hexText(std::uint64_t value)
{
    return String::number(static_cast<unsigned long long>(value), 16);
}

// Whole-valued reals are written as integers, so 3.0 gives 3.
String realText(double value)
{
    // 2 to the power 63, the first value too large for long long. The range test must come before
    // the casts, as converting a real outside the range is undefined; NaN fails the test too and
    // goes to streamReal().
    constexpr double limit = 9223372036854775808.0;
    if (value >= -limit && value < limit && value == static_cast<double>(static_cast<long long>(value)))
        return String::number(static_cast<long long>(value));
    return streamReal(value);
}

std::uint32_t packColour(ColourRgba<unsigned char> c)
{
    // Layout is alpha, red, green, blue from the top byte down: alpha 255, red 16, green 32, blue
    // 48 give 0xFF102030. Each channel is widened before its shift, since an unsigned char
    // promotes to int and 255 shifted by 24 does not fit there.
    return (std::uint32_t(c.alpha) << 24) | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8)
        | c.blue;
}

ColourRgba<unsigned char> unpackColour(std::uint32_t n)
{
    return ColourRgba<unsigned char> { static_cast<unsigned char>(n >> 16),
        static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n),
        static_cast<unsigned char>(n >> 24) };
}

[[noreturn]] void throwNotComparable()
{
    throw ComparisonException(translate("Invalid types for comparison"));
}

} // namespace

bool Utf16Less::operator()(const String& a, const String& b) const
{
    return compareUtf16(a, b) < 0;
}

// Finds the entry or adds one. A new entry starts as Null rather than the Invalid a
// default-constructed Variant has, which is why the insertion is spelled out here.
Variant& VariantMap::operator[](const String& key)
{
    auto it = lower_bound(key);
    // lower_bound() gives the first key not below the wanted one, so the key is absent if that one
    // is greater. The same position then serves as the insertion hint, saving a second search.
    if (it == end() || key_comp()(key, it->first))
        it = emplace_hint(it, key, Variant::null());
    return it->second;
}

// ---------------------------------------------------------------------------------------------
// Construction

Variant::Variant() noexcept
    : type_(Type::Invalid)
{
    payload_.u64 = 0;
}

Variant::Variant(bool value) noexcept
    : type_(Type::Bool)
{
    // The whole eight bytes are zeroed before a smaller member is written, so the rest of the
    // union has a known value. The other narrow kinds do the same.
    payload_.u64 = 0;
    payload_.flag = value;
}

Variant::Variant(std::int32_t value) noexcept
    : type_(Type::Int32)
{
    payload_.u64 = 0;
    payload_.i32 = value;
}

Variant::Variant(std::uint32_t value) noexcept
    : type_(Type::UInt32)
{
    payload_.u64 = 0;
    payload_.u32 = value;
}

Variant::Variant(std::int64_t value) noexcept
    : type_(Type::Int64)
{
    payload_.i64 = value;
}

Variant::Variant(std::uint64_t value) noexcept
    : type_(Type::UInt64)
{
    payload_.u64 = value;
}

Variant::Variant(double value) noexcept
    : type_(Type::Double)
{
    payload_.real = value;
}

Variant::Variant(float value) noexcept
    : type_(Type::Float)
{
    payload_.u64 = 0;
    payload_.single = value;
}

Variant::Variant(const String& value)
    : type_(Type::String)
{
    payload_.text = new String(value);
}

Variant::Variant(const wchar_t* value)
    : Variant(String(value))
{
}

// Without an overload for character pointers a text literal would become a Bool, because C++
// prefers the built-in conversion from pointer to bool over one that constructs a String.
Variant::Variant(const char* value)
    : Variant(String(value))
{
}

Variant::Variant(ColourRgba<unsigned char> colour) noexcept
    : type_(Type::Colour)
{
    payload_.u64 = 0;
    payload_.u32 = packColour(colour);
}

// Starts as Invalid and lets copyFrom() set the tag once the payload exists.
Variant::Variant(const Variant& other)
    : type_(Type::Invalid)
{
    payload_.u64 = 0;
    copyFrom(other);
}

Variant::Variant(Variant&& other) noexcept
    : type_(other.type_)
    , payload_(other.payload_)
{
    // Both values hold the same pointer for a moment. Turning the source Invalid leaves this one
    // as sole owner, so the source's destructor frees nothing.
    other.type_ = Type::Invalid;
    other.payload_.u64 = 0;
}

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // The copy is complete before the old content goes. That keeps the old value if copying
        // throws, and lets a list be replaced by one of its own elements, which destroy() would
        // otherwise free before it was read.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        destroy();
        type_ = other.type_;
        payload_ = other.payload_;
        other.type_ = Type::Invalid;
        other.payload_.u64 = 0;
    }
    return *this;
}

Variant::~Variant()
{
    destroy();
}

// Frees what the tag says is owned and zeroes the pointer, but leaves the tag as it was. A value
// that lives on must not keep a String, Bytes, Map or List tag after this, because the readers
// dereference those pointers without a null test. Scalar kinds are left untouched.
void Variant::destroy() noexcept
{
    switch (type_) {
    case Type::String:
        delete payload_.text;
        break;
    case Type::Bytes:
        delete payload_.bytes;
        break;
    case Type::Map:
        delete payload_.map;
        break;
    case Type::List:
        delete payload_.list;
        break;
    case Type::Bitmap:
    case Type::Font:
    case Type::Icon:
        delete payload_.object;
        break;
    default:
        return;
    }
    payload_.u64 = 0;
}

// Deep copy into a value that owns nothing: an old payload would be overwritten without being
// freed. Maps and lists copy their elements through the Variant copy constructor, so nested
// containers are duplicated as well.
void Variant::copyFrom(const Variant& other)
{
    switch (other.type_) {
    case Type::String:
        payload_.text = new String(*other.payload_.text);
        break;
    case Type::Bytes:
        payload_.bytes = new VariantBytes(*other.payload_.bytes);
        break;
    case Type::Map:
        payload_.map = new VariantMap(*other.payload_.map);
        break;
    case Type::List:
        payload_.list = new VariantList(*other.payload_.list);
        break;
    case Type::Bitmap:
    case Type::Font:
    case Type::Icon:
        // An object kind may hold a null pointer; its copy then has the same kind and null too.
        payload_.object = other.payload_.object ? other.payload_.object->clone() : nullptr;
        break;
    default:
        payload_ = other.payload_;
        break;
    }
    // The tag comes last, so if an allocation above throws, this value does not claim a payload it
    // never received.
    type_ = other.type_;
}

Variant Variant::null() noexcept
{
    Variant v;
    v.type_ = Type::Null;
    return v;
}

Variant Variant::fromHex32(std::uint32_t value) noexcept
{
    Variant v;
    v.type_ = Type::Hex32;
    v.payload_.u32 = value;
    return v;
}

Variant Variant::fromPointer(const void* address) noexcept
{
    Variant v;
    v.type_ = Type::Pointer;
    v.payload_.address = address;
    return v;
}

Variant Variant::fromBytes(VariantBytes bytes)
{
    Variant v;
    // The allocation comes before the tag: if new throws, v is still Invalid and its destructor
    // has nothing to free. fromMap() and fromList() keep the same order.
    v.payload_.bytes = new VariantBytes(std::move(bytes));
    v.type_ = Type::Bytes;
    return v;
}

Variant Variant::fromMap(VariantMap map)
{
    Variant v;
    v.payload_.map = new VariantMap(std::move(map));
    v.type_ = Type::Map;
    return v;
}

Variant Variant::fromList(VariantList list)
{
    Variant v;
    v.payload_.list = new VariantList(std::move(list));
    v.type_ = Type::List;
    return v;
}

// Takes ownership of the object in every case. For a kind that is not an object kind it is deleted
// before the throw, so the caller must not use or free it afterwards.
Variant Variant::fromObject(Type type, VariantObject* object)
{
    if (type != Type::Bitmap && type != Type::Font && type != Type::Icon) {
        delete object;
        throw VariantTypeException(translate("Invalid variant type"));
    }
    Variant v;
    v.payload_.object = object;
    v.type_ = type;
    return v;
}

void Variant::setBool(bool value)
{
    *this = Variant(value);
}

void Variant::setInt32(std::int32_t value)
{
    *this = Variant(value);
}

void Variant::setUInt32(std::uint32_t value)
{
    *this = Variant(value);
}

void Variant::setInt64(std::int64_t value)
{
    *this = Variant(value);
}

void Variant::setUInt64(std::uint64_t value)
{
    *this = Variant(value);
}

void Variant::setDouble(double value)
{
    *this = Variant(value);
}

void Variant::setFloat(float value)
{
    *this = Variant(value);
}

// The new Variant is built from the argument before the old content is released, so passing this
// value's own text works.
void Variant::setString(const String& value)
{
    *this = Variant(value);
}

void Variant::setColour(ColourRgba<unsigned char> colour)
{
    *this = Variant(colour);
}

void Variant::setHex32(std::uint32_t value)
{
    *this = fromHex32(value);
}

void Variant::setPointer(const void* address)
{
    *this = fromPointer(address);
}

void Variant::setBytes(VariantBytes bytes)
{
    *this = fromBytes(std::move(bytes));
}

// fromMap() takes its argument by value, so the caller's map is copied once and that copy is moved
// into place. The caller's map is unchanged and may even be the one held here.
void Variant::setMap(const VariantMap& map)
{
    *this = fromMap(map);
}

void Variant::setList(const VariantList& list)
{
    *this = fromList(list);
}

void Variant::reset()
{
    destroy();
    type_ = Type::Invalid;
    payload_.u64 = 0;
}

void Variant::setNull()
{
    destroy();
    type_ = Type::Null;
    payload_.u64 = 0;
}

// Empties the value without always forgetting its kind: the tag becomes Invalid only for the kinds
// isOwned() accepts, and a scalar payload is not touched by destroy(). reset() is the one that
// goes to Invalid whatever was held.
void Variant::clear()
{
    destroy();
    if (isOwned(type_))
        type_ = Type::Invalid;
}

// Gives a borrowed pointer, or null when another kind is held; nothing is converted. The pointer
// ends with the content, so it must not be kept across an assignment, reset() or clear(). The
// accessors below follow the same rule.
const String* Variant::string() const
{
    return type_ == Type::String ? payload_.text : nullptr;
}

const VariantMap* Variant::map() const
{
    return type_ == Type::Map ? payload_.map : nullptr;
}

VariantMap* Variant::map()
{
    return type_ == Type::Map ? payload_.map : nullptr;
}

const VariantList* Variant::list() const
{
    return type_ == Type::List ? payload_.list : nullptr;
}

VariantList* Variant::list()
{
    return type_ == Type::List ? payload_.list : nullptr;
}

const VariantBytes* Variant::bytes() const
{
    return type_ == Type::Bytes ? payload_.bytes : nullptr;
}

const VariantObject* Variant::object() const
{
    return (type_ == Type::Bitmap || type_ == Type::Font || type_ == Type::Icon) ? payload_.object : nullptr;
}

const void* Variant::pointer() const
{
    return type_ == Type::Pointer ? payload_.address : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Readers

namespace {

void setOk(bool* ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

bool Variant::toBool(bool* ok) const
{
    switch (type_) {
    case Type::Bool:
        setOk(ok, true);
        return payload_.flag;
    case Type::Int32:
    case Type::UInt32:
    case Type::Hex32:
        setOk(ok, true);
        // Reading a signed value through the unsigned member is enough here, as only zero or not
        // zero matters.
        return payload_.u32 != 0;
    case Type::Int64:
    case Type::UInt64:
        setOk(ok, true);
        return payload_.u64 != 0;
    case Type::Double:
        setOk(ok, true);
        return payload_.real != 0.0;
    case Type::Float:
        setOk(ok, true);
        return payload_.single != 0.0f;
    case Type::String:
        return payload_.text->toBool(ok);
    // Bytes are decoded as code page 1252 text and then read like a String, here and in the number
    // readers below.
    case Type::Bytes:
        return ansiText(*payload_.bytes).toBool(ok);
    default:
        setOk(ok, false);
        return false;
    }
}

std::int32_t Variant::toInt(bool* ok) const
{
    switch (type_) {
    case Type::Bool:
        setOk(ok, true);
        return payload_.flag ? 1 : 0;
    case Type::Int32:
    case Type::UInt32:
    case Type::Colour:
    case Type::Hex32:
        setOk(ok, true);
        return payload_.i32;
    case Type::Int64:
    case Type::UInt64:
        setOk(ok, true);
        // Keeps the low 32 bits instead of clamping: 4294967301, which is 2 to the power 32 plus
        // 5, gives 5.
        return static_cast<std::int32_t>(payload_.u64 & 0xFFFFFFFFu);
    case Type::Double:
    case Type::Float: {
        setOk(ok, true);
        const double d = type_ == Type::Double ? payload_.real : payload_.single;
        // The cast drops the fraction, so anything strictly between these bounds fits:
        // -2147483648.9 becomes -2147483648. The test is written as a negation so that NaN, which
        // fails every comparison, also returns the minimum instead of reaching an undefined cast.
        if (!(d > -2147483649.0 && d < 2147483648.0))
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(d);
    }
    case Type::String:
        return payload_.text->toInt(ok, -1);
    case Type::Bytes:
        return ansiText(*payload_.bytes).toInt(ok, -1);
    case Type::Map:
    case Type::List:
        return 0;
    default:
        setOk(ok, false);
        return 0;
    }
}

std::uint32_t Variant::toUInt(bool* ok) const
{
    switch (type_) {
    case Type::Double:
        setOk(ok, true);
        // Going through 64 bits lets reals above the Int32 range keep their value: 4000000000.0
        // gives 4000000000, where toInt() would return its minimum. A negative real wraps, so -1.0
        // gives 4294967295.
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncToInt64(payload_.real)));
    case Type::Float:
        setOk(ok, true);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncToInt64(payload_.single)));
    case Type::String:
        return payload_.text->toUInt(ok, -1);
    case Type::Bytes:
        return ansiText(*payload_.bytes).toUInt(ok, -1);
    default:
        // The detour through a signed number loses nothing, since both conversions keep the 32
        // bits: a UInt32 of 4000000000 turns negative in toInt() and comes back as 4000000000.
        return static_cast<std::uint32_t>(toInt(ok));
    }
}

std::int64_t Variant::toInt64() const
{
    switch (type_) {
    case Type::Bool:
        return payload_.flag ? 1 : 0;
    case Type::Int32:
        return payload_.i32;
    case Type::UInt32:
    case Type::Colour:
    case Type::Hex32:
        // Unsigned 32-bit kinds are widened with zeros and Int32 with its sign, so the same bits
        // 0xFFFFFFFF give 4294967295 here but -1 from an Int32.
        return payload_.u32;
    case Type::Int64:
    case Type::UInt64:
        // A UInt64 of 2 to the power 63 or more comes out negative. toUInt64() depends on these
        // bits being unchanged when it casts the result back.
        return payload_.i64;
    case Type::Double:
        return truncToInt64(payload_.real);
    case Type::Float:
        return truncToInt64(payload_.single);
    case Type::String:
        return payload_.text->toInt64(nullptr, -1);
    case Type::Bytes:
        return ansiText(*payload_.bytes).toInt64(nullptr, -1);
    default:
        return 0;
    }
}

namespace {

std::uint64_t realToUInt64(double d)
{
    // Reals from 2 to the power 63 upwards do not fit a signed 64-bit number. They are lowered by
    // that amount, truncated, and given the top bit back: 9223372036854777856.0 leaves 2048, and
    // the bit restores the rest.
    constexpr double top = 9223372036854775808.0;
    if (d >= top)
        return static_cast<std::uint64_t>(truncToInt64(d - top)) | (std::uint64_t(1) << 63);
    return static_cast<std::uint64_t>(truncToInt64(d));
}

} // namespace

std::uint64_t Variant::toUInt64() const
{
    switch (type_) {
    case Type::Double:
        return realToUInt64(payload_.real);
    case Type::Float:
        return realToUInt64(payload_.single);
    case Type::String:
        return payload_.text->toUInt64(nullptr, -1);
    case Type::Bytes:
        return ansiText(*payload_.bytes).toUInt64(nullptr, -1);
    default:
        return static_cast<std::uint64_t>(toInt64());
    }
}

double Variant::toDouble(bool* ok) const
{
    switch (type_) {
    case Type::Bool:
        setOk(ok, true);
        return payload_.flag ? 1.0 : 0.0;
    case Type::Int32:
        setOk(ok, true);
        return payload_.i32;
    case Type::UInt32:
    case Type::Hex32:
        setOk(ok, true);
        return payload_.u32;
    case Type::Int64:
        setOk(ok, true);
        // A double holds 53 significant bits, so larger integers may be rounded: 9007199254740993
        // becomes 9007199254740992. Comparisons between an integer and a real inherit this.
        return static_cast<double>(payload_.i64);
    case Type::UInt64:
        setOk(ok, true);
        return static_cast<double>(payload_.u64);
    case Type::Double:
        setOk(ok, true);
        return payload_.real;
    case Type::Float:
        setOk(ok, true);
        return payload_.single;
    case Type::String:
        return parseReal(*payload_.text, ok);
    case Type::Bytes:
        return parseReal(ansiText(*payload_.bytes), ok);
    case Type::Map:
    case Type::List:
        return 0.0;
    default:
        setOk(ok, false);
        return 0.0;
    }
}

float Variant::toFloat() const
{
    switch (type_) {
    case Type::String:
        return payload_.text->toFloat(nullptr);
    case Type::Bytes:
        return ansiText(*payload_.bytes).toFloat(nullptr);
    default:
        // Every kind other than text and bytes takes the route through double and is narrowed once
        // at the end.
        return static_cast<float>(toDouble());
    }
}

// Writes the text form and returns true, or returns false for kinds that have none: Null, Invalid
// and the object kinds, for which out is not touched. A map or list also fails if something inside
// it cannot be written as JSON.
bool Variant::formatText(String& out) const
{
    switch (type_) {
    case Type::Bool:
        out = payload_.flag ? L"1" : L"0";
        return true;
    case Type::Int32:
        out = String::number(payload_.i32);
        return true;
    case Type::UInt32:
        out = String::number(payload_.u32);
        return true;
    case Type::Int64:
        out = String::number(static_cast<long long>(payload_.i64));
        return true;
    case Type::UInt64:
        out = String::number(static_cast<unsigned long long>(payload_.u64));
        return true;
    case Type::Double:
        out = realText(payload_.real);
        return true;
    case Type::Float:
        out = realText(payload_.single);
        return true;
    case Type::Pointer:
        out = hexText(reinterpret_cast<std::uintptr_t>(payload_.address));
        return true;
    case Type::Colour: {
        String digits = hexText(payload_.u32);
        // hexText() drops leading zeros, so they are put back to make eight digits: 0x00102030
        // gives "102030" and then "#00102030". A 32-bit number never has more than eight digits,
        // so the subtraction cannot go below zero.
        out = String(L"#") + String(8 - digits.length(), L'0') + digits;
        return true;
    }
    case Type::String:
        out = *payload_.text;
        return true;
    case Type::Bytes:
        // Bytes count as UTF-8 here, whereas the number readers decode them as code page 1252.
        // Plain ASCII is the same in both.
        out = String::fromUtf8(reinterpret_cast<const char*>(payload_.bytes->data()), payload_.bytes->size());
        return true;
    case Type::Map: {
        bool ok = true;
        out = mapToJson(*payload_.map, &ok);
        return ok;
    }
    case Type::List: {
        bool ok = true;
        out = listToJson(*payload_.list, &ok);
        return ok;
    }
    case Type::Hex32:
        out = String(L"0x") + hexText(payload_.u32);
        return true;
    default:
        return false;
    }
}

String Variant::toString(bool* ok) const
{
    String out;
    const bool good = formatText(out);
    setOk(ok, good);
    if (!good)
        out.clear();
    return out;
}

// Text must start with '#' and is read as hexadecimal in the packed layout: "#FF102030" gives
// alpha 255, red 16, green 32, blue 48, while "#102030" leaves alpha at 0. Unreadable digits give
// all channels zero. Kinds other than text and Colour are taken as a packed number.
ColourRgba<unsigned char> Variant::toColour() const
{
    if (type_ == Type::String) {
        const String& text = *payload_.text;
        if (!text.startsWith(L"#"))
            return {};
        bool ok = true;
        const std::uint32_t n = text.mid(1).toUInt(&ok, 16);
        return unpackColour(ok ? n : 0);
    }
    if (type_ == Type::Colour)
        return unpackColour(payload_.u32);
    return unpackColour(toUInt());
}

std::uint32_t Variant::toHex32() const
{
    switch (type_) {
    case Type::Hex32:
    case Type::UInt32:
        return payload_.u32;
    case Type::Double:
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(truncToInt64(payload_.real)));
    default:
        return static_cast<std::uint32_t>(toString().toInt(nullptr, -1));
    }
}

// ---------------------------------------------------------------------------------------------
// Comparison

namespace {

double numericDouble(const Variant& v)
{
    return v.toDouble();
}

// 128 bits hold the whole signed and unsigned 64-bit ranges, so an Int32 of -1 orders below a
// UInt64 of 18446744073709551615. In 64 bits one of the two would have to change its value.
__int128 numericInteger(const Variant& v)
{
    switch (v.type()) {
    case Type::Bool:
        return v.toBool() ? 1 : 0;
    case Type::Int32:
    case Type::Int64:
        return v.toInt64();
    default:
        return static_cast<__int128>(v.toUInt64());
    }
}

// The 64-bit pattern of an integer kind, signed kinds sign-extended.
std::uint64_t integerBits(const Variant& v)
{
    if (v.type() == Type::Bool)
        return v.toBool() ? 1 : 0;
    return static_cast<std::uint64_t>(v.toInt64());
}

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareReals(double a, double b)
{
    if (a < b)
        return -1;
    return a == b ? 0 : 1;
}

} // namespace

// Numbers compare by value, equal kinds by content, and everything else by text, so an Int32 of 5
// equals the String "5". Unlike compare() this never raises the not-comparable exception: kinds
// without a text form are simply unequal.
bool Variant::operator==(const Variant& other) const
{
    const Type a = type_;
    const Type b = other.type_;
    if (isNumeric(a) && isNumeric(b)) {
        if (isFloating(a) || isFloating(b))
            return numericDouble(*this) == numericDouble(other);
        // Integers are compared as 64-bit patterns. An Int32 of -1 therefore equals a UInt64 of
        // 18446744073709551615 but not a UInt32 of 4294967295, which is widened with zeros.
        return integerBits(*this) == integerBits(other);
    }
    if (a == b) {
        switch (a) {
        case Type::String:
            return view(*payload_.text) == view(*other.payload_.text);
        case Type::Colour:
        case Type::Hex32:
            return payload_.u32 == other.payload_.u32;
        case Type::Pointer:
            return payload_.address == other.payload_.address;
        case Type::Bytes:
            return *payload_.bytes == *other.payload_.bytes;
        case Type::Map: {
            const VariantMap& x = *payload_.map;
            const VariantMap& y = *other.payload_.map;
            if (x.size() != y.size())
                return false;
            // Both maps are sorted by the same rule, so equal maps give their keys in the same
            // order and one pass is enough. The size test above is what keeps j from running past
            // its end.
            for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
                if (view(i->first) != view(j->first) || !(i->second == j->second))
                    return false;
            return true;
        }
        case Type::List:
            return *payload_.list == *other.payload_.list;
        case Type::Font:
            // Two fonts are equal only if both hold an object; two empty ones are not.
            return payload_.object && other.payload_.object
                && payload_.object->equals(*other.payload_.object);
        case Type::Bitmap:
        case Type::Icon:
            // Images are not compared by content, so a bitmap or icon is unequal even to itself.
            return false;
        case Type::Null:
            return true;
        default:
            break;
        }
    }
    String x;
    String y;
    if (!formatText(x) || !other.formatText(y))
        return false;
    return view(x) == view(y);
}

// Returns a negative number, zero or a positive number, and throws when the two kinds have no
// common order. The order of the tests matters: Null is handled before the object kinds, so Null
// against a bitmap gives -1 instead of throwing.
int Variant::compare(const Variant& other) const
{
    const Type a = type_;
    const Type b = other.type_;
    if (isNumeric(a) && isNumeric(b)) {
        if (isFloating(a) || isFloating(b))
            return compareReals(numericDouble(*this), numericDouble(other));
        return threeWay(numericInteger(*this), numericInteger(other));
    }
    if (a == Type::String && b == Type::String)
        return compareUtf16(*payload_.text, *other.payload_.text);
    if (a == Type::Colour && b == Type::Colour) {
        // The sort key puts blue highest, then green, then red, and drops alpha. Pure red
        // 0xFFFF0000 has key 0x0000FF and sorts before pure blue 0xFF0000FF with key 0xFF0000.
        // Colours that differ only in alpha compare as 0 although == tells them apart.
        auto key = [](std::uint32_t n) { return ((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF); };
        return threeWay(key(payload_.u32), key(other.payload_.u32));
    }
    if (a == Type::Pointer && b == Type::Pointer)
        return threeWay(reinterpret_cast<std::uintptr_t>(payload_.address),
            reinterpret_cast<std::uintptr_t>(other.payload_.address));
    if (a == Type::Null)
        return b == Type::Null ? 0 : -1;
    if (b == Type::Null)
        return 1;
    auto isObjectKind = [](Type t) { return t == Type::Bitmap || t == Type::Icon || t == Type::Font; };
    if (isObjectKind(a) || isObjectKind(b))
        throwNotComparable();
    if (a == Type::Bytes || b == Type::Bytes) {
        if (a != b)
            throwNotComparable();
        const VariantBytes& x = *payload_.bytes;
        const VariantBytes& y = *other.payload_.bytes;
        const std::size_t n = std::min(x.size(), y.size());
        // memcmp() is skipped when either side is empty, because data() may then be null. It
        // compares as unsigned bytes, and when all shared bytes match the shorter block sorts
        // first.
        if (int c = n ? std::memcmp(x.data(), y.data(), n) : 0)
            return c < 0 ? -1 : 1;
        return threeWay(x.size(), y.size());
    }
    if (a == Type::Map && b == Type::Map) {
        const VariantMap& x = *payload_.map;
        const VariantMap& y = *other.payload_.map;
        for (auto i = x.begin(), j = y.begin(); i != x.end() && j != y.end(); ++i, ++j) {
            // Keys are compared before values, so the first differing key decides and the values
            // behind it are not looked at.
            if (int c = compareUtf16(i->first, j->first))
                return c;
            if (int c = i->second.compare(j->second))
                return c;
        }
        return x.size() == y.size() ? 0 : 1;
    }
    if (a == Type::List && b == Type::List) {
        const VariantList& x = *payload_.list;
        const VariantList& y = *other.payload_.list;
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            if (int c = x[i].compare(y[i]))
                return c;
        return x.size() == y.size() ? 0 : 1;
    }
    if (a == Type::Hex32 && b == Type::Hex32)
        return threeWay(payload_.u32, other.payload_.u32);
    // Unlike kinds are ordered by their text, not by value: an Int32 of 10 sorts before the String
    // "9" because '1' is below '9'. Invalid has no text and ends in the exception.
    String x;
    String y;
    if (!formatText(x) || !other.formatText(y))
        throwNotComparable();
    return compareUtf16(x, y);
}

// ---------------------------------------------------------------------------------------------
// JSON

String jsonEscape(const String& text)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    out.reserve(text.length() + 2);
    auto unit = [&](std::uint32_t u) {
        switch (u) {
        case '"':
            out += L"\\\"";
            return;
        case '\\':
            out += L"\\\\";
            return;
        case '\t':
            out += L"\\t";
            return;
        case '\n':
            out += L"\\n";
            return;
        case '\r':
            out += L"\\r";
            return;
        default:
            break;
        }
        // Everything outside 32 to 127 is written as four hexadecimal digits, which keeps the
        // result pure ASCII: character 1 gives 0001.
        if (u < 32 || u > 127) {
            out += L"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += digits[(u >> shift) & 15];
        } else {
            out += static_cast<wchar_t>(u);
        }
    };
    for (wchar_t c : view(text)) {
        const auto cp = static_cast<std::uint32_t>(c);
        if (cp > 0xFFFF && cp <= 0x10FFFF) {
            // JSON escapes hold 16 bits, so larger code points are split into a surrogate pair.
            // For U+1F600 the offset is 0xF600: its upper bits give 3D and thus D83D, its lower
            // ten bits give 200 and thus DE00.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else if (cp > 0x10FFFF) {
            // Values beyond the Unicode range cannot be split into a pair, so the replacement
            // character stands in for them.
            unit(0xFFFD);
        } else {
            unit(cp);
        }
    }
    return String(out);
}

namespace {

// Declared ahead because appendMap() and appendList() call it for their elements and it calls them
// for nested containers.
bool appendJson(std::wstring& out, const Variant& value);

bool appendQuoted(std::wstring& out, const String& text)
{
    out += L'"';
    out += view(jsonEscape(text));
    out += L'"';
    return true;
}

bool appendMap(std::wstring& out, const VariantMap& map)
{
    out += L'{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first)
            out += L',';
        first = false;
        appendQuoted(out, key);
        out += L':';
        // A failing element ends the writing at once and leaves half a text in out. That is
        // harmless to callers because finish() returns an empty String in that case.
        if (!appendJson(out, value))
            return false;
    }
    out += L'}';
    return true;
}

bool appendList(std::wstring& out, const VariantList& list)
{
    out += L'[';
    bool first = true;
    for (const auto& value : list) {
        if (!first)
            out += L',';
        first = false;
        if (!appendJson(out, value))
            return false;
    }
    out += L']';
    return true;
}

bool appendJson(std::wstring& out, const Variant& value)
{
    switch (value.type()) {
    case Type::Null:
    case Type::Invalid:
        out += L"null";
        return true;
    case Type::Bool:
        out += value.toBool() ? L"true" : L"false";
        return true;
    case Type::Double:
    case Type::Float:
        // NaN and infinities have no JSON form; null keeps the rest of the text readable.
        if (!std::isfinite(value.toDouble())) {
            out += L"null";
            return true;
        }
        [[fallthrough]];
    case Type::Int32:
    case Type::UInt32:
    case Type::Hex32:
        out += view(value.toString());
        return true;
    case Type::Int64:
    case Type::UInt64:
    case Type::Colour:
    case Type::String:
    case Type::Bytes:
        // These are written in quotes, 64-bit integers included, so mapFromJson() gives them back
        // as String values: an Int64 of 5 becomes "5" and returns as text.
        return appendQuoted(out, value.toString());
    case Type::Map:
        return appendMap(out, *value.map());
    case Type::List:
        return appendList(out, *value.list());
    default:
        // Pointers and the object kinds have no JSON form. One of them anywhere inside makes the
        // whole conversion fail, even though a pointer does have a text form in toString().
        return false;
    }
}

String finish(bool good, std::wstring& out, bool* ok)
{
    setOk(ok, good);
    return good ? String(out) : String();
}

} // namespace

String Variant::toJson(bool* ok) const
{
    std::wstring out;
    const bool good = appendJson(out, *this);
    return finish(good, out, ok);
}

String Variant::mapToJson(const VariantMap& map, bool* ok)
{
    std::wstring out;
    const bool good = appendMap(out, map);
    return finish(good, out, ok);
}

String Variant::listToJson(const VariantList& list, bool* ok)
{
    std::wstring out;
    const bool good = appendList(out, list);
    return finish(good, out, ok);
}

namespace {

// Builds Variants from tokenizer events; the bottom of the stack is the result. A number that holds
// no value of its kind is left out (its member or element is not added) and counted.
class VariantJsonBuilder : public JsonEventHandler
{
public:
    // The top of the stack is either a slot waiting for its value or an open container. For
    // {"a":[1]} the root becomes a map, the key pushes the slot for a, the slot becomes a list, 1
    // is appended and popped, and the two end events pop the slot and the root.
    VariantJsonBuilder() { stack_.push_back(&result); }

    int onJsonEvent(JsonToken token, JsonScalar scalar, std::string_view text, std::int64_t) override
    {
        // An empty stack means the root value is finished, so a further event is refused with 1.
        if (stack_.empty())
            return 1;
        switch (token) {
        case JsonToken::BeginObject:
            enter() = Variant::fromMap({});
            return 0;
        case JsonToken::BeginArray:
            enter() = Variant::fromList({});
            return 0;
        case JsonToken::EndObject:
        case JsonToken::EndArray:
            // The container was filled in its own slot, so one pop closes it and returns to the
            // parent.
            stack_.pop_back();
            return 0;
        case JsonToken::Key: {
            VariantMap* map = stack_.back()->map();
            if (!map)
                return 1;
            // Kept so that leaveOut() can find the member again if its value turns out to be
            // unreadable.
            lastKey_ = String::fromUtf8(text.data(), text.size());
            // A later duplicate replaces the earlier value: left there, an earlier list would take
            // the new value in as one more element, a level deeper than the text has it.
            Variant& slot = (*map)[lastKey_];
            slot = Variant::null();
            stack_.push_back(&slot);
            return 0;
        }
        case JsonToken::Value: {
            // The scalar is read before enter() is called, so a number that cannot be held has not
            // yet added an element to a list.
            std::optional<Variant> value = scalarValue(scalar, text);
            if (value) {
                enter() = std::move(*value);
                stack_.pop_back();
            } else {
                ++unreadable;
                leaveOut();
            }
            return 0;
        }
        default:
            return 1;
        }
    }

    Variant result = Variant::null();
    int unreadable = 0;

private:
    // Returns the slot for the next value. In a list that is a new element, which is also pushed;
    // otherwise it is the root or the slot its key has pushed. No pointer to an earlier element is
    // on the stack at this point, so push_back() may relocate the elements.
    Variant& enter()
    {
        if (VariantList* list = stack_.back()->list()) {
            list->push_back(Variant::null());
            stack_.push_back(&list->back());
        }
        return *stack_.back();
    }

    // An element is simply not appended; a member's key is taken out again (a scalar value
    // always follows its own key).
    void leaveOut()
    {
        if (stack_.back()->list())
            return;
        // The slot is popped before the erase, which destroys the Variant it points to. In
        // {"a":99999999999999999999} the number exceeds 64 bits, so a is removed and the map ends
        // up empty.
        stack_.pop_back();
        if (!stack_.empty())
            if (VariantMap* map = stack_.back()->map())
                map->erase(lastKey_);
    }

    static std::optional<Variant> scalarValue(JsonScalar scalar, std::string_view text)
    {
        switch (scalar) {
        case JsonScalar::String:
            return Variant(String::fromUtf8(text.data(), text.size()));
        case JsonScalar::True:
            return Variant(true);
        case JsonScalar::False:
            return Variant(false);
        case JsonScalar::Null:
            return Variant::null();
        case JsonScalar::Number:
            return numberValue(text);
        default:
            throw JsnUnhandledValueType();
        }
    }

    // The whole text is read (however long): with ".", "e" or "E" a Double, with "-" a signed
    // 64-bit number (Int32 when it fits), otherwise an unsigned 64-bit number. A text beyond the
    // range of its kind gives nothing rather than another number.
    static std::optional<Variant> numberValue(std::string_view text)
    {
        if (text.find_first_of(".eE") != std::string_view::npos) {
            double value = 0;
            // A real that ends up infinite is refused as well, so the builder never stores one.
            if (!readJsonDouble(text, value) || !std::isfinite(value))
                return std::nullopt;
            return Variant(value);
        }
        // The sign is taken off before the prefix test and applied at the end, so "-0x10" is read
        // as magnitude 16 and gives -16.
        const bool negative = text.starts_with('-');
        if (negative)
            text.remove_prefix(1);
        const bool hex = text.starts_with("0x") || text.starts_with("0X");
        if (hex)
            text.remove_prefix(2);
        std::uint64_t magnitude = 0;
        const char* end = text.data() + text.size();
        const auto read = std::from_chars(text.data(), end, magnitude, hex ? 16 : 10);
        // Reading must use up the whole text: "12a" stops early, a lone "-" leaves nothing to
        // read, and an overflow is reported in ec.
        if (text.empty() || read.ec != std::errc() || read.ptr != end)
            return std::nullopt;
        if (!negative)
            return Variant(magnitude);
        constexpr std::uint64_t limit = std::uint64_t(1) << 63;
        if (magnitude > limit)
            return std::nullopt;
        // The magnitude 2 to the power 63 is valid only with a minus sign, and it cannot be cast
        // to a signed number and then negated, so the minimum is given directly.
        const std::int64_t value = magnitude == limit ? std::numeric_limits<std::int64_t>::min()
                                                      : -static_cast<std::int64_t>(magnitude);
        // The value is zero or negative here, so only the lower Int32 bound needs testing.
        if (value >= std::numeric_limits<std::int32_t>::min())
            return Variant(static_cast<std::int32_t>(value));
        return Variant(value);
    }

    std::vector<Variant*> stack_;
    String lastKey_;
};

} // namespace

// ok and complete answer different questions. ok says that the root is an object and a map is
// returned, even if reading stopped partway; complete also requires a good status, depth 0 and no
// number left out. A root such as [1] gives an empty map with both false.
VariantMap Variant::mapFromJson(const String& text, bool* ok, bool* complete)
{
    VariantJsonBuilder builder;
    int depth = 0;
    // Malformed text keeps what was built before the fault.
    const int status = parseJsonInto(toUtf8(text), builder, &depth);
    VariantMap* map = builder.result.map();
    if (complete)
        *complete = map && status == JsonOk && depth == 0 && builder.unreadable == 0;
    if (map) {
        setOk(ok, true);
        // map points into the local builder, so without std::move the whole tree would be copied
        // just before the builder is destroyed.
        return std::move(*map);
    }
    setOk(ok, false);
    return {};
}

} // namespace vork
