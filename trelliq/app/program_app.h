// ProgramApp, the application object of the built program: the program's parts that live above the
// shell (display commands, configure tab, automation server and the rest the start-up needs) are
// installed, then App's start-up runs. The program's entry and its end-to-end tests both start it.
#pragma once

#include "trelliq/app/app.h"

/// Installs the parts once per process; later calls do nothing.
void installProgramParts();

class ProgramApp : public App
{
public:
    bool OnInit() override;
};
