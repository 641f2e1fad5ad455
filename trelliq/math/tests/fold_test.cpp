// Constant folding: the listings of small prepared programs, and folded values that equal what the
// machine computes for the same expression.
#include "builtin_test_support.h"

#include <cmath>
#include <functional>
#include <random>

namespace {

using namespace mathtest;

// Each text is compiled by prepared() and its whole listing is compared, so one extra, missing or
// unfused instruction fails the row. Constants on both sides leave a single constant: 0x7 & 0x3 |
// 0x8 ^ 0x1 is 3 | 9, hence ConstInt 11. One constant operand is fused into a form such as
// MulConst or ConstSub. The rest stays as it was: 'x' % 2 keeps its ConstReal 2 and Modulo.
TEST(MathFolding, Listings)
{
    // The names neg, plus, timed and stateful resolve from this test table. Calls of neg and plus
    // on constants fold away, while timed(3) and stateful(3) must keep their Call although the
    // argument is constant.
    const MathInfoPtr info = makeInfo(testFunctions());
    // The channels with a single sample (c, cv, ct) fold like literals; x and v must stay channel
    // reads. The units give numbers that are easy to check: 18 km/h is 18 / 3.6 = 5 m/s, and 10 C
    // is 10 * 1.8 + 32 = 50 F.
    auto source = makeSource(
        { { "x", 1000, ramp(100) }, { "c", 1000, { 5.0 } }, { "v", 1000, ramp(100), {}, "speed:km/h" },
            { "cv", 1000, { 18.0 }, {}, "speed:km/h" }, { "ct", 1000, { 10.0 }, {}, "temperature:C" } });
    // Some rows pin edge values that plain C++ leaves undefined: a zero divisor gives +inf for
    // reals, even in -1 / 0, and the smallest 64-bit integer for 0x5 % 0x0. A shift count wraps at
    // 64, so 0x5 << 65 is 5 << 1 = 10. Where a division turns into MulConst the divisor is a power
    // of two, whose reciprocal is exact: 4 gives 0.25 and -0.125 gives -8.
    const struct
    {
        const wchar_t* text;
        // The kind is part of the instruction name, so ConstReal 3 and ConstInt 3 count as
        // different results.
        const char* listing;
    } cases[] = {
        { L"2 + 3 * 4", "ConstReal 14; End" }, // decimal literals are reals
        { L"0x2 + 0x3 * 0x4", "ConstReal 14; End" }, // the machine adds and multiplies reals
        { L"0x2 | 0x3 << 0x2", "ConstInt 14; End" },
        { L"0xFFFFFFFF * 0xFFFFFFFF", "ConstReal 18446744065119617024; End" }, // no 64-bit wrap
        { L"0x7 % 2.5", "ConstInt 1; End" }, // the left kind decides: 7 % 2
        { L"2.5 % 0x2", "ConstReal 0.5; End" },
        { L"0x6 & 3.9", "ConstInt 2; End" },
        { L"'x' * 2", "ChannelBound 'x'; MulConst 2; End" },
        { L"'x' / 4", "ChannelBound 'x'; MulConst 0.25; End" },
        { L"10 - 'x'", "ChannelBound 'x'; ConstSub 10; End" },
        { L"1 + 'x'", "ChannelBound 'x'; AddConst 1; End" },
        { L"8 / 'x'", "ChannelBound 'x'; ConstDiv 8; End" },
        { L"'x' - 3", "ChannelBound 'x'; AddConst -3; End" },
        { L"'x' * 2 * 3", "ChannelBound 'x'; MulConst 2; MulConst 3; End" },
        { L"2 * 3 * 'x'", "ChannelBound 'x'; MulConst 6; End" },
        { L"0x4 * 'x'", "ChannelBound 'x'; MulConst 4; End" },
        { L"'x' % 2", "ChannelBound 'x'; ConstReal 2; Modulo; End" },
        { L"'x' ** 2", "ChannelBound 'x'; ConstReal 2; Power; End" },
        { L"'x' / 0", "ChannelBound 'x'; ConstReal 0; Divide; End" }, // x / 0 is +inf, x * inf is not
        { L"'x' / 3", "ChannelBound 'x'; ConstReal 3; Divide; End" }, // x * (1 / 3) rounds differently
        { L"'x' / -0.125", "ChannelBound 'x'; MulConst -8; End" },
        { L"'x' / 1e-310", "ChannelBound 'x'; ConstReal 1e-310; Divide; End" },
        { L"7 / 2", "ConstReal 3.5; End" },
        { L"1 / 0", "ConstReal inf; End" },
        { L"-1 / 0", "ConstReal inf; End" },
        { L"0 / 0", "ConstReal inf; End" },
        { L"0x5 % 0x0", "ConstInt -9223372036854775808; End" },
        { L"-(0x7) % 0x2", "ConstInt -1; End" },
        { L"(0x1 << 0x3F) % -(0x1)", "ConstInt 0; End" },
        { L"7.5 % 2", "ConstReal 1.5; End" },
        { L"-2 >> 1", "ConstInt -1; End" },
        { L"0x5 << 65", "ConstInt 10; End" },
        { L"2 ** 0.5", "ConstReal 1.4142135623730951; End" },
        { L"0x7 & 0x3 | 0x8 ^ 0x1", "ConstInt 11; End" },
        { L"(2 > 1) + 1", "ConstReal 2; End" },
        { L"nan == nan", "ConstInt 0; End" },
        { L"nan != nan", "ConstInt 1; End" },
        { L"nan > 0", "ConstInt 0; End" },
        { L"!0.5", "ConstInt 1; End" }, // 0.5 is false, as the machine casts it
        { L"!nan", "ConstInt 0; End" },
        { L"1 && 0.5 || 0", "ConstInt 0; End" },
        { L"-(3)", "ConstReal -3; End" },
        { L"-(0x3)", "ConstInt -3; End" },
        { L"-'x'", "ChannelBound 'x'; Negate; End" },
        { L"neg(3) + 1", "ConstReal -2; End" },
        { L"plus(2, 0x3)", "ConstReal 5; End" },
        { L"1 + plus(2, 3)", "ConstReal 6; End" }, // the call's operands leave the folder's stack
        { L"neg(0x3)", "ConstInt -3; End" },
        { L"neg('x')", "ChannelBound 'x'; Call neg/1; End" },
        { L"timed(3)", "ConstReal 3; Call timed/1; End" },
        { L"stateful(3)", "ConstReal 3; Call stateful/1; End" },
        { L"'c' + 1", "ConstReal 6; End" },
        { L"'c' * 'x'", "ChannelBound 'x'; MulConst 5; End" },
        { L"5 [m]", "ConstReal 5; End" },
        { L"(2 * 'v') [m/s]", "ChannelBound 'v'; MulConst 2; Scale 0.2777777777777778 0; End" },
        { L"'cv' [m/s]", "ConstReal 5; End" }, // a constant channel converted in place
        { L"'x' + 'cv' [m/s]", "ChannelBound 'x'; AddConst 5; End" },
        { L"'ct' [F]", "ConstReal 50; End" },
        { L"$a = 1 + 2", "Variable $a; ConstReal 3; Assign; End" },
        { L"1 = 2", "ConstReal 1; ConstReal 2; Assign; End" }, // left for the machine to refuse
        { L"(layer(1) 5) + 1", "ConstReal 1; LayerBegin; ConstReal 5; LayerEnd; AddConst 1; End" },
        { L"1 + (layer(1) 'x')", "ConstReal 1; LayerBegin; ChannelByName 'x'; LayerEnd; AddConst 1; End" },
        { L"3 * layer(1) 'x'", "ConstReal 1; LayerBegin; ChannelByName 'x'; LayerEnd; MulConst 3; End" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        // EXPECT rather than ASSERT, so a mismatch in one row does not hide the rows after it.
        EXPECT_EQ(listing(*prepared(c.text, info, { source.get() })), c.listing);
    }
}

// These calls keep the bits and change only the kind, which makes a wrong kind visible. -1 read as
// unsigned is 2^64 - 1, and 0x3FF00000 << 0x20 is the bit pattern of the double 1.0.
TEST(MathFolding, BuiltInCallsOnConstantsFoldToTheKindTheyReturn)
{
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    const struct
    {
        const wchar_t* text;
        const char* listing;
    } cases[] = {
        { L"reinterpret_uint(-(0x1))", "ConstRaw 18446744073709551615; End" },
        { L"reinterpret_int(reinterpret_uint(-(0x2)))", "ConstInt -2; End" },
        { L"reinterpret_float64(0x3FF00000 << 0x20)", "ConstReal 1; End" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.text).utf8_string());
        EXPECT_EQ(listing(*prepared(c.text, builtintest::builtInInfo(), { source.get() })), c.listing);
    }
}

// build() is used instead of prepared(), so the units of [m] are still unresolved when optimize()
// runs. Units have to be resolved before folding; the folder throws rather than fold across them.
TEST(MathFolding, AUnitsInstructionLeftIsRefused)
{
    auto p = build(L"1 [m] + 2", makeInfo());
    EXPECT_EQ(mathError([&] { p->optimize(); }), "Unresolved Units.");
}

TEST(MathFolding, InstructionsTheFolderDoesNotKnowAreRefused)
{
    // "1 + 2" with its operator swapped for a type the folder has no rule for, between two constants
    // it would otherwise fold.
    const std::int32_t types[] = { 0, 1, 2, 52, -3 };
    for (const std::int32_t type : types) {
        SCOPED_TRACE(type);
        // Built anew for each type, because the previous program was altered and its optimize()
        // call threw.
        auto p = build(L"1 + 2", makeInfo());
        std::vector<zdm::MathInstruction>& code = p->instructions();
        // Two constants, the operator and End. The assertions guard the index 2 used below and
        // make sure that it is the operator that gets overwritten.
        ASSERT_EQ(code.size(), 4u);
        ASSERT_EQ(code[2].type(), zdm::MathInstructionType::Add);
        code[2].cell.type = std::uint32_t(type);
        EXPECT_EQ(mathError([&] { p->optimize(); }), "Unhandled Instruction.");
    }
    // The operator itself folds.
    auto p = build(L"1 + 2", makeInfo());
    // The control case: the same program with its operator untouched folds, so the refusals above
    // come from the swapped type alone.
    p->optimize();
    EXPECT_EQ(listing(*p), "ConstReal 3; End");
}

// The two programs of a case take different paths to one answer: the first has its value worked
// out by the folder, the second leaves the operator to the machine.
TEST(MathFolding, FoldedValuesEqualWhatTheMachineComputes)
{
    // Each expression folded, and the same expression over variables, which the folder leaves alone.
    const MathInfoPtr info = makeInfo(testFunctions());
    const struct
    {
        const wchar_t* folded;
        // The operands pass through variables, with the same literal kinds as in the folded text.
        // Writing 7 for 0x7 here would compare a real operation with an integer one.
        const wchar_t* machine;
    } cases[] = {
        { L"7 / 0", L"$a = 7; $b = 0; $a / $b" },
        { L"-7 / 0", L"$a = -7; $b = 0; $a / $b" },
        { L"8 / -0.0", L"$b = -0.0; 8 / $b" },
        { L"0x7 % 0x0", L"$a = 0x7; $b = 0x0; $a % $b" },
        { L"(0x1 << 0x3F) % -(0x1)", L"$a = 0x1 << 0x3F; $b = -(0x1); $a % $b" },
        { L"-(0x7) % 0x2", L"$a = -(0x7); $b = 0x2; $a % $b" },
        { L"-(0x8) >> 0x1", L"$a = -(0x8); $b = 0x1; $a >> $b" },
        { L"-2 >> 1", L"$a = -2; $b = 1; $a >> $b" },
        { L"0.5 && 1", L"$a = 0.5; $b = 1; $a && $b" },
        { L"!0.5", L"$a = 0.5; !$a" },
        { L"!(2 ** 31)", L"$a = 2 ** 31; !$a" },
        { L"2 ** 0.5", L"$a = 2; $b = 0.5; $a ** $b" },
        { L"1e300 * 1e300 > 1", L"$a = 1e300; $a * $a > 1" },
        { L"neg(4)", L"$a = 4; neg($a)" },
        { L"7.5 % -2", L"$a = 7.5; $b = -2; $a % $b" },
    };
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.folded).utf8_string());
        auto folded = prepared(c.folded, info, { source.get() });
        // One constant and End. If the folder had left the operator in place, the machine would be
        // compared with itself and the case would prove nothing.
        ASSERT_EQ(folded->instructions().size(), 2u) << listing(*folded);
        auto machine = prepared(c.machine, info, { source.get() });
        MathVM vm;
        zdm::MathFrame f;
        zdm::MathFrame m;
        vm.run(f, *folded, 1);
        vm.run(m, *machine, 1);
        // The kind needs its own check: real 0.0 and integer 0 have the same payload bits.
        EXPECT_EQ(f.lanes[0].type, m.lanes[0].type);
        // Payload bits are compared, not values, so 0.0 and -0.0 differ here although == calls
        // them equal.
        EXPECT_EQ(f.lanes[0].payload, m.lanes[0].payload) << realLane(f, 0) << " " << realLane(m, 0);
    }
}

TEST(MathFolding, RawConstantsFoldToWhatTheMachineComputes)
{
    // A raw constant of the context on the left decides the kind of remainders, shifts and bit operations.
    const MathInfoPtr info = makeInfo(testFunctions());
    // Both constants must be in the context before a text that names them is prepared.
    info->constants.push_back(zdm::MathConstant { L"Mask", zdm::MathRaw, 7, 0 });
    // The top bit is set, so signed and unsigned readings part. High % Mask is 6 unsigned but -3
    // signed, and High >> 0x1 brings in a 0 or a 1 at the top. A folder that reads it differently
    // from the machine fails.
    info->constants.push_back(zdm::MathConstant { L"High", zdm::MathRaw, 0x8000000000000005ull, 0 });
    const struct
    {
        const wchar_t* folded;
        const wchar_t* machine;
    } cases[] = {
        { L"Mask % 2.5", L"$a = Mask; $b = 2.5; $a % $b" },
        { L"Mask % 0x3", L"$a = Mask; $b = 0x3; $a % $b" },
        { L"High % Mask", L"$a = High; $b = Mask; $a % $b" },
        { L"Mask & 2.5", L"$a = Mask; $b = 2.5; $a & $b" },
        { L"High >> 0x1", L"$a = High; $b = 0x1; $a >> $b" },
        { L"Mask | High", L"$a = Mask; $b = High; $a | $b" },
        { L"2.5 % Mask", L"$a = 2.5; $b = Mask; $a % $b" },
    };
    auto source = makeSource({ { "x", 1000, ramp(10) } });
    for (const auto& c : cases) {
        SCOPED_TRACE(vork::String(c.folded).utf8_string());
        auto folded = prepared(c.folded, info, { source.get() });
        ASSERT_EQ(folded->instructions().size(), 2u) << listing(*folded);
        auto machine = prepared(c.machine, info, { source.get() });
        MathVM vm;
        zdm::MathFrame f;
        zdm::MathFrame m;
        vm.run(f, *folded, 1);
        vm.run(m, *machine, 1);
        // For Mask | High the bits are the same whether the result is raw or integer; only this
        // line tells the two apart.
        EXPECT_EQ(f.lanes[0].type, m.lanes[0].type);
        EXPECT_EQ(f.lanes[0].payload, m.lanes[0].payload) << listing(*folded);
    }
}

/// Random operator trees over literals: each folds to one constant that equals, kind and bits, what the
/// machine computes for the same tree over variables that hold the literals. With only some leaves
/// variables, the partly folded and fused program computes the same too.
TEST(MathFolding, RandomTreesFoldToWhatTheMachineComputes)
{
    const MathInfoPtr info = makeInfo(testFunctions());
    auto source = makeSource({});
    // Hex leaves are integers and decimal ones reals, so the trees mix kinds. The extremes reach
    // overflow, zero divisors, negative shift counts and NaN operands.
    const char* const leaves[] = { "0x0", "0x1", "0x7", "0xFFFFFFFF", "-(0x8)", "0", "1", "-1", "2.5", "-0.5",
        "3", "1e300", "nan", "inf", "-inf" };
    const char* const binary[] = { "+", "-", "*", "/", "%", "**", "&", "|", "^", "<<", ">>", "&&", "||",
        "==", "!=", ">", "<", ">=", "<=" };
    // The seed is fixed and the sequence of std::mt19937 is set by the standard, so a failing tree
    // comes up again on the next run.
    std::mt19937 random(19);
    // Gives an index from 0 to n - 1; n must not be 0.
    auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    // Three spellings of one tree, built side by side so that they have the same shape and differ
    // only in their leaves.
    struct Texts
    {
        std::string folded;
        std::string machine;
        std::string mixed;
    };
    std::string assignments;
    int variables = 0;
    // A std::function, because the lambda calls itself. It also appends to assignments and
    // advances variables, which the caller must reset before each tree.
    std::function<Texts(int)> tree = [&](int depth) -> Texts {
        // Depth 0 forces a leaf and so ends the recursion. Above that, one draw in eight is a
        // leaf, one a unary operator and the other six a binary one.
        const std::size_t shape = depth == 0 ? 0 : pick(8);
        if (shape == 0) {
            const std::string leaf = leaves[pick(std::size(leaves))];
            const std::string name = "$v" + std::to_string(variables++);
            // Assigned even when the mixed text takes the literal, so that the machine and mixed
            // texts can share one run of assignments.
            assignments += name + " = " + leaf + "; ";
            return { leaf, name, pick(2) ? leaf : name };
        }
        if (shape == 1) {
            const char* op = pick(2) ? "-" : "!";
            const Texts a = tree(depth - 1);
            // The parentheses keep the tree's shape whatever the precedence, and keep a minus
            // before the leaf -0.5 from reading as two in a row.
            return { std::string(op) + "(" + a.folded + ")", std::string(op) + "(" + a.machine + ")",
                std::string(op) + "(" + a.mixed + ")" };
        }
        const std::string op = binary[pick(std::size(binary))];
        // The operands are built in separate statements: inside one call their order would be
        // unspecified, and the random draws with it.
        const Texts a = tree(depth - 1);
        const Texts b = tree(depth - 1);
        auto join = [&](const std::string& x, const std::string& y) {
            return "(" + x + ") " + op + " (" + y + ")";
        };
        return { join(a.folded, b.folded), join(a.machine, b.machine), join(a.mixed, b.mixed) };
    };
    int fused = 0;
    for (int n = 0; n < 400; ++n) {
        assignments.clear();
        variables = 0;
        // Depths run from 1 to 4 in turn.
        const Texts t = tree(1 + n % 4);
        const std::string machineText = assignments + t.machine;
        SCOPED_TRACE(t.folded);
        auto folded = prepared(vork::String(t.folded.c_str()), info, { source.get() });
        ASSERT_EQ(folded->instructions().size(), 2u) << listing(*folded);
        auto machine = prepared(vork::String(machineText.c_str()), info, { source.get() });
        auto mixed = prepared(vork::String((assignments + t.mixed).c_str()), info, { source.get() });
        for (const char* name : { "MulConst", "AddConst", "ConstSub", "ConstDiv" })
            fused += listing(*mixed).find(name) != std::string::npos ? 1 : 0;
        MathVM vm;
        zdm::MathFrame m;
        vm.run(m, *machine, 1);
        // The machine's result is computed once and serves as the reference for both the folded
        // and the mixed program.
        for (MathProgram* p : { folded.get(), mixed.get() }) {
            SCOPED_TRACE(listing(*p));
            zdm::MathFrame f;
            vm.run(f, *p, 1);
            EXPECT_EQ(f.lanes[0].type, m.lanes[0].type);
            // NaNs may differ in sign and payload bits depending on how they arose, so two NaNs
            // pass without a bit comparison. If just one side is NaN, the bits are compared and
            // the case fails.
            const bool bothNaN = f.lanes[0].type == zdm::TagReal && std::isnan(f.lanes[0].asReal())
                && std::isnan(m.lanes[0].asReal());
            if (!bothNaN) {
                EXPECT_EQ(f.lanes[0].payload, m.lanes[0].payload) << realLane(f, 0) << " " << realLane(m, 0);
            }
        }
    }
    EXPECT_GT(fused, 50); // the mixed trees do exercise the one-operand forms
}

} // namespace
