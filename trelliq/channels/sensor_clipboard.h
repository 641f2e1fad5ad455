// Sensors on the clipboard as text: the XML form of a store item tree whose root holds the sensor
// item. The reader takes the first child of type TID_SCALAR, TID_FUNCTION or TID_BIT_STRING.
#pragma once

#include "trelliq/setup/calbrin_session.h"
#include "vork/base/string.h"

class Channel;

/// The clipboard's plain text into text; false (text unchanged) when it offers none.
bool getClipboardText(vork::String& text);
/// Puts the text on the clipboard as plain text.
void setClipboardText(const vork::String& text);

/// The XML text of a channel's sensor (empty when the channel has no sensor item).
vork::String sensorClipboardText(Channel& channel);
/// Puts the channel's sensor on the clipboard; false when it has none.
bool copySensorToClipboard(Channel& channel);

/// What one look at a sensor text found.
class SensorClipboardReader
{
public:
    /// Text not beginning with "<" finds nothing and no error; text the XML reader refuses finds
    /// nothing, with the error "Clipboard does not appear to contain valid sensor data.".
    void read(const vork::String& text);
    /// read with the clipboard's text (nothing without one).
    void readClipboard();

    /// The sensor item in the reader's own store, or null.
    StoreItem* sensor() const { return sensor_; }
    const vork::String& error() const { return error_; }

private:
    Calbrin5::LegacySession session_;
    StoreItem* sensor_ = nullptr;
    vork::String error_;
};
