// Gauge: the base of every element of a screen page (bars, texts, bitmaps, groups ...), the live,
// undoable view of one TID_GAUGE setup item: geometry kept on the display, a name that follows the
// input, properties, setup checks and drawing through a GaugeRenderer. Gauges are always owned by
// std::shared_ptr and live on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "trelliq/gauges/gauge_font.h"
#include "trelliq/gauges/gauge_geometry.h"
#include "trelliq/gauges/gauge_properties.h"
#include "trelliq/setup/channel_reference.h"
#include "trelliq/setup/setup_node.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"
#include "vork/sys/uuid.h"

class Channel;
class GaugeCopyData;
class GaugeGroup;
class GaugeModel;
class GaugeModelPrivate;
class GaugeRenderer;
class ScreenPage;
class SetupCheckModel;
class DisplayModelInfo;

/// A property setter's refusal; its text is shown to the user.
class PropertyError : public vork::Exception
{
public:
    using vork::Exception::Exception;
};

/// A value with a default and an optional constraint through which every assignment passes.
template <class T> struct GaugeValue
{
    T value {};
    T defaultValue {};
    std::function<T(const T&)> constraint;

    T constrained(const T& v) const { return constraint ? constraint(v) : v; }
    void assign(const T& v) { value = constrained(v); }
    operator const T&() const { return value; }
};

/// A signed 16-bit coordinate or length.
using GaugeCoordinate = GaugeValue<std::int16_t>;

/// Type codes stored in VID_GAUGE.
namespace gauge_code {
inline constexpr std::uint16_t group = 38;
} // namespace gauge_code

class Gauge : public std::enable_shared_from_this<Gauge>, public vork::GuardedObject, public SetupNodeListener
{
public:
    /// Listens to the item from here on; the root group has no item.
    Gauge(GaugeModel& model, SetupItemPtr item, std::uint16_t typeCode);
    ~Gauge() override;
    Gauge(const Gauge&) = delete;
    Gauge& operator=(const Gauge&) = delete;

    /// The factory: a new, unloaded gauge of the code's class, or empty for a code without one.
    static std::shared_ptr<Gauge> create(GaugeModel& model, SetupItemPtr item, std::uint16_t code);
    /// VID_GAUGE of the item: none for an item without it and for codes 10 and 16; else create, or
    /// an UnknownGauge keeping the code.
    static std::shared_ptr<Gauge> createFromItem(GaugeModel& model, SetupItemPtr item);

    // --- virtual operations, in their order
    /// Name and position properties.
    virtual void buildProperties(MultiProperties& properties);
    virtual vork::String classKey() const = 0;
    /// The PNG resource name of the type's icon: "gauge-<type>" + suffix + ".png".
    virtual vork::String icon(const vork::String& suffix) const = 0;
    /// "gauge-<type>.svg".
    virtual vork::String svgIcon() const = 0;
    virtual void setupPreview(const GaugeRect& rect) = 0;
    virtual GaugeSize defaultSize() const = 0;
    virtual void draw(GaugeRenderer& renderer) = 0;
    virtual void drawOverlay(GaugeRenderer& renderer);
    virtual vork::String inputName() = 0;
    virtual bool isEnabled() const;
    virtual bool isAnimated() const;
    virtual std::int16_t anchorOffset(std::int16_t width) const;
    /// Removes the item from its group, then empties the property list.
    virtual void removeFromSetup();
    virtual GaugeGroup* asGroup();
    virtual Gauge* child(int index) const;
    virtual int childCount() const;
    virtual std::uint16_t depthOrderNext() const;
    /// A group of the copy data holding the item.
    virtual void copyTo(GaugeCopyData& data);
    /// load and updateLayout inside the insert bracket.
    virtual void reload();
    /// add, updateLayout, writeSize, notifyChanged inside the insert bracket.
    virtual void createAt(const GaugeRect& rect);
    /// load, updateLayout, updateAutoName, notifyChanged inside the insert bracket.
    virtual void loadExisting();
    virtual void updateLayout();
    virtual bool isExpanded() const;
    virtual void setExpanded(bool expanded);
    /// This gauge when the item is its own; throws std::bad_weak_ptr when not owned by a shared_ptr.
    virtual std::shared_ptr<Gauge> findByItem(SetupItem* item);
    virtual bool supportsDirectColour();
    virtual void checkSetup(SetupCheckModel& model);
    /// The item's references to output channels (and those of its TID_GROUP children) get their own
    /// modifier copies; true when any changed.
    virtual bool refreshOutputReferences();

protected:
    /// A new gauge at the rectangle with its defaults.
    virtual void add(const GaugeRect& rect) = 0;
    /// Reads every setting from the item.
    virtual void load() = 0;

public:
    /// depthOrder = n; returns n + 1.
    virtual std::uint16_t setDepthOrder(std::uint16_t n);
    /// Moves the item to the depth order's place; vork::Exception "Failed to set depth order on
    /// "%0" to %1" when the item refuses.
    virtual void writeDepthOrder();
    /// r.x is the drawn left edge; the stored x is the anchor.
    virtual void setRect(const GaugeRect& rect);
    virtual void moveBy(GaugePoint offset);
    virtual GaugeSize size() const;
    virtual vork::Uuid parentGroupUuid();
    virtual void updateAutoName();
    virtual void setInput(const vork::GuardedPtr<Channel>& channel);
    virtual void setHeight(std::int16_t height);
    virtual void setWidth(std::int16_t width);
    /// True when the size changed.
    virtual bool setSize(GaugeSize size);

    // --- geometry
    bool setPosition(GaugePoint position);
    bool setGeometry(const GaugeRect& rect);
    GaugePoint position() const { return { x.value, y.value }; }
    GaugePoint topLeft() const;
    GaugeRect boundingRect() const;
    /// The bounding rectangle in page pixels (32-bit).
    GaugeRect rect() const { return boundingRect(); }
    bool isInside(const GaugeRect& rect) const;
    GaugePoint clampPosition(GaugePoint position) const;
    GaugePoint clampDelta(GaugePoint delta) const;
    /// Clamps the position to the display, writes a change, updates the parent's layout.
    void storePosition();
    /// Clamps the size to 1 .. the display's size, writes a change, updates the parent's layout.
    void storeSize();
    bool writePositionIfChanged();
    bool writeSizeIfChanged();
    void writeSize();
    GaugeSize storedSize();
    void recomputeSizeValue();

    // --- common values
    void loadName();
    /// Whether VID_POSX and VID_POSY were found.
    std::pair<bool, bool> loadPosition();
    void loadSize();
    void loadCommon();
    void writeCommon();
    /// Each inside a "Gauge Property Change" macro, followed by notifyChanged.
    void writeUInt16(std::uint16_t vid, std::uint16_t value);
    void writeUInt32(std::uint16_t vid, std::uint32_t value);
    void setColour(std::uint16_t vid, GaugeColour& field, const GaugeColour& colour);
    void setVarText(vork::String& field, const vork::String& text);
    /// Ignores a font without face or height and an unchanged one.
    void setFont(GaugeFont& field, const GaugeFont& font);
    /// A colour value of the item (24 bits, read opaque), or the fallback.
    GaugeColour readColour(std::uint16_t vid, const GaugeColour& fallback);

    // --- names
    const vork::String& name() const { return name_; }
    /// An empty text becomes the automatic name; PropertyError "Name may not be empty." when that is
    /// empty too.
    void setName(const vork::String& text);
    vork::String automaticName();
    vork::String classDisplayName() const;
    vork::String classDescription() const;
    void assignUniqueName(const vork::String& base);
    bool isNameReadOnly() const { return !nameEditable; }
    bool isNameAutomatic() const { return !nameEditable || name_.empty(); }

    // --- input and references
    ChannelReference reference(std::uint16_t key) const { return ChannelReference(item_, key); }
    ChannelReference inputReference() const { return reference(inputKey); }
    vork::GuardedPtr<Channel> resolveReference(std::uint16_t key) const;
    vork::GuardedPtr<Channel> resolveInput() const { return resolveReference(inputKey); }
    void setReference(std::uint16_t key, const vork::GuardedPtr<Channel>& channel);
    void setInputFilter(const PreModifierChain& chain);
    vork::String inputChannelName() const;
    /// Looks the input channel up again after the item's references changed under the gauge (a page
    /// assigned over it): reads the settings again and follows an automatic name.
    void refreshInputBinding();

    // --- setup checks
    /// "Missing input" when the input resolves to no channel.
    void checkInput(SetupCheckModel& model);
    void addCheckWarning(SetupCheckModel& model, const vork::String& text);
    void addCheckError(SetupCheckModel& model, const vork::String& text);

    // --- updates
    void beginUpdate();
    /// std::logic_error "Gauge::endUpdate() mismatch" without an open update.
    void endUpdate();
    void notifyChanged();
    void structureChanged();
    void parentLayoutChanged();
    bool isUpdating() const { return updateDepth_ > 0; }
    /// Loads like loadExisting without reporting the change.
    void readExisting();

    // --- tree
    bool isItemDeleted() const;
    bool isDescendantOf(const Gauge& group) const;
    bool isAncestorOf(const Gauge& other) const { return other.isDescendantOf(*this); }
    void resolveParentGroup();
    GaugeModelPrivate* modelNode();
    bool isSelected() const;
    /// The index-th TID_GROUP child; vork::Exception "Gauge::openGroup: invalid group index" when
    /// missing; empty without an item.
    SetupItemPtr openGroup(int index);
    GaugeGroup* parentGroup() const { return parent_.get(); }
    bool isDetached() const { return detached_; }
    std::uint16_t depthOrder() const { return depthOrder_; }
    bool moveUp();
    bool moveDown();
    bool moveToFront();
    bool moveToBack();
    bool canMoveUp() const;
    bool canMoveDown() const;

    // --- properties
    void addNameProperty(MultiProperties& properties);
    void addPositionProperties(MultiProperties& properties);
    void addWidthProperty(MultiProperties& properties);
    void addHeightProperty(MultiProperties& properties);
    void addSizeProperties(MultiProperties& properties);
    void addInputFilterProperty(MultiProperties& properties);
    void addReferenceFilterProperty(MultiProperties& properties, std::uint16_t key, std::shared_ptr<PropInfo> info);
    /// Clears the list and, unless the item is deleted, builds it again.
    void rebuildProperties();
    void refreshPropertiesIfShown();
    MultiProperties& properties() { return properties_; }

    // --- small accessors
    GaugeModel& model() const { return *model_; }
    const SetupItemPtr& item() const { return item_; }
    std::uint16_t typeCode() const { return typeCode_; }
    Setup& setup() const;
    ScreenPage& page() const;
    const DisplayModelInfo& displayInfo() const;
    GaugeSize displaySize() const;
    GaugeColour pageColour(int which) const;
    FontChoice pageFont() const;
    /// The property description of a key (its group set by the page model).
    static std::shared_ptr<PropInfo> info(const char* key);

    // --- fields the gauge types use
    bool singleSize = false;
    bool sizeIsHeight = true;
    bool sizeStored = true;
    bool loading = false;
    GaugeCoordinate x;
    GaugeCoordinate y;
    GaugeCoordinate width;
    GaugeCoordinate height;
    GaugeCoordinate sizeValue;
    bool resizable = true;
    bool nameEditable = false;
    std::uint16_t inputKey = 66;

    void onNodeEvent(const SetupNodeEvent& event) override;

protected:
    /// Runs body inside the setup's insert bracket and an update with loading set; the bracket is
    /// closed in the same order also when body throws.
    void insertBracket(bool setLoading, const std::function<void()>& body);
    /// Opens the "Gauge Property Change" macro on the gauge's setup.
    class PropertyChangeMacro;

    vork::String name_;

private:
    friend class GaugeGroup;
    friend class GaugeModel;

    void unlisten();

    GaugeModel* model_;
    SetupItemPtr item_;
    std::uint16_t typeCode_;
    vork::GuardedPtr<GaugeGroup> parent_;
    std::uint16_t depthOrder_ = 0;
    bool detached_ = true;
    vork::RCPtr<GaugeModelPrivate> modelNode_;
    MultiProperties properties_;
    std::int16_t updateDepth_ = 0;
    bool changePending_ = false;
    bool listening_ = false;
};

/// The "Gauge Property Change" undo macro on the gauge's setup for its lifetime.
class Gauge::PropertyChangeMacro
{
public:
    explicit PropertyChangeMacro(Gauge& gauge);
    PropertyChangeMacro(const PropertyChangeMacro&) = delete;
    PropertyChangeMacro& operator=(const PropertyChangeMacro&) = delete;

private:
    SetupUndoScope scope_;
};

/// The 16 bytes of VID_UUID_STR (32 hexadecimal digits or the hyphenated form); zero when absent or
/// unreadable.
vork::Uuid readItemUuid(ValueInterface& item);
