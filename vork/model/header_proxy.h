// The header proxy: the row headers (vertical) or the column headers (horizontal) of a model,
// presented as a model of their own.
#pragma once

#include "vork/model/model_proxy.h"

#include <cstdint>

namespace vork {

class ModelProxyHeader : public ModelProxy
{
public:
    /// The toolkit's orientation constants.
    static constexpr int Horizontal = 4;
    static constexpr int Vertical = 8;

    /// Item flags start as 5.
    explicit ModelProxyHeader(int orientation);
    ~ModelProxyHeader() override;

    int orientation() const { return orientation_; }
    void setItemFlags(std::uint32_t flags) { flags_ = flags; }

    /// The source's header value as text (an empty text without a source).
    Variant data(const ModelIndex& index, int role) const override;
    String text(const ModelIndex& index, int kind) const override;
    int rowCount(const ModelIndex& parent = ModelIndex()) const override;
    int columnCount(const ModelIndex& parent = ModelIndex()) const override;
    std::uint32_t flags(const ModelIndex& index) const override;
    /// A header has no cells of the source: every mapping gives nothing.
    ModelIndex mapToSource(const ModelIndex& index) const override;
    ModelIndex mapFromSource(const ModelIndex& index) const override;
    ModelSelection mapSelectionFromBase(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToBase(const ModelSelection& selection) const override;
    ModelSelection mapSelectionFromSource(const ModelSelection& selection) const override;
    ModelSelection mapSelectionToSource(const ModelSelection& selection) const override;
    void onSourceRowsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceRowsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsInserted(const ModelIndex& parent, int first, int last) override;
    void onSourceColumnsRemoved(const ModelIndex& parent, int first, int last) override;
    void onSourceDataChanged(const ModelSelection& cells, const Model* model) override;

private:
    bool vertical() const { return orientation_ == Vertical; }
    bool horizontal() const { return orientation_ == Horizontal; }
    void sectionsChanged();

    int orientation_;
    std::uint32_t flags_ = 5;
};

} // namespace vork
