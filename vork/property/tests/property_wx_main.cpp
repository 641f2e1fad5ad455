// Test main whose toolkit application is a vork application with an in-memory settings store.
#include "property_wx_app.h"

#include <gtest/gtest.h>

#include "testing/testsupport.h"

wxIMPLEMENT_APP_NO_MAIN(PropertyTestApp);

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
        rc = RUN_ALL_TESTS();
        wxTheApp->OnExit();
    }
    wxEntryCleanup();
    return rc;
}
