// The display script text writer.
#include "trelliq/mathbase/display_script_text.h"

#include <charconv>

#include "trelliq/mathbase/math_info.h"
#include "vork/base/format.h"

namespace zdm::CalbrinMath {

// Turns a script tree back into infix text, using parentheses to keep the grouping.
// ScriptTextWriter::write goes down from a node to its operands, passes its own type along as the
// parent type and appends straight to the caller's string. needsParentheses compares the classes
// returned here and covers operands of another class; rightNeedsParentheses covers a right operand
// of the same class, which the first test leaves bare. Calls go through writeCall, which comes
// back to write for the arguments.
int GetPrecedenceOf(std::int32_t type)
{
    switch (type) {
    case 0:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 30:
        return 0;
    case 29:
    case 31:
    case 47:
    case 48:
    case 49:
    case 50:
        return 1;
    case 3:
    case 4:
        return 2;
    case 7:
    case 8:
    case 11:
    case 12:
    case 32:
    case 35:
        return 3;
    case 5:
    case 6:
    case 33:
    case 34:
        return 4;
    case 9:
    case 10:
        return 5;
    case 20:
    case 21:
    case 22:
    case 23:
        return 6;
    case 18:
    case 19:
        return 7;
    case 13:
        return 8;
    case 15:
        return 9;
    case 14:
        return 10;
    case 16:
        return 11;
    case 17:
        return 12;
    default:
        if (type >= 36 && type <= 46)
            return 14;
        throw MathVMException(vork::translate("GetPrecedenceOf: operator not handled"));
    }
}

// Any difference in class brings parentheses, even where binding alone would not need them: a
// product (3) under a sum (4) gives a + (b * c). Without the early exit, a sum at the root or in a
// call's arguments would be wrapped too, as those parents have classes 0 and 1.
bool needsParentheses(std::int32_t type, std::int32_t parent)
{
    if (parent == 0 || parent == 31)
        return false;
    const int own = GetPrecedenceOf(type);
    return own != 0 && own != GetPrecedenceOf(parent);
}

bool rightNeedsParentheses(const DisplayScriptNode& node, std::int32_t parent)
{
    if (GetPrecedenceOf(node.type) != GetPrecedenceOf(parent))
        return false;
    switch (parent) {
    case 5: // addition
        // a + (b - c) becomes a + b - c, which reads back as (a + b) - c: another tree, but
        // mathematically the same value.
        return false;
    case 7: // multiplication
        // 2 * (3 ** 2) is 18, but read left to right without parentheses it would be 36.
        return node.type == 12 || node.type == 11;
    default:
        return true;
    }
}

vork::String displayNumberText(double value)
{
    char buffer[64];
    // The shortest form of a double has at most 24 characters, so the buffer cannot run out.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error;
    // to_chars writes no terminating zero; the end pointer bounds the text.
    return vork::String(std::string(buffer, end).c_str());
}

} // namespace zdm::CalbrinMath

namespace zdm {

using CalbrinMath::displayNumberText;
using CalbrinMath::DisplayScriptNode;
using CalbrinMath::rightNeedsParentheses;

ScriptTextWriter::ScriptTextWriter(vork::String& output, const CalbrinMath::DisplayArgumentNames* names)
    : out_(output)
    , names_(names)
{
}

void ScriptTextWriter::write(const DisplayScriptNode& node, std::int32_t parentType)
{
    switch (node.type) {
    case 3:
        out_ += L"-";
        write(*node.children.at(0), 3);
        return;
    case 5:
    case 6:
    case 7:
    case 8:
    case 12: {
        const bool parenthesise = CalbrinMath::needsParentheses(node.type, parentType);
        if (parenthesise)
            out_ += L"(";
        // A left operand of the same class stays bare, since (a - b) - c is what a - b - c means
        // left to right.
        write(*node.children.at(0), node.type);
        out_ += node.type == 5 ? L" + "
            : node.type == 6   ? L" - "
            : node.type == 7   ? L" * "
            : node.type == 8   ? L" / "
                               : L" ** ";
        const DisplayScriptNode& right = *node.children.at(1);
        if (rightNeedsParentheses(right, node.type)) {
            out_ += L"(";
            write(right, 0);
            out_ += L")";
        } else {
            write(right, node.type);
        }
        if (parenthesise)
            out_ += L")";
        return;
    }
    case 26:
        out_ += displayNumberText(node.value);
        return;
    case 27:
    case 30: {
        // With two names, operand 2 is past the list and gives $3.
        const std::size_t index = std::size_t(node.operand & 0xFF);
        if (names_ && index < names_->size()) {
            out_ += L"'";
            out_ += (*names_)[index];
            out_ += L"'";
        } else {
            out_ += L"$";
            out_ += vork::String::number(static_cast<unsigned long long>(index + 1));
        }
        return;
    }
    case 31:
        writeCall(node);
        return;
    case 51:
        return;
    default:
        throw MathVMException(vork::translate("Instruction not supported"));
    }
}

void ScriptTextWriter::writeCall(const DisplayScriptNode& node)
{
    if (node.name == L"pi") {
        out_ += L"PI";
        return;
    }
    out_ += node.name;
    out_ += L"(";
    // These four are written last child first: filter_avg with the children 5 and $1, as the token
    // reader builds it, gives filter_avg($1, 5).
    const bool reversed = node.name == L"derivative" || node.name == L"integrate"
        || node.name == L"integrate_lap" || node.name == L"filter_avg";
    const std::size_t n = node.children.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            out_ += L", ";
        write(*node.children[reversed ? n - 1 - i : i], 31);
    }
    out_ += L")";
}

} // namespace zdm
