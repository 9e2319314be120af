/*
 * Paints the window's static backdrop into a cached RGB image at the display's physical pixel
 * size: the background picture, the logo wordmark, fixed texts, a rule and the meters' backdrops.
 * The cache is repainted only when that size, the bounds or either picture changes. Design
 * coordinates from CanvasGeometry reach the window through onCanvas. paintCanvas adds a
 * window-to-pixel transform, so the same drawing fills a layer at any scale.
 */
#include "PluginEditor.h"
#include "look/CanvasGeometry.h"

namespace
{
    /** A text the window paints on its canvas. */
    struct CanvasText
    {
        const char* text;
        juce::Colour colour;
        float fontHeight;
        juce::Rectangle<float> area;
    };

    // The five marks in one string, drawn centred across each meter's scale area.
    constexpr const char* meterScale = "-60        -36        -24        -12        0";
}

//==============================================================================
void VortelinAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Laid down at the display's pixel size, the layer then draws without a second resampling.
    g.drawImage (canvasLayerAt (g.getInternalContext().getPhysicalPixelScaleFactor()), getLocalBounds().toFloat());
}

const juce::Image& VortelinAudioProcessorEditor::canvasLayerAt (float pixelScale)
{
    // An 800-pixel-wide window at scale 2 gives a 1600-pixel layer; jmax keeps a zero-size window
    // from asking for an empty image.
    const auto width = juce::jmax (1, juce::roundToInt ((float) getWidth() * pixelScale));
    const auto height = juce::jmax (1, juce::roundToInt ((float) getHeight() * pixelScale));
    auto& layer = canvasLayer;

    // Pictures compare by the image data they share, so a replaced picture repaints the layer even
    // at the same size.
    if (layer.image.getWidth() != width || layer.image.getHeight() != height || layer.bounds != getLocalBounds()
        || layer.background != backgroundImage || layer.logo != logoImage)
    {
        // The image isn't cleared on creation; paintCanvas fills every pixel first.
        layer = { juce::Image (juce::Image::RGB, width, height, false), backgroundImage, logoImage, getLocalBounds() };
        juce::Graphics g (layer.image);
        paintCanvas (g, layer.image.getBounds());
    }

    return layer.image;
}

void VortelinAudioProcessorEditor::paintCanvas (juce::Graphics& g, juce::Rectangle<int> pixelArea)
{
    g.fillAll (Palette::charcoal);

    // Drawn before the transform, in pixel coordinates, so it stretches over the whole layer.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, pixelArea.toFloat());

    // Window-to-pixel scale, e.g. 1600 / 800 = 2; jmax avoids dividing by zero for an empty
    // window.
    g.addTransform (juce::AffineTransform::scale ((float) pixelArea.getWidth() / (float) juce::jmax (1, getWidth()),
                                                  (float) pixelArea.getHeight() / (float) juce::jmax (1, getHeight())));
    paintLogo (g);
    paintCanvasTexts (g);

    for (const auto* meter : { &inputMeter, &outputMeter })
        meter->paintBackdrop (g);
}

void VortelinAudioProcessorEditor::paintLogo (juce::Graphics& g)
{
    if (! logoImage.isValid())
        return;

    // The wordmark's place in a picture of any size, in proportion to its place in the design.
    const auto w = (float) logoImage.getWidth() / (float) CanvasGeometry::logoPictureWidth;
    const auto h = (float) logoImage.getHeight() / (float) CanvasGeometry::logoPictureHeight;
    const auto& cut = CanvasGeometry::logoWordmark;
    const auto wordmark = logoImage.getClippedImage ({ juce::roundToInt (w * (float) cut.getX()), juce::roundToInt (h * (float) cut.getY()),
                                                       juce::roundToInt (w * (float) cut.getWidth()), juce::roundToInt (h * (float) cut.getHeight()) });
    g.drawImage (wordmark, onCanvas (CanvasGeometry::logo), juce::RectanglePlacement::centred);
}

juce::Rectangle<float> VortelinAudioProcessorEditor::onCanvas (juce::Rectangle<float> area) const
{
    // Each axis scales on its own, so design rectangles stretch with the window's proportions.
    const auto sx = (float) getWidth() / (float) CanvasGeometry::width;
    const auto sy = (float) getHeight() / (float) CanvasGeometry::height;
    return { area.getX() * sx, area.getY() * sy, area.getWidth() * sx, area.getHeight() * sy };
}

void VortelinAudioProcessorEditor::paintCanvasTexts (juce::Graphics& g)
{
    static const CanvasText titles[] {
        { "t h e   v o r t e l i n", Palette::cream, 37.0f, CanvasGeometry::titleText },
        { "l a y e r s  m a k e  b e t t e r  m u s i c", Palette::cream, 15.0f, CanvasGeometry::sloganText },
        { "bread 1", Palette::charcoal, 32.0f, CanvasGeometry::breadOneTitle },
        { "filling", Palette::cream, 32.0f, CanvasGeometry::fillingTitle },
        { "bread 2", Palette::charcoal, 32.0f, CanvasGeometry::breadTwoTitle },
        { "chef's choice", Palette::cream, 17.0f, CanvasGeometry::chefsChoiceText },
        { "sound between the slices", Palette::cream.withAlpha ((juce::uint8) 0xb2), 16.0f, CanvasGeometry::footerText },
        { "v" JucePlugin_VersionString, Palette::cream.withAlpha ((juce::uint8) 0xb2), 14.0f, CanvasGeometry::versionText },
        { meterScale, Palette::cream, 13.0f, CanvasGeometry::inputMeterScale },
        { meterScale, Palette::cream, 13.0f, CanvasGeometry::outputMeterScale },
    };

    // Fonts follow the vertical scale only, so a wider window spaces the texts out without
    // enlarging them.
    const auto sy = (float) getHeight() / (float) CanvasGeometry::height;

    for (const auto& text : titles)
    {
        g.setColour (text.colour);
        g.setFont (plainFont (text.fontHeight * sy));
        g.drawText (text.text, onCanvas (text.area), juce::Justification::centred, true);
    }

    const auto rule = CanvasGeometry::lowerRule;
    // Empty rectangles map the rule's ends as points.
    const auto start = onCanvas ({ rule.getStartX(), rule.getStartY(), 0.0f, 0.0f }).getPosition();
    const auto end = onCanvas ({ rule.getEndX(), rule.getEndY(), 0.0f, 0.0f }).getPosition();
    g.setColour (Palette::cream.withAlpha ((juce::uint8) 0x40));
    g.drawLine (start.x, start.y, end.x, end.y, 1.0f);
}
