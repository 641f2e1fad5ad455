#include "trelliq/channels/tests/channels_test_app.h"

#include <filesystem>

#include <wx/image.h>

#include "testing/testsupport.h"
#include "trelliq/common/help_ids.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

wxIMPLEMENT_APP_NO_MAIN(ChannelsTestApp);

bool ChannelsTestApp::OnInit()
{
    wxInitAllImageHandlers();
    trelliq_help::helpIds(); // the program registers its help ids at start
    settings_ = std::make_unique<vork::Settings>();
    settings_->setPath(vork::String((qor::testing::scratchFolder() / "user_settings.xml").string().c_str()));
    // The program's theme loads once per process, at the first read of its user settings, and is dark
    // unless "theme.xml" says otherwise. Light here, so that the test that reads them first turns
    // neither the later windows dark nor the one half built.
    vork::Settings theme;
    theme.setValue(vork::String("theme/dark"), vork::Variant(false));
    theme.save(vork::joinPath(vork::userDataFolder(), "theme.xml"));
    return true;
}

vork::String ChannelsTestApp::makeTempFileName(const vork::String& prefix)
{
    const std::filesystem::path name = qor::testing::scratchFolder() / (vork::toUtf8(prefix) + ".tmp");
    return vork::String(name.string().c_str());
}
