// The application object of the updater window tests (the shared GUI test main starts it).
#include "vork/update/gui/tests/update_test_app.h"

#include <wx/image.h>

wxIMPLEMENT_APP_NO_MAIN(UpdateTestApp);

bool UpdateTestApp::OnInit()
{
    wxInitAllImageHandlers();
    return true;
}
