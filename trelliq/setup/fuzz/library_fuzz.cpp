// Fuzz target: arbitrary bytes read as the XML form of a store item tree (whatever was read is written
// as XML and read back, which must give the same tree), and loaded as the sensor library (a store file or that XML form); each entry's notes are read, and a copy of it in a setup is
// compared with it and converted through. Refusals are exceptions of the library's family; anything
// else is a fault.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/sensor_conversion.h"
#include "trelliq/setup/sensor_items.h"
#include "trelliq/setup/sensor_library.h"
#include "trelliq/setup/store_xml.h"
#include "trelliq/setup/tests/store_tree_compare.h"

namespace {

std::string scratchFile()
{
    static const std::string path = (std::filesystem::temp_directory_path()
        / ("setup-library-fuzz-" + std::to_string(::getpid()) + ".library"))
                                        .string();
    return path;
}

SetupModel& document()
{
    static const std::shared_ptr<SetupModel> setup = SetupModel::createNew(8);
    return *setup;
}

/// A tree written as XML reads back into an empty root as the same tree.
void roundTrip(StoreItem* tree)
{
    std::ostringstream text;
    writeStoreItemXml(tree, text);
    Calbrin5::LegacySession again;
    readStoreItemXml(again.root(), text.str());
    const std::string difference = storetest::treeDifference(tree, again.root());
    if (!difference.empty())
        __builtin_trap();
}

void exercise(const SensorLibraryEntry& entry)
{
    entry.notes();
    SetupItemPtr top = document().setupItem();
    SetupItemPtr copy;
    try {
        copy = entry.copyInto(*top);
    } catch (const vork::Exception&) {
        return; // an entry the setup refuses to hold
    }
    if (!copy)
        return;
    entry.matches(*copy);
    passesValuesThrough(copy.get());
    getBitmask(copy.get());
    SensorConversion conversion;
    conversion.load(copy.get());
    conversion.toRaw(conversion.toValue(1234.5));
    copy->remove();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        Calbrin5::LegacySession session;
        try {
            readStoreItemXml(session.root(), bytes);
        } catch (const vork::Exception&) {
            // the reader's errors; what it read before stays and must still round-trip
        }
        roundTrip(session.root());
    }
    const std::string path = scratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        SensorLibrary library;
        if (library.loadIfPresent(vork::String::fromUtf8(path.data(), path.size()))) {
            for (const auto& entry : library.entries()) {
                try {
                    exercise(*entry);
                } catch (const std::domain_error&) {
                    // VID_VERSION is no text to be read
                }
            }
            for (const SensorLibraryCategory* category : library.categories())
                (void)category->entries.size();
        }
    } catch (const vork::Exception&) {
        // "Could not load sensor library: %0" or "Invalid sensor library"
    }
    std::filesystem::remove(path);
    return 0;
}
