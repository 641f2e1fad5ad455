/*
 * Keeps a list of folder shortcuts, shows it in a grid and emits the path of an activated row. The
 * grid reads the model through a sort proxy, so a row is mapped back to the model before its place
 * is looked up. A place without an icon is queued for a worker thread, whose answer comes back as
 * a posted delegate and ends in a repaint. The queue and the running flag are shared between the
 * threads under one mutex.
 */
#include "trelliq/app/panels/file_places.h"

#include "vork/base/format.h"
#include "vork/grid/model_traits_renderer.h"
#include "vork/model/sort_proxy.h"
#include "vork/signals/message_delegate.h"
#include "vork/thread/delegate_server.h"

#include <wx/artprov.h>

namespace {

vork::gui::wx::Icon stockFolderIcon()
{
    return vork::gui::wx::IconSourceScaled::create(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
}

} // namespace

// --- model

FilePlaceItemTraits::FilePlaceItemTraits()
{
    Field& field = addField(vork::translate("Places"));
    field.displayText = [](const FilePlacePtr& place, const vork::ModelIndex&) { return displayText(place); };
    field.altText = [](const FilePlacePtr& place, const vork::ModelIndex&) {
        return place ? place->path.fileSystemPath() : vork::String();
    };
    field.getters[vork::RoleIcon] = [](const FilePlacePtr& place, const vork::ModelIndex&) {
        return place && !place->icon.isNull() ? vork::Variant(place->icon) : vork::Variant::null();
    };
    field.showsIcon = true;
}

vork::String FilePlaceItemTraits::displayText(const FilePlacePtr& place)
{
    if (!place)
        return vork::String();
    return place->name.empty() ? place->path.displayName() : place->name;
}

void FilePlacesModel::addPlace(const FilePlacePtr& place)
{
    append(place); // announces the row
    reset();
}

// Compares object identity, so two places with the same name and path stay distinct.
int FilePlacesModel::rowOf(const FilePlaceItem* place) const
{
    for (int row = 0; row < size(); ++row)
        if (at(row).get() == place)
            return row;
    return -1;
}

int FilePlacesModel::compare(const vork::ModelIndex& a, const vork::ModelIndex& b) const
{
    // Names that differ only in case count as equal: "Docs" against "docs" gives 0.
    return text(a, vork::RoleDisplay).CmpNoCase(text(b, vork::RoleDisplay));
}

// --- icon thread

FilePlacesIconThread::FilePlacesIconThread() : thread_([this] { run(); }) { }

FilePlacesIconThread::~FilePlacesIconThread()
{
    stop();
}

void FilePlacesIconThread::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        running_ = false;
        requests_.clear();
    }
    wake_.notify_all();
    // Joins outside the lock, because the worker needs the mutex to wake and leave. The test lets
    // stop run twice, as it does when the pane's destructor is followed by the thread's own.
    if (thread_.joinable())
        thread_.join();
}

void FilePlacesIconThread::post(const FilePlacePtr& place)
{
    if (!place)
        return;
    auto request = std::make_shared<FilePlacesIconThreadRequest>();
    request->place = place.get();
    // The worker gets its own path and a guarded pointer, so a waiting request does not keep the
    // place alive.
    request->path = place->path;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_)
            return;
        requests_.push_back(std::move(request));
    }
    wake_.notify_one();
}

std::size_t FilePlacesIconThread::waiting() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

// Runs from construction on; thread_ is declared last, so the mutex, the flag and the queue exist
// before it starts.
void FilePlacesIconThread::run()
{
    for (;;) {
        std::shared_ptr<FilePlacesIconThreadRequest> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return !running_ || !requests_.empty(); });
            // Tested before the queue, so a stop wins over requests still waiting.
            if (!running_)
                return;
            request = std::move(requests_.front());
            requests_.pop_front();
        }
        // this platform's shell has no per-folder icons: every place keeps the theme's folder
        request->iconName = "folder";
        vork::GuardedPtr<FilePlacesIconThread> self(this);
        vork::MessageDelegateServer::instance().post(vork::makeMessageDelegate([self, request] {
            if (FilePlacesIconThread* thread = self.get())
                thread->requestDone.emit(request);
        }));
    }
}

// --- pane

FilePlacesPanel::FilePlacesPanel(wxWindow* parent)
    : vork::gui::wx::ModelGrid(parent, 0)
    , model_(new FilePlacesModel)
    , proxy_(new vork::ModelProxySort)
    , thread_(std::make_unique<FilePlacesIconThread>())
{
    enableToolTips(true);
    proxy_->resetSortColumn();
    proxy_->setSource(model_.get());
    setModel(proxy_.get());
    setDefaultRenderer(vork::RCPtr<vork::gui::wx::IGridCellRenderer>(
        new vork::ModelTraitsRenderer<FilePlacesModel>(model_.get())));
    thread_->requestDone.connect(this, [this](std::shared_ptr<FilePlacesIconThreadRequest> request) {
        FilePlaceItem* place = request->place.get();
        // The place may have been destroyed while its request was under way.
        if (!place)
            return;
        if (!request->iconName.empty())
            place->icon = stockFolderIcon();
        thread_->placeChanged.emit(place);
    });
    thread_->placeChanged.connect(this, [this](FilePlaceItem*) { Refresh(); });
    indexActivated.connect(this, [this](vork::ModelIndex index) {
        // After sorting, grid row 0 may be model row 2, and choose() expects the model's row.
        const vork::ModelIndex source = proxy_->mapToSource(index);
        choose(source.isValid() ? source.row() : index.row());
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            const vork::ModelIndex current = currentIndex();
            if (current.isValid()) {
                const vork::ModelIndex source = proxy_->mapToSource(current);
                choose(source.isValid() ? source.row() : current.row());
                return;
            }
        }
        event.Skip();
    });
}

FilePlacesPanel::~FilePlacesPanel()
{
    // The worker has ended before the model and the proxy are taken down.
    thread_->stop();
    setModel(nullptr);
    if (vork::ModelProxySort* p = proxy_.get())
        delete p;
    if (FilePlacesModel* m = model_.get())
        delete m;
}

void FilePlacesPanel::addPlace(const FilePlacePtr& place)
{
    if (!place)
        return;
    // Read before the stock icon goes in; afterwards the place would no longer look as if it
    // lacked one and nothing would be posted.
    const bool needsIcon = place->icon.isNull();
    if (needsIcon)
        place->icon = stockFolderIcon();
    model_->addPlace(place);
    if (needsIcon && thread_)
        thread_->post(place);
}

void FilePlacesPanel::choose(int row)
{
    // An invalid row yields an empty pointer. The local reference keeps the place alive while
    // listeners handle its path.
    const FilePlacePtr place = model_->place(row);
    if (!place)
        return;
    clearSelection();
    placeChosen.emit(place->path);
}
