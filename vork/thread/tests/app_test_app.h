// The application class of the application-base tests.
#pragma once

#include "vork/thread/app.h"

#include <stdexcept>

// Gives the application base fixed answers for its overrides. settings() throws, so a test that
// reaches for settings fails visibly.
class AppUnderTest : public vork::gui::wx::App
{
public:
    bool OnInit() override { return true; }
    vork::Settings& settings() override { throw std::logic_error("no settings in this test"); }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }
};

wxDECLARE_APP(AppUnderTest);
