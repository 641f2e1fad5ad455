// Child program of the restart tests. Arguments: a record path, then anything. The first run writes
// its arguments to <record>.1 and restarts through a top window that accepts the close; the second
// run writes them to <record>.2 and ends. With "--unstartable" the restart names a program that does
// not exist and the failure is logged to <record>.log.
#include "vork/base/log.h"
#include "vork/thread/app.h"

#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class ChildApp : public vork::gui::wx::App
{
public:
    bool OnInit() override
    {
        if (argc < 2)
            return false;
        const std::string record = argv[1].utf8_string();
        bool unstartable = false;
        for (int i = 2; i < argc; ++i)
            unstartable = unstartable || argv[i] == "--unstartable";
        const bool second = std::filesystem::exists(record + ".1");
        std::ofstream out(record + (second ? ".2" : ".1"), std::ios::binary);
        for (int i = 0; i < argc; ++i)
            out << argv[i].utf8_string() << '\n';
        out.close();
        if (second)
            return false;
        if (unstartable) {
            vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(
                std::make_unique<vork::logging::FileLoggerPolicy>(vork::String(record + ".log"))));
            static std::vector<std::string> fake;
            static std::vector<char*> pointers;
            fake = { "/nonexistent/program" };
            for (int i = 1; i < argc; ++i)
                fake.push_back(argv[i].utf8_string());
            for (std::string& s : fake)
                pointers.push_back(s.data());
            pointers.push_back(nullptr);
            argv.Init(int(fake.size()), pointers.data());
            argc = int(fake.size());
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, "restart");
        SetTopWindow(frame);
        frame->Show();
        CallAfter([this] { restart(); });
        return true;
    }
    vork::Settings& settings() override { throw std::logic_error("no settings"); }
    vork::String makeTempFileName(const vork::String& prefix) override { return prefix + ".tmp"; }
};

} // namespace

wxIMPLEMENT_APP(ChildApp);
