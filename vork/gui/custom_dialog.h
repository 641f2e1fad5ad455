// The message dialog built from parts: icon and message above, controls the caller adds in rows,
// and a strip of buttons in three groups (left, centre, right) below. Also the interface of objects
// that offer data during an internal drag.
#pragma once

#include "vork/gui/dialog.h"
#include "vork/widgets/icon.h"

#include <vector>

class wxBoxSizer;
class wxDataObject;

namespace vork::gui::wx {

class Button;
class ImageWidget;
class Panel;

class CustomDialog : public Dialog
{
public:
    struct ButtonDescription
    {
        int id = wxID_OK;
        String label; ///< empty: the toolkit's stock label of id
        int flags = 0; ///< 1: default button with the focus; 2: does not end the dialog
        int style = 0; ///< bits 8-11: group 0 left, 2 right, anything else centre
        Icon icon;
    };

    /// Title: the application title (vork::appTitle). An empty message makes no label.
    CustomDialog(wxWindow* parent, const String& message);

    /// A button on the strip; unless flags has 2, clicking it ends the modal run with its id.
    Button* addButton(
        int id, const String& label = String(), int flags = 0, int style = 0, const Icon& icon = Icon());
    void addButtons(const std::vector<ButtonDescription>& buttons);
    /// An image control inserted first in the current row.
    ImageWidget* addIcon(const Icon& icon);
    /// Appended to the current row (proportion 1, expanding, border 5).
    void addControl(wxWindow* control);
    /// Starts a new row with the proportion.
    void newRow(int proportion);
    /// A vertical box below the rows (expanding) that details controls go into.
    wxBoxSizer* createDetailsArea(int proportion);
    /// Into the details area (made with proportion 1 when missing): expanding, proportion 1, border 5.
    void addDetailsControl(wxWindow* control);
    /// The sizer sets the dialog's size hints.
    void fit();
    /// Sizes the dialog, centres it over its parent (the application's top window without one) and
    /// runs it; the id of the button that ended it.
    int ShowModal() override;

    Panel* buttonPanel() const { return buttonPanel_; }

    /// The toolkit's error picture for message boxes.
    static Icon errorIcon();
    /// Asks for a text under the application's top window: icon, message, an edit holding text (all
    /// selected) and the buttons. text receives the edit's content whatever ended the dialog.
    static int askText(
        const String& message, String& text, const Icon& icon, const std::vector<ButtonDescription>& buttons);

protected:
    /// The row that receives added controls (made on first use).
    wxBoxSizer* currentRow();

private:
    wxBoxSizer* mainSizer_ = nullptr;
    wxBoxSizer* contentRow_ = nullptr;
    wxBoxSizer* body_ = nullptr;
    wxBoxSizer* details_ = nullptr;
    Panel* buttonPanel_ = nullptr;
    wxBoxSizer* buttonSizer_ = nullptr;
    wxBoxSizer* leftButtons_ = nullptr;
    wxBoxSizer* centreButtons_ = nullptr;
    wxBoxSizer* rightButtons_ = nullptr;
    int rowOrientation_ = wxHORIZONTAL;
};

/// An object that offers data during a drag inside the program.
class IDragSource
{
public:
    virtual ~IDragSource();
    /// Called once when a drag this source took part in ends.
    virtual void dragFinished(bool nothingDropped) = 0;
    /// The data being dragged, or null (owned by the source).
    virtual wxDataObject* getDataObject();
    /// True when the data object offers a format of that identifier for reading.
    bool hasFormat(const String& formatId);
};

} // namespace vork::gui::wx
