// Start-up of the simulator host: log file, options, delay, run.
#include "simrunner/host_start.h"

#include "simrunner/orpin_host.h"

#include "platform/crash/crash_report.h"
#include "platform/resource/program_questions.h"

#include "vork/base/appinfo.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <boost/program_options.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace po = boost::program_options;
namespace logging = vork::logging;

namespace simrunner {
namespace {

// The run log in the per-user data folder's "log" folder (created when missing).
void openLog()
{
    // Asking for the per-user folder comes after hostMain has set the company and product folder
    // names, so keep that order when moving this call.
    const vork::String folder = vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), L"log");
    vork::createDirectories(folder);
    logging::openRunLog(folder);
}

const char* const kUsage
    = "Usage: Simrunner [--pipe-name] PIPE [--plugin-name] PLUGIN [--startup-delay MS]\n"
      "       Simrunner --plugin-name PLUGIN --setup-name SETUP [--startup-delay MS]\n"
      "\n"
      "Runs a display firmware simulator plug-in: driven by the display design program over its\n"
      "control pipe, or alone on a setup image file.\n"
      "\n"
      "Options:\n"
      "  --pipe-name NAME      the front end's control pipe (its name without \\\\.\\Pipe\\);\n"
      "                        also the first bare argument\n"
      "  --plugin-name PATH    the firmware simulator plug-in library (required); also the\n"
      "                        second bare argument\n"
      "  --setup-name FILE     a setup image file to run without a front end (standalone mode:\n"
      "                        SIGUSR1 saves the latest frame, SIGINT or SIGTERM end the run)\n"
      "  --startup-delay MS    milliseconds to wait before the plug-in is loaded (0 to 3600000)\n"
      "  -h, --help            print this text and exit\n"
      "  --version             print the version and exit\n"
      "\n"
      "Exit code: 0 after a run, 255 (-1) for invalid arguments or a failed run.\n";

bool isDigit(char c)
{
    // A plain range comparison ignores the locale and takes negative char values, which
    // std::isdigit does not.
    return c >= '0' && c <= '9';
}

} // namespace

// Works in three steps: empty text, then shape, then range. "250" gives 250, "3600000" is still
// taken, and "3600001", "-5" and "1.5" give nothing.
std::optional<std::uint32_t> parseStartupDelay(std::string_view text)
{
    if (text.empty())
        return 0u; // not given
    // Ten digits are at most 9,999,999,999, so std::stoull below can neither overflow nor meet a
    // character it would stop at. The limit counts leading zeros too: an eleven-character
    // "00000000005" is refused.
    if (text.size() > 10 || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    const std::uint64_t value = std::stoull(std::string(text));
    // Compared in 64 bits, before the cast: a ten-digit number may exceed 32 bits and would
    // otherwise wrap into the accepted range.
    if (value > kLongestStartupDelayMs)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

namespace {

// Runs as the crash reporter's callback. The reporter is installed before openLog, so a fault in
// between finds no log stream, hence the null test.
int flushRunLog()
{
    if (logging::LogStream* log = logging::logStream())
        log->flushFile();
    return 1;
}

// A fault ends the run with a report beside the run log and a line on the standard error that
// names it, as in the other programs.
void installCrashReporter()
{
    platform::crash::InstallInfo info;
    info.appName = "Simrunner";
    info.appVersion = platform::resource::programVersionText();
    info.reportFolder = vork::nativePath(vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), L"CrashReports"));
    info.callback = flushRunLog;
    // A reporter that cannot be installed does not stop the run; its message goes to the standard
    // error because the run log is not open yet.
    if (platform::crash::install(info) != 0)
        std::cerr << platform::crash::lastErrorMessage() << std::endl;
}

} // namespace

int runSimulatorHost(int argc, char** argv)
{
    // Help and version need neither the run log nor a plug-in: answered before anything starts.
    if (const std::optional<int> answered = platform::resource::answerQuestion(argc, argv, "Simrunner", kUsage))
        return *answered;
    // Installed ahead of the log and the option parsing, so that faults in those steps are
    // reported as well.
    installCrashReporter();
    // Until the standalone run takes it, a frame request has no frame to save: it must not end
    // the process (during the start-up delay, say).
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGUSR1, &ignore, nullptr);
    openLog();
    logging::write(logging::Level::Info, "Parsing options");

    std::string pipeName;
    std::string pluginName;
    std::string setupName;
    // Kept as text so that parseStartupDelay alone decides what a valid delay is. It stays empty
    // when the option is absent, which counts as no delay.
    std::string delayText;
    po::options_description options("Options");
    options.add_options()("pipe-name", po::value(&pipeName))("plugin-name", po::value(&pluginName))(
        "setup-name", po::value(&setupName))("startup-delay", po::value(&delayText));
    po::positional_options_description positional;
    // Bare arguments are taken by position, the first as the pipe and the second as the plug-in; a
    // third makes the parser throw. A standalone run has no pipe, so it has to name its plug-in
    // with --plugin-name, or the path would land in pipeName.
    positional.add("pipe-name", 1).add("plugin-name", 1);
    po::variables_map values;
    // Unknown options and options without their value throw here; hostMain logs and prints the
    // text. The variables above are filled by the notify call that follows, not by store.
    po::store(po::command_line_parser(argc, argv).options(options).positional(positional).run(), values);
    po::notify(values);
    const std::optional<std::uint32_t> startupDelay = parseStartupDelay(delayText);
    if (!startupDelay) {
        const std::string text = "the argument ('" + delayText + "') for option '--startup-delay' is invalid";
        // Sorts refused texts into two kinds. "-5" and "3600001" are numbers outside the range and
        // get the explanation with the usage; "abc" and "1.5" fall through to the exception.
        // Adding the comparison result to begin() skips one leading minus sign. A lone "-" leaves
        // an empty range, for which all_of is true, so it is excluded by name.
        if (!delayText.empty()
            && std::all_of(delayText.begin() + (delayText[0] == '-'), delayText.end(), isDigit)
            && delayText != "-") {
            // a number, but no delay to wait: said with the usage
            const std::string why
                = text + ": a delay is 0 to " + std::to_string(kLongestStartupDelayMs) + " ms";
            logging::write(logging::Level::Error, why.c_str());
            std::cout << why << "\n\n" << kUsage << std::flush;
            return -1;
        }
        throw std::invalid_argument(text);
    }

    // The plug-in is required in both modes, while either a pipe or a setup file is enough to
    // define the run. "Simrunner foo" fails here: foo became the pipe name and no plug-in was
    // given.
    if (pluginName.empty() || (pipeName.empty() && setupName.empty())) {
        logging::write(logging::Level::Error, "Invalid command line args");
        // what is missing, then the usage
        const bool noPlugin = pluginName.empty();
        // At least one of the two flags is true in this branch, so the text is not empty. With
        // both set, the parts are joined by " and " and the verb becomes "are".
        const bool noRun = pipeName.empty() && setupName.empty();
        std::string missing = noPlugin ? "the plug-in (--plugin-name PATH)" : "";
        if (noRun)
            missing += std::string(noPlugin ? " and " : "")
                + "the front end's pipe (--pipe-name NAME) or a setup image file (--setup-name FILE)";
        std::cout << "Invalid command line arguments: " << missing << (noPlugin && noRun ? " are" : " is")
                  << " needed\n\n"
                  << kUsage << std::flush;
        return -1;
    }
    // The wait comes before the host object is built, which leaves time to attach a debugger
    // before the plug-in's code is loaded.
    if (*startupDelay != 0) {
        logging::write(logging::Level::Info, "Debugging delay...");
        std::this_thread::sleep_for(std::chrono::milliseconds(*startupDelay));
        logging::write(logging::Level::Info, "Starting...");
    }
    logging::write(logging::Level::Info, "Starting Simulation");

    // The values go in by position, plug-in first and pipe second, the reverse of the bare
    // arguments on the command line.
    const HostOptions hostOptions { pluginName, pipeName, setupName };
    OrpinHost host(hostOptions);
    platform::crash::faultIfPlanted();
    host.run();
    return 0;
}

int hostMain(int argc, char** argv)
{
    // Both names are set before runSimulatorHost, which asks for the per-user folder for its crash
    // reports and its log.
    vork::companyFolderName = L"Qor";
    vork::productFolderName = L"OrpinHost";
    try {
        return runSimulatorHost(argc, argv);
    } catch (const std::exception& e) {
        // The exception may come from a step before the log was opened, so the log is tested
        // first. Flushing puts the message into the file before the process ends.
        if (logging::hasLog()) {
            logging::write(logging::Level::Error, e.what());
            logging::logStream()->flushFile();
        }
        // Printed with or without a log, on the standard output, where the usage texts for invalid
        // arguments go too.
        std::puts(e.what());
        std::fflush(stdout);
        return -1;
    }
}

} // namespace simrunner
