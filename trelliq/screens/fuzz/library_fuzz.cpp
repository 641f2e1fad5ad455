// Fuzz target: arbitrary bytes read as a screen library cache record (from memory and from a file)
// and opened as a screen file whose pages the library lists (names, tags, flags, tooltips, tag
// counts and the filter rule), then written as a record and read back. Refusals are exceptions of
// the library's family; anything else is a fault.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "trelliq/document/setup_model.h"
#include "trelliq/screens/library/library_records.h"
#include "trelliq/screens/library/setup_source.h"
#include "trelliq/screens/library/tag_filter.h"
#include "trelliq/setup/screen.h"

namespace {

struct FatalStopped
{
};

std::string scratchFile(const char* extension)
{
    static const std::string base
        = (std::filesystem::temp_directory_path() / ("screen-library-fuzz-" + std::to_string(::getpid()))).string();
    return base + extension;
}

void readRecord(const std::string& bytes)
{
    try {
        std::istringstream in(bytes);
        ScreenLibraryCacheData record;
        record.read(in);
        std::ostringstream out;
        record.write(out);
    } catch (const vork::Exception&) {
        // not a record, or a record of size 0
    }
    const std::string path = scratchFile(".xml");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        ScreenLibraryCacheData record;
        record.load(vork::String::fromUtf8(path.data(), path.size()));
    } catch (const vork::Exception&) {
    }
    std::filesystem::remove(path);
}

void listScreenFile(const std::string& bytes)
{
    const std::string path = scratchFile(".vxscreen");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        std::shared_ptr<Setup> setup = SetupModel::openForPreview(vork::String::fromUtf8(path.data(), path.size()));
        auto source = std::make_shared<ScreenLibrarySourceSetup>(nullptr, setup);
        source->setTemporary(true);
        ScreenLibraryCacheData record;
        record.path = setup->path();
        record.notes = setup->notes();
        const auto [width, height] = setup->screen().displaySize();
        record.screen_size = { width, height };
        TagFilterModel tags;
        source->collectTags(tags);
        TagFilterState state = tags.state();
        state.enabled = true;
        for (std::size_t row = 0; row < source->count(); ++row) {
            ScreenLibraryItemPtr item = source->getItem(static_cast<int>(row));
            (void)item->tooltip();
            (void)item->isDefault();
            (void)state.matches(item->pageData());
            record.pages.push_back(item->pageData());
        }
        std::ostringstream out;
        record.write(out);
        std::istringstream in(out.str());
        ScreenLibraryCacheData back;
        back.read(in);
        if (back.pages.size() != record.pages.size())
            __builtin_trap(); // a written record must read back whole
    } catch (const vork::Exception&) {
        // not a setup, not supported, or a display of size 0 refused as a record
    } catch (const FatalStopped&) {
        __builtin_trap();
    }
    std::filesystem::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool installed = [] {
        SetupModel::setFatalStop([] { throw FatalStopped {}; });
        return true;
    }();
    (void)installed;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readRecord(bytes);
    listScreenFile(bytes);
    return 0;
}
