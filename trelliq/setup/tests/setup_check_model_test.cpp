// Setup check messages: one row per severity and text, passes that sweep what they no longer report,
// the owner of a shared row, nesting, the key, counts and the columns.
#include "trelliq/setup/setup_check_model.h"

#include <gtest/gtest.h>

#include "vork/base/format.h"

namespace {

struct CheckA : SetupCheckAlgorithm
{
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override { }
};

struct CheckB : SetupCheckAlgorithm
{
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override { }
};

vork::String S(const char* text)
{
    return vork::String(text);
}

std::vector<std::string> rows(const SetupCheckModel& model)
{
    std::vector<std::string> out;
    for (int r = 0; r < model.size(); ++r)
        out.push_back(vork::toUtf8(model.text(vork::ModelIndex(r, 0), vork::RoleDisplay)) + ":"
            + vork::toUtf8(model.text(vork::ModelIndex(r, 1), vork::RoleDisplay)));
    return out;
}

class Checks : public ::testing::Test
{
protected:
    /// One pass of an algorithm that reports the given warnings (persistent when marked with '!').
    template <class A> void pass(const std::vector<std::string>& warnings)
    {
        A& algorithm = model->algorithm<A>();
        model->beginUpdate(algorithm);
        for (const std::string& w : warnings) {
            const bool sticky = !w.empty() && w[0] == '!';
            model->addWarning(S(w.c_str() + (sticky ? 1 : 0)), nullptr, sticky);
        }
        model->endUpdate(algorithm);
    }

    vork::RefCountedGuardedPtr<SetupCheckModel> model { new SetupCheckModel(nullptr) };
};

TEST_F(Checks, OneRowPerSeverityAndText)
{
    int inserted = 0;
    model->rowsInserted.connect(static_cast<const vork::GuardedObject*>(nullptr), [&] { ++inserted; });
    CheckA& a = model->algorithm<CheckA>();
    model->beginUpdate(a);
    SetupCheckItem& first = model->addWarning(S("Oil"), nullptr, false);
    SetupCheckItem& again = model->addWarning(S("Oil"), nullptr, false);
    model->addError(S("Oil"), nullptr, false);
    model->endUpdate(a);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(inserted, 2);
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Warning:Oil", "Error:Oil" }));
}

TEST_F(Checks, StaleMessagesGoUnlessPersistent)
{
    pass<CheckA>({ "gone", "!kept", "stays" });
    EXPECT_EQ(model->size(), 3);
    pass<CheckA>({ "stays" });
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Warning:kept", "Warning:stays" }));

    CheckA& a = model->algorithm<CheckA>();
    model->beginUpdate(a);
    model->addInfo(S("note"), nullptr);
    model->endUpdate(a);
    pass<CheckA>({});
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Warning:kept", "Info:note" }));
    model->clear();
    EXPECT_EQ(model->size(), 0);
    pass<CheckA>({ "again" });
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Warning:again" }));
}

// Each kind of message, persistent or not, through a later pass that no longer reports it.
TEST_F(Checks, PersistenceOfEachKindOfMessage)
{
    CheckA& a = model->algorithm<CheckA>();
    model->beginUpdate(a);
    model->addError(S("sticky error"), nullptr, true);
    model->addError(S("passing error"), nullptr, false);
    model->addWarning(S("sticky warning"), nullptr, true);
    model->addWarning(S("passing warning"), nullptr, false);
    model->addInfo(S("info"), nullptr);
    model->endUpdate(a);
    EXPECT_EQ(model->size(), 5);
    pass<CheckA>({});
    EXPECT_EQ(rows(*model),
        (std::vector<std::string> { "Error:sticky error", "Warning:sticky warning", "Info:info" }));
}

TEST_F(Checks, ASharedRowBelongsToItsLastReporter)
{
    pass<CheckA>({ "shared" });
    pass<CheckB>({ "shared" });
    ASSERT_EQ(model->size(), 1);
    EXPECT_EQ(model->at(0)->algorithm, &model->algorithm<CheckB>());
    pass<CheckA>({});
    EXPECT_EQ(model->size(), 1);
    pass<CheckB>({});
    EXPECT_EQ(model->size(), 0);
}

TEST_F(Checks, NestedPassesSweepOnce)
{
    pass<CheckA>({ "a" });
    pass<CheckB>({ "b" });
    CheckA& a = model->algorithm<CheckA>();
    CheckB& b = model->algorithm<CheckB>();
    model->beginUpdate(a);
    model->beginUpdate(b);
    EXPECT_EQ(&model->currentAlgorithm(), &b);
    model->endUpdate(b);
    EXPECT_EQ(model->size(), 2); // not yet: the outer pass is still running
    model->endUpdate(a);
    EXPECT_EQ(model->size(), 0);
    EXPECT_FALSE(model->isUpdating());
}

TEST_F(Checks, ScopeErrors)
{
    try {
        model->addError(S("x"), nullptr, true);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "SetupCheckModel::currentAlgorithm(): Scope not active");
    }
    CheckA& a = model->algorithm<CheckA>();
    CheckB& b = model->algorithm<CheckB>();
    model->beginUpdate(a);
    model->beginUpdate(b);
    try {
        model->endUpdate(a);
        FAIL() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_EQ(vork::toUtf8(e.message()), "SetupCheckModel::endUpdate: not matched with beginUpdate");
    }
    EXPECT_EQ(&model->currentAlgorithm(), &b);
    model->endUpdate(b);
    model->endUpdate(a);
    EXPECT_THROW(model->endUpdate(a), vork::InternalException);
}

TEST_F(Checks, KeyIsTheDigestOfSeverityAndUtf16Text)
{
    struct Case
    {
        std::int32_t severity;
        const wchar_t* text;
        const char* key; // computed with an independent SHA-1
    };
    for (const Case& c : { Case { 2, L"ab", "b23691a40d1fed7c422754ae1013c93fcc59ed9d" },
             Case { 1, L"\U0001F600", "c9a80c4cb6444dc65b536c7e5df0dd8cb2e64185" },
             Case { 3, L"\uFFFF x", "af0f7576bcaed2425c64176bbc1f9444bc210b70" } }) {
        SetupCheckItem item;
        item.severity = c.severity;
        item.message = vork::String(c.text);
        EXPECT_EQ(item.computeKey(), c.key);
    }
}

TEST_F(Checks, CountsAndColumns)
{
    CheckA& a = model->algorithm<CheckA>();
    model->beginUpdate(a);
    model->addError(S("e"), nullptr, true);
    model->addWarning(S("w"), nullptr, true);
    model->addInfo(S("i"), nullptr);
    model->addWarning(S("zero"), nullptr, true).severity = 0;
    model->addWarning(S("five"), nullptr, true).severity = 5;
    model->endUpdate(a);
    EXPECT_EQ(model->countBySeverity(), (std::array<int, 5> { 1, 1, 1, 0, 2 }));
    model->beginUpdate(a);
    model->addWarning(S("debug"), nullptr, true).severity = 4;
    model->endUpdate(a);
    EXPECT_EQ(model->countBySeverity(), (std::array<int, 5> { 1, 1, 1, 1, 2 }));
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(vork::toUtf8(model->columnTitle(0)), "Severity");
    EXPECT_EQ(vork::toUtf8(model->columnTitle(1)), "Message");
    EXPECT_EQ(vork::toUtf8(model->data(vork::ModelIndex(0, 0), vork::RoleIcon).toString()), "error.png");
    EXPECT_EQ(vork::toUtf8(model->data(vork::ModelIndex(2, 0), vork::RoleIcon).toString()), "info.png");
    EXPECT_EQ(vork::toUtf8(model->data(vork::ModelIndex(3, 0), vork::RoleIcon).toString()), "tick.png");
    EXPECT_EQ(model->data(vork::ModelIndex(4, 0), vork::RoleIcon).type(), vork::Variant::Type::Null);
    EXPECT_EQ(vork::toUtf8(model->text(vork::ModelIndex(4, 0), vork::RoleDisplay)), "");
    EXPECT_EQ(vork::toUtf8(SetupCheckModelTraits::severityName(4)), "Debug");
    EXPECT_EQ(vork::toUtf8(SetupCheckModelTraits::severityIcon(4)), "debug.png");
    const struct
    {
        int severity;
        const char* name;
        const char* icon;
    } severities[] = {
        { -1, "", "" },
        { 0, "", "tick.png" },
        { 1, "Error", "error.png" },
        { 2, "Warning", "warning.png" },
        { 3, "Info", "info.png" },
        { 4, "Debug", "debug.png" },
        { 5, "", "" },
    };
    for (const auto& s : severities) {
        SCOPED_TRACE(s.severity);
        EXPECT_EQ(vork::toUtf8(SetupCheckModelTraits::severityName(s.severity)), s.name);
        EXPECT_EQ(vork::toUtf8(SetupCheckModelTraits::severityIcon(s.severity)), s.icon);
    }
}

} // namespace
