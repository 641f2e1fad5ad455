// The first steps of loading a picture file into a setup, without windows: a file that is already
// one of the setup's graphics is reused; otherwise the file is read into a temporary graphic and
// compared with the display's screen.
#pragma once

#include <memory>

#include "trelliq/gauges/graphic.h"
#include "trelliq/gauges/graphic_source.h"

class Setup;

struct GraphicFileLoad
{
    /// Set when the setup holds a graphic of that file name already.
    vork::GuardedPtr<GraphicSource> existing;
    /// Otherwise the picture, not added yet.
    std::unique_ptr<Graphic> temporary;
    /// The picture is wider or higher than the screen.
    bool tooBig = false;
    int screenWidth = 0;
    int screenHeight = 0;
};

/// A file that does not load throws vork::Exception "Failed to load image from file: %0".
GraphicFileLoad prepareGraphicFile(Setup& setup, const vork::String& path);
