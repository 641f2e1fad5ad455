// Setup check runs: the groups and their order, messages across runs, a failing run, the ad hoc
// messages, the user's re-check, the checks of an opened setup, and sorting the messages.
#include "trelliq/setup/setup_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "testing/testsupport.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/format.h"
#include "vork/model/sort_proxy.h"
#include "vork/undo/command_history.h"

namespace {

using Kind = SetupCheckKind;

/// What the probes do, shared by all of them.
struct ProbeScript
{
    std::vector<Kind> ran;
    int throwAt = -1; ///< the kind whose run throws
    bool problem = false; ///< report "Oil pressure unset" (not sticky)
    bool repair = false; ///< report the Info "Repaired oil pressure" (sticky)
    bool edit = false; ///< change the setup's notes (a repair)
    bool adhoc = false; ///< post an ad hoc Info "Noted" while running
};

ProbeScript& script()
{
    static ProbeScript s;
    return s;
}

template <int K> struct Probe final : SetupCheckAlgorithm
{
    using SetupCheckAlgorithm::SetupCheckAlgorithm;
    void run() override
    {
        script().ran.push_back(static_cast<Kind>(K));
        if (script().throwAt == K)
            throw vork::Exception(vork::String("probe failed"));
        if (script().problem)
            model().addWarning(vork::String("Oil pressure unset"), nullptr, false);
        if (script().repair)
            model().addInfo(vork::String("Repaired oil pressure"), nullptr);
        if (script().edit && model().setup())
            model().setup()->setNotes(vork::FormatArgs(vork::String("repaired by %0")).argInt(K).str());
        if (script().adhoc) {
            reportSetupCheckInfo(model(), vork::String("Noted"), nullptr);
            // the run's own scope is current again
            if (&model().currentAlgorithm() != this)
                throw vork::Exception(vork::String("scope lost"));
        }
    }
};

template <int... K> void provideAll(std::integer_sequence<int, K...>)
{
    (provideSetupCheck(static_cast<Kind>(K), &setupCheckInstance<Probe<K>>), ...);
}

std::vector<std::string> rows(const vork::Model& model)
{
    std::vector<std::string> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.push_back(vork::toUtf8(model.text(model.index(r, 1), vork::RoleDisplay)));
    return out;
}

class CheckRuns : public ::testing::Test
{
protected:
    CheckRuns()
    {
        for (int k = 0; k < 10; ++k)
            saved_[k] = setupCheckProvider(static_cast<Kind>(k));
        provideAll(std::make_integer_sequence<int, 10>());
        script() = ProbeScript();
    }
    ~CheckRuns() override
    {
        for (int k = 0; k < 10; ++k)
            provideSetupCheck(static_cast<Kind>(k), saved_[k]);
        script() = ProbeScript();
    }

    vork::RefCountedGuardedPtr<SetupCheckModel> model { new SetupCheckModel(nullptr) };

private:
    SetupCheckProvider saved_[10] {};
};

TEST_F(CheckRuns, GroupsRunTheirKindsInOrder)
{
    using K = Kind;
    const std::vector<K> standard = { K::References, K::Events, K::Monitor, K::Units, K::Alarms, K::Can };
    const auto with = [&](std::vector<K> first) {
        first.insert(first.end(), standard.begin(), standard.end());
        return first;
    };
    struct Case
    {
        const char* name;
        std::function<void(SetupCheckModel&)> run;
        std::vector<K> expected;
    };
    const std::vector<Case> cases = {
        { "standard", runAllChecks, standard },
        { "startup", runStartupChecks, with({ K::Predefined, K::Logging }) },
        { "orphan", runOrphanChecks, with({ K::Orphaned }) },
        { "gauge", runGaugeChecks, { K::Gauges } },
        { "references", runReferenceChecks, { K::References } },
        { "alarms", runAlarmChecks, { K::Alarms } },
        { "units", runUnitChecks, { K::Units } },
        { "monitor", runMonitorChecks, { K::Monitor } },
        { "re-check", runEditChecks, { K::References, K::Alarms, K::Gauges, K::Monitor } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().ran.clear();
        c.run(*model);
        EXPECT_EQ(script().ran, c.expected);
        EXPECT_FALSE(model->isUpdating());
    }
}

TEST_F(CheckRuns, AKindWithoutAlgorithmIsLeftOut)
{
    const SetupCheckProvider events = provideSetupCheck(Kind::Events, nullptr);
    runAllChecks(*model);
    provideSetupCheck(Kind::Events, events);
    EXPECT_EQ(script().ran,
        (std::vector<Kind> { Kind::References, Kind::Monitor, Kind::Units, Kind::Alarms, Kind::Can }));
}

TEST_F(CheckRuns, OneProblemFoundTwiceIsOneMessage)
{
    script().problem = true;
    runReferenceChecks(*model);
    runReferenceChecks(*model);
    runAllChecks(*model); // other algorithms find it too
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Oil pressure unset" }));
    EXPECT_EQ(model->algorithm<Probe<int(Kind::References)>>().runCount, 3);
}

TEST_F(CheckRuns, ARepairedProblemGoesAStickyMessageStays)
{
    script().problem = true;
    script().repair = true;
    runReferenceChecks(*model);
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Oil pressure unset", "Repaired oil pressure" }));
    script().problem = false;
    script().repair = false;
    runReferenceChecks(*model);
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Repaired oil pressure" }));
    // another algorithm's run keeps the message of the first
    script().problem = true;
    runAlarmChecks(*model);
    script().problem = false;
    runReferenceChecks(*model);
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Repaired oil pressure", "Oil pressure unset" }));
    runAlarmChecks(*model);
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Repaired oil pressure" }));
}

TEST_F(CheckRuns, AnExceptionStopsItsGroupWithNoScopeLeftOpen)
{
    struct Case
    {
        const char* name;
        Kind failing;
        std::function<void(SetupCheckModel&)> run;
        std::vector<Kind> ran;
    };
    const std::vector<Case> cases = {
        { "startup", Kind::Logging, runStartupChecks, { Kind::Predefined, Kind::Logging } },
        { "standard", Kind::Monitor, runAllChecks, { Kind::References, Kind::Events, Kind::Monitor } },
        { "re-check", Kind::References, runEditChecks, { Kind::References } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script().ran.clear();
        script().throwAt = static_cast<int>(c.failing);
        EXPECT_THROW(c.run(*model), vork::Exception);
        EXPECT_EQ(script().ran, c.ran);
        EXPECT_FALSE(model->isUpdating());
        // the model takes the next run as usual
        script().throwAt = -1;
        script().problem = true;
        runGaugeChecks(*model);
        script().problem = false;
        EXPECT_FALSE(model->isUpdating());
    }
}

TEST_F(CheckRuns, AdhocMessagesAreSticky)
{
    reportSetupCheckInfo(*model, vork::String("Removed fonts"), nullptr);
    reportSetupCheckError(*model, vork::String("Bad file"), nullptr);
    runAllChecks(*model);
    EXPECT_EQ(rows(*model), (std::vector<std::string> { "Removed fonts", "Bad file" }));
    EXPECT_EQ(model->countBySeverity()[0], 1);
    EXPECT_EQ(model->countBySeverity()[2], 1);
    EXPECT_FALSE(model->isUpdating());
}

TEST_F(CheckRuns, SortingMessagesByEitherColumn)
{
    model->beginUpdate(model->algorithm<SetupCheckAlgorithmAdhoc>());
    model->addWarning(vork::String("zebra crossing"), nullptr, true);
    model->addError(vork::String("Alpha"), nullptr, true);
    model->addInfo(vork::String("middle"), nullptr);
    model->endUpdate(model->algorithm<SetupCheckAlgorithmAdhoc>());
    struct Case
    {
        const char* name;
        int column;
        vork::ModelSortMode mode;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        { "message up", 1, vork::ModelSortMode::Ascending, { "Alpha", "middle", "zebra crossing" } },
        { "message down", 1, vork::ModelSortMode::Descending, { "zebra crossing", "middle", "Alpha" } },
        { "severity up", 0, vork::ModelSortMode::Ascending,
            { "Alpha", "middle", "zebra crossing" } }, // Error, Info, Warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool policy : { false, true }) {
            SCOPED_TRACE(policy ? "model's policy" : "proxy's own sort");
            vork::ModelProxySort proxy;
            proxy.setSource(model.get());
            if (policy)
                proxy.setSortPolicy(model.get());
            proxy.setSort(c.column, c.mode);
            EXPECT_NO_THROW(proxy.ensureSorted());
            EXPECT_EQ(rows(proxy), c.messages);
        }
    }
}

// --- the checks of a document

class DocumentChecks : public CheckRuns
{
protected:
    std::filesystem::path dir = qor::testing::scratchFolder();
};

TEST_F(DocumentChecks, ANewSetupRunsTheOpeningGroupsAPreviewNothing)
{
    using K = Kind;
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    const std::vector<K> standard = { K::References, K::Events, K::Monitor, K::Units, K::Alarms, K::Can };
    std::vector<K> expected = { K::Predefined, K::Logging };
    expected.insert(expected.end(), standard.begin(), standard.end());
    expected.push_back(K::Orphaned);
    expected.insert(expected.end(), standard.begin(), standard.end());
    expected.push_back(K::Gauges);
    EXPECT_EQ(script().ran, expected);
    EXPECT_FALSE(setup->setupCheckModel().isUpdating());

    const std::string path = (dir / "checked.qorvx7").string();
    ASSERT_TRUE(setup->saveCopyTo(vork::String(path.c_str())));
    script().ran.clear();
    script().problem = true;
    std::shared_ptr<SetupModel> preview = SetupModel::openForPreview(vork::String(path.c_str()));
    ASSERT_TRUE(preview);
    EXPECT_TRUE(script().ran.empty());
    EXPECT_EQ(preview->setupCheckModel().size(), 0);

    std::shared_ptr<SetupModel> edited = SetupModel::openForEditing(vork::String(path.c_str()));
    ASSERT_TRUE(edited);
    EXPECT_EQ(script().ran, expected);
    EXPECT_EQ(rows(edited->setupCheckModel()), (std::vector<std::string> { "Oil pressure unset" }));
}

TEST_F(DocumentChecks, TheUsersRecheckClearsEverythingAndIsOneStep)
{
    std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    vork::CommandHistory history;
    setup->setUndoHandler(&history);
    SetupCheckModel& checks = setup->setupCheckModel();
    reportSetupCheckInfo(checks, vork::String("Removed fonts"), nullptr);
    script().ran.clear();
    script().problem = true;
    checks.recheck();
    EXPECT_EQ(
        script().ran, (std::vector<Kind> { Kind::References, Kind::Alarms, Kind::Gauges, Kind::Monitor }));
    EXPECT_EQ(rows(checks), (std::vector<std::string> { "Oil pressure unset" }));
    EXPECT_EQ(history.commandCount(), 0); // the probes changed nothing
    // the repairs of all four algorithms share one grouping scope, which accepts them as automatic
    // fixes: the history starts again, empty
    history.addCommand(new vork::MacroCommand(vork::String("earlier")));
    script().edit = true;
    checks.recheck();
    EXPECT_EQ(history.commandCount(), 0);
    EXPECT_EQ(vork::toUtf8(setup->notes()), "repaired by " + std::to_string(int(Kind::Monitor)));
    // inside a caller's macro they join it as one step
    {
        SetupUndoScope scope(*setup, vork::String("caller"));
        script().ran.clear();
        runEditChecks(checks);
        EXPECT_EQ(script().ran.size(), 4u);
    }
    EXPECT_EQ(history.commandCount(), 1);
    setup->setUndoHandler(nullptr);
}

// The references are checked at the end of the outermost batch that removed an item, once, besides
// the checks after every edited batch; a batch that removes nothing gets only the latter.
TEST_F(DocumentChecks, ReferencesAreCheckedOnceAtTheEndOfABatchThatRemoves)
{
    struct Case
    {
        const char* name;
        bool remove;
        bool nested;
        int referenceRuns;
    };
    const Case cases[] = {
        { "an edit", false, false, 1 },
        { "a removal", true, false, 2 },
        { "a removal in a nested batch", true, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
        vork::CommandHistory history;
        setup->setUndoHandler(&history);
        SetupItemPtr doomed;
        {
            SetupUndoScope scope(*setup, vork::String("add"));
            doomed = setup->setupItem()->appendChild(TID_OUTPUT);
            doomed->insertUtf16(VID_NAME, vork::String("Doomed"));
        }
        script().ran.clear();
        {
            SetupUndoScope outer(*setup, vork::String("outer"));
            {
                SetupUndoScope inner(*setup, vork::String("inner"));
                if (c.remove && c.nested)
                    doomed->remove();
            }
            if (c.remove && !c.nested)
                doomed->remove();
            setup->setNotes(vork::String("edited"));
        }
        EXPECT_EQ(std::count(script().ran.begin(), script().ran.end(), Kind::References), c.referenceRuns)
            << ::testing::PrintToString(script().ran);
        setup->setUndoHandler(nullptr);
    }
}

TEST_F(CheckRuns, AnAdhocMessageDuringARunBelongsToTheAdhocScope)
{
    script().adhoc = true;
    EXPECT_NO_THROW(runReferenceChecks(*model));
    ASSERT_EQ(model->size(), 1);
    const SetupCheckItem& item = *model->at(0);
    EXPECT_EQ(item.algorithm, &model->algorithm<SetupCheckAlgorithmAdhoc>());
    EXPECT_EQ(item.severity, SetupCheckItem::Info);
    EXPECT_FALSE(model->isUpdating());
}

} // namespace
