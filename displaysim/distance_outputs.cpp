// Distance, fuel, odometer and calibration outputs.
#include "displaysim/distance_outputs.h"

#include "displaysim/gauge.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

#include <algorithm>

namespace displaysim {

namespace ou = output_util;

namespace {

// A negative index gives null, by which the callers ignore a role they have no input for. The
// pointer holds only while the vector isn't resized.
InputSlot* mainSlot(std::vector<InputSlot>& inputs, int index)
{
    return index >= 0 ? &inputs[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace

// FuelOutput

bool FuelOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_SIGNED:
        // Only a zero has an effect: it turns level mode off, and no value turns it back on.
        if (ou::u8(v) == 0)
            levelMode_ = false;
        return true;
    case VID_RESET_VALUE:
        startLevel_ = ou::f64(v);
        resetPending_ = false;
        return true;
    default:
        return false;
    }
}

// The start level and the used amount belong together, as one is meaningless without the other, so
// both are written before the memory is marked valid.
void FuelOutput::save()
{
    if (!persistent_)
        return;
    framWriteDouble(persistentAddress_, startLevel_);
    framWriteDouble(persistentAddress_ + 8, used_);
    framSetValid(1);
}

bool FuelOutput::start()
{
    clearInputs();
    if (persistent_ && framIsValid()) {
        startLevel_ = framReadDouble(persistentAddress_);
        used_ = framReadDouble(persistentAddress_ + 8);
        // A stored start level this low is no level: it means a reset was asked for and no input
        // value has arrived since.
        resetPending_ = startLevel_ < -1000000.0;
    } else if (persistent_) {
        // Nothing valid is stored yet. The memory isn't marked valid here; that happens in save()
        // once an input value has set the start level.
        used_ = 0.0;
        framWriteDouble(persistentAddress_, startLevel_);
        framWriteDouble(persistentAddress_ + 8, 0.0);
        resetPending_ = true;
    } else {
        resetPending_ = true;
    }
    valid_ = false;
    return true;
}

void FuelOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    InputSlot* slot = role == 1 ? mainSlot(inputs_, findInput(1)) : nullptr;
    if (!slot)
        return;
    // The first value after a reset becomes the new start level, and use is counted from there.
    if (resetPending_) {
        startLevel_ = value;
        used_ = 0.0;
        resetPending_ = false;
        slot->have = true;
        valid_ = false;
        save();
    }
    // Only a changed value makes compute() work again; an equal one just refreshes the stamp.
    if (value != slot->value)
        valid_ = false;
    slot->previous = slot->value;
    slot->value = value;
    slot->stamp = stamp;
    slot->have = true;
    stamp_ = stamp;
}

bool FuelOutput::compute()
{
    if (resetPending_) {
        value_ = 0.0;
        return true;
    }
    if (valid_)
        return true;
    if (inputs_.empty())
        return false;
    const InputSlot& slot = inputs_[0];
    // Before the first reading, level mode has nothing to publish, while counter mode can already
    // show the used amount restored from memory.
    if (!slot.have) {
        if (levelMode_)
            return false;
        value_ = used_;
        return true;
    }
    stamp_ = slot.stamp;
    valid_ = true;
    if (levelMode_) {
        // In level mode use is the drop from the start level: from 50 down to 42 gives 8. A level
        // above the start would give a negative amount, which the max below turns into 0.
        value_ = startLevel_ - slot.value;
    } else {
        const double d = slot.value - startLevel_;
        // The used amount never falls in counter mode. If the input drops, the start level is
        // moved so that counting carries on: with start 100 and 30 used, an input restarting at 5
        // moves the start to -25, and a following 6 gives 31.
        if (used_ > d) {
            startLevel_ = slot.value - used_;
            save();
        } else if (used_ != d) {
            used_ = d;
            save();
        }
        value_ = used_;
    }
    value_ = std::max(value_, 0.0);
    return true;
}

void FuelOutput::onEvent(std::int16_t code)
{
    if (code != 2)
        return;
    // The reset is completed by the next input value, which supplies the start level. Until then
    // compute() gives 0.
    resetPending_ = true;
    used_ = 0.0;
    if (persistent_) {
        // The mark goes where the start level is kept, the place start() checks for a waiting
        // reset.
        framWriteDouble(persistentAddress_, kResetMark);
        framWriteDouble(persistentAddress_ + 8, 0.0);
        framSetValid(1);
    }
}

bool FuelOutput::update() { return compute() && publishValue(value_, stamp_); }

// DistanceOutput

bool DistanceOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_RESOLUTION:
        step_ = ou::f64(v);
        return true;
    case VID_RESET_VALUE:
        reference_ = ou::f64(v);
        resetPending_ = false;
        return true;
    default:
        return false;
    }
}

void DistanceOutput::save()
{
    if (!persistent_)
        return;
    framWriteDouble(persistentAddress_, reference_);
    framWriteDouble(persistentAddress_ + 8, distance_);
    framSetValid(1);
}

bool DistanceOutput::start()
{
    clearInputs();
    valid_ = false;
    // Valid memory continues the stored distance; otherwise the first input value becomes the
    // reference.
    if (persistent_ && framIsValid()) {
        reference_ = framReadDouble(persistentAddress_);
        distance_ = framReadDouble(persistentAddress_ + 8);
        resetPending_ = false;
    } else if (persistent_) {
        distance_ = 0.0;
        framWriteDouble(persistentAddress_, reference_);
        framWriteDouble(persistentAddress_ + 8, 0.0);
        resetPending_ = true;
    } else {
        resetPending_ = true;
    }
    return true;
}

void DistanceOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    InputSlot* slot = role == 1 ? mainSlot(inputs_, findInput(1)) : nullptr;
    if (!slot)
        return;
    slot->previous = slot->value;
    slot->value = value;
    slot->stamp = stamp;
    // Has to be read before the flag is set below, since a first value must be computed even if it
    // equals the slot's initial value.
    const bool first = !slot->have;
    slot->have = true;
    // The first value after a reset is the new zero point, and earlier manual adjustments are
    // forgotten with it.
    if (resetPending_) {
        reference_ = value;
        distance_ = 0.0;
        adjustTotal_ = 0.0;
        adjusted_ = false;
        resetPending_ = false;
        valid_ = false;
        save();
    }
    // An unchanged input only moves the stamp on and leaves the computed distance standing.
    if (!first && value == slot->previous)
        stamp_ = stamp;
    else
        valid_ = false;
}

bool DistanceOutput::compute()
{
    if (resetPending_) {
        value_ = 0.0;
        return true;
    }
    if (inputs_.empty())
        return false;
    if (valid_)
        return true;
    const InputSlot& slot = inputs_[0];
    if (!slot.have)
        return false;
    stamp_ = slot.stamp;
    valid_ = true;
    const double d = slot.value - reference_;
    // An input that falls back doesn't reduce the distance. With reference 1000 and distance 500,
    // an input restarting at 0 moves the reference to -500, so a following 20 gives 520.
    if (distance_ > d) {
        reference_ = slot.value - distance_;
        save();
    } else if (distance_ != d) {
        distance_ = d;
        save();
    }
    value_ = distance_;
    return true;
}

void DistanceOutput::onEvent(std::int16_t code)
{
    const bool haveInput = !inputs_.empty() && inputs_[0].have;
    switch (code) {
    case 2:
        // With a reading at hand the reset takes effect at once; without one it waits for the
        // first input value.
        if (haveInput) {
            reference_ = inputs_[0].value;
            distance_ = 0.0;
            valid_ = false;
            save();
        } else {
            resetPending_ = true;
        }
        adjustTotal_ = 0.0;
        // Makes update() send the zeroed adjustment on as well.
        adjusted_ = true;
        break;
    case 3:
    case 4:
        // Before a reference is set there is nothing to adjust, so the step is ignored.
        if (resetPending_)
            return;
        if (code == 3) {
            // Distance and reference move in opposite directions, so that compute() finds the same
            // difference and doesn't undo the step. With input 1500, reference 1000 and step 10,
            // the distance becomes 510 and the reference 990. The total sent on has the sign of
            // the reference's move, here -10.
            distance_ += step_;
            reference_ -= step_;
            adjustTotal_ -= step_;
        } else {
            distance_ -= step_;
            reference_ += step_;
            adjustTotal_ += step_;
        }
        valid_ = false;
        adjusted_ = true;
        save();
        break;
    default:
        break;
    }
}

bool DistanceOutput::update()
{
    if (!compute())
        return false;
    publishValue(value_, stamp_);
    // The adjustment total goes out after the value, under its own role, and once per change
    // because the flag is cleared. Several steps between two updates are sent as one sum.
    if (adjusted_) {
        for (const DependentLink& link : dependents_)
            link.output->onInputValue(adjustTotal_, stamp_, kAdjustmentRole);
        for (const ReaderLink& link : readers_)
            link.gauge->setValue(adjustTotal_, stamp_, static_cast<std::int16_t>(kAdjustmentRole));
        adjusted_ = false;
    }
    return true;
}

// DistCountdownOutput

bool DistCountdownOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_DOUBLE:
        // The loaded target is kept twice, as steps change target_ and a reset needs the original.
        target_ = defaultTarget_ = ou::f64(v);
        return true;
    case VID_RESOLUTION:
        step_ = ou::f64(v);
        return true;
    case VID_RESET_VALUE:
        reference_ = ou::f64(v);
        resetPending_ = false;
        return true;
    default:
        return false;
    }
}

void DistCountdownOutput::markValid() { framSetValid(1); }

// Memory holds the reference, the target and the travelled amount, in that order at 8-byte steps.
bool DistCountdownOutput::start()
{
    clearInputs();
    valid_ = false;
    if (persistent_ && framIsValid()) {
        reference_ = framReadDouble(persistentAddress_);
        target_ = framReadDouble(persistentAddress_ + 8);
        travelled_ = framReadDouble(persistentAddress_ + 16);
        // travelled_ goes below zero as the input grows. A stored value that isn't negative means
        // no distance was counted since the reset, so the next input sets the reference.
        resetPending_ = travelled_ >= 0.0;
    } else if (persistent_) {
        framWriteDouble(persistentAddress_ + 8, target_);
        resetPending_ = true;
    } else {
        resetPending_ = true;
    }
    return true;
}

void DistCountdownOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    InputSlot* slot = role == 1 ? mainSlot(inputs_, findInput(1)) : nullptr;
    if (!slot)
        return;
    slot->previous = slot->value;
    slot->value = value;
    slot->stamp = stamp;
    // Fixes the zero point of the countdown at the first value after a reset.
    if (resetPending_) {
        reference_ = value;
        travelled_ = 0.0;
        resetPending_ = false;
        valid_ = false;
        if (persistent_) {
            framWriteDouble(persistentAddress_, reference_);
            framWriteDouble(persistentAddress_ + 16, travelled_);
            markValid();
        }
    }
    if (!slot->have) {
        slot->have = true;
        valid_ = false;
    } else if (value == slot->previous) {
        stamp_ = stamp;
    } else {
        valid_ = false;
    }
}

bool DistCountdownOutput::compute()
{
    if (valid_)
        return true;
    if (inputs_.empty())
        return false;
    const InputSlot& slot = inputs_[0];
    // Without a reading or a reference, shows what is left according to the stored figures. valid_
    // stays false, so the next call looks again.
    if (!slot.have || resetPending_) {
        value_ = std::max(target_ + travelled_, 0.0);
        return true;
    }
    stamp_ = slot.stamp;
    const double t = reference_ - slot.value;
    // The input fell back, so the reference is shifted to keep the travelled amount. With target
    // 1000, reference 200 and input 500, travelled_ is -300 and 700 remain; an input restarting at
    // 0 sets the reference to -300, and a following 10 leaves 690.
    if (travelled_ < t) {
        reference_ = travelled_ + slot.value;
        if (persistent_) {
            framWriteDouble(persistentAddress_, reference_);
            markValid();
        }
    } else if (t != travelled_) {
        travelled_ = t;
        if (persistent_) {
            framWriteDouble(persistentAddress_ + 16, travelled_);
            markValid();
        }
    }
    // The countdown stops at 0 when the target is passed.
    value_ = std::max(target_ + travelled_, 0.0);
    valid_ = true;
    return true;
}

void DistCountdownOutput::onEvent(std::int16_t code)
{
    switch (code) {
    case 2:
        resetPending_ = true;
        target_ = value_ = defaultTarget_;
        travelled_ = 0.0;
        valid_ = false;
        if (persistent_) {
            framWriteDouble(persistentAddress_ + 8, target_);
            // A stored 0 also tells start() that the reset still waits for its reference.
            framWriteDouble(persistentAddress_ + 16, travelled_);
            markValid();
        }
        return;
    case 3:
        target_ += step_;
        // If the countdown is already past the target by more than the step, the target is set so
        // that exactly one step remains. With target 100, travelled_ -250 and step 50, it becomes
        // 300 and 50 are left.
        if (target_ + travelled_ < 0.0)
            target_ = step_ - travelled_;
        break;
    case 4:
        // The target can't be lowered below one step.
        target_ = std::max(target_ - step_, step_);
        break;
    default:
        return;
    }
    value_ = target_;
    valid_ = false;
    if (persistent_) {
        framWriteDouble(persistentAddress_ + 8, target_);
        markValid();
    }
}

bool DistCountdownOutput::update() { return compute() && publishValue(value_, stamp_); }

// OdometerOutput

bool OdometerOutput::start()
{
    clearInputs();
    total_ = framReadDouble(FramOdometer);
    // Lets the stored total be published before any input has arrived.
    ready_ = true;
    return true;
}

void OdometerOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    InputSlot* slot = role == 1 ? mainSlot(inputs_, findInput(1)) : nullptr;
    if (!slot)
        return;
    // The first value only sets a starting point, as an area needs two samples.
    if (slot->have) {
        // Adds the mean of the two values times the elapsed time; 2000 combines the halving with
        // milliseconds to seconds. Values 10 and 20 taken 500 ms apart add 500 * 30 / 2000 = 7.5.
        total_ += static_cast<double>(stamp - slot->stamp) * (slot->value + value) / 2000.0;
        // Zero values cause no write, so standing still doesn't keep writing to memory.
        if (value != 0.0)
            framWriteDouble(FramOdometer, total_);
    }
    slot->previous = slot->value;
    slot->value = value;
    slot->stamp = stamp;
    slot->have = true;
    stamp_ = stamp;
}

bool OdometerOutput::update() { return ready_ && publishValue(total_, stamp_); }

// CalibrationOutput

bool CalibrationOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_MULTIPLIER:
    case VID_DOUBLE:
        current_ = ou::f64(v);
        return true;
    case VID_MIN:
        minimum_ = ou::f64(v);
        return true;
    case VID_MAX:
        maximum_ = ou::f64(v);
        return true;
    case VID_RESOLUTION:
        step_ = ou::f64(v);
        return true;
    case VID_BOOL:
        limited_ = ou::u8(v) != 0;
        return true;
    case VID_WRAP_AROUND:
        wrap_ = ou::u8(v) != 0;
        return true;
    case VID_ALWAYS_USE_DEFAULT:
        alwaysDefault_ = ou::u8(v) != 0;
        return true;
    default:
        return false;
    }
}

// With wrap-around a value past one end jumps to the other: for a range of 0 to 10, 11 becomes 0,
// while without it 11 becomes 10.
void CalibrationOutput::limit()
{
    if (!limited_)
        return;
    if (current_ < minimum_)
        current_ = wrap_ ? maximum_ : minimum_;
    else if (current_ > maximum_)
        current_ = wrap_ ? minimum_ : maximum_;
}

bool CalibrationOutput::start()
{
    // Must come before the stored value is read, so that a reset returns to the loaded value and
    // not to the last adjusted one.
    defaultValue_ = current_;
    if (persistent_ && !alwaysDefault_) {
        if (framIsValid())
            current_ = framReadDouble(persistentAddress_);
        else
            framWriteDouble(persistentAddress_, current_);
    }
    // Applied after the restore too, since a stored value may lie outside the limits now loaded.
    limit();
    valid_ = false;
    return true;
}

void CalibrationOutput::onEvent(std::int16_t code)
{
    if (code == 2)
        current_ = defaultValue_;
    else if (code == 3)
        current_ += step_;
    else if (code == 4)
        current_ -= step_;
    // Steps are limited before they are stored, so the memory gets the value that is in use.
    limit();
    if (persistent_) {
        framWriteDouble(persistentAddress_, current_);
        framSetValid(1);
    }
}

bool CalibrationOutput::compute()
{
    value_ = current_;
    return true;
}

bool CalibrationOutput::update()
{
    compute();
    // There is no input to take a stamp from, so the current time is used.
    return publishValue(value_, ou::nowMs());
}

} // namespace displaysim
