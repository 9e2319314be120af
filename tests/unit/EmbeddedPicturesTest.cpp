#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

#include <BinaryData.h>
#include <CanvasGeometry.h>

namespace
{
juce::Image decodeBackground()
{
    return juce::ImageFileFormat::loadFrom (BinaryData::vortelinbackground_png, (size_t) BinaryData::vortelinbackground_pngSize);
}

juce::Image decodeLogo()
{
    return juce::ImageFileFormat::loadFrom (BinaryData::dunmarrowlogo_png, (size_t) BinaryData::dunmarrowlogo_pngSize);
}

float luminanceOf (juce::Colour colour)
{
    return 0.2126f * colour.getFloatRed() + 0.7152f * colour.getFloatGreen() + 0.0722f * colour.getFloatBlue();
}

float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += luminanceOf (image.getPixelAt (x, y));

    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}
}

// The editor stretches the background over its whole canvas and cuts the logo's wordmark out in
// proportion, so both pictures must decode at exactly their design sizes; neither is transparent.
TEST (EmbeddedPictures, DecodeAtTheirDesignSizesWithoutAlpha)
{
    struct Expected
    {
        juce::Image image;
        int width, height;
    };

    for (const auto& picture : { Expected { decodeBackground(), CanvasGeometry::width, CanvasGeometry::height }, Expected { decodeLogo(), CanvasGeometry::logoPictureWidth, CanvasGeometry::logoPictureHeight } })
    {
        ASSERT_TRUE (picture.image.isValid());
        EXPECT_EQ (picture.image.getWidth(), picture.width);
        EXPECT_EQ (picture.image.getHeight(), picture.height);
        EXPECT_FALSE (picture.image.hasAlphaChannel());
    }
}

// Only the logo's wordmark is shown: the margins around it must be near-black (darker than a 0x20
// grey) and the light wordmark must be inside the cut-out.
TEST (EmbeddedPictures, LogoKeepsEverythingInsideTheCutOut)
{
    const auto logo = decodeLogo();
    const auto cutOut = CanvasGeometry::logoWordmark;
    float brightestOutside = 0.0f, brightestInside = 0.0f;

    for (int y = 0; y < logo.getHeight(); ++y)
    {
        for (int x = 0; x < logo.getWidth(); ++x)
        {
            auto& brightest = cutOut.contains (x, y) ? brightestInside : brightestOutside;
            brightest = std::max (brightest, luminanceOf (logo.getPixelAt (x, y)));
        }
    }

    EXPECT_LT (brightestOutside, 0x20 / 255.0f);
    EXPECT_GT (brightestInside, 0.7f);
}

// The captions painted over the background need contrast: the dark bread captions sit on light
// crumb, the cream filling caption and the titles on dark ground.
TEST (EmbeddedPictures, BackgroundGivesTheCaptionsContrast)
{
    const auto background = decodeBackground();

    struct Area
    {
        juce::Rectangle<float> bounds;
        bool light;
    };

    std::vector<Area> captions;

    for (const auto& calmCrumb : CanvasGeometry::breadCalmAreas)
        captions.push_back ({ calmCrumb, true });

    for (const auto& darkGround : { CanvasGeometry::fillingTitle, CanvasGeometry::titleText, CanvasGeometry::footerText })
        captions.push_back ({ darkGround, false });

    for (const auto& caption : captions)
    {
        const auto luminance = meanLuminance (background, caption.bounds.toNearestInt());

        if (caption.light)
            EXPECT_GT (luminance, 0.35f) << caption.bounds.toString();
        else
            EXPECT_LT (luminance, 0.25f) << caption.bounds.toString();
    }
}
