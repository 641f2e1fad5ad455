// Test main with a full wx GUI application; needs a display (run under xvfb-run).
#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qor::testing::isolateEnvironment();
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // test discovery needs no toolkit
    if (!wxEntryStart(argc, argv))
        return 2;
    int rc = 2;
    if (wxTheApp && wxTheApp->CallOnInit()) {
        rc = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return rc;
}
