// Gradients, smart gradients, gradient sources, groups and the group registry.
#include "vork/widgets/gradient.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"

#include <algorithm>
#include <cmath>

namespace vork::gui::wx {

// ---- Gradient

Gradient::Stop::Stop()
    : Stop(SmartColour(), 0.5)
{
}

// The curve is computed once here and colourAt reads only the curve. Code that changes bias
// through mutableStopColour must set curve as well. Bias 0.5 gives curve -1, a straight ramp; bias
// 0.25 gives -3.
Gradient::Stop::Stop(const SmartColour& c, double b)
    : colour(c)
    , bias(b)
    , curve(1.0 - 1.0 / b)
{
}

Gradient::Data::Data(const Data& other)
    : RCObjectShareable(other)
{
    // The entries cannot be copied as they are, since their pointers lead into the other object's
    // list. Each stop is copied and the new entry points at the copy.
    index.reserve(other.index.size());
    for (const Entry& e : other.index) {
        stops.push_back(*e.stop);
        index.push_back({ &stops.back(), e.position });
    }
}

Gradient::Gradient()
    : data_(new Data)
{
    normalise();
}

// Copies only while the data is shared. Stop pointers taken earlier then belong to the other
// holder's data, and indexOf no longer finds them here.
void Gradient::detach()
{
    if (data_->isShared())
        data_ = RCPtr<Data>(new Data(*data_));
}

void Gradient::normalise()
{
    detach();
    Data& d = *data_;
    if (d.index.empty()) {
        d.stops.emplace_back();
        d.index.push_back({ &d.stops.back(), 0.0 });
    }
    if (d.index.size() < 2) {
        d.stops.emplace_back();
        d.index.push_back({ &d.stops.back(), 1.0 });
    }
    // The ends are forced into place whatever they held: a lone stop at 0.3 moves to 0 and gets a
    // default partner at 1. Nothing is sorted here, so the entries must already be in order.
    d.index.front().position = 0.0;
    d.index.back().position = 1.0;
    for (Entry& e : d.index)
        e.position = std::clamp(e.position, 0.0, 1.0);
}

int Gradient::addStop(const Stop& stop, double position)
{
    detach();
    Data& d = *data_;
    d.stops.push_back(stop);
    Stop* added = &d.stops.back();
    d.index.push_back({ added, std::clamp(position, 0.0, 1.0) });
    // The stable sort puts the new stop behind others at the same position. Added to stops at 0
    // and 1, one at 0 gets index 1 and one at 1 gets index 2, becoming the new end of the ramp.
    std::stable_sort(d.index.begin(), d.index.end(),
        [](const Entry& a, const Entry& b) { return a.position < b.position; });
    // Sorting moves the entry but not the stop in its list, so the address still identifies it.
    for (std::size_t i = 0; i < d.index.size(); ++i)
        if (d.index[i].stop == added)
            return int(i);
    return -1;
}

SmartColour& Gradient::stopColour(int index)
{
    return mutableStopColour(index).colour;
}

// The caller may write through the reference at any later time, so the data is first made private
// and then barred from sharing; otherwise a late write would show in another gradient too. The
// index is not checked and must be below stopCount().
Gradient::Stop& Gradient::mutableStopColour(int index)
{
    detach();
    data_->setShareable(false);
    return *data_->index[std::size_t(index)].stop;
}

Gradient::Data& Gradient::mutableData()
{
    detach();
    data_->setShareable(false);
    return *data_;
}

int Gradient::indexOf(const Stop* stop) const
{
    const std::vector<Entry>& index = data_->index;
    for (std::size_t i = 0; i < index.size(); ++i)
        if (index[i].stop == stop)
            return int(i);
    return -1;
}

void Gradient::clear()
{
    // Fresh data replaces the old instead of being emptied in place, so gradients that share the
    // old data keep their stops.
    data_ = RCPtr<Data>(new Data);
    normalise();
}

void Gradient::colourAt(double x, Rgba& out) const
{
    const std::vector<Entry>& index = data_->index;
    x = std::clamp(x, 0.0, 1.0);
    // Finds the first stop at or after x. The search needs the entries in position order.
    auto found = std::lower_bound(
        index.begin(), index.end(), x, [](const Entry& e, double v) { return e.position < v; });
    if (found == index.end())
        --found; // not reached: the last stop sits at 1
    if (found == index.begin()) {
        out = found->stop->colour.value();
        return;
    }
    // The left stop's curve shapes the stretch up to the next stop, so the bias of the last stop
    // has no effect.
    const Entry& left = *(found - 1);
    const Entry& right = *found;
    double span = right.position - left.position;
    double t = span > 0 ? (x - left.position) / span : 0.0;
    // Halfway between two stops the result equals the left bias: with bias 0.25 and curve -3, 0.5
    // / (-0.5 * -3 + 0.5) = 0.25. The test below is written as a negation so that a NaN also ends
    // at 0.
    t = t / ((t - 1.0) * left.stop->curve + t);
    // a bias of 1 or more bends some positions out of the ramp (or to 0 / 0)
    if (!(t >= 0.0))
        t = 0.0;
    else if (t > 1.0)
        t = 1.0;
    const Rgba& a = left.stop->colour.value();
    const Rgba& b = right.stop->colour.value();
    // Channels are truncated, not rounded: halfway from 0 to 255 gives 127. With t within 0 to 1
    // the result stays between l and r.
    auto mix = [t](int l, int r) { return std::uint8_t(int(l + (r - l) * t)); };
    out = { mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha) };
}

Rgba Gradient::colourAt(double x) const
{
    Rgba c = opaqueBlack;
    colourAt(x, c);
    return c;
}

// Positions and biases are compared exactly. The curve is left out because it follows from the
// bias.
bool Gradient::operator==(const Gradient& other) const
{
    if (data_ == other.data_)
        return true;
    const std::vector<Entry>& a = data_->index;
    const std::vector<Entry>& b = other.data_->index;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || !(a[i].stop->colour == b[i].stop->colour)
            || a[i].stop->bias != b[i].stop->bias)
            return false;
    return true;
}

// ---- observers

void IGradientObserver::sourceReplaced(IGradientSource*, IGradientSource*) { }

void SmartGradientBase::notifyChanged()
{
    observers_.forEach([this](IGradientObserver* o) { o->gradientChanged(this); });
}

void SmartGradientBase::notifyReplaced(IGradientSource* replacement)
{
    observers_.drain([this, replacement](IGradientObserver* o) { o->sourceReplaced(this, replacement); });
}

// ---- SmartGradient

SmartGradient::SmartGradient()
    : SmartGradient(nullptr)
{
}

SmartGradient::SmartGradient(IGradientSource* source)
{
    if (!source)
        source = &InvalidGradientSource::instance();
    source_ = defaultSource_ = source;
    // One registration serves both roles while source and default are the same object. The other
    // methods keep to this: they attach or detach only when the two differ.
    attach(source);
    value_ = defaultValue_ = source->getGradient();
}

SmartGradient::SmartGradient(const Gradient& value)
    : value_(value)
    , defaultValue_(value)
{
}

SmartGradient::SmartGradient(const SmartGradient& other)
    : SmartGradientBase()
    , IGradientObserver()
    , value_(other.value_)
{
    // The copy follows the same source as the other gradient, not the other gradient itself. To
    // follow it, pass its address to the constructor that takes a source.
    assign(other);
    copyDefault(other);
}

SmartGradient::~SmartGradient()
{
    detach(source_);
    if (defaultSource_ != source_)
        detach(defaultSource_);
    // Followers move one step up the chain: if A follows B and B follows C, destroying B leaves A
    // following C. Without a source they get null and keep their value.
    notifyReplaced(source_);
}

SmartGradient& SmartGradient::operator=(const SmartGradient& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

SmartGradient& SmartGradient::operator=(IGradientSource* source)
{
    // Following itself is ignored here; setSource would throw, since a gradient counts as
    // depending on itself.
    if (source != this)
        setSource(source);
    return *this;
}

SmartGradient& SmartGradient::operator=(const Gradient& value)
{
    setGradient(value);
    return *this;
}

void SmartGradient::attach(IGradientSource* s)
{
    if (s && s != this)
        s->addObserver(this);
}

void SmartGradient::detach(IGradientSource* s)
{
    if (s && s != this)
        s->removeObserver(this);
}

void SmartGradient::setSource(IGradientSource* s)
{
    if (s == source_)
        return;
    // Checked before any member changes. If A follows B, then B.setSource(A) finds that A depends
    // on B and throws.
    if (s && s->dependsOn(this))
        throw CircularReferenceError(translate("SmartGradient: Circular reference detected."));
    // When the old source is also the default, its registration must stay for that role.
    if (source_ != defaultSource_)
        detach(source_);
    source_ = s;
    if (!s)
        return;
    if (s != defaultSource_)
        attach(s);
    setValue(s->getGradient());
}

void SmartGradient::setValue(const Gradient& v)
{
    // Stopping at an equal value keeps followers further down the chain from being told
    // needlessly.
    if (v == value_)
        return;
    value_ = v;
    notifyChanged();
}

void SmartGradient::setGradient(const Gradient& v)
{
    if (source_) {
        if (source_ != defaultSource_)
            detach(source_);
        // Cleared before the value is set, so observers that are told of the change already see a
        // gradient without a source.
        source_ = nullptr;
    }
    setValue(v);
}

void SmartGradient::assign(const SmartGradient& other)
{
    setSource(other.source_);
    // setSource has just taken the source's value, but the other gradient may hold a different one
    // given through setValue, so its value is stored last.
    setValue(other.value_);
}

void SmartGradient::setDefaultSource(IGradientSource* s)
{
    // Detaches only when the default has a registration of its own. If it is also the followed
    // source, that registration stays with the source.
    if (defaultSource_ && defaultSource_ != source_) {
        if (s == defaultSource_)
            return;
        detach(defaultSource_);
    }
    defaultSource_ = s;
    // Without a default source, the last default value is kept.
    if (!s)
        return;
    if (s != source_)
        attach(s);
    defaultValue_ = s->getGradient();
}

void SmartGradient::copyDefault(const SmartGradient& other)
{
    setDefaultSource(other.defaultSource_);
    // Must come second, because setDefaultSource overwrites defaultValue_ with the source's
    // present gradient.
    defaultValue_ = other.defaultValue_;
}

void SmartGradient::getName(String& out) const
{
    if (source_)
        source_->getName(out);
    else
        out = translate("{Gradient}");
}

void SmartGradient::getPath(String& out) const
{
    if (source_)
        source_->getPath(out);
    else
        out.clear();
}

bool SmartGradient::dependsOn(const IGradientSource* other) const
{
    // Walks up the followed sources only; the default source does not count. The walk ends because
    // setSource refuses cycles.
    return other == this || (source_ && source_->dependsOn(other));
}

void SmartGradient::gradientChanged(IGradientSource* s)
{
    if (s == source_)
        setValue(s->getGradient());
}

void SmartGradient::sourceReplaced(IGradientSource* old, IGradientSource* replacement)
{
    // The source switches first and the default second. When both pointed at the old source,
    // setSource attaches to the replacement and setDefaultSource then finds it followed already,
    // so it is registered once.
    bool wasSource = old == source_;
    bool wasDefault = old == defaultSource_;
    if (wasSource)
        setSource(replacement);
    if (wasDefault)
        setDefaultSource(replacement);
}

bool SmartGradient::fromString(const String& text, SmartGradient& out)
{
    std::list<String> parts;
    splitString(parts, text, L'/', false);
    // Only the first two parts are read. Following the entry may throw CircularReferenceError when
    // that entry itself depends on out.
    if (parts.size() >= 2) {
        auto it = parts.begin();
        int g = GradientGroupRegistry::indexOf(*it++);
        GradientGroup* group = g < 0 ? nullptr : GradientGroupRegistry::at(g);
        int e = group ? group->indexOfName(*it) : -1;
        if (e >= 0) {
            out.setSource(group->get(e));
            return true;
        }
    }
    // The assignment replaces source and value but leaves the default source of out alone.
    out = SmartGradient();
    return false;
}

// ---- sources

InvalidGradientSource& InvalidGradientSource::instance()
{
    static InvalidGradientSource source;
    return source;
}

InvalidGradientSource::~InvalidGradientSource()
{
    notifyReplaced(nullptr);
}

GradientSourceCustomBase::GradientSourceCustomBase(const SmartGradient& gradient, const String& name)
    : gradient_(gradient)
    , name_(name)
{
    // The object observes its own member, so a change travels from the followed source through
    // gradient_ to this object's followers.
    gradient_.addObserver(this);
}

GradientSourceCustomBase::~GradientSourceCustomBase()
{
    // Must happen before gradient_ is destroyed, since its destructor notifies its remaining
    // observers and would call into this half-destroyed object.
    gradient_.removeObserver(this);
    notifyReplaced(nullptr);
}

bool GradientSourceCustomBase::dependsOn(const IGradientSource* other) const
{
    return other == this || gradient_.dependsOn(other);
}

void GradientSourceCustomBase::gradientChanged(IGradientSource* s)
{
    if (s == &gradient_)
        notifyChanged();
}

GradientSourceCustom::GradientSourceCustom(
    const SmartGradient& gradient, const String& name, GradientGroup* group)
    : GradientSourceCustomBase(gradient, name)
    , group_(group)
{
}

void GradientSourceCustom::getPath(String& out) const
{
    if (group_)
        group_->getPath(this, out);
    else
        out.clear();
}

// Passing the address makes a temporary that follows the given gradient, and the base copies that
// link. Passing the gradient itself would only copy its present source and value.
GradientSourcePreference::GradientSourcePreference(SmartGradient& follow, const String& name)
    : GradientSourceCustomBase(SmartGradient(&follow), name)
{
}

void GradientSourcePreference::getPath(String& out) const
{
    GradientGroupPreferences::instance().getPath(this, out);
}

// ---- groups

GradientGroup::GradientGroup(const String& name)
    : name_(name)
{
}

GradientGroup::~GradientGroup() = default;

void GradientGroup::getPath(const IGradientSource* entry, String& out) const
{
    String entryName;
    entry->getName(entryName);
    out = name_ + "/" + entryName;
}

int GradientGroup::indexOfGradient(const Gradient& gradient) const
{
    for (int i = 0; i < size(); ++i)
        if (get(i)->getGradient() == gradient)
            return i;
    return -1;
}

int GradientGroup::indexOfName(const String& name) const
{
    // One string is reused, and each getName call overwrites it.
    String entryName;
    for (int i = 0; i < size(); ++i) {
        get(i)->getName(entryName);
        if (entryName == name)
            return i;
    }
    return -1;
}

GradientGroupCustomBase::~GradientGroupCustomBase()
{
    for (IGradientSource* s : sources_)
        delete s;
}

IGradientSource* GradientGroupCustomBase::get(int index) const
{
    // An index out of range gives null instead of an error.
    return index >= 0 && index < size() ? sources_[std::size_t(index)] : nullptr;
}

// The destructor deletes each entry, so a source must be appended only once and to one group.
void GradientGroupCustomBase::append(IGradientSource* source)
{
    if (!source)
        throw InternalException("GradientGroupCustomBase::append: null source");
    sources_.push_back(source);
}

GradientGroupPreferences::GradientGroupPreferences()
    : GradientGroupCustomBase("Preferences")
{
}

GradientGroupPreferences& GradientGroupPreferences::instance()
{
    static GradientGroupPreferences group;
    return group;
}

namespace {
std::vector<std::unique_ptr<GradientGroupCustom>>& customGroups()
{
    static std::vector<std::unique_ptr<GradientGroupCustom>> groups;
    return groups;
}
} // namespace

int GradientGroupRegistry::count()
{
    // The preferences group is counted although it is not in the vector.
    return 1 + int(customGroups().size());
}

GradientGroup* GradientGroupRegistry::at(int index)
{
    if (index == 0)
        return &GradientGroupPreferences::instance();
    // Registry indices are one higher than vector positions: index 2 is customGroups()[1].
    if (index > 0 && index < count())
        return customGroups()[std::size_t(index - 1)].get();
    return nullptr;
}

int GradientGroupRegistry::indexOf(const String& name)
{
    for (int i = 0; i < count(); ++i)
        if (at(i)->name() == name)
            return i;
    return -1;
}

int GradientGroupRegistry::addGroup(GradientGroupCustom* group)
{
    // Owned from the start, so the early return also deletes the group. The pointer must not be
    // null, as its name is read next.
    std::unique_ptr<GradientGroupCustom> owned(group);
    // The search includes index 0, so a custom group named "Preferences" is refused too.
    if (indexOf(group->name()) >= 0)
        return -1;
    customGroups().push_back(std::move(owned));
    // The first custom group returns 0 here but is found by at(1).
    return int(customGroups().size()) - 1;
}

} // namespace vork::gui::wx
