// Drop-down pickers that show a model as a grid: the grid picker (a value area, a "..." button and
// a popup grid, with keyboard, wheel, typed search and completion), the usual model grid picker
// with a text field, and the model combo box with its grid popup.
#pragma once

#include "vork/grid/model_grid.h"
#include "vork/model/model.h"
#include "vork/widgets/panel.h"

#include <wx/combo.h>

#include <functional>
#include <memory>

class wxBoxSizer;

namespace vork::gui::wx {

class AutoCompleteHandler;
class Button;
class TextEdit;
class TransientWindow;

class GridPicker : public Panel
{
public:
    /// Whether the candidate (an index of the grid's model) may become current.
    using AcceptTest = std::function<bool(GridPicker* picker, const ModelIndex& index)>;

    GridPicker(wxWindow* parent, long style = 0);
    /// Closes and destroys the popup and the completion list first.
    ~GridPicker() override;

    /// False, changing nothing, when the index differs from the current one and the accept test
    /// refuses it. Otherwise closes the completion list and the popup; a different index becomes
    /// current and is announced.
    virtual bool setCurrent(const ModelIndex& index);
    /// Stores the index without closing anything or announcing it.
    virtual void assignCurrent(const ModelIndex& index);
    /// Shows the grid below the picker with the current index selected; nothing without a grid.
    virtual void openPopup();
    /// Moves the current index by delta rows of the grid, kept within the rows.
    virtual void stepCurrent(int delta);
    /// The row whose column-0 text is the text (exactly, else ignoring case) becomes current; no
    /// such row clears the current index.
    virtual void selectByText(const String& text);
    /// Tab and Shift+Tab move the focus on from the picker.
    virtual void enableTabNavigation();
    /// Emits currentChanged.
    virtual void currentUpdated(const ModelIndex& index);
    /// Hiding the picker closes the completion list and the popup.
    bool Show(bool show = true) override;

    const ModelIndex& current() const { return current_; }
    void setAcceptTest(AcceptTest test) { acceptTest_ = std::move(test); }
    bool isPopupShown() const;
    void closePopup();
    /// Selects the row of the grid's first selected index plus delta (row 0 without a selection),
    /// kept within the rows; the current index stays.
    void popupRowStep(int delta);
    /// The grid's first selected index becomes current when the accept test agrees; the popup closes
    /// then. A refused index leaves the popup open.
    void acceptGridSelection();

    /// The popup's keys (and the picker's while the popup is shown).
    void onPopupKey(wxKeyEvent& event);
    /// The picker's own keys while the popup is closed.
    void onPickerKey(wxKeyEvent& event);
    void onMouseWheel(wxMouseEvent& event);

    Panel* valuePanel() const { return valuePanel_; }
    Button* button() const { return button_; }
    TransientWindow* popup() const { return popup_; }
    AbstractModelGrid* grid() const { return grid_; }
    AutoCompleteHandler* autoComplete() const { return autoComplete_.get(); }

    Signal<const ModelIndex&> currentChanged;

protected:
    /// Moves the grid into the popup and connects it: activation accepts, its keys go to the popup
    /// key handler, the completion list searches its model.
    void attachGrid(AbstractModelGrid* grid, wxWindow* keyWindow = nullptr);
    /// The completion list follows the grid's model and renderer.
    void updateCompletionModel();
    /// The rows of the grid's model.
    int gridRows() const;

    wxBoxSizer* mainSizer_ = nullptr;

private:
    void onContextMenu(wxContextMenuEvent& event);
    void onNavigationKey(wxNavigationKeyEvent& event);
    void onKeyDown(wxKeyEvent& event);

    Panel* valuePanel_ = nullptr;
    Button* button_ = nullptr;
    TransientWindow* popup_ = nullptr;
    AbstractModelGrid* grid_ = nullptr;
    wxWindow* gridKeyWindow_ = nullptr;
    std::unique_ptr<AutoCompleteHandler> autoComplete_;
    ModelIndex current_;
    int wheelRemainder_ = 0;
    AcceptTest acceptTest_;
    bool tabNavigation_ = false;
};

/// The grid picker with a text field that shows the current item's text and takes typed text.
class AbstractModelGridPicker : public GridPicker
{
public:
    AbstractModelGridPicker(wxWindow* parent, long style = 0);
    ~AbstractModelGridPicker() override;

    /// The model the popup grid shows (not owned) and the completion list searches.
    void setModel(Model* model);
    Model* model() const;
    TextEdit* textField() const { return text_; }
    ModelGridAuto* modelGrid() const { return modelGrid_; }

    void SetFocus() override;
    void SetFocusFromKbd() override;
    /// Shows the grid cell's text (column 0) in the field and emits textChanged.
    void currentUpdated(const ModelIndex& index) override;

    /// The current item's text after a change.
    Signal<const String&> textChanged;
    /// The field's text when Enter is pressed.
    Signal<const String&> textEntered;

private:
    void onTextKey(wxKeyEvent& event);
    void onTyped(const String& text);

    ModelGridAuto* modelGrid_ = nullptr;
    TextEdit* text_ = nullptr;
    bool updatingText_ = false;
};

class ModelGridComboPopup;

/// The combo box side of the grid popup.
class ModelGridComboPopupBase : public wxComboPopup
{
public:
    using PaintCallback = void (*)(void* data, wxDC& dc, const wxRect& rect);

    void Init() override;
    ~ModelGridComboPopupBase() override;
    bool Create(wxWindow* parent) override;
    wxWindow* GetControl() override;
    void SetStringValue(const wxString& value) override;
    wxString GetStringValue() const override;
    void PaintComboControl(wxDC& dc, const wxRect& rect) override;
    /// Width: the grid's best width + 2, at least the minimum; height: the grid's best height + 16
    /// scaled pixels, at most the preferred height when that is 16 or more and below the maximum,
    /// else at most the maximum.
    wxSize GetAdjustedSize(int minimumWidth, int preferredHeight, int maximumHeight) override;

    void setPaintCallback(void* data, PaintCallback callback);
    ModelGrid* grid() const { return grid_; }
    const ModelIndex& chosen() const { return chosen_; }
    const ModelIndex& hovered() const { return hovered_; }

    /// The mouse over the panel or the grid (viewport coordinates for the grid).
    void onHover(const wxPoint& viewportPoint);
    /// A left release: closes the popup, selects the hovered index and chooses it.
    void onRelease();
    /// Scrolls the grid by whole lines; the remainder is shared by all these popups.
    void onWheel(int rotation, int delta);

    Signal<> itemChosen;

protected:
    ModelGridComboPopup* panel_ = nullptr;
    ModelGrid* grid_ = nullptr;
    ModelIndex chosen_;
    ModelIndex hovered_;
    void* paintData_ = nullptr;
    PaintCallback paint_ = nullptr;
};

class ModelGridComboPopup : public Panel, public ModelGridComboPopupBase
{
public:
    /// Made by its combo box with the box as parent.
    explicit ModelGridComboPopup(wxWindow* parent);
    ~ModelGridComboPopup() override;
};

/// A combo box whose popup is a model grid.
class ModelComboBox : public wxComboCtrl
{
public:
    ModelComboBox(wxWindow* parent, long style = 0);
    ~ModelComboBox() override;
    /// The model the popup shows (not owned).
    void setModel(Model* model);
    ModelGridComboPopup* gridPopup() const { return popup_; }

private:
    ModelGridComboPopup* popup_;
};

} // namespace vork::gui::wx
