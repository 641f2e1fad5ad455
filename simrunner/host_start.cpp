// Start-up of the simulator host: log file, options, delay, run.
#include "simrunner/host_start.h"

#include "simrunner/orpin_host.h"

#include "vork/base/appinfo.h"
#include "vork/base/log.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <boost/program_options.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>

namespace po = boost::program_options;
namespace logging = vork::logging;

namespace simrunner {
namespace {

// The run log in the per-user data folder's "log" folder (created when missing).
void openLog()
{
    const vork::String folder = vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, true), L"log");
    vork::createDirectories(folder);
    logging::openRunLog(folder);
}

} // namespace

int runSimulatorHost(int argc, char** argv)
{
    openLog();
    logging::write(logging::Level::Info, "Parsing options");

    std::string pipeName;
    std::string pluginName;
    std::string setupName;
    std::uint32_t startupDelay = 0;
    po::options_description options("Options");
    options.add_options()("pipe-name", po::value(&pipeName))("plugin-name", po::value(&pluginName))(
        "setup-name", po::value(&setupName))("startup-delay", po::value(&startupDelay));
    po::positional_options_description positional;
    positional.add("pipe-name", 1).add("plugin-name", 1);
    po::variables_map values;
    po::store(po::command_line_parser(argc, argv).options(options).positional(positional).run(), values);
    po::notify(values);

    if (pluginName.empty() || (pipeName.empty() && setupName.empty())) {
        logging::write(logging::Level::Error, "Invalid command line args");
        std::cout << "Invalid command line arguments" << std::endl;
        return -1;
    }
    if (startupDelay != 0) {
        logging::write(logging::Level::Info, "Debugging delay...");
        std::this_thread::sleep_for(std::chrono::milliseconds(startupDelay));
        logging::write(logging::Level::Info, "Starting...");
    }
    logging::write(logging::Level::Info, "Starting Simulation");

    const HostOptions hostOptions { pluginName, pipeName, setupName };
    OrpinHost host(hostOptions);
    host.run();
    return 0;
}

int hostMain(int argc, char** argv)
{
    vork::companyFolderName = L"Qor";
    vork::productFolderName = L"OrpinHost";
    try {
        return runSimulatorHost(argc, argv);
    } catch (const std::exception& e) {
        if (logging::hasLog()) {
            logging::write(logging::Level::Error, e.what());
            logging::logStream()->flushFile();
        }
        std::puts(e.what());
        std::fflush(stdout);
        return -1;
    }
}

} // namespace simrunner
