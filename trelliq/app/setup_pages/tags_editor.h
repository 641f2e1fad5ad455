// TagsEditor: the editor of one setup item's tags: a tag picker (typed names with completion over
// the known tags; its drop-down opens the tag definitions dialog) above one button per tag, in rows
// that wrap. Every change of the item's tags is one undo step.
#pragma once

#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/grid/grid_picker.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/pending_edit.h"

class Setup;
class TagDefinitionsModel;
class TagsModel;
class wxUpdateUIEvent;
class wxWrapSizer;

namespace vork::gui::wx {
class Button;
class Label;
} // namespace vork::gui::wx

/// One tag: its text and a close button that asks for the tag's removal.
class TagButton : public vork::gui::wx::Panel
{
public:
    TagButton(wxWindow* parent, const vork::String& text);
    ~TagButton() override;

    const vork::String& text() const { return text_; }
    /// A new text relabels and lays the button out again; the same text does nothing.
    void setText(const vork::String& text);
    vork::gui::wx::Label* label() const { return label_; }
    vork::gui::wx::Button* closeButton() const { return close_; }

    vork::Signal<TagButton*> removeRequested;

private:
    vork::String text_;
    vork::gui::wx::Label* label_ = nullptr;
    vork::gui::wx::Button* close_ = nullptr;
};

/// The text field with completion over the tag definitions; the drop-down runs the definitions
/// dialog instead of a list.
class TagPicker : public vork::gui::wx::AbstractModelGridPicker, public vork::gui::wx::PendingEdit
{
public:
    TagPicker(wxWindow* parent, Setup& setup);

    /// A typed name ended by a command: the completion list's tag the user moved to, else the text.
    void commitPendingEdit() override;

    /// The drop-down request (button, Up, Down, F4).
    void openPopup() override;
    /// Runs the tag definitions dialog; OK hands on its selected tags and clears the field. The
    /// keyboard comes back to the field either way.
    void openDefinitions();
    /// True while the definitions dialog runs.
    bool definitionsOpen() const { return definitionsOpen_; }
    /// The keyboard is in the field or on the picker's button.
    bool hasFocusInside() const;

    vork::Signal<const std::vector<vork::String>&> tagsChosen;

private:
    Setup& setup_;
    bool definitionsOpen_ = false;
};

class TagsEditor : public vork::gui::wx::Panel, public SetupNodeListener
{
public:
    TagsEditor(wxWindow* parent, SetupItemPtr item);
    ~TagsEditor() override;

    /// The buttons anew from the item's tags: relabelled in place, added or destroyed at the end.
    void refresh();
    /// A typed or chosen name: trimmed, checked, defined on request and added.
    void onTagEntered(const vork::String& text);
    /// Names from the definitions dialog: those the item lacks, in one step.
    void onTagsChosen(const std::vector<vork::String>& names);
    void onRemoveTag(TagButton* button);
    /// True when the name is defined or the user agreed to define it now.
    bool ensureDefined(const vork::String& name);
    bool askToDefine(const vork::String& name);

    void onNodeEvent(const SetupNodeEvent& event) override;

    /// A name typed for the item and entered: trimmed, checked (a name it cannot be is said in a box
    /// over parent and counted as refused), defined on request and added to the item's tags.
    static void enterTag(const SetupItemPtr& item, TagsModel& tags, const vork::String& text, wxWindow* parent);

    const SetupItemPtr& item() const { return item_; }
    TagsModel& tagsModel() const { return *tags_; }
    TagPicker* picker() const { return picker_; }
    const std::vector<TagButton*>& buttons() const { return buttons_; }
    bool isDirty() const { return dirty_; }

private:
    void onUpdateUi(wxUpdateUIEvent& event);
    /// A name left typed in the field when the keyboard leaves the picker (Tab, a click) is entered
    /// once the focus has settled, for the item even when this editor has gone with its form by then;
    /// not when the keyboard went to the picker's own button or its definitions dialog.
    void onFieldLeft();
    void onPickerButtonLeft(wxFocusEvent& event);
    void onFieldKey(wxKeyEvent& event);

    SetupItemPtr item_;
    TagDefinitionsModel& definitions_;
    vork::RefCountedGuardedPtr<TagsModel> tags_;
    bool dirty_ = false;
    bool entering_ = false; ///< a name is being entered (its question may be open)
    bool tabbedOn_ = false; ///< the field left by Tab, onto the picker's button or past it
    TagPicker* picker_ = nullptr;
    std::vector<TagButton*> buttons_;
    wxWrapSizer* tagRow_ = nullptr;
};

/// Makes the tags editor the editor of the properties panel's "{tags}" rows.
void installTagsPropertyEditor();
