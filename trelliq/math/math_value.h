// The values of the math machine: a lane (a tagged 64-bit payload), a frame of up to 64 lanes (one
// per sample of a block), and a compiled instruction (its handler and its own value cell).
#pragma once

#include <bit>
#include <cstdint>

#include "trelliq/math/math_instructions.h"
#include "trelliq/mathbase/math_info.h"

namespace zdm {

/// Lane tags are the numbers of the instructions that push values.
enum MathTag : std::uint32_t {
    TagNone = 0,
    TagInt = 24,
    TagRaw = 25,
    TagReal = 26,
    TagChannelByName = 27,
    TagChannelBound = 28,
    TagVariable = 30,
};

struct MathValue
{
    std::uint32_t type = TagNone;
    std::uint64_t payload = 0; ///< signed, unsigned, double, index or pointer by type
    std::uint64_t aux = 0; ///< copied with the value, read by no arithmetic

    std::int64_t asInt() const { return static_cast<std::int64_t>(payload); }
    double asReal() const { return std::bit_cast<double>(payload); }
    void setInt(std::int64_t v)
    {
        type = TagInt;
        payload = static_cast<std::uint64_t>(v);
    }
    void setRaw(std::uint64_t v)
    {
        type = TagRaw;
        payload = v;
    }
    void setReal(double v)
    {
        type = TagReal;
        payload = std::bit_cast<std::uint64_t>(v);
    }
    bool isReference() const { return type == TagChannelByName || type == TagChannelBound || type == TagVariable; }

    static MathValue ofInt(std::int64_t v)
    {
        MathValue m;
        m.setInt(v);
        return m;
    }
    static MathValue ofRaw(std::uint64_t v)
    {
        MathValue m;
        m.setRaw(v);
        return m;
    }
    static MathValue ofReal(double v)
    {
        MathValue m;
        m.setReal(v);
        return m;
    }
};

inline constexpr std::uint64_t kMathLanes = 64;

/// One stack entry or one variable: a value per lane.
struct MathFrame
{
    MathValue lanes[kMathLanes];
    std::uint64_t count = 0; ///< lanes in use
    std::uint8_t uniform = 0; ///< every used lane has lane 0's tag (and payload, for references)
};

/// One compiled instruction: the handler that prepare attaches (null before) and the instruction's
/// own cell: its type as the tag, its operand as the payload, its extra word as aux.
struct MathInstruction
{
    MathHandler handler = nullptr;
    MathValue cell;

    MathInstructionType type() const { return static_cast<MathInstructionType>(cell.type); }
    std::int32_t typeNumber() const { return static_cast<std::int32_t>(cell.type); }
};

} // namespace zdm
