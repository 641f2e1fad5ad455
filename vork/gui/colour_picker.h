// The colour picker: a swatch of the current colour, a text field that shows the colour's name and
// completes typed names, and a "..." button that opens the colour dialog (one tab per colour group,
// a strip of the named colours, the system colour dialog for custom colours and a way back to the
// default). Picked colours stay references to named, system or preference colours where they can.
#pragma once

#include "vork/gui/dialog.h"
#include "vork/model/model_index.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/panel.h"

#include <memory>
#include <vector>

namespace vork {
class ModelSelection;
}

namespace vork::gui::wx {

class AutoCompleteHandler;
class Button;
class ColourModel;
class ColourModelAutoComplete;
class ColourModelGroupModel;
class ColourSwatchModel;
class GridKbdFindController;
class ModelGrid;
class TabControl;
class TextEdit;

class ColourPicker : public Panel
{
public:
    ColourPicker(wxWindow* parent, long style = 0);
    ~ColourPicker() override;

    /// A plain colour equal to a named colour becomes a reference to it; a new colour is added to
    /// the recent colours and announced, an unchanged one only shown again.
    void setColour(const SmartColour& colour);
    /// setColour, then the colour's default becomes the given colour's default; all text selected.
    void setColourAndDefault(const SmartColour& colour);
    const SmartColour& colour() const { return colour_; }
    /// Opens the dialog; OK takes its colour.
    virtual void showDialog();
    virtual void setText(const String& text);
    void setDialogTitle(const String& title) { dialogTitle_ = title; }
    /// The field's name in the message that refuses a typed text naming no colour.
    void setFieldName(const String& name) { fieldName_ = name; }
    void setPassTab(bool on) { passTab_ = on; }

    Panel* swatch() const { return swatch_; }
    TextEdit* edit() const { return edit_; }
    Button* button() const { return button_; }
    AutoCompleteHandler* completion() const { return completion_.get(); }
    ColourModel* colourModel() const;

    void colourChanged(IColourSource* source) override;
    /// Keys of the picker and its text field.
    void onKey(wxKeyEvent& event);
    void onWheel(wxMouseEvent& event);
    /// The size the dialog had when it last ended with OK in this run.
    static wxSize& rememberedDialogSize();

    /// The colour changed (the observer operation of the same name is taken by the base).
    Signal<SmartColour> colourChangedSignal;

protected:
    /// The text field and the swatch show the picker's tool tip too.
    void DoSetToolTip(wxToolTip* tip) override;

private:
    void onSwatchPaint(wxDC& dc);
    void onTextEdited();
    void onCompletionChosen(const ModelIndex& index);
    void onTextFinished();
    void showColour();

    Panel* swatch_;
    TextEdit* edit_;
    Button* button_;
    bool showText_ = true;
    String fieldName_;
    SmartColour colour_;
    std::unique_ptr<AutoCompleteHandler> completion_;
    RefCountedGuardedPtr<ColourModelAutoComplete> completionModel_;
    RefCountedGuardedPtr<ColourModel> groupModel_;
    bool passTab_ = true;
    int wheelRest_ = 0;
    String dialogTitle_;
};

class ColourPickerDialog : public Dialog
{
public:
    ColourPickerDialog(wxWindow* parent, const String& title);
    ~ColourPickerDialog() override;

    /// Takes the colour and its default; the first page (the recent colours left out) that lists
    /// it is shown with its row selected.
    void setColour(const SmartColour& colour);
    const SmartColour& colour() const { return colour_; }

    TabControl* tabs() const { return tabs_; }
    ModelGrid* strip() const { return strip_; }
    ColourSwatchModel* swatchModel() const { return swatchModel_.get(); }
    int pageCount() const { return int(pages_.size()); }
    ModelGrid* pageGrid(int page) const;
    Button* customButton() const { return custom_; }
    Button* defaultButton() const { return reset_; }

    /// "Reset to Default": the colour returns to its default and the dialog ends with OK.
    void resetToDefault();
    /// Selecting a strip cell shows its colour (and its page); activating it also accepts.
    void chooseStripCell(const ModelIndex& index, bool accept);

private:
    struct Page;
    void onPageSelection(Page& page, const ModelSelection& cells);
    void onPageKey(wxKeyEvent& event);
    void onTabChanged(wxWindow* page);
    void onCustom();
    void onDialogKey(wxKeyEvent& event);
    void accept();

    TabControl* tabs_;
    ModelGrid* strip_;
    Button* custom_;
    Button* reset_;
    RefCountedGuardedPtr<ColourSwatchModel> swatchModel_;
    std::vector<std::unique_ptr<Page>> pages_;
    SmartColour colour_;
};

} // namespace vork::gui::wx
