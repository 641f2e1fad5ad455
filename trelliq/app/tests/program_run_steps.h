// Steps the end-to-end tests of the built program share: its folders under the test's user folders,
// its main window among the X windows, and a main window action run over the automation socket on a
// thread of its own (for a modal dialog the call returns only once the dialog has ended).
#pragma once

#include "trelliq/app/automation/tests/automation_client.h"

#include "testing/testsupport.h"
#include "testing/x_program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace programrun {

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return qor::testing::waitFor(done, timeout);
}

/// The program's settings and logs.
inline std::filesystem::path dataFolder()
{
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Qor" / "Trelliq";
}

inline std::filesystem::path socketPath()
{
    return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "Trelliq" / "automation.sock";
}

/// The file's bytes; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Fresh user folders, as on a first run whatever an earlier run left, with the theme chosen: a
/// setting the program reads at its start.
inline void firstRunWithTheme(bool dark)
{
    qor::testing::freshUserFolders();
    std::filesystem::create_directories(dataFolder());
    std::ofstream(dataFolder() / "theme.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><settings><kvp><![CDATA[{\"theme/dark\":"
        << (dark ? "true" : "false") << "}]]></kvp></settings>";
}

inline bool isMainWindow(const qor::testing::XWindow& w)
{
    return !w.dialog && w.title.find("Qor Trelliq Studio") != std::string::npos;
}

/// Runs a main window action over the automation socket with the options that let it ask as it asks
/// a user; joined when it goes out of scope.
class AsyncAction
{
public:
    explicit AsyncAction(const std::string& action)
        : thread_([action] {
            namespace com = platform::com;
            try {
                automationtest::AutomationClient caller(socketPath());
                const com::AutomationReply made = caller.create(u"QorTrelliq.Application");
                if (made.hr == com::S_OK) {
                    caller.method(made.result.integer, u"InvokeAction",
                        { automationtest::wireText(com::Utf16FromUtf8(action)),
                            automationtest::wireOptions({ { u"promptSaveModified", true } }) });
                    caller.release(made.result.integer);
                }
            } catch (const std::exception&) {
                // the program went while the call waited: the test looks at how it ended
            }
        })
    {
    }
    AsyncAction(const AsyncAction&) = delete;
    AsyncAction& operator=(const AsyncAction&) = delete;
    ~AsyncAction()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace programrun
