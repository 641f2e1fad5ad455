/*
 * Checks what callers can observe of Variant: type tags, readers for text, numbers and colours,
 * equality and ordering, ownership of copies, and JSON writing and reading. Most tests are tables
 * whose rows run through one loop, with SCOPED_TRACE naming the row that fails. Small helpers
 * build colours and byte values and turn results into UTF-8 for comparison. Readers are exercised
 * in two ways: with a flag, which reports failure, and without one, where unreadable text throws.
 * The JSON tests build on each other's rules, since the kind read back depends on how a value was
 * written.
 */
#include "vork/value/variant.h"

#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

using namespace vork;
using T = Variant::Type;

namespace {

// Going through UTF-8 lets expectations be narrow literals, with non-ASCII characters spelled as
// bytes.
std::string text(const String& s)
{
    return toUtf8(s);
}

// Takes unsigned and casts, because brace initialisation rejects a narrowing from int or unsigned
// variables. Arguments are expected in 0 to 255; a larger one would wrap. The order here is red,
// green, blue, alpha, whereas the packed number and the text form put alpha first.
ColourRgba<unsigned char> rgba(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return { static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
        static_cast<unsigned char>(a) };
}

// Copies the characters without a terminating NUL, so bytesOf("ab") holds exactly two bytes.
Variant bytesOf(const std::string& s)
{
    return Variant::fromBytes(VariantBytes(s.begin(), s.end()));
}

} // namespace

// Invalid and Null are different states. An invalid value equals nothing, not even another invalid
// one, and cannot be ordered against one or against a number.
TEST(Variant, DefaultIsInvalid)
{
    Variant v;
    EXPECT_EQ(v.type(), T::Invalid);
    // Set to true first, so that false afterwards proves the reader wrote the flag. The same
    // presetting recurs throughout these tests.
    bool ok = true;
    EXPECT_EQ(text(v.toString(&ok)), "");
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_FALSE(v.toBool(&ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Variant() == Variant());
    EXPECT_THROW(Variant().compare(Variant()), ComparisonException);
    // The cast to void discards the result on purpose; only the exception matters.
    EXPECT_THROW((void)(Variant() < Variant(1)), ComparisonException);
    // Null takes precedence over the invalid check: it sorts before everything else, so this pair
    // has an order where the pairs above throw.
    EXPECT_EQ(Variant().compare(Variant::null()), 1);
}

// Compares the numeric values of the enumerators, so inserting or reordering one ahead of these
// fails here even though code using the names would still compile. Narrow and wide literals share
// tag 15 because both are held as a String.
TEST(Variant, TagsAreFixed)
{
    struct Case
    {
        Variant value;
        int tag;
    } cases[] = {
        { Variant::null(), 0 },
        { Variant(), 1 },
        { Variant(true), 3 },
        { Variant(std::int32_t(1)), 4 },
        { Variant(std::uint32_t(1)), 5 },
        { Variant(std::int64_t(1)), 6 },
        { Variant(std::uint64_t(1)), 7 },
        { Variant(1.0), 9 },
        { Variant(1.0f), 10 },
        { Variant::fromPointer(nullptr), 13 },
        { Variant(rgba(1, 2, 3, 4)), 14 },
        { Variant("a"), 15 },
        { Variant(L"a"), 15 },
        { bytesOf("a"), 19 },
        { Variant::fromMap({}), 20 },
        { Variant::fromList({}), 21 },
        { Variant::fromHex32(1), 22 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(static_cast<int>(c.value.type()), c.tag);
    }
}

// Fractional reals are written with six significant digits, so 3.14159265 becomes 3.14159. Colours
// are written alpha first: red 255 with alpha 128 is #80FF0000. A pointer is bare upper-case
// hexadecimal, while a hex value carries 0x. A list is written as JSON, which is why a pointer,
// although it has a text of its own, makes the whole list fail with an empty text.
TEST(Variant, TextForms)
{
    struct Case
    {
        const char* name;
        Variant value;
        bool ok;
        std::string text;
    } cases[] = {
        { "null", Variant::null(), false, "" },
        { "bool", Variant(true), true, "1" },
        { "int32", Variant(std::int32_t(-7)), true, "-7" },
        { "uint32", Variant(std::uint32_t(4000000000u)), true, "4000000000" },
        { "int64 min", Variant(std::numeric_limits<std::int64_t>::min()), true, "-9223372036854775808" },
        { "uint64 max", Variant(std::numeric_limits<std::uint64_t>::max()), true, "18446744073709551615" },
        { "whole double", Variant(3.0), true, "3" },
        { "double", Variant(2.5), true, "2.5" },
        { "six digits", Variant(3.14159265), true, "3.14159" },
        { "exponent", Variant(1e20), true, "1e+20" },
        { "tenth", Variant(0.1), true, "0.1" },
        { "float", Variant(0.1f), true, "0.1" },
        { "whole float", Variant(-4.0f), true, "-4" },
        { "pointer", Variant::fromPointer(reinterpret_cast<const void*>(0xABC0)), true, "ABC0" },
        { "colour", Variant(rgba(255, 0, 0, 128)), true, "#80FF0000" },
        { "blue colour", Variant(rgba(0, 0, 255, 0)), true, "#000000FF" },
        { "string", Variant("x y"), true, "x y" },
        { "bytes as UTF-8", bytesOf("h\xc3\xa9"), true, "h\xc3\xa9" },
        { "hex", Variant::fromHex32(0x1f), true, "0x1F" },
        { "list", Variant::fromList({ Variant(1), Variant("a") }), true, "[1,\"a\"]" },
        { "list with pointer", Variant::fromList({ Variant::fromPointer(nullptr) }), false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails for successes and failures alike.
        bool ok = !c.ok;
        EXPECT_EQ(text(c.value.toString(&ok)), c.text);
        EXPECT_EQ(ok, c.ok);
    }
}

// Integers are narrowed by keeping the low bits: 0x123456789 as 32 bits is 0x23456789. Reals are
// truncated toward zero, and one outside the range of a signed reader, or a NaN, gives that type's
// minimum. The 32-bit unsigned reader instead matches the low half of the signed 64-bit result:
// 1e10 gives 10000000000 - 2 * 4294967296 = 1410065408, and 1e19, which is beyond int64, gives 0.
// Only the unsigned 64-bit reader returns 1e19 in full.
TEST(Variant, IntegerReaders)
{
    const double nan = std::nan("");
    struct Case
    {
        const char* name;
        Variant value;
        std::int32_t asInt;
        std::uint32_t asUInt;
        std::int64_t asInt64;
        std::uint64_t asUInt64;
    } cases[] = {
        { "bool", Variant(true), 1, 1, 1, 1 },
        { "negative int32", Variant(std::int32_t(-1)), -1, 0xFFFFFFFFu, -1, 0xFFFFFFFFFFFFFFFFull },
        { "uint32 max", Variant(std::uint32_t(0xFFFFFFFFu)), -1, 0xFFFFFFFFu, 0xFFFFFFFFll, 0xFFFFFFFFull },
        { "int64 low bits", Variant(std::int64_t(0x123456789ll)), 0x23456789, 0x23456789u, 0x123456789ll,
            0x123456789ull },
        { "colour", Variant(rgba(1, 2, 3, 0x80)), std::int32_t(0x80010203u), 0x80010203u, 0x80010203ll,
            0x80010203ull },
        { "hex", Variant::fromHex32(0xFFFFFFFEu), -2, 0xFFFFFFFEu, 0xFFFFFFFEll, 0xFFFFFFFEull },
        { "double truncates", Variant(3.9), 3, 3, 3, 3 },
        { "negative double", Variant(-3.9), -3, 0xFFFFFFFDu, -3, 0xFFFFFFFFFFFFFFFDull },
        { "double beyond int32", Variant(1e10), std::numeric_limits<std::int32_t>::min(), 1410065408u,
            10000000000ll, 10000000000ull },
        { "nan", Variant(nan), std::numeric_limits<std::int32_t>::min(), 0,
            std::numeric_limits<std::int64_t>::min(), 0x8000000000000000ull },
        { "double 1e19", Variant(1e19), std::numeric_limits<std::int32_t>::min(), 0,
            std::numeric_limits<std::int64_t>::min(), 10000000000000000000ull },
        { "hex text", Variant("0x1F"), 31, 31, 31, 31 },
        { "dollar text", Variant("$1F"), 31, 31, 31, 31 },
        { "binary text", Variant("b11111"), 31, 31, 31, 31 },
        { "decimal text", Variant("31"), 31, 31, 31, 31 },
        { "bytes text", bytesOf("0x10"), 16, 16, 16, 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No flag is passed, so an unreadable text would throw here instead of turning into a
        // quiet 0.
        EXPECT_EQ(c.value.toInt(), c.asInt);
        EXPECT_EQ(c.value.toUInt(), c.asUInt);
        EXPECT_EQ(c.value.toInt64(), c.asInt64);
        EXPECT_EQ(c.value.toUInt64(), c.asUInt64);
    }
}

// Failure has two forms. Without a flag, unreadable text throws BadStringConversion; with one, the
// reader returns zero and sets the flag to false.
TEST(Variant, ReadersReportFailure)
{
    try {
        Variant("abc").toInt();
        FAIL() << "no exception";
    } catch (const BadStringConversion& e) {
        // The message names base 0 and an empty text rather than "abc", because no number prefix
        // was recognised. Callers see this exact wording.
        EXPECT_EQ(text(e.message()), "Unknown base (0) for conversion of \"\"");
    }
    bool ok = true;
    EXPECT_EQ(Variant("abc").toInt(&ok), 0);
    EXPECT_FALSE(ok);

    // Kinds without a number: ok false; Map and List leave ok as it was.
    ok = true;
    // The address of the flag merely serves as a non-null pointer; even then a pointer does not
    // convert to a number.
    EXPECT_EQ(Variant::fromPointer(&ok).toInt(&ok), 0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(Variant::fromMap({}).toInt(&ok), 0);
    EXPECT_TRUE(ok);
    // Preset to false here and to true for the map above, so that the two calls show the flag
    // being left alone in either state.
    ok = false;
    EXPECT_EQ(Variant::fromList({}).toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(Variant::null().toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);

    try {
        Variant("x").toDouble();
        FAIL() << "no exception";
    } catch (const BadStringConversion& e) {
        // Once a reader expects a real, the message quotes the offending text and the target type,
        // unlike the integer message above.
        EXPECT_EQ(text(e.message()), "Converting: \"x\" to type: double");
    }
    EXPECT_THROW(Variant("maybe").toBool(), BadStringConversion);
    EXPECT_THROW(Variant("zz").toInt64(), BadStringConversion);
}

// A number is true when it differs from zero, which makes NaN true as well. Text is true for a
// word such as "Yes" or for a non-zero number. The largest uint64 has no exact double, so both
// sides round to 2 to the power of 64.
TEST(Variant, BoolAndRealReaders)
{
    struct Case
    {
        const char* name;
        Variant value;
        bool asBool;
        double asDouble;
    } cases[] = {
        { "zero int", Variant(std::int32_t(0)), false, 0.0 },
        { "int64", Variant(std::int64_t(-2)), true, -2.0 },
        { "uint64 max", Variant(std::numeric_limits<std::uint64_t>::max()), true, 18446744073709551615.0 },
        { "nan is true", Variant(std::nan("")), true, std::nan("") },
        { "float", Variant(0.5f), true, 0.5 },
        { "yes", Variant("Yes"), true, 0.0 },
        { "text 17", Variant("17"), true, 17.0 },
        { "text real", Variant(" 2.5"), true, 2.5 },
        { "bytes real", bytesOf("1.25"), true, 1.25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_EQ(c.value.toBool(&ok), c.asBool);
        EXPECT_TRUE(ok);
        ok = false;
        // Passing the flag keeps the row "yes", which holds no number, from throwing.
        const double d = c.value.toDouble(&ok);
        // NaN is unequal to itself, so EXPECT_EQ could not accept even a correct result.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(d));
        } else if (std::string(c.name) != "yes") {
            EXPECT_EQ(d, c.asDouble);
        }
    }
    // 2.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(Variant("2.5").toFloat(), 2.5f);
    EXPECT_EQ(Variant(std::int32_t(3)).toFloat(), 3.0f);
    EXPECT_THROW(Variant("x").toFloat(), BadStringConversion);
}

// Text needs the leading hash; without it the result is the all-zero colour and nothing is thrown.
// Digits fill the packed value from its low end, so "#FF" is blue 255 with everything else 0.
// Numbers unpack in the same order: 0x01020304 is alpha 1, red 2, green 3, blue 4.
TEST(Variant, Colours)
{
    struct Case
    {
        const char* name;
        Variant value;
        ColourRgba<unsigned char> colour;
    } cases[] = {
        { "text with alpha", Variant("#80FF0000"), rgba(255, 0, 0, 128) },
        { "short text", Variant("#FF"), rgba(0, 0, 255, 0) },
        { "text without hash", Variant("80FF0000"), rgba(0, 0, 0, 0) },
        { "colour", Variant(rgba(10, 20, 30, 40)), rgba(10, 20, 30, 40) },
        { "number", Variant(std::uint32_t(0x01020304)), rgba(2, 3, 4, 1) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toColour(), c.colour);
    }
}

// Follows the same narrowing as the unsigned reader: 9.9 is cut to 9, and -5 becomes 2 to the
// power of 32 minus 5, which is 0xFFFFFFFB.
TEST(Variant, Hex32Reader)
{
    EXPECT_EQ(Variant::fromHex32(0xABCDu).toHex32(), 0xABCDu);
    EXPECT_EQ(Variant(std::uint32_t(7)).toHex32(), 7u);
    EXPECT_EQ(Variant(9.9).toHex32(), 9u);
    EXPECT_EQ(Variant("0x20").toHex32(), 32u);
    EXPECT_EQ(Variant(std::int32_t(-5)).toHex32(), 0xFFFFFFFBu);
}

// Mixed integers compare by their 64-bit patterns after widening. An int64 of -1 and the largest
// uint64 share all 64 bits and are equal, but an int32 of -1 widens to sixteen F digits while the
// uint32 maximum widens to only eight, so those differ. Numbers also equal their text forms, and
// containers compare their elements by these same rules.
TEST(Variant, Equality)
{
    const double nan = std::nan("");
    VariantMap m1 { { "a", Variant(1) }, { "b", Variant("x") } };
    // The same number under another integer type, so the maps are equal only if their values are
    // compared as Variants and not by type first. The third map changes one key and keeps the
    // values.
    VariantMap m2 { { "a", Variant(std::uint64_t(1)) }, { "b", Variant("x") } };
    VariantMap m3 { { "a", Variant(1) }, { "c", Variant("x") } };
    struct Case
    {
        const char* name;
        Variant a;
        Variant b;
        bool equal;
    } cases[] = {
        { "int64 -1 and uint64 max", Variant(std::int64_t(-1)),
            Variant(std::numeric_limits<std::uint64_t>::max()), true },
        { "int32 -1 and uint32 max", Variant(std::int32_t(-1)), Variant(std::uint32_t(0xFFFFFFFFu)), false },
        { "int32 -1 and int64 -1", Variant(std::int32_t(-1)), Variant(std::int64_t(-1)), true },
        { "bool and int", Variant(true), Variant(std::int32_t(1)), true },
        { "double and int64", Variant(1.0), Variant(std::int64_t(1)), true },
        { "float and double", Variant(0.5f), Variant(0.5), true },
        { "nan", Variant(nan), Variant(nan), false },
        { "uint32 and text", Variant(std::uint32_t(5)), Variant("5"), true },
        { "hex and text", Variant::fromHex32(31), Variant("0x1F"), true },
        { "strings", Variant("abc"), Variant(L"abc"), true },
        { "different strings", Variant("abc"), Variant("abd"), false },
        { "colours", Variant(rgba(1, 2, 3, 4)), Variant(rgba(1, 2, 3, 4)), true },
        { "colours differing in alpha", Variant(rgba(1, 2, 3, 4)), Variant(rgba(1, 2, 3, 5)), false },
        { "bytes", bytesOf("ab"), bytesOf("ab"), true },
        { "maps", Variant::fromMap(m1), Variant::fromMap(m2), true },
        { "maps with other keys", Variant::fromMap(m1), Variant::fromMap(m3), false },
        { "lists", Variant::fromList({ Variant(1), Variant("a") }),
            Variant::fromList({ Variant(1.0), Variant("a") }), true },
        { "lists of other size", Variant::fromList({ Variant(1) }), Variant::fromList({}), false },
        { "null", Variant::null(), Variant::null(), true },
        { "null and invalid", Variant::null(), Variant(), false },
        { "invalid", Variant(), Variant(), false },
        { "pointer", Variant::fromPointer(&nan), Variant::fromPointer(&nan), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Checked in both directions, because a mixed pair presents a different type on the left
        // each time.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

// Two addresses in order, for the pointers' ordering.
const char kAddresses[2] = {};

// Order and equality do not coincide. An int64 of -1 equals the largest uint64 yet sorts before
// it, and colours that differ only in alpha compare as 0 although they are unequal. A number
// against a string is ordered by text, so "10" comes before 9. A NaN compared with a number gives
// 1. A byte string sorts after its own prefix, but a map that is a prefix of another counts as the
// greater one.
TEST(Variant, Ordering)
{
    const auto u64max = std::numeric_limits<std::uint64_t>::max();
    struct Case
    {
        const char* name;
        Variant a;
        Variant b;
        int result;
    } cases[] = {
        { "int32", Variant(std::int32_t(-5)), Variant(std::int32_t(3)), -1 },
        { "int32 and uint64", Variant(std::int32_t(-5)), Variant(std::uint64_t(3)), -1 },
        { "uint64 max after int64 max", Variant(u64max), Variant(std::numeric_limits<std::int64_t>::max()),
            1 },
        { "int64 -1 before uint64 max", Variant(std::int64_t(-1)), Variant(u64max), -1 },
        { "bool and int", Variant(true), Variant(std::int32_t(1)), 0 },
        { "doubles", Variant(1.5), Variant(std::int32_t(2)), -1 },
        { "equal doubles", Variant(1.5), Variant(1.5), 0 },
        { "a float and an equal double", Variant(0.25f), Variant(0.25), 0 },
        { "pointers by address", Variant::fromPointer(kAddresses), Variant::fromPointer(kAddresses + 1), -1 },
        { "equal pointers", Variant::fromPointer(kAddresses), Variant::fromPointer(kAddresses), 0 },
        { "a null pointer after null", Variant::fromPointer(nullptr), Variant::null(), 1 },
        { "nan", Variant(std::nan("")), Variant(1.0), 1 },
        { "strings", Variant("abc"), Variant("abd"), -1 },
        { "prefix first", Variant("ab"), Variant("abc"), -1 },
        { "utf-16 order", Variant(L"\U0001F600"), Variant(L"\uFF00"), -1 },
        { "colour blue weighs most", Variant(rgba(255, 0, 0, 0)), Variant(rgba(0, 0, 1, 0)), -1 },
        { "colour alpha ignored", Variant(rgba(1, 2, 3, 0)), Variant(rgba(1, 2, 3, 255)), 0 },
        { "null first", Variant::null(), Variant("a"), -1 },
        { "null equal", Variant::null(), Variant::null(), 0 },
        { "null last", Variant(std::int32_t(1)), Variant::null(), 1 },
        { "bytes", bytesOf("ab"), bytesOf("b"), -1 },
        { "bytes prefix", bytesOf("ab"), bytesOf("a"), 1 },
        { "maps by key", Variant::fromMap({ { "a", Variant(1) } }), Variant::fromMap({ { "b", Variant(0) } }),
            -1 },
        { "maps by value", Variant::fromMap({ { "a", Variant(2) } }),
            Variant::fromMap({ { "a", Variant(1) } }), 1 },
        { "map prefix counts as greater", Variant::fromMap({ { "a", Variant(1) } }),
            Variant::fromMap({ { "a", Variant(1) }, { "b", Variant(1) } }), 1 },
        { "lists", Variant::fromList({ Variant(1), Variant(2) }),
            Variant::fromList({ Variant(1), Variant(3) }), -1 },
        { "equal lists", Variant::fromList({ Variant(1) }), Variant::fromList({ Variant(1) }), 0 },
        { "hex", Variant::fromHex32(0x80000000u), Variant::fromHex32(1), 1 },
        { "text forms", Variant("10"), Variant(std::int32_t(9)), -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is exactly -1, 0 or 1, not just a value of the right sign.
        EXPECT_EQ(c.a.compare(c.b), c.result);
        // The operator must agree with compare, or containers sorted with one would disagree with
        // code using the other.
        EXPECT_EQ(c.a < c.b, c.result < 0);
    }
}

// Bytes and strings have no common order in either direction, nor has an invalid value with a
// number or a string. The last row fails for another reason: a list compared with a string needs a
// text form, and a pointer inside the list prevents one.
TEST(Variant, OrderingRaisesForUnorderablePairs)
{
    struct Case
    {
        const char* name;
        Variant a;
        Variant b;
    } cases[] = {
        { "bytes and string", bytesOf("a"), Variant("a") },
        { "string and bytes", Variant("a"), bytesOf("a") },
        { "invalid and int", Variant(), Variant(1) },
        { "invalid and string", Variant(), Variant("0") },
        { "map and list with pointer", Variant::fromList({ Variant::fromPointer(nullptr) }), Variant("x") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.a.compare(c.b);
            // ADD_FAILURE records the miss and lets the loop go on to the remaining rows, whereas
            // FAIL would leave the test.
            ADD_FAILURE() << "no exception";
        } catch (const ComparisonException& e) {
            EXPECT_EQ(text(e.message()), "Invalid types for comparison");
        }
    }
}

TEST(Variant, MapsKeepUtf16OrderAndNullEntries)
{
    VariantMap map;
    map[L"\uFF00"] = Variant(1);
    map[L"\U0001F600"] = Variant(2);
    map[L"b"] = Variant(3);
    // The subscript inserts a missing key with a Null value, unlike a default-constructed Variant,
    // which is Invalid.
    Variant& fresh = map[L"a"];
    EXPECT_EQ(fresh.type(), T::Null);
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key.ToStdWstring());
    // U+1F600 comes before U+FF00 because its first UTF-16 unit is 0xD83D. Comparing whole code
    // points, as a plain wide string does where wchar_t has 32 bits, would put it last.
    EXPECT_EQ(keys, (std::vector<std::wstring> { L"a", L"b", L"\U0001F600", L"\uFF00" }));
}

// The copy is changed at two levels, inside the nested list and in the map itself, because a copy
// that shared only the inner containers would pass a check of the outer one.
TEST(Variant, CopiesAreDeep)
{
    Variant a = Variant::fromMap({ { "list", Variant::fromList({ Variant("x") }) } });
    Variant b = a;
    (*b.map())["list"].list()->push_back(Variant(2));
    (*b.map())["new"] = Variant(true);
    EXPECT_EQ(a.map()->size(), 1u);
    EXPECT_EQ(a.map()->at("list").list()->size(), 1u);
    // Self-assignment must keep the contents; an assignment that released its own map before
    // copying would lose it.
    a = a;
    EXPECT_EQ(a.map()->size(), 1u);
    Variant c = std::move(b);
    // A moved-from Variant is specified to be Invalid, so it can be tested and used again.
    EXPECT_EQ(b.type(), T::Invalid);
    EXPECT_EQ(c.map()->size(), 2u);
    // Two ways of emptying a value: setNull leaves Null, which still counts as valid, and reset
    // returns it to the Invalid state.
    c.setNull();
    EXPECT_TRUE(c.isNull());
    c.reset();
    EXPECT_FALSE(c.isValid());
}

TEST(VariantJson, Forms)
{
    struct Case
    {
        const char* name;
        Variant value;
        bool ok;
        std::string json;
    } cases[] = {
        { "null", Variant::null(), true, "null" },
        { "invalid", Variant(), true, "null" },
        { "bool", Variant(false), true, "false" },
        { "int32", Variant(std::int32_t(-3)), true, "-3" },
        { "uint32", Variant(std::uint32_t(3)), true, "3" },
        { "int64 quoted", Variant(std::int64_t(-3)), true, "\"-3\"" },
        { "uint64 quoted", Variant(std::uint64_t(7)), true, "\"7\"" },
        { "double", Variant(1.5), true, "1.5" },
        { "whole double", Variant(2.0), true, "2" },
        { "nan as null", Variant(std::nan("")), true, "null" },
        { "infinity as null", Variant(std::numeric_limits<float>::infinity()), true, "null" },
        { "colour quoted", Variant(rgba(255, 0, 0, 128)), true, "\"#80FF0000\"" },
        { "hex unquoted", Variant::fromHex32(26), true, "0x1A" },
        { "string escaped", Variant(L"x\"y\\\t\n\r\x01\u00e9\U0001F600\x7f"), true,
            "\"x\\\"y\\\\\\t\\n\\r\\u0001\\u00E9\\uD83D\\uDE00\x7f\"" },
        { "bytes", bytesOf("a\"b"), true, "\"a\\\"b\"" },
        { "map", Variant::fromMap({ { "b", Variant(std::int32_t(1)) }, { "a", Variant("x\"y") } }), true,
            "{\"a\":\"x\\\"y\",\"b\":1}" },
        { "list", Variant::fromList({ Variant::null(), Variant::fromList({}) }), true, "[null,[]]" },
        { "pointer", Variant::fromPointer(nullptr), false, "" },
        { "map with pointer",
            Variant::fromMap({ { "p", Variant::fromPointer(nullptr) }, { "a", Variant(1) } }), false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.ok;
        EXPECT_EQ(text(c.value.toJson(&ok)), c.json);
        EXPECT_EQ(ok, c.ok);
    }
}

// The spelling of a number decides its type. A point or an exponent gives Double; a negative
// integer gives Int32 if it fits and Int64 otherwise; a non-negative one gives UInt64, however
// small.
TEST(VariantJson, ReadsKindsByNumberForm)
{
    bool ok = false;
    VariantMap m
        = Variant::mapFromJson("{\"n\":-3,\"m\":3,\"d\":1.5,\"h\":0x1A,\"big\":-3000000000,"
                               "\"e\":2.5E3,\"s\":\"t\",\"t\":true,\"z\":null,\"l\":[1,[2],{\"k\":\"v\"}]}",
            &ok);
    EXPECT_TRUE(ok);
    struct Case
    {
        const char* key;
        T type;
        std::string text;
    } cases[] = {
        { "n", T::Int32, "-3" },
        { "m", T::UInt64, "3" },
        { "d", T::Double, "1.5" },
        { "h", T::UInt64, "26" },
        { "big", T::Int64, "-3000000000" },
        { "e", T::Double, "2500" },
        { "s", T::String, "t" },
        { "t", T::Bool, "1" },
        { "z", T::Null, "" },
        { "l", T::List, "[\"1\",[\"2\"],{\"k\":\"v\"}]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Variant& v = m[c.key];
        EXPECT_EQ(v.type(), c.type);
        EXPECT_EQ(text(v.toString()), c.text);
    }
}

// A number that does not fit its type costs only itself: ok stays true because the object was
// readable, complete turns false, and the neighbours survive. For 1.8e308 the key x is missing,
// the list keeps its leading 1, and a and z are intact. A value too small for a double is not a
// failure and reads as 0.
TEST(VariantJson, NumbersAreReadWholeOrLeftOut)
{
    // Each number stands between two other members; an unreadable one is left out with its key.
    struct Case
    {
        const char* name;
        std::string number;
        bool read;
        T type;
        std::string text;
    };
    // The text has 2 + 60 + 5 = 67 characters. Its value is 0.12 times 10 to the power of 70 - 60,
    // that is 1200000000, so losing the exponent at the end would leave a number near zero.
    const std::string longFraction = "0." + std::string(60, '0') + "12e70"; // over 63 characters
    const Case cases[] = {
        { "exponent without fraction", "1e-07", true, T::Double, "1e-07" },
        { "huge with plus sign", "1e+20", true, T::Double, "1e+20" },
        { "long text keeps its exponent", longFraction, true, T::Double, "1200000000" },
        { "hexadecimal with the digit E is a Double", "0x1E", true, T::Double, "30" },
        { "negative hexadecimal", "-0x10", true, T::Int32, "-16" },
        { "smallest signed 64-bit", "-9223372036854775808", true, T::Int64, "-9223372036854775808" },
        { "smallest signed 32-bit", "-2147483648", true, T::Int32, "-2147483648" },
        { "one below the signed 32-bit range", "-2147483649", true, T::Int64, "-2147483649" },
        { "minus zero", "-0", true, T::Int32, "0" },
        { "largest unsigned 64-bit", "18446744073709551615", true, T::UInt64, "18446744073709551615" },
        { "below the smallest subnormal is zero", "1e-400", true, T::Double, "0" },
        { "beyond the range of a double", "1.8e308", false, T::Null, "" },
        { "below the negative range", "-1.8e308", false, T::Null, "" },
        { "unsigned beyond 64 bits", "18446744073709551616", false, T::Null, "" },
        { "signed beyond 64 bits", "-9223372036854775809", false, T::Null, "" },
        { "hexadecimal beyond 64 bits", "0x10000000000000000", false, T::Null, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        bool complete = !c.read;
        // The number is placed both as a member and as a list element, so that both ways of
        // leaving it out are covered.
        VariantMap m = Variant::mapFromJson(
            String("{\"a\":true,\"x\":") + String(c.number) + ",\"l\":[1," + String(c.number) + "],\"z\":\"end\"}",
            &ok, &complete);
        EXPECT_TRUE(ok);
        EXPECT_EQ(complete, c.read);
        EXPECT_TRUE(m["a"].toBool());
        EXPECT_EQ(text(m["z"].toString()), "end");
        // Must stop here on a wrong type, since list() would return null and the next line
        // dereferences it.
        ASSERT_EQ(m["l"].type(), T::List);
        const VariantList& list = *m["l"].list();
        if (c.read) {
            // Counted before the subscript below, which would itself insert a missing key as Null.
            ASSERT_EQ(m.count("x"), 1u);
            EXPECT_EQ(m["x"].type(), c.type);
            EXPECT_EQ(text(m["x"].toString()), c.text);
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(text(list[1].toString()), c.text);
        } else {
            // The key is absent altogether; a Null under it would mean something else, namely that
            // the text said null.
            EXPECT_EQ(m.count("x"), 0u);
            ASSERT_EQ(list.size(), 1u);
        }
    }
}

// This flag asks for more than ok does: the object cut off after its second key still counts as
// readable for ok, but not as complete. Text after the closing brace also rules completeness out,
// even though the object itself is whole.
TEST(VariantJson, CompleteOnlyForAWholeWellFormedObject)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool complete;
    };
    const Case cases[] = {
        { "object", "{\"a\":1,\"b\":[2.5e3,{\"c\":null}]}", true },
        { "empty object", "{}", true },
        { "cut off", "{\"a\":1,\"b\"", false },
        { "array at the top", "[1]", false },
        { "text after the object", "{} x", false },
        { "empty text", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool complete = !c.complete;
        // A null pointer for ok is allowed when only completeness is wanted.
        Variant::mapFromJson(c.text, nullptr, &complete);
        EXPECT_EQ(complete, c.complete);
    }
}

TEST(VariantJson, TopLevelAndBrokenText)
{
    bool ok = true;
    // Well-formed JSON, but the result is a map, so an array at the top is refused with an empty
    // map.
    EXPECT_TRUE(Variant::mapFromJson("[1,2]", &ok).empty());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(Variant::mapFromJson("", &ok).empty());
    EXPECT_FALSE(ok);

    // Cut off after the second key: the first entry stands and the second key holds Null.
    ok = false;
    VariantMap cut = Variant::mapFromJson("{\"a\":1,\"b\"", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut["a"].toInt(), 1);
    EXPECT_TRUE(cut["b"].isNull());

    // A later duplicate wins, whatever the kinds.
    VariantMap dup = Variant::mapFromJson("{\"a\":1,\"a\":2}");
    EXPECT_EQ(dup["a"].toInt(), 2);
    // The later value must replace the earlier one and not merge with it: [1,3] followed by [2]
    // has to give a single element, not three and not [2,3]. The other two texts replace a map and
    // a number with a list.
    for (const char* text : { "{\"a\":[1,3],\"a\":[2]}", "{\"a\":{\"b\":1},\"a\":[2]}", "{\"a\":7,\"a\":[2]}" }) {
        SCOPED_TRACE(text);
        VariantMap lists = Variant::mapFromJson(text);
        ASSERT_NE(lists["a"].list(), nullptr);
        ASSERT_EQ(lists["a"].list()->size(), 1u);
        EXPECT_EQ(lists["a"].list()->front().toInt(), 2);
    }
    VariantMap maps = Variant::mapFromJson("{\"a\":[1],\"a\":{\"c\":2}}");
    ASSERT_NE(maps["a"].map(), nullptr);
    EXPECT_EQ(maps["a"].map()->size(), 1u);
}

// Whatever a text gives, written and read again, reads back whole, with the same values, and a second
// writing gives the same text (the fuzz target's rule; its finding among the cases).
TEST(VariantJson, WhatWasReadWritesATextThatReadsBackWhole)
{
    // nested(2) gives [[1]]. Within the outer object and list, nested(62) makes 64 levels in all
    // and nested(70) makes 72.
    const auto nested = [](int levels) { return std::string(std::size_t(levels), '[') + "1" + std::string(std::size_t(levels), ']'); };
    // objects(2) gives {"a":{"a":1}}; the whole text is its own top-level object.
    const auto objects = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "{\"a\":";
        return text + "1" + std::string(std::size_t(levels), '}');
    };
    // Opened in binary mode so that the stored bytes reach the reader without newline translation.
    std::ifstream finding(std::string(QOR_SHARED_TESTDATA) + "/fuzz-findings/variant_json_roundtrip.json", std::ios::binary);
    const std::string found((std::istreambuf_iterator<char>(finding)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the text empty, and an empty text reads as an empty map,
    // which would satisfy the rule below without testing the finding.
    ASSERT_FALSE(found.empty());
    // The rows with raw NUL characters pass the length 12 explicitly, because a string built from
    // the bare literal would end at the first NUL.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        { "the fuzz finding", found },
        { "arrays nested as deep as the reader goes", "{\"list\":[1," + nested(62) + "]}" },
        { "arrays nested deeper than the reader goes", "{\"list\":[1," + nested(70) + "]}" },
        { "objects nested deeper than the reader goes", objects(70) },
        { "a key given twice, a list each time", "{\"list\":[1,[2]],\"list\":[3," + nested(62) + "]}" },
        { "a key with NUL characters", std::string("{\"h\0\0\0\":\"A\"}", 12) },
        { "a text with NUL characters", std::string("{\"h\":\"A\0B\"}", 12) },
        { "an escaped NUL in a key", "{\"h\\u0000x\":1}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No flags are requested, as this first reading may drop parts of the text, such as levels
        // nested too deep. The rule covers only what was actually read.
        const VariantMap read = Variant::mapFromJson(String::fromUtf8(c.text.data(), c.text.size()));
        bool written = false;
        const String json = Variant::mapToJson(read, &written);
        ASSERT_TRUE(written);
        bool ok = false;
        bool complete = false;
        const VariantMap back = Variant::mapFromJson(json, &ok, &complete);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(complete) << toUtf8(json);
        EXPECT_EQ(back.size(), read.size()) << toUtf8(json);
        // Types may change on the way: a UInt64 is written in quotes and returns as a String. The
        // comparison still holds because a number equals its own text.
        EXPECT_TRUE(Variant::fromMap(back) == Variant::fromMap(read)) << toUtf8(json);
        // The text has to be stable after one pass even where the types were not.
        EXPECT_EQ(Variant::mapToJson(back), json);
    }
}

// The samples cover the characters with short escapes, control characters, a surrogate pair, the
// highest 16-bit unit, an empty string and a string that itself looks like JSON.
TEST(VariantJson, StringsRoundTrip)
{
    const wchar_t* samples[] = { L"plain", L"x\"y", L"back\\slash", L"tab\tnl\ncr\r", L"\x01\x1f\x7f",
        L"\u00e9t\u00e9", L"\U0001F600", L"\uFFFF\u0800", L"", L"{\"json\":[1]}" };
    VariantMap map;
    int i = 0;
    for (const wchar_t* s : samples)
        map[String::number(i++)] = Variant(s);
    bool ok = false;
    const String json = Variant::mapToJson(map, &ok);
    ASSERT_TRUE(ok);
    // The cast to unsigned matters where wchar_t is signed: a negative value would otherwise pass
    // as less than 128.
    for (wchar_t c : json.ToStdWstring())
        ASSERT_LT(static_cast<unsigned>(c), 128u) << "JSON text must be ASCII";
    VariantMap back = Variant::mapFromJson(json, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(Variant::fromMap(back) == Variant::fromMap(map));
    // Restarts the numbering, so each sample is looked up under the key it was stored with.
    i = 0;
    for (const wchar_t* s : samples) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[String::number(i++)].toString().ToStdWstring(), std::wstring(s));
    }
}

// The writer would escape these characters, so texts from elsewhere are what bring them in raw.
// They must be read in keys as well as in values.
TEST(VariantJson, RawNonAsciiTextReadsBack)
{
    VariantMap m = Variant::mapFromJson(L"{\"k\u00e9\":\"\u00e9\u20ac\"}");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.begin()->first.ToStdWstring(), L"k\u00e9");
    EXPECT_EQ(m.begin()->second.toString().ToStdWstring(), L"\u00e9\u20ac");
}

// JSON does not carry the type, so each value comes back as the kind its spelling suggests, and it
// is the matching reader that recovers the value. An int64 of -9 is written as "-9", returns as a
// String, and toInt64 parses it again; a colour returns as text that toColour understands.
TEST(VariantJson, KindsAfterARoundTrip)
{
    VariantMap map { { "u32", Variant(std::uint32_t(5)) }, { "i64", Variant(std::int64_t(-9)) },
        { "colour", Variant(rgba(1, 2, 3, 4)) }, { "hex", Variant::fromHex32(16) }, { "f", Variant(0.25f) } };
    VariantMap back = Variant::mapFromJson(Variant::mapToJson(map));
    EXPECT_EQ(back["u32"].type(), T::UInt64);
    EXPECT_EQ(back["u32"].toInt(), 5);
    EXPECT_EQ(back["i64"].type(), T::String);
    EXPECT_EQ(back["i64"].toInt64(), -9);
    EXPECT_EQ(back["colour"].type(), T::String);
    EXPECT_EQ(back["colour"].toColour(), rgba(1, 2, 3, 4));
    EXPECT_EQ(back["hex"].type(), T::UInt64);
    EXPECT_EQ(back["hex"].toUInt(), 16u);
    EXPECT_EQ(back["f"].type(), T::Double);
    // Exact equality works because 0.25 is a power of two and survives both float and decimal text
    // unchanged.
    EXPECT_EQ(back["f"].toDouble(), 0.25);
}

// Texts held as a String or as bytes read with base detection: binary and hexadecimal prefixes, a
// leading zero is decimal, and texts without a known prefix name base 0.
TEST(Variant, TextToInt64DetectsTheBase)
{
    // A leading zero does not mean octal, so "017" is 17 and not 15. A trailing space is accepted,
    // while the table of failures shows that a leading one is not. Empty text reads as 0 without
    // an exception.
    const struct
    {
        const char* text;
        std::int64_t value;
    } good[] = {
        { "b101", 5 }, { "0b101", 5 }, { "0b101 ", 5 }, { "$ff", 255 }, { "0xFF", 255 }, { "-12", -12 },
        { "017", 17 }, { "0x10", 16 }, { "", 0 },
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Variant(c.text).toInt64(), c.value);
        EXPECT_EQ(bytesOf(c.text).toInt64(), c.value);
    }
    // The message shows how far parsing got. Without a known prefix it names base 0 and an empty
    // text. With one, it quotes what follows the prefix: "b102" is taken as binary and fails on
    // the digit 2, so "102" is reported.
    const struct
    {
        const char* text;
        const char* message;
    } bad[] = {
        { "+5", "Unknown base (0) for conversion of \"\"" },
        { " 5", "Unknown base (0) for conversion of \"\"" },
        { "abc", "Unknown base (0) for conversion of \"\"" },
        { "b102", "Converting: \"102\" to type: __int64" },
        { "0x", "Converting: \"\" to type: __int64" },
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        for (const Variant& v : { Variant(c.text), bytesOf(c.text) }) {
            try {
                v.toInt64();
                ADD_FAILURE() << "no exception";
            } catch (const BadStringConversion& e) {
                EXPECT_EQ(text(e.message()), c.message);
            }
        }
    }
}

// Each accessor answers only for its own type; copies of owned values are values of their own.
TEST(Variant, AccessorsAnswerOnlyForTheirType)
{
    // Gives the Pointer value a non-null address; a null one could not be told apart from the null
    // that pointer() returns for other types.
    int target = 0;
    VariantList list;
    list.push_back(Variant(std::int32_t(1)));
    VariantMap map;
    map[String("k")] = Variant(String("v"));
    // The checks after the loop pick values by position, 0 for the text, 1 for the bytes, 2 for
    // the pointer and 4 for the list, so new entries belong at the end.
    const Variant values[] = { Variant(String("text")), Variant::fromBytes({ 1, 2 }), Variant::fromPointer(&target),
        Variant::fromMap(map), Variant::fromList(list), Variant(std::int32_t(5)), Variant::fromHex32(7),
        Variant::null(), Variant() };
    for (const Variant& v : values) {
        SCOPED_TRACE(static_cast<int>(v.type()));
        EXPECT_EQ(v.string() != nullptr, v.type() == T::String);
        EXPECT_EQ(v.bytes() != nullptr, v.type() == T::Bytes);
        EXPECT_EQ(v.pointer() != nullptr, v.type() == T::Pointer);
        EXPECT_EQ(v.map() != nullptr, v.type() == T::Map);
        EXPECT_EQ(v.list() != nullptr, v.type() == T::List);
        // None of these values was built from a VariantObject, so the answer is null throughout.
        EXPECT_EQ(v.object(), nullptr);
        Variant copy(v);
        EXPECT_EQ(copy.type(), v.type());
        // Equal addresses would mean that the copy shares storage with its source, and a change to
        // one would then show in the other.
        if (v.string())
            EXPECT_NE(copy.string(), v.string()) << "a text of its own";
        if (v.bytes())
            EXPECT_NE(copy.bytes(), v.bytes());
        if (v.list())
            EXPECT_NE(copy.list(), v.list());
        if (v.map())
            EXPECT_NE(copy.map(), v.map());
    }
    EXPECT_EQ(values[2].pointer(), &target);
    EXPECT_EQ(*values[0].string(), String("text"));
    EXPECT_EQ(*values[1].bytes(), (VariantBytes { 1, 2 }));

    // Repeats the ownership check by changing the copy, which also shows that a copy of a const
    // element is itself modifiable.
    Variant copied(values[4]);
    copied.list()->push_back(Variant(std::int32_t(2)));
    EXPECT_EQ(values[4].list()->size(), 1u) << "the copy's list is its own";
    EXPECT_EQ(copied.list()->size(), 2u);
}

// Texts read as reals: one optional sign, then a digit or a point; leading white space is skipped.
TEST(Variant, TextToDoubleTakesOneSign)
{
    const struct
    {
        const char* text;
        double value;
    } good[] = {
        { "2.5", 2.5 }, { "+2.5", 2.5 }, { "-2.5", -2.5 }, { "  -0.125", -0.125 }, { ".5", 0.5 }, { "-.5", -0.5 },
        { "1e3", 1000.0 }, { "+7", 7.0 },
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        // Strings and bytes must follow the same rules, so each text is read in both forms.
        for (const Variant& v : { Variant(c.text), bytesOf(c.text) }) {
            bool ok = false;
            EXPECT_EQ(v.toDouble(&ok), c.value);
            EXPECT_TRUE(ok);
        }
    }
    bool ok = false;
    // -0.0 compares equal to 0.0, so only the sign bit can show that the sign was kept.
    EXPECT_TRUE(std::signbit(Variant("-0").toDouble(&ok)));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(std::signbit(Variant("+0").toDouble(&ok)));
    EXPECT_TRUE(ok);

    // These fail for a sign without digits, a second sign, a space after the sign, an exponent
    // without digits before it, or a leading letter. "inf" matters in particular, since the C
    // library's strtod would accept it.
    for (const char* bad : { "-", "+", "+-1", "--1", "-+1", "e5", "- 1", "inf", "x1" }) {
        SCOPED_TRACE(bad);
        ok = true;
        EXPECT_EQ(Variant(bad).toDouble(&ok), 0.0);
        EXPECT_FALSE(ok);
        EXPECT_THROW(Variant(bad).toDouble(), BadStringConversion);
    }
}
