// The application of the channel chooser tests: a vork application whose settings store is a file
// in the test's temporary folder.
#pragma once

#include <memory>

#include "vork/settings/settings.h"
#include "vork/thread/app.h"

class ChannelsTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override;
    vork::Settings& settings() override { return *settings_; }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }

    std::unique_ptr<vork::Settings> settings_;
};

wxDECLARE_APP(ChannelsTestApp);
