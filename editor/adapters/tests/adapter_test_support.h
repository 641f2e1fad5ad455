// Fixtures of the adapter tests: editor settings installed, a DBC text opened as a document through the
// provider library, and an installed profile for attribute mode.
#pragma once

#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/settings.h"
#include "editor/tests/suite_database.h"

#include "platform/ui/scripted_ui.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace editor::testing {

/// A counted reference to an adapter made on the heap, as the database's lists hold theirs: adapters
/// that hold references to it may live on the stack, declared after the holder.
template <typename Ad> class Held
{
public:
    explicit Held(Ad* adapter)
        : mAdapter(adapter)
    {
        mAdapter->AddRef();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() noexcept(false) { mAdapter->Release(); }
    Ad& operator*() const { return *mAdapter; }
    Ad* operator->() const { return mAdapter; }

private:
    Ad* mAdapter;
};

/// The codes of a result set's entries, in order.
inline std::vector<int> CodesOf(const VValidationResultSet& result)
{
    std::vector<int> codes;
    for (const VValidationResult& entry : result.GetEntries())
        codes.push_back(entry.Code());
    return codes;
}

/// The header of every fixture: two nodes, no messages yet.
inline std::string DbcHeader()
{
    return "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: Engine Dash\n\n";
}

class AdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEditorAppSettings(&app);
        mSavedFormat = GetNumberFormat();
        mSavedKind = GetGlobalProtocolKind();
        mSavedType = GetGlobalProtocolType();
    }
    void TearDown() override
    {
        document.database->Close();
        InstallSgbProfile(nullptr);
        SetEditorAppSettings(nullptr);
        SetNumberFormat(mSavedFormat);
        SetGlobalProtocolKind(mSavedKind);
        SetGlobalProtocolType(mSavedType);
    }

    /// Opens the DBC text as the document's database; fails the test when it does not open.
    void Open(const std::string& body, const std::string& fileName = "fixture.dbc")
    {
        ASSERT_EQ(document.Open(WriteScratchDbc(DbcHeader() + body, fileName)), platform::com::S_OK);
    }
    /// Attribute mode from an installed profile.
    void UseAttributeMode()
    {
        const auto path = qor::testing::scratchFolder() / "attribute_mode.ini";
        qor::testing::writeFile(path, "[Attribute_Settings]\nPropsFromUserAttrs=1\n");
        mProfile = std::make_unique<VSgbProfile>(path.string().c_str());
        InstallSgbProfile(mProfile.get());
    }

    SuiteDatabase& db() { return *document.database; }

    platform::ui::ScriptedUi ui;
    VSgbAppSettings app;
    SuiteDocument document;

private:
    std::unique_ptr<VSgbProfile> mProfile;
    int mSavedFormat = 2;
    int mSavedKind = 0;
    int mSavedType = -1;
};

} // namespace editor::testing
