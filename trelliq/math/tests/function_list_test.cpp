// The function list model over the built-in table: row texts, finding rows with and without case,
// and sorting through a sort proxy by signature without regard to case.
#include "builtin_test_support.h"

#include "vork/model/sort_proxy.h"

namespace {

using namespace builtintest;

// Looks the signature up in the displayed text with case respected, so the overloads of one name
// are told apart by their parameter lists.
int rowOf(const zdm::ConstMathFunctionModel& model, const wchar_t* signature)
{
    return model.find(signature, vork::RoleDisplay, true).row();
}

TEST(FunctionListModel, RowTexts)
{
    const auto& model = zdm::builtInMathFunctionModel();
    const int plain = rowOf(*model, L"integrate(expr)");
    const int reset = rowOf(*model, L"integrate(expr, reset)");
    ASSERT_GE(plain, 0);
    // The overload with the reset argument has to follow directly, which also shows that the
    // lookup matched the whole text and not just a common start.
    ASSERT_EQ(reset, plain + 1);
    EXPECT_EQ(model->text(model->index(plain, 0), vork::RoleDisplay), vork::String(L"integrate(expr)"));
    EXPECT_EQ(model->text(model->index(0, 0), vork::RoleAltText),
        vork::String(L"Returns the absolute value of 'x', |x|."));
    // A role for which the model has no text gives an empty string.
    EXPECT_EQ(model->text(model->index(0, 0), 17), vork::String());
    // Rows run from 0 to 119, so 120 is the first one past the end; it gives an empty text too.
    EXPECT_EQ(model->text(model->index(120, 0), vork::RoleDisplay), vork::String());
    EXPECT_EQ(model->columnCount(), 1);
    EXPECT_EQ(model->rowCount(), 120);
}

TEST(FunctionListModel, FindRow)
{
    const auto& model = zdm::builtInMathFunctionModel();
    EXPECT_EQ(model->find(L"ABS(X)", vork::RoleDisplay, false).row(), 0);
    EXPECT_FALSE(model->find(L"ABS(X)", vork::RoleDisplay, true).isValid());
    EXPECT_EQ(model->find(L"abs(x)", vork::RoleDisplay, true).row(), 0);
    // With RoleAltText the search goes through the help texts. Row 54, counted from 0, is
    // invalid().
    EXPECT_EQ(model->find(L"Returns an invalid (NaN) value", vork::RoleAltText, true).row(), 54);
    zdm::ConstMathFunctionModel empty;
    EXPECT_FALSE(empty.find(L"abs(x)", vork::RoleDisplay, false).isValid());
}

// Returns copies of the texts, so the result stays valid after the proxy is gone.
std::vector<std::string> sortedSignatures(zdm::ConstMathFunctionModel& model, vork::ModelSortMode mode)
{
    vork::RefCountedGuardedPtr<vork::ModelProxySort> proxy(new vork::ModelProxySort);
    proxy->setSource(&model);
    proxy->setSort(0, mode);
    std::vector<std::string> out;
    for (int r = 0; r < proxy->rowCount(); ++r)
        out.push_back(proxy->text(proxy->index(r, 0), vork::RoleDisplay).utf8_string());
    return out;
}

TEST(FunctionListModel, SortsBySignatureIgnoringCase)
{
    // Each record gets the same name, f, so only the signature can decide the order.
    vork::RefCountedGuardedPtr<zdm::ConstMathFunctionModel> model(new zdm::ConstMathFunctionModel);
    for (const wchar_t* s :
        { L"integrate(expr, reset)", L"Zeta(x)", L"abs(x)", L"integrate(expr)", L"Beta(x)" })
        model->append(zdm::MathFunctionPtr(new MathFunction(L"f", s, &MathVM::opNegate, 1, L"")));
    // Sorting with case would put Beta and Zeta first. The shorter integrate comes first because
    // ')' sorts before ','.
    const std::vector<std::string> ascending { "abs(x)", "Beta(x)", "integrate(expr)",
        "integrate(expr, reset)", "Zeta(x)" };
    EXPECT_EQ(sortedSignatures(*model, vork::ModelSortMode::Ascending), ascending);
    EXPECT_EQ(sortedSignatures(*model, vork::ModelSortMode::Descending),
        std::vector<std::string>(ascending.rbegin(), ascending.rend()));
    const std::vector<std::string> asAppended { "integrate(expr, reset)", "Zeta(x)", "abs(x)",
        "integrate(expr)", "Beta(x)" };
    EXPECT_EQ(sortedSignatures(*model, vork::ModelSortMode::Unsorted), asAppended);
}

} // namespace
