// Function records (ids, copies), the built-in constants and their lookup, the math context and the
// engine's exceptions.
#include "trelliq/mathbase/math_info.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

// Checks the records the math engine is set up from: functions, constants, the context holding
// them and the exceptions. Function ids are drawn at construction and survive copying, and the
// constant table is searched by exact name. A context starts with a copy of the built-in constants
// but without functions.
TEST(MathFunction, CopiesKeepTheIdRegistrationsDrawNewOnes)
{
    const zdm::MathFunction a(L"f", L"f(x)", nullptr, 1, L"help");
    const zdm::MathFunction b(L"f", L"f(x)", nullptr, 1, zdm::MathFunction::FlagState, L"help");
    // Equal names and signatures do not make equal ids, so two registrations of one function stay
    // distinct.
    EXPECT_NE(a.id, b.id);
    EXPECT_FALSE(a.id.isNil());
    EXPECT_EQ(a.flags, 0);
    EXPECT_EQ(b.flags, 2);
    EXPECT_TRUE(a.enabled);
    EXPECT_FALSE(a.link);
    const zdm::MathFunction c(b);
    EXPECT_EQ(c.id, b.id);
    EXPECT_EQ(c.name, vork::String(L"f"));
    EXPECT_EQ(c.argCount, 1);
    // The count belongs to the object and not to the record, so a copy starts at zero.
    EXPECT_EQ(c.referenceCount(), 0);
}

TEST(MathFunction, TheModelShowsSignatureAndHelp)
{
    vork::RefCountedGuardedPtr<zdm::ConstMathFunctionModel> model(new zdm::ConstMathFunctionModel);
    model->append(
        zdm::MathFunctionPtr(new zdm::MathFunction(L"integrate", L"integrate(expr)", nullptr, 1, L"one")));
    model->append(zdm::MathFunctionPtr(
        new zdm::MathFunction(L"integrate", L"integrate(expr, reset)", nullptr, 2, L"two")));
    // Column 5 shows the signature and column 6 the help; overloads share a name, so the signature
    // tells them apart.
    EXPECT_EQ(model->text(model->index(0, 0), 5), vork::String(L"integrate(expr)"));
    EXPECT_EQ(model->text(model->index(1, 0), 5), vork::String(L"integrate(expr, reset)"));
    EXPECT_EQ(model->text(model->index(1, 0), 6), vork::String(L"two"));
}

TEST(MathConstants, TheFiveBuiltIns)
{
    const std::vector<zdm::MathConstant>& table = zdm::builtinConstants();
    ASSERT_EQ(table.size(), 5u);
    const struct
    {
        const wchar_t* name;
        std::int32_t kind;
        // Constants are held as 64 raw bits: the reals by their bit pattern, true and false as
        // plain integers. The comparison is therefore exact.
        std::uint64_t value;
    } expected[] = {
        { L"PI", 26, std::bit_cast<std::uint64_t>(3.141592653589793) },
        { L"PHI", 26, std::bit_cast<std::uint64_t>(1.618033988749895) },
        { L"E", 26, std::bit_cast<std::uint64_t>(2.718281828459045) },
        { L"true", 24, 1 },
        { L"false", 24, 0 },
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].name, vork::String(expected[i].name));
        EXPECT_EQ(table[i].kind, expected[i].kind);
        EXPECT_EQ(table[i].value, expected[i].value);
        // Comparing addresses proves that the lookup answers the table's own entry.
        EXPECT_EQ(zdm::findBuiltinConstant(expected[i].name), &table[i]);
    }
    EXPECT_EQ(zdm::findBuiltinConstant(L"pi"), nullptr);
    EXPECT_EQ(zdm::findBuiltinConstant(L"True"), nullptr);

    std::vector<zdm::MathConstant> list { zdm::makeIntConstant(L"x", -3) };
    // Listing appends, so the entry already there stays first: 1 + 5 = 6, with "false" at index 5.
    zdm::listBuiltinConstants(list);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].value, std::uint64_t(-3));
    EXPECT_EQ(list[5].name, vork::String(L"false"));
    EXPECT_EQ(zdm::findConstant(list.data(), list.data() + list.size(), L"x"), &list[0]);

    zdm::MathInfoPtr info(new zdm::MathInfo);
    ASSERT_EQ(info->constants.size(), 5u);
    EXPECT_EQ(info->constants[3].name, vork::String(L"true"));
    EXPECT_FALSE(info->functions);
}

TEST(MathExceptions, InvalidArgumentNamesTheFunction)
{
    const zdm::MathVMInvalidArgument e(L"rate_hz");
    EXPECT_EQ(e.message(), vork::String(L"Invalid argument passed to rate_hz"));
    // Copying as the base type must keep the text the derived class composed.
    const zdm::MathVMException copy(e);
    EXPECT_EQ(copy.message(), e.message());
}

} // namespace
