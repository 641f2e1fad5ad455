/*
 * Gives a channel a sensor from the sensor library, picked by category from a sorted list with the
 * notes beside it. Choosing a category refills the model from the library. A sort proxy sits
 * between that model and the grid, so a grid row must be mapped before it is used as a model row.
 * Choosing a row shows its notes and copies the entry into the channel; refresh goes the other way
 * and finds the row for the sensor the channel already has. The layout is read from the settings
 * on construction and written back on destruction.
 */
#include "trelliq/channels/channel_editor_page_library.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "setupvocab/vocabulary.h"
#include "trelliq/common/html_frame.h"
#include "trelliq/setup/enum_names.h"
#include "trelliq/setup/sensor_library.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/grid/header_adapter.h"
#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/value/colour_text.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/combo_box.h"

using namespace vork::gui::wx;

namespace {

const wchar_t* const kSplitterKey = L"ChannelEditorPageLibrary/splitter/main";
const wchar_t* const kSortKey = L"ChannelEditorPageLibrary/sort";

// Alpha is fixed at 255, so a translucent colour comes out as an opaque one.
vork::String htmlColour(const wxColour& c)
{
    vork::String text;
    vork::colourToHtml(vork::ColourBytes { c.Red(), c.Green(), c.Blue(), 255 }, text);
    return text;
}

} // namespace

SensorLibraryModelTraits::SensorLibraryModelTraits()
{
    auto& f = addField(vork::translate(L"Sensor"));
    f.displayText = [](SensorLibraryEntry* const& entry, const vork::ModelIndex&) {
        return entry ? entry->name() : vork::String();
    };
    f.altText = f.displayText;
}

ChannelEditorPageLibrary::ChannelEditorPageLibrary(wxWindow* container, SensorLibrary* library, vork::Settings* settings)
    : ChannelEditorPage(container, "ChannelEditorPageLibrary"),
      library_(library ? *library : SensorLibrary::instance()), settings_(settings)
{
    auto* caption = new LabelDivider(this, vork::translate(L"Sensor Library"));
    auto* categoryLabel = new Label(this, vork::translate(L"Category"));
    categories_ = new ComboBox(this, wxCB_READONLY);
    splitter_ = new Splitter(this);
    splitter_->setContentsLeast(true);
    list_ = new ModelGridAuto(splitter_, wxBORDER_THEME | wxVSCROLL | wxHSCROLL);
    list_->setSelectionMode(1);
    list_->setStretchLastColumn(true);
    notes_ = new HtmlWindow(splitter_, wxID_ANY, wxDefaultPosition, wxDefaultSize, "htmlWindow");
    notes_->SetBackgroundColour(GetBackgroundColour());
    notes_->SetForegroundColour(GetForegroundColour());

    header_ = createHeaderView(list_)->view();
    header_->enableClickSorting();
    header_->sortOrderChanged.connect(this, [this](int column, vork::ModelSortMode mode) {
        sortProxy_->setSort(column, mode);
    });

    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // Widths follow the font in use: if the sample text measures 140 pixels, the category box is
    // at least 148 wide and the list pane starts at 444.
    const int w = dc.GetTextExtent(L"9999999999999999999").x;
    splitter_->split(list_, notes_, 1);
    splitter_->setSizes((w + 8) * 3, -1);
    categories_->SetMinSize(wxSize(w + 8, -1));

    const int s = defaultSpacing();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(categoryLabel, 0, wxALIGN_CENTER_VERTICAL);
    row->AddSpacer(s);
    row->Add(categories_, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(caption, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(row, 0, wxEXPAND | wxBOTTOM, s);
    column->Add(splitter_, 1, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, s);
    SetSizer(outer);

    setWindowHelp("ChannelEditorPageLibrary/box", caption);
    setWindowHelp("ChannelEditorPageLibrary/categoryLabel", categoryLabel);
    setWindowHelp("ChannelEditorPageLibrary/categoryDropdown", categories_);
    setWindowHelp("ChannelEditorPageLibrary/sensorList", list_);
    setWindowHelp("ChannelEditorPageLibrary/notes", notes_);

    // Connected before fillCategories runs below, because its notifySelection(0) relies on this
    // handler to fill the list.
    categories_->selectionChanged.connect(this, [this](int) { fillSensorList(); });
    sortProxy_->setSource(model_.get());
    list_->setModel(sortProxy_.get());
    list_->selectionChanged.connect(this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
    restoreLayout();
    fillCategories();
}

// The layout is saved first, while the splitter and proxy still hold their state. The grid is a
// child window and outlives the page's own members, so it must let go of the proxy, and the proxy
// of the model, before those references are dropped.
ChannelEditorPageLibrary::~ChannelEditorPageLibrary()
{
    saveLayout();
    list_->setModel(nullptr);
    sortProxy_->setSource(nullptr);
}

vork::Settings& ChannelEditorPageLibrary::settings() const
{
    return settings_ ? *settings_ : theApp->settings();
}

// The sensor type is set before the base class takes the channel, so the page never starts on a
// sensor of another type. A null channel is still passed on, which empties the page.
void ChannelEditorPageLibrary::setChannel(const vork::GuardedPtr<Channel>& channel)
{
    if (Channel* c = channel.get())
        c->setSensorType(TID_SENSOR_LIBRARY);
    ChannelEditorPage::setChannel(channel);
}

// The grid's row number counts sorted rows, so it goes through the proxy before the model is
// asked. Column 0 is used whatever column was selected. No selection, an invalid index or a row
// without an item gives null.
SensorLibraryEntry* ChannelEditorPageLibrary::selectedItem() const
{
    const vork::ModelSelection& selection = list_->selection();
    if (selection.isEmpty() || !selection.at(0).isValid())
        return nullptr;
    const vork::ModelIndex row = sortProxy_->mapToSource(vork::ModelIndex(selection.at(0).row(), 0));
    SensorLibraryEntry* const* entry = model_->item(row);
    return entry ? *entry : nullptr;
}

// Box entries are appended in the order of library_.categories(), and fillSensorList uses the box
// index directly as an index into that list, so the box must not be sorted or filtered.
void ChannelEditorPageLibrary::fillCategories()
{
    categories_->Clear();
    categories_->SetValue(vork::String());
    for (const SensorLibraryCategory* category : library_.categories())
        categories_->Append(category->name);
    // With no categories there is nothing to select, so the list is emptied by a direct call
    // instead.
    if (categories_->GetCount() > 0)
        categories_->notifySelection(0);
    else
        fillSensorList();
}

// Replaces the whole model with the entries of the selected category. The model holds plain
// pointers to the library's entries, so the library must outlive it.
void ChannelEditorPageLibrary::fillSensorList()
{
    list_->Freeze();
    model_->clear();
    const int index = categories_->GetSelection();
    const auto& all = library_.categories();
    // A box without a selection reports a negative index; the model then stays empty.
    if (index >= 0 && index < static_cast<int>(all.size())) {
        for (SensorLibraryEntry* entry : all[static_cast<std::size_t>(index)]->entries)
            model_->append(entry);
        model_->notifyAllChanged();
    }
    list_->Thaw();
}

void ChannelEditorPageLibrary::refresh()
{
    if (isUpdating())
        return;
    Updating updating(*this);
    SetupItem* sensor = sensorItem().get();
    // The lookup returns a const entry while the model and selection use plain pointers; the cast
    // only lets the two be compared.
    SensorLibraryEntry* found = sensor ? const_cast<SensorLibraryEntry*>(library_.findEntry(*sensor)) : nullptr;
    if (!found) {
        list_->clearSelection();
        return;
    }
    // When the right row is already selected, the list is not rebuilt.
    if (found == selectedItem())
        return;
    const int category = categories_->FindString(found->category(), true);
    if (category != wxNOT_FOUND)
        categories_->setSelection(category);
    // Filled by a direct call, so the rows are those of the new category before the search below
    // starts.
    fillSensorList();
    int row = -1;
    for (int r = 0; r < model_->size(); ++r) {
        if (model_->at(r) == found) {
            row = r;
            break;
        }
    }
    // The search gives a model row, the grid needs a sorted one: with C, A, B in the model and
    // ascending order, C is model row 0 but grid row 2.
    const vork::ModelIndex shown = row >= 0 ? sortProxy_->mapFromSource(model_->index(row, 0)) : vork::ModelIndex();
    if (shown.isValid()) {
        list_->setSelection(vork::ModelSelection(vork::ModelIndex(shown.row(), 0)));
        list_->ensureSelectionVisible();
    } else {
        list_->clearSelection();
    }
}

// The guard is held while the channel changes, so a refresh set off by setSensorFromLibrary
// returns at once instead of rebuilding the list in the middle of a selection. Losing the
// selection clears the notes but leaves the channel's sensor as it is.
void ChannelEditorPageLibrary::onSelectionChanged()
{
    Updating updating(*this);
    SensorLibraryEntry* entry = selectedItem();
    if (!entry) {
        clearNotes();
        return;
    }
    setNotes(entry->notes());
    if (Channel* c = channel())
        c->setSensorFromLibrary(*entry);
}

// Notes that already contain an html tag are shown as they stand; other text is wrapped in a page
// with the window's colours. The text is joined on after the colours are filled in, so a "%0"
// within the notes is not taken for a placeholder.
void ChannelEditorPageLibrary::setNotes(const vork::String& text)
{
    if (text.find(L"<html") != vork::String::npos) {
        notesPage_ = text;
    } else {
        const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        const bool dark = theApp && theApp->theme() == 1;
        const wxColour foreground = dark ? wxColour(200, 200, 200) : GetForegroundColour();
        notesPage_ = vork::FormatArgs(L"<html><body bgcolor=\"%0\" text=\"%1\">")
                         .arg(htmlColour(background))
                         .arg(htmlColour(foreground))
                         .str()
            + text + L"</body></html>";
    }
    notes_->SetPage(notesPage_);
}

void ChannelEditorPageLibrary::restoreLayout()
{
    const vork::String split = settings().getValue(kSplitterKey).toString();
    if (!split.empty())
        splitter_->restoreState(split);
    const vork::String sort = settings().getValue(kSortKey).toString();
    // No stored order means ascending (1). A stored name that is not known means unsorted (0).
    std::int32_t order = 1;
    if (!sort.empty() && !channelListSortNames().findValue(sort, order))
        order = 0;
    // The proxy and the header arrow are set separately and must be given the same order.
    sortProxy_->setSort(0, static_cast<vork::ModelSortMode>(order));
    header_->setSortIndicator(0, order == 1 ? VorkWxHeaderSortUp : order == 2 ? VorkWxHeaderSortDown : VorkWxHeaderSortNone);
}

void ChannelEditorPageLibrary::saveLayout()
{
    vork::Settings& store = settings();
    store.setValue(kSplitterKey, vork::Variant(splitter_->saveState()));
    vork::String name;
    // The order is stored by name, and restoreLayout turns the name back through the same table.
    channelListSortNames().nameOf(static_cast<std::int32_t>(sortProxy_->sortMode()), name);
    store.setValue(kSortKey, vork::Variant(name));
    try {
        store.saveDefault();
    } catch (const std::exception&) {
        // kept in memory; the next save writes them
    }
}
