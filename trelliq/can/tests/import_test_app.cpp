// The application object of the CAN import tests: a vork application whose resources hold the
// import tree's icons under the program's names (each a small plain square).
#include "vork/settings/settings.h"
#include "vork/thread/app.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <string>

class ImportTestApp : public vork::gui::wx::App
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), 90, 120, 200);
        wxMemoryOutputStream out;
        image.SaveFile(out, wxBITMAP_TYPE_PNG);
        png_.assign(out.GetLength(), '\0');
        out.CopyTo(png_.data(), png_.size());
        for (const char* name : { "can-bus.png", "can-node.png", "can-message.png", "can-signal.png" })
            resources().add({ "png", name, 100, png_.data(), png_.size() });
        return true;
    }
    vork::Settings& settings() override { return settings_; }
    // the tests name their files themselves
    vork::String makeTempFileName(const vork::String&) override { return vork::String(); }

private:
    vork::Settings settings_;
    std::string png_; // the index points at these bytes
};

wxIMPLEMENT_APP_NO_MAIN(ImportTestApp);
