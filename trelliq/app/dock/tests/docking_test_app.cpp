// The application object of the docking window tests: a vork application, so the focus signal
// the captions and docked windows follow is the real one.
#include "vork/thread/app.h"

#include <wx/image.h>

#include <stdexcept>

class DockingTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
    vork::Settings& settings() override { throw std::logic_error("no settings in these tests"); }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }
};

wxIMPLEMENT_APP_NO_MAIN(DockingTestApp);
