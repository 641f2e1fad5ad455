// The application of the CAN page tests: the program's own application class, started without its
// main window, with the program's resources and user settings in the test's own home folder.
#include "trelliq/app/app.h"
#include "trelliq/app/resources.h"
#include "trelliq/settings/user_settings.h"

#include "vork/files/special_folders.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

#include <cstdio>

namespace {

void assertFails(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "%s(%d): %s in %s(): %s\n", file.utf8_str().data(), line, cond.utf8_str().data(),
        func.utf8_str().data(), msg.utf8_str().data());
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << ": " << msg.utf8_string();
}

} // namespace

class CanGuiTestApp : public App
{
public:
    bool OnInit() override
    {
        wxSetAssertHandler(assertFails);
        vork::initAppFolder();
        registerStockResources();
        UserSettings::instance();
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(CanGuiTestApp);
