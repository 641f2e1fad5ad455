// The graphic pickers, their dialog, and the picture file dialogs.
#include "trelliq/screens/gui/graphic_picker.h"

#include <cstring>

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_file_load.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/screens/gui/graphic_list_model.h"
#include "trelliq/screens/gui/graphic_resize_dialog.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/screens/gui/graphic_views.h"
#include "trelliq/setup/setup.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/grid_find.h"
#include "vork/gui/file_dialog.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/message_box.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace {

// Lets the user choose a graphic from the setup or load one from a picture file. GraphicPickerBase
// holds the current source and listens to its setup item; GraphicPicker shows it as a name,
// GraphicPickerLarge as a preview, and GraphicPickerDialog offers a model's graphics in a grid.
// Opening a file and clearing go through pick(), which sets the source and then emits
// sourcePicked, while setSource and selectByPath only set it. Sources are held by guarded
// pointers, so code here checks for a live one before using it.
const char* const kPickerFolderKey = "GraphicPickerBase/folder";
const char* const kPickerDialogGeometryKey = "GraphicPickerDialog/geometry";

// A failed icon lookup gives an empty icon instead of an exception, so the pickers can still be
// built.
vork::gui::wx::Icon pickerIcon(const char* name)
{
    try {
        return vork::gui::wx::App::findThemedIcon(vork::String(name));
    } catch (...) {
        return vork::gui::wx::Icon();
    }
}

vork::gui::wx::BitmapButton* pickerButton(wxWindow* parent, const char* icon, const char* tip)
{
    auto* button = new vork::gui::wx::BitmapButton(parent, pickerIcon(icon));
    button->SetToolTip(vork::translate(tip));
    if (!button->GetBitmap().IsOk())
        button->SetLabel(vork::translate(tip)); // without the program's images
    return button;
}

// Tries three folders in turn: the current file's, the one remembered from the last choice, the
// user's documents. For /pics/a.png that is /pics, but only if it exists; otherwise the next is
// tried.
vork::String startFolder(const vork::String& currentPath)
{
    if (!currentPath.IsEmpty()) {
        const vork::String folder = vork::parentPathOf(currentPath);
        if (!folder.IsEmpty() && vork::isDirectory(folder))
            return folder;
    }
    const vork::String remembered = graphicSettings().getValue(vork::String(kPickerFolderKey)).toString();
    if (!remembered.IsEmpty() && vork::isDirectory(remembered))
        return remembered;
    return vork::getSpecialFolder(vork::FolderDocuments, true);
}

vork::String askImageFile(bool save, const vork::String& currentPath)
{
    ImageFileRequest request;
    request.save = save;
    request.title = vork::translate(save ? "Save Image File" : "Select Image File");
    request.filter = save ? vork::String("PNG (*.png)|*.png;|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg;*.jpeg")
                          : vork::String("All Image Files|*.bmp;*.gif;*.jpg;*.jpeg;*.png;|BMP Files (*.bmp)|*.bmp|"
                                         "GIF Files (*.gif)|*.gif|JPEG Files (*.jpg)|*.jpg;*.jpeg|PNG Files (*.png)|*.png");
    request.folder = startFolder(currentPath);
    request.fileName = currentPath.IsEmpty() ? vork::String() : vork::fileNameOf(currentPath);
    const vork::String path = imageFileChooser()(request);
    if (!path.IsEmpty())
        graphicSettings().setValue(vork::String(kPickerFolderKey), vork::Variant(vork::parentPathOf(path)));
    return path;
}

} // namespace

// The chooser is a function object handed out by reference, so a caller can put another in its
// place, for instance to answer without a dialog; askImageFile calls whatever is there.
ImageFileChooser& imageFileChooser()
{
    static ImageFileChooser chooser = [](const ImageFileRequest& r) {
        vork::gui::wx::FileDialog dialog(nullptr, r.title, r.folder, r.fileName, r.filter,
            r.save ? (wxFD_SAVE | wxFD_OVERWRITE_PROMPT) : (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
        if (dialog.ShowModal() != wxID_OK)
            return vork::String();
        vork::String path(dialog.GetPath());
        // Only the first filter, PNG, adds an extension here: "plan" becomes "plan.png", while
        // "plan.bmp" stays as the dialog returned it.
        if (r.save && vork::extensionOf(path).IsEmpty() && dialog.GetFilterIndex() == 0)
            path += vork::String(".png"); // the dialog's default extension
        return path;
    };
    return chooser;
}

vork::String askImageFileToOpen(const vork::String& currentPath)
{
    return askImageFile(false, currentPath);
}

vork::String askImageFileToSave(const vork::String& currentPath)
{
    return askImageFile(true, currentPath);
}

// Turns any exception from the action into an error box; false means it threw. The handlers only
// collect the text, so the box, which runs its own event loop, opens after the exception has been
// dealt with.
bool runReportingErrors(wxWindow* window, const std::function<void()>& action)
{
    vork::String message;
    try {
        action();
        return true;
    } catch (const vork::Exception& e) {
        message = e.message();
    } catch (const std::exception& e) {
        message = vork::String::fromUtf8(e.what(), std::strlen(e.what()));
    } catch (...) {
        message = vork::translate("Unspecified Exception");
    }
    vork::gui::wx::AppMessageBox(message, wxOK | wxICON_ERROR, window);
    return false;
}

void reloadGraphicFromSource(Graphic& graphic, wxWindow* window)
{
    GraphicFileRef ref;
    ref.setPath(graphic.sourcePath());
    if (vork::isRegularFile(ref.path)) {
        // The action holds a guarded pointer rather than the reference, so a graphic that has died
        // by then is skipped.
        vork::GuardedPtr<Graphic> guard(&graphic);
        runReportingErrors(window, [guard] {
            if (Graphic* live = guard.get())
                live->reload();
        });
        return;
    }
    vork::gui::wx::AppMessageBox(
        vork::FormatArgs(vork::translate("Source file could not be found: %0")).arg(ref.displayPath).str(),
        wxOK | wxICON_WARNING, window);
}

// A path the model already knows is reloaded in place and its existing graphic returned, even if
// the reload failed, since that error has been shown by then. Otherwise the file is added, and
// exceptions from addFromFile go on to the caller. An empty path gives an empty pointer.
vork::GuardedPtr<Graphic> loadOrReloadGraphicFile(Setup& setup, const vork::String& path, wxWindow* window)
{
    if (path.IsEmpty())
        return {};
    if (vork::GuardedPtr<GraphicSource> source = setup.graphicModel().findByName(path)) {
        if (vork::GuardedPtr<Graphic> graphic = source->graphicAt(0)) {
            reloadGraphicFromSource(*graphic, window);
            return graphic;
        }
    }
    vork::GuardedPtr<GraphicSource> added = setup.graphicModel().addFromFile(path);
    return added ? added->graphicAt(0) : vork::GuardedPtr<Graphic>();
}

// --- the base

GraphicPickerBase::GraphicPickerBase(wxWindow* parent)
    : Panel(parent, wxTAB_TRAVERSAL, "GraphicPicker")
    , source_(nullGraphicSource())
{
}

// The item can outlive the picker, so it must not be left holding a pointer to it.
GraphicPickerBase::~GraphicPickerBase()
{
    if (listened_)
        listened_->removeListener(this);
}

void GraphicPickerBase::createActionButtons()
{
    reload_ = pickerButton(this, "update.png", "Reload");
    open_ = pickerButton(this, "folder-open.png", "Open");
    clear_ = pickerButton(this, "cross.png", "Clear");
    reload_->clicked.connect(this, [this] { reload(); });
    open_->clicked.connect(this, [this] { browse(); });
    clear_->clicked.connect(this, [this] { clear(); });
}

// Clears the source while the old setup is still held, then swaps setups. A given model wins over
// the setup's own graphic model; with neither, model_ stays null and updateEnabled turns the
// buttons off.
void GraphicPickerBase::setSetup(std::shared_ptr<Setup> setup, GraphicSourceModel* model)
{
    model_ = nullptr;
    setSource(vork::GuardedPtr<GraphicSource>());
    setup_ = std::move(setup);
    if (model)
        model_ = model;
    else if (setup_)
        model_ = &setup_->graphicModel();
    updateEnabled();
}

void GraphicPickerBase::setSource(const vork::GuardedPtr<GraphicSource>& source)
{
    const vork::GuardedPtr<GraphicSource> next = source ? source : nullGraphicSource();
    SetupItemPtr oldItem = source_ ? source_->setupItem() : SetupItemPtr();
    SetupItemPtr newItem = next ? next->setupItem() : SetupItemPtr();
    source_ = next;
    // Comparing with listened_ as well catches a source that stays the same while its item has
    // changed: old and new item are then read from the same source and agree, but the picker still
    // listens to the former one. Removing before adding leaves at most one registration.
    if (oldItem != newItem || listened_ != newItem) {
        if (listened_)
            listened_->removeListener(this);
        listened_ = newItem;
        if (listened_)
            listened_->addListener(this);
    }
}

// Setting the same source again has an effect: if it has died the null source takes its place, and
// if its item has changed the listener moves along.
void GraphicPickerBase::onNodeEvent(const SetupNodeEvent&)
{
    setSource(source_);
}

void GraphicPickerBase::updateEnabled()
{
    const bool on = model_.get() != nullptr;
    // The buttons are null until createActionButtons has run.
    for (wxWindow* button : { static_cast<wxWindow*>(reload_), static_cast<wxWindow*>(open_), static_cast<wxWindow*>(clear_) })
        if (button)
            button->Enable(on);
}

vork::GuardedPtr<Graphic> GraphicPickerBase::currentGraphic() const
{
    GraphicSource* live = source_.get();
    return live ? live->graphicAt(0) : vork::GuardedPtr<Graphic>();
}

void GraphicPickerBase::selectByPath(const vork::String& path)
{
    if (!setup_ || path.IsEmpty()) {
        setSource(vork::GuardedPtr<GraphicSource>());
        return;
    }
    setSource(setup_->graphicModel().findByName(path));
}

void GraphicPickerBase::pick(const vork::GuardedPtr<GraphicSource>& source)
{
    setSource(source);
    // The stored source_ is sent, not the argument, since an empty argument has become the null
    // source. It is set first, so a listener that asks the picker gets the new graphic.
    sourcePicked.emit(source_);
}

void GraphicPickerBase::selectFromDialog()
{
    GraphicSourceModel* model = model_.get();
    if (!model)
        return;
    // The required size becomes the dialog's filter; a zero in either number leaves the filter
    // out.
    auto* dialog = new GraphicPickerDialog(this, model, vork::translate("Select Graphic"), requiredWidth, requiredHeight);
    dialog->selectSource(source_);
    if (dialog->ShowModal() == wxID_OK && dialog->choice()) {
        source_ = dialog->choice();
        sourcePicked.emit(source_);
    }
    dialog->Destroy();
}

void GraphicPickerBase::browse()
{
    if (!setup_)
        return;
    GraphicSource* live = source_.get();
    const vork::String path = askImageFileToOpen(live ? live->fullName() : vork::String());
    if (path.IsEmpty())
        return;
    runReportingErrors(this, [this, path] { loadFile(path); });
}

// There are three outcomes: a file the setup already has is picked as it is, an oversized one goes
// through the resize dialog, and any other is added unchanged. Cancelling the resize adds nothing
// and leaves the current source alone.
void GraphicPickerBase::loadFile(const vork::String& path)
{
    if (!setup_)
        return;
    GraphicFileLoad load;
    {
        // The inner block ends the busy cursor before a dialog can open.
        wxBusyCursor busy;
        load = prepareGraphicFile(*setup_, path);
    }
    if (load.existing) {
        pick(load.existing);
        return;
    }
    GraphicModel& graphics = setup_->graphicModel();
    if (load.tooBig) {
        auto* dialog = new GraphicResizeDialog(this, vork::translate("Resize to fit screen"));
        GraphicResizeRequest request;
        // Only a raw pointer goes into the request, so load must keep the picture until the dialog
        // is done and addRescaled has used it.
        request.graphic = load.temporary.get();
        request.setup = setup_;
        request.width = load.screenWidth;
        request.height = load.screenHeight;
        dialog->setRequest(request);
        const bool accepted = dialog->ShowModal() == wxID_OK;
        const GraphicRescaleSettings options = dialog->options();
        dialog->Destroy();
        if (!accepted)
            return;
        wxBusyCursor busy;
        pick(graphics.addRescaled(options, load.temporary.get()));
        return;
    }
    pick(graphics.addTemporary(std::move(load.temporary)));
}

void GraphicPickerBase::reload()
{
    if (vork::GuardedPtr<Graphic> graphic = currentGraphic())
        reloadGraphicFromSource(*graphic, this);
}

void GraphicPickerBase::clear()
{
    // With nothing to clear, listeners get no sourcePicked and so no needless change.
    if (source_.get() == nullGraphicSource().get())
        return;
    pick(nullGraphicSource());
}

// --- the compact picker

GraphicPicker::GraphicPicker(wxWindow* parent)
    : GraphicPickerBase(parent)
{
    using namespace vork::gui::wx;
    edit_ = new ButtonEdit(this, vork::String(), vork::String("..."), wxTE_READONLY);
    createActionButtons();
    edit_->button()->clicked.connect(this, [this] { selectFromDialog(); });
    const int gap = defaultSpacing();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(edit_, 1, wxEXPAND);
    for (wxWindow* button : { static_cast<wxWindow*>(reloadButton()), static_cast<wxWindow*>(openButton()),
             static_cast<wxWindow*>(clearButton()) })
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    SetSizer(row);
    updateEnabled();
}

void GraphicPicker::setSource(const vork::GuardedPtr<GraphicSource>& source)
{
    GraphicPickerBase::setSource(source);
    // Read back after the base call, which may have put the null source in place of an empty
    // argument. The parameter hides the method of the same name, hence this->.
    GraphicSource* live = this->source().get();
    edit_->setValue(live ? live->name() : vork::String());
}

void GraphicPicker::showMultipleValues()
{
    // Only the text changes; the source set before stays current.
    edit_->setValue(vork::translate("{Multiple}"));
}

void GraphicPicker::updateEnabled()
{
    GraphicPickerBase::updateEnabled();
    edit_->Enable(model() != nullptr);
}

// --- the large picker

GraphicPickerLarge::GraphicPickerLarge(wxWindow* parent)
    : GraphicPickerBase(parent)
{
    using namespace vork::gui::wx;
    more_ = pickerButton(this, "more-horiz.png", "Select Graphic");
    createActionButtons();
    preview_ = new Panel(this, wxBORDER_THEME, "preview");
    preview_->setBackgroundSmartColour(SmartColour(5));
    // The picture is looked up at each paint, so a new source needs no more than a refresh. The
    // handler fills the whole area first, which is why the refreshes can go without erasing.
    preview_->setPaintHandler([this](wxDC& dc) {
        const wxRect r(wxPoint(0, 0), preview_->GetClientSize());
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(preview_->GetBackgroundColour()));
        dc.DrawRectangle(r);
        dc.SetTextForeground(preview_->GetForegroundColour());
        drawGraphicCell(dc, currentGraphic(), r);
    });
    more_->clicked.connect(this, [this] { selectFromDialog(); });
    preview_->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { selectFromDialog(); });

    const int gap = defaultSpacing();
    auto* buttons = new wxWrapSizer(wxVERTICAL);
    for (wxWindow* button : { static_cast<wxWindow*>(more_), static_cast<wxWindow*>(reloadButton()),
             static_cast<wxWindow*>(openButton()), static_cast<wxWindow*>(clearButton()) })
        buttons->Add(button, 0, wxBOTTOM, gap);
    buttons->AddStretchSpacer();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(preview_, 1, wxEXPAND);
    row->Add(buttons, 0, wxEXPAND | wxLEFT, gap);
    SetSizer(row);
    // Leaves room for four buttons in one column, which the wrap sizer would otherwise break up:
    // buttons 24 high with a gap of 6 need 4 * 30 = 120. A width of -1 sets no minimum.
    SetMinSize(wxSize(-1, 4 * (more_->GetBestSize().y + gap)));
    updateEnabled();
}

void GraphicPickerLarge::setSource(const vork::GuardedPtr<GraphicSource>& source)
{
    GraphicPickerBase::setSource(source);
    preview_->Refresh(false);
}

void GraphicPickerLarge::showMultipleValues()
{
    preview_->Refresh(false);
}

void GraphicPickerLarge::updateEnabled()
{
    GraphicPickerBase::updateEnabled();
    const bool on = model() != nullptr;
    more_->Enable(on);
    preview_->Enable(on);
}

// --- the dialog

GraphicPickerDialog::GraphicPickerDialog(
    wxWindow* parent, GraphicSourceModel* model, const vork::String& title, int filterWidth, int filterHeight)
    : Dialog(parent, title, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , model_(model)
    , filtered_(new GraphicListModel(model ? model->graphicModel() : nullptr))
    , filterWidth_(filterWidth)
    , filterHeight_(filterHeight)
{
    using namespace vork::gui::wx;
    // Unless both sizes are given there is no check box, and sizeFilter_ stays null, which
    // applyFilter takes as no filter.
    if (filterWidth_ != 0 && filterHeight_ != 0) {
        sizeFilter_ = new CheckBox(this,
            vork::FormatArgs(vork::translate("Show %0x%1 only")).argInt(filterWidth_).argInt(filterHeight_).str());
        sizeFilter_->SetValue(true);
        sizeFilter_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { applyFilter(); });
    }
    grid_ = new ReflowGrid(this);
    grid_->SetMinSize(dpiScaleSize(this, 400, 300));
    ok_ = createOkButton(this);
    cancel_ = createCancelButton(this);
    ok_->Enable(false);

    const int gap = defaultSpacing();
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (sizeFilter_)
        column->Add(sizeFilter_, 0, wxALL, gap);
    column->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT | (sizeFilter_ ? 0 : wxTOP), gap);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok_, 0, wxRIGHT, gap);
    buttons->Add(cancel_);
    column->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(column);

    grid_->indexActivated.connect(this, [this] { accept(); });
    grid_->selectionChanged.connect(this, [this](const vork::ModelSelection& selection) { ok_->Enable(!selection.isEmpty()); });
    // The stored geometry is restored after the fit, which would otherwise override the size.
    // applyFilter comes last because it uses both the grid and the OK button.
    restoreWindowGeometry(this, vork::String(kPickerDialogGeometryKey));
    applyFilter();
}

GraphicPickerDialog::~GraphicPickerDialog()
{
    storeWindowGeometry(this, vork::String(kPickerDialogGeometryKey));
    // filtered_ is destroyed with the members, before the base class destroys the child windows,
    // so the grid must let go of its model here.
    grid_->setListModel(nullptr);
}

GraphicSourceModel* GraphicPickerDialog::shownModel() const
{
    return showingFiltered_ ? static_cast<GraphicSourceModel*>(filtered_.get()) : model_.get();
}

void GraphicPickerDialog::applyFilter()
{
    showingFiltered_ = sizeFilter_ && sizeFilter_->GetValue();
    if (showingFiltered_)
        rebuildFilteredList();
    GraphicSourceModel* shown = shownModel();
    grid_->setListModel(shown);
    // The renderer is made for one model, so each switch between the full and the filtered list
    // needs a new one.
    auto* renderer = new GraphicModelRenderer(shown);
    renderer->setShowCaptions(true);
    grid_->setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(renderer));
    const int cell = static_cast<int>(vork::gui::wx::dpiScale(this, 120));
    grid_->setTileWidth(cell);
    grid_->setRowSize(static_cast<float>(cell));
    int px = 16;
    int py = 16;
    grid_->GetScrollPixelsPerUnit(&px, &py);
    // Scrolls vertically by half a tile: a tile of 120 pixels gives steps of 60. The lower limit
    // of 1 matters because a rate of zero would turn vertical scrolling off.
    grid_->SetScrollRate(px, std::max(1, cell / 2));
    ok_->Enable(!grid_->selection().isEmpty());
}

void GraphicPickerDialog::rebuildFilteredList()
{
    GraphicSourceModel* model = model_.get();
    // A list that has rows is kept, so switching the check box back and forth does not add them
    // twice; one that stayed empty is scanned again.
    if (!model || filtered_->rowCount() > 0)
        return;
    for (int row = 0, n = model->rowCount(); row < n; ++row) {
        vork::GuardedPtr<GraphicSource> source = model->sourceAt(row);
        if (!source)
            continue;
        vork::GuardedPtr<Graphic> graphic = source->graphicAt(0);
        // Sizes must match exactly, and the source's first graphic decides: a filter of 320x240
        // takes neither 240x320 nor 640x480.
        if (graphic && graphic->width() == filterWidth_ && graphic->height() == filterHeight_)
            filtered_->append(source);
    }
}

// A source missing from the shown model, such as one the size filter leaves out, changes nothing
// in the grid.
void GraphicPickerDialog::selectSource(const vork::GuardedPtr<GraphicSource>& source)
{
    GraphicSourceModel* shown = shownModel();
    if (!shown)
        return;
    const vork::ModelIndex index = shown->indexOfSource(source);
    if (!index.isValid())
        return;
    vork::ModelSelection selection;
    selection.select(index);
    grid_->selectSource(selection);
}

int GraphicPickerDialog::currentRow() const
{
    const vork::ModelSelection& selection = grid_->sourceSelection();
    // The current index wins, then the first selected one; the result is -1 when the index used is
    // not valid.
    const vork::ModelIndex current = selection.current().isValid() ? selection.current() : selection.at(0);
    return current.isValid() ? current.row() : -1;
}

void GraphicPickerDialog::takeChoice()
{
    GraphicSourceModel* shown = shownModel();
    const int row = currentRow();
    // Row numbers belong to the shown model and must be resolved there, since the same number in
    // the other model can be a different graphic.
    choice_ = shown && row >= 0 ? shown->sourceAt(row) : vork::GuardedPtr<GraphicSource>();
}

void GraphicPickerDialog::accept()
{
    // The choice is taken before the base class accepts, so the caller finds it once ShowModal
    // returns.
    takeChoice();
    Dialog::accept();
}

void GraphicPickerDialog::runGuarded(wxCommandEvent& event)
{
    // The choice is taken here whatever the event was; selectFromDialog uses it only after
    // wxID_OK.
    takeChoice();
    Dialog::runGuarded(event);
}
