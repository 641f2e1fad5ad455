// The reciprocal value-to-raw routines behind a user scalar: raw = factor / scalar(value) - offset
// in the numbers' own arithmetic, rounding, the unsigned floor, clamping and sign extension, and
// which routine a com type chooses.
#include <gtest/gtest.h>

#include "ecu_fixtures.h"
#include "memory_calibration.h"
#include "trelliq/ecu/qin.h"
#include "trelliq/ecu/user_scalar.h"

namespace {

using namespace vorkcom;
using namespace ecutest;

Number u32(std::uint64_t v)
{
    return Number::fromUnsigned(v, Number::U32);
}

struct Field
{
    std::uint32_t width = 2;
    bool isSigned = false;
    bool floating = false;
};

/// A Qin with one reciprocal option behind an active user scalar (scale and shift given).
struct Bench
{
    Qin qin;
    MemoryCalibration calibration { &qin };
    Option* item = nullptr;

    Bench(const Field& field, const Number& gain, const Number& offset, const Number& scale,
        const Number& shift)
    {
        auto scalar = std::make_unique<UserScalar>(nullptr, "user");
        scalar->setScale(scale);
        scalar->setShift(shift);
        scalar->setActive();
        qin.addUserScalar(std::move(scalar));
        auto option = located<Option>("x", 0x100, field.width, field.isSigned);
        option->setFloating(field.floating);
        option->setGain(gain);
        option->setOffset(offset);
        option->setReciprocal(true);
        option->setUserScalarIndex(0);
        item = &qin.addOption(std::move(option));
        qin.setCalibration(&calibration);
        item->prepareCodec(&calibration);
    }
};

TEST(ReciprocalToRaw, Values)
{
    const Field u16 { 2, false, false };
    const Field s8 { 1, true, false };
    const Field f64 { 8, false, true };
    struct Case
    {
        const char* name;
        Field field;
        Number gain;
        Number offset;
        Number scale; ///< the user scalar: value = (input - shift) / scale
        Number shift;
        Number input;
        std::string raw;
    };
    const Case cases[] = {
        { "1000 / 3.0 on an unsigned 16-bit field rounds to 333", u16, d(1000), u32(0), d(1), d(0), d(3.0),
            "2:333" },
        { "1000 / -4.0 is below zero and becomes 0", u16, d(1000), u32(0), d(1), d(0), d(-4.0), "2:0" },
        { "-3.5 on a signed 8-bit field rounds away from zero to -4", s8, d(7), s32(0), d(1), d(0), d(-2.0),
            "129:-4" },
        { "a double field is not rounded", f64, d(5), s32(0), d(1), d(0), d(2.0), "2.500000" },
        { "two unsigned 32-bit integers divide as integers before the offset", u16, u32(10), u32(1), u32(1),
            u32(0), u32(4), "2:1" },
        { "the user scalar runs first", u16, d(1000), u32(0), d(2), d(1), d(7.0), "2:333" },
        { "a scalar result of 0 gives the empty number", u16, d(1000), u32(0), d(1), d(0), d(0.0), "none" },
        { "-0.4 rounds to +0, which is kept", u16, d(-0.8), u32(0), d(1), d(0), d(2.0), "2:0" },
        { "a value above the field's range is clamped", s8, d(1000), s32(0), d(1), d(0), d(2.0), "129:127" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b(c.field, c.gain, c.offset, c.scale, c.shift);
        const ConversionRoutine::Function routine = selectReciprocalToRaw(*b.item);
        EXPECT_EQ(show(routine(*b.item, c.input, {}, &b.calibration)), c.raw);
        // the com type binds the same routine and converts through it
        b.item->bindConversionRoutines(&b.calibration);
        EXPECT_EQ(b.item->toRawRoutine().routine, routine);
        EXPECT_EQ(show(b.item->toRaw(c.input, {}, &b.calibration)), c.raw);
    }
}

TEST(ReciprocalToRaw, SignExtensionFromTheFieldsBits)
{
    Bench b({ 1, true, false }, d(7), s32(0), d(1), d(0));
    const Number raw = b.item->toRawReciprocalSigned(d(-2.0), {}, &b.calibration);
    EXPECT_EQ(raw.payload(), 0xFFFFFFFFFFFFFFFCull) << "-4 extended from bit 7 through all 64 bits";
    EXPECT_EQ(b.item->rawFieldLayout().valueMask, 0xFFu);
    EXPECT_EQ(b.item->rawFieldLayout().signBit, 0x80u);
}

TEST(ReciprocalToRaw, TheRoutineFollowsTheFieldType)
{
    const struct
    {
        const char* name;
        Field field;
        ConversionRoutine::Function (*expected)();
    } cases[] = {
        { "floating point", { 4, false, true },
            [] {
                Bench b({ 8, false, true }, d(1), s32(0), d(1), d(0));
                return selectReciprocalToRaw(*b.item);
            } },
        { "signed", { 2, true, false },
            [] {
                Bench b({ 4, true, false }, d(1), s32(0), d(1), d(0));
                return selectReciprocalToRaw(*b.item);
            } },
        { "unsigned", { 2, false, false },
            [] {
                Bench b({ 1, false, false }, d(1), s32(0), d(1), d(0));
                return selectReciprocalToRaw(*b.item);
            } },
    };
    std::vector<ConversionRoutine::Function> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b(c.field, d(1), s32(0), d(1), d(0));
        const ConversionRoutine::Function routine = selectReciprocalToRaw(*b.item);
        EXPECT_EQ(routine, c.expected()) << "the same kind of field gets the same routine";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), routine), 0) << "each kind has a routine of its own";
        seen.push_back(routine);
    }
    // a factor and an offset that are both floating-point take the double routine of the family
    Bench floating({ 2, false, false }, d(1000), d(0), d(1), d(0));
    floating.item->bindConversionRoutines(&floating.calibration);
    EXPECT_NE(floating.item->toRawRoutine().routine, selectReciprocalToRaw(*floating.item));
    EXPECT_EQ(show(floating.item->toRaw(d(3.0), {}, &floating.calibration)), "2:333");
}

} // namespace
