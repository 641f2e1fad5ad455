// OBD-II import: the records of an OBD-II scan log or database (ports and ECUs), the tree fills of
// ImportObdiiModel, the one-OBD-II-port rule and ImportObdii, which turns ticked PIDs into receive
// signals of a port in OBD-II mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/can/can_items.h"
#include "trelliq/can/obdii_scan_log.h"

#include <functional>

#include "trelliq/can/import_can.h"
#include "trelliq/can/import_tree_models.h"

struct ObdiiParsedName
{
    std::string name;
    ObdiiPidInfo info;
};

/// The PID name and info of a definitions message: "Name_OBDXX_M22_L2_H" carries mode (hex), length
/// and hidden flag; a plain name is mode 1, PID = id & 0x3FF, hidden when id bit 0x400 is set.
ObdiiParsedName parseObdiiName(const std::string& name, std::uint32_t id);

/// The CAN id text of the CAN editors: "0x" and upper-case hexadecimal, 3 digits for a standard id
/// and 8 for an extended one.
vork::String canIdText(vork::CanId id);

/// The first CAN port other than port that is in OBD-II mode, or -1.
int findObdiiPort(int port, Setup& setup);
/// Shows the one-OBD-II-port error and answers true (refused) when another port is in OBD-II mode.
bool checkSingleObdiiPort(int port, Setup& setup);

/// A loaded model, or null after the error was shown (platform::ui) over the window.
vork::RefCountedGuardedPtr<ImportObdiiModel> loadObdiiScanModel(void* window, const vork::String& path, int port);
vork::RefCountedGuardedPtr<ImportObdiiModel> loadObdiiDatabaseModel(void* window, const vork::String& path, int port);

/// Imports the ticked PIDs of an ImportObdiiModel into a port and puts the port in OBD-II mode.
class ImportObdii final : public ImportCan
{
public:
    ImportObdii(ImportObdiiModel& model, int port, const ImportTask& task);

    /// Asked for an ECU without a CAN id; false cancels the import.
    std::function<bool(const vork::String& ecuName, vork::CanId* id)> ecuIdRequest;

    bool isProtected() const override;
    void importSelected() override;

private:
    void importPid(int ecuNumber, ObdiiEcuRecord& ecu, const ObdiiPidInfo& pid);
    void importPidSignal(int ecuNumber, const sdbapi::SDBSignal& signal, ObdiiEcuRecord& ecu, const ObdiiPidInfo& pid);
    void importRawPid(int ecuNumber, ObdiiEcuRecord& ecu, const ObdiiPidInfo& pid);
    std::string ecuSuffix(int ecuNumber, int pid) const;

    ImportObdiiModel& model_;
};
