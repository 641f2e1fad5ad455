// ProgramApp, the application object of the built program: the program's parts that live above the
// shell (display commands, configure tab, automation server and the rest the start-up needs) are
// installed, then App's start-up runs. The program's entry and its end-to-end tests both start it.
#pragma once

#include "trelliq/app/app.h"

#include <vector>

#include "vork/base/string.h"

/// Installs the parts once per process; later calls do nothing.
void installProgramParts();
/// The folders that hold the data shipped with the program: the installed data folder, or the
/// program's own folder in the build tree.
std::vector<vork::String> shippedDataFolders();

class ProgramApp : public App
{
public:
    bool OnInit() override;
};
