// A model grid with the usual list editing buttons (Add, Remove, Up, Down and "?") in one sizer:
// the buttons act on the model, follow the permissions and the sort state, and the grid's layout
// (column widths, widths by column tag, sort column) is kept as a small XML text.
#pragma once

#include "vork/base/string.h"
#include "vork/grid/grid_find.h"
#include "vork/grid/tagged_column_widths.h"
#include "vork/model/model_selection.h"
#include "vork/signals/guarded.h"
#include "vork/widgets/icon.h"

#include <array>
#include <cstdint>
#include <memory>

class wxBoxSizer;
class wxSizer;
class wxWindow;

namespace vork {
class Archive;
class Model;
class ModelProxySort;
class SettingsProperty;
} // namespace vork

namespace vork::gui::wx {

class AbstractModelGrid;
class Button;
class HeaderView;
class IGridCellRenderer;

class GenericModelEditor : public GuardedObject
{
public:
    enum Flags : std::int32_t {
        AddButton = 0x1,
        RemoveButton = 0x2,
        UpButton = 0x4,
        DownButton = 0x8,
        HelpButton = 0x10,
        Header = 0x20,
        Sorting = 0x40,
        KeyboardFind = 0x80,
        RemoveFromModel = 0x100,
        AddToModel = 0x200,
        ResizableColumns = 0x400,
        GridStyleFind = 0x800,
        ButtonsBelow = 0x1000,
        PlainGrid = 0x2000,
        NoMoving = 0x4000,
    };
    enum ButtonIndex { Add = 0, Remove, Up, Down, Help };

    /// The button icons are copied from the process-wide defaults.
    GenericModelEditor();
    virtual ~GenericModelEditor();
    GenericModelEditor(const GenericModelEditor&) = delete;
    GenericModelEditor& operator=(const GenericModelEditor&) = delete;

    static void setDefaultAddRemoveIcons(const Icon& add, const Icon& remove);
    static void setDefaultMoveIcons(const Icon& up, const Icon& down);

    /// Makes the grid (an auto-sizing one unless ResizableColumns or PlainGrid) and calls create.
    wxBoxSizer* createGrid(wxWindow* parent, std::int32_t flags);
    /// Wires the grid, header, sort proxy and buttons; returns the outer sizer.
    wxBoxSizer* create(wxWindow* parent, AbstractModelGrid* grid, std::int32_t flags);
    /// To the sort proxy when there is one, else to the grid.
    void setModel(Model* model);
    void setDefaultRenderer(const RCPtr<IGridCellRenderer>& renderer);
    void sortByColumn1();
    /// Recomputes the buttons' enabled state from the permissions and the sort state.
    void updateButtons();
    /// Empty on any failure.
    String saveLayout();
    /// An unreadable text changes nothing.
    void restoreLayout(const String& text);
    std::shared_ptr<SettingsProperty> createSettingsProperty(const String& key);

    virtual void onAdd();
    virtual void onRemove();
    virtual void onUp();
    virtual void onDown();

    AbstractModelGrid* grid() const { return grid_; }
    HeaderView* header() const { return header_; }
    ModelProxySort* sortProxy() const { return sortProxy_.get(); }
    Button* button(ButtonIndex which) const { return buttons_[which]; }
    wxBoxSizer* sizer() const { return sizer_; }
    std::int32_t flags() const { return flags_; }

    bool enabled = true;
    bool addAllowed = true;
    bool removeAllowed = true;
    bool helpAllowed = true;

private:
    void serializeLayout(Archive& archive);
    bool moveAllowed() const;
    void move(int step);

    wxBoxSizer* sizer_ = nullptr;
    wxSizer* buttonSizer_ = nullptr;
    AbstractModelGrid* grid_ = nullptr;
    RefCountedGuardedPtr<ModelProxySort> sortProxy_;
    GridKbdFindController find_;
    HeaderView* header_ = nullptr;
    std::int32_t flags_ = 0;
    std::array<Button*, 5> buttons_ {};
    std::array<Icon, 5> icons_;
    TaggedColumnWidths taggedWidths_;
};

} // namespace vork::gui::wx
