// The "Images" page.
#include "trelliq/app/configure/graphic_bitmap_panel.h"

#include <algorithm>
#include <set>

#include <wx/dirdlg.h>
#include <wx/mstream.h>
#include <wx/sizer.h>

#include "platform/files/atomic_save.h"
#include "setupvocab/vocabulary.h"
#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_model.h"
#include "trelliq/screens/gui/graphic_list_model.h"
#include "trelliq/screens/gui/graphic_picker.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/screens/gui/graphic_views.h"
#include "trelliq/screens/gui/zoom_controls.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/axis/gui/layout_metrics.h"
#include "vork/base/format.h"
#include "vork/files/paths.h"
#include "vork/gui/custom_dialog.h"
#include "vork/gui/message_box.h"
#include "vork/gui/splitter.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

namespace {

// The constructor reads the splitter state under this key and the destructor writes it there, so
// both must use the same text or the pane widths are forgotten between sessions.
const char* const kBitmapSplitterKey = "GraphicBitmapPanel/splitter";

// Picks the encoder from the extension, which is lower-cased first: "photo.JPEG" is looked up as
// "jpeg" and gives JPEG. PNG is the fallback for an extension that isn't listed, and also for
// none.
wxBitmapType imageTypeOfPath(const vork::String& path)
{
    const vork::String ext = vork::extensionLower(path);
    if (ext == "bmp")
        return wxBITMAP_TYPE_BMP;
    if (ext == "gif")
        return wxBITMAP_TYPE_GIF;
    if (ext == "jpg" || ext == "jpeg")
        return wxBITMAP_TYPE_JPEG;
    return wxBITMAP_TYPE_PNG;
}

} // namespace

// Hands out the chooser by reference, so a caller can assign another one and exportGraphics() will
// use it from then on. A chooser answers with the folder, or with an empty string when the user
// backs out; exportGraphics() ends quietly on the empty string.
GraphicFolderChooser& graphicFolderChooser()
{
    static GraphicFolderChooser chooser = [](const vork::String& title, const vork::String& start) {
        wxDirDialog dialog(nullptr, title, start);
        return dialog.ShowModal() == wxID_OK ? vork::String(dialog.GetPath()) : vork::String();
    };
    return chooser;
}

// Makes everything that refers to one graphic's element refer to another's. It leaves the first
// element itself in place and opens no undo scope; mergeGraphics() does both around the call.
void redirectGraphicReferences(SetupItem& from, SetupItem& to)
{
    std::vector<SetupItemPtr> entries;
    // The referrers are gathered in full before the first createReference(), because that call
    // changes the very relations being walked.
    from.referrers(entries);
    for (const SetupItemPtr& entry : entries) {
        SetupItemPtr owner = entry ? entry->parentItem() : nullptr;
        if (!owner)
            continue;
        // The new reference takes over the rid and the key of the old one, so the owner finds it
        // under the same property and only the target differs. An owner that reports key 0 for the
        // rid gets VID_FILE_NAME, the file name being what graphics are referred to by.
        const std::uint16_t rid = entry->getValueT<std::uint16_t>(VID_RID, 0);
        std::uint16_t key = owner->getReferenceVid(rid);
        if (key == 0)
            key = VID_FILE_NAME;
        owner->createReference(rid, key, &to);
    }
}

GraphicBitmapPanel::GraphicBitmapPanel(wxWindow* parent)
    : AppPanel(parent, wxTAB_TRAVERSAL, "GraphicBitmapPanel")
{
    using namespace vork::gui::wx;
    trelliq_help::helpIds();
    splitter_ = new Splitter(this);
    // Lets the splitter count what its panes' contents need as its least size, which the configure
    // tab in turn uses to decide when the page has to scroll.
    splitter_->setContentsLeast(true);
    list_ = new GraphicGrid(splitter_);
    list_->setSelectionBehavior(1);
    list_->setSelectionMode(4);
    auto* right = new Panel(splitter_, wxTAB_TRAVERSAL, "rightPanel");
    static const char* const labelTexts[] = { "Filename:", "Resolution:", "Size:", "Where Used:" };
    static const char* const labelHelp[] = { "GraphicBitmapPanel/filenameLabel ", "GraphicBitmapPanel/resolutionLabel ",
        "GraphicBitmapPanel/sizeLabel ", "GraphicBitmapPanel/whereUsedLabel" };
    static const char* const valueHelp[] = { "GraphicBitmapPanel/filename", "GraphicBitmapPanel/resolution",
        "GraphicBitmapPanel/size", "GraphicBitmapPanel/whereUsed" };
    const int gap = defaultSpacing();
    auto* form = new wxFlexGridSizer(2, gap, gap);
    // Only the value column takes extra width; the captions keep their natural size at its left.
    form->AddGrowableCol(1);
    // The three text arrays and values_ run in parallel. refreshSelection() fills values_ by the
    // same positions (0 file name, 1 resolution, 2 size, 3 where used), so a change of order here
    // has to be made there too.
    for (int i = 0; i < 4; ++i) {
        auto* label = new Label(right, vork::translate(labelTexts[i]));
        values_[i] = new LabelSelectable(right);
        setWindowHelp(labelHelp[i], label);
        setWindowHelp(valueHelp[i], values_[i]);
        form->Add(label, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        form->Add(values_[i], 0, wxEXPAND);
    }
    delete_ = new Button(right, vork::translate("&Delete"));
    replace_ = new Button(right, vork::translate("&Replace..."));
    merge_ = new Button(right, vork::translate("&Merge..."));
    import_ = new Button(right, vork::translate("&Import Graphic..."));
    export_ = new Button(right, vork::translate("&Export Graphic(s)..."));
    deleteUnused_ = new Button(right, vork::translate("Delete All &Unused"));
    preview_ = new ZoomedBitmapView(right, wxBORDER_NONE);
    preview_->SetBackgroundColour(SmartColour(12).colour());
    zoom_ = new ZoomControls(right);
    zoom_->setTarget(preview_);

    setWindowHelp("GraphicBitmapPanel/graphicList", list_);
    setWindowHelp("GraphicBitmapPanel/rightPanel", right);
    setWindowHelp("GraphicBitmapPanel/deleteButton", delete_);
    setWindowHelp("GraphicBitmapPanel/replaceButton", replace_);
    setWindowHelp("GraphicBitmapPanel/mergeButton ", merge_);
    setWindowHelp("GraphicBitmapPanel/importButton", import_);
    setWindowHelp("GraphicBitmapPanel/exportButton", export_);
    setWindowHelp("GraphicBitmapPanel/deleteUnusedButton", deleteUnused_);
    setWindowHelp("GraphicBitmapPanel/previewWindow", preview_);
    setWindowHelp("GraphicBitmapPanel/previewZoomControls", zoom_);

    auto* rowOne = new wxBoxSizer(wxHORIZONTAL);
    auto* rowTwo = new wxBoxSizer(wxHORIZONTAL);
    // The gap goes to the right of every button but the last in the row, so the outer edges line
    // up with the form above. The second row follows the same rule.
    for (Button* b : { delete_, replace_, merge_ })
        rowOne->Add(b, 1, wxEXPAND | (b != merge_ ? wxRIGHT : 0), gap);
    for (Button* b : { import_, export_, deleteUnused_ })
        rowTwo->Add(b, 1, wxEXPAND | (b != deleteUnused_ ? wxRIGHT : 0), gap);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(form, 0, wxEXPAND | wxALL, gap);
    column->Add(rowOne, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    column->Add(rowTwo, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    // The preview alone has a vertical proportion, so it takes all the height that the form, the
    // buttons and the zoom controls leave over.
    column->Add(preview_, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    column->Add(zoom_, 0, wxEXPAND | wxALL, gap);
    right->SetSizer(column);

    splitter_->split(list_, right, 1);
    // The default width comes first and a stored state then replaces it. On a first run nothing is
    // stored, restoreState() is skipped and the list keeps its 150 units scaled to the display.
    splitter_->setSizes(static_cast<int>(dpiScale(this, 150)), -1);
    const vork::String stored = graphicSettings().getValue(vork::String(kBitmapSplitterKey)).toString();
    if (!stored.IsEmpty())
        splitter_->restoreState(stored);
    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(splitter_, 1, wxEXPAND | wxALL, gap);
    SetSizer(page);

    // Every change of selection goes through refreshSelection(), which brings the labels, the
    // buttons and the preview up to date together.
    list_->selectionChanged.connect(this, [this] { refreshSelection(); });
    delete_->clicked.connect(this, [this] { deleteGraphics(); });
    replace_->clicked.connect(this, [this] { replaceGraphic(); });
    merge_->clicked.connect(this, [this] { mergeGraphics(); });
    import_->clicked.connect(this, [this] { importGraphic(); });
    export_->clicked.connect(this, [this] { exportGraphics(); });
    deleteUnused_->clicked.connect(this, [this] { deleteUnusedGraphics(); });
    preview_->transformChanged.connect(this, [this] { zoom_->update(); });
    // There is no model yet, so this leaves only the import button enabled until a setup arrives
    // and something is selected.
    updateButtons();
}

// Runs while the child windows still exist, since wxWidgets destroys children in the base class
// destructor after this body. The splitter can therefore still report its state, and the list lets
// go of a model that belongs to the setup and not to this page.
GraphicBitmapPanel::~GraphicBitmapPanel()
{
    graphicSettings().setValue(vork::String(kBitmapSplitterKey), vork::Variant(splitter_->saveState()));
    list_->setGraphicModel(nullptr);
}

GraphicModel* GraphicBitmapPanel::graphics() const
{
    return model_.get();
}

// Moves the page to another setup, or to none. The selection is cleared while the list still has
// the old model, because its row numbers mean nothing in the next one.
void GraphicBitmapPanel::setSetup(std::shared_ptr<Setup> setup)
{
    AppPanel::setSetup(setup);
    list_->clearSelection();
    // The connections to the former model are dropped before the new one is taken up; otherwise
    // edits in the old setup could still refresh this page.
    modelChanged_.disconnect();
    rowsInserted_.disconnect();
    rowsRemoved_.disconnect();
    // The model belongs to the setup and is only borrowed here. With a null setup it becomes null,
    // and the methods below treat that as an empty list.
    model_ = setup ? &setup->graphicModel() : nullptr;
    list_->setGraphicModel(model_.get());
    if (GraphicModel* model = model_.get()) {
        modelChanged_ = model->dataChanged.connect(this, [this] { refreshSelection(); });
        rowsInserted_ = model->rowsInserted.connect(this, [this] { refreshSelection(); });
        rowsRemoved_ = model->rowsRemoved.connect(this, [this] { refreshSelection(); });
    }
    refreshSelection();
}

// Tells the configure tab whether the location is one of this page's graphics. The tab asks its
// pages in turn and passes each the same pointer, so a false answer simply sends it on to the
// next.
bool GraphicBitmapPanel::showItem(const void* location)
{
    GraphicModel* model = graphics();
    if (!model || !location)
        return false;
    // The pointer is only compared by address and never followed, so a location that belongs to
    // some other page just matches no row.
    const auto* item = static_cast<const SetupItem*>(location);
    for (int row = 0, n = model->rowCount(); row < n; ++row)
        if (model->itemAt(row).get() == item) {
            selectRow(row);
            return true;
        }
    return false;
}

// Takes a row of the graphic model, not of the list as displayed, hence the "source" calls. A row
// outside 0 to rowCount() - 1 is ignored and leaves the selection as it was.
void GraphicBitmapPanel::selectRow(int row)
{
    GraphicModel* model = graphics();
    if (!model || row < 0 || row >= model->rowCount())
        return;
    vork::ModelSelection selection;
    selection.select(model->index(row, 0));
    list_->selectSource(selection);
    list_->ensureSourceIndexVisible(model->index(row, 0));
    // Called outright, so the details are current on return whether or not the list announced the
    // new selection.
    refreshSelection();
}

std::vector<vork::GuardedPtr<GraphicSource>> GraphicBitmapPanel::selectedGraphics() const
{
    std::vector<vork::GuardedPtr<GraphicSource>> out;
    GraphicModel* model = graphics();
    if (!model)
        return out;
    // Row numbers are checked against the present row count, as the selection can still hold rows
    // that a removal has just taken away; dropDeadRows() clears those up later. Entries may be
    // null, so callers test each one.
    for (int row : list_->sourceSelection().sortedRows())
        if (row >= 0 && row < model->rowCount())
            out.push_back(model->sourceAt(row));
    return out;
}

// Empty unless exactly one row is selected. Replacing and previewing both build on this, so with
// two rows selected neither has a graphic to work on.
vork::GuardedPtr<Graphic> GraphicBitmapPanel::singleSelectedGraphic() const
{
    const std::vector<vork::GuardedPtr<GraphicSource>> selected = selectedGraphics();
    if (selected.size() != 1 || !selected.front())
        return {};
    return selected.front()->graphicAt(0);
}

// Collects the texts for one row. A bad row, or a source without a graphic, gives an empty
// GraphicInfo and no error.
GraphicInfo GraphicBitmapPanel::graphicInfo(int row) const
{
    GraphicInfo info;
    GraphicModel* model = graphics();
    if (!model || row < 0 || row >= model->rowCount())
        return info;
    vork::GuardedPtr<GraphicSource> source = model->sourceAt(row);
    vork::GuardedPtr<Graphic> graphic = source ? source->graphicAt(0) : vork::GuardedPtr<Graphic>();
    const Graphic* live = graphic.get();
    if (!live)
        return info;
    const vork::String stored = live->item() ? live->item()->getString(VID_FILE_NAME) : live->fileRef().path;
    // The whole path is shown only if it exists on this machine. For a setup made elsewhere just
    // the file name is left, as its folder would mislead.
    info.fileName = vork::pathExists(stored) ? stored : vork::fileNameOf(stored);
    info.resolution = vork::FormatArgs(vork::String("%0 x %1")).argInt(live->width()).argInt(live->height()).str();
    info.size = formatByteSize(live->storedDataSize());

    std::vector<SetupItemPtr> entries;
    if (live->item())
        live->item()->referrers(entries);
    std::vector<std::uint16_t> screens;
    std::vector<vork::String> names;
    for (const SetupItemPtr& entry : entries) {
        if (!entry)
            continue;
        // A use on a screen is recorded by screen number, one inside an output by the output's
        // name, anything else by the entry's own name. The screen test comes first and so wins
        // when both ancestors exist.
        if (SetupItemPtr screen = entry->findAncestor(TID_SCREEN_PAGES)) {
            const auto id = screen->getValueT<std::uint16_t>(VID_IDNUM, 0);
            // Several uses on one screen count once: entries on screens 7, 3 and 7 leave 7 and 3
            // here, which the sort below turns into 3, 7.
            if (std::find(screens.begin(), screens.end(), id) == screens.end())
                screens.push_back(id);
        } else if (SetupItemPtr output = entry->findAncestor(TID_OUTPUT)) {
            names.push_back(output->getString(VID_NAME));
        } else {
            const vork::String name = entry->getString(VID_NAME);
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    std::sort(screens.begin(), screens.end());
    // 0 is what getValueT() yields above when a screen has no number, so it can't be turned into a
    // screen name and is taken out.
    screens.erase(std::remove(screens.begin(), screens.end(), std::uint16_t(0)), screens.end());
    // Compares wide characters by code, so capitals come before small letters: "Zoom" is listed
    // ahead of "alarm".
    std::sort(names.begin(), names.end(), [](const vork::String& a, const vork::String& b) {
        return a.ToStdWstring() < b.ToStdWstring();
    });
    vork::String text;
    auto append = [&text](const vork::String& part) {
        if (!text.IsEmpty())
            text += vork::String(", ");
        text += part;
    };
    // Screens come first in number order, then the names, all joined by commas: screens 3 and 7
    // and an output "Fan" give the two screen names followed by "Fan".
    for (std::uint16_t id : screens)
        append(Screen::displayName(*setup(), id));
    for (const vork::String& name : names)
        append(name);
    info.whereUsed = text;
    return info;
}

GraphicInfo GraphicBitmapPanel::selectionInfo() const
{
    GraphicInfo combined;
    const vork::String multiple = vork::translate("{Multiple}");
    // Folds one row's text into the combined field. Sizes "64 x 64" and "64 x 64" stay as they
    // are; a third row with "32 x 32" turns the field into "{Multiple}", and it stays so for the
    // rows after it.
    auto merge = [&multiple](vork::String& field, const vork::String& next) {
        if (field.IsEmpty())
            field = next;
        else if (field != next)
            field = multiple;
    };
    GraphicModel* model = graphics();
    if (model)
        for (int row : list_->sourceSelection().sortedRows()) {
            const GraphicInfo info = graphicInfo(row);
            merge(combined.fileName, info.fileName);
            merge(combined.resolution, info.resolution);
            merge(combined.size, info.size);
            merge(combined.whereUsed, info.whereUsed);
        }
    if (combined.whereUsed.IsEmpty())
        combined.whereUsed = vork::translate("[unused]");
    return combined;
}

void GraphicBitmapPanel::refreshSelection()
{
    const GraphicInfo info = selectionInfo();
    values_[0]->setValue(info.fileName);
    values_[1]->setValue(info.resolution);
    values_[2]->setValue(info.size);
    values_[3]->setValue(info.whereUsed);
    updateButtons();
    updatePreview();
}

// Each button's condition matches what its handler needs: one graphic to replace, two or more to
// merge, at least one to delete or export. The unused button asks only for a non-empty model;
// whether any graphic is unused is worked out on the click.
void GraphicBitmapPanel::updateButtons()
{
    const std::size_t n = selectedGraphics().size();
    GraphicModel* model = graphics();
    delete_->Enable(n > 0);
    replace_->Enable(n == 1);
    export_->Enable(n > 0);
    merge_->Enable(n > 1);
    deleteUnused_->Enable(model && model->rowCount() > 0);
    import_->Enable(true);
}

void GraphicBitmapPanel::updatePreview()
{
    vork::GuardedPtr<Graphic> graphic = singleSelectedGraphic();
    // An invalid wxBitmap is passed on purpose when there is no single graphic or its image didn't
    // load: it empties the view, where skipping the call would leave the previous picture
    // standing.
    preview_->setBitmap(graphic && graphic->bitmap().IsOk() ? wxBitmap(graphic->bitmap()) : wxBitmap());
}

// To be called after graphics were removed: the list first drops selected rows that no longer
// exist, and only then are the details read from the selection.
void GraphicBitmapPanel::dropDeadRows()
{
    list_->revalidateSelection();
    refreshSelection();
}

void GraphicBitmapPanel::deleteGraphics()
{
    const std::vector<vork::GuardedPtr<GraphicSource>> selected = selectedGraphics();
    if (graphics() && !selected.empty()) {
        // The graphics are gathered before the first removal, because removing one shifts the rows
        // that follow. The handles are guarded, and each is tested again just before use in case
        // an earlier removal took that graphic along.
        std::vector<vork::GuardedPtr<Graphic>> doomed;
        for (const vork::GuardedPtr<GraphicSource>& source : selected)
            if (source)
                doomed.push_back(source->graphicAt(0));
        SetupUndoScope scope(*setup(), vork::translate("Delete graphics"));
        for (const vork::GuardedPtr<Graphic>& graphic : doomed)
            if (Graphic* live = graphic.get())
                live->removeFromSetup();
    }
    dropDeadRows();
}

void GraphicBitmapPanel::replaceGraphic()
{
    vork::GuardedPtr<Graphic> graphic = singleSelectedGraphic();
    if (!graphic || !graphic->item())
        return;
    const vork::String path = askImageFileToOpen(graphic->item()->getString(VID_FILE_NAME));
    if (path.IsEmpty())
        return;
    // The graphic and the path are captured by value, and the graphic is looked up again inside,
    // as it may have gone while the file dialog was open.
    runReportingErrors(this, [this, graphic, path] {
        Graphic* live = graphic.get();
        if (!live)
            return;
        SetupItemPtr item = live->item();
        std::vector<SetupItemPtr> entries;
        // The referrers must be read before setSourceFile(): they are found through the file name,
        // which that call changes.
        item->referrers(entries);
        SetupUndoScope scope(*setup(), vork::translate("Replace graphic"));
        live->setSourceFile(path);
        // the references are keyed by the file name: point them at the element again
        for (const SetupItemPtr& entry : entries) {
            // Changing the file can invalidate entries gathered earlier, so each is checked before
            // its owner is asked for.
            SetupItemPtr owner = entry && entry->isValid() ? entry->parentItem() : nullptr;
            if (!owner)
                continue;
            const std::uint16_t rid = entry->getValueT<std::uint16_t>(VID_RID, 0);
            std::uint16_t key = owner->getReferenceVid(rid);
            owner->createReference(rid, key != 0 ? key : std::uint16_t(VID_FILE_NAME), item.get());
        }
    });
    refreshSelection();
}

void GraphicBitmapPanel::mergeGraphics()
{
    GraphicModel* model = graphics();
    const std::vector<vork::GuardedPtr<GraphicSource>> selected = selectedGraphics();
    if (!model || selected.size() < 2)
        return;
    vork::RefCountedGuardedPtr<GraphicListModel> list(new GraphicListModel(model));
    for (const vork::GuardedPtr<GraphicSource>& source : selected)
        list->append(source);
    auto* dialog = new GraphicPickerDialog(this, list.get(), vork::translate("Select Merge Graphic"), 0, 0);
    const bool accepted = dialog->ShowModal() == wxID_OK;
    // The choice is copied out before Destroy(), after which the dialog must not be touched.
    const vork::GuardedPtr<GraphicSource> chosen = dialog->choice();
    dialog->Destroy();
    if (!accepted || !chosen || !chosen->setupItem())
        return;
    {
        SetupItemPtr keep = chosen->setupItem();
        SetupUndoScope scope(*setup(), vork::translate("Merge graphics"));
        for (const vork::GuardedPtr<GraphicSource>& source : selected) {
            GraphicSource* live = source.get();
            // The graphic that is kept is among the selected ones, so it has to be passed over
            // here or it would be redirected to itself and then removed.
            if (!live || live == chosen.get())
                continue;
            vork::GuardedPtr<Graphic> graphic = live->graphicAt(0);
            // References move first and the graphic goes afterwards. The other way round, its
            // users would lose their picture before they could be pointed at the one kept.
            if (SetupItemPtr item = live->setupItem())
                redirectGraphicReferences(*item, *keep);
            if (Graphic* doomed = graphic.get())
                doomed->removeFromSetup();
        }
    }
    // The row is looked up afresh because removals shift it: with rows 2 and 5 merged into the
    // graphic of row 5, that graphic ends up at row 4.
    const vork::ModelIndex row = model->indexOfSource(chosen);
    if (row.isValid())
        selectRow(row.row());
    else
        dropDeadRows();
}

void GraphicBitmapPanel::importGraphic()
{
    GraphicModel* model = graphics();
    if (!model)
        return;
    const vork::String path = askImageFileToOpen(vork::String());
    if (path.IsEmpty())
        return;
    // Declared outside and captured by reference, since the loaded graphic is needed after the
    // call. It stays null when loading fails, and the selection is then left alone.
    vork::GuardedPtr<Graphic> graphic;
    runReportingErrors(this, [this, &graphic, path] {
        SetupUndoScope scope(*setup(), vork::translate("Load graphic"));
        graphic = loadOrReloadGraphicFile(*setup(), path, this);
    });
    // The match is made on the element and not on the position, so a file that was already in the
    // setup and only reloaded is selected at its existing row.
    if (Graphic* live = graphic.get(); live && live->item())
        for (int row = 0, n = model->rowCount(); row < n; ++row)
            if (model->itemAt(row) == live->item()) {
                selectRow(row);
                break;
            }
}

// The path is passed in and out: "logo" becomes "logo.png", and the caller sees the completed name
// when it lists failures.
bool GraphicBitmapPanel::saveGraphicImage(const Graphic& graphic, vork::String& path)
{
    if (vork::extensionOf(path).IsEmpty())
        path += vork::String(".png");
    const wxImage& image = graphic.bitmap();
    if (!image.IsOk())
        return false;
    // The picture is encoded in memory before the disk is touched, so an encoding error returns
    // here with an existing file at the path unchanged.
    wxMemoryOutputStream out;
    wxImage copy = image;
    if (!copy.SaveFile(out, imageTypeOfPath(path)))
        return false;
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    // The negation means that a result testing false from the save call is reported as success.
    return !platform::files::trySaveFileAtomically(vork::nativePath(path), bytes);
}

void GraphicBitmapPanel::exportGraphics()
{
    const std::vector<vork::GuardedPtr<GraphicSource>> selected = selectedGraphics();
    if (selected.empty())
        return;
    vork::String failed;
    // The name comes from the setup element where there is one, and otherwise from the graphic's
    // own file reference. Only the last part of the path is used, so exports land directly in the
    // chosen folder.
    auto fileNameOfGraphic = [](const Graphic& graphic) {
        const vork::String stored = graphic.item() ? graphic.item()->getString(VID_FILE_NAME) : graphic.fileRef().path;
        return vork::fileNameOf(stored);
    };
    if (selected.size() == 1) {
        vork::GuardedPtr<Graphic> graphic = selected.front() ? selected.front()->graphicAt(0) : vork::GuardedPtr<Graphic>();
        if (!graphic)
            return;
        vork::String path = askImageFileToSave(fileNameOfGraphic(*graphic));
        if (path.IsEmpty())
            return;
        if (!saveGraphicImage(*graphic, path))
            failed += path;
    } else {
        const vork::String folder = graphicFolderChooser()(vork::translate("Export multiple graphics to folder"),
            graphicSettings().getValue(vork::String("GraphicPickerBase/folder")).toString());
        if (folder.IsEmpty())
            return;
        int remembered = 0; // the answer applied to every later conflict, 0 while none
        for (const vork::GuardedPtr<GraphicSource>& source : selected) {
            vork::GuardedPtr<Graphic> graphic = source ? source->graphicAt(0) : vork::GuardedPtr<Graphic>();
            if (!graphic)
                continue;
            vork::String name = fileNameOfGraphic(*graphic);
            if (name.IsEmpty())
                name = vork::String("image");
            vork::String path = vork::joinPath(folder, name);
            if (vork::pathExists(path)) {
                // Built for each conflict even when no question is asked: a remembered wxID_COPY
                // still needs the copyPath that belongs to this particular file.
                vork::gui::wx::FileExistsPrompt prompt(path);
                int answer = remembered;
                if (answer == 0) {
                    bool applyToAll = false;
                    answer = prompt.show(this, &applyToAll);
                    if (applyToAll)
                        remembered = answer;
                }
                if (answer == wxID_CANCEL)
                    break;
                // Skips this file only and goes on with the next. An answer that is none of the
                // three tested here leaves the path alone, so the existing file is written over.
                if (answer == wxID_IGNORE)
                    continue;
                if (answer == wxID_COPY)
                    path = prompt.copyPath;
            }
            if (!saveGraphicImage(*graphic, path))
                failed += path + vork::String("\n");
        }
        if (!failed.IsEmpty())
            vork::gui::wx::AppMessageBox(vork::translate("File export failed"), wxOK | wxICON_ERROR, this);
    }
    if (!failed.IsEmpty())
        vork::gui::wx::AppDetailedErrorBox(vork::translate("Graphic export failed:"), failed,
            { vork::gui::wx::TaskDialogButton(wxID_OK, vork::String(), 1) });
    else
        vork::gui::wx::AppMessageBox(vork::translate("Export successful"), wxOK | wxICON_INFORMATION, this);
}

void GraphicBitmapPanel::deleteUnusedGraphics()
{
    GraphicModel* model = graphics();
    if (!model)
        return;
    std::vector<SetupItemPtr> unused;
    // First pass only collects, so the row numbers stay valid throughout the loop. A graphic
    // counts as unused when its element has no referrers at all; rows without an element are
    // passed over.
    for (int row = 0, n = model->rowCount(); row < n; ++row) {
        SetupItemPtr item = model->itemAt(row);
        std::vector<SetupItemPtr> entries;
        if (item)
            item->referrers(entries);
        if (item && entries.empty())
            unused.push_back(item);
    }
    // The undo scope is opened only when there is something to remove. The collected pointers, not
    // rows, drive the removal, so shifting rows don't matter.
    if (!unused.empty()) {
        SetupUndoScope scope(*setup(), vork::translate("Delete unused graphics"));
        for (const SetupItemPtr& item : unused)
            item->remove();
    }
    dropDeadRows();
}
