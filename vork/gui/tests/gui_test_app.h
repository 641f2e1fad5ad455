// The application class of the GUI services tests: the toolkit's application is a vork application
// base, so its event filter, listeners and focus signal are the real ones.
#pragma once

#include "vork/thread/app.h"

#include <stdexcept>

class GuiTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override;
    vork::Settings& settings() override { throw std::logic_error("no settings in these tests"); }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }
    void onBeforeMessageBox() override { ++beforeMessageBox; }
    int beforeMessageBox = 0;
};

wxDECLARE_APP(GuiTestApp);
