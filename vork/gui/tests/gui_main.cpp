// Test main whose toolkit application is a vork application base (needs a display).
#include "vork/gui/tests/gui_test_app.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <wx/image.h>

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qor::testing::isolateEnvironment();
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // discovery needs no display
    if (!wxEntryStart(argc, argv))
        return 2;
    int rc = 2;
    if (wxTheApp && wxTheApp->CallOnInit()) {
        wxInitAllImageHandlers();
        rc = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return rc;
}
