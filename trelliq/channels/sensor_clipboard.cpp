/*
 * Carries a channel's sensor over the clipboard as XML text. Copying writes the sensor into a
 * temporary store session and turns that tree into text; reading parses the text into the reader's
 * own session and picks the sensor item from it. The item found points into that session, so it
 * lasts no longer than the next read that creates a new one.
 */
#include "trelliq/channels/sensor_clipboard.h"

#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/utils.h>

#include "trelliq/setup/channel.h"
#include "trelliq/setup/store_xml.h"
#include "setupvocab/vocabulary.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/clipboard_turn.h"

bool getClipboardText(vork::String& text)
{
    vork::gui::ClipboardTurn turn;
    if (!turn)
        return false;
    if (wxTheClipboard->IsSupported(wxDF_TEXT) || wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) {
            text = data.GetText();
            return true;
        }
    }
    return false;
}

void setClipboardText(const vork::String& text)
{
    vork::gui::ClipboardTurn turn;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    if (turn)
        wxTheClipboard->SetData(new wxTextDataObject(text));
}

vork::String sensorClipboardText(Channel& channel)
{
    SetupItemPtr sensor = channel.getSensor();
    if (!sensor)
        return vork::String();
    Calbrin5::LegacySession session;
    sensor->copyTo(session.root());
    return storeItemToXml(session.root());
}

bool copySensorToClipboard(Channel& channel)
{
    const vork::String text = sensorClipboardText(channel);
    // Leaves the clipboard's content as it was when there is no sensor to copy.
    if (text.empty())
        return false;
    setClipboardText(text);
    return true;
}

void SensorClipboardReader::read(const vork::String& text)
{
    // Cleared before the session is created anew, since the pointer refers to an item of the old
    // tree.
    sensor_ = nullptr;
    error_.clear();
    if (text.empty() || text[0] != L'<')
        return;
    session_.create();
    StoreItem* root = session_.root();
    try {
        storeItemFromXml(root, text);
    } catch (const vork::Exception&) {
        error_ = vork::translate(L"Clipboard does not appear to contain valid sensor data.");
        return;
    }
    // The first call has no buffer and only asks for the count; the second fills the vector.
    std::vector<std::uint16_t> types(CBX_getTypeList(root, nullptr, 0));
    if (!types.empty())
        CBX_getTypeList(root, types.data(), static_cast<std::uint32_t>(types.size()));
    for (std::uint16_t tid : types) {
        if (tid == TID_SCALAR || tid == TID_FUNCTION || tid == TID_BIT_STRING) {
            sensor_ = CBX_getItem(root, tid, 0);
            return;
        }
    }
}

void SensorClipboardReader::readClipboard()
{
    wxBusyCursor busy;
    vork::String text;
    if (!getClipboardText(text)) {
        // Drops the result of an earlier read, so an unavailable clipboard does not show an old
        // sensor.
        sensor_ = nullptr;
        error_.clear();
        return;
    }
    read(text);
}
