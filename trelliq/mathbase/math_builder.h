// The interface between the math grammar and what it builds: the operator codes, the eleven builder
// operations the grammar calls in postfix order, the references it can list for an editor, and the
// parse driver with its result.
#pragma once

#include <cstdint>
#include <vector>

#include "trelliq/mathbase/math_info.h"
#include "vork/base/string.h"

namespace zdm {

/// Operator codes handed to addOperator: the numbers of the machine's instruction types.
enum class MathOp : std::int32_t {
    Negate = 3,
    Not = 4,
    Add = 5,
    Subtract = 6,
    Multiply = 7,
    Divide = 8,
    ShiftLeft = 9,
    ShiftRight = 10,
    Modulo = 11,
    Power = 12,
    BitAnd = 13,
    BitOr = 14,
    BitXor = 15,
    LogicalAnd = 16,
    LogicalOr = 17,
    Equal = 18,
    NotEqual = 19,
    Greater = 20,
    Less = 21,
    GreaterEqual = 22,
    LessEqual = 23,
    Assign = 36,
    AddAssign = 37,
    SubtractAssign = 38,
    MultiplyAssign = 39,
    DivideAssign = 40,
    ShiftLeftAssign = 41,
    ShiftRightAssign = 42,
    ModuloAssign = 43,
    BitAndAssign = 44,
    BitOrAssign = 45,
    BitXorAssign = 46,
    LayerBegin = 49,
    LayerEnd = 50,
    End = 51,
};

/// One reference the grammar recognised; columns count UTF-16 units, end is one past the last.
struct MathReference
{
    enum Kind : std::int32_t { Name = 26, Channel = 27, Units = 29, Variable = 30, Call = 31 };

    std::uint32_t start = 0;
    std::uint32_t end = 0;
    vork::String text;
    std::int32_t kind = 0;
    std::int32_t argumentCount = 0; ///< calls only

    friend bool operator==(const MathReference&, const MathReference&) = default;
};

/// What the grammar builds into. Columns are UTF-16 units from the start of the text; info is the
/// context the parse was started with (may be empty).
class IMathProgramBuilder
{
public:
    virtual void setSource(const vork::String& text) = 0;
    virtual void reset() = 0;
    virtual void addOperator(std::int32_t op) = 0;
    virtual void addIntConstant(std::int64_t value) = 0;
    virtual void addUIntConstant(std::uint64_t value) = 0;
    virtual void addRealConstant(double value) = 0;
    virtual void addChannelReference(const vork::String& name, std::int32_t column, const MathInfoPtr& info) = 0;
    virtual void addUnitsReference(const vork::String& units, std::int32_t column, const MathInfoPtr& info) = 0;
    /// The text includes the dollar sign.
    virtual void addVariable(const vork::String& text, std::int32_t column, const MathInfoPtr& info) = 0;
    virtual void addFunctionCall(
        const vork::String& name, std::int32_t argumentCount, std::int32_t column, const MathInfoPtr& info)
        = 0;
    /// A name not followed by an argument list.
    virtual void addIdentifier(const vork::String& name, std::int32_t column, const MathInfoPtr& info) = 0;

protected:
    ~IMathProgramBuilder() = default;
};

/// The outcome of a parse, and the form of a build error: ok, column and length in UTF-16 units,
/// message. Success is (true, 0, 1, empty).
struct MathParseResult
{
    bool ok = true;
    std::int32_t position = 0;
    std::int32_t length = 1;
    vork::String message;
};

/// Nesting of factors (parentheses, calls, layers, unary operators) beyond this fails the parse
/// with "Expression is nested too deeply".
inline constexpr int kMaxMathNesting = 256;

/// Parses the text into the builder: setSource, reset, the builder calls, then End on success.
/// A failure after a construct was recognised gives "Expected: ..." and its column; text that does
/// not match at all gives "Parse failure" at column 0. The builder keeps what it received before a
/// failure. References are appended to the list when one is given. Never throws for bad text.
MathParseResult parseMathText(const vork::String& text, IMathProgramBuilder& builder,
    std::vector<MathReference>* references, const MathInfoPtr& info);

} // namespace zdm
