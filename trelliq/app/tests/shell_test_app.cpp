// The application object of the shell tests: the program's App, started without its main window
// (each test makes the windows it needs). The run log is each test's own.
#include "trelliq/app/app.h"
#include "trelliq/app/resources.h"
#include "trelliq/app/user_settings.h"

#include "vork/base/translator.h"
#include "vork/files/special_folders.h"

class ShellTestApp : public App
{
public:
    bool OnInit() override
    {
        vork::initAppFolder();
        registerStockResources();
        UserSettings::instance(); // reads the theme before any window, as the program does
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(ShellTestApp);
