// Output base: links, users, rate propagation, persistence and the publishing pattern.
#include "displaysim/output.h"

#include "displaysim/gauge.h"
#include "displaysim/store.h"

#include <algorithm>
#include <new>

namespace displaysim {

namespace {

// Links computed channels to each other and to gauges, and carries rates and values along those
// links. A link between two outputs is kept at both ends, as an input slot in the reading output
// and a dependent link in the one it reads, and the two are added and removed by separate calls.
// Adding a dependent or reader recomputes the rate and may pass it on to the inputs; removing one
// does not. Values enter through takeMainInput and leave through publishValue. Removal searches
// from the back and fills the gap with the last entry, so list order is not kept.
template <class T, class Match>
int removeLastMatch(std::vector<T>& list, Match match)
{
    for (std::size_t i = list.size(); i-- > 0;)
        if (match(list[i])) {
            list[i] = list.back();
            list.pop_back();
            return 1;
        }
    return 0;
}

// A failed push_back leaves the list as it was, so callers can report false without undoing
// anything.
template <class T>
bool append(std::vector<T>& list, const T& item)
{
    try {
        list.push_back(item);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

Output::Output(const char* name, std::uint16_t referenceIndex)
    : name_(name ? name : "")
    , referenceIndex_(referenceIndex)
{
}

Output::~Output() = default;

bool Output::addDependent(Output* dependent, std::uint16_t rate, std::uint16_t role)
{
    // Role comes before rate in the link but after it in the parameters; both have the same type,
    // so a mix-up would compile.
    if (!append(dependents_, DependentLink { dependent, role, rate }))
        return false;
    recomputeRate();
    return true;
}

bool Output::addReader(Gauge* gauge, std::uint16_t rate, std::uint16_t inputId)
{
    if (!append(readers_, ReaderLink { gauge, rate, inputId }))
        return false;
    recomputeRate();
    return true;
}

void Output::onInputBytes(const std::uint8_t*, std::uint32_t, std::uint16_t) { }

void Output::onInputInteger(std::int32_t, std::uint32_t, std::uint16_t) { }

void Output::onInputValue(double, std::uint32_t, std::uint16_t) { }

void Output::onInputTime(const TimeValue*, std::uint32_t, std::uint16_t) { }

void Output::releaseInputs()
{
    for (InputSlot& slot : inputs_) {
        if (!slot.input)
            continue;
        // Each slot takes away one link, so an input used under two roles loses both of its links.
        // The input must still exist at this point.
        removeLastMatch(slot.input->dependents_, [this](const DependentLink& link) { return link.output == this; });
        slot.input = nullptr;
    }
    std::vector<InputSlot>().swap(inputs_);
    // Dependents are not told: their slots still point here, so they must be released before this
    // output is destroyed.
    std::vector<DependentLink>().swap(dependents_);
    std::vector<ReaderLink>().swap(readers_);
}

bool Output::addInput(Output* input, std::uint16_t role)
{
    InputSlot slot;
    slot.input = input;
    slot.role = role;
    return append(inputs_, slot);
}

int Output::findInput(std::uint16_t role) const
{
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (inputs_[i].role == role)
            return static_cast<int>(i);
    return -1;
}

bool Output::removeInput(Output* input)
{
    return removeLastMatch(inputs_, [input](const InputSlot& slot) { return slot.input == input; }) != 0;
}

// A result of 0 tells the caller that the last user has gone and the output can be destroyed; -1
// keeps a missing link from being taken for that.
int Output::removeDependent(Output* output)
{
    if (!removeLastMatch(dependents_, [output](const DependentLink& link) { return link.output == output; }))
        return -1;
    return users();
}

int Output::removeReader(Gauge* gauge)
{
    if (!removeLastMatch(readers_, [gauge](const ReaderLink& link) { return link.gauge == gauge; }))
        return -1;
    return users();
}

int Output::releaseUser()
{
    --extraUsers_;
    return users();
}

int Output::users() const
{
    return extraUsers_ + static_cast<int>(dependents_.size()) + static_cast<int>(readers_.size());
}

// The smallest rate code among readers and dependents wins, 7 when there are none. An output at 3
// that gains a reader at 1 goes to 1, writes 1 into its link at each input and lets that input
// recompute in turn. The recursion ends where the rate stays the same.
void Output::recomputeRate()
{
    std::int16_t result = kSlowestRate;
    for (const ReaderLink& link : readers_)
        result = std::min<std::int16_t>(result, static_cast<std::int16_t>(link.rate));
    for (const DependentLink& link : dependents_)
        result = std::min<std::int16_t>(result, static_cast<std::int16_t>(link.rate));
    if (rate_ == kSlowestRate || rate_ == result)
        return;
    for (InputSlot& slot : inputs_) {
        if (!slot.input)
            continue;
        for (DependentLink& link : slot.input->dependents_)
            if (link.output == this) {
                link.rate = static_cast<std::uint16_t>(result);
                slot.input->recomputeRate();
                break;
            }
    }
    rate_ = result;
}

// An output reached along two paths is updated once for each path.
void Output::propagateUpdate()
{
    update();
    for (std::size_t i = 0; i < dependents_.size(); ++i)
        dependents_[i].output->propagateUpdate();
}

void Output::setPersistent(bool enable, std::uint32_t address)
{
    // An address equal to the limit is refused, and the earlier address then stays stored although
    // the output is no longer persistent.
    if (enable && address < framLayout().persistentLimit) {
        persistentAddress_ = address;
        persistent_ = true;
    } else {
        persistent_ = false;
    }
}

bool Output::publishValue(double value, std::uint32_t stamp)
{
    for (std::size_t i = 0; i < dependents_.size(); ++i)
        dependents_[i].output->onInputValue(value, stamp, dependents_[i].role);
    for (std::size_t i = 0; i < readers_.size(); ++i)
        readers_[i].gauge->setValue(value, stamp, static_cast<std::int16_t>(readers_[i].inputId));
    return true;
}

void Output::takeMainInput(double value, std::uint32_t stamp, std::uint16_t role, std::uint16_t mainRole)
{
    const int index = findInput(role);
    if (role != mainRole || index < 0)
        return;
    InputSlot& slot = inputs_[static_cast<std::size_t>(index)];
    slot.previous = slot.value;
    const bool changed = slot.value != value;
    slot.value = value;
    slot.stamp = stamp;
    stamp_ = stamp;
    // The first value clears valid_ even if it equals the slot's initial 0.0. After that a
    // repeated value only renews the stamps, while a changed one clears valid_ again.
    if (!slot.have) {
        slot.have = true;
        valid_ = false;
    } else if (changed) {
        valid_ = false;
    }
}

} // namespace displaysim
