#include "trelliq/devices/setup_export.h"

#include "trelliq/devices/font_sheet_wx.h"

namespace Display {

std::pair<Error, ExportedSetupInfo> exportSetupImage(const ExportSetupParams& params)
{
    FontSheetRendererWx renderer;
    return exportSetupImage(params, renderer);
}

} // namespace Display
