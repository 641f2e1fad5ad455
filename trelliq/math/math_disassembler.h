// Program listings for tests and diagnostics: one line per instruction, its name and operand.
#pragma once

#include <string>
#include <vector>

namespace zdm {

class MathProgram;

/// "ConstInt 14", "ChannelBound 'x'", "MulConst 0.25", "Call sin/1", "Scale 0.5 32", "Scale none",
/// "Units [km/h]", "Variable $a", "Error 0", "End" ... Reals in their shortest exact form.
std::vector<std::string> disassemble(const MathProgram& program);

} // namespace zdm
