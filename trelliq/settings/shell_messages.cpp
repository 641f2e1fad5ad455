#include "trelliq/settings/shell_messages.h"

#include "trelliq/settings/user_settings.h"
#include "vork/base/log.h"
#include "vork/gui/message_box.h"
#include "vork/gui/task_dialog.h"
#include "vork/settings/gui/window_geometry.h"
#include "vork/widgets/icon.h"

#include <cstring>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

int& comCallDepth()
{
    return vork::gui::wx::automationCallDepth();
}

vork::String& comLastError()
{
    return vork::gui::wx::automationErrorText();
}

int& comFileOptions()
{
    static int options = kInteractiveFileOptions;
    return options;
}

void decrementAutomationCallDepth()
{
    --comCallDepth();
}

void restoreFileOptions(int saved)
{
    comFileOptions() = saved;
}

namespace {

// Inside an automation call the text becomes the last error; the latest message wins.
int toLastError(const vork::String& text)
{
    vork::String& last = comLastError();
    if (&text != &last)
        last = text;
    vork::gui::wx::automationErrorSet() = true;
    return wxID_CANCEL;
}

} // namespace

int showErrorMessage(const vork::String& text, wxWindow* parent)
{
    if (comCallDepth() == 0)
        return vork::gui::wx::AppMessageBox(text, wxOK | wxICON_ERROR, parent);
    return toLastError(text);
}

int showWarningMessage(const vork::String& text, int style, wxWindow* parent)
{
    if (comCallDepth() == 0)
        return vork::gui::wx::AppMessageBox(text, style | wxICON_WARNING, parent);
    return toLastError(text);
}

int showDetailedMessage(const vork::String& text, const vork::String& details,
    const std::vector<vork::gui::wx::TaskDialogButton>& buttons)
{
    if (comCallDepth() == 0)
        return vork::gui::wx::AppDetailedMessageBox(text, details, vork::gui::wx::Icon(), buttons);
    return toLastError(text);
}

std::vector<vork::gui::wx::TaskDialogButton> okButtonList(
    const vork::String& label, bool isDefault, const vork::gui::wx::Icon& icon)
{
    return { vork::gui::wx::TaskDialogButton(wxID_OK, label, isDefault ? 1 : 0, 0, icon) };
}

void HandlePropertyException(const std::exception& exception)
{
    wxWindow* top = nullptr;
    if (wxTheApp) {
        top = wxTheApp->GetTopWindow();
        if (!top) {
            for (wxWindow* window : wxTopLevelWindows) {
                if (!window->IsBeingDeleted()) {
                    top = window;
                    break;
                }
            }
        }
    }
    const char* what = exception.what();
    if (top) {
        showErrorMessage(vork::String::fromUtf8(what, std::strlen(what)));
        return;
    }
    if (vork::logging::hasLog())
        vork::logging::logError("HandlePropertyException:", vork::String::fromUtf8(what, std::strlen(what)));
}

vork::String readSettingString(const vork::String& key, const vork::String& defaultValue)
{
    const vork::Variant value = UserSettings::instance().getValue(key);
    if (!value.isValid() || value.isNull())
        return defaultValue;
    return value.toString();
}

bool applyWindowGeometry(wxWindow* window, const vork::String& text)
{
    return vork::restoreWindowGeometry(window, text);
}

vork::String hexText(std::uint64_t value)
{
    if (value == 0)
        return vork::String("0");
    std::wstring text;
    while (value != 0) {
        text.insert(text.begin(), L"0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    }
    return vork::String(text);
}

vork::String joinStrings(const std::vector<vork::String>& items, const vork::String& separator)
{
    vork::String out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            out += separator;
        out += items[i];
    }
    return out;
}
