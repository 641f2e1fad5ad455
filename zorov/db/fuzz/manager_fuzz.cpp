// Fuzz target: any bytes as a DBC file opened through the manager. A database that opens answers
// its lookups by id and name, its enumeration texts, and encodes and decodes every signal it
// holds in raw and text forms, without crashing or reading outside the data.
#include "zorov/db/iterators.h"
#include "zorov/db/manager.h"

#include "platform/ui/scripted_ui.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The input is given to the manager as a file of its own per process.
const std::string& inputPath()
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder && *folder ? folder : "/tmp") + "/qor-dbc-fuzz-" + std::to_string(::getpid())
            + ".dbc";
    }();
    return path;
}

bool writeInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(inputPath().c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void exercise(SigbaseManager& manager, const char* db, const std::uint8_t* data, std::size_t size)
{
    std::array<unsigned char, 64> payload {};
    for (std::size_t i = 0; i < payload.size() && i < size; ++i)
        payload[i] = data[size - 1 - i];
    int budget = 20000;
    for (SigbaseIterator<const msgblk> it = manager.GetMessageIterator(db); it && --budget > 0; ++it) {
        msgblk message = **it;
        manager.GetMessage(static_cast<unsigned long>(message.id), db);
        if (message.name)
            manager.GetMessage(message.name, db);
        message.dlc = 64;
        for (const sigblk* signal = message.signals; signal && --budget > 0; signal = signal->next) {
            if (signal->name)
                SigbaseManager::GetSignal(message, signal->name);
            if (SigbaseManager::RequiredDatafieldSize(*signal) > payload.size())
                continue;
            std::array<unsigned char, 64> work = payload;
            std::int64_t raw = 0;
            if (SigbaseManager::GetSignalRawValueInt64(work[0], *signal, message, raw) == kSigvalueOk)
                SigbaseManager::SetSignalRawValueInt64(work[0], *signal, message, raw);
            for (int format = kSigvalueFormatDecimal; format <= kSigvalueFormatBits; ++format) {
                char text[128];
                manager.GetSignalValue(work[0], *signal, message, text, sizeof text,
                    static_cast<SigbaseSigvalueFormat>(format), nullptr);
            }
        }
    }
    for (SigbaseIterator<const attr_def> it = manager.GetAttrDefIterator(db); it && --budget > 0; ++it) {
        const attr_def& def = **it;
        if (def.dtyp != kDtypEnum)
            continue;
        for (long index = 0; index < 256; ++index) {
            const char* text = manager.GetAttrValueString(def, index);
            if (!text)
                break;
            manager.GetAttrValueIndex(def, text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::ui::ScriptedUi boxes; // questions of the library are answered, never shown
    if (!writeInput(data, size))
        return 0;
    SigbaseManager manager(static_cast<void*>(nullptr));
    const char* db = nullptr;
    if (manager.OpenDatabase(inputPath().c_str(), &db, 0) == kSigbaseOk && db)
        exercise(manager, db, data, size);
    manager.CloseDatabase(false);
    manager.FlushDatabaseCache();
    return 0;
}
