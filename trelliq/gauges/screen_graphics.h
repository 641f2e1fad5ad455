// ScreenGraphics: the drawing context an open setup keeps for its screens; ScreenGraphicsWxGdi owns
// a font manager in mode 0 (every face anti-aliased).
#pragma once

#include "trelliq/gauges/font_manager.h"

class ScreenGraphics
{
public:
    virtual ~ScreenGraphics();
    virtual FontManager& fontManager() = 0;
};

class ScreenGraphicsWxGdi final : public ScreenGraphics
{
public:
    ScreenGraphicsWxGdi();
    ~ScreenGraphicsWxGdi() override;

    FontManagerWx& fontManager() override { return fonts_; }

private:
    FontManagerWx fonts_;
};
