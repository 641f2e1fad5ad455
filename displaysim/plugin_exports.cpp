// The plug-in library's two exports.
#include "displaysim/host.h"
#include "displaysim/plugin.h"
#include "displaysim/setup_reader.h"

extern "C" {

__attribute__((visibility("default"))) simrunner::SimPlugin* SIM_simulator_init(simrunner::Simrunner* host)
{
    try {
        return displaysim::simulatorInit(host);
    } catch (...) {
        return nullptr;
    }
}

__attribute__((visibility("default"))) void SIM_simulator_close()
{
    try {
        displaysim::simulatorClose();
    } catch (...) {
        // Nothing may leave the export; the host is forgotten all the same.
        displaysim::detachHost();
        displaysim::resetSetupImage();
    }
}
}
