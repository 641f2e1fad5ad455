// The database editor Sigbase: the toolkit runs the program's application.
#include "editor/app/sigbase_app.h"

wxIMPLEMENT_APP(editor::SigbaseApp);
