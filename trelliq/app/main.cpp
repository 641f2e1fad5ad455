// The display design program: the toolkit's entry creates the program's application object.
#include "trelliq/app/program_app.h"

wxIMPLEMENT_APP(ProgramApp);
