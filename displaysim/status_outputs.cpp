// Status, source and display outputs.
#include "displaysim/status_outputs.h"

#include "displaysim/can_bus.h"
#include "displaysim/can_hal.h"
#include "displaysim/data_mgr.h"
#include "displaysim/gauge.h"
#include "displaysim/gps.h"
#include "displaysim/internal/output_util.h"
#include "displaysim/log_recorder.h"
#include "displaysim/message_history.h"
#include "displaysim/plugin.h"
#include "displaysim/screen_mgr.h"
#include "displaysim/setup_reader.h"
#include "displaysim/store.h"

#include "setupvocab/vocabulary.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace displaysim {

namespace ou = output_util;

// Status texts

std::string canStatusText(std::uint16_t word, int bus)
{
    // Stays in use when only bits above 0x0040 are set; 0x0080, for example, gives the unknown
    // text. The tests run in order of priority and the first match wins, so 0x0003 reads DISABLED
    // and not BUS OFF.
    const char* pattern = "CAN %d Status unknown";
    if (word == 0)
        pattern = "CAN %d OK";
    else if (word & 0x0001)
        pattern = "CAN %d DISABLED";
    else if (word & 0x0002)
        pattern = "CAN %d BUS OFF";
    else if (word & 0x0004)
        pattern = "CAN %d Disconnected";
    else if (word & 0x0008)
        pattern = "CAN %d Warning";
    else if (word & 0x0010)
        pattern = "CAN %d Tx not acknowledged";
    else if (word & 0x0020)
        pattern = "CAN %d TOO MANY MESSAGES. Use Masks!";
    else if (word & 0x0040)
        pattern = "CAN %d Receive Timeout";
    // The longest pattern gives 35 characters with a one-digit number, and snprintf cuts off
    // anything longer. A new text must fit in 39 characters. Buses count from 0 but are shown from
    // 1, so bus 0 reads "CAN 1".
    char text[40];
    std::snprintf(text, sizeof text, pattern, bus + 1);
    return text;
}

// Only one text is returned even when several bits are set, so the order of the tests is the
// priority. It doesn't follow the bit values: errors come first, then full and initialising, then
// the running states.
std::string logStatusText(std::uint16_t word)
{
    if (word & 0x0001)
        return "LOG MEMORY ERROR";
    if (word & 0x0002)
        return "LOG SETUP ERROR";
    if (word & 0x0100)
        return "UNRECOGNISED FLASH PART";
    if (word & 0x0008)
        return "Log memory full";
    if (word & 0x0040)
        return "Log initialising";
    // The overrun, low space and looped bits count only while the running bit 0x0004 is set.
    // 0x0024 gives "Log looped", while 0x0020 alone falls through to the unknown text.
    if (word & 0x0004) {
        if (word & 0x0200)
            return "LOG OVERRUN";
        if (word & 0x0010)
            return "Log memory space low";
        if (word & 0x0020)
            return "Log looped";
        return "Logging running";
    }
    // Reached only when the running bit is clear, so worn memory doesn't hide the state of a
    // running log: 0x0084 still reads "Logging running".
    if (word & 0x0080)
        return "Log memory worn";
    if (word & 0x0400)
        return "Logging stopped";
    return "Unknown logging Status!";
}

// PNG pictures

namespace {

constexpr std::uint8_t kPngSignature[8] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
// Limits what a small file with a huge declared size can make the decoder allocate. At 2048 by
// 2048 the 565 result takes 8 MiB.
constexpr png_uint_32 kMaxSide = 2048;

// A read cursor over memory that it doesn't own; the bytes must outlive the decode. at never
// passes size, which pngRead() relies on.
struct PngSource
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids the overflow that at + n could have. png_error()
    // doesn't return, so the copy below never runs past the end.
    if (n > source->size - source->at)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->at, n);
    source->at += n;
}

// Errors end the decode through the library's jump; warnings are dropped (library code never prints).
[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarn(png_structp, png_const_charp) { }

// Reads the picture into rows of RGB bytes; no C++ object lives across the library's jump.
bool readPng(png_structp png, png_infop info, PngSource* source)
{
    // setjmp returns 0 on the first pass and 1 when pngFail() jumps back here. It must come before
    // the calls that can fail, and the jump is valid only until this function returns.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, pngRead);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Together these turn palette, grey, 16-bit and packed pictures into 8-bit RGB, the layout
    // that the pixel loop in decodePngTo565() expects.
    png_read_png(png, info,
        PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_PACKING | PNG_TRANSFORM_EXPAND
            | PNG_TRANSFORM_GRAY_TO_RGB,
        nullptr);
    return true;
}

} // namespace

// Returns false for anything that isn't a readable PNG and then leaves pixels as it was, so a
// caller can try raw data and keep it on failure, as BitmapOutput does.
bool decodePngTo565(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& pixels)
{
    // The size test comes first, so a short or empty block is never read by memcmp.
    if (size < 9 || std::memcmp(bytes, kPngSignature, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source { bytes, size, 0 };
    bool ok = readPng(png, info, &source);
    if (ok) {
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        png_bytepp rows = png_get_rows(png, info);
        // The loop reads three bytes per pixel, so any other layout left after the transforms is
        // refused here instead of being read past the end of a row.
        ok = rows && png_get_channels(png, info) == 3 && png_get_bit_depth(png, info) == 8;
        if (ok) {
            try {
                // Two bytes per pixel. The cast makes the product a size_t from the start, and
                // building in a local vector keeps the caller's data intact if allocation fails.
                std::vector<std::uint8_t> out(std::size_t(width) * height * 2);
                std::size_t at = 0;
                for (png_uint_32 y = 0; y < height; ++y)
                    for (png_uint_32 x = 0; x < width; ++x) {
                        const std::uint8_t r = rows[y][3 * x], g = rows[y][3 * x + 1], b = rows[y][3 * x + 2];
                        // Low byte first: the lower three bits of green, then blue. The cast drops
                        // the upper green bits, which go into the next byte. For r=255, g=128, b=0
                        // the bytes are 0x00 and 0xFC, which is 0xFC00.
                        out[at++] = static_cast<std::uint8_t>(((g >> 2) << 5) | (b >> 3));
                        out[at++] = static_cast<std::uint8_t>((r & 0xF8) | (g >> 5));
                    }
                pixels.swap(out);
            } catch (const std::bad_alloc&) {
                // Caught here so that the library's structures are still released below.
                ok = false;
            }
        }
    }
    // This also frees the rows, which belong to info, so the pixels must have been copied out by
    // now.
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// FlagOutput

bool FlagOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_STATUS_FLAGS)
        return false;
    source_ = ou::u16(v);
    return true;
}

bool FlagOutput::start()
{
    ready_ = fw().canBus != nullptr;
    return true;
}

bool FlagOutput::update()
{
    if (!ready_)
        return false;
    std::uint16_t word;
    // Sources 0 and 1 are the CAN buses and 3 is the log recorder; any other source sends nothing.
    if (source_ <= 1) {
        const CanBusMgr* bus = fw().canBus;
        if (!bus)
            return false;
        word = bus->busStatus(source_);
    } else if (source_ == 3) {
        const LogRecorder* recorder = fw().logRecorder.get();
        if (!recorder)
            return false;
        word = recorder->status();
    } else {
        return false;
    }
    // Readers are sent a text only when the status word changes, not on every update.
    if (word == lastFlags_)
        return false;
    lastFlags_ = word;
    // The text is kept in a member, so the pointer given to the gauges stays valid after this
    // call, until the next change rebuilds it.
    text_ = source_ == 3 ? logStatusText(word) : canStatusText(word, source_);
    for (const ReaderLink& link : readers_)
        link.gauge->setData(text_.c_str(), ou::nowMs());
    return false;
}

// LogInfoOutput

bool LogInfoOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_IDNUM)
        return false;
    figure_ = ou::i16(v);
    return true;
}

bool LogInfoOutput::update()
{
    const LogRecorder* recorder = fw().logRecorder.get();
    if (!recorder)
        return false;
    double value = 0.0;
    switch (figure_) {
    case 0:
        value = recorder->status();
        break;
    case 1:
        value = recorder->capacityKiB();
        break;
    case 2:
        value = recorder->freeKiB();
        break;
    case 3:
        value = recorder->freePercent();
        break;
    // An unknown figure isn't an error: 0.0 is published.
    default:
        break;
    }
    return publishValue(value, ou::nowMs());
}

// DisplayInfoOutput

bool DisplayInfoOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_DISPLAY_INFO_TYPE)
        return false;
    kind_ = ou::u16(v);
    return true;
}

bool DisplayInfoOutput::compute()
{
    switch (kind_) {
    case 0: {
        const ScreenMgr* screens = fw().screenMgr.get();
        value_ = screens ? screens->currentScreen() : 0;
        return true;
    }
    case 1:
        // The reset count is read from FRAM once and then kept in value_, whereas the usage time
        // below is read afresh on every call.
        if (!resetCountRead_) {
            value_ = framReadU32(FramResetCount);
            resetCountRead_ = true;
        }
        return true;
    case 2:
        // Stored minutes become hours: 90 gives 1.5.
        value_ = framReadU32(FramUsageMinutes) / 60.0;
        return true;
    default:
        return false;
    }
}

// An unknown kind makes compute() return false, and nothing is published.
bool DisplayInfoOutput::update() { return compute() && publishValue(value_, ou::nowMs()); }

// A2DOutput

bool A2DOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    case VID_IDNUM:
        input_ = ou::i16(v);
        return true;
    // These values are accepted but not used; returning true marks them as recognised.
    case VID_ABS_RATE:
    case VID_LOG_INDEX:
        return true;
    default:
        return false;
    }
}

bool A2DOutput::update()
{
    const DataMgr* data = fw().dataMgr.get();
    // Nothing is published before the first reading, so readers don't see the initial contents as
    // a measurement.
    if (!data || !analogueReadingTaken())
        return false;
    double value;
    if (input_ >= 0 && input_ <= 8) {
        value = data->analogue.values[static_cast<std::size_t>(input_)];
    } else if (input_ >= 1000 && input_ <= 1004) {
        // Inputs 1000 to 1004 are bits 20 to 24 of this word, and any inversion is applied before
        // the bit is picked. Input 1002 reads bit 22: with 0x00400000 it gives 1, or 0 when
        // inverted.
        std::uint32_t word = data->digital.words[4];
        if (data->inputsInverted)
            word = ~word;
        value = (word >> (20 + (input_ - 1000))) & 1u;
    } else {
        return false;
    }
    // The digital inputs also carry the time of the analogue reading.
    return publishValue(value, data->analogue.time);
}

// SpeedOutput

bool SpeedOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_IDNUM)
        return false;
    // Any source other than 0 or 1 falls back to 0, so 7 selects source 0.
    source_ = ou::u16(v) <= 1 ? ou::u16(v) : 0;
    return true;
}

bool SpeedOutput::update()
{
    const SimInputSource* source = fw().simInputs.get();
    if (!source)
        return false;
    std::uint32_t stamp = 0;
    // The source supplies the stamp along with the value, so the published time is that of the
    // reading and not of this update.
    const double value = source->real(source_, &stamp);
    return publishValue(value, stamp);
}

// UbloxGpsOutput

bool UbloxGpsOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_IDNUM)
        return false;
    gpsIndex_ = ou::i16(v);
    return true;
}

bool UbloxGpsOutput::update()
{
    const GpsReceiver* gps = fw().gps;
    if (!gps)
        return false;
    return publishValue(gps->value(gpsIndex_), ou::nowMs());
}

// BitmapOutput

bool BitmapOutput::loadValue(std::uint16_t id, const void* v)
{
    switch (id) {
    // The size must be loaded before the data. It drops the former picture, and a refused size
    // leaves the buffer empty, which makes VID_DATA skip its block.
    case VID_DATA_SIZE: {
        const std::int32_t n = ou::i32(v);
        bitmap_.clear();
        loaded_ = false;
        size_ = 0;
        // A block never exceeds the image it comes from.
        if (n <= 0 || static_cast<std::uint32_t>(n) > setupImageLength())
            return true;
        try {
            bitmap_.assign(static_cast<std::size_t>(n), 0);
            size_ = n;
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    case VID_DATA: {
        if (bitmap_.empty())
            return true;
        const auto* bytes = static_cast<const std::uint8_t*>(v);
        // Copies exactly the size declared earlier, so v must point to at least that many bytes.
        std::copy(bytes, bytes + bitmap_.size(), bitmap_.begin());
        loaded_ = true;
        std::vector<std::uint8_t> pixels;
        // A PNG is replaced by its 565 pixels and size_ follows, so 100 by 50 pixels become 10000
        // bytes. Data that doesn't decode is kept as it came.
        if (decodePngTo565(bitmap_.data(), bitmap_.size(), pixels)) {
            bitmap_.swap(pixels);
            size_ = static_cast<std::int32_t>(bitmap_.size());
        }
        return true;
    }
    default:
        return false;
    }
}

bool BitmapOutput::addReader(Gauge* gauge, std::uint16_t rate, std::uint16_t inputId)
{
    // start() sends the picture only once, so a gauge that joins with the picture already loaded
    // gets it here.
    if (loaded_ && gauge)
        gauge->setData(bitmap_.data(), 0);
    return Output::addReader(gauge, rate, inputId);
}

bool BitmapOutput::addDependent(Output* dependent, std::uint16_t rate, std::uint16_t role)
{
    // BMSelectOutput stores this pointer and not a copy, so this output must outlive such a
    // dependent and the buffer must not be reallocated while they are linked.
    if (loaded_ && dependent)
        dependent->onInputBytes(bitmap_.data(), 0, role);
    return Output::addDependent(dependent, rate, role);
}

bool BitmapOutput::start()
{
    if (!loaded_)
        return false;
    publishBytes(bitmap_.data(), 0);
    return true;
}

// BMSelectOutput

BMSelectOutput::~BMSelectOutput()
{
    // Leaves the clock without a pointer to a destroyed object.
    if (subscribed_)
        if (SystemClock* clock = fw().clock)
            clock->unsubscribe(this);
}

bool BMSelectOutput::loadValue(std::uint16_t id, const void* v)
{
    // Turns seconds into milliseconds within 32 bits: 1.5 gives 1500. The negated test sends NaN
    // to 0 along with zero and negative input, and large values stop at the maximum, since an
    // out-of-range cast would be undefined.
    const auto ms = [](double seconds) {
        const double m = seconds * 1000.0;
        return !(m > 0.0) ? 0u : m >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(m);
    };
    switch (id) {
    // The count must come before the lists, because it empties them and sets how many entries each
    // accepts. The picture slots start as null until onInputBytes() fills them.
    case VID_COUNT: {
        const std::uint16_t n = ou::u16(v);
        try {
            values_.clear();
            durations_.clear();
            onTimes_.clear();
            offTimes_.clear();
            bitmaps_.assign(n, nullptr);
            values_.reserve(n);
        } catch (const std::bad_alloc&) {
            return false;
        }
        choiceCount_ = n;
        return true;
    }
    case VID_DOUBLE:
        if (values_.size() >= choiceCount_)
            return false;
        values_.push_back(ou::toI32(ou::f64(v)));
        return true;
    case VID_DURATION:
    case VID_ON_TIME:
    case VID_OFF_TIME: {
        auto& list = id == VID_DURATION ? durations_ : id == VID_ON_TIME ? onTimes_ : offTimes_;
        if (list.size() >= choiceCount_)
            return false;
        list.push_back(ms(ou::f64(v)));
        return true;
    }
    case VID_INITIAL_VALUE_DOUBLE:
        initialIndex_ = ou::toI32(ou::f64(v));
        return true;
    case VID_SELF_TEST_ICON_INDEX:
        selfTestIndex_ = ou::i32(v);
        return true;
    case VID_SELF_TEST_DELAY:
        // The mask keeps the result non-negative in a signed 32-bit field; the largest delay,
        // 0xFFFFFFFF, becomes 0x7FFFFFFF.
        selfTestUntil_ = static_cast<std::int32_t>(ms(ou::f64(v)) & 0x7FFFFFFF);
        return true;
    default:
        return false;
    }
}

void BMSelectOutput::show(std::uint16_t choice)
{
    // A choice without a picture sends nothing, so the gauges aren't handed a null pointer.
    if (choice >= bitmaps_.size() || !bitmaps_[choice])
        return;
    const std::uint32_t stamp = inputs_.empty() ? 0 : inputs_[0].stamp;
    for (const ReaderLink& link : readers_)
        link.gauge->setData(bitmaps_[choice], stamp);
}

bool BMSelectOutput::start()
{
    valid_ = false;
    ready_ = true;
    // The inner max keeps the upper bound at 0 or more even with no choices, as std::clamp needs
    // its bounds in order. With four choices, an initial value of 9 becomes 3.
    initialIndex_ = std::clamp<std::int32_t>(initialIndex_, 0, std::max<std::int32_t>(choiceCount_ - 1, 0));
    currentIndex_ = static_cast<std::uint16_t>(initialIndex_);
    // The self-test icon must be one of the choices.
    if (selfTestUntil_ != 0 && selfTestIndex_ >= 0 && selfTestIndex_ < choiceCount_
        && ou::nowMs() < static_cast<std::uint32_t>(selfTestUntil_)) {
        selfTest_ = true;
        currentIndex_ = static_cast<std::uint16_t>(selfTestIndex_);
    }
    show(currentIndex_);
    SystemClock* clock = fw().clock;
    if (!clock)
        return false;
    // Starting again first drops the old subscription, so the clock doesn't hold this output
    // twice.
    if (subscribed_)
        clock->unsubscribe(this);
    subscribed_ = clock->subscribe(this, rate_) == 0;
    return subscribed_;
}

void BMSelectOutput::onInputValue(double value, std::uint32_t stamp, std::uint16_t role)
{
    if (role != 1 || !ready_)
        return;
    // Rounds to the nearest whole number before the comparison: 2.4 gives 2 and 2.5 gives 3.
    const std::int32_t v = ou::toI32(std::trunc(value + 0.5));
    if (!inputs_.empty())
        inputs_[0].stamp = stamp;
    // A repeated value refreshes the stamp but doesn't restart the display time or the flashing.
    if (haveValue_ && v == lastValue_)
        return;
    haveValue_ = true;
    lastValue_ = v;
    // The search skips entry 0, because choice 0 stands for "no match", and the first of equal
    // values wins. With values 0, 10 and 20, an input of 20 selects choice 2 and 15 selects choice
    // 0.
    for (std::size_t i = 1; i < values_.size(); ++i)
        if (values_[i] == v) {
            currentIndex_ = static_cast<std::uint16_t>(i);
            // Only marks the change; update() does the drawing, so a value that arrives during the
            // self-test waits for its end.
            changed_ = true;
            return;
        }
    if (currentIndex_ != 0) {
        currentIndex_ = 0;
        changed_ = true;
    }
}

void BMSelectOutput::onInputBytes(const std::uint8_t* data, std::uint32_t, std::uint16_t role)
{
    std::size_t choice;
    // The default role fills choice 0 and the bitmap roles follow from 1, so kFirstBitmapRole
    // itself maps to choice 1.
    if (role == kDefaultRole)
        choice = 0;
    else if (role >= kFirstBitmapRole)
        choice = role - (kFirstBitmapRole - 1);
    else
        return;
    // Roles beyond the loaded count are ignored. The pointer is borrowed, so its owner must keep
    // the bytes alive.
    if (choice < bitmaps_.size())
        bitmaps_[choice] = data;
}

void BMSelectOutput::onInputInteger(std::int32_t, std::uint32_t stamp, std::uint16_t) { now_ = stamp; }

bool BMSelectOutput::update()
{
    if (!ready_)
        return false;
    const std::uint32_t now = ou::nowMs();
    // Until this time the icon drawn by start() stays on show.
    if (selfTestUntil_ != 0 && now <= static_cast<std::uint32_t>(selfTestUntil_))
        return false;
    if (selfTest_) {
        selfTest_ = false;
        // If a value came during the self-test, onInputValue() may already have picked the choice,
        // so the initial one is restored only when none came.
        if (!haveValue_)
            currentIndex_ = static_cast<std::uint16_t>(initialIndex_);
        changed_ = true;
    }
    if (changed_) {
        // Both the display time and the flash cycle are measured from here, so each change starts
        // with a full "on" phase.
        shownSince_ = now;
        changed_ = false;
        flashOn_ = true;
        showing_ = true;
        show(currentIndex_);
    } else if (currentIndex_ != 0 && showing_) {
        const std::uint32_t duration = at(durations_, currentIndex_);
        const std::uint32_t on = at(onTimes_, currentIndex_), off = at(offTimes_, currentIndex_);
        // A duration of 0 means no limit. After expiry choice 0 stays on show until the next
        // change sets showing_ again.
        if (duration != 0 && now > shownSince_ + duration) {
            showing_ = false;
            show(0);
        } else if (on != 0 && off != 0) {
            // With 500 on and 300 off, 1400 ms after the change the phase is 600, so choice 0 is
            // shown. flashOn_ limits drawing to the moments when the phase switches.
            const std::uint32_t phase = (now - shownSince_) % (on + off);
            if (flashOn_ && phase > on) {
                flashOn_ = false;
                show(0);
            } else if (!flashOn_ && phase <= on) {
                flashOn_ = true;
                show(currentIndex_);
            }
        }
    }
    return true;
}

// TxtMsgOutput

bool TxtMsgOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_BOOL)
        return false;
    asFlag_ = ou::u8(v) != 0;
    return true;
}

bool TxtMsgOutput::update()
{
    const std::uint32_t now = ou::nowMs();
    stamp_ = now;
    const SystemClock* clock = fw().clock;
    MessageHistory* history = clock ? clock->messageHistory() : nullptr;
    if (asFlag_) {
        // A rise in the count is taken as an arrival; without a history the count is 0.
        const std::int32_t n = history ? history->count(false) : 0;
        if (n > lastCount_)
            lastArrival_ = now;
        lastCount_ = n;
        // The flag needs both a message in the history and a recent arrival. The unsigned
        // difference stays right when the millisecond counter wraps.
        flag_ = n != 0 && now - lastArrival_ < kFreshFor;
        return publishValue(flag_ ? 1.0 : 0.0, stamp_);
    }
    for (const ReaderLink& link : readers_)
        link.gauge->setData("", stamp_);
    return true;
}

// Turns events into values for the gauges: 13 sends 1, 14 sends -1, and both 15 and 16 send -10,
// but only 15 asks the history to clear. Other codes aren't passed on.
void TxtMsgOutput::onEvent(std::int16_t code)
{
    double value;
    switch (code) {
    case 13:
        value = 1.0;
        break;
    case 14:
        value = -1.0;
        break;
    case 15:
        if (const SystemClock* clock = fw().clock)
            if (MessageHistory* history = clock->messageHistory())
                history->requestClear();
        value = -10.0;
        break;
    case 16:
        value = -10.0;
        break;
    default:
        return;
    }
    for (const ReaderLink& link : readers_)
        link.gauge->setValue(value, 0, code);
}

// ToggleOutput

bool ToggleOutput::loadValue(std::uint16_t id, const void* v)
{
    if (id != VID_BOOL)
        return false;
    state_ = ou::u8(v) != 0;
    return true;
}

bool ToggleOutput::start()
{
    // With valid FRAM the stored state replaces the one from the setup; otherwise the setup state
    // is written as the starting value.
    if (persistent_) {
        if (framIsValid())
            state_ = framReadDouble(persistentAddress_) != 0.0;
        else
            framWriteDouble(persistentAddress_, state_ ? 1.0 : 0.0);
    }
    return true;
}

void ToggleOutput::onEvent(std::int16_t code)
{
    if (code == 17)
        state_ = !state_;
    if (persistent_) {
        // The state is written before the memory is marked valid, so an interruption between the
        // two doesn't mark an unwritten value as valid.
        framWriteDouble(persistentAddress_, state_ ? 1.0 : 0.0);
        framSetValid(1);
    }
}

bool ToggleOutput::update()
{
    stamp_ = ou::nowMs();
    return publishValue(state_ ? 1.0 : 0.0, stamp_);
}

// MenuOutput

void MenuOutput::onEvent(std::int16_t code)
{
    if (code != 22 && code != 23 && code != 24)
        return;
    // The code goes out both as the value and as the event code, so a gauge can tell the three
    // events apart by either.
    for (const ReaderLink& link : readers_)
        link.gauge->setValue(code, 0, code);
}

} // namespace displaysim
