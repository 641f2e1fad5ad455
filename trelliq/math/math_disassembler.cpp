// The program listing, made from the instruction table's names and operand forms.
#include "trelliq/math/math_disassembler.h"

#include <bit>
#include <charconv>

#include "trelliq/logdata/sample_cursor.h"
#include "trelliq/math/math_program.h"

namespace zdm {

namespace {

// Turns a program into text, one line per instruction. disassemble finds each instruction's row by
// type number; the row gives the name and the operand form, and operandText reads the 64-bit
// payload in that form, as a number, an index into one of the program's name lists or a pointer.
// Numbers stored as doubles go through real, which picks the shortest text that reads back as the
// same value, so 32.0 prints as 32. The program is only read.
std::string real(double v)
{
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion cannot run out of room and its error code is not read.
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
    // to_chars writes no terminating zero, so the end comes from r.ptr.
    return std::string(text, r.ptr);
}

// The form must be the one that belongs to the instruction's type, because the pointer forms cast
// the payload straight to an address. An empty result means that there is no operand to print.
std::string operandText(const MathProgram& program, const MathInstruction& in, MathOperandForm form)
{
    const std::uint64_t p = in.cell.payload;
    switch (form) {
    case MathOperandForm::None:
        return {};
    case MathOperandForm::Int:
        // Int and Raw differ only in sign: a payload with all 64 bits set prints as -1 here and as
        // 18446744073709551615 under Raw.
        return std::to_string(static_cast<std::int64_t>(p));
    case MathOperandForm::Raw:
        return std::to_string(p);
    case MathOperandForm::Real:
        // The payload holds the bits of the double, not a number to convert: 0x3FD0000000000000
        // prints as 0.25.
        return real(std::bit_cast<double>(p));
    case MathOperandForm::ChannelName:
        return "'" + program.channelNames().at(std::size_t(p)).utf8_string() + "'";
    case MathOperandForm::BoundChannel: {
        const auto* cursor = reinterpret_cast<const SampleCursor*>(static_cast<std::uintptr_t>(p));
        // A null cursor, or one that has no channel, prints as an unquoted ?, which cannot be
        // mistaken for a quoted channel name.
        return cursor && cursor->channel() ? "'" + cursor->channel()->name().utf8_string() + "'" : "?";
    }
    case MathOperandForm::UnitsName:
        return "[" + program.unitsNames().at(std::size_t(p)).utf8_string() + "]";
    case MathOperandForm::VariableName:
        return program.variableNames().at(std::size_t(p)).utf8_string();
    case MathOperandForm::Function: {
        const auto* f = reinterpret_cast<const MathFunction*>(static_cast<std::uintptr_t>(p));
        // The number after the slash is the cell's aux value, the argument count of the call, so
        // sin with one argument prints as sin/1.
        return (f ? f->name.utf8_string() : std::string("?")) + "/"
            + std::to_string(static_cast<std::int64_t>(in.cell.aux));
    }
    case MathOperandForm::Conversion: {
        const auto* pair = reinterpret_cast<const std::pair<double, double>*>(static_cast<std::uintptr_t>(p));
        return pair ? real(pair->first) + " " + real(pair->second) : "none";
    }
    case MathOperandForm::LayerConversions: {
        const auto* pairs
            = reinterpret_cast<const std::vector<std::pair<double, double>>*>(static_cast<std::uintptr_t>(p));
        // Null prints as none, while an empty list gives an empty string and so a line with the
        // name alone.
        if (!pairs)
            return "none";
        std::string out;
        // Only the pairs after the first get a leading space: (0.5, 32) and (1, 0) print as (0.5
        // 32) (1 0).
        for (const auto& pair : *pairs)
            out += (out.empty() ? "(" : " (") + real(pair.first) + " " + real(pair.second) + ")";
        return out;
    }
    case MathOperandForm::ErrorIndex:
        return std::to_string(p);
    }
    // Reached only when form matches none of the cases above; the instruction is then listed by
    // name alone.
    return {};
}

} // namespace

std::vector<std::string> disassemble(const MathProgram& program)
{
    std::vector<std::string> lines;
    for (const MathInstruction& in : program.instructions()) {
        const MathInstructionInfo* row = mathInstructionInfo(in.typeNumber());
        // An unknown type still yields a line, so line k of the listing stays instruction k of the
        // program.
        if (!row) {
            lines.push_back("? " + std::to_string(in.typeNumber()));
            continue;
        }
        const std::string operand = operandText(program, in, row->form);
        // The separating space is added only with an operand, so End has no trailing blank.
        lines.push_back(operand.empty() ? std::string(row->name) : std::string(row->name) + " " + operand);
    }
    return lines;
}

} // namespace zdm
