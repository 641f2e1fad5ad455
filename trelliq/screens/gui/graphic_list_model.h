// GraphicListModel: a chosen list of graphic sources shown as a graphic source model, so that the
// grids and pickers over the setup's own models can show any subset of its graphics.
#pragma once

#include <vector>

#include "trelliq/gauges/graphic_model.h"

class GraphicListModel final : public GraphicSourceModel
{
public:
    /// Empty; every change that model reports is announced as a change of all rows here.
    explicit GraphicListModel(GraphicModel* model);
    ~GraphicListModel() override;

    /// A new last row; rows keep their sources even after those die.
    void append(const vork::GuardedPtr<GraphicSource>& source);

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;

    vork::String nameAt(int row) const override;
    wxImage thumbnailAt(int row, int width, int height) const override;
    vork::ModelIndex indexOfName(const vork::String& name) const override;
    vork::ModelIndex indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const override;
    vork::GuardedPtr<GraphicSource> sourceAt(int row) const override;
    vork::GuardedPtr<GraphicSource> sourceForItem(const SetupItemPtr& item) const override;
    bool isInputRow(int row) const override;
    GraphicModel* graphicModel() override { return model_.get(); }

private:
    GraphicSource* liveAt(int row) const;

    std::vector<vork::GuardedPtr<GraphicSource>> rows_;
    vork::GuardedPtr<GraphicModel> model_;
};
