// The setup's pictures as list models: GraphicModel (one row per picture element, a cached source
// each; adds pictures) and GraphicInputModel (the same rows, then the graphic selector channels).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <wx/image.h>

#include "trelliq/gauges/graphic_rescale.h"
#include "trelliq/gauges/graphic_source.h"
#include "trelliq/setup/tid_model.h"
#include "vork/model/model.h"

class ChannelFilterModel;
class GraphicModel;
class Setup;

/// Items ordered by their address.
struct SetupItemOrder
{
    bool operator()(const SetupItemPtr& a, const SetupItemPtr& b) const { return std::less<SetupItem*>()(a.get(), b.get()); }
};

/// A list model whose rows stand for graphic sources.
class GraphicSourceModel : public vork::Model
{
public:
    /// The identifying text of a row: a picture's stored file name, a selector's name.
    virtual vork::String nameAt(int row) const = 0;
    /// The row's picture fitted into the box; an invalid image when it has none.
    virtual wxImage thumbnailAt(int row, int width, int height) const = 0;
    /// The first row named so (exact, case-sensitive); the invalid index when none.
    virtual vork::ModelIndex indexOfName(const vork::String& name) const = 0;
    virtual vork::ModelIndex indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const = 0;
    virtual vork::GuardedPtr<GraphicSource> sourceAt(int row) const = 0;
    virtual vork::GuardedPtr<GraphicSource> sourceForItem(const SetupItemPtr& item) const = 0;
    virtual bool isInputRow(int row) const = 0;
    virtual GraphicModel* graphicModel() = 0;

protected:
    vork::ModelIndex findRow(const std::function<bool(int)>& match) const;
};

class GraphicModel final : public GraphicSourceModel, public SetupNodeListener
{
public:
    /// Over the setup item's TID_BITMAP group (made when missing).
    explicit GraphicModel(Setup& setup);
    ~GraphicModel() override;

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;

    vork::String nameAt(int row) const override;
    wxImage thumbnailAt(int row, int width, int height) const override;
    vork::ModelIndex indexOfName(const vork::String& name) const override;
    vork::ModelIndex indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const override;
    vork::GuardedPtr<GraphicSource> sourceAt(int row) const override;
    vork::GuardedPtr<GraphicSource> sourceForItem(const SetupItemPtr& item) const override { return fileSource(item); }
    bool isInputRow(int) const override { return false; }
    GraphicModel* graphicModel() override { return this; }

    /// The cached source of a picture element, made (and its picture loaded) on first use. A
    /// picture that does not load is kept with its error and shows nothing.
    vork::GuardedPtr<GraphicSource> fileSource(const SetupItemPtr& item) const;
    /// The source of the first row whose file name is the name; null when none.
    vork::GuardedPtr<GraphicSource> findByName(const vork::String& name) const;
    /// A new element from an image file (undo step "Add Graphic"); the file's errors are thrown.
    vork::GuardedPtr<GraphicSource> addFromFile(const vork::String& path);
    vork::GuardedPtr<GraphicSource> addTemporary(std::unique_ptr<Graphic> graphic);
    /// A rescaled copy of a picture, named "<stem>-<w>x<h><ext>" (then "-1", "-2"... while the name
    /// is taken), with a template file child naming the source and holding the settings. One undo
    /// step "Add Rescaled Graphic".
    vork::GuardedPtr<GraphicSource> addRescaled(const GraphicRescaleSettings& settings, const vork::GuardedPtr<Graphic>& source);
    /// The name addRescaled gives a copy of that file name.
    vork::String rescaledName(const vork::String& sourceFileName, const GraphicRescaleSettings& settings) const;
    /// Destroys every cached source.
    void clearCache();
    SetupItemPtr itemAt(int row) const { return bitmaps_.itemAt(row); }

    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    vork::GuardedPtr<GraphicSource> cacheSource(std::unique_ptr<Graphic> graphic) const;
    void itemValueChanged(const SetupItemPtr& item);

    Setup* setup_;
    TidModel bitmaps_;
    struct Cached
    {
        std::unique_ptr<GraphicSourceFile> source;
        std::string dataHash; ///< of the stored picture data when last read
    };
    mutable std::map<SetupItemPtr, Cached, SetupItemOrder> sources_;
};

class GraphicInputModel final : public GraphicSourceModel
{
public:
    /// inputs: the channels that may select pictures (filter flags 0x4000).
    GraphicInputModel(GraphicModel& graphics, ChannelFilterModel& inputs);
    ~GraphicInputModel() override;

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;

    vork::String nameAt(int row) const override;
    wxImage thumbnailAt(int row, int width, int height) const override;
    vork::ModelIndex indexOfName(const vork::String& name) const override;
    vork::ModelIndex indexOfSource(const vork::GuardedPtr<GraphicSource>& source) const override;
    vork::GuardedPtr<GraphicSource> sourceAt(int row) const override { return sourceForItem(itemAt(row)); }
    /// A picture element's file source, a selector output's input source, null for other items.
    vork::GuardedPtr<GraphicSource> sourceForItem(const SetupItemPtr& item) const override;
    bool isInputRow(int row) const override;
    GraphicModel* graphicModel() override { return graphics_; }

    /// Picture rows first, then the inputs' items.
    SetupItemPtr itemAt(int row) const;

private:
    void inputsChanged();

    GraphicModel* graphics_;
    ChannelFilterModel* inputs_;
    mutable std::map<SetupItemPtr, std::unique_ptr<GraphicSourceInput>, SetupItemOrder> sources_;
    vork::Connection inputsChanged_;
};
