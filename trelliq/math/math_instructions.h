// The instruction set of the math machine, declared once: number, name, operands taken off the stack,
// operand form, units rule and meaning. The enum, the operand counts, the disassembler and the
// machine's handler table are all made from this table.
#pragma once

#include <cstdint>

namespace zdm {

/// Operand forms: what the 64-bit operand of an instruction holds.
enum class MathOperandForm : std::uint8_t {
    None,
    Int,
    Raw,
    Real,
    ChannelName, ///< index into the channel name table
    BoundChannel, ///< a SampleCursor of the program
    UnitsName, ///< index into the units name table
    VariableName, ///< index into the variable name table
    Function, ///< a MathFunction; the extra word is the argument count
    Conversion, ///< a (factor, offset) pair of the program, or none
    LayerConversions, ///< the program's per-layer pairs, or none
    ErrorIndex, ///< index into the error list
};

/// How the units of the result follow from the operands' when a program is prepared.
enum class MathUnitsRule : std::uint8_t { Keep, None, Same, Channel, Converted, Untracked, Undefined };

/// Operands taken off the stack: a count, or one of these.
inline constexpr int kArityUndefined = -1; ///< getArity throws
inline constexpr int kArityOfCall = -2; ///< the call's own argument count

// X(number, name, operands, form, units, handler, meaning); the handler is a member of MathVM (a Call
// takes its function's handler instead).
#define ZDM_MATH_INSTRUCTIONS(X)                                                                             \
    X(1, Error, kArityUndefined, ErrorIndex, Undefined, opUnhandled, "a name that did not resolve; prepare throws its message") \
    X(2, Halt, kArityUndefined, None, Undefined, opHalt, "stops the machine")                                        \
    X(3, Negate, 1, None, Same, opNegate, "minus the operand")                                                          \
    X(4, LogicalNot, 1, None, Same, opLogicalNot, "1 for a false operand, else 0")                                          \
    X(5, Add, 2, None, Keep, opAdd, "left + right, as reals")                                                        \
    X(6, Subtract, 2, None, Keep, opSubtract, "left - right, as reals")                                                   \
    X(7, Multiply, 2, None, Keep, opMultiply, "left * right, as reals")                                                   \
    X(8, Divide, 2, None, Keep, opDivide, "left / right, as reals; +inf for a zero divisor")                             \
    X(9, ShiftLeft, 2, None, Keep, opShiftLeft, "left << (right & 63), as integers")                                       \
    X(10, ShiftRight, 2, None, Keep, opShiftRight, "left >> (right & 63), as integers")                                     \
    X(11, Modulo, 2, None, None, opModulo, "remainder of left / right in their common kind")                            \
    X(12, Power, 2, None, Keep, opPower, "left raised to right, as reals")                                             \
    X(13, BitAnd, 2, None, Keep, opBitAnd, "bitwise and of the integers")                                               \
    X(14, BitOr, 2, None, Keep, opBitOr, "bitwise or of the integers")                                                 \
    X(15, BitXor, 2, None, Keep, opBitXor, "bitwise exclusive or of the integers")                                      \
    X(16, LogicalAnd, 2, None, None, opLogicalAnd, "1 when both are true")                                                  \
    X(17, LogicalOr, 2, None, None, opLogicalOr, "1 when either is true")                                                  \
    X(18, Equal, 2, None, None, opEqual, "1 when equal as reals")                                                      \
    X(19, NotEqual, 2, None, None, opNotEqual, "1 when unequal as reals")                                                 \
    X(20, Greater, 2, None, None, opGreater, "1 when left > right")                                                      \
    X(21, Less, 2, None, None, opLess, "1 when left < right")                                                         \
    X(22, GreaterEqual, 2, None, None, opGreaterEqual, "1 when left >= right")                                                \
    X(23, LessEqual, 2, None, None, opLessEqual, "1 when left <= right")                                                   \
    X(24, ConstInt, 0, Int, None, opPush, "pushes a signed integer")                                                  \
    X(25, ConstRaw, 0, Raw, None, opPush, "pushes an unsigned integer")                                               \
    X(26, ConstReal, 0, Real, None, opPush, "pushes a real")                                                          \
    X(27, ChannelByName, 0, ChannelName, Channel, opPush, "pushes a channel bound by name on the lane's layer")       \
    X(28, ChannelBound, 0, BoundChannel, Channel, opPush, "pushes a channel bound on the main layer")                  \
    X(29, Units, 1, UnitsName, Converted, opUnits, "a units conversion prepare has not resolved yet")                  \
    X(30, Variable, 0, VariableName, None, opPush, "pushes a variable")                                               \
    X(31, Call, kArityOfCall, Function, None, opUnhandled, "calls a function on its arguments")                           \
    X(32, MulConst, 1, Real, Same, opMulConst, "k * operand")                                                             \
    X(33, AddConst, 1, Real, Same, opAddConst, "k + operand")                                                             \
    X(34, ConstSub, 1, Real, Same, opConstSub, "k - operand")                                                             \
    X(35, ConstDiv, 1, Real, Same, opConstDiv, "k / operand")                                                             \
    X(36, Assign, 2, None, None, opAssign, "stores the value in the variable")                                          \
    X(37, AddAssign, 2, None, None, opAddAssign, "variable += value")                                                      \
    X(38, SubAssign, 2, None, None, opSubAssign, "variable -= value")                                                      \
    X(39, MulAssign, 2, None, None, opMulAssign, "variable *= value")                                                      \
    X(40, DivAssign, 2, None, None, opDivAssign, "variable /= value")                                                      \
    X(41, ShlAssign, 2, None, None, opShlAssign, "variable <<= value")                                                     \
    X(42, ShrAssign, 2, None, None, opShrAssign, "variable >>= value")                                                     \
    X(43, ModAssign, 2, None, None, opModAssign, "variable %= value")                                                      \
    X(44, AndAssign, 2, None, None, opAndAssign, "variable &= value")                                                      \
    X(45, OrAssign, 2, None, None, opOrAssign, "variable |= value")                                                       \
    X(46, XorAssign, 2, None, None, opXorAssign, "variable ^= value")                                                      \
    X(47, Scale, 1, Conversion, Same, opScale, "factor * operand + offset")                                            \
    X(48, LayerScale, 1, LayerConversions, Same, opLayerScale, "factor * operand + offset of the lane's layer")             \
    X(49, LayerBegin, 1, None, Untracked, opLayerBegin, "takes the layer number of each lane off the stack")                \
    X(50, LayerEnd, 0, None, Untracked, opLayerEnd, "reads the body's channels, then returns to the layer before")        \
    X(51, End, kArityUndefined, None, Same, opEnd, "stops the machine")

enum class MathInstructionType : std::int32_t {
#define ZDM_MATH_ENUM(number, name, operands, form, units, handler, meaning) name = number,
    ZDM_MATH_INSTRUCTIONS(ZDM_MATH_ENUM)
#undef ZDM_MATH_ENUM
};

struct MathInstructionInfo
{
    std::int32_t number;
    const char* name;
    int operands; ///< a count, kArityUndefined or kArityOfCall
    MathOperandForm form;
    MathUnitsRule units;
    const char* meaning;
};

/// The table row of a type number; null outside 1 to 51.
const MathInstructionInfo* mathInstructionInfo(std::int32_t type);

} // namespace zdm
