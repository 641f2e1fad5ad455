/*
 * Lets an export on a worker thread use sheets that the toolkit draws on the GUI thread: render()
 * queues the drawing there and blocks until the sheet, or the exception thrown while drawing,
 * comes back through a shared promise.
 */
#include "trelliq/devices/internal/main_thread_fonts.h"

#include "trelliq/devices/driver_service.h"
#include "trelliq/devices/font_sheet_wx.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <chrono>
#include <future>

namespace Display {

MainThreadFontSheets::MainThreadFontSheets(DriverService* service)
    : service_(service)
    , renderer_(std::make_shared<FontSheetRendererWx>())
{
}

MainThreadFontSheets::~MainThreadFontSheets() = default;

std::vector<std::uint8_t> MainThreadFontSheets::render(
    const FontDescriptor& font, const std::array<std::uint32_t, kSheetCodes>& codePoints)
{
    // On the GUI thread, waiting for a queued call would block the loop that has to run it, so the
    // sheet is drawn directly.
    if (wxIsMainThread() || !wxTheApp)
        return renderer_->render(font, codePoints);
    auto done = std::make_shared<std::promise<std::vector<std::uint8_t>>>();
    std::future<std::vector<std::uint8_t>> sheet = done->get_future();
    // the call keeps what it uses, so it may still run after the export gave up waiting
    wxTheApp->CallAfter([renderer = renderer_, font, codePoints, done] {
        try {
            done->set_value(renderer->render(font, codePoints));
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
    // Waking every 50 ms lets a stopped service end the wait; with a null service_ it lasts until
    // the sheet is ready.
    while (sheet.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (service_ && !service_->isRunning())
            throw vork::OperationAbortedException(vork::translate("Aborted"));
    return sheet.get();
}

} // namespace Display
