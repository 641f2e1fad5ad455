// Setup images for the tests, written by hand: screens with colours, hidden gauges bound to an event
// manager output that holds the splash time.
#pragma once

#include "image_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dstest {

constexpr std::uint16_t kGreyScreen = 0x2104;
constexpr std::uint16_t kBlueScreen = 0x0319;
constexpr std::uint16_t kRedScreen = 0x7800;

/// An output record of the event manager (type 39) with a splash time.
inline std::string eventManagerRecord(std::uint16_t splashMs)
{
    return record(TagList().u16(1040, 39).u16(1067, splashMs));
}

/// A gauge record: its type code, more values, and an input reference to output `index`.
inline std::string gaugeRecord(std::uint16_t type, int index = -1, const TagList& more = {})
{
    TagList values;
    values.u16(1019, type).raw(more.str());
    if (index >= 0)
        values.gaugeInput("Output " + std::to_string(index), static_cast<std::uint16_t>(index), 1, 3);
    return record(values);
}

/// An image of screen records and output records.
inline std::string imageOf(const std::vector<std::string>& screens, const std::vector<std::string>& outputs)
{
    TagList top;
    top.count(143, 0).count(105, static_cast<std::uint16_t>(screens.size()))
        .count(107, static_cast<std::uint16_t>(outputs.size()));
    std::string screenList, outputList;
    for (const std::string& s : screens)
        screenList += s;
    for (const std::string& o : outputs)
        outputList += o;
    return setupImage(top, { screenList, outputList });
}

/// Screen 0 (grey, a hidden gauge bound to the event manager), the splash screen (red) and page 1
/// (blue); output 0 the event manager with the splash time.
inline std::string splashAndPageImage(std::uint16_t splashMs)
{
    return imageOf({ screenRecord(0, kGreyScreen, { gaugeRecord(10, 0) }, {}, TagList().text(2001, "Race.qorvx7")),
                       screenRecord(253, kRedScreen, {}), screenRecord(1, kBlueScreen, { gaugeRecord(37) }) },
        { eventManagerRecord(splashMs) });
}

} // namespace dstest
