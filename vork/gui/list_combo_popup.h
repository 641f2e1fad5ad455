// The drop-down list of the core combo box: a list box serving as the popup of the toolkit's
// combo control. The pointer highlights, a click chooses and the release closes; the arrow keys
// move the highlight and Enter chooses. Every choice is announced through `chosen`.
#pragma once

#include "vork/signals/signal.h"

#include <wx/combo.h>
#include <wx/listbox.h>

namespace vork::gui::wx {

class ListViewComboPopup : public wxListBox, public wxComboPopup
{
public:
    ListViewComboPopup() = default;

    void Init() override;
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override { return this; }
    /// Selects the row with that text; value becomes the selection (-1 when no row has it).
    void SetStringValue(const wxString& text) override;
    /// The chosen row's text, empty before any choice.
    wxString GetStringValue() const override;
    /// At least the minimum width; as high as the best size or all rows, whichever is more, at most the
    /// maximum height; the preferred height is not used.
    wxSize GetAdjustedSize(int minWidth, int preferredHeight, int maxHeight) override;
    /// The height all rows take in the toolkit's list, with its frame.
    int rowsHeight() const;

    int value() const { return value_; }
    int highlight() const { return highlight_; }

    Signal<> chosen;

private:
    void onMotion(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void choose();

    int value_ = -1;
    int highlight_ = -1;
};

} // namespace vork::gui::wx
