// The application of the property window tests: a vork application with its own settings store.
#pragma once

#include "vork/settings/settings.h"
#include "vork/thread/app.h"

class PropertyTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override { return true; }
    vork::Settings& settings() override { return settings_; }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }

private:
    vork::Settings settings_;
};

wxDECLARE_APP(PropertyTestApp);
