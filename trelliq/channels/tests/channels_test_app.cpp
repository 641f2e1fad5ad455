#include "trelliq/channels/tests/channels_test_app.h"

#include <filesystem>

#include <wx/image.h>

#include "testing/testsupport.h"
#include "trelliq/common/help_ids.h"

wxIMPLEMENT_APP_NO_MAIN(ChannelsTestApp);

bool ChannelsTestApp::OnInit()
{
    wxInitAllImageHandlers();
    trelliq_help::helpIds(); // the program registers its help ids at start
    settings_ = std::make_unique<vork::Settings>();
    settings_->setPath(vork::String((qor::testing::scratchFolder() / "user_settings.xml").string().c_str()));
    return true;
}

vork::String ChannelsTestApp::makeTempFileName(const vork::String& prefix)
{
    const std::filesystem::path name = qor::testing::scratchFolder() / (vork::toUtf8(prefix) + ".tmp");
    return vork::String(name.string().c_str());
}
