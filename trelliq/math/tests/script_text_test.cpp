// The display script text writer: parentheses by precedence class, argument names, calls, numbers in
// their shortest exact form, and texts that read back as the tree they were written from.
#include "trelliq/mathbase/display_script_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "trelliq/mathbase/math_builder.h"

namespace {

using zdm::CalbrinMath::DisplayScriptNode;

/// Nodes live in a deque so that children may point at them.
class Tree
{
public:
    const DisplayScriptNode* real(double v) { return add({ 26, 0, v, {}, {} }); }
    // The index counts from zero and the text from one, so arg(0) is written as $1.
    const DisplayScriptNode* arg(int index) { return add({ 30, index, 0.0, {}, {} }); }
    const DisplayScriptNode* op(int type, std::vector<const DisplayScriptNode*> children)
    {
        return add({ type, 0, 0.0, {}, std::move(children) });
    }
    // The operand holds the argument count. Braced initialisers run left to right, so the size is
    // read before the children are moved into the node.
    const DisplayScriptNode* call(const wchar_t* name, std::vector<const DisplayScriptNode*> children)
    {
        return add({ 31, int(children.size()), 0.0, name, std::move(children) });
    }

private:
    // The tree owns each node and a parent only points at its children, so a returned pointer is
    // good as long as the Tree lives.
    const DisplayScriptNode* add(DisplayScriptNode node)
    {
        nodes_.push_back(std::move(node));
        return &nodes_.back();
    }
    std::deque<DisplayScriptNode> nodes_;
};

std::string written(
    const DisplayScriptNode* node, const zdm::CalbrinMath::DisplayArgumentNames* names = nullptr)
{
    vork::String out;
    zdm::ScriptTextWriter(out, names).write(*node);
    return out.utf8_string();
}

// As the expected texts show, 3 is negation, 5 to 8 are +, -, * and /, 12 is ** and 51 writes
// nothing. A product under a sum gets parentheses although it would bind tighter anyway, and so
// does a power on the right of a product.
TEST(ScriptText, ParenthesesWherePrecedenceNeedsThem)
{
    Tree t;
    const auto a = t.arg(0);
    const auto b = t.arg(1);
    const auto c = t.arg(2);
    const struct
    {
        const DisplayScriptNode* node;
        const char* text;
    } cases[] = {
        { t.op(5, { a, t.op(7, { b, t.real(3) }) }), "$1 + ($2 * 3)" },
        { t.op(7, { t.op(5, { a, b }), t.real(3) }), "($1 + $2) * 3" },
        { t.op(3, { a }), "-$1" },
        { t.op(3, { t.op(5, { a, t.real(1) }) }), "-($1 + 1)" },
        { t.op(12, { t.op(3, { a }), t.real(2) }), "-$1 ** 2" },
        { t.op(6, { a, t.real(-5) }), "$1 - -5" },
        // Equal classes on the left read back the same.
        { t.op(6, { t.op(6, { a, b }), c }), "$1 - $2 - $3" },
        { t.op(12, { t.op(12, { a, b }), c }), "$1 ** $2 ** $3" },
        { t.op(8, { t.op(7, { a, b }), c }), "$1 * $2 / $3" },
        // Equal classes on the right: only where the text would read as the same tree.
        { t.op(6, { a, t.op(6, { b, c }) }), "$1 - ($2 - $3)" },
        { t.op(6, { a, t.op(5, { b, c }) }), "$1 - ($2 + $3)" },
        { t.op(8, { a, t.op(7, { b, c }) }), "$1 / ($2 * $3)" },
        { t.op(8, { a, t.op(8, { b, c }) }), "$1 / ($2 / $3)" },
        { t.op(12, { a, t.op(12, { b, c }) }), "$1 ** ($2 ** $3)" },
        { t.op(7, { a, t.op(12, { b, t.real(2) }) }), "$1 * ($2 ** 2)" },
        { t.op(5, { a, t.op(6, { b, c }) }), "$1 + $2 - $3" },
        { t.op(7, { a, t.op(8, { b, c }) }), "$1 * $2 / $3" },
        { t.op(7, { a, t.op(7, { b, c }) }), "$1 * $2 * $3" },
        // Arguments of calls never get parentheses of their own.
        { t.call(L"max", { t.op(5, { a, t.real(1) }), t.real(2) }), "max($1 + 1, 2)" },
        { t.call(L"sqrt", { a }), "sqrt($1)" },
        { t.call(L"pi", {}), "PI" },
        { t.call(L"f", {}), "f()" },
        { t.op(7, { t.call(L"sqrt", { a }), b }), "sqrt($1) * $2" },
        // These four take their parameter first in the tree.
        { t.call(L"derivative", { t.real(2), a }), "derivative($1, 2)" },
        { t.call(L"integrate", { b, a }), "integrate($1, $2)" },
        { t.call(L"integrate_lap", { a }), "integrate_lap($1)" },
        { t.call(L"filter_avg", { t.real(5), a }), "filter_avg($1, 5)" },
        { t.op(51, {}), "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(written(c.node), c.text);
    }
}

// Expected texts have just enough digits to read back as the same double: the smallest denormal,
// about 4.94e-324, needs one digit and becomes 5e-324, while a third needs sixteen.
TEST(ScriptText, NumbersAndNames)
{
    Tree t;
    const struct
    {
        double value;
        const char* text;
    } numbers[] = {
        { 3.14159265, "3.14159265" },
        { 0.1, "0.1" },
        { 1.0 / 3.0, "0.3333333333333333" },
        { 1e21, "1e+21" },
        { 5e-324, "5e-324" },
        { -2.5, "-2.5" },
        { 0.0, "0" },
        { INFINITY, "inf" },
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(written(t.real(n.value)), n.text);
    }
    // With one name, index 0 is quoted and index 1 lies past the list, so it falls back to the $n
    // form.
    const zdm::CalbrinMath::DisplayArgumentNames names { L"speed" };
    EXPECT_EQ(written(t.op(5, { t.arg(0), t.arg(1) }), &names), "'speed' + $2");
    const zdm::CalbrinMath::DisplayArgumentNames three { L"a", L"b", L"c" };
    EXPECT_EQ(written(t.arg(2), &three), "'c'");
    // Here the index equals the number of names, the first value that has none; with three names
    // the same index was the last one found.
    const zdm::CalbrinMath::DisplayArgumentNames two { L"a", L"b" };
    EXPECT_EQ(written(t.arg(2), &two), "$3");
    // 0x102 is 258 and its low byte is 2, which counted from one gives $3.
    EXPECT_EQ(written(t.arg(0x102)), "$3"); // the low 8 bits
}

TEST(ScriptText, UnsupportedNodesStopTheWriter)
{
    Tree t;
    vork::String out;
    zdm::ScriptTextWriter writer(out);
    try {
        // Type 18 has a precedence class but no written form. The exception comes only when the
        // writer reaches the right operand, after the left one and the operator are out.
        writer.write(*t.op(5, { t.arg(0), t.op(18, { t.arg(1), t.real(2) }) }));
        ADD_FAILURE() << "no exception";
    } catch (const zdm::MathVMException& e) {
        EXPECT_EQ(e.message(), vork::String(L"Instruction not supported"));
    }
    // Text written before the exception stays in the caller's string, and no opening parenthesis
    // precedes the rejected node.
    EXPECT_EQ(out, vork::String(L"$1 + "));

    const struct
    {
        int type;
        int level;
    } classes[] = { { 0, 0 }, { 24, 0 }, { 28, 0 }, { 30, 0 }, { 29, 1 }, { 31, 1 }, { 47, 1 }, { 50, 1 },
        { 3, 2 }, { 4, 2 }, { 7, 3 }, { 11, 3 }, { 12, 3 }, { 32, 3 }, { 35, 3 }, { 5, 4 }, { 34, 4 },
        { 9, 5 }, { 10, 5 }, { 20, 6 }, { 23, 6 }, { 18, 7 }, { 19, 7 }, { 13, 8 }, { 15, 9 }, { 14, 10 },
        { 16, 11 }, { 17, 12 }, { 36, 14 }, { 46, 14 } };
    for (const auto& c : classes)
        EXPECT_EQ(zdm::CalbrinMath::GetPrecedenceOf(c.type), c.level) << c.type;
    // 51 is written as an empty text at the root of a tree, yet asking for its class throws.
    for (int bad : { 1, 2, 51, 52, -1 })
        EXPECT_THROW(zdm::CalbrinMath::GetPrecedenceOf(bad), zdm::MathVMException) << bad;
    // The function sees two types and no side. $1 - $2 - $3 and $1 - ($2 - $3) both pair 6 with 6,
    // so the writer has to settle left against right itself.
    EXPECT_FALSE(zdm::CalbrinMath::needsParentheses(5, 0));
    EXPECT_FALSE(zdm::CalbrinMath::needsParentheses(5, 31));
    EXPECT_FALSE(zdm::CalbrinMath::needsParentheses(26, 7));
    EXPECT_TRUE(zdm::CalbrinMath::needsParentheses(5, 7));
    EXPECT_FALSE(zdm::CalbrinMath::needsParentheses(6, 5));
}

/// Builds a script tree from the grammar's calls ($n arguments, numbers, the five operators and
/// negation, calls), as the display script builder does.
class TreeBuilder : public zdm::IMathProgramBuilder
{
public:
    std::deque<DisplayScriptNode> nodes;
    // Operands waiting for their operator or call, the latest at the back; after a whole
    // expression only its root is left. The pointers lead into nodes, so both are cleared
    // together.
    std::vector<const DisplayScriptNode*> stack;

    void setSource(const vork::String&) override { }
    void reset() override
    {
        nodes.clear();
        stack.clear();
    }
    void addOperator(std::int32_t op) override
    {
        // 51 makes no node and leaves the waiting operands as they are.
        if (op == 51)
            return;
        const std::size_t n = op == 3 ? 1 : 2;
        push(op, 0, 0.0, {}, n);
    }
    // Integers become the same type 26 node as reals, so 0x10 is written back as 16.
    void addIntConstant(std::int64_t v) override { push(26, 0, double(v), {}, 0); }
    void addUIntConstant(std::uint64_t v) override { push(26, 0, double(v), {}, 0); }
    void addRealConstant(double v) override { push(26, 0, v, {}, 0); }
    // Channel and units references push nothing, so a text read with this builder must not use
    // them as operands: the operator after them would find too few on the stack.
    void addChannelReference(const vork::String&, std::int32_t, const zdm::MathInfoPtr&) override { }
    void addUnitsReference(const vork::String&, std::int32_t, const zdm::MathInfoPtr&) override { }
    void addVariable(const vork::String& text, std::int32_t, const zdm::MathInfoPtr&) override
    {
        // Drops the leading $ and counts from zero: "$3" gives operand 2, matching Tree::arg.
        push(30, std::stoi(text.utf8_string().substr(1)) - 1, 0.0, {}, 0);
    }
    void addFunctionCall(
        const vork::String& name, std::int32_t count, std::int32_t, const zdm::MathInfoPtr&) override
    {
        push(31, count, 0.0, name, std::size_t(count));
    }
    void addIdentifier(const vork::String& name, std::int32_t, const zdm::MathInfoPtr&) override
    {
        // A bare identifier gives the same node as a call of that name without arguments.
        push(31, 0, 0.0, name, 0);
    }

private:
    // Takes the last operands off the stack as children and puts the new node in their place; at
    // least that many must be waiting. For $1 - ($2 - $3) the stack holds three arguments, the
    // inner minus takes the last two, and the outer one then takes $1 and that result.
    void push(int type, int operand, double value, const vork::String& name, std::size_t operands)
    {
        DisplayScriptNode node { type, operand, value, name, {} };
        // Copied oldest first, so the left operand becomes the first child. This has to come
        // before the resize, which drops these pointers from the stack.
        node.children.assign(stack.end() - std::ptrdiff_t(operands), stack.end());
        stack.resize(stack.size() - operands);
        nodes.push_back(std::move(node));
        stack.push_back(&nodes.back());
    }
};

// Spells out a tree recursively, so that two trees can be compared by content and nesting; their
// child pointers differ even when the trees are alike.
std::string shape(const DisplayScriptNode* n)
{
    std::string out = std::to_string(n->type) + ":" + std::to_string(n->operand) + ":"
        + std::to_string(n->value) + ":" + n->name.utf8_string() + "(";
    for (const DisplayScriptNode* c : n->children)
        out += shape(c) + ",";
    return out + ")";
}

TEST(ScriptText, WrittenTextsReadBackAsTheSameTree)
{
    const struct
    {
        const wchar_t* text;
        // Differs from the source where the writer has its own form: needless parentheses go, a
        // product under a sum gains them, and 1e-7 becomes 1e-07.
        const char* written;
    } cases[] = {
        { L"$1 - ($2 - $3)", "$1 - ($2 - $3)" },
        { L"$1 - $2 - $3", "$1 - $2 - $3" },
        { L"$1 / ($2 / $3)", "$1 / ($2 / $3)" },
        { L"$1 * ($2 ** 2)", "$1 * ($2 ** 2)" },
        { L"$1 ** ($2 ** 2)", "$1 ** ($2 ** 2)" },
        { L"2 ** 3 ** 2", "2 ** 3 ** 2" },
        { L"$1 + $2 * 3", "$1 + ($2 * 3)" },
        { L"(($1))", "$1" },
        { L"-(-$1)", "--$1" },
        { L"$1 - -$2", "$1 - -$2" },
        { L"- (2 ** $1)", "-(2 ** $1)" },
        { L"sqrt($1 * 3.14159265358979) / 0.1", "sqrt($1 * 3.14159265358979) / 0.1" },
        { L"max($1, $2 - ($3 - 1), 1e-7)", "max($1, $2 - ($3 - 1), 1e-07)" },
        { L"0x10 * $1", "16 * $1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        TreeBuilder first;
        ASSERT_TRUE(zdm::parseMathText(c.text, first, nullptr, {}).ok);
        // Exactly one root must remain; the assertion also guards the back() calls below, which
        // need a stack that is not empty.
        ASSERT_EQ(first.stack.size(), 1u);
        vork::String text;
        zdm::ScriptTextWriter(text).write(*first.stack.back());
        EXPECT_EQ(text.utf8_string(), c.written);
        // A second builder keeps the first tree alive for the comparison.
        TreeBuilder second;
        ASSERT_TRUE(zdm::parseMathText(text, second, nullptr, {}).ok) << text;
        ASSERT_EQ(second.stack.size(), 1u);
        EXPECT_EQ(shape(second.stack.back()), shape(first.stack.back()));
    }
}

} // namespace
