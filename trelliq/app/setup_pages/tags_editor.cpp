/*
 * Edits the tags of one setup item through a picker for names and a row of buttons for the tags
 * held. Names typed, completed or left behind in the field go through enterTag(), which checks
 * them, asks about missing definitions and adds them; names from the definitions dialog go to the
 * tags model in onTagsChosen(). Message boxes and the modal dialog run their own event loops, in
 * which the editor can be destroyed, so handlers hold a guarded pointer and test it before they
 * touch members again. Item changes reported by the setup only set dirty_, and the next UI update
 * brings the buttons up to date.
 */
#include "trelliq/app/setup_pages/tags_editor.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include <utility>

#include "platform/ui/ui.h"
#include "trelliq/app/setup_pages/tags_definitions_dialog.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/tag_list.h"
#include "trelliq/setup/tag_models.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"
#include "vork/gui/auto_complete.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/text_edit.h"

namespace {

/// Asks whether the name becomes a tag definition of the setup, and defines it on Yes.
bool askToDefineTag(TagDefinitionsModel& definitions, const vork::String& name, wxWindow* parent)
{
    const int answer = platform::ui::messageBox(
        vork::toUtf8(
            vork::FormatArgs(vork::translate("The tag '%0' has not been defined.  Create a new tag definition?")).arg(name).str()),
        {}, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION, parent);
    if (answer != platform::ui::IDYES)
        return false;
    // Looked up again, since the definition may have been added while the question was open.
    if (!definitions.contains(name))
        definitions.defineTag(name);
    return true;
}

/// The wrap sizer that never reports a change of its first direction, so that a parent laying the
/// row out again does not start another round of layout.
class TagRowSizer final : public wxWrapSizer
{
public:
    TagRowSizer()
        : wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES)
    {
    }
    bool InformFirstDirection(int direction, int size, int availableOtherDir) override
    {
        // The base class still has to learn the width to work out its wrapping; only its answer is
        // withheld.
        wxWrapSizer::InformFirstDirection(direction, size, availableOtherDir);
        return false;
    }
};

} // namespace

// --- TagButton

TagButton::TagButton(wxWindow* parent, const vork::String& text)
    : vork::gui::wx::Panel(parent, wxBORDER_SIMPLE, "TagButton")
    , text_(text)
{
    using namespace vork::gui::wx;
    SetBackgroundColour(SmartColour(5).colour());
    SetForegroundColour(SmartColour(8).colour());
    label_ = new Label(this, text_);
    const Icon icon = App::findThemedIcon("close.png");
    // without the picture (no icon resources) a cross character stands for it
    close_ = icon.isNull() ? new Button(this, vork::String(L"\u00d7"), wxBU_EXACTFIT)
                           : new Button(this, icon, vork::String(), wxBU_EXACTFIT);
    // The close button is a square a little higher than the label: a label 15 pixels high gives 21
    // at normal scaling.
    const int side = label_->GetBestSize().y + static_cast<int>(dpiScale(this, 6));
    close_->SetMinSize(wxSize(side, side));
    const int pad = static_cast<int>(dpiScale(this, 5));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label_, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, pad);
    row->Add(close_, 0, wxEXPAND);
    SetSizerAndFit(row);
    // The button only asks. The editor takes the tag from the item, and its refresh() then
    // relabels or destroys buttons.
    close_->clicked.connect(this, [this] { removeRequested.emit(this); });
}

TagButton::~TagButton() = default;

void TagButton::setText(const vork::String& text)
{
    if (text == text_)
        return;
    text_ = text;
    label_->SetLabel(text_);
    Fit();
    Layout();
}

// --- TagPicker

TagPicker::TagPicker(wxWindow* parent, Setup& setup)
    : vork::gui::wx::AbstractModelGridPicker(parent)
    , setup_(setup)
{
    textField()->SetHint(vork::translate("Add Tag..."));
}

void TagPicker::commitPendingEdit()
{
    // the list's own pick for the text is no choice of the user's: a command takes what was typed
    if (autoComplete()->isPopupShown() && autoComplete()->currentIndex().isValid()
        && autoComplete()->isCurrentChosen()) {
        autoComplete()->acceptCurrent();
        return;
    }
    // Reached when no completion was chosen by the user. The text goes out untrimmed, as
    // enterTag() trims it, and a blank field emits nothing.
    autoComplete()->hidePopup();
    const vork::String typed = textField()->getValue();
    if (!typed.trimmed().empty())
        textEntered.emit(typed);
}

void TagPicker::openPopup()
{
    openDefinitions();
}

void TagPicker::openDefinitions()
{
    auto* dialog = new TagsDefinitionsDialog(GetParent(), setup_);
    vork::GuardedPtr<TagsDefinitionsDialog> guardedDialog(dialog);
    // Activating a definition closes the dialog as OK does. The name in the signal is not needed,
    // because selectedTags() is read after ShowModal() returns.
    dialog->tagActivated.connect(dialog, [guardedDialog](const vork::String&) {
        if (TagsDefinitionsDialog* d = guardedDialog.get())
            d->accept();
    });
    vork::GuardedPtr<TagPicker> self(this);
    // Read by the entry that onFieldLeft() puts off, which must not enter the typed text while the
    // dialog is open.
    definitionsOpen_ = true;
    const int answer = dialog->ShowModal();
    if (self)
        definitionsOpen_ = false;
    if (answer == wxID_OK && self) {
        tagsChosen.emit(dialog->selectedTags());
        // Tested again, because a receiver of tagsChosen may have destroyed the picker.
        if (self)
            textField()->setValue(vork::String());
    }
    dialog->Destroy();
    // back to the field, where a name cancelled with the dialog is still being typed
    if (self && textField()->IsShownOnScreen())
        textField()->SetFocus();
}

bool TagPicker::hasFocusInside() const
{
    const wxWindow* focus = wxWindow::FindFocus();
    // FindFocus() gives null when no window of this program has the keyboard, which counts as
    // outside.
    return focus && (focus == textField() || focus == button());
}

// --- TagsEditor

TagsEditor::TagsEditor(wxWindow* parent, SetupItemPtr item)
    : vork::gui::wx::Panel(parent, 0, "TagsEditor")
    , item_(std::move(item))
    , definitions_(item_->setup().tagDefinitionsModel())
    , tags_(new TagsModel(item_))
{
    using namespace vork::gui::wx;
    picker_ = new TagPicker(this, item_->setup());
    setWindowHelp("TagsEditor/tagPicker", picker_);
    tagRow_ = new TagRowSizer;

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(picker_, 0, wxEXPAND | wxLEFT | wxTOP | wxRIGHT, gap);
    column->Add(tagRow_, 1, wxEXPAND | wxALL, gap);
    SetSizer(column);

    picker_->setModel(&definitions_);
    picker_->textEntered.connect(this, [this](const vork::String& text) { onTagEntered(text); });
    // a completion chosen from the list (the field's own matching while typing adds nothing)
    picker_->autoComplete()->itemChosen.connect(this, [this](vork::ModelIndex chosen) {
        if (chosen.isValid())
            onTagEntered(definitions_.nameAt(chosen.row()));
    });
    picker_->tagsChosen.connect(this, [this](const std::vector<vork::String>& names) { onTagsChosen(names); });
    picker_->textField()->focusLost.connect(this, [this] { onFieldLeft(); });
    // The button is part of the picker, so a name left in the field is also considered when the
    // keyboard goes on from the button.
    picker_->button()->Bind(wxEVT_KILL_FOCUS, &TagsEditor::onPickerButtonLeft, this);
    picker_->textField()->Bind(wxEVT_KEY_DOWN, &TagsEditor::onFieldKey, this);

    refresh();
    Bind(wxEVT_UPDATE_UI, &TagsEditor::onUpdateUi, this);
    item_->addListener(this);
}

TagsEditor::~TagsEditor()
{
    // The child windows outlive this body and are destroyed by the base class, so a late focus or
    // key event must no longer reach this object.
    picker_->button()->Unbind(wxEVT_KILL_FOCUS, &TagsEditor::onPickerButtonLeft, this);
    picker_->textField()->Unbind(wxEVT_KEY_DOWN, &TagsEditor::onFieldKey, this);
    // The item is shared and may live on after the editor, so it must not keep a pointer to it.
    item_->removeListener(this);
    buttons_.clear();
    picker_->setModel(nullptr);
}

void TagsEditor::refresh()
{
    const auto& tags = tagsModel().elements();
    const int pad = static_cast<int>(vork::gui::wx::dpiScale(this, 5));
    // Buttons stand for positions, not for particular tags. With a, b and c shown and a removed,
    // the first two are relabelled b and c and the third is destroyed.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (i < buttons_.size()) {
            buttons_[i]->setText(tags[i]);
            continue;
        }
        auto* button = new TagButton(this, tags[i]);
        buttons_.push_back(button);
        tagRow_->Add(button, 0, wxRIGHT | wxBOTTOM, pad);
        button->removeRequested.connect(this, [this](TagButton* b) { onRemoveTag(b); });
    }
    while (buttons_.size() > tags.size()) {
        TagButton* last = buttons_.back();
        buttons_.pop_back();
        tagRow_->Detach(last);
        last->Destroy();
    }
    // Also covers the changes made by this editor's own handlers, which refresh at once, so the
    // next UI update does not repeat the work.
    dirty_ = false;
    tagRow_->Layout();
    Layout();
    // Another number of tag rows changes the height needed, so the parent lays out too.
    if (wxWindow* parent = GetParent())
        parent->Layout();
}

// Static, and fed with everything it needs, so that onFieldLeft() can still enter a name after the
// editor is gone.
void TagsEditor::enterTag(const SetupItemPtr& item, TagsModel& tags, const vork::String& text, wxWindow* parent)
{
    const vork::String name = text.trimmed();
    const auto& held = tags.elements();
    // A tag the item already holds is passed over without a message.
    if (name.empty() || !item || std::find(held.begin(), held.end(), name) != held.end())
        return;
    if (!isValidTagName(name)) {
        vork::noteRefusedValue();
        platform::ui::messageBox(
            vork::toUtf8(vork::FormatArgs(vork::translate(
                             "The tag name \"%0\" is not valid - it may only contain alphanumeric characters, "
                             "spaces, or any of '+-._', with a maximum of 32 characters."))
                             .arg(name)
                             .str()),
            {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR, parent);
        return;
    }
    TagDefinitionsModel& definitions = item->setup().tagDefinitionsModel();
    // The item is tested after the question, since it may have left the setup while the box was
    // open. A name already defined asks nothing and skips that test.
    if (!definitions.contains(name) && !(askToDefineTag(definitions, name, parent) && item->isValid()))
        return;
    tags.addTag(name);
}

void TagsEditor::onFieldKey(wxKeyEvent& event)
{
    event.Skip();
    // Set anew by each key, so only the last one before the focus leaves counts. Shift+Tab is no
    // such leaving.
    tabbedOn_ = event.GetKeyCode() == WXK_TAB && !event.ShiftDown() && !event.ControlDown() && !event.AltDown();
}

void TagsEditor::onFieldLeft()
{
    const vork::String typed = picker_->textField()->getValue();
    // Tab is a user leaving the typing, also where it lands on the picker's own button
    const bool tabbed = std::exchange(tabbedOn_, false);
    // (the focus also goes to the question of a name being entered; to the definitions too, which
    // the entry put off waits out)
    if (entering_ || typed.trimmed().empty() || !wxTheApp)
        return;
    vork::GuardedPtr<TagsEditor> self(this);
    SetupItemPtr item = item_;
    // Put off until the focus change has been handled, since only then does hasFocusInside() tell
    // where the keyboard went. The item and text are captured by value, so they last even if the
    // editor does not.
    wxTheApp->CallAfter([self, item, typed, tabbed] {
        if (TagsEditor* editor = self.get()) {
            // (entered meanwhile by Return, typed on since the focus came back, still at the picker
            // or in the definitions its button opened)
            TagPicker* picker = editor->picker();
            // With "wet" typed, Tab onto the picker's button enters it, while a click on that
            // button does not, as the focus is still inside the picker. If the text has changed to
            // "wet track" meanwhile, the old "wet" is not entered.
            if (!editor->entering_ && !picker->definitionsOpen() && (tabbed || !picker->hasFocusInside())
                && picker->textField()->getValue() == typed)
                editor->onTagEntered(typed);
            return;
        }
        // The editor is gone, so a model made for this one entry adds the tag, and its boxes have
        // no parent.
        if (item && item->isValid()) {
            TagsModel tags(item);
            enterTag(item, tags, typed, nullptr);
        }
    });
}

void TagsEditor::onPickerButtonLeft(wxFocusEvent& event)
{
    event.Skip();
    onFieldLeft();
}

void TagsEditor::onTagEntered(const vork::String& text)
{
    // The question of enterTag() takes the focus from the field, which could start a second entry
    // of the same name.
    if (entering_)
        return;
    vork::GuardedPtr<TagsEditor> self(this);
    // kept for the entry even should the editor go with its form while the question is open
    const vork::RefCountedGuardedPtr<TagsModel> tags = tags_;
    const SetupItemPtr item = item_;
    // Clears entering_ on every way out, exceptions included, unless the editor has been destroyed
    // by then.
    struct Entering
    {
        vork::GuardedPtr<TagsEditor> editor;
        ~Entering()
        {
            if (TagsEditor* e = editor.get())
                e->entering_ = false;
        }
    } entering { self };
    entering_ = true;
    enterTag(item, *tags, text, this);
    if (!self)
        return;
    // Cleared whatever enterTag() decided, so a refused or already held name does not stay in the
    // field.
    picker_->textField()->setValue(vork::String());
    picker_->assignCurrent(vork::ModelIndex()); // the same completion may be chosen again
    refresh();
}

bool TagsEditor::ensureDefined(const vork::String& name)
{
    return definitions_.contains(name) || askToDefine(name);
}

bool TagsEditor::askToDefine(const vork::String& name)
{
    return askToDefineTag(definitions_, name, this);
}

void TagsEditor::onTagsChosen(const std::vector<vork::String>& names)
{
    vork::GuardedPtr<TagsEditor> self(this);
    // An empty choice adds nothing but still refreshes, because the dialog may have removed
    // definitions and, with them, tags of this item.
    if (!names.empty())
        tagsModel().addTags(names);
    if (self)
        refresh();
}

void TagsEditor::onRemoveTag(TagButton* button)
{
    if (!button)
        return;
    vork::GuardedPtr<TagsEditor> self(this);
    // A copy, because the button's own text can change or go once the tag is removed.
    const vork::String tag = button->text();
    tagsModel().removeTag(tag);
    if (self)
        refresh();
}

void TagsEditor::onNodeEvent(const SetupNodeEvent& event)
{
    // Both flags have to be set; one alone does not mark the buttons as stale. Several events
    // before the next UI update cost a single refresh.
    if ((event.flags & (NodeItem | NodeValueChanged)) == (NodeItem | NodeValueChanged))
        dirty_ = true;
}

void TagsEditor::onUpdateUi(wxUpdateUIEvent& event)
{
    event.Skip();
    if (dirty_)
        refresh();
}

void installTagsPropertyEditor()
{
    // A null or no longer valid item gets no editor, as the TagsEditor constructor uses the item's
    // setup without checking.
    TagsGaugeProperty::editorFactory() = [](wxWindow* parent, const SetupItemPtr& item) -> wxWindow* {
        return item && item->isValid() ? new TagsEditor(parent, item) : nullptr;
    };
}
