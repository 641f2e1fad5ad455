// The parts of the Design page on their own: the property form and the gauge property rows, the
// gauge font value and the shared property descriptions, the gauge palette and its drag text, the
// gauge tree and its selection sync, and the layout lock strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "configure_test_util.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/channels/channel_filter_forms.h"
#include "trelliq/gauges/gauge_types.h"
#include "trelliq/setup/input_modifier_chain.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "trelliq/gauges/gauge_font.h"
#include "trelliq/gauges/gauge_font_selector.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/prop_info.h"
#include "trelliq/screens/gui/gauge_list_panel.h"
#include "trelliq/screens/gui/gauge_property_rows.h"
#include "trelliq/screens/gui/gauge_tree_panel.h"
#include "trelliq/screens/gui/layout_locked_warning.h"
#include "trelliq/screens/gui/property_form.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/colour_picker.h"
#include "vork/gui/drag_drop.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/ui_action.h"
#include "vork/gui/window_snapshot.h"
#include "vork/property/property_model.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"

namespace {

using namespace configuretest;

// --- a property model of hand-made rows

/// Editors: "text" a text field, "check" a check box, "label" a selectable label, "" none.
class FormTestProperty : public vork::Property
{
public:
    // The name serves as the label too, so a test can look for a row's caption by the name it
    // gave.
    FormTestProperty(const char* name, const char* editor, bool editable = true)
        : name_(name)
        , editor_(editor)
        , editable_(editable)
    {
    }
    const vork::String& name() const override { return name_; }
    const vork::String& label() const override { return name_; }
    const vork::String& description() const override { return tip_; }
    vork::String valueText() const override { return value_; }
    void setValueText(const vork::String& text) override { value_ = text; }
    vork::Variant value() const override { return vork::Variant(value_); }
    void setValue(const vork::Variant& v) override { value_ = v.toString(); }
    // Counts the calls, not the editors: a property with the editor "" is counted and still
    // returns null, which the form has to take as a row without an editor. The parent window owns
    // what is made.
    wxWindow* createEditor(vork::PropertyModel*, wxWindow* parent) override
    {
        ++created;
        if (editor_ == vork::String("text"))
            return new vork::gui::wx::TextEdit(parent, value_);
        if (editor_ == vork::String("check"))
            return new vork::gui::wx::CheckBox(parent, name_);
        if (editor_ == vork::String("label")) {
            auto* label = new vork::gui::wx::LabelSelectable(parent);
            label->setValue(value_);
            return label;
        }
        return nullptr;
    }
    // Reached only while the property is alive. Once the model and its properties are gone the
    // form has to destroy the editor itself, and this counter then stays as it is.
    void destroyEditor(vork::PropertyModel*, wxWindow* editor) override
    {
        ++destroyed;
        editor->Destroy();
    }
    bool isDefault() const override { return false; }
    bool isEditable() const override { return editable_; }
    void detach() override { }

    int created = 0;
    int destroyed = 0;

private:
    vork::String name_;
    vork::String editor_;
    vork::String tip_ { "tip" };
    vork::String value_ { "12" };
    bool editable_;
};

class Form : public ::testing::Test
{
protected:
    // Frame, form and sizer are ready before the frame shows, and the paint handler is bound
    // before that too, so the first paint is counted as well. The model is not handed over here;
    // each test does it when its rows are complete.
    Form()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "form", wxPoint(40, 40), wxSize(400, 500));
        form = new PropertyForm(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(form, 1, wxEXPAND);
        frame->SetSizer(box);
        form->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            // Passes the event on to the form's own painting. Without it this handler would be the
            // last one and the form would not draw itself.
            event.Skip();
        });
        frame->Show();
        qor::testing::pumpUntil([this] { return form->IsShownOnScreen(); });
    }
    ~Form() override
    {
        // The destructor body runs before the members go, so the model and its properties still
        // live here and can take their editors back in the normal way.
        form->setModel(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // The returned pointer is for looking only: the property belongs to the model and dies with
    // it. Without a category the row is a loose one, which the form does not show under a heading.
    FormTestProperty* add(const char* name, const char* editor, vork::Property* category = nullptr, bool editable = true)
    {
        auto* p = new FormTestProperty(name, editor, editable);
        model->addProperty(p, category);
        return p;
    }

    wxLogNull quiet;
    vork::RefCountedGuardedPtr<vork::PropertyModel> model { new vork::PropertyModel };
    wxFrame* frame = nullptr;
    PropertyForm* form = nullptr;
    int paints = 0; ///< the form's paint events so far
};

TEST_F(Form, NoModelLeavesTheFormBlankAndPlainRowsSayNoProperties)
{
    form->setModel(nullptr);
    EXPECT_TRUE(form->categories().empty());
    EXPECT_FALSE(form->showsNoProperties()) << "blank, not \"No properties\"";
    add("loose", "text");
    add("other", "check");
    form->setModel(model.get());
    // The model has two rows but no category, so there is nothing to show and the form says so.
    // That differs from the null model above, where it stays empty without a text.
    EXPECT_TRUE(form->categories().empty());
    EXPECT_TRUE(form->showsNoProperties());
    vork::gui::wx::testing::saveScreenshot(frame, "property_form_no_properties");
}

TEST_F(Form, TheSameModelTwiceKeepsOneConnection)
{
    vork::PropertyCategory* layout = model->category("layout", "Layout");
    FormTestProperty* left = add("Left", "text", layout);
    form->setModel(model.get());
    form->setModel(model.get());
    // A second connection would not show in the rows at once, but each reset would then build them
    // twice. The counters show the steps: made once, destroyed and made again by the second
    // setModel, and a third time by the reset.
    EXPECT_EQ(model->modelReset.impl()->liveSlotCount(), 1u);
    EXPECT_EQ(left->created, 2) << "rebuilt";
    EXPECT_EQ(left->destroyed, 1);
    // This is the model's own reset, reached through the arrow, which announces a change. The dot
    // form, model.reset(), would drop the reference to the model instead.
    model->reset();
    EXPECT_EQ(left->created, 3) << "a change of the model rebuilds the rows";
    form->setModel(nullptr);
    EXPECT_EQ(model->modelReset.impl()->liveSlotCount(), 0u);
}

TEST_F(Form, RowsHeadingsCheckBoxesAndWidth)
{
    vork::PropertyCategory* layout = model->category("layout", "Layout");
    add("Left", "text", layout);
    add("Transparent", "check", layout);
    add("Filter", "", layout);
    // A category without a property: it still gets its heading, with no rows below it.
    model->category("empty", "Empty Category");
    form->setModel(model.get());
    ASSERT_EQ(form->categories().size(), 2u);
    const auto& rows = form->categories()[0]->properties;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(vork::String(rows[0]->label->GetLabel()), vork::String("Left"));
    EXPECT_EQ(vork::String(rows[0]->editor->GetToolTipText()), vork::String("tip"));
    EXPECT_EQ(rows[0]->editor->GetMinSize().x, 100);
    ASSERT_NE(dynamic_cast<wxCheckBox*>(rows[1]->editor), nullptr);
    EXPECT_EQ(vork::String(rows[1]->label->GetLabel()), vork::String(" ")) << "the check box shows its own caption";
    EXPECT_EQ(rows[2]->editor, nullptr);
    EXPECT_TRUE(form->categories()[1]->properties.empty());
    EXPECT_TRUE(form->categories()[1]->heading->IsShown());
    EXPECT_TRUE(form->headingFont().GetWeight() == wxFONTWEIGHT_BOLD);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, form);
    // The scroll bar comes on top of the form's own width, so that it covers no editor when it
    // appears. With a bar 17 wide the least width has to be 281 or more.
    EXPECT_GE(form->GetMinSize().x, 264 + scrollBar);
    frame->Layout();
    // the toolkit places the rows before it paints the form: draw them after that paint
    const int before = paints;
    form->Refresh();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return paints > before; }, 20000)) << "the form was never painted";
    // a busy machine may place some rows a frame later: draw again until the picture agrees
    std::string drawn;
    // Draws and compares again in each round. An empty text from the comparison means agreement
    // and ends the wait; otherwise the last text stays in drawn, and the check after the loop
    // prints it.
    qor::testing::pumpUntil(
        [&] {
            wxBitmap bitmap(form->GetSize().x, 140, 24);
            {
                // The inner block ends the device context before the bitmap is read. While a
                // bitmap is selected into a memory DC its pixels must not be read by other means.
                wxMemoryDC dc(bitmap);
                // A new bitmap has undefined contents. The white fill gives each place the form
                // does not draw a fixed colour, so that the comparison is repeatable.
                dc.SetBackground(*wxWHITE_BRUSH);
                dc.Clear();
                vork::gui::wx::renderWindowTo(form, dc);
            }
            drawn = vork::gui::wx::testing::compareGolden(bitmap.ConvertToImage(), "property_form.png", 12);
            return drawn.empty();
        },
        20000);
    EXPECT_EQ(drawn, "");
    vork::gui::wx::testing::saveScreenshot(frame, "property_form");
}

TEST_F(Form, AModelThatDiesWhileShownLeavesTheFormBlankAtTheNextRebuild)
{
    vork::PropertyCategory* design = model->category("design", "Design");
    add("Name", "text", design);
    form->setModel(model.get());
    ASSERT_EQ(form->categories().size(), 1u);
    // A weak reference turns null when its window is destroyed, so the check at the end can ask
    // about the editor without touching a dead pointer.
    wxWeakRef<wxWindow> editor(form->categories()[0]->properties[0]->editor);
    ASSERT_TRUE(editor);
    // Drops the test's reference, the last one to the model, which dies with its properties. The
    // form learns of it only at the rebuild that the next two calls make by hand.
    model.reset();
    form->destroyControls();
    form->buildControls();
    EXPECT_FALSE(editor) << "the editor of a dead property is destroyed directly";
    EXPECT_TRUE(form->categories().empty());
    EXPECT_FALSE(form->showsNoProperties()) << "blank, as without a model";
}

TEST_F(Form, FocusFirstEditorSkipsWhatTakesNoInput)
{
    // Three rows that cannot take the focus, each for another reason: a label that takes no input,
    // a text field whose property is not editable, and a row with no editor at all. The fourth,
    // rows[3], is the first fit one.
    vork::PropertyCategory* design = model->category("design", "Design");
    add("Id", "label", design);
    add("Locked", "text", design, false);
    add("None", "", design);
    add("Name", "text", design);
    form->setModel(model.get());
    const auto& rows = form->categories()[0]->properties;
    form->focusFirstEditor();
    // the toolkit tells of the focus through the event loop
    qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == rows[3]->editor; }, 10000);
    EXPECT_EQ(wxWindow::FindFocus(), rows[3]->editor);
}

// --- gauge properties in the form

TEST(GaugePropertyRows, EditingTheNameIsOneUndoStep)
{
    wxLogNull quiet;
    gaugetest::GaugePage p;
    auto gauge = p.add<gaugetest::TestGauge>({ 10, 10, 20, 20 });
    gauge->nameEditable = true;
    // Holds the properties of the selection or, with nothing selected, those of the page; it is
    // not a model of the setup as a whole.
    auto setupModel = vork::RefCountedGuardedPtr<SelectionPropertyModel>(new SelectionPropertyModel);
    setupModel->setPage(&p.page(), p.sharedSetup());
    EXPECT_GT(setupModel->rowCount(), 0) << "no gauge selected: the page's properties";
    p.model().selection().add(gauge);
    ASSERT_NE(setupModel->properties().find(vork::String("gauge/name")), nullptr);
    GaugeProperty* name = setupModel->properties().find(vork::String("gauge/name"));
    // The count is taken after the gauge was added, since making it may itself leave commands in
    // the history. Only the rename may add to it, and by exactly one.
    const int before = p.history().commandCount();
    name->commitText(vork::String("Renamed"));
    EXPECT_EQ(gauge->name(), vork::String("Renamed"));
    EXPECT_EQ(p.history().commandCount(), before + 1);
}

TEST(GaugePropertyRows, TheSelectionChoosesThePageOrTheGaugeAndResetsOncePerChange)
{
    wxLogNull quiet;
    gaugetest::GaugePage p;
    auto a = p.add<gaugetest::TestGauge>({ 10, 10, 20, 20 });
    auto b = p.add<gaugetest::TestGauge>({ 40, 10, 20, 20 });
    vork::RefCountedGuardedPtr<SelectionPropertyModel> model(new SelectionPropertyModel);
    model->setPage(&p.page(), p.sharedSetup());
    int resets = 0;
    // Connected after setPage, so the reset of the first filling is not counted. From here each
    // change of the selection has to give one reset: 1 for the first gauge, 2 for the second, 3
    // for clearing.
    model->modelReset.connect(nullptr, [&resets] { ++resets; });
    auto keys = [&model] {
        std::vector<std::string> out;
        for (const auto& property : model->properties().list())
            out.push_back(vork::toUtf8(property->key()));
        return out;
    };
    const std::vector<std::string> pageKeys = keys();
    ASSERT_FALSE(pageKeys.empty());
    EXPECT_NE(std::find(pageKeys.begin(), pageKeys.end(), "screen/colour"), pageKeys.end()) << "the page's own";

    p.model().selection().add(a);
    EXPECT_EQ(resets, 1);
    std::vector<std::string> own;
    // The expected keys are read from the gauge itself, so the check covers their order too and
    // needs no change when the gauge gets another property.
    for (const auto& property : a->properties().list())
        own.push_back(vork::toUtf8(property->key()));
    EXPECT_EQ(keys(), own) << "one gauge: exactly its own properties";

    p.model().selection().add(b);
    EXPECT_EQ(resets, 2);
    p.model().selection().clear();
    EXPECT_EQ(resets, 3);
    EXPECT_EQ(keys(), pageKeys) << "nothing selected: the page again";

    // Leaving the page has to cut the connection to its selection. If it stayed, the add in the
    // next line would raise the count to 5.
    model->setPage(nullptr, nullptr);
    p.model().selection().add(a);
    EXPECT_EQ(resets, 4) << "once for leaving the page, never again for its selection";
}

TEST_F(Form, ColourAndFontRowsGetTheirPickers)
{
    gaugetest::GaugePage p;
    vork::RefCountedGuardedPtr<SelectionPropertyModel> page(new SelectionPropertyModel);
    page->setPage(&p.page(), p.sharedSetup());
    form->setModel(page.get());
    // Finds a row by the name of its property. The row's link to the property can be null, so it
    // is tested before the name is read; a key without a row gives null.
    auto editorOf = [this](const char* key) -> wxWindow* {
        for (const auto& category : form->categories())
            for (const auto& row : category->properties)
                if (row->property.get() && row->property->name() == vork::String(key))
                    return row->editor;
        return nullptr;
    };
    auto* colour = dynamic_cast<vork::gui::wx::ColourPicker*>(editorOf("screen/colour"));
    ASSERT_NE(colour, nullptr) << "the page's colour";
    EXPECT_NE(dynamic_cast<GaugeFontSelector*>(editorOf("screen/defaultFont")), nullptr);
    const int before = p.history().commandCount();
    // Setting the colour on the picker goes the way of a user's choice, through the property into
    // the setup and its history. The text below is the colour in hexadecimal: 10 is 0A, 20 is 14
    // and 30 is 1E.
    colour->setColour(vork::gui::wx::SmartColour(wxColour(10, 20, 30)));
    EXPECT_EQ(p.history().commandCount(), before + 1) << "one undo step";
    EXPECT_EQ(vork::toUtf8(page->properties().find(vork::String("screen/colour"))->valueText()), "#0A141E");
    // The page model and the gauge page are locals and die before the fixture's destructor runs.
    // The form has to let go of them here, while they still live.
    form->setModel(nullptr);
}

TEST_F(Form, TheInputFilterRowEditsTheChainOfEverySelectedGauge)
{
    // The filter row gets its editor from what this call installs. Without it the picker looked
    // for below would not be found.
    installConfigureTab();
    gaugetest::GaugePage p;
    SetupChannel& speed = p.output("Speed");
    std::shared_ptr<Gauge> bars[2];
    const char* names[] = { "Bar A", "Bar B" };
    for (int i = 0; i < 2; ++i) {
        SetupItemPtr item = p.addItem(gauge_code::vtBar, names[i]);
        bars[i] = p.root().findByItem(item.get());
        ASSERT_NE(bars[i], nullptr);
        // Setting the input changes the setup, so it runs inside an undo scope. The scope ends
        // with each round of the loop, which makes one step for each bar.
        SetupUndoScope macro(p.setup(), vork::String("input"));
        bars[i]->setInput(vork::GuardedPtr<Channel>(&speed));
    }
    // Builds a new chain from the item at each call, so the count is what the setup holds now and
    // not what an earlier chain object remembers.
    auto filtersOf = [](const Gauge& g) { return InputModifierChain(g.item(), g.inputKey).filters().size(); };
    vork::RefCountedGuardedPtr<SelectionPropertyModel> model(new SelectionPropertyModel);
    model->setPage(&p.page(), p.sharedSetup());
    p.model().selection().add(bars[0]);
    p.model().selection().add(bars[1]);
    form->setModel(model.get());
    ChannelFilterListPicker* picker = nullptr;
    for (const auto& category : form->categories())
        for (const auto& row : category->properties)
            if (row->property.get() && row->property->name() == vork::String("gauge/inputFilter"))
                picker = dynamic_cast<ChannelFilterListPicker*>(row->editor);
    ASSERT_NE(picker, nullptr) << "the row's editor is the chain's summary";
    EXPECT_EQ(picker->textField()->getValue().utf8_string(), "");

    // A filter added in the chain's window reaches both gauges, in one place each.
    picker->button()->clicked.emit();
    ChannelFilterListDialog* dialog = picker->dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->panel()->addFilter();
    // Delivers the waiting node events now, so that the counts below are read after the change has
    // reached both gauges.
    p.setup().flushNodeEvents();
    EXPECT_EQ(filtersOf(*bars[0]), 1u);
    EXPECT_EQ(filtersOf(*bars[1]), 1u);
    // Compares the filter objects, not their contents: one filter shared by both bars would pass
    // the counts above, but an edit for one gauge would then change the other.
    EXPECT_NE(InputModifierChain(bars[0]->item(), bars[0]->inputKey).firstFilter().get(),
        InputModifierChain(bars[1]->item(), bars[1]->inputKey).firstFilter().get())
        << "the second gauge has a copy of its own";
    // The filter works on the input and does not take its place: the second bar still resolves to
    // the same channel.
    EXPECT_EQ(bars[1]->resolveInput().get(), &speed);
    picker->updateText();
    EXPECT_FALSE(picker->textField()->getValue().empty());
    EXPECT_EQ(picker->textField()->getValue(),
        ChannelFilterListPicker::summaryOf(InputModifierChain(bars[1]->item(), bars[1]->inputKey)).first);
    qor::testing::pumpFor(20);
    vork::gui::wx::testing::saveScreenshot(frame, "design_input_filter_row");
    // The window may be deleted later than the call that closes it, so the test keeps a weak
    // reference and pumps until it turns null.
    wxWeakRef<wxWindow> window(dialog);
    form->setModel(nullptr);
    qor::testing::pumpUntil([&window] { return !window; });
    EXPECT_FALSE(window) << "the window goes with its row";
}

// --- font value and descriptions

TEST(GaugeFontValue, DefaultsTextAndStyle)
{
    wxLogNull quiet;
    gaugetest::GaugePage p;
    SetupItemPtr item = p.looseItem(200, "font");
    // The loose item holds no font values yet, so this is what load answers for missing ones: no
    // face, size 14, no style bits. The text is face, comma, size, which leaves ",14" with the
    // face empty.
    const GaugeFont none = GaugeFont::load(*item);
    EXPECT_EQ(none.face, vork::String());
    EXPECT_EQ(none.pointSize, 14);
    EXPECT_EQ(none.style, 0u);
    EXPECT_EQ(none.toText(), vork::String(",14"));
    {
        SetupUndoScope macro(p.setup(), vork::String("font"));
        item->insertString(VID_FONT, "Sans");
        // 40000 does not fit a signed 16-bit number. Read back as one it is 40000 - 65536 =
        // -25536.
        item->insertValueT<std::uint16_t>(VID_FONT_POINT_SIZE, 40000);
        // 5 is binary 101, so two style bits are set. They have to come out as bold and
        // underlined, while the unset bit between them leaves the font upright.
        item->insertValueT<std::uint32_t>(VID_FONT_STYLE, 5);
    }
    const GaugeFont stored = GaugeFont::load(*item);
    EXPECT_EQ(stored.toText(), vork::String("Sans,-25536")) << "the size as a signed 16-bit number";
    GaugeFont small = stored;
    // The stored size is negative and no use for a real font. A plain size takes its place, so
    // that only the style bits are on trial.
    small.pointSize = 20;
    const wxFont font = small.toWxFont();
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
}

TEST(PropertyDescriptions, SharedPerKeyAndKeyedWithoutHelp)
{
    // The pointers are compared, not the contents: two questions for one key have to give the same
    // object.
    EXPECT_EQ(GaugeModel::propertyInfo(vork::String("gauge/left")).get(),
        GaugeModel::propertyInfo(vork::String("gauge/left")).get());
    // An unknown key gives an object and not null. It carries the key with empty texts, so a
    // caller can read its fields without a test first.
    const std::shared_ptr<PropInfo> unknown = PropInfo::find(vork::String("gauge/noSuchKeyAnywhere"));
    EXPECT_EQ(unknown->key, vork::String("gauge/noSuchKeyAnywhere"));
    EXPECT_TRUE(unknown->label.empty());
    EXPECT_TRUE(unknown->description.empty());
}

TEST(PropertyDescriptions, SharedKeysAreListedUnderTheirHeadings)
{
    struct Case
    {
        const char* key;
        const char* group;
        const char* caption;
    };
    const Case cases[] = {
        { "gauge/left", "layout", "Layout" },
        { "gauge/caption", "design", "Design" },
        { "gauge/squareMode", "appearance", "Appearance" },
        { "gauge/specialFormat", "data", "Data" },
        { "gauge/alarmFlash", "colour_mode", "Colour Mode" },
        { "gauge/cursorShape", "cursor", "Cursor" },
        { "gauge/lowerLimitEnd", "lower_limit", "Lower Limit" },
        { "gauge/upperLimitStart", "upper_limit", "Upper Limit" },
        { "gauge/flashRate", "flash", "Flash" },
        { "gauge/gradientDirection", "gradient", "Gradient" },
        { "filter/rateLimitRate", "parameters", "Parameters" },
        { "gauge/bitCount", "parameters", "Parameters" },
    };
    // Each key has to name both its group and the caption of the group. The trace puts the key
    // into a failure message, as the checks are the same for all cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::shared_ptr<PropInfo> info = GaugeModel::propertyInfo(vork::String(c.key));
        EXPECT_EQ(vork::toUtf8(info->key), c.key);
        EXPECT_EQ(vork::toUtf8(info->groupKey), c.group);
        EXPECT_EQ(vork::toUtf8(info->groupCaption), c.caption);
    }
}

// --- the palette

class Palette : public ::testing::Test
{
protected:
    Palette()
    {
        // The maker has to be set before a setup reaches the panel, because the tiles take their
        // sample gauges from it.
        useTestGauges();
        frame = new wxFrame(nullptr, wxID_ANY, "palette", wxPoint(40, 40), wxSize(700, 120));
        panel = new GaugeListPanel(frame);
        // A second window beside the tiles, so that the focus test can name a place the focus goes
        // to.
        other = new vork::gui::wx::TextEdit(frame, vork::String());
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(panel, 1, wxEXPAND);
        box->Add(other, 0, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        qor::testing::pumpUntil([this] { return panel->IsShownOnScreen(); });
    }
    ~Palette() override
    {
        // The setup is taken away first, while the gauge page still lives, then the frame goes,
        // and the shared maker is reset last, when no panel is left that could ask it for a gauge.
        panel->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
        GaugeListModel::setSampleGaugeMaker(nullptr);
    }
    std::vector<int> codes()
    {
        std::vector<int> out;
        for (int row = 0; row < panel->model().size(); ++row)
            out.push_back(panel->model().at(row)->typeCode());
        return out;
    }
    // Selects by type code through the source model, so a test does not depend on where the tile
    // stands. A code without a tile leaves the selection as it was.
    void selectCode(int code)
    {
        for (int row = 0; row < panel->model().size(); ++row)
            if (panel->model().at(row)->typeCode() == code)
                panel->grid()->selectSource(vork::ModelSelection(panel->model().index(row, 0)));
    }

    wxLogNull quiet;
    gaugetest::GaugePage p;
    wxFrame* frame = nullptr;
    GaugeListPanel* panel = nullptr;
    wxWindow* other = nullptr;
};

TEST_F(Palette, SeventeenCodesGiveSixteenTilesInOrder)
{
    EXPECT_EQ(panel->currentGaugeType(), 0);
    EXPECT_EQ(panel->model().size(), 0) << "no setup, no tiles";
    panel->setSetup(p.sharedSetup());
    // The test maker returns null for code 10, and a code without a gauge gets no tile. That is
    // how seventeen codes end as these sixteen.
    EXPECT_EQ(codes(), (std::vector<int> { 5, 6, 7, 28, 9, 12, 13, 4, 3, 2, 1, 14, 8, 15, 23, 11 }));
    const Gauge* first = panel->model().at(0)->gauge.get();
    panel->setSetup(p.sharedSetup());
    // The address of the sample gauge shows that nothing was built again; equal codes alone would
    // not tell the difference.
    EXPECT_EQ(panel->model().at(0)->gauge.get(), first) << "the same setup keeps the rows";
    EXPECT_EQ(panel->rowHeight(), 32);
    vork::gui::wx::testing::saveScreenshot(frame, "gauge_palette");
}

TEST_F(Palette, TitlesFindAndSortWithoutRegardToCase)
{
    panel->setSetup(p.sharedSetup());
    GaugeListModel& m = panel->model();
    // test gauges have no help topic: every title is the fallback
    EXPECT_EQ(vork::toUtf8(m.text(m.index(0, 0), 5)), "Gauge");
    EXPECT_EQ(m.find(vork::String("gauge"), 5, false).row(), 0);
    // The last argument asks for an exact match, in which case counts: "gauge" finds the title
    // "Gauge" only without it.
    EXPECT_FALSE(m.find(vork::String("gauge"), 5, true).isValid()) << "exact match";
    EXPECT_FALSE(m.find(vork::String("Needle"), 5, false).isValid());
    const std::vector<int> before = codes();
    m.sortByTitle(1);
    EXPECT_EQ(codes(), before) << "equal titles keep their order";
    EXPECT_EQ(m.flags(m.index(0, 0)), 7u);
    // There are sixteen rows, so row 99 is outside the model. The model has to answer 0 for it and
    // not read past its end.
    EXPECT_EQ(m.flags(m.index(99, 0)), 0u);
}

TEST_F(Palette, ATileDragsTheCreateGaugeTextAndEndsUnselected)
{
    panel->setSetup(p.sharedSetup());
    selectCode(28);
    EXPECT_EQ(panel->currentGaugeType(), 28);
    vork::gui::wx::DragState state;
    state.position = panel->GetScreenPosition();
    // The tile to drag is the selected one, and its code goes into the text. After the drag has
    // ended nothing is selected, so the second drag in this test has an empty text although it
    // starts from the same state.
    panel->onDragStart(state);
    EXPECT_EQ(vork::toUtf8(panel->dragText()), "<tq:create_gauge type=\"28\"/>");
    EXPECT_TRUE(panel->onDrop(true, state) == false) << "a cancelled drop takes nothing";
    panel->onDragEnd(true, state);
    EXPECT_EQ(panel->currentGaugeType(), 0);

    // a drag that starts outside the tiles carries nothing
    panel->onDragStart(state);
    EXPECT_TRUE(panel->dragText().empty());
    panel->onDragEnd(true, state);
}

TEST_F(Palette, ASelectedTileIsFilledWithoutAnOutline)
{
    panel->setSetup(p.sharedSetup());
    selectCode(6); // the second tile
    qor::testing::pumpFor(20);
    const wxColour outline = vork::gui::wx::SmartColour(12).colour();
    const wxColour highlight = vork::gui::wx::SmartColour(13).colour();
    // Were both colours the same, the pixel checks below would pass or fail without telling
    // anything about the outline.
    ASSERT_NE(outline, highlight);
    wxWindow* tiles = panel->grid()->viewport();
    wxBitmap bitmap(tiles->GetClientSize().x, tiles->GetClientSize().y, 24);
    {
        wxMemoryDC dc(bitmap);
        ASSERT_TRUE(vork::gui::wx::renderWindowTo(tiles, dc));
    }
    const wxImage image = bitmap.ConvertToImage();
    // A tile is as wide as the row is high, so the second tile starts at x = tile. With the 32 of
    // the order test, the checks read the pixels (16, 0), (48, 0) and (48, 7).
    const int tile = panel->rowHeight();
    auto at = [&image](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    EXPECT_EQ(at(tile / 2, 0), outline) << "the first tile's top edge";
    EXPECT_EQ(at(tile + tile / 2, 0), highlight) << "the selected tile has no top edge";
    // A point inside the tile and above its middle, to show that the highlight fills the tile and
    // is not just a line along its edge.
    EXPECT_EQ(at(tile + tile / 2, tile / 2 - 9), highlight);
}

TEST_F(Palette, LosingTheFocusClearsTheSelection)
{
    panel->setSetup(p.sharedSetup());
    wxWindow* tiles = panel->grid()->viewport();
    selectCode(6);
    ASSERT_EQ(panel->currentGaugeType(), 6);
    // the focus leaves the tiles (sent as the toolkit sends it: an inactive test frame gets none)
    wxFocusEvent lost(wxEVT_KILL_FOCUS, tiles->GetId());
    lost.SetEventObject(tiles);
    // In a kill-focus event this is the window that receives the focus. It lies outside the tiles,
    // so the palette has to take the focus as lost.
    lost.SetWindow(other);
    tiles->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(panel->currentGaugeType(), 0);
}

TEST_F(Palette, ActivationEmitsTheTypeAndClearsTheSelection)
{
    panel->setSetup(p.sharedSetup());
    std::vector<int> activated;
    panel->gaugeActivated.connect(nullptr, [&activated](std::uint16_t code) { activated.push_back(code); });
    selectCode(12);
    // Copied before the signal is sent, since the handling of the activation clears the selection
    // this index comes from.
    const vork::ModelIndex tile = panel->grid()->sourceSelection().at(0);
    panel->grid()->sourceIndexActivated.emit(tile);
    EXPECT_EQ(activated, (std::vector<int> { 12 }));
    EXPECT_EQ(panel->currentGaugeType(), 0);
}

// --- the tree

class Tree : public ::testing::Test
{
protected:
    Tree()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(40, 40), wxSize(300, 400));
        tree = new GaugeTreePanel(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(tree, 1, wxEXPAND);
        frame->SetSizer(box);
        frame->Show();
        qor::testing::pumpUntil([this] { return tree->IsShownOnScreen(); });
    }
    ~Tree() override
    {
        // Unhooks the tree from the setup while the gauge page member still lives; the frame and
        // the tree in it go after that.
        tree->setSetup(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // The gauges all get the same place, as only their names and order matter to the tree. Naming
    // needs the switch set first and runs in an undo scope, because it changes the setup.
    std::shared_ptr<gaugetest::TestGauge> make(const char* name)
    {
        auto g = p.add<gaugetest::TestGauge>({ 10, 10, 20, 20 });
        SetupUndoScope macro(p.setup(), vork::String("name"));
        g->nameEditable = true;
        g->setName(vork::String(name));
        return g;
    }

    wxLogNull quiet;
    gaugetest::GaugePage p;
    wxFrame* frame = nullptr;
    GaugeTreePanel* tree = nullptr;
};

TEST_F(Tree, WithoutASetupQueriesAnswerAsForAnEmptySelection)
{
    EXPECT_FALSE(tree->canCut());
    EXPECT_FALSE(tree->canGroup());
    EXPECT_FALSE(tree->canUngroup());
    EXPECT_FALSE(tree->canClearScreen());
    EXPECT_TRUE(tree->canSelectAll());
    // What can be pasted does not depend on the tree's setup, so the tree is compared with the
    // shared answer and not with a fixed true or false.
    EXPECT_EQ(tree->canPaste(), GaugeSelection::canPaste());
    make("A");
    tree->setSetup(p.sharedSetup());
    tree->setPage(1);
    EXPECT_EQ(tree->tree()->rowCount(), 1);
    tree->setPage(999);
    EXPECT_EQ(tree->tree()->rowCount(), 0) << "no such page: no model";
}

TEST_F(Tree, GroupAndUngroupFollowTheSelection)
{
    auto a = make("A");
    auto b = make("B");
    tree->setSetup(p.sharedSetup());
    tree->setPage(1);
    GaugeSelection& sel = p.model().selection();
    sel.add(a);
    EXPECT_FALSE(tree->canGroup()) << "one gauge";
    EXPECT_TRUE(tree->canCut());
    sel.add(b);
    EXPECT_TRUE(tree->canGroup());
    EXPECT_FALSE(tree->canUngroup());
    tree->group();
    // Grouping puts the new group in place of its two members in the selection. With one gauge
    // selected, which is a group, ungrouping becomes possible and grouping does not.
    ASSERT_EQ(sel.gauges().size(), 1u);
    EXPECT_NE(dynamic_cast<GaugeGroup*>(sel.first().get()), nullptr);
    EXPECT_TRUE(tree->canUngroup());
    EXPECT_FALSE(tree->canGroup());
}

TEST_F(Tree, ACanvasSelectionShowsOnceWithoutEcho)
{
    auto a = make("A");
    auto b = make("B");
    tree->setSetup(p.sharedSetup());
    tree->setPage(1);
    GaugeSelection& sel = p.model().selection();
    // Both numbers are taken after the tree is set up, so the checks below see only what the
    // selection itself causes.
    const int syncs = tree->syncCount();
    const int steps = p.history().commandCount();
    sel.add(b);
    EXPECT_EQ(tree->syncCount(), syncs + 1);
    EXPECT_EQ(tree->tree()->sourceSelection(), sel.indexes());
    EXPECT_EQ(p.history().commandCount(), steps) << "a selection is no undo step, and the tree echoes none";
    // Calls the sync by hand with what the tree already shows. Stopping at an equal selection is
    // what keeps tree and page from answering each other without end.
    tree->syncFromSelection(sel.indexes());
    EXPECT_EQ(tree->syncCount(), syncs + 1) << "an equal selection is not set again";

    // and from the tree to the page
    tree->tree()->selectSource(vork::ModelSelection(p.model().indexOf(a.get())));
    EXPECT_TRUE(sel.isSelected(a.get()));
    EXPECT_FALSE(sel.isSelected(b.get()));
}

TEST_F(Tree, APageThatDoesNotExistLeavesTheTreeWithoutAModel)
{
    make("A");
    tree->setSetup(p.sharedSetup());
    tree->setPage(1);
    // Makes sure that there was a model to lose; otherwise the null below would prove nothing.
    ASSERT_NE(tree->tree()->treeProxy()->sourceModel(), nullptr);
    tree->setPage(999);
    EXPECT_EQ(tree->tree()->treeProxy()->sourceModel(), nullptr);
    EXPECT_EQ(tree->tree()->rowCount(), 0);
    EXPECT_EQ(tree->currentPage(), nullptr);
    tree->setPage(1);
    EXPECT_EQ(tree->tree()->treeProxy()->sourceModel(), &p.page().gaugeModel()) << "back on a real page";
}

TEST_F(Tree, SelectNoneCancelsADragAndClearsTheSelection)
{
    auto a = make("A");
    tree->setSetup(p.sharedSetup());
    tree->setPage(1);
    p.model().selection().add(a);
    struct Handler : vork::gui::wx::IDragHandler
    {
        bool cancelled = false;
        // Keeps the cancel flag it is given, so the test can tell a cancelled drag from one that
        // ended in the normal way.
        void onDragEnd(bool cancel, const vork::gui::wx::DragState&) override { cancelled = cancel; }
    } handler;
    tree->tree()->SetFocus();
    // The drag holds the address of a local handler. selectNone has to end it before the test
    // returns, or the address would outlive the object.
    vork::gui::wx::DragEventHandler::beginDrag(&handler, 1, tree->GetScreenPosition(), nullptr);
    ASSERT_TRUE(vork::gui::wx::DragEventHandler::isDragging(&handler));
    tree->selectNone();
    EXPECT_FALSE(vork::gui::wx::DragEventHandler::isDragging(&handler));
    EXPECT_TRUE(handler.cancelled);
    EXPECT_TRUE(p.model().selection().isEmpty());
}

// --- the lock strip

TEST(LayoutLock, TheStripFollowsTheActionAndTogglesIt)
{
    wxLogNull quiet;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "lock", wxPoint(40, 40), wxSize(400, 80));
    vork::gui::wx::UiAction action;
    action.setup(frame, vork::String("Lock Layout"));
    action.setCheckable();
    // Set before the strip is made, so the strip has to read the action's state at its creation.
    // No toggled signal reaches it for this change.
    action.setChecked(true);
    auto* strip = new LayoutLockedWarning(frame, &action);
    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(strip, 0);
    // The spacer takes the spare width, so the strip keeps its own natural width and the two
    // widths below can be compared.
    box->AddStretchSpacer(1);
    frame->SetSizer(box);
    // Closes the circle: the strip's toggle changes the action, the action sends the signal, and
    // only that sets the look of the strip. The action holds the state, so a menu entry and the
    // strip cannot disagree.
    action.toggled.connect(nullptr, [strip](bool locked, vork::gui::wx::ActionEventArgs&) { strip->setLocked(locked); });
    frame->Show();
    qor::testing::pumpFor(20);
    EXPECT_TRUE(strip->isLocked()) << "made while locked";
    EXPECT_TRUE(strip->message()->IsShown());
    const int lockedWidth = strip->GetSize().x;
    strip->toggle();
    EXPECT_FALSE(action.isChecked());
    EXPECT_FALSE(strip->message()->IsShown());
    EXPECT_LT(strip->GetSize().x, lockedWidth) << "narrower without the text";
    strip->toggle();
    EXPECT_TRUE(action.isChecked()) << "twice is as before";
    EXPECT_TRUE(strip->isLocked());
    strip->unlock();
    EXPECT_FALSE(action.isChecked());
    // Unlocking twice must not act like a toggle, which would lock the layout again.
    strip->unlock();
    EXPECT_FALSE(strip->isLocked()) << "unlocking again only shows the unlocked look";
    vork::gui::wx::testing::saveScreenshot(frame, "layout_lock_strip");
    frame->Destroy();
    // Deletes the frame, and the strip in it, while the local action still lives, because the
    // strip was given its address.
    qor::testing::pumpFor(10);
}

} // namespace
