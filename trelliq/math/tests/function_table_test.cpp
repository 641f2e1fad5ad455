// The built-in function table: its 120 entries in order with their signatures, argument counts,
// attribute bits and help texts; the resolution of calls against the built-in model.
#include "math_test_support.h"

#include <cstdlib>
#include <set>
#include <thread>

#include "trelliq/math/math_functions.h"

namespace {

using namespace mathtest;

// One row of the expected table. Rows are matched with the built-in table by position, not by
// name, so a function inserted in the middle needs its row at the same place here; otherwise every
// later row is compared with the wrong entry.
struct Expected
{
    // The text up to the first '(' is also the expected name: "atan2(y, x)" stands for atan2 and
    // "layer(expr1) expr2" for layer. A signature therefore has to start with the name, directly
    // followed by the parenthesis.
    const wchar_t* signature;
    // -1 marks a list of any length, as for max, min, avg and avg_nonzero. For layer the count is
    // 1: only the expression in parentheses is counted, not the one that follows.
    std::int32_t argCount;
    // A sum of single bits: 13 is 8 + 4 + 1 and 18 is 16 + 2. The sum is compared as a whole, so
    // one bit added to or dropped from an entry fails its row.
    std::int32_t flags;
    // Compared character by character, including line breaks, double spaces and trailing blanks,
    // so a change of wording in the built-in table needs the same change here.
    const wchar_t* help;
};

// clang-format off
const Expected kTable[] = {
        { L"abs(x)", 1, 0,
            L"Returns the absolute value of 'x', |x|." },
        { L"sin(x)", 1, 0,
            L"Returns the sine of the angle 'x' radians." },
        { L"cos(x)", 1, 0,
            L"Returns the cosine of the angle 'x' radians." },
        { L"tan(x)", 1, 0,
            L"Returns the tangent of the angle 'x' radians." },
        { L"asin(x)", 1, 0,
            L"Returns the arc sine of 'x', expressed in radians." },
        { L"acos(x)", 1, 0,
            L"Returns the arc cosine of 'x', expressed in radians." },
        { L"atan(x)", 1, 0,
            L"Returns the arc tangent of 'x', expressed in radians." },
        { L"atan2(y, x)", 2, 0,
            L"Returns the arc tangent of 'y'/'x', expressed in radians." },
        { L"sinh(x)", 1, 0,
            L"Returns the hyperbolic sine of 'x'." },
        { L"cosh(x)", 1, 0,
            L"Returns the hyperbolic cosine of 'x'." },
        { L"tanh(x)", 1, 0,
            L"Returns the hyperbolic tangent of 'x'." },
        { L"asinh(x)", 1, 0,
            L"Returns the inverse hyperbolic sine of 'x'." },
        { L"acosh(x)", 1, 0,
            L"Returns the inverse hyperbolic cosine of 'x'." },
        { L"atanh(x)", 1, 0,
            L"Returns the inverse hyperbolic tangent of 'x'." },
        { L"pow(x, y)", 2, 0,
            L"Returns the value of 'x' raised to the power 'y'.\nEquivalent to 'x ** y'." },
        { L"exp(x)", 1, 0,
            L"Returns the value of the natural number, 'e' raised to the power 'x'." },
        { L"ln(x)", 1, 0,
            L"Returns the natural logarithm of 'x'." },
        { L"log(x)", 1, 0,
            L"Returns the common (base 10) logarithm of 'x'." },
        { L"log2(x)", 1, 0,
            L"Returns the binary (base 2) logarithm of the raw value of 'x'.  Gives the bit position of the most significant bit that is set." },
        { L"floor(x)", 1, 0,
            L"Returns the value of 'x' rounded down." },
        { L"ceil(x)", 1, 0,
            L"Returns the value of 'x' rounded up." },
        { L"frac(x)", 1, 0,
            L"Returns the fractional (floating point) part of 'x'." },
        { L"sqr(x)", 1, 0,
            L"Returns the square of 'x'." },
        { L"sqrt(x)", 1, 0,
            L"Returns the square root of 'x'." },
        { L"int(x)", 1, 0,
            L"Casts 'x' to an integer.  The value is rounded down." },
        { L"uint(x)", 1, 0,
            L"Casts 'x' to an unsigned integer.  The value is rounded down." },
        { L"bool(x)", 1, 0,
            L"Casts 'x' to an boolean value.\nEvaluates to 'true' if 'x' is non-zero." },
        { L"real(x)", 1, 0,
            L"Casts 'x' to a real (floating point) number." },
        { L"raw(x)", 1, 0,
            L"Gets the raw representation of a channel reference or casts to int." },
        { L"round(x)", 1, 0,
            L"Returns the value of 'x' rounded to the nearest integer." },
        { L"degtorad(x)", 1, 0,
            L"Returns the angle 'x' converted from degrees to radians." },
        { L"radtodeg(x)", 1, 0,
            L"Returns the angle 'x' converted from radians to degrees." },
        { L"max(x1 [, x2...,xN])", -1, 0,
            L"Returns the maximum value of the variable list of arguments." },
        { L"min(x1 [, x2...,xN])", -1, 0,
            L"Returns the minimum value of the variable list of arguments." },
        { L"sgn(x)", 1, 0,
            L"Returns the 1 if 'x' is positive, -1 if 'x' is negative and 0 if 'x' is zero." },
        { L"mod(x, y)", 2, 0,
            L"Returns the modulo of 'x / y'.\nFor floating point values, this is the floating point remainder:\nr = numerator - quotient * denominator" },
        { L"mask(nbits)", 1, 0,
            L"Generates a bit mask that is 'nbits' bits wide (e.g. mask(4) == 0x000F)" },
        { L"mask(nbits,shl)", 2, 0,
            L"Generates a bit mask that is 'nbits' bits wide and shifted left 'shl' bits (e.g. mask(4, 4) == 0x00F0)" },
        { L"combine(msb,lsb,lsb_bits)", 3, 0,
            L"Combines 'msb' with 'lsb', which is 'lsb_bits' bits long.  Equivalent to (msb << lsb_bits) | (lsb & mask(lsb_bits))." },
        { L"combine8(msb,lsb)", 2, 0,
            L"Combines 'msb' with 'lsb', which is 8 bits long.  Equivalent to combine(msb, lsb, 8)." },
        { L"combine16(msb,lsb)", 2, 0,
            L"Combines 'msb' with 'lsb', which is 16 bits long.  Equivalent to combine(msb, lsb, 16)." },
        { L"combine16_float32(msb,lsb)", 2, 0,
            L"Combines the 'msb' and 'lsb' 16 bit quantities and re-interprets them as a 32 bit float.\ni.e. the 16bit raw values are already components of an IEEE 754-2008 32bit float.\nNote: this is different to real(x) which is a conversion." },
        { L"reinterpret_float32(value)", 1, 0,
            L"Interprets the integer 'value' as an IEEE 754-2008 32bit float.\nNote: this is different to real(x) which is a conversion." },
        { L"reinterpret_float64(value)", 1, 0,
            L"Interprets the integer 'value' as an IEEE 754-2008 64bit float.\nNote: this is different to real(x) which is a conversion." },
        { L"reinterpret_int(value)", 1, 0,
            L"Interprets the raw value as a signed 64bit integer.\nNote: this is different to int(x) which is a conversion." },
        { L"reinterpret_uint(value)", 1, 0,
            L"Interprets the raw value as an unsigned 64bit integer.\nNote: this is different to uint(x) which is a conversion." },
        { L"complement(value,nbits)", 2, 0,
            L"Treat 'value' as a 2's complement number (signed integer) that is 'nbits' bits wide." },
        { L"eswap16(value)", 1, 0,
            L"Endian swap of 16 bit value" },
        { L"eswap32(value)", 1, 0,
            L"Endian swap of 32 bit value" },
        { L"eswap64(value)", 1, 0,
            L"Endian swap of 64 bit value" },
        { L"bitrev8(value)", 1, 0,
            L"Reverse bits of 8 bit value" },
        { L"bitrev16(value)", 1, 0,
            L"Reverse bits of 16 bit value" },
        { L"bitrev32(value)", 1, 0,
            L"Reverse bits of 32 bit value" },
        { L"bitrev64(value)", 1, 0,
            L"Reverse bits of 64 bit value" },
        { L"invalid()", 0, 0,
            L"Returns an invalid (NaN) value" },
        { L"is_valid(expr)", 1, 0,
            L"Returns 'true' if the expression results in a valid (i.e. not NaN) value" },
        { L"can_decode_le(offset, nbits, w1, w2, w3, w4, words_bigendian)", 7, 0,
            L"Decode little endian (Intel) CAN signal from CAN message 16bit words (w1...w4).\nIf 'words_bigendian' is nonzero then each word is byte swapped before decoding.\nQz99 is big endian, Qz1 and Qz2 can have the word endian-ness selected in the setup.\nResults in a 64bit integer." },
        { L"can_decode_be(offset, nbits, w1, w2, w3, w4, words_bigendian)", 7, 0,
            L"Decode big endian (Motorola) CAN signal from CAN message 16bit words (w1...w4).\nIf 'words_bigendian' is nonzero then each word is byte swapped before decoding.\nQz99 is big endian, Qz1 and Qz2 can have the word endian-ness selected in the setup.\nResults in a 64bit integer." },
        { L"avg(value1 [,value2...,valueN])", -1, 0,
            L"Take an average of the list of arguments" },
        { L"avg_nonzero(value1 [,value2...,valueN])", -1, 0,
            L"Take an average of the list of arguments, provided their value is not zero." },
        { L"if(x, true_expr, false_expr)", 3, 0,
            L"Returns the value of 'true_expr' if 'x' is true, otherwise returns 'false_expr'.\nNote that both 'true_expr' and 'false_expr' expressions will be evaulated,\nregardless of the value of 'x'." },
        { L"usecs()", 0, 1,
            L"Returns the time since the start of the log of the current sample being evaluated,\nin microseconds (floating point)." },
        { L"msecs()", 0, 1,
            L"Returns the time since the start of the log of the current sample being evaluated,\nin milliseconds (floating point)." },
        { L"seconds()", 0, 1,
            L"Returns the time since the start of the log of the current sample being evaluated,\nin seconds (floating point)." },
        { L"sample_pos()", 0, 1,
            L"Returns the current sample position, the first sample being position 0." },
        { L"sample_count()", 0, 1,
            L"Returns the number of samples from the time-base channel for this script." },
        { L"sample_count(channel)", 1, 1,
            L"Returns the number of samples for the given channel." },
        { L"rate_hz()", 0, 1,
            L"Returns the sample rate for the current channel in Hertz." },
        { L"rate_hz(channel)", 1, 1,
            L"Returns the sample rate for the given channel in Hertz." },
        { L"rate_seconds()", 0, 1,
            L"Returns the sample rate for the current channel in Seconds per sample." },
        { L"rate_seconds(channel)", 1, 1,
            L"Returns the sample rate for the given channel in Seconds per sample." },
        { L"metres_abs()", 0, 9,
            L"Returns the current distance in metres, relative to the start of the data set." },
        { L"lap()", 0, 5,
            L"Returns the current lap number, zero being the first/out lap." },
        { L"lap_start_seconds()", 0, 5,
            L"Returns the current lap start time in seconds." },
        { L"lap_end_seconds()", 0, 5,
            L"Returns the current lap end time in seconds." },
        { L"lap_seconds()", 0, 5,
            L"Returns the time since the start of the current lap, in seconds." },
        { L"lap_start_metres()", 0, 13,
            L"Returns the current lap start distance in metres, relative to the start of the data set." },
        { L"lap_end_metres()", 0, 13,
            L"Returns the current lap end distance in metres, relative to the start of the data set." },
        { L"lap_metres()", 0, 13,
            L"Returns the distance since the start of the current lap, in metres, relative to the start of the data set." },
        { L"layer_seconds()", 0, 5,
            L"Returns the time since the start of the current layer, in seconds. If layers are not used in the maths channel, then this is equivalent to seconds()." },
        { L"layer_metres()", 0, 13,
            L"Returns the distance since the start of the current layer, in metres.  If layers are not used in the maths channel, then this is equivalent to metres_abs()." },
        { L"is_lap_start()", 0, 5,
            L"Returns non-zero (true) if the sample is on a new lap from the last sample." },
        { L"lap_duration_seconds()", 0, 5,
            L"Returns the duration of the lap at the current sample, in seconds." },
        { L"lap_duration_seconds(lap)", 1, 5,
            L"Returns the duration of the given lap, in seconds.  0 is the out lap." },
        { L"integrate(expr)", 1, 2,
            L"Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nUses a trapezoidal rule.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"integrate(expr, reset)", 2, 2,
            L"Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nUses a trapezoidal rule.\nIf 'reset' is 'true' then the integrator is reset to zero.\nIf a floating point value is used as a reset, then the value must be 1 or greater to reset.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"integrate_lap(expr)", 1, 6,
            L"Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nUses a trapezoidal rule.\nThe integrator is reset at the lap start markers.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"integrate_add(expr)", 1, 2,
            L"Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nThis version is a simple addition method that does not use the trapezoidal rule.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"integrate_sum(expr)", 1, 2,
            L"Summation of the expression 'expr' up until the current sample.\nUnlike the other integration functions, this does not take into account time, and simply adds samples.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"derivative(expr)", 1, 2,
            L"Differentiate the expression 'expr'. Uses a default window size of 2 samples.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"derivative(expr, window)", 2, 2,
            L"Differentiate the expression 'expr'. 'window' refers to the number of samples either side of the current sample that should be included in calculating the tangent as a regression line between the points.  A window of zero just uses the previous sample.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { L"delta(expr)", 1, 2,
            L"First difference for the expression 'expr' (equivalent to (expr) - prev(expr))." },
        { L"abs_delta(expr)", 1, 2,
            L"Absolute first difference for the expression 'expr' (equivalent to abs((expr) - prev(expr)))." },
        { L"declick(expr, threshold, max_width)", 3, 2,
            L"De-click the expression 'expr'. 'threshold' is the minimum derivative to identify a click. 'max_width' is the maximum number of samples that a click may be.  A click is identified as having leading and trailing edges with an absolute derivatives that are each larger than 'threshold'." },
        { L"declick_if(expr, condition)", 2, 2,
            L"De-click the expression 'expr'.\nInterpolates over areas where 'condition' is 'true'.  If the condition is 'true' at the start of the log, the first valid sample is repeated backwards." },
        { L"prev(expr)", 1, 2,
            L"Returns the value of the expression for the previous sample." },
        { L"prev()", 0, 2,
            L"Returns the value of 'this' channel at the previous sample." },
        { L"at_sample(expr, sample)", 2, 2,
            L"Returns the value of the expression for the given sample." },
        { L"at_seconds(expr, seconds)", 2, 2,
            L"Returns the value of the expression for the given time, in seconds." },
        { L"at_seconds_lerp(expr, seconds)", 2, 2,
            L"Returns the value of the expression for the given time, in seconds with linear interpolation." },
        { L"filter_lp(expr, hz)", 2, 18,
            L"Windowed sinc lowpass (linear phase). Uses a Blackman window function." },
        { L"filter_lp(expr, hz, taps)", 3, 18,
            L"Windowed sinc lowpass (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { L"filter_hp(expr, hz)", 2, 18,
            L"Windowed sinc highpass (linear phase). Uses a Blackman window function. " },
        { L"filter_hp(expr, hz, taps)", 3, 18,
            L"Windowed sinc highpass (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { L"filter_bs(expr, a_hz, b_hz)", 3, 18,
            L"Windowed sinc bandstop filter (linear phase). Uses a Blackman window function. " },
        { L"filter_bs(expr, a_hz, b_hz, taps)", 4, 18,
            L"Windowed sinc bandstop filter (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { L"filter_bp(expr, a_hz, b_hz)", 3, 18,
            L"Windowed sinc bandpass filter (linear phase). Uses a Blackman window function. " },
        { L"filter_bp(expr, a_hz, b_hz, taps)", 4, 18,
            L"Windowed sinc bandpass filter (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { L"filter_gaussian(expr)", 1, 18,
            L"Gaussian (bell shaped) smoothing filter.  Defaults to 5 taps." },
        { L"filter_gaussian(expr, taps)", 2, 18,
            L"Gaussian (bell shaped) smoothing filter. 'taps' defines the size of the filter kernel." },
        { L"filter_avg(expr)", 1, 18,
            L"Averaging filter.  Defaults to 5 taps." },
        { L"filter_avg(expr, taps)", 2, 18,
            L"Averaging filter. 'taps' defines the number of samples to average over." },
        { L"gps_haversine_metres(lon1, lat1, lon2, lat2)", 4, 0,
            L"Distance between two geodetic points, using the Haversine formula (spherical model).\nExpects latitudes and longitudes in radians.\nUses the Authalic radius of the earth (6371072 metres)." },
        { L"gps_haversine_delta(lon, lat, limit)", 3, 2,
            L"Distance traveled since the last sample, in metres, using the Haversine formula.\nThe limit parameter specifies a maximum delta value that will be returned.\nIf the maximum delta is exceeded, this function returns zero.\nExpects latitudes and longitudes in radians.\nUses the Authalic radius of the earth (6371072 metres)." },
        { L"noise(x)", 1, 0,
            L"Simple parameterized noise function.  Always returns the same value for the supplied 32bit integer 'x' value. Outputs a real number ranging from -1 to 1." },
        { L"noise_gaussian(x)", 1, 0,
            L"Parameterized Gaussian noise function.  Always returns the same value for the supplied 32bit integer 'x' value. Outputs a real number with mean of 0 and standard deviation of 1." },
        { L"g_correct_x(x, y, z, cx, cy, cz, r)", 7, 0,
            L"Returns the X component of 3 Axis G sensor correction.  x,y,z are the input G readings, cx,cy,cz are the values at rest, r is an angle, in radians, to rotate the x-y plane following aligment.  Applies a 3d rotation from [cx,cy,cz] to [0,0,1], followed by a rotation of 'r' radians round the axis [0,0,1]." },
        { L"g_correct_y(x, y, z, cx, cy, cz, r)", 7, 0,
            L"Returns the Y component of 3 Axis G sensor correction.  x,y,z are the input G readings, cx,cy,cz are the values at rest, r is an angle, in radians, to rotate the x-y plane following aligment.  Applies a 3d rotation from [cx,cy,cz] to [0,0,1], followed by a rotation of 'r' radians round the axis [0,0,1]." },
        { L"g_correct_z(x, y, z, cx, cy, cz, r)", 7, 0,
            L"Returns the Z component of 3 Axis G sensor correction.  x,y,z are the input G readings, cx,cy,cz are the values at rest, r is an angle, in radians, to rotate the x-y plane following aligment.  Applies a 3d rotation from [cx,cy,cz] to [0,0,1], followed by a rotation of 'r' radians round the axis [0,0,1]." },
        { L"layer(expr1) expr2", 1, 0,
            L"Sets the layer scope to <expr1> for the expression <expr2>.  Allows calculation of differences between layers.  See the help for more info.  Layer indices are 1-based; layer(1) refers to the main layer." },
};
// clang-format on

TEST(BuiltInFunctions, EveryEntryInOrder)
{
    // Bound as a reference on purpose: the address check in the loop only holds for the table's
    // own elements, not for those of a copied vector.
    const std::vector<zdm::MathFunction>& table = zdm::builtInMathFunctions();
    // Has to stop the test, since the loop runs over the built-in table and uses the same index in
    // kTable; a longer built-in table would read past the end of the array.
    ASSERT_EQ(table.size(), std::size(kTable));
    // States the number on its own. A function added to both tables passes the comparison above
    // but still fails here, so the count is changed deliberately.
    ASSERT_EQ(zdm::builtInMathFunctionCount(), 120u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Failures are reported with a position counted from 1: number 37 is index 36,
        // mask(nbits).
        SCOPED_TRACE(i + 1);
        const zdm::MathFunction& f = table[i];
        // Copied into a std::wstring so that the comparison below is by characters; comparing two
        // wchar_t pointers would compare addresses.
        const std::wstring signature = kTable[i].signature;
        EXPECT_EQ(f.signature.ToStdWstring(), signature);
        // The name is derived from the expected signature instead of being listed again: for
        // "mask(nbits,shl)" find gives 4 and substr(0, 4) gives mask. This ties the name that
        // calls are looked up by to the signature shown to the user.
        EXPECT_EQ(f.name.ToStdWstring(), signature.substr(0, signature.find(L'(')));
        EXPECT_EQ(f.argCount, kTable[i].argCount);
        EXPECT_EQ(f.flags, kTable[i].flags);
        EXPECT_EQ(f.help.ToStdWstring(), std::wstring(kTable[i].help));
        // Every built-in starts out enabled; an entry switched off by default would fail here.
        EXPECT_TRUE(f.enabled);
        EXPECT_FALSE(f.link);
        // Holds for the last entry too: layer has a handler, though not one that computes
        // anything, as the check after the loop shows.
        EXPECT_NE(f.implementation, nullptr);
        // Access by index must return the element itself and not a copy. Identity matters because
        // a Call instruction refers to its function by the address of the record, as resolved()
        // shows further down.
        EXPECT_EQ(&zdm::builtInMathFunctionAt(i), &f);
    }
    // The two ends are checked against literals as well, without going through kTable.
    EXPECT_EQ(table.front().name, vork::String(L"abs"));
    EXPECT_EQ(table.back().name, vork::String(L"layer"));
    // layer is in the table for its name, signature and help. In a program it becomes LayerBegin
    // and LayerEnd around its expression rather than a Call, so its handler is the one for
    // unhandled operations.
    EXPECT_EQ(table.back().implementation, &MathVM::opUnhandled);
}

// Checks two rules about functions that share a name: they are neighbours in the table, and the
// one with fewer arguments comes first. prev is the exception: prev(expr), with one argument,
// stands before prev(), with none. The position of each pair is fixed as well, through the order
// of the list that is collected.
TEST(BuiltInFunctions, PairedNamesSitTogetherSmallerCountFirstExceptPrev)
{
    const std::vector<zdm::MathFunction>& table = zdm::builtInMathFunctions();
    // Collects distinct names; a repeated name does not make the set grow.
    std::set<std::wstring> names;
    // Receives a name each time it equals the one just before it. A pair adds it once, and three
    // in a row would add it twice and no longer match the expected list.
    std::vector<std::wstring> paired;
    for (std::size_t i = 0; i < table.size(); ++i) {
        names.insert(table[i].name.ToStdWstring());
        // The test for i > 0 has to come first, because the first entry has no predecessor to look
        // at.
        if (i > 0 && table[i].name == table[i - 1].name) {
            paired.push_back(table[i].name.ToStdWstring());
            // The comparison is strict both ways, so two neighbours with equal name and equal
            // count fail too; a call could not choose between them.
            if (table[i].name == vork::String(L"prev"))
                EXPECT_GT(table[i - 1].argCount, table[i].argCount);
            else
                EXPECT_LT(table[i - 1].argCount, table[i].argCount) << table[i].name.utf8_string();
        }
    }
    // 120 entries with 106 names leave 14 repeats. The expected list below has 14 names as well,
    // so every repeat was found next to its partner; a pair split up elsewhere in the table would
    // be missing from that list.
    EXPECT_EQ(names.size(), 106u);
    // In table order, not alphabetical: the vectors are compared element by element, so moving a
    // pair past another one fails.
    const std::vector<std::wstring> expected { L"mask", L"sample_count", L"rate_hz", L"rate_seconds",
        L"lap_duration_seconds", L"integrate", L"derivative", L"prev", L"filter_lp", L"filter_hp",
        L"filter_bs", L"filter_bp", L"filter_gaussian", L"filter_avg" };
    EXPECT_EQ(paired, expected);
}

// The model has its own records, at other addresses than the table's, but a record and its copy
// carry the same id. The id, not the address, is what links the two.
TEST(BuiltInFunctions, TheModelHoldsCopiesWithTheSameIds)
{
    const auto& model = zdm::builtInMathFunctionModel();
    const std::vector<zdm::MathFunction>& table = zdm::builtInMathFunctions();
    // Must hold before the loop, which walks the model's elements and indexes the table in step
    // with them.
    ASSERT_EQ(model->elements().size(), table.size());
    std::size_t i = 0;
    for (const zdm::MathFunctionPtr& f : model->elements()) {
        // A shared record would fail here: a change made through the model would then reach the
        // table.
        EXPECT_NE(f.get(), &table[i]);
        // The id has to travel with the copy. If copying drew a new one, a function taken from the
        // model could not be matched with its table entry.
        EXPECT_EQ(f->id, table[i].id);
        EXPECT_EQ(f->name, table[i].name);
        ++i;
    }
    // Keeps the id comparison meaningful: if every record had the same id, the loop would pass
    // without showing anything.
    EXPECT_NE(table[0].id, table[1].id);
}

/// The record a call of the text resolves to, or null with the build error.
const zdm::MathFunction* resolved(const wchar_t* text, std::string& error)
{
    // A context of its own for each call, so that one text cannot influence the next. It is filled
    // before the parser runs, since names and argument counts are resolved against its function
    // model.
    MathInfoPtr info(new MathInfo);
    // Because the functions come from the model, the record found is compared by signature later
    // and not by its address in the table.
    info->functions = zdm::builtInMathFunctionModel();
    info->units = zdm::unitsCatalogueSnapshot();
    MathProgram program(info);
    // The text is only parsed, not optimized. Folding can replace a call on constants by its
    // result, and a text such as max(1) might then have no Call left to inspect.
    const zdm::MathParseResult r = zdm::parseMathText(text, program, nullptr, info);
    // Set in both outcomes, so a message left over in the caller's string is cleared when parsing
    // succeeds.
    error = r.ok ? std::string() : r.message.utf8_string();
    // Errors recorded in the program replace the parser's message, and with several of them the
    // last one remains. They are read even if parsing reported success, so an error noted only in
    // the program is not lost.
    for (const zdm::MathProgramError& e : program.errors())
        error = e.message.utf8_string();
    // Takes the first Call. The texts tested have one call with plain numbers as arguments, so
    // there is no other to confuse it with. The payload is the address of the function record kept
    // as an integer, hence the cast by way of uintptr_t. The caller reads the record after program
    // and info are gone, so it has to belong to something that outlives this function.
    for (const zdm::MathInstruction& in : program.instructions())
        if (in.type() == zdm::MathInstructionType::Call)
            return reinterpret_cast<const zdm::MathFunction*>(static_cast<std::uintptr_t>(in.cell.payload));
    // No Call in the program: the name or the argument count was refused, and error says why.
    return nullptr;
}

// Resolution needs the exact name, case included, so Sin is undefined although sin exists. Among
// functions of one name the argument count decides: mask(4) and mask(4, 4) reach different
// records. A variable list takes any count, even none, as max() shows. When no count fits, the
// message gives the range over all functions of that name, 2 to 3 for filter_lp, or the single
// number, 2 for atan2.
TEST(BuiltInFunctions, CallsResolveByNameAndCount)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* signature; ///< null: does not resolve
        // The complete message, or an empty string where the call has to resolve without any
        // error.
        const char* error;
    } cases[] = {
        { L"max(1)", L"max(x1 [, x2...,xN])", "" },
        { L"max()", L"max(x1 [, x2...,xN])", "" },
        { L"avg(1, 2, 3, 4, 5, 6, 7, 8)", L"avg(value1 [,value2...,valueN])", "" },
        { L"mask(4)", L"mask(nbits)", "" },
        { L"mask(4, 4)", L"mask(nbits,shl)", "" },
        { L"prev()", L"prev()", "" },
        { L"prev(1)", L"prev(expr)", "" },
        { L"filter_lp(1, 10, 51)", L"filter_lp(expr, hz, taps)", "" },
        { L"filter_lp(1, 10, 51, 1)", nullptr,
            "Invalid number of arguments for function: 'filter_lp'. Between 2 and 3 arguments expected." },
        { L"Sin(1)", nullptr, "Undefined function: 'Sin'." },
        { L"atan2(1)", nullptr, "Invalid number of arguments for function: 'atan2'. 2 expected." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        // Declared inside the loop, so each case starts with an empty message.
        std::string error;
        const zdm::MathFunction* f = resolved(c.text, error);
        // A null signature marks the cases that must fail; the others need both a record and an
        // empty message.
        if (c.signature) {
            // Has to stop the test, because the next line reads through the pointer.
            ASSERT_NE(f, nullptr);
            // The signature is compared and not the name, since the name alone would not tell
            // prev() from prev(expr).
            EXPECT_EQ(f->signature.ToStdWstring(), std::wstring(c.signature));
            EXPECT_EQ(error, "");
        } else {
            // A refused call must not leave a Call instruction behind, in addition to reporting
            // the error.
            EXPECT_EQ(f, nullptr);
            EXPECT_EQ(error, c.error);
        }
    }
}

} // namespace

namespace {

// In a process of its own (the test binary started again for this test only), so that nothing has
// built the table before: concurrent first calls wait for the one that builds and all see it whole.
TEST(BuiltInFunctionsDeathTest, FirstCountBuildsTheWholeTable)
{
    // Must be set before EXPECT_EXIT. This style runs the test binary again for the child process,
    // whereas the fast style forks the running one, in which an earlier test may already have
    // built the table; the first call would then not be tested at all.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Four threads ask for the count at about the same time. Each writes only its own element of
    // counts, and all are joined before the elements are read, so the building of the table is the
    // only thing they contend for. The elements start at 0, so a thread that saw an empty or
    // half-built table spoils the result. The child exits with 0 only if all four saw 120 and the
    // first record has one address through both ways of access; otherwise it exits with 1 and the
    // expectation fails.
    EXPECT_EXIT(
        {
            std::size_t counts[4] = {};
            std::vector<std::thread> threads;
            for (std::size_t& count : counts)
                threads.emplace_back([&count] { count = zdm::builtInMathFunctionCount(); });
            for (std::thread& thread : threads)
                thread.join();
            bool same = true;
            for (std::size_t count : counts)
                same = same && count == 120u;
            std::exit(same && &zdm::builtInMathFunctionAt(0) == &zdm::builtInMathFunctions()[0] ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
