// The application class of the updater window tests: a vork application base with a settings
// store of its own (the updater keeps "updates/enabled" and the dialog geometry there).
#pragma once

#include "vork/settings/settings.h"
#include "vork/thread/app.h"

class UpdateTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override;
    vork::Settings& settings() override { return settings_; }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }

private:
    vork::Settings settings_;
};

wxDECLARE_APP(UpdateTestApp);
