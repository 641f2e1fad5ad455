// Font sheets for an export that runs on the device service thread: the toolkit draws them on the GUI
// thread while the service thread waits.
#pragma once

#include "trelliq/devices/font_tables.h"

#include <memory>

class FontSheetRendererWx;

namespace Display {

class DriverService;

class MainThreadFontSheets final : public FontSheetRenderer
{
public:
    /// Made on the GUI thread. While the service waits for a sheet and stops, the export ends with
    /// vork::OperationAbortedException.
    explicit MainThreadFontSheets(DriverService* service);
    ~MainThreadFontSheets() override;

    std::vector<std::uint8_t> render(
        const FontDescriptor& font, const std::array<std::uint32_t, kSheetCodes>& codePoints) override;

private:
    DriverService* service_;
    std::shared_ptr<FontSheetRendererWx> renderer_;
};

} // namespace Display
