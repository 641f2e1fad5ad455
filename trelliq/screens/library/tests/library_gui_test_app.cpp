// The application object of the screen library's window tests: a vork application, so that the
// windows look their icons up as in the program; each test adds the icons it needs.
#include "vork/settings/settings.h"
#include "vork/thread/app.h"

#include <wx/image.h>

class LibraryGuiTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
    vork::Settings& settings() override { return settings_; }
    // the tests name their temporary files themselves
    vork::String makeTempFileName(const vork::String&) override { return vork::String(); }

private:
    vork::Settings settings_;
};

wxIMPLEMENT_APP_NO_MAIN(LibraryGuiTestApp);
