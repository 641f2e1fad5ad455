// The shell's message helpers: error, warning and detailed boxes that become the automation server's
// last-error text while an automation call runs, the report of a property edit that threw, the
// process-wide file options, and small text helpers.
#pragma once

#include "vork/base/string.h"

#include <cstdint>
#include <exception>
#include <vector>

class wxWindow;

namespace vork::gui::wx {
struct TaskDialogButton;
class Icon;
} // namespace vork::gui::wx

/// The calling thread's automation call depth (0: no automation call runs on this thread).
int& comCallDepth();
/// The automation server's last-error text.
vork::String& comLastError();
/// The process-wide file options (bits of vork::gui::wx::AutomationFileOptions); 25 for interactive use.
int& comFileOptions();
inline constexpr int kInteractiveFileOptions = 25;

/// Lowers the calling thread's automation call depth by one.
void decrementAutomationCallDepth();
/// Writes saved options back into comFileOptions.
void restoreFileOptions(int saved);

/// Outside automation calls: the error box (OK, error icon) over parent; its answer. Inside one: the text
/// becomes comLastError and 5101 (Cancel) is answered without a box.
int showErrorMessage(const vork::String& text, wxWindow* parent = nullptr);
/// The same with the warning icon and the given style (wxOK 4, wxYES_NO 10, ...).
int showWarningMessage(const vork::String& text, int style = 4, wxWindow* parent = nullptr);
/// The detailed message box; inside an automation call as showWarningMessage (details dropped).
int showDetailedMessage(const vork::String& text, const vork::String& details,
    const std::vector<vork::gui::wx::TaskDialogButton>& buttons);
/// One plain OK (5100) button with that label (empty: the standard one), default flag and icon.
std::vector<vork::gui::wx::TaskDialogButton> okButtonList(
    const vork::String& label, bool isDefault, const vork::gui::wx::Icon& icon);

/// Reports an exception raised while a property was edited: an error box once the program has a
/// top-level window, else the Error line "HandlePropertyException:" and the text in the run log.
void HandlePropertyException(const std::exception& exception);

/// The user setting as text, or the default when the key is absent.
vork::String readSettingString(const vork::String& key, const vork::String& defaultValue);

/// Restores a window's position and size from a geometry text (the core library's restore); false
/// only for an empty text.
bool applyWindowGeometry(wxWindow* window, const vork::String& text);

/// Upper-case hexadecimal without leading zeros; "0" for zero.
vork::String hexText(std::uint64_t value);

/// The items with the separator between each two; empty for no items.
vork::String joinStrings(const std::vector<vork::String>& items, const vork::String& separator);
