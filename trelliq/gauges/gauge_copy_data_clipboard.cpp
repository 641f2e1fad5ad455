// Gauge copy data on the system clipboard: a custom data object of the registered format.
#include "trelliq/gauges/gauge_copy_data.h"

#include <mutex>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "trelliq/gauges/app_log.h"
#include "vork/base/format.h"

namespace {

const wxDataFormat& copyDataFormat()
{
    static std::once_flag once;
    static wxDataFormat* format = nullptr;
    std::call_once(once, [] { format = new wxDataFormat(wxString(GaugeCopyData::formatName)); });
    return *format;
}

} // namespace

wxCustomDataObject* GaugeCopyData::makeDataObject()
{
    auto* object = new wxCustomDataObject(copyDataFormat());
    const std::vector<std::uint8_t> bytes = saveBytes();
    object->SetData(bytes.size(), bytes.data());
    return object;
}

void GaugeCopyData::copyToClipboard()
{
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->SetData(makeDataObject());
}

bool GaugeCopyData::loadFromDataObject(wxDataObject& data)
{
    if (!data.IsSupported(copyDataFormat(), wxDataObject::Get))
        return false;
    const std::size_t size = data.GetDataSize(copyDataFormat());
    std::vector<std::uint8_t> bytes(size);
    if (size == 0 || !data.GetDataHere(copyDataFormat(), bytes.data())) {
        logError(vork::translate("Could not read buffer from data object"));
        return false;
    }
    return loadBytes(bytes.data(), bytes.size());
}

bool GaugeCopyData::readFromClipboard()
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(copyDataFormat()))
        return false;
    wxCustomDataObject data(copyDataFormat());
    if (!wxTheClipboard->GetData(data))
        return false;
    return loadFromDataObject(data);
}

bool GaugeCopyData::hasClipboardData()
{
    // The toolkit answers a clipboard question while running events, and a menu's update may ask
    // again from one of them: that one gets the last answer, and the clipboard stays open for the
    // outer question (a second lock would fail to open it and then close it under the first).
    static bool last = false;
    if (wxTheClipboard->IsOpened())
        return last;
    wxClipboardLocker lock;
    last = !!lock && wxTheClipboard->IsSupported(copyDataFormat());
    return last;
}
