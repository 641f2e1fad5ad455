// The application object of the shell tests: the program's App, started without its main window
// (each test makes the windows it needs). The run log is each test's own.
#include "trelliq/app/app.h"
#include "trelliq/app/resources.h"
#include "trelliq/settings/user_settings.h"

#include "vork/base/translator.h"
#include "vork/files/special_folders.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

#include <cstdio>

namespace {

// A failed toolkit assertion fails the running test instead of waiting on a dialog nobody answers.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, "%s(%d): assertion \"%s\" failed in %s(): %s\n", file.utf8_str().data(), line,
        cond.utf8_str().data(), func.utf8_str().data(), msg.utf8_str().data());
    ADD_FAILURE() << "toolkit assertion " << cond.utf8_string() << " in " << func.utf8_string() << ": "
                  << msg.utf8_string();
}

} // namespace

class ShellTestApp : public App
{
public:
    bool OnInit() override
    {
        wxSetAssertHandler(failOnAssert);
        vork::initAppFolder();
        registerStockResources();
        UserSettings::instance(); // reads the theme before any window, as the program does
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(ShellTestApp);
