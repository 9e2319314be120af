#include "Artwork.h"
#include "BackgroundScene.h"

namespace artwork
{

juce::Image paintBackground()
{
    using namespace background;

    const auto relief = buildRelief();
    Raster raster { canvasWidth, canvasHeight, rgb (0x0d0c0b) };

    paintBackdropAndFloor (raster);
    paintPanel (raster, relief);

    // Shape i was built from slices[i], so the two lists are read in step.
    for (size_t i = 0; i < relief.sliceShapes.size(); ++i)
        paintSlice (raster, relief, relief.sliceShapes[i], slices[i]);

    paintJelly (raster, relief);
    addJellyGlowSpill (raster, relief);
    paintFloorReflection (raster);
    applyVignette (raster);

    // Renders the background into a Raster layer by layer: relief data first, then backdrop and
    // floor, panel, bread slices, jelly and its glow, floor reflection and vignette.
    return raster.toImage (0x5eedu);
}

} // namespace artwork
