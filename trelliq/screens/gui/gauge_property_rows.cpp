// Gauge properties as property model rows, and the model of a page's selection.
#include "trelliq/screens/gui/gauge_property_rows.h"

#include <cctype>
#include <wx/choice.h>

#include "trelliq/gauges/colour_map_picker.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_font_selector.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/screens/gui/graphic_property_editor.h"
#include "trelliq/setup/channel_filter_model.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/gui/colour_picker.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

/// A choice box that edits one property and follows its changes.
class PropertyChoice : public wxChoice, public vork::GuardedObject
{
public:
    // Shares ownership of the property, so the object stays valid for as long as the box does;
    // isAlive() is still checked before each read. setup is used here only, to reach the channel
    // model. With a null setup, or for a kind other than InputChannel, the list of texts stays as
    // filled here.
    PropertyChoice(wxWindow* parent, std::shared_ptr<GaugeProperty> property, Setup* setup)
        : wxChoice(parent, wxID_ANY)
        , property_(std::move(property))
    {
        for (const vork::String& text : property_->choices())
            Append(wxString(text));
        // Needs the texts in place, since the selection is found by searching them.
        showValue();
        // wxWidgets sends this event for a user's choice and not for SetSelection(), so
        // showValue() can follow the property without committing the value back to it.
        Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
            if (GetSelection() != wxNOT_FOUND)
                property_->commitText(vork::String(GetString(GetSelection())));
        });
        property_->changed.connect(this, [this] { showValue(); });
        // a channel's label names its units: a change of units (the unit preferences), a rename or a
        // new channel gives the list new texts
        if (setup && property_->kind() == GaugePropertyKind::InputChannel) {
            ChannelFilterModel& channels = setup->channelFilterModel(0);
            channels.dataChanged.connect(this, [this](const vork::ModelSelection&, const vork::Model*) { refill(); });
            channels.modelReset.connect(this, [this] { refill(); });
        }
    }

    /// The property's choices again, when they differ from the listed ones.
    void refill()
    {
        // The channel signals can still arrive after the property has stopped being alive; the box
        // then keeps its last texts.
        if (!property_->isAlive())
            return;
        const std::vector<vork::String> now = property_->choices();
        // Equal counts are settled first, so now[i] stays in range in the loop, which stops at the
        // first text that differs.
        bool same = now.size() == GetCount();
        for (unsigned i = 0; same && i < GetCount(); ++i)
            same = GetString(i) == wxString(now[i]);
        // An unchanged list is left alone, so channel changes that do not touch these texts cause
        // no flicker and no loss of the selection.
        if (same)
            return;
        Freeze();
        Clear();
        for (const vork::String& text : now)
            Append(wxString(text));
        // Clear() dropped the selection along with the texts, so it is looked up again before the
        // box is repainted.
        showValue();
        Thaw();
    }

    // Selects the entry of the current value: first an exact, case-sensitive match, then a label
    // that starts with the value and " [". For the value "Speed" the entry "Speed [km/h]" matches
    // and "Speed Limit [km/h]" does not, because the bracket must follow the name directly. An
    // empty value skips the second search.
    void showValue()
    {
        if (!property_->isAlive())
            return;
        const wxString value(property_->valueText());
        int at = FindString(value, true);
        // a channel is listed by its label, the name followed by its units in brackets
        for (unsigned i = 0; at == wxNOT_FOUND && !value.empty() && i < GetCount(); ++i)
            if (GetString(i).StartsWith(value + " ["))
                at = static_cast<int>(i);
        // When the edited gauges differ in their values nothing is selected, even if the text was
        // found.
        SetSelection(property_->isUniform() ? at : wxNOT_FOUND);
    }

private:
    std::shared_ptr<GaugeProperty> property_;
};

// The handlers hold the property weakly, so an open field does not keep it in existence; a text
// finished after it has gone is dropped.
wxWindow* makeTextEditor(wxWindow* parent, const std::shared_ptr<GaugeProperty>& property)
{
    const GaugeProperty::EditorText shown = property->editorText();
    auto* edit = new vork::gui::wx::TextEdit(parent, shown.text);
    if (!shown.hint.empty())
        edit->SetHint(wxString(shown.hint));
    // the row keeps the height the field measures before the toolkit shows it: measured again on
    // the screen it comes out larger, and the rows below would move
    vork::gui::wx::keepMeasuredSizes({ edit });
    std::weak_ptr<GaugeProperty> weak = property;
    edit->editingFinished.connect(edit, [weak](vork::String text) {
        if (auto p = weak.lock())
            p->commitText(text);
    });
    property->changed.connect(edit, [edit, weak] {
        auto p = weak.lock();
        if (!p || !p->isAlive())
            return;
        // Text and hint are taken from one call and replaced together. An empty hint is set here
        // too, which removes one left over from an earlier state.
        const GaugeProperty::EditorText now = p->editorText();
        edit->setValue(now.text);
        edit->SetHint(wxString(now.hint));
    });
    return edit;
}

/// A value shown and not edited, which follows the property (an automatic name follows the input).
wxWindow* makeReadOnlyLabel(wxWindow* parent, const std::shared_ptr<GaugeProperty>& property)
{
    auto* label = new vork::gui::wx::LabelSelectable(parent);
    label->setValue(property->valueText());
    std::weak_ptr<GaugeProperty> weak = property;
    property->changed.connect(label, [label, weak] {
        if (auto p = weak.lock(); p && p->isAlive())
            label->setValue(p->valueText());
    });
    return label;
}

/// The colour of a "#RRGGBB" text (black for any other text).
wxColour colourOfText(const vork::String& text)
{
    // Filled only when the text parses, so it is not read on the failure path.
    GaugeColour colour;
    if (!GaugePropertyPolicy<GaugeColour>().fromText(text, colour))
        return *wxBLACK;
    return wxColour(colour.red, colour.green, colour.blue);
}

// The same show step serves the first display and each later change, so both treat differing
// values alike.
wxWindow* makeColourEditor(wxWindow* parent, const std::shared_ptr<GaugeProperty>& property)
{
    auto* picker = new vork::gui::wx::ColourPicker(parent);
    // The raw key stands in for a missing label, so the field has a name in either case.
    picker->setFieldName(property->info().label.empty() ? property->info().key : property->info().label);
    std::weak_ptr<GaugeProperty> weak = property;
    auto show = [picker, weak] {
        auto p = weak.lock();
        if (!p || !p->isAlive())
            return;
        picker->setColour(vork::gui::wx::SmartColour(colourOfText(p->valueText())));
        // The text is blanked after setColour(), so that the hint for multiple values shows
        // instead of the colour of one of them.
        if (!p->isUniform()) {
            picker->setText(vork::String());
            picker->edit()->SetHint(wxString(GaugeProperty::multipleValuesText()));
        }
    };
    show();
    picker->colourChangedSignal.connect(picker, [weak](vork::gui::wx::SmartColour chosen) {
        auto p = weak.lock();
        if (!p)
            return;
        const wxColour c = chosen.colour();
        // The chosen colour is committed fully opaque; the alpha of the picker's colour is not
        // carried over.
        const GaugeColour value { c.Red(), c.Green(), c.Blue(), 255 };
        p->commitText(GaugePropertyPolicy<GaugeColour>().toText(value));
    });
    property->changed.connect(picker, show);
    return picker;
}

// Passes the font through its text form in both directions: the policy parses the property's text
// for the selector and turns the chosen font back into text for the commit.
wxWindow* makeFontEditor(wxWindow* parent, const std::shared_ptr<GaugeProperty>& property)
{
    GaugeFont font;
    GaugePropertyPolicy<GaugeFont>().fromText(property->valueText(), font);
    auto* selector = new GaugeFontSelector(parent, property->info().label, font);
    if (!property->isUniform())
        selector->showGreyedText(GaugeProperty::multipleValuesText());
    std::weak_ptr<GaugeProperty> weak = property;
    selector->fontChanged.connect(selector, [weak](GaugeFont chosen) {
        if (auto p = weak.lock())
            p->commitText(GaugePropertyPolicy<GaugeFont>().toText(chosen));
    });
    property->changed.connect(selector, [selector, weak] {
        auto p = weak.lock();
        if (!p || !p->isAlive())
            return;
        GaugeFont now;
        // A text that does not parse leaves the selector on the font it already shows.
        if (GaugePropertyPolicy<GaugeFont>().fromText(p->valueText(), now))
            selector->setGaugeFont(now);
    });
    return selector;
}

// Works like the font editor, with the colour map policy converting between the property's text
// and the picker's map.
wxWindow* makeColourMapEditor(wxWindow* parent, const std::shared_ptr<GaugeProperty>& property)
{
    ColourMap map;
    GaugePropertyPolicy<ColourMap>().fromText(property->valueText(), map);
    auto* picker = new ColourMapPicker(parent, map);
    if (!property->isUniform())
        picker->showMultiple();
    std::weak_ptr<GaugeProperty> weak = property;
    picker->colourMapChanged.connect(picker, [weak](ColourMap chosen) {
        if (auto p = weak.lock())
            p->commitText(GaugePropertyPolicy<ColourMap>().toText(chosen));
    });
    property->changed.connect(picker, [picker, weak] {
        auto p = weak.lock();
        if (!p || !p->isAlive())
            return;
        ColourMap now;
        // The picker is touched only after a successful parse, so it never receives a half-read
        // map.
        if (GaugePropertyPolicy<ColourMap>().fromText(p->valueText(), now))
            picker->setColourMap(now);
    });
    return picker;
}

} // namespace

// Builds a label from a property key: takes the part after the last slash, splits it into words,
// drops a first word that repeats the group, then replaces known short forms and capitalises the
// rest. "dial/bgColour2" splits into "bg", "Colour" and "2" and becomes "Background Colour 2".
vork::String readableKeyLabel(const vork::String& key, const vork::String& group)
{
    const std::string text = vork::toUtf8(key);
    const std::size_t slash = text.find_last_of('/');
    const std::string last = slash == std::string::npos ? text : text.substr(slash + 1);
    std::vector<std::string> words;
    std::string word;
    // Ends the current word. Empty words are not stored, so doubled separators add nothing and the
    // later w[0] has a character to read.
    auto flush = [&] {
        if (!word.empty())
            words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < last.size(); ++i) {
        const char c = last[i];
        if (c == '_' || c == '-' || c == ' ' || c == '.') {
            flush();
            continue;
        }
        const bool upper = std::isupper(static_cast<unsigned char>(c));
        const bool digit = std::isdigit(static_cast<unsigned char>(c));
        const bool afterLower = !word.empty() && std::islower(static_cast<unsigned char>(word.back()));
        const bool afterDigit = !word.empty() && std::isdigit(static_cast<unsigned char>(word.back()));
        // A word ends before a capital that follows a small letter, and wherever digits and other
        // characters meet. A run of capitals is not split: "RGBValue" stays one word, and so
        // misses the "rgb" entry of the table.
        if ((upper && afterLower) || (digit && !afterDigit) || (!digit && afterDigit))
            flush();
        word += c;
    }
    flush();
    // Keys must be in lower case, as the words are lowered before the comparison, and they match
    // whole words only: "min" becomes "Minimum" while "minor" becomes "Minor".
    static const std::pair<const char*, const char*> kWords[] = {
        { "bg", "Background" }, { "fg", "Foreground" }, { "id", "ID" }, { "rgb", "Colour" },
        { "can", "CAN" }, { "obd", "OBD" }, { "pos", "Position" }, { "min", "Minimum" }, { "max", "Maximum" },
    };
    std::string plural = vork::toUtf8(group);
    // The cast matters for UTF-8 bytes above 127: where char is signed they would be negative,
    // which std::tolower does not accept.
    for (char& c : plural)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // With the group "Needles" the key "needle_width" gives "Width", since "needle" plus "s"
    // equals the lowered group. A key of a single word keeps it, so the label cannot end up empty
    // this way.
    if (words.size() > 1 && !plural.empty()) {
        std::string first = words.front();
        for (char& c : first)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (first + "s" == plural)
            words.erase(words.begin());
    }
    std::string out;
    for (std::string w : words) {
        std::string lower = w;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        bool replaced = false;
        for (const auto& [from, to] : kWords)
            if (lower == from) {
                w = to;
                replaced = true;
            }
        if (!replaced)
            w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
        if (!out.empty())
            out += ' ';
        out += w;
    }
    // A key that yields no words, such as one ending in a slash, is returned unchanged.
    return out.empty() ? key : vork::String::fromUtf8(out.data(), out.size());
}

GaugePropertyRow::GaugePropertyRow(std::shared_ptr<GaugeProperty> property, std::shared_ptr<Setup> setup)
    : property_(std::move(property))
    , setup_(std::move(setup))
{
    // Read through the member, because the parameter has been moved from by now. The label is
    // worked out once and kept.
    const PropInfo& info = property_->info();
    label_ = info.label.empty() ? readableKeyLabel(info.key, info.groupKey) : info.label;
}

GaugePropertyRow::~GaugePropertyRow() = default;

const vork::String& GaugePropertyRow::label() const
{
    return label_;
}

vork::String GaugePropertyRow::valueText() const
{
    return property_->isAlive() ? property_->valueText() : vork::String();
}

namespace {

// A function-local static is constructed on first use, so makers can be registered during the
// static initialisation of other files.
std::vector<GaugePropertyEditorMaker>& editorMakers()
{
    static std::vector<GaugePropertyEditorMaker> makers;
    return makers;
}

} // namespace

void addGaugePropertyEditorMaker(GaugePropertyEditorMaker maker)
{
    // createEditor() calls the entries without a check, so an empty maker is kept out here.
    if (maker)
        editorMakers().push_back(std::move(maker));
}

void clearGaugePropertyEditorMakers()
{
    editorMakers().clear();
}

// Registered makers are asked first, then the kind decides. A case that breaks out of the switch
// ends in the read-only label or the plain text field below it. Null means no editor: the property
// is no longer alive, or it is an input filter that no maker took.
wxWindow* GaugePropertyRow::createEditor(vork::PropertyModel*, wxWindow* parent)
{
    if (!property_->isAlive())
        return nullptr;
    // Makers run in order of registration and the first non-null window wins, so an earlier one
    // hides later ones.
    for (const GaugePropertyEditorMaker& maker : editorMakers())
        if (wxWindow* editor = maker(parent, property_, setup_))
            return editor;
    switch (property_->kind()) {
    case GaugePropertyKind::InputFilter:
        return nullptr;
    case GaugePropertyKind::Flag: {
        auto* box = new vork::gui::wx::CheckBox(parent, label());
        // Only the exact text "1" counts as on; other texts show an empty box.
        box->SetValue(property_->valueText() == vork::String("1"));
        std::weak_ptr<GaugeProperty> weak = property_;
        box->toggled.connect(box, [weak](bool on) {
            if (auto p = weak.lock())
                p->commitText(vork::String(on ? "1" : "0"));
        });
        property_->changed.connect(box, [box, weak] {
            if (auto p = weak.lock(); p && p->isAlive())
                box->SetValue(p->valueText() == vork::String("1"));
        });
        return box;
    }
    case GaugePropertyKind::Enum:
    case GaugePropertyKind::InputChannel:
        if (!property_->isReadOnly())
            return new PropertyChoice(parent, property_, setup_.get());
        break;
    case GaugePropertyKind::Colour:
        if (!property_->isReadOnly())
            return makeColourEditor(parent, property_);
        break;
    case GaugePropertyKind::Font:
        if (!property_->isReadOnly())
            return makeFontEditor(parent, property_);
        break;
    case GaugePropertyKind::ColourMap:
        if (!property_->isReadOnly())
            return makeColourMapEditor(parent, property_);
        break;
    case GaugePropertyKind::Graphic:
        // Asked for read-only properties as well; a null result leads on to the label or text
        // field.
        if (wxWindow* picker = createGraphicPropertyEditor(parent, property_, setup_))
            return picker;
        break;
    case GaugePropertyKind::Tags:
        // The special editor needs a property of the tags class, a registered factory and an item,
        // and the factory must return a window. If one of these is lacking, the tags are handled
        // as plain text.
        if (const auto* tags = dynamic_cast<const TagsGaugeProperty*>(property_.get()))
            if (const TagsGaugeProperty::EditorFactory& factory = TagsGaugeProperty::editorFactory(); factory && tags->item())
                if (wxWindow* editor = factory(parent, tags->item()))
                    return editor;
        break;
    case GaugePropertyKind::ReadOnlyText:
        return makeReadOnlyLabel(parent, property_);
    default:
        break;
    }
    if (property_->isReadOnly()) {
        return makeReadOnlyLabel(parent, property_);
    }
    return makeTextEditor(parent, property_);
}

void GaugePropertyRow::destroyEditor(vork::PropertyModel* owner, wxWindow* editor)
{
    // an edit may rebuild the form from inside the editor's own handler: it goes later, hidden
    if (!editor)
        return;
    editor->Hide();
    vork::Property::destroyEditor(owner, editor);
}

// Adds one row per property under its category's heading, in the order of the categories.
void addGaugeProperties(vork::PropertyModel& model, const Properties& properties, const std::shared_ptr<Setup>& setup)
{
    for (const Properties::Category& category : properties.categories()) {
        vork::PropertyCategory* heading = model.category(category.key, category.label);
        for (GaugeProperty* p : category.properties) {
            // Categories list plain pointers while a row shares ownership, so the owning pointer
            // is looked up in list(). A property not found there gets no row.
            std::shared_ptr<GaugeProperty> shared;
            for (const auto& candidate : properties.list())
                if (candidate.get() == p)
                    shared = candidate;
            if (shared)
                model.addProperty(new GaugePropertyRow(shared, setup), heading);
        }
    }
}

// --- the selection's model

SelectionPropertyModel::SelectionPropertyModel() = default;

// Both connections call rebuild() on this object, so they are cut before its members are
// destroyed.
SelectionPropertyModel::~SelectionPropertyModel()
{
    selectionConnection_.disconnect();
    contentConnection_.disconnect();
}

// A null page is allowed: there is then no selection to follow, and the rebuild runs on empty page
// properties. The old page's selection is disconnected first, or its changes would go on
// rebuilding this model.
void SelectionPropertyModel::setPage(ScreenPage* page, std::shared_ptr<Setup> setup)
{
    selectionConnection_.disconnect();
    page_ = page;
    setup_ = std::move(setup);
    gauges_ = page ? &page->gaugeModel() : nullptr;
    pageProperties_.clear();
    if (page)
        buildPageProperties(*page, pageProperties_);
    // The page properties are already filled at this point, as rebuild() shows them whenever no
    // gauge is selected.
    if (GaugeModel* gauges = gauges_.get())
        selectionConnection_ = gauges->selection().selectionChanged.connect(
            this, [this](const vork::ModelSelection&) { rebuild(); });
    rebuild();
}

// Runs on a new page, on each change of the selection and when the content of the first chosen
// gauge's properties changes.
void SelectionPropertyModel::rebuild()
{
    // The first chosen gauge may be another one by now; its connection is made afresh below, so
    // one at most exists at a time.
    contentConnection_.disconnect();
    std::vector<Gauge*> chosen;
    if (GaugeModel* gauges = gauges_.get())
        for (const auto& gauge : gauges->selection().gauges())
            chosen.push_back(gauge.get());
    if (chosen.empty()) {
        // Without a selected gauge the form shows the page's own properties; otherwise an empty
        // set is combined with the chosen gauges, so page properties and gauge properties do not
        // mix.
        properties_.combine(pageProperties_, {});
    } else {
        Properties none;
        properties_.combine(none, chosen);
        contentConnection_ = chosen.front()->properties().contentChanged.connect(this, [this] { rebuild(); });
    }
    // The old rows share ownership of their properties, so those stay valid although properties_
    // has been refilled before the rows are cleared.
    clear();
    addGaugeProperties(*this, properties_, setup_);
    reset();
}
