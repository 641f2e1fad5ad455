// Source attachment and signal translation of the proxy base.
#include "vork/model/model_proxy.h"

namespace vork {

// Attaches a proxy to a source model and passes the source's signals on as the proxy's own.
// setSource makes the connections; from then on a source signal enters an onSource handler, which
// maps its indexes through mapFromSource or mapSelectionFromSource and re-emits through the notify
// methods. The source is held without ownership, so handlers and callers must cope with a null
// sourceModel(). ForwardingModelProxy skips the mapping, as its indexes equal those of the source.
ModelProxy::~ModelProxy() = default;

Model* ModelProxy::sourceModel() const
{
    return source_.get();
}

void ModelProxy::announceSource(Model* source)
{
    sourceChanged.emit(this, source);
}

// The old source is disconnected first, so setting the same model again does not connect the
// handlers twice.
void ModelProxy::setSource(Model* model)
{
    if (Model* old = source_.get()) {
        const GuardedObject* self = this;
        old->dataChanged.disconnect(self);
        old->rowsInserted.disconnect(self);
        old->rowsRemoved.disconnect(self);
        old->columnsInserted.disconnect(self);
        old->columnsRemoved.disconnect(self);
        old->modelAboutToBeReset.disconnect(self);
        old->modelReset.disconnect(self);
    }
    source_ = model;
    if (Model* src = source_.get()) {
        src->dataChanged.connect(this, &ModelProxy::onSourceDataChanged);
        src->rowsInserted.connect(this, &ModelProxy::onSourceRowsInserted);
        src->rowsRemoved.connect(this, &ModelProxy::onSourceRowsRemoved);
        src->columnsInserted.connect(this, &ModelProxy::onSourceColumnsInserted);
        src->columnsRemoved.connect(this, &ModelProxy::onSourceColumnsRemoved);
        src->modelAboutToBeReset.connect(this, &ModelProxy::onSourceAboutToReset);
        src->modelReset.connect(this, &ModelProxy::onSourceReset);
    }
    // source_ is already replaced here, so a listener that calls sourceModel() gets the new
    // source. Listeners learn of the new source before they are told to read everything again.
    announceSource(source_.get());
    notifyAllChanged();
}

void ModelProxy::onSourceRowsInserted(const ModelIndex& parent, int first, int last)
{
    Model* src = sourceModel();
    if (!src || first != last)
        return;
    // Maps the whole row (column -1) and announces the place where the proxy shows it: source row
    // 4 shown at 1 is announced as 1 to 1. A row that maps to the invalid index is not announced.
    const ModelIndex mapped = mapFromSource(src->index(first, -1, parent));
    if (mapped.isValid())
        notifyRowsInserted(mapFromSource(parent), mapped.row(), mapped.row());
}

void ModelProxy::onSourceRowsRemoved(const ModelIndex&, int, int) { }

void ModelProxy::onSourceColumnsInserted(const ModelIndex&, int, int) { }

void ModelProxy::onSourceColumnsRemoved(const ModelIndex&, int, int) { }

void ModelProxy::onSourceAboutToReset()
{
    beginReset();
}

void ModelProxy::onSourceReset()
{
    reset();
}

void ModelProxy::onSourceDataChanged(const ModelSelection& cells, const Model*)
{
    if (cells.isEmpty()) {
        notifyAllChanged();
        return;
    }
    const ModelSelection mapped = mapSelectionFromSource(cells);
    // A changed selection that maps to nothing must stay silent, because listeners read an empty
    // selection as "anything may have changed".
    if (!mapped.isEmpty())
        notifyDataChanged(mapped);
}

ModelIndex ForwardingModelProxy::mapToSource(const ModelIndex& index) const
{
    return index;
}

ModelIndex ForwardingModelProxy::mapFromSource(const ModelIndex& index) const
{
    return index;
}

ModelSelection ForwardingModelProxy::mapSelectionFromSource(const ModelSelection& selection) const
{
    return selection;
}

ModelSelection ForwardingModelProxy::mapSelectionToSource(const ModelSelection& selection) const
{
    return selection;
}

void ForwardingModelProxy::onSourceRowsInserted(const ModelIndex& parent, int first, int last)
{
    notifyRowsInserted(parent, first, last);
}

void ForwardingModelProxy::onSourceRowsRemoved(const ModelIndex& parent, int first, int last)
{
    notifyRowsRemoved(parent, first, last);
}

void ForwardingModelProxy::onSourceColumnsInserted(const ModelIndex& parent, int first, int last)
{
    notifyColumnsInserted(parent, first, last);
}

void ForwardingModelProxy::onSourceColumnsRemoved(const ModelIndex& parent, int first, int last)
{
    notifyColumnsRemoved(parent, first, last);
}

void ForwardingModelProxy::onSourceDataChanged(const ModelSelection& cells, const Model*)
{
    if (cells.isEmpty())
        notifyAllChanged();
    else
        notifyDataChanged(cells);
}

} // namespace vork
