// The application object of the GUI services tests (the shared GUI test main starts it).
#include "vork/gui/tests/gui_test_app.h"

#include <wx/image.h>

wxIMPLEMENT_APP_NO_MAIN(GuiTestApp);

bool GuiTestApp::OnInit()
{
    wxInitAllImageHandlers();
    return true;
}
