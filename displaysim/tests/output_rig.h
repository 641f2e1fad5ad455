// A rig for the tests of one output class: the output made directly, its record values loaded in the
// widths the setup image stores them, inputs linked to recording outputs under their roles, and a
// recording gauge as its reader.
#pragma once

#include "test_outputs.h"

#include "displaysim/singletons.h"
#include "displaysim/system_clock.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace dstest {

template <class T>
struct Rig
{
    explicit Rig(const char* name = "out", std::uint16_t index = 1)
        : out(std::make_unique<T>(name, index))
    {
    }

    template <class V>
    Rig& load(std::uint16_t tag, V value)
    {
        std::uint8_t bytes[16] = {};
        std::memcpy(bytes, &value, sizeof value);
        loaded.push_back(out->loadValue(tag, bytes));
        return *this;
    }
    Rig& u8(std::uint16_t tag, std::uint8_t v) { return load(tag, v); }
    Rig& u16(std::uint16_t tag, std::uint16_t v) { return load(tag, v); }
    Rig& i16(std::uint16_t tag, std::int16_t v) { return load(tag, v); }
    Rig& u32(std::uint16_t tag, std::uint32_t v) { return load(tag, v); }
    Rig& i32(std::uint16_t tag, std::int32_t v) { return load(tag, v); }
    Rig& f64(std::uint16_t tag, double v) { return load(tag, v); }
    Rig& text(std::uint16_t tag, const std::string& v)
    {
        loaded.push_back(out->loadValue(tag, v.c_str()));
        return *this;
    }
    Rig& bytes(std::uint16_t tag, const std::vector<std::uint8_t>& v)
    {
        loaded.push_back(out->loadValue(tag, v.data()));
        return *this;
    }
    /// Links a new recording output as an input under role.
    Rig& input(std::uint16_t role)
    {
        inputs.push_back(std::make_unique<RecordingOutput>("in", static_cast<std::uint16_t>(100 + inputs.size())));
        out->addInput(inputs.back().get(), role);
        inputs.back()->addDependent(out.get(), 3, role);
        return *this;
    }
    /// Adds the reader (and dependents) and starts the output.
    bool start()
    {
        if (!readerAdded) {
            out->addReader(&reader, 3, 1);
            readerAdded = true;
        }
        return out->start();
    }
    void value(double v, std::uint32_t stamp, std::uint16_t role = 1) { out->onInputValue(v, stamp, role); }
    bool update() { return out->update(); }
    /// Sets the firmware's millisecond clock.
    static void at(std::uint32_t ms) { displaysim::fw().clock->nowMs = ms; }

    std::unique_ptr<T> out;
    std::vector<std::unique_ptr<RecordingOutput>> inputs;
    RecordingGauge reader { 0, 10 };
    std::vector<bool> loaded;
    bool readerAdded = false;
};

} // namespace dstest
