// GaugeGroup: the gauge that holds other gauges (its members, back to front) and draws them;
// GaugeRoot: the invisible group at the top of a page's tree, as big as the display, without item.
#pragma once

#include <memory>
#include <vector>

#include "trelliq/gauges/gauge.h"

class GaugeGroup : public Gauge
{
public:
    /// Type code 0 (its items store 38); the name is always the user's.
    GaugeGroup(GaugeModel& model, SetupItemPtr item);
    ~GaugeGroup() override;

    /// Only for the group's own list (properties()); any other throws std::logic_error "Group:
    /// Unexpected properities reference".
    void buildProperties(MultiProperties& properties) override;
    vork::String classKey() const override { return vork::String("gaugeClass/Group"); }
    vork::String icon(const vork::String& suffix) const override;
    vork::String svgIcon() const override { return vork::String("gauge-group.svg"); }
    void setupPreview(const GaugeRect&) override { }
    GaugeSize defaultSize() const override { return { 30, 30 }; }
    void draw(GaugeRenderer& renderer) override;
    void drawOverlay(GaugeRenderer& renderer) override;
    vork::String inputName() override { return vork::String(); }
    bool isAnimated() const override;
    GaugeGroup* asGroup() override { return this; }
    Gauge* child(int index) const override;
    int childCount() const override { return static_cast<int>(members_.size()); }
    /// The last member's; vork::Exception "GaugeGroup::depthOrderNext: group does not have any
    /// children" without members.
    std::uint16_t depthOrderNext() const override;
    void copyTo(GaugeCopyData& data) override;
    void createAt(const GaugeRect& rect) override;
    /// The members' bounding rectangles united become the group's geometry.
    void updateLayout() override;
    bool isExpanded() const override { return expanded_; }
    void setExpanded(bool expanded) override { expanded_ = expanded; }
    std::shared_ptr<Gauge> findByItem(SetupItem* item) override;
    std::uint16_t setDepthOrder(std::uint16_t n) override;
    void writeDepthOrder() override;
    /// Members are moved and scaled in proportion into the rectangle, its edges snapped to the
    /// editor grid when snapping is on.
    void setRect(const GaugeRect& rect) override;
    void moveBy(GaugePoint offset) override;

    /// Inserts a detached gauge before position index, undoably ("Insert Gauge"). vork::Exception
    /// "GaugeGroup::insertImpl: Invalid insert position" past the end, "GaugeGroup::insertImpl: Node
    /// should be detached before insert/append" for a gauge with a live parent; nothing changes then.
    void insertImpl(std::size_t index, const std::shared_ptr<Gauge>& gauge);
    /// Attaches at the end; nothing written, no notice.
    void append(const std::shared_ptr<Gauge>& gauge);
    /// Attaches before the first member whose item stands later in the page's list.
    void insertSorted(const std::shared_ptr<Gauge>& gauge);
    /// Takes the gauge out of the list only.
    void removeMember(Gauge* gauge);
    /// Clears the gauge's group reference ("Remove Gauge"), then removeMember.
    void removeChild(Gauge* gauge);
    void removeChildAndNotify(Gauge* gauge);
    /// All bits set when not a member.
    std::uint32_t indexOf(const Gauge* gauge) const;
    bool moveUp(Gauge* gauge);
    bool moveDown(Gauge* gauge);
    bool moveToFront(Gauge* gauge);
    bool moveToBack(Gauge* gauge);
    bool canMoveUp(const Gauge* gauge) const;
    bool canMoveDown(const Gauge* gauge) const;
    /// Puts the members, and theirs, in the order of their items in the page's list (after an undo
    /// moved the items back); true when one moved. Nothing is written.
    bool sortByStoredOrder();
    void rebuildOwnProperties();

    const std::vector<std::shared_ptr<Gauge>>& members() const { return members_; }
    const vork::Uuid& uuid() const { return uuid_; }
    const Properties& ownProperties() const { return ownProperties_; }

protected:
    /// The corner becomes the position; nothing is written.
    void add(const GaugeRect& rect) override;
    /// The UUID (InternalException "Invalid Group UUID" when zero), expanded, then the common values.
    void load() override;

private:
    void attach(const std::shared_ptr<Gauge>& gauge);
    bool moveMember(Gauge* gauge, int to);

    std::vector<std::shared_ptr<Gauge>> members_;
    vork::Uuid uuid_;
    bool expanded_ = false;
    MultiProperties ownProperties_;
    vork::Connection propertiesChanged_;
};

class GaugeRoot final : public GaugeGroup
{
public:
    explicit GaugeRoot(GaugeModel& model);

    /// vork::Exception "GaugeRoot::removeFromSetup invalid operation".
    void removeFromSetup() override;
    void updateLayout() override { }
    vork::Uuid parentGroupUuid() override { return vork::Uuid(); }

    /// Numbers the members from 0 in list order (groups number their own members after themselves).
    void renumber();
    /// renumber, then every member writes its depth order.
    void renumberAndWrite();

    /// vork::Exception "GaugeRoot::add invalid operation".
    void add(const GaugeRect& rect) override;
    /// vork::Exception "GaugeRoot::load invalid operation".
    void load() override;
};
