// Fuzz target: arbitrary bytes saved as a setup file and exported as a display image with and without
// a logger setup in both logger layouts. Failures must come back as errors (or the documented
// exception of a setup without page 0), never as a crash or a hang.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "trelliq/devices/font_tables.h"
#include "trelliq/devices/setup_export.h"
#include "vork/base/exception.h"

namespace {

/// Small blank sheets: the drawing itself is not what is fuzzed here.
class BlankSheets : public FontSheetRenderer
{
public:
    std::vector<std::uint8_t> render(const FontDescriptor&, const std::array<std::uint32_t, kSheetCodes>&) override
    {
        std::vector<std::uint8_t> sheet { 16, 0, 0, 0, 14, 0, 0, 0 };
        sheet.resize(8 + 12 * kSheetCodes + 14 * 4, 0);
        return sheet;
    }
};

vork::String text(const std::filesystem::path& path)
{
    const std::string s = path.string();
    return vork::String::fromUtf8(s.data(), s.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("export-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    const std::filesystem::path setup = folder / "setup.qel";
    {
        std::ofstream out(setup, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    BlankSheets sheets;
    int counter = 0;
    for (auto [logger, newFormat] : { std::pair { false, false }, { true, false }, { true, true } }) {
        Display::ExportSetupParams params;
        params.setupPath = text(setup);
        params.withLoggerSetup = logger;
        params.newLoggerFormat = newFormat;
        params.tempFileName = [&] { return text(folder / ("out-" + std::to_string(++counter))); };
        try {
            Display::exportSetupImage(params, sheets);
        } catch (const vork::Exception&) {
            // no display item or no page 0 for the logger's record table
        }
    }
    for (int i = 1; i <= counter; ++i)
        std::filesystem::remove(folder / ("out-" + std::to_string(i)));
    return 0;
}
