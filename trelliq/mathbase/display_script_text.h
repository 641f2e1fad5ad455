// Display scripts written back as expression text: the precedence classes of their node types and
// the writer that puts parentheses where the text would otherwise read as another tree.
#pragma once

#include <cstdint>
#include <vector>

#include "vork/base/string.h"

namespace zdm::CalbrinMath {

/// One node of a display script's tree: its type (an instruction type), the argument index of a
/// variable (low 8 bits), the value of a constant, the name of a call, and its operands in order.
struct DisplayScriptNode
{
    std::int32_t type = 0;
    std::int64_t operand = 0;
    double value = 0.0;
    vork::String name;
    std::vector<const DisplayScriptNode*> children;
};

/// Names of the arguments; index 0 stands for $1.
using DisplayArgumentNames = std::vector<vork::String>;

/// The precedence class of a node type (lower binds tighter; 0 for values and no parent). Throws
/// zdm::MathVMException "GetPrecedenceOf: operator not handled" for 1, 2 and 51 and above.
int GetPrecedenceOf(std::int32_t type);
/// Whether a node inside a parent of another class is put in parentheses (never at the root, in a
/// call's arguments, or for values).
bool needsParentheses(std::int32_t type, std::int32_t parent);
/// Whether the right operand of a binary node of the parent type needs parentheses of its own so
/// that it is not read as part of a left-to-right chain: a - (b - c), a / (b * c), a * (b ** c).
bool rightNeedsParentheses(const DisplayScriptNode& node, std::int32_t parent);
/// The shortest text that reads back as exactly this number.
vork::String displayNumberText(double value);

} // namespace zdm::CalbrinMath

namespace zdm {

/// Appends the text of script trees to a string.
class ScriptTextWriter
{
public:
    /// The names are optional and must outlive the writer.
    explicit ScriptTextWriter(vork::String& output, const CalbrinMath::DisplayArgumentNames* names = nullptr);

    /// Writes the node as the operand of a parent of that type (0: the root). Throws
    /// zdm::MathVMException "Instruction not supported" for a node it cannot write; what was written
    /// before stays in the output.
    void write(const CalbrinMath::DisplayScriptNode& node, std::int32_t parentType = 0);

private:
    void writeCall(const CalbrinMath::DisplayScriptNode& node);

    vork::String& out_;
    const CalbrinMath::DisplayArgumentNames* names_;
};

} // namespace zdm
