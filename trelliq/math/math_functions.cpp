// The 120 entries of the built-in function table, their order and the built-in function model.
#include "trelliq/math/math_functions.h"

#include "trelliq/math/math_vm.h"

namespace zdm {

namespace {

/// Entries made with the constructor that takes no attribute bits.
constexpr std::int32_t kNoBits = -1;

// One row of the function table, plain data that makeBuiltInMathFunctions turns into a
// MathFunction. Rows are filled by position, so the order of the fields is part of the table's
// layout: a new field in the middle would shift the values of every row. The order of the rows
// matters too, since a row's position becomes the index that builtInMathFunctionAt takes. A row
// inserted in the middle therefore renumbers all rows after it.
struct Entry
{
    // Not unique. Overloads are separate rows with the same name and a different argCount, such as
    // mask with 1 and with 2 arguments, or prev with 1 and with 0. Within the table a name and
    // argCount together occur once, and a new overload has to keep it so, or the two rows could
    // not be told apart by a call.
    const char* name;
    // Text for the reader; nothing in the table code parses it or checks it against argCount, so
    // the two have to be changed together. Square brackets mark optional arguments, as in max(x1
    // [, x2...,xN]). The entry for layer shows that the text need not be a plain call, since its
    // second expression stands after the closing bracket.
    const char* signature;
    // A member function of MathVM that carries out the call. Rows may share one: both derivative
    // rows use fnDerivative, and each filter has one handler for two argument counts. Such a
    // handler must find out at run time how many arguments it got, as filter does with
    // callArgumentCount. The rows pow and mod point to the op handlers for power and modulo, so no
    // separate function version of these exists to be kept in step.
    MathHandler handler;
    // The exact number of arguments, 0 for calls such as invalid(), or -1 for the rows that take a
    // list of any length: max, min, avg and avg_nonzero. An optional argument is not written as -1
    // but as a second row, so filter_bp appears with 3 and with 4. For layer the 1 counts only the
    // expression in brackets.
    std::int32_t argCount;
    // Either kNoBits or an OR of the MathFunction flag constants, where 0 is a valid set with no
    // flag in it. As kNoBits is -1, which has all bits set, compare the field with kNoBits before
    // testing single bits; otherwise abs would seem to have every flag. Flags add up: lap_metres
    // carries the time, laps and distance flags, while the filters carry state and filter. A
    // function that keeps data between samples in its call-site state, as the filters do, is
    // listed with FlagState.
    std::int32_t flags;
    // Text for the user, taken over unchanged. A \n in it is a real line break, so whatever shows
    // the text has to cope with several lines. Defaults named here, such as the 5 taps of
    // filter_avg, are repeated from the handler's code and have to be edited along with it.
    const char* help;
};

// clang-format off
const Entry kEntries[] = {
        { "abs", "abs(x)", &MathVM::fnAbs, 1, kNoBits,
            "Returns the absolute value of 'x', |x|." },
        { "sin", "sin(x)", &MathVM::fnSin, 1, kNoBits,
            "Returns the sine of the angle 'x' radians." },
        { "cos", "cos(x)", &MathVM::fnCos, 1, kNoBits,
            "Returns the cosine of the angle 'x' radians." },
        { "tan", "tan(x)", &MathVM::fnTan, 1, kNoBits,
            "Returns the tangent of the angle 'x' radians." },
        { "asin", "asin(x)", &MathVM::fnAsin, 1, kNoBits,
            "Returns the arc sine of 'x', expressed in radians." },
        { "acos", "acos(x)", &MathVM::fnAcos, 1, kNoBits,
            "Returns the arc cosine of 'x', expressed in radians." },
        { "atan", "atan(x)", &MathVM::fnAtan, 1, kNoBits,
            "Returns the arc tangent of 'x', expressed in radians." },
        { "atan2", "atan2(y, x)", &MathVM::fnAtan2, 2, kNoBits,
            "Returns the arc tangent of 'y'/'x', expressed in radians." },
        { "sinh", "sinh(x)", &MathVM::fnSinh, 1, kNoBits,
            "Returns the hyperbolic sine of 'x'." },
        { "cosh", "cosh(x)", &MathVM::fnCosh, 1, kNoBits,
            "Returns the hyperbolic cosine of 'x'." },
        { "tanh", "tanh(x)", &MathVM::fnTanh, 1, kNoBits,
            "Returns the hyperbolic tangent of 'x'." },
        { "asinh", "asinh(x)", &MathVM::fnAsinh, 1, kNoBits,
            "Returns the inverse hyperbolic sine of 'x'." },
        { "acosh", "acosh(x)", &MathVM::fnAcosh, 1, kNoBits,
            "Returns the inverse hyperbolic cosine of 'x'." },
        { "atanh", "atanh(x)", &MathVM::fnAtanh, 1, kNoBits,
            "Returns the inverse hyperbolic tangent of 'x'." },
        { "pow", "pow(x, y)", &MathVM::opPower, 2, kNoBits,
            "Returns the value of 'x' raised to the power 'y'.\nEquivalent to 'x ** y'." },
        { "exp", "exp(x)", &MathVM::fnExp, 1, kNoBits,
            "Returns the value of the natural number, 'e' raised to the power 'x'." },
        { "ln", "ln(x)", &MathVM::fnLn, 1, kNoBits,
            "Returns the natural logarithm of 'x'." },
        { "log", "log(x)", &MathVM::fnLog, 1, kNoBits,
            "Returns the common (base 10) logarithm of 'x'." },
        { "log2", "log2(x)", &MathVM::fnLog2, 1, kNoBits,
            "Returns the binary (base 2) logarithm of the raw value of 'x'.  Gives the bit position of the most significant bit that is set." },
        { "floor", "floor(x)", &MathVM::fnFloor, 1, kNoBits,
            "Returns the value of 'x' rounded down." },
        { "ceil", "ceil(x)", &MathVM::fnCeil, 1, kNoBits,
            "Returns the value of 'x' rounded up." },
        { "frac", "frac(x)", &MathVM::fnFrac, 1, kNoBits,
            "Returns the fractional (floating point) part of 'x'." },
        { "sqr", "sqr(x)", &MathVM::fnSqr, 1, kNoBits,
            "Returns the square of 'x'." },
        { "sqrt", "sqrt(x)", &MathVM::fnSqrt, 1, kNoBits,
            "Returns the square root of 'x'." },
        { "int", "int(x)", &MathVM::fnInt, 1, kNoBits,
            "Casts 'x' to an integer.  The value is rounded down." },
        { "uint", "uint(x)", &MathVM::fnUInt, 1, kNoBits,
            "Casts 'x' to an unsigned integer.  The value is rounded down." },
        { "bool", "bool(x)", &MathVM::fnBool, 1, kNoBits,
            "Casts 'x' to an boolean value.\nEvaluates to 'true' if 'x' is non-zero." },
        { "real", "real(x)", &MathVM::fnReal, 1, kNoBits,
            "Casts 'x' to a real (floating point) number." },
        { "raw", "raw(x)", &MathVM::fnRaw, 1, kNoBits,
            "Gets the raw representation of a channel reference or casts to int." },
        { "round", "round(x)", &MathVM::fnRound, 1, kNoBits,
            "Returns the value of 'x' rounded to the nearest integer." },
        { "degtorad", "degtorad(x)", &MathVM::fnDegToRad, 1, kNoBits,
            "Returns the angle 'x' converted from degrees to radians." },
        { "radtodeg", "radtodeg(x)", &MathVM::fnRadToDeg, 1, kNoBits,
            "Returns the angle 'x' converted from radians to degrees." },
        { "max", "max(x1 [, x2...,xN])", &MathVM::fnMax, -1, kNoBits,
            "Returns the maximum value of the variable list of arguments." },
        { "min", "min(x1 [, x2...,xN])", &MathVM::fnMin, -1, kNoBits,
            "Returns the minimum value of the variable list of arguments." },
        { "sgn", "sgn(x)", &MathVM::fnSgn, 1, kNoBits,
            "Returns the 1 if 'x' is positive, -1 if 'x' is negative and 0 if 'x' is zero." },
        { "mod", "mod(x, y)", &MathVM::opModulo, 2, kNoBits,
            "Returns the modulo of 'x / y'.\nFor floating point values, this is the floating point remainder:\nr = numerator - quotient * denominator" },
        { "mask", "mask(nbits)", &MathVM::fnMask, 1, kNoBits,
            "Generates a bit mask that is 'nbits' bits wide (e.g. mask(4) == 0x000F)" },
        { "mask", "mask(nbits,shl)", &MathVM::fnMaskShifted, 2, kNoBits,
            "Generates a bit mask that is 'nbits' bits wide and shifted left 'shl' bits (e.g. mask(4, 4) == 0x00F0)" },
        { "combine", "combine(msb,lsb,lsb_bits)", &MathVM::fnCombine, 3, kNoBits,
            "Combines 'msb' with 'lsb', which is 'lsb_bits' bits long.  Equivalent to (msb << lsb_bits) | (lsb & mask(lsb_bits))." },
        { "combine8", "combine8(msb,lsb)", &MathVM::fnCombine8, 2, kNoBits,
            "Combines 'msb' with 'lsb', which is 8 bits long.  Equivalent to combine(msb, lsb, 8)." },
        { "combine16", "combine16(msb,lsb)", &MathVM::fnCombine16, 2, kNoBits,
            "Combines 'msb' with 'lsb', which is 16 bits long.  Equivalent to combine(msb, lsb, 16)." },
        { "combine16_float32", "combine16_float32(msb,lsb)", &MathVM::fnCombine16Float32, 2, kNoBits,
            "Combines the 'msb' and 'lsb' 16 bit quantities and re-interprets them as a 32 bit float.\ni.e. the 16bit raw values are already components of an IEEE 754-2008 32bit float.\nNote: this is different to real(x) which is a conversion." },
        { "reinterpret_float32", "reinterpret_float32(value)", &MathVM::fnReinterpretFloat32, 1, kNoBits,
            "Interprets the integer 'value' as an IEEE 754-2008 32bit float.\nNote: this is different to real(x) which is a conversion." },
        { "reinterpret_float64", "reinterpret_float64(value)", &MathVM::fnReinterpretFloat64, 1, kNoBits,
            "Interprets the integer 'value' as an IEEE 754-2008 64bit float.\nNote: this is different to real(x) which is a conversion." },
        { "reinterpret_int", "reinterpret_int(value)", &MathVM::fnReinterpretInt, 1, kNoBits,
            "Interprets the raw value as a signed 64bit integer.\nNote: this is different to int(x) which is a conversion." },
        { "reinterpret_uint", "reinterpret_uint(value)", &MathVM::fnReinterpretUInt, 1, kNoBits,
            "Interprets the raw value as an unsigned 64bit integer.\nNote: this is different to uint(x) which is a conversion." },
        { "complement", "complement(value,nbits)", &MathVM::fnComplement, 2, kNoBits,
            "Treat 'value' as a 2's complement number (signed integer) that is 'nbits' bits wide." },
        { "eswap16", "eswap16(value)", &MathVM::fnEswap16, 1, kNoBits,
            "Endian swap of 16 bit value" },
        { "eswap32", "eswap32(value)", &MathVM::fnEswap32, 1, kNoBits,
            "Endian swap of 32 bit value" },
        { "eswap64", "eswap64(value)", &MathVM::fnEswap64, 1, kNoBits,
            "Endian swap of 64 bit value" },
        { "bitrev8", "bitrev8(value)", &MathVM::fnBitrev8, 1, kNoBits,
            "Reverse bits of 8 bit value" },
        { "bitrev16", "bitrev16(value)", &MathVM::fnBitrev16, 1, kNoBits,
            "Reverse bits of 16 bit value" },
        { "bitrev32", "bitrev32(value)", &MathVM::fnBitrev32, 1, kNoBits,
            "Reverse bits of 32 bit value" },
        { "bitrev64", "bitrev64(value)", &MathVM::fnBitrev64, 1, kNoBits,
            "Reverse bits of 64 bit value" },
        { "invalid", "invalid()", &MathVM::fnInvalid, 0, kNoBits,
            "Returns an invalid (NaN) value" },
        { "is_valid", "is_valid(expr)", &MathVM::fnIsValid, 1, kNoBits,
            "Returns 'true' if the expression results in a valid (i.e. not NaN) value" },
        { "can_decode_le", "can_decode_le(offset, nbits, w1, w2, w3, w4, words_bigendian)", &MathVM::fnCanDecodeLE, 7, 0,
            "Decode little endian (Intel) CAN signal from CAN message 16bit words (w1...w4).\nIf 'words_bigendian' is nonzero then each word is byte swapped before decoding.\nQz99 is big endian, Qz1 and Qz2 can have the word endian-ness selected in the setup.\nResults in a 64bit integer." },
        { "can_decode_be", "can_decode_be(offset, nbits, w1, w2, w3, w4, words_bigendian)", &MathVM::fnCanDecodeBE, 7, 0,
            "Decode big endian (Motorola) CAN signal from CAN message 16bit words (w1...w4).\nIf 'words_bigendian' is nonzero then each word is byte swapped before decoding.\nQz99 is big endian, Qz1 and Qz2 can have the word endian-ness selected in the setup.\nResults in a 64bit integer." },
        { "avg", "avg(value1 [,value2...,valueN])", &MathVM::fnAvg, -1, kNoBits,
            "Take an average of the list of arguments" },
        { "avg_nonzero", "avg_nonzero(value1 [,value2...,valueN])", &MathVM::fnAvgNonzero, -1, kNoBits,
            "Take an average of the list of arguments, provided their value is not zero." },
        { "if", "if(x, true_expr, false_expr)", &MathVM::fnIf, 3, kNoBits,
            "Returns the value of 'true_expr' if 'x' is true, otherwise returns 'false_expr'.\nNote that both 'true_expr' and 'false_expr' expressions will be evaulated,\nregardless of the value of 'x'." },
        { "usecs", "usecs()", &MathVM::fnUsecs, 0, MathFunction::FlagTime,
            "Returns the time since the start of the log of the current sample being evaluated,\nin microseconds (floating point)." },
        { "msecs", "msecs()", &MathVM::fnMsecs, 0, MathFunction::FlagTime,
            "Returns the time since the start of the log of the current sample being evaluated,\nin milliseconds (floating point)." },
        { "seconds", "seconds()", &MathVM::fnSeconds, 0, MathFunction::FlagTime,
            "Returns the time since the start of the log of the current sample being evaluated,\nin seconds (floating point)." },
        { "sample_pos", "sample_pos()", &MathVM::fnSamplePos, 0, MathFunction::FlagTime,
            "Returns the current sample position, the first sample being position 0." },
        { "sample_count", "sample_count()", &MathVM::fnSampleCount, 0, MathFunction::FlagTime,
            "Returns the number of samples from the time-base channel for this script." },
        { "sample_count", "sample_count(channel)", &MathVM::fnSampleCountOf, 1, MathFunction::FlagTime,
            "Returns the number of samples for the given channel." },
        { "rate_hz", "rate_hz()", &MathVM::fnRateHz, 0, MathFunction::FlagTime,
            "Returns the sample rate for the current channel in Hertz." },
        { "rate_hz", "rate_hz(channel)", &MathVM::fnRateHzOf, 1, MathFunction::FlagTime,
            "Returns the sample rate for the given channel in Hertz." },
        { "rate_seconds", "rate_seconds()", &MathVM::fnRateSeconds, 0, MathFunction::FlagTime,
            "Returns the sample rate for the current channel in Seconds per sample." },
        { "rate_seconds", "rate_seconds(channel)", &MathVM::fnRateSecondsOf, 1, MathFunction::FlagTime,
            "Returns the sample rate for the given channel in Seconds per sample." },
        { "metres_abs", "metres_abs()", &MathVM::fnMetresAbs, 0, MathFunction::FlagTime | MathFunction::FlagDistance,
            "Returns the current distance in metres, relative to the start of the data set." },
        { "lap", "lap()", &MathVM::fnLap, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the current lap number, zero being the first/out lap." },
        { "lap_start_seconds", "lap_start_seconds()", &MathVM::fnLapStartSeconds, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the current lap start time in seconds." },
        { "lap_end_seconds", "lap_end_seconds()", &MathVM::fnLapEndSeconds, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the current lap end time in seconds." },
        { "lap_seconds", "lap_seconds()", &MathVM::fnLapSeconds, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the time since the start of the current lap, in seconds." },
        { "lap_start_metres", "lap_start_metres()", &MathVM::fnLapStartMetres, 0, MathFunction::FlagTime | MathFunction::FlagLaps | MathFunction::FlagDistance,
            "Returns the current lap start distance in metres, relative to the start of the data set." },
        { "lap_end_metres", "lap_end_metres()", &MathVM::fnLapEndMetres, 0, MathFunction::FlagTime | MathFunction::FlagLaps | MathFunction::FlagDistance,
            "Returns the current lap end distance in metres, relative to the start of the data set." },
        { "lap_metres", "lap_metres()", &MathVM::fnLapMetres, 0, MathFunction::FlagTime | MathFunction::FlagLaps | MathFunction::FlagDistance,
            "Returns the distance since the start of the current lap, in metres, relative to the start of the data set." },
        { "layer_seconds", "layer_seconds()", &MathVM::fnLayerSeconds, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the time since the start of the current layer, in seconds. If layers are not used in the maths channel, then this is equivalent to seconds()." },
        { "layer_metres", "layer_metres()", &MathVM::fnLayerMetres, 0, MathFunction::FlagTime | MathFunction::FlagLaps | MathFunction::FlagDistance,
            "Returns the distance since the start of the current layer, in metres.  If layers are not used in the maths channel, then this is equivalent to metres_abs()." },
        { "is_lap_start", "is_lap_start()", &MathVM::fnIsLapStart, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns non-zero (true) if the sample is on a new lap from the last sample." },
        { "lap_duration_seconds", "lap_duration_seconds()", &MathVM::fnLapDuration, 0, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the duration of the lap at the current sample, in seconds." },
        { "lap_duration_seconds", "lap_duration_seconds(lap)", &MathVM::fnLapDurationOf, 1, MathFunction::FlagTime | MathFunction::FlagLaps,
            "Returns the duration of the given lap, in seconds.  0 is the out lap." },
        { "integrate", "integrate(expr)", &MathVM::fnIntegrate, 1, MathFunction::FlagState,
            "Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nUses a trapezoidal rule.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "integrate", "integrate(expr, reset)", &MathVM::fnIntegrateReset, 2, MathFunction::FlagState,
            "Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nUses a trapezoidal rule.\nIf 'reset' is 'true' then the integrator is reset to zero.\nIf a floating point value is used as a reset, then the value must be 1 or greater to reset.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "integrate_lap", "integrate_lap(expr)", &MathVM::fnIntegrateLap, 1, MathFunction::FlagState | MathFunction::FlagLaps,
            "Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nUses a trapezoidal rule.\nThe integrator is reset at the lap start markers.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "integrate_add", "integrate_add(expr)", &MathVM::integrateAdd, 1, MathFunction::FlagState,
            "Integrate the expression 'expr' up until the current sample.\nIntegrated with respect to time, in seconds.\nThis version is a simple addition method that does not use the trapezoidal rule.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "integrate_sum", "integrate_sum(expr)", &MathVM::integrateSum, 1, MathFunction::FlagState,
            "Summation of the expression 'expr' up until the current sample.\nUnlike the other integration functions, this does not take into account time, and simply adds samples.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "derivative", "derivative(expr)", &MathVM::fnDerivative, 1, MathFunction::FlagState,
            "Differentiate the expression 'expr'. Uses a default window size of 2 samples.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "derivative", "derivative(expr, window)", &MathVM::fnDerivative, 2, MathFunction::FlagState,
            "Differentiate the expression 'expr'. 'window' refers to the number of samples either side of the current sample that should be included in calculating the tangent as a regression line between the points.  A window of zero just uses the previous sample.\nNote that channel interpolation settings will not affect the result of this function unless the channel(s) being read are being resampled." },
        { "delta", "delta(expr)", &MathVM::fnDelta, 1, MathFunction::FlagState,
            "First difference for the expression 'expr' (equivalent to (expr) - prev(expr))." },
        { "abs_delta", "abs_delta(expr)", &MathVM::fnAbsDelta, 1, MathFunction::FlagState,
            "Absolute first difference for the expression 'expr' (equivalent to abs((expr) - prev(expr)))." },
        { "declick", "declick(expr, threshold, max_width)", &MathVM::fnDeclick, 3, MathFunction::FlagState,
            "De-click the expression 'expr'. 'threshold' is the minimum derivative to identify a click. 'max_width' is the maximum number of samples that a click may be.  A click is identified as having leading and trailing edges with an absolute derivatives that are each larger than 'threshold'." },
        { "declick_if", "declick_if(expr, condition)", &MathVM::fnDeclickIf, 2, MathFunction::FlagState,
            "De-click the expression 'expr'.\nInterpolates over areas where 'condition' is 'true'.  If the condition is 'true' at the start of the log, the first valid sample is repeated backwards." },
        { "prev", "prev(expr)", &MathVM::fnPrev, 1, MathFunction::FlagState,
            "Returns the value of the expression for the previous sample." },
        { "prev", "prev()", &MathVM::fnPrevSelf, 0, MathFunction::FlagState,
            "Returns the value of 'this' channel at the previous sample." },
        { "at_sample", "at_sample(expr, sample)", &MathVM::fnAtSample, 2, MathFunction::FlagState,
            "Returns the value of the expression for the given sample." },
        { "at_seconds", "at_seconds(expr, seconds)", &MathVM::fnAtSeconds, 2, MathFunction::FlagState,
            "Returns the value of the expression for the given time, in seconds." },
        { "at_seconds_lerp", "at_seconds_lerp(expr, seconds)", &MathVM::fnAtSecondsLerp, 2, MathFunction::FlagState,
            "Returns the value of the expression for the given time, in seconds with linear interpolation." },
        { "filter_lp", "filter_lp(expr, hz)", &MathVM::fnFilterLowPass, 2, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc lowpass (linear phase). Uses a Blackman window function." },
        { "filter_lp", "filter_lp(expr, hz, taps)", &MathVM::fnFilterLowPass, 3, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc lowpass (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { "filter_hp", "filter_hp(expr, hz)", &MathVM::fnFilterHighPass, 2, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc highpass (linear phase). Uses a Blackman window function. " },
        { "filter_hp", "filter_hp(expr, hz, taps)", &MathVM::fnFilterHighPass, 3, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc highpass (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { "filter_bs", "filter_bs(expr, a_hz, b_hz)", &MathVM::fnFilterBandStop, 3, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc bandstop filter (linear phase). Uses a Blackman window function. " },
        { "filter_bs", "filter_bs(expr, a_hz, b_hz, taps)", &MathVM::fnFilterBandStop, 4, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc bandstop filter (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { "filter_bp", "filter_bp(expr, a_hz, b_hz)", &MathVM::fnFilterBandPass, 3, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc bandpass filter (linear phase). Uses a Blackman window function. " },
        { "filter_bp", "filter_bp(expr, a_hz, b_hz, taps)", &MathVM::fnFilterBandPass, 4, MathFunction::FlagState | MathFunction::FlagFilter,
            "Windowed sinc bandpass filter (linear phase). Uses a Blackman window function. 'taps' defines the size of the filter kernel." },
        { "filter_gaussian", "filter_gaussian(expr)", &MathVM::fnFilterGaussian, 1, MathFunction::FlagState | MathFunction::FlagFilter,
            "Gaussian (bell shaped) smoothing filter.  Defaults to 5 taps." },
        { "filter_gaussian", "filter_gaussian(expr, taps)", &MathVM::fnFilterGaussian, 2, MathFunction::FlagState | MathFunction::FlagFilter,
            "Gaussian (bell shaped) smoothing filter. 'taps' defines the size of the filter kernel." },
        { "filter_avg", "filter_avg(expr)", &MathVM::fnFilterAverage, 1, MathFunction::FlagState | MathFunction::FlagFilter,
            "Averaging filter.  Defaults to 5 taps." },
        { "filter_avg", "filter_avg(expr, taps)", &MathVM::fnFilterAverage, 2, MathFunction::FlagState | MathFunction::FlagFilter,
            "Averaging filter. 'taps' defines the number of samples to average over." },
        { "gps_haversine_metres", "gps_haversine_metres(lon1, lat1, lon2, lat2)", &MathVM::fnHaversineMetres, 4, 0,
            "Distance between two geodetic points, using the Haversine formula (spherical model).\nExpects latitudes and longitudes in radians.\nUses the Authalic radius of the earth (6371072 metres)." },
        { "gps_haversine_delta", "gps_haversine_delta(lon, lat, limit)", &MathVM::fnHaversineDelta, 3, MathFunction::FlagState,
            "Distance traveled since the last sample, in metres, using the Haversine formula.\nThe limit parameter specifies a maximum delta value that will be returned.\nIf the maximum delta is exceeded, this function returns zero.\nExpects latitudes and longitudes in radians.\nUses the Authalic radius of the earth (6371072 metres)." },
        { "noise", "noise(x)", &MathVM::fnNoise, 1, 0,
            "Simple parameterized noise function.  Always returns the same value for the supplied 32bit integer 'x' value. Outputs a real number ranging from -1 to 1." },
        { "noise_gaussian", "noise_gaussian(x)", &MathVM::fnNoiseGaussian, 1, 0,
            "Parameterized Gaussian noise function.  Always returns the same value for the supplied 32bit integer 'x' value. Outputs a real number with mean of 0 and standard deviation of 1." },
        { "g_correct_x", "g_correct_x(x, y, z, cx, cy, cz, r)", &MathVM::fnGCorrectX, 7, 0,
            "Returns the X component of 3 Axis G sensor correction.  x,y,z are the input G readings, cx,cy,cz are the values at rest, r is an angle, in radians, to rotate the x-y plane following aligment.  Applies a 3d rotation from [cx,cy,cz] to [0,0,1], followed by a rotation of 'r' radians round the axis [0,0,1]." },
        { "g_correct_y", "g_correct_y(x, y, z, cx, cy, cz, r)", &MathVM::fnGCorrectY, 7, 0,
            "Returns the Y component of 3 Axis G sensor correction.  x,y,z are the input G readings, cx,cy,cz are the values at rest, r is an angle, in radians, to rotate the x-y plane following aligment.  Applies a 3d rotation from [cx,cy,cz] to [0,0,1], followed by a rotation of 'r' radians round the axis [0,0,1]." },
        { "g_correct_z", "g_correct_z(x, y, z, cx, cy, cz, r)", &MathVM::fnGCorrectZ, 7, 0,
            "Returns the Z component of 3 Axis G sensor correction.  x,y,z are the input G readings, cx,cy,cz are the values at rest, r is an angle, in radians, to rotate the x-y plane following aligment.  Applies a 3d rotation from [cx,cy,cz] to [0,0,1], followed by a rotation of 'r' radians round the axis [0,0,1]." },
        { "layer", "layer(expr1) expr2", &MathVM::opUnhandled, 1, 0,
            "Sets the layer scope to <expr1> for the expression <expr2>.  Allows calculation of differences between layers.  See the help for more info.  Layer indices are 1-based; layer(1) refers to the main layer." },
};
// clang-format on

} // namespace

// Builds a new, independent set of functions on every call, in the order of the rows.
// builtInMathFunctions calls it once and keeps the result, so code that only wants to read the
// functions should go there. The addresses of the functions differ from one call's result to the
// next.
std::vector<MathFunction> makeBuiltInMathFunctions()
{
    std::vector<MathFunction> built;
    // The size is taken from the array, so adding a row needs no count to be updated here. With
    // all the room reserved up front, none of the emplace_back calls below has to move the
    // functions that are already built.
    built.reserve(std::size(kEntries));
    // No sorting or merging of overloads takes place: row k becomes element k, and rows with the
    // same name stay separate elements.
    for (const Entry& e : kEntries) {
        // The table keeps narrow literals, and the conversion to the library's string type happens
        // here, once per build. All the literals are ASCII at present, so a row with other
        // characters would be the first to depend on how toWide reads them.
        const vork::String name = vork::toWide(e.name);
        const vork::String signature = vork::toWide(e.signature);
        const vork::String help = vork::toWide(e.help);
        // The test is against kNoBits and not against zero, since the two mean different
        // constructors. The row for abs has kNoBits and goes to the one without a flags argument;
        // noise has 0 and goes to the other with an explicit empty set; usecs passes FlagTime the
        // same way. Handing kNoBits itself to the second constructor would set every flag.
        if (e.flags == kNoBits)
            built.emplace_back(name, signature, e.handler, e.argCount, help);
        else
            built.emplace_back(name, signature, e.handler, e.argCount, e.flags, help);
    }
    // The returned vector is a copy made from the range, in the same order, and built is destroyed
    // on return. Addresses taken from built inside this function would therefore not be valid for
    // the caller. The copy needs a copyable MathFunction, which the model below requires as well.
    return std::vector<MathFunction>(built.begin(), built.end());
}

// The shared read-only table. The vector is const and lives until the program's static objects are
// destroyed, so references and pointers to its elements stay valid and do not move in between.
// Callers should keep a reference to the result, since storing it by value copies every function.
const std::vector<MathFunction>& builtInMathFunctions()
{
    // Built on the first call and not at program start, so it can be used from the initialisers of
    // other static objects without regard to their order. The language makes this initialisation
    // thread-safe: callers that arrive during the build wait for it. If the build throws, the
    // table counts as not built and the next call tries again.
    static const std::vector<MathFunction> table = makeBuiltInMathFunctions();
    return table;
}

// The number of rows, counting each overload by itself, so derivative adds 2. It is the upper
// bound for the index of builtInMathFunctionAt. Like the other accessors it builds the table if it
// is the first to be called, so even this call can allocate memory.
std::size_t builtInMathFunctionCount()
{
    return builtInMathFunctions().size();
}

// Gives access by row position, counted from 0: index 0 is abs, 36 is mask with one argument and
// 37 is mask with two. The numbers hold only for the present order of the rows, so they should not
// be stored where they could outlive a change to the table. The reference points into the shared
// table and stays valid as long as it does.
const MathFunction& builtInMathFunctionAt(std::size_t index)
{
    // The index must be less than builtInMathFunctionCount(), because operator[] on a vector does
    // no range check.
    return builtInMathFunctions()[index];
}

// The same functions wrapped in a model, filled from the shared table in the same order. The model
// holds its own copies, so a function reached through it has another address than its twin from
// builtInMathFunctionAt; compare by name and argument count, not by pointer. Every call returns a
// reference to the same static pointer, so all users see one model.
const vork::RefCountedGuardedPtr<ConstMathFunctionModel>& builtInMathFunctionModel()
{
    // The lambda is called on the spot, which lets the static pointer be const although the model
    // is filled step by step. It is set only after the last function has been appended, so no
    // caller, on any thread, can see a half-filled model. As the table is needed for the filling,
    // its construction always finishes before that of this pointer, and static objects are
    // destroyed in reverse order, so the table is also the one that lasts longer.
    static const vork::RefCountedGuardedPtr<ConstMathFunctionModel> model = [] {
        // Inside the lambda the pointer is not yet const and serves only for filling the model
        // through append.
        vork::RefCountedGuardedPtr<ConstMathFunctionModel> m(new ConstMathFunctionModel);
        // Each function is copied to the heap because the elements of the table belong to its
        // vector and must not be handed to another owner. The copies are independent of the table
        // from then on.
        for (const MathFunction& f : builtInMathFunctions())
            m->append(MathFunctionPtr(new MathFunction(f)));
        return m;
    }();
    // Returned by reference to the static object, so a caller that wants to hold the model beyond
    // its own use of this reference should copy the pointer, not the model.
    return model;
}

} // namespace zdm
