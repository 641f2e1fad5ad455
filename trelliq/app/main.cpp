// The display design program: the toolkit's entry creates App.
#include "trelliq/app/app.h"

wxIMPLEMENT_APP(App);
