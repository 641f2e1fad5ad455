// Fuzz target: a FIBEX file of arbitrary bytes opened as a database (the element readers run on
// its cluster's index), scanned and queried.
#include "platform/ui/ui.h"
#include "zorov/db/manager.h"
#include "zorov/fibex/api.h"
#include "zorov/fibex/extension_interfaces.h"
#include "zorov/fibex/interfaces.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The input file of this process, removed at exit.
struct InputFile
{
    // The process ID in the name keeps fuzzing processes that run side by side from overwriting
    // each other's input.
    std::string path;
    InputFile()
    {
        // An unset and an empty TMPDIR both fall back to /tmp, which gives a path such as
        // /tmp/zorov_fibex_fuzz_123.xml.
        const char* folder = std::getenv("TMPDIR");
        path = std::string(folder && *folder ? folder : "/tmp") + "/zorov_fibex_fuzz_"
            + std::to_string(getpid()) + ".xml";
    }
    ~InputFile() { std::remove(path.c_str()); }
};

// Touches everything a client reaches from the database.
void walk(SigbaseManager& manager, const char* name)
{
    // The results are dropped throughout: the calls and pointer reads themselves are what is
    // exercised.
    for (IFibexExportedECU* ecu = manager.GetFibexExportedECU(name); ecu; ecu = ecu->GetNext()) {
        if (IXCPECUExtension* xcp = ecu->GetXCPECUExtension()) {
            for (IXCPLoggingConfiguration* logging = xcp->GetFirstLoggingConfiguration(); logging;
                 logging = logging->GetNext()) {
                for (IXCPAssignedFrame* frame = logging->GetFirstAssignedFrame(); frame;
                     frame = frame->GetNext())
                    frame->GetFrame()->GetName();
            }
        }
    }
    // PDU numbers are tried from 2048 upwards, and the first one without a PDU ends the loop.
    for (unsigned id = 2048;; ++id) {
        IFibexFlexRayFrame* pdu = manager.GetFibexFlexRayPDU(name, id);
        if (!pdu)
            break;
        for (IFlexRayFrameList* entry = pdu->GetFirstContainingFrame(); entry; entry = entry->GetNext())
            entry->GetFrame()->GetName();
        for (sigblk* signal = pdu->signals; signal; signal = signal->next) {
            for (rxblk* receiver = signal->receivers; receiver; receiver = receiver->next)
                (void)receiver->symbol;
        }
        pdu->GetXCPFrameExtension();
    }
    for (IFibexFrameType* type = manager.GetFirstFibexFrameType(name); type; type = type->GetNext())
        type->GetShortName();
    for (IFRTPChannel* channel = manager.GetFRTPChannel(name); channel; channel = channel->GetNext())
        channel->GetFirstConnection();
    for (IGNMCluster* cluster = manager.GetGNMCluster(name); cluster; cluster = cluster->GetNext())
        cluster->GetFirstClusterChannel();
    for (IFRNMChannel* channel = manager.GetFRNMChannel(name); channel; channel = channel->GetNext())
        channel->GetFirstNode();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first call and kept until the process exits, so all inputs go through one path
    // and the file is removed once, at the end.
    static const InputFile input;
    const std::string& path = input.path;
    {
        // The inner block closes the file, and so flushes it, before anything opens it. Truncation
        // keeps the tail of a longer earlier input out of a shorter one.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // A new manager for each input, so no open database is carried from one input to the next.
    SigbaseManager manager(static_cast<void*>(nullptr));
    VFibexDBIdentifier* identifiers = nullptr;
    manager.GetFibexdbIdentifiers(path.c_str(), identifiers);
    const char* name = nullptr;
    if (manager.OpenDatabase(path.c_str(), &name, 0u) == kSigbaseOk) {
        if (IFibexCluster* cluster = manager.GetFibexCluster(name)) {
            cluster->GetShortName();
            for (IFibexChannelRefID* reference = cluster->GetFirstChannelRef(); reference;
                 reference = reference->GetNext())
                reference->GetChannelRef();
        }
        manager.GetFibexVersion(name);
        walk(manager, name);
        VFibexElement* elements = nullptr;
        manager.GetElementText(name, "/SHORT-NAME", elements);
        VFibexAttribute* attributes = nullptr;
        manager.GetAttributeText(name, "/CHANNEL-REF", "ID-REF", attributes);
        manager.GetChildElements(name, "ID", "CL1", "SHORT-NAME", elements);
        // The second walk fetches every object again by name and keeps no pointer from before the
        // reopening.
        manager.ReopenDatabase(name);
        walk(manager, name);
    }
    // Opens the file a second time, now choosing the cluster by the name listed before the first
    // opening.
    if (identifiers) {
        VFibexDBIdentifier id;
        id.clusterName = identifiers->clusterName;
        const char* second = nullptr;
        manager.OpenDatabase(path.c_str(), &second, nullptr, &id, 0);
        // id only borrows the name from identifiers, so the pointer is cleared before id goes out
        // of scope.
        id.clusterName = nullptr;
    }
    manager.CloseDatabase(nullptr, false);
    return 0;
}
