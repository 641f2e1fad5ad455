// Graphic sources: what a picture gauge shows. Nothing, one picture of the setup, or a graphic
// selector (an output channel whose value picks one of several pictures). Gauge items keep the
// choice as references: key 69 to a picture element, key 1 to a selector item.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include <wx/image.h>

#include "trelliq/setup/setup_node.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"

class Graphic;

/// 69 for index 0 and below, index + 999 above (truncated to 16 bits).
std::uint16_t graphicReferenceKey(int index);

class GraphicSource : public vork::GuardedObject
{
public:
    ~GraphicSource() override;

    virtual vork::String name() const = 0;
    virtual vork::String fullName() const = 0;
    /// Writes the choice into a gauge item as its references.
    virtual void storeReference(const SetupItemPtr& item) = 0;
    virtual vork::GuardedPtr<Graphic> graphicForValue(double value) = 0;
    virtual vork::GuardedPtr<Graphic> graphicAt(int index) = 0;
    virtual double channelValueAt(int index) const = 0;
    virtual int graphicCount() const = 0;
    /// Drops the owned or cached picture.
    virtual void release() = 0;
    /// Re-reads stored data and drops cached data.
    virtual void refresh() = 0;
    /// Kind 17 the path, 5 the file name, 6 the display path (a selector: its name for every kind).
    virtual vork::String text(int kind) const = 0;
    virtual SetupItemPtr setupItem() const = 0;
    virtual bool isMultiple() const = 0;
    /// A guarded pointer to the source itself where it can be shared (a selector); else empty.
    virtual vork::GuardedPtr<GraphicSource> guardedPtr() { return {}; }
};

class GraphicSourceNull final : public GraphicSource
{
public:
    vork::String name() const override { return vork::String(); }
    vork::String fullName() const override { return vork::String(); }
    /// Clears keys 69 and 1.
    void storeReference(const SetupItemPtr& item) override;
    vork::GuardedPtr<Graphic> graphicForValue(double) override { return {}; }
    vork::GuardedPtr<Graphic> graphicAt(int) override { return {}; }
    double channelValueAt(int) const override { return 0.0; }
    int graphicCount() const override { return 0; }
    void release() override { }
    void refresh() override { }
    vork::String text(int) const override { return vork::String(); }
    SetupItemPtr setupItem() const override { return nullptr; }
    bool isMultiple() const override { return false; }
};

/// The one null source of the program.
vork::GuardedPtr<GraphicSource> nullGraphicSource();

/// One picture element; owns its Graphic.
class GraphicSourceFile final : public GraphicSource
{
public:
    explicit GraphicSourceFile(std::unique_ptr<Graphic> graphic);
    ~GraphicSourceFile() override;

    vork::String name() const override;
    vork::String fullName() const override { return path_; }
    /// Clears key 1; key 69 to the element (by VID_FILE_NAME) while the picture is held.
    void storeReference(const SetupItemPtr& item) override;
    vork::GuardedPtr<Graphic> graphicForValue(double) override { return graphicAt(0); }
    /// The picture, whatever the index.
    vork::GuardedPtr<Graphic> graphicAt(int index) override;
    double channelValueAt(int) const override { return 0.0; }
    int graphicCount() const override { return 1; }
    void release() override;
    /// The path again from the element's VID_FILE_NAME.
    void refresh() override;
    vork::String text(int kind) const override;
    SetupItemPtr setupItem() const override { return item_; }
    bool isMultiple() const override { return false; }
    Graphic* graphic() const { return graphic_.get(); }

private:
    SetupItemPtr item_;
    vork::String path_;
    std::unique_ptr<Graphic> graphic_;
};

/// A graphic selector. Its entries are the TID_GROUP children of its sensor item (reference 65),
/// each with the channel value that selects it (VID_DOUBLE); entry i shows the picture of
/// reference graphicReferenceKey(i). Entry 0 is shown when no entry matches.
class GraphicSourceInput final : public GraphicSource
{
public:
    explicit GraphicSourceInput(SetupItemPtr selector);

    vork::String name() const override;
    vork::String fullName() const override { return name(); }
    /// Clears key 69; key 1 to the selector (by VID_NAME) while it is valid, else cleared.
    void storeReference(const SetupItemPtr& item) override;
    /// The entry whose value matches (both truncated toward zero), else entry 0; remembered for the
    /// same value while the picture lives.
    vork::GuardedPtr<Graphic> graphicForValue(double value) override;
    vork::GuardedPtr<Graphic> graphicAt(int index) override;
    double channelValueAt(int index) const override;
    int graphicCount() const override;
    void release() override;
    void refresh() override;
    vork::String text(int) const override { return name(); }
    SetupItemPtr setupItem() const override { return item_; }
    bool isMultiple() const override { return true; }
    vork::GuardedPtr<GraphicSource> guardedPtr() override { return vork::GuardedPtr<GraphicSource>(this); }

    SetupItemPtr sensorItem() const;
    /// The sensor item, first unshared (undo macro "Unshare sensor") when other channels share it.
    SetupItemPtr ownSensorItem();
    /// The first entry whose value matches, -1 when none.
    int indexForValue(double value) const;
    /// Reference of entry index to the picture's element; an empty pointer clears it.
    void setGraphicAt(int index, const vork::GuardedPtr<Graphic>& graphic);
    /// Nothing below 2 entries or at the count; removes or appends entries until the count is n.
    void setGraphicCount(int n);
    /// A new last entry: value 0 for the first two, else the last entry's value + 1.
    void appendEntry();
    /// Removes the last entry and its reference; never below two entries.
    void removeLastEntry();
    /// The size of the first entry's picture that lives; 0 x 0 when none.
    std::pair<int, int> requiredSize();
    /// Entry index has a picture and no other entry has one.
    bool noOtherGraphic(int index);

private:
    SetupItemPtr item_;
    double cachedValue_ = 0.0;
    vork::GuardedPtr<Graphic> cached_;
};

/// The source a gauge item shows: key 69 to a picture, else key 1 to a selector, else the null
/// source.
vork::GuardedPtr<GraphicSource> graphicSourceOfItem(const SetupItemPtr& item);
/// The first picture of the source fitted into the box; an invalid image when it has none.
wxImage sourceBitmap(GraphicSource& source, int width, int height);
