// GaugeModel: the gauges of one screen page as a tree under a GaugeRoot, kept in step with the
// page's TID_GAUGE items, shown as a one-column tree model; update brackets that deliver gauge
// changes once, the name set, the group map, loading, and the editing operations that paste and
// copy use.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "trelliq/gauges/gauge_geometry.h"
#include "trelliq/gauges/prop_info.h"
#include "trelliq/setup/setup_node.h"
#include "vork/model/model.h"
#include "vork/signals/signal.h"
#include "vork/sys/uuid.h"

class Gauge;
class GaugeCopyData;
class GaugeGroup;
class GaugeRenderer;
class GaugeRoot;
class GaugeSelection;
class ScreenPage;

/// The node of every index of the model: the gauge whose children the index's row counts.
class GaugeModelPrivate : public vork::ModelPrivate
{
public:
    explicit GaugeModelPrivate(Gauge* gauge);
    /// The same node, or another that guards the same gauge (a dead one counts as none). A node of
    /// another kind throws vork::Exception "GaugeModelPrivate: Invalid cast".
    bool equals(const vork::ModelPrivate& other) const override;
    Gauge* gauge() const { return gauge_.get(); }

private:
    vork::GuardedPtr<Gauge> gauge_;
};

/// Owned by its page. GUI thread only.
class GaugeModel final : public vork::Model, public SetupNodeListener, public SetupUpdateListener
{
public:
    /// Gauge notification bits.
    enum : std::uint32_t { ChangedValues = 1, ChangedProperties = 2 };
    /// Drop positions: before the target, after it, into it (any other value: before).
    enum DropPosition : std::int32_t { DropBefore = 0, DropAfter = 1, DropInto = 2 };

    /// Finds or makes the page's gauge list and listens to it and to the setup. Loads nothing.
    explicit GaugeModel(ScreenPage& page);
    ~GaugeModel() override;

    ScreenPage& page() const { return *page_; }
    std::uint16_t pageNumber() const;
    Setup& setup() const;
    GaugeRoot& root() const { return *root_; }
    const SetupGroupPtr& gaugeList() const { return gaugeList_; }
    bool isEmpty() const;
    /// The page's selection, made on first request.
    GaugeSelection& selection();
    bool isSelected(const Gauge* gauge) const;
    /// The display's capability flag n.
    bool isDisplayFeatureEnabled(int flag) const;

    // --- index mapping
    vork::ModelIndex indexOf(const Gauge* gauge) const;
    vork::GuardedPtr<Gauge> gaugeAt(const vork::ModelIndex& index) const;
    vork::ModelIndex parentIndexOf(const Gauge* gauge) const;
    vork::GuardedPtr<Gauge> previousSibling(const Gauge* gauge) const;
    vork::GuardedPtr<Gauge> nextSibling(const Gauge* gauge) const;
    /// The gauge of the setup item, searched depth first from the root.
    std::shared_ptr<Gauge> gaugeForItem(SetupItem* item) const;

    // --- names and groups
    void registerName(const vork::String& name);
    bool containsName(const vork::String& name) const;
    void replaceName(const vork::String& oldName, const vork::String& newName);
    /// A zero UUID is not entered: "Group with null UUID detected on page %0" goes to the log.
    void registerGroup(const std::shared_ptr<GaugeGroup>& group);
    void unregisterGroup(const GaugeGroup* group);
    /// The group the gauge's item refers to, else the root.
    GaugeGroup& findParentGroup(Gauge& gauge);

    // --- brackets and notifications
    void beginUpdate() override;
    /// vork::InternalException "GaugeModel: Invalid update state" without an open bracket.
    void endUpdate();
    /// vork::InternalException "GaugeModel: Invalid update state on structure change
    /// notification" outside a bracket.
    void structureChanged();
    void markGaugeChanged(Gauge* gauge, std::uint32_t bits);
    /// A gauge reports changed values.
    void gaugeChanged(Gauge* gauge);
    void notifyGaugeChanged(Gauge* gauge);
    void flushPending();
    int updateDepth() const { return updateDepth_; }
    /// Raised after a gauge left the model.
    vork::Signal<Gauge*> gaugeRemoved;

    // --- loading
    void reload();
    /// Deletes every gauge of the page; vork::InternalException "GaugeModel::clear() fail (1)" when
    /// the root keeps children, "... (2)" when the gauge list keeps items.
    void clear();
    std::shared_ptr<Gauge> loadGauge(SetupItem& item, int position);
    /// A gauge that is new or whose group reference changed moves under the group of groupItem
    /// (the root for none).
    void regroupGauge(const std::shared_ptr<Gauge>& gauge, SetupItem* groupItem);
    void renumberDepthOrder();

    // --- queries
    /// The last direct child of parent (the root for the invalid index) whose rectangle holds the point.
    vork::GuardedPtr<Gauge> hitTest(GaugePoint point, const vork::ModelIndex& parent) const;
    /// Draws every gauge, then the overlays unless the renderer hides them.
    void paint(GaugeRenderer& renderer);
    std::vector<std::shared_ptr<Gauge>> selectedGauges(const vork::ModelSelection& selection) const;
    std::vector<std::shared_ptr<Gauge>> selectedGaugesByDepth(const vork::ModelSelection& selection) const;
    std::vector<std::shared_ptr<Gauge>> selectedSiblings(const vork::ModelSelection& selection) const;
    vork::ModelSelection selectionOf(const std::vector<std::shared_ptr<Gauge>>& gauges) const;

    // --- editing used by copy and paste
    void detachGauge(Gauge& gauge);
    void insertGauge(const std::shared_ptr<Gauge>& gauge, GaugeGroup& group, std::size_t position);
    void appendGauge(const std::shared_ptr<Gauge>& gauge, GaugeGroup& group);
    void appendAndRenumber(const std::shared_ptr<Gauge>& gauge, GaugeGroup& group);
    std::shared_ptr<Gauge> insertGaugeBefore(const std::shared_ptr<Gauge>& gauge, Gauge& target);
    void removeGauge(Gauge& gauge);
    /// Removes the gauge's item ("Delete %0"), a group's members after it, then the gauge.
    void deleteGauge(Gauge& gauge);
    /// A copy of the TID_GAUGE store item appended to the page and its gauge; vork::Exception
    /// "Pasted item is not a Gauge." for another type.
    std::shared_ptr<Gauge> pasteItem(StoreItem* storeItem);
    /// Every selected gauge writes itself into the copy data, which then gets new UUIDs.
    void copySelection(const vork::ModelSelection& selection, GaugeCopyData& data);
    /// Moves the selection's gauges before, after or into the target ("Insert Gauge Selection");
    /// false, with nothing changed, when the target does not take them.
    bool dropGauges(std::int32_t position, const vork::ModelIndex& target, const vork::ModelSelection& selection,
        vork::ModelSelection* result);
    void storeDepthOrder();
    /// The tree takes the order of the items in the page's list again (an undone or redone depth
    /// step moved the items, not the gauges).
    void followStoredDepthOrder();

    // --- editing operations of the screen editor
    /// Makes the gauge object of a new item for a type code; Gauge::create unless replaced.
    using GaugeMaker = std::function<std::shared_ptr<Gauge>(GaugeModel& model, SetupItemPtr item, std::uint16_t code)>;
    void setGaugeMaker(GaugeMaker maker) { gaugeMaker_ = std::move(maker); }
    /// "Add Gauge" (then "Add %0 Gauge" with the type's title): a new item at the end of the page,
    /// its gauge made at the rectangle (of the type's default size when the rectangle has none) with
    /// the type's defaults, on top of the group (the top level without one). Nothing for a code
    /// without a class (its empty item stays and never loads).
    std::shared_ptr<Gauge> addGauge(std::uint16_t code, const GaugeRect& rect, GaugeGroup* group = nullptr);
    /// deleteGauge inside a bracket, then the depth order is stored.
    void deleteGaugeAndStore(Gauge& gauge);
    /// "Group Gauges": a new group at the place of the lowest gauge (by depth) holding the gauges in
    /// depth order. Nothing for an empty list; vork::Exception "GaugeModel::group() invalid parent".
    std::shared_ptr<GaugeGroup> group(const std::vector<std::shared_ptr<Gauge>>& gauges);
    /// A new empty group at the position of parent.
    std::shared_ptr<GaugeGroup> createGroup(GaugeGroup& parent, std::size_t position);
    /// "Move Gauges to Group": each gauge, in the given order, to the end of the group.
    void moveGaugesToGroup(const std::vector<std::shared_ptr<Gauge>>& gauges, GaugeGroup& group);
    /// "Ungroup Gauges": the members take the group's place in their order, the group is deleted.
    /// vork::Exception "GaugeModel::ungroup() invalid parent".
    void ungroup(GaugeGroup& group);
    /// Depth order of the siblings of the lowest selected gauge; the indexes of the moved gauges.
    vork::ModelSelection raiseSelection(const vork::ModelSelection& selection);
    vork::ModelSelection lowerSelection(const vork::ModelSelection& selection);
    vork::ModelSelection raiseSelectionToTop(const vork::ModelSelection& selection);
    vork::ModelSelection lowerSelectionToBottom(const vork::ModelSelection& selection);
    bool canRaise(const vork::ModelSelection& selection) const;
    bool canLower(const vork::ModelSelection& selection) const;
    bool canRaiseToTop(const vork::ModelSelection& selection) const { return canRaise(selection); }
    bool canLowerToBottom(const vork::ModelSelection& selection) const { return canLower(selection); }
    /// Some other gauge of the tree has the type code, position and name of a listed gauge.
    bool hasDuplicate(const std::vector<std::shared_ptr<Gauge>>& gauges) const;

    /// The shared description of a gauge property key with its group ("design", "layout" ...).
    static std::shared_ptr<PropInfo> propertyInfo(const vork::String& key);

    // --- vork::Model
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    /// Kind 5 renames the gauge.
    bool setData(const vork::ModelIndex& index, int role, const vork::Variant& value) override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    bool hasChildren(const vork::ModelIndex& index) const override;
    bool canHaveChildren(const vork::ModelIndex& index) const override;
    vork::ModelIndex index(int row, int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::ModelIndex parent(const vork::ModelIndex& index) const override;
    bool isExpanded(const vork::ModelIndex& index) const override;
    void setExpanded(const vork::ModelIndex& index, bool expanded) override;
    bool dropSelection(int action, const vork::ModelIndex& target, const vork::ModelSelection& items,
        vork::ModelSelection* out) override;

    // --- listeners
    void onNodeEvent(const SetupNodeEvent& event) override;
    /// The setup's outermost bracket closed; an end without the model's begin is ignored.
    void endUpdate(bool changed) override;

private:
    struct Pending
    {
        vork::GuardedPtr<Gauge> gauge;
        std::uint32_t bits;
    };
    class Bracket;

    void removeDeletedGauges(Gauge& under);
    void addNewGauges();
    void createGaugeForNewItem(SetupItem& item);
    void attachLoadedGauge(const std::shared_ptr<Gauge>& gauge);
    void loadGauges();

    ScreenPage* page_;
    SetupGroupPtr gaugeList_;
    std::shared_ptr<GaugeRoot> root_;
    std::map<vork::Uuid, std::shared_ptr<GaugeGroup>> groups_;
    std::set<vork::String> names_;
    std::shared_ptr<GaugeSelection> selection_;
    std::int32_t updateDepth_ = 0;
    bool structureDirty_ = false;
    std::vector<Pending> pending_;
    vork::Signal<> flushSignal_;
    GaugeMaker gaugeMaker_;
};
