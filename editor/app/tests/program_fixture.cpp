#include "editor/app/tests/program_fixture.h"

#include "editor/adapters/signal_ad.h"
#include "editor/app/editor_app.h"
#include "editor/app/main_win.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/grids/signal_list_grid.h"
#include "editor/shell/settings.h"
#include "editor/tests/table_reader.h"

#include "platform/com/types.h"

#include <wx/app.h>
#include <wx/window.h>

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(editor::testing::ProgramTestApp);

namespace editor::testing {

namespace fs = std::filesystem;

ProgramTestApp& TheProgram()
{
    return static_cast<ProgramTestApp&>(*wxTheApp);
}

void ProgramTest::SetUp()
{
    ASSERT_EQ(RegisterSigbaseProvider(), platform::com::S_OK);
    // What an earlier test left open or wide must not carry over.
    WriteAppProfileString("Explorer", "TreeState", "");
    WriteAppProfileInt("Explorer", "Splitterwidth", 200);
}

void ProgramTest::TearDown()
{
    Stop();
}

bool ProgramTest::Start(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), ProgramPath());
    return TheProgram().Start(std::move(arguments));
}

void ProgramTest::Stop()
{
    ProgramTestApp& program = TheProgram();
    if (VSgbEditorApp* editor = program.Editor())
        if (auto* main = dynamic_cast<wxWindow*>(editor->m_pMainWnd))
            main->Close(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    program.Finish();
}

VSgbEditorApp& ProgramTest::Editor() const
{
    return *TheProgram().Editor();
}

fs::path ProgramTest::CopyOfSample(const std::string& name) const
{
    const fs::path copy = qor::testing::scratchFolder() / fs::path(name).filename();
    qor::testing::writeFile(copy, qor::testing::readFile(fs::path(QOR_SHARED_TESTDATA) / "dbc" / name));
    return copy;
}

fs::path ProgramTest::SharedWithDeathTest(const std::string& name)
{
    const std::string variable = "SIGBASE_PROGRAM_TEST_" + name;
    if (const char* given = std::getenv(variable.c_str()))
        return given;
    const fs::path folder = qor::testing::scratchFolder() / name;
    fs::create_directories(folder);
    ::setenv(variable.c_str(), folder.c_str(), 1);
    return folder;
}

bool ProgramTest::SetSignalFactor(VSgbDatabaseDocument& document, const std::string& signal, const std::string& factor)
{
    for (VSignalAd* adapter : document.GetDatabase().GetSignalList())
        if (adapter->GetName() == signal) {
            auto row = CreateGridSignalForSignals(document, *adapter);
            return row->SetColumnText(5, factor, nullptr).Type() == 0;
        }
    return false;
}

} // namespace editor::testing
