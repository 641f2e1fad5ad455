// Smart gradients: colour ramps over positions 0 to 1 whose stops are smart colours, shared
// copy-on-write; a smart gradient stands alone or follows a gradient source, and named gradient
// groups give the text references "group/entry".
#pragma once

#include "vork/base/string.h"
#include "vork/signals/refcount.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/observer_list.h"

#include <list>
#include <memory>
#include <vector>

namespace vork::gui::wx {

class Gradient
{
public:
    struct Stop
    {
        /// The default stop: a colour following the invalid source, bias 0.5.
        Stop();
        Stop(const SmartColour& colour, double bias);
        SmartColour colour;
        double bias;
        /// Always 1 - 1 / bias.
        double curve;
    };

    /// Two default stops at 0 and 1.
    Gradient();

    class Data;

    /// Copies the stop, clamps the position to [0, 1] and keeps the stops in position order (after
    /// those already at that position). Returns the new stop's index.
    int addStop(const Stop& stop, double position);
    /// The colour of a stop, to change it; data handed out this way is never shared again.
    SmartColour& stopColour(int index);
    /// The stop record (colour, bias and curve), to change it; never shared again.
    Stop& mutableStopColour(int index);
    /// The data, to change it; never shared again.
    Data& mutableData();
    /// Takes a private copy of the data while another gradient shares it.
    void detach();
    /// At least two stops, the first at 0, the last at 1, every position within [0, 1].
    void normalise();
    /// The index of the stop whose record this is, -1 when no stop of this gradient has it.
    int indexOf(const Stop* stop) const;
    /// Back to two default stops.
    void clear();
    void reset() { clear(); }
    /// The ramp's colour at x (clamped to [0, 1]).
    void colourAt(double x, Rgba& out) const;
    Rgba colourAt(double x) const;

    int stopCount() const { return int(data_->index.size()); }
    double stopPosition(int index) const { return data_->index[std::size_t(index)].position; }
    const Stop& stop(int index) const { return *data_->index[std::size_t(index)].stop; }
    /// True when both handles hold the same data.
    bool sharesDataWith(const Gradient& other) const { return data_ == other.data_; }

    bool operator==(const Gradient& other) const;
    bool operator!=(const Gradient& other) const { return !(*this == other); }

    struct Entry
    {
        Stop* stop;
        double position;
    };

    class Data : public RCObjectShareable
    {
    public:
        Data() = default;
        /// Copies every stop; the copy is shareable.
        Data(const Data& other);
        Data& operator=(const Data&) = delete;

        std::vector<Entry> index;
        std::list<Stop> stops; // a list keeps the stops' addresses, which their colours' sources know
    };

private:
    RCPtr<Data> data_;
};

class IGradientObserver;

class IGradientSource
{
public:
    virtual ~IGradientSource() = default;
    virtual void addObserver(IGradientObserver* observer) = 0;
    virtual void removeObserver(IGradientObserver* observer) = 0;
    virtual const Gradient& getGradient() const = 0;
    virtual void getName(String& out) const = 0;
    virtual void getPath(String& out) const = 0;
    /// True when `other` is this source or one it follows, directly or along its chain.
    virtual bool dependsOn(const IGradientSource* other) const = 0;
};

class IGradientObserver
{
public:
    virtual ~IGradientObserver() = default;
    virtual void gradientChanged(IGradientSource* source) = 0;
    /// A followed source is being destroyed; `replacement` (may be null) should be followed instead.
    virtual void sourceReplaced(IGradientSource* old, IGradientSource* replacement);
};

/// The observer list, with the rules of SmartColourBase. Copies start with an empty list.
class SmartGradientBase : public IGradientSource
{
public:
    SmartGradientBase() = default;
    SmartGradientBase(const SmartGradientBase&)
        : IGradientSource()
    {
    }
    SmartGradientBase& operator=(const SmartGradientBase&) { return *this; }
    void addObserver(IGradientObserver* observer) override { observers_.add(observer); }
    void removeObserver(IGradientObserver* observer) override { observers_.remove(observer); }
    std::size_t observerCount() const { return observers_.size(); }

protected:
    void notifyChanged();
    /// Empties the list, telling each observer (most recent first) to follow `replacement`.
    void notifyReplaced(IGradientSource* replacement);

private:
    ObserverList<IGradientObserver> observers_;
};

class SmartGradient : public SmartGradientBase, public IGradientObserver
{
public:
    /// Follows the invalid gradient source.
    SmartGradient();
    /// Follows the source and makes it the default; null gives the same as SmartGradient().
    explicit SmartGradient(IGradientSource* source);
    /// Fixed at the gradient, without sources.
    SmartGradient(const Gradient& value);
    SmartGradient(const SmartGradient& other);
    /// Detaches, then hands every follower this gradient's source (or none).
    ~SmartGradient() override;

    SmartGradient& operator=(const SmartGradient& other);
    SmartGradient& operator=(IGradientSource* source);
    SmartGradient& operator=(const Gradient& value);

    /// Follows `source` (null keeps the current value, fixed). Throws CircularReferenceError when
    /// the source depends on this gradient; nothing changes then.
    void setSource(IGradientSource* source);
    /// Stores a value and tells the followers when it differs; keeps the source.
    void setValue(const Gradient& value);
    /// Fixes the gradient at `value`.
    void setGradient(const Gradient& value);
    /// Follows what `other` follows and takes its value.
    void assign(const SmartGradient& other);
    void setDefaultSource(IGradientSource* source);
    void copyDefault(const SmartGradient& other);

    const Gradient& value() const { return value_; }
    IGradientSource* source() const { return source_; }
    const Gradient& defaultValue() const { return defaultValue_; }
    IGradientSource* defaultSource() const { return defaultSource_; }

    /// Follows the entry named by "group/entry"; otherwise `out` follows the invalid source and the
    /// answer is false.
    static bool fromString(const String& text, SmartGradient& out);

    const Gradient& getGradient() const override { return value_; }
    void getName(String& out) const override;
    void getPath(String& out) const override;
    bool dependsOn(const IGradientSource* other) const override;
    void gradientChanged(IGradientSource* source) override;
    void sourceReplaced(IGradientSource* old, IGradientSource* replacement) override;

private:
    void attach(IGradientSource* source);
    void detach(IGradientSource* source);

    Gradient value_;
    IGradientSource* source_ = nullptr;
    Gradient defaultValue_;
    IGradientSource* defaultSource_ = nullptr;
};

/// Stands for no gradient: two opaque black stops, empty name and path.
class InvalidGradientSource : public SmartGradientBase
{
public:
    static InvalidGradientSource& instance();
    ~InvalidGradientSource() override;
    const Gradient& getGradient() const override { return gradient_; }
    void getName(String& out) const override { out.clear(); }
    void getPath(String& out) const override { out.clear(); }
    bool dependsOn(const IGradientSource* other) const override { return other == this; }

private:
    InvalidGradientSource() = default;
    Gradient gradient_;
};

/// A named source whose gradient is a smart gradient of its own.
class GradientSourceCustomBase : public SmartGradientBase, public IGradientObserver
{
public:
    GradientSourceCustomBase(const SmartGradient& gradient, const String& name);
    ~GradientSourceCustomBase() override;
    const Gradient& getGradient() const override { return gradient_.value(); }
    void getName(String& out) const override { out = name_; }
    bool dependsOn(const IGradientSource* other) const override;
    void gradientChanged(IGradientSource* source) override;
    void sourceReplaced(IGradientSource*, IGradientSource*) override { }
    SmartGradient& gradient() { return gradient_; }

protected:
    SmartGradient gradient_;
    String name_;
};

class GradientGroup;

/// An entry of an application's gradient group; its gradient is a copy of the given one.
class GradientSourceCustom : public GradientSourceCustomBase
{
public:
    GradientSourceCustom(const SmartGradient& gradient, const String& name, GradientGroup* group);
    void getPath(String& out) const override;

private:
    GradientGroup* group_;
};

/// A preference gradient; its gradient follows the given one.
class GradientSourcePreference : public GradientSourceCustomBase
{
public:
    GradientSourcePreference(SmartGradient& follow, const String& name);
    void getPath(String& out) const override;
};

class GradientGroup
{
public:
    explicit GradientGroup(const String& name);
    virtual ~GradientGroup();
    const String& name() const { return name_; }
    /// Group name, "/", entry name.
    virtual void getPath(const IGradientSource* entry, String& out) const;
    virtual int size() const = 0;
    virtual IGradientSource* get(int index) const = 0;
    /// First entry whose gradient equals `gradient`, else -1.
    virtual int indexOfGradient(const Gradient& gradient) const;
    /// First entry of exactly that name, else -1.
    virtual int indexOfName(const String& name) const;

private:
    String name_;
};

class GradientGroupCustomBase : public GradientGroup
{
public:
    using GradientGroup::GradientGroup;
    /// Deletes the owned sources (each tells its followers) in list order.
    ~GradientGroupCustomBase() override;
    int size() const override { return int(sources_.size()); }
    IGradientSource* get(int index) const override;
    /// Takes ownership of a source at the end. Throws InternalException for null.
    void append(IGradientSource* source);

private:
    std::vector<IGradientSource*> sources_;
};

/// A gradient group the application adds under any name.
class GradientGroupCustom : public GradientGroupCustomBase
{
public:
    using GradientGroupCustomBase::GradientGroupCustomBase;
};

class GradientGroupPreferences : public GradientGroupCustomBase
{
public:
    static GradientGroupPreferences& instance();

private:
    GradientGroupPreferences();
};

/// Preferences (0), then the added custom groups in order; owns the custom groups.
class GradientGroupRegistry
{
public:
    static int count();
    static GradientGroup* at(int index);
    static int indexOf(const String& name);
    /// Takes ownership. A group whose name is listed already is destroyed and -1 returned;
    /// otherwise its position among the custom groups (registry index - 1).
    static int addGroup(GradientGroupCustom* group);
};

} // namespace vork::gui::wx
