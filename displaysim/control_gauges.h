// Gauges the driver acts on: a scrolling menu whose enter requests the page of the selected item
// (MenuGauge), the list of text messages, always shown or popping up for flagged messages
// (TxtMsgGauge), and the logger control that hands its screen's logging set-up to the log recorder and
// starts and stops logging (Kx10_LoggerGauge).
#pragma once

#include "displaysim/gauge.h"
#include "displaysim/message_history.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace displaysim {

/// Menu command input ids.
enum MenuInput : std::int16_t { MenuUp = 22, MenuDown = 23, MenuEnter = 24 };

class MenuGauge final : public Gauge
{
public:
    MenuGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour);

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    std::int16_t selected() const { return selected_; }
    std::int16_t first() const { return first_; }
    std::int32_t visibleRows() const { return visibleRows_; }
    std::int16_t itemCount() const { return itemCount_; }

private:
    std::uint32_t backColour_;
    std::uint32_t highlightColour_ = 0xFFFF00;
    std::uint32_t textColour_ = 0xFFFFFF;
    std::uint32_t borderColour_ = 0xFFFFFF;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 100;
    std::int16_t height_ = 100;
    std::int16_t itemCount_ = 0;
    std::int16_t selected_ = 0;
    std::int16_t first_ = 0;
    std::vector<std::string> texts_;
    std::vector<std::uint16_t> ids_;
    const BitmapFont* font_ = nullptr;
    std::int32_t rowHeight_ = 0;
    std::uint8_t lineSpacing_ = 2;
    std::int32_t visibleRows_ = 0;
};

class TxtMsgGauge final : public Gauge
{
public:
    static constexpr int kMaxLines = 100;

    TxtMsgGauge(std::int16_t screen, std::int16_t typeCode, std::uint32_t screenColour);

    void draw() override;
    void setData(const void* data, std::uint32_t timeMs) override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    bool visible() const { return visible_; }
    std::int16_t lineCount() const { return lineCount_; }
    std::int32_t firstLine() const { return firstLine_; }
    std::int32_t lastLine() const { return lastLine_; }
    std::uint8_t blinkPhase() const { return blinkPhase_; }

private:
    struct Line
    {
        std::int32_t top = 0;
        std::int32_t height = 0;
        std::int32_t flags = 0;
    };
    int messageOf(int line) const;
    bool fetch(int line, char (&text)[MessageHistory::kMaxText + 1], std::uint16_t& flags) const;
    bool fits(int from, int to) const;
    void drawList();
    void drawLine(int line, std::uint32_t colour);

    std::uint32_t backColour_;
    std::uint32_t borderColour_;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
    std::int16_t width_ = 20;
    std::int16_t height_ = 20;
    std::int16_t seenCount_ = 0;
    std::int16_t lineCount_ = 0;
    std::uint8_t blinkPhase_ = 0;
    bool newestOnTop_ = false;
    bool newestBold_ = false;
    std::int32_t firstLine_ = 0;
    std::int32_t lastLine_ = -1;
    std::int32_t savedFirst_ = 0;
    std::int32_t drawnFirst_ = 0;
    std::array<Line, kMaxLines> lines_ {};
    std::array<const BitmapFont*, 2> fonts_ {};
    int fontCount_ = 0;
    std::array<std::uint32_t, 2> colours_ { 0xFFFFFF, 0xFFFFFF };
    int colourCount_ = 0;
    std::uint8_t justify_ = 0;
    bool popUp_ = false;
    bool visible_ = true;
};

class Kx10_LoggerGauge final : public Gauge
{
public:
    static constexpr std::uint32_t kRateAddress = 394;

    using Gauge::Gauge;

    void draw() override;
    void setValue(double value, std::uint32_t timeMs, std::int16_t inputId) override;
    int setProperty(std::uint16_t valueId, const void* value) override;

    /// Bytes per second of a set-up block at a period: 2 bytes per plain item, (n & 7) + 1 per block
    /// or GPS item, per frame of items; 0 bytes for unknown entries.
    static std::uint16_t dataRate(const std::vector<std::uint8_t>& block, int periodMs);

    bool hasBlock() const { return hasBlock_; }

private:
    void startLogging();
    void computeRate();

    std::vector<std::uint8_t> setupBlock_;
    bool hasBlock_ = false;
    std::int32_t setupSize_ = 0;
    bool autoStart_ = false;
    std::uint8_t loop_ = 0;
    std::int16_t periodMs_ = 10;
};

/// The logger gauges' stop latch back to set (at boot).
void resetLoggerStopLatch();
bool loggerStopLatch();

} // namespace displaysim
