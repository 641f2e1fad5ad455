// The proxy base: a model without items of its own that stands on a source model, follows its
// signals and translates them; and the identity-forwarding proxies that list proxies derive from.
#pragma once

#include "vork/model/model.h"

#include <utility>

namespace vork {

/// Does not own its source; a source that dies leaves the proxy answering as a model without one.
class ModelProxy : public Model
{
public:
    ModelProxy() = default;
    ~ModelProxy() override;

    Model* sourceModel() const override;
    ModelIndex mapToSource(const ModelIndex& index) const override = 0;
    ModelIndex mapFromSource(const ModelIndex& index) const override = 0;
    void announceSource(Model* source) override;

    virtual void onSourceRowsInserted(const ModelIndex& parent, int first, int last);
    virtual void onSourceRowsRemoved(const ModelIndex& parent, int first, int last);
    virtual void onSourceColumnsInserted(const ModelIndex& parent, int first, int last);
    virtual void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last);
    /// Detaches from the old source, attaches to model (null detaches), announces both.
    virtual void setSource(Model* model);
    virtual void onSourceAboutToReset();
    virtual void onSourceReset();
    virtual void onSourceDataChanged(const ModelSelection& cells, const Model* model);

private:
    GuardedPtr<Model> source_;
};

/// Identity mapping; every source signal is re-emitted unchanged.
class ForwardingModelProxy : public ModelProxy
{
public:
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelSelection mapSelectionFromSource(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToSource(const ModelSelection& selection) const override;
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceDataChanged(const ModelSelection& cells, const Model* model) override;
};

/// A forwarding proxy with typed access to its source. When Source keeps elements (item()), the
/// proxy hands out the element behind one of its own indexes.
template <class Source> class ModelProxyGet : public ForwardingModelProxy
{
public:
    using SourceType = Source;

    /// The live source as Source, or null (also when it is of another type).
    Source* source() const { return dynamic_cast<Source*>(sourceModel()); }

    auto item(const ModelIndex& index) const -> decltype(std::declval<const Source&>().item(index))
    {
        const Source* s = source();
        return s ? s->item(mapToSource(index)) : nullptr;
    }
    auto item(const ModelIndex& index) -> decltype(std::declval<Source&>().item(index))
    {
        Source* s = source();
        return s ? s->item(mapToSource(index)) : nullptr;
    }
};

} // namespace vork
