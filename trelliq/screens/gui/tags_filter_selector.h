// The tag filter's controls: a read-only field showing the filter with a "..." button, and the
// drop-down window with "Enabled", "All Tags", the Any / All buttons and the ticked list of tags.
#pragma once

#include "trelliq/screens/library/tag_filter.h"
#include "vork/gui/transient_window.h"
#include "vork/signals/signal.h"
#include "vork/widgets/text_edit.h"

namespace vork::gui::wx {
class CheckBox;
class ItemSelectorStrip;
class ModelGrid;
} // namespace vork::gui::wx

class TagsFilterPopup : public vork::gui::wx::TransientWindow
{
public:
    explicit TagsFilterPopup(wxWindow* parent);
    ~TagsFilterPopup() override;

    /// Shows the model (null: none) and follows its changes.
    void setModel(TagFilterModel* model);
    TagFilterModel* model() const { return model_.get(); }
    vork::gui::wx::CheckBox* enabledBox() const { return enabled_; }
    vork::gui::wx::CheckBox* allTagsBox() const { return allTags_; }
    vork::gui::wx::ItemSelectorStrip* modeStrip() const { return mode_; }
    vork::gui::wx::ModelGrid* grid() const { return grid_; }

    void onEnabledToggled(bool value);
    void onAllTagsToggled(bool value);
    void onModeChosen(TagFilterMode mode);
    void updateAllTagsBox();

private:
    vork::GuardedPtr<TagFilterModel> model_;
    vork::gui::wx::CheckBox* enabled_;
    vork::gui::wx::CheckBox* allTags_;
    vork::gui::wx::ItemSelectorStrip* mode_;
    vork::gui::wx::ModelGrid* grid_;
};

class TagsFilterSelector : public vork::gui::wx::ButtonEdit
{
public:
    explicit TagsFilterSelector(wxWindow* parent);
    ~TagsFilterSelector() override;

    const TagFilterState& state() const { return state_; }
    /// Stores and shows the state; always emits filterChanged.
    void setState(const TagFilterState& state);
    /// Tags and counts of another model; the ticks survive.
    void setTags(const TagFilterModel& other);
    TagFilterModel& model() const { return *model_; }
    TagsFilterPopup* popup() const { return popup_.get(); }
    void openPopup();
    /// (font height + 8) x lines: 19 lines above 16 rows, rows + 3 for 1 to 16, 4 for none.
    static int popupLines(int rows);
    int popupHeight() const;

    vork::Signal<> filterChanged;

private:
    void onModelChanged();
    void pullState();
    void updateText();

    vork::RefCountedGuardedPtr<TagFilterModel> model_;
    vork::GuardedPtr<TagsFilterPopup> popup_;
    TagFilterState state_;
    bool updating_ = false;
};
