// The settings of a rescaled graphic, kept in its setup item, and the drawing of the source picture
// into a new picture of the target size.
#pragma once

#include <cstdint>

#include <wx/image.h>

#include "trelliq/setup/value_interface.h"

/// The target size or scale factors, offset and background of a rescaled graphic.
struct GraphicRescaleSettings
{
    bool autoSize = true; ///< VID_AUTO: scale to width x height
    bool keepShape = true; ///< VID_SHAPE: one factor for both directions
    double scaleX = 1.0; ///< VID_SIZEXPCNT
    double scaleY = 1.0; ///< VID_SIZEYPCNT
    double offsetX = 0.0; ///< VID_POSXPCNT
    double offsetY = 0.0; ///< VID_POSYPCNT
    std::uint32_t background = 0; ///< VID_BK_RGB, 0xAABBGGRR
    bool transparent = true; ///< VID_TRANSPARENT: background alpha 0
    std::uint16_t width = 0; ///< VID_SIZEX
    std::uint16_t height = 0; ///< VID_SIZEY

    /// The defaults, then every value the item holds; VID_BK_RGB is 0 when absent.
    static GraphicRescaleSettings read(ValueInterface& item);
    /// Writes all ten values.
    void write(ValueInterface& item) const;
    /// The horizontal and vertical factors for a source of that size.
    std::pair<double, double> factors(int sourceWidth, int sourceHeight) const;
    /// A new width x height picture with alpha: the background, the source drawn over it scaled and
    /// moved. An invalid source or an empty target gives an invalid image.
    wxImage render(const wxImage& source) const;
};
