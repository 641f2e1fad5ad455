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
    /// A name in a scratch folder of this process: test processes of one program run side by side in
    /// one working folder, and a page may ask for two names before it writes either.
    vork::String makeTempFileName(const vork::String& prefix) override;

    std::unique_ptr<vork::Settings> settings_;
};

wxDECLARE_APP(ChannelsTestApp);
