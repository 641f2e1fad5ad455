// The file browser's places: named shortcuts to folders in a list model, the pane that shows them
// and the worker that fetches each place's icon off the GUI thread. The browser keeps the pane off.
#pragma once

#include "vork/grid/model_grid.h"
#include "vork/model/field_traits.h"
#include "vork/model/list_model.h"
#include "vork/shell/shell_path.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"

namespace vork {
class ModelProxySort;
}

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class FilePlaceItem : public vork::RefCountedGuardedObject
{
public:
    FilePlaceItem(vork::String name, vork::ShellPath path) : name(std::move(name)), path(std::move(path)) { }
    vork::String name;
    vork::ShellPath path;
    vork::gui::wx::Icon icon;
};

using FilePlacePtr = vork::RefCountedGuardedPtr<FilePlaceItem>;

/// One column "Places": the name, else the path's display name (kind 5); the file-system path
/// (kind 6); the icon.
class FilePlaceItemTraits : public vork::FieldTraits<FilePlacePtr>
{
public:
    FilePlaceItemTraits();
    static vork::String displayText(const FilePlacePtr& place);
};

class FilePlacesModel : public vork::DequeModel<FilePlacePtr, FilePlaceItemTraits>
{
public:
    void addPlace(const FilePlacePtr& place);
    FilePlacePtr place(int row) const { return validRow(row) ? at(row) : FilePlacePtr(); }
    int rowOf(const FilePlaceItem* place) const;
    /// Display texts ignoring case.
    int compare(const vork::ModelIndex& a, const vork::ModelIndex& b) const override;
};

/// One icon to fetch; shared by the pane and the worker.
struct FilePlacesIconThreadRequest
{
    vork::GuardedPtr<FilePlaceItem> place;
    vork::ShellPath path;
    vork::String iconName; ///< the icon found; empty when there was none
};

/// Fetches icons one at a time in request order; finished requests reach the GUI thread through
/// requestDone while the thread object lives.
class FilePlacesIconThread : public vork::GuardedObject
{
public:
    FilePlacesIconThread();
    /// Stops: requests still waiting are dropped, finished ones are no longer delivered.
    ~FilePlacesIconThread() override;

    void post(const FilePlacePtr& place);
    void stop();
    std::size_t waiting() const;

    vork::Signal<std::shared_ptr<FilePlacesIconThreadRequest>> requestDone;
    vork::Signal<FilePlaceItem*> placeChanged;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = true;
    std::deque<std::shared_ptr<FilePlacesIconThreadRequest>> requests_;
    std::thread thread_;
};

/// The places list with icons; activating a place (double click, Enter) tells placeChosen.
class FilePlacesPanel : public vork::gui::wx::ModelGrid
{
public:
    explicit FilePlacesPanel(wxWindow* parent);
    ~FilePlacesPanel() override;

    /// Appends the place; without an icon it gets the stock folder icon now and its own later.
    void addPlace(const FilePlacePtr& place);
    void choose(int row);
    FilePlacesModel* placesModel() const { return model_.get(); }
    vork::ModelProxySort* sortProxy() const { return proxy_.get(); }
    FilePlacesIconThread* iconThread() const { return thread_.get(); }

    vork::Signal<vork::ShellPath> placeChosen;

private:
    vork::RefCountedGuardedPtr<FilePlacesModel> model_;
    vork::RefCountedGuardedPtr<vork::ModelProxySort> proxy_;
    std::unique_ptr<FilePlacesIconThread> thread_;
};
