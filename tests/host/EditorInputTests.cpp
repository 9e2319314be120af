// The plug-in's window in a host, driven by real mouse clicks and key presses through the X server
// (xdotool), as a user drives it (needs an X display: run the tests under xvfb-run).

#include "HostedBundle.h"
#include "CanvasGeometry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    using hostTests::HostWindow;
    using Values = std::vector<float>;

    class HostedEditorInput : public hostTests::WindowTest
    {
    protected:
        void SetUp() override
        {
            hostTests::WindowTest::SetUp();
            ASSERT_FALSE (HasFatalFailure());
            instance->prepareToPlay (hostTests::defaultSampleRate, hostTests::defaultBlockSize);

            editor.reset (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            window = std::make_unique<HostWindow> (*editor);
            settle (1000);
            focusWindow();
        }

        void TearDown() override
        {
            window.reset();
            editor.reset();
            hostTests::runMessageLoopFor (50);

            if (instance != nullptr)
                instance->releaseResources();
        }

        /** Lets the host and the plug-in deliver what they posted, running audio as a host does:
            LV2 carries values between the window and the host through the processing. */
        void settle (int milliseconds = 300)
        {
            juce::AudioBuffer<float> silence (2, hostTests::defaultBlockSize);
            juce::MidiBuffer midi;

            for (int elapsed = 0; elapsed < milliseconds; elapsed += 20)
            {
                silence.clear();
                instance->processBlock (silence, midi);
                hostTests::runMessageLoopFor (20);
            }
        }

        /** Runs xdotool with these arguments, keeping the message loop going meanwhile. */
        void xdotool (const juce::StringArray& arguments)
        {
            juce::ChildProcess tool;
            juce::StringArray command { "xdotool" };
            command.addArray (arguments);
            ASSERT_TRUE (tool.start (command)) << command.joinIntoString (" ");

            while (tool.isRunning())
                hostTests::runMessageLoopFor (10);

            EXPECT_EQ (tool.getExitCode(), 0u) << command.joinIntoString (" ");
            settle();
        }

        /** Where a point of the window's canvas lies on the screen. */
        juce::Point<int> onScreen (juce::Point<int> canvasPoint)
        {
            const auto scale = (float) editor->getWidth() / (float) CanvasGeometry::width;
            return editor->localPointToGlobal ((canvasPoint.toFloat() * scale).roundToInt());
        }

        void clickAt (juce::Point<int> canvasPoint, int button = 1)
        {
            const auto point = onScreen (canvasPoint);
            xdotool ({ "mousemove", juce::String (point.x), juce::String (point.y), "click", juce::String (button) });
        }

        void pressKeys (const juce::StringArray& keys)
        {
            juce::StringArray arguments { "key", "--delay", "60" };
            arguments.addArray (keys);
            xdotool (arguments);
        }

        /** A click on the background, which gives the window the keyboard. */
        void focusWindow()   { clickAt ({ 20, 20 }); }

        void rollDice()   { clickAt (CanvasGeometry::diceButton.getCentre()); }

        Values hostValues()
        {
            Values values;

            for (auto* parameter : instance->getParameters())
                values.push_back (parameter->getValue());

            values.resize ((size_t) hostTests::parameterNames.size());
            return values;
        }

        float hostValue (const juce::String& name)
        {
            auto* parameter = hostTests::findParameterNamed (*instance, name);
            return parameter != nullptr ? parameter->getValue() : -1.0f;
        }

        /** The pixels of the recipe box as the X server shows them, to compare what it reads. */
        juce::Image recipeBoxPixels()
        {
            const auto area = juce::Rectangle<int>::leftTopRightBottom (onScreen (CanvasGeometry::recipeBox.getTopLeft()).x,
                                                                        onScreen (CanvasGeometry::recipeBox.getTopLeft()).y,
                                                                        onScreen (CanvasGeometry::recipeBox.getBottomRight()).x,
                                                                        onScreen (CanvasGeometry::recipeBox.getBottomRight()).y)
                                  .reduced (4);
            juce::Image pixels (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
            auto* display = XOpenDisplay (nullptr);

            if (display == nullptr)
                return pixels;

            if (auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                         (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap))
            {
                for (int y = 0; y < area.getHeight(); ++y)
                    for (int x = 0; x < area.getWidth(); ++x)
                        pixels.setPixelAt (x, y, juce::Colour ((juce::uint32) XGetPixel (image, x, y)).withAlpha (1.0f));

                XDestroyImage (image);
            }

            XCloseDisplay (display);
            return pixels;
        }

        /** LV2 carries plain values, so a value may come back one rounding away from where it was. */
        static void expectSameValues (const Values& actual, const Values& expected, const char* what)
        {
            ASSERT_EQ (actual.size(), expected.size());

            for (size_t i = 0; i < actual.size(); ++i)
                EXPECT_NEAR (actual[i], expected[i], 1.0e-6f) << what << ": " << hostTests::parameterNames[(int) i];
        }

        static bool samePixels (const juce::Image& a, const juce::Image& b)
        {
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;

            return a.getBounds() == b.getBounds();
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<HostWindow> window;
    };
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditorInput, hostTests::everyFormat, hostTests::formatTestName);

TEST_P (HostedEditorInput, UndoAndRedoByKeyPutBackTheHostsValuesAndTheRecipeBox)
{
    const auto boxBefore = recipeBoxPixels();
    const auto beforeRolls = hostValues();

    std::vector<Values> rolls;

    for (int roll = 0; roll < 3; ++roll)
    {
        rollDice();
        rolls.push_back (hostValues());
        EXPECT_NE (rolls.back(), roll == 0 ? beforeRolls : rolls[(size_t) roll - 1]) << "roll " << roll;
    }

    EXPECT_FALSE (samePixels (recipeBoxPixels(), boxBefore)) << "the box should read \"chef's choice\"";

    focusWindow();
    pressKeys ({ "ctrl+z", "ctrl+z" });
    expectSameValues (hostValues(), rolls[0], "two undone");

    pressKeys ({ "ctrl+shift+z" });
    expectSameValues (hostValues(), rolls[1], "one redone");

    pressKeys ({ "ctrl+z", "ctrl+z" });
    expectSameValues (hostValues(), beforeRolls, "all undone");
    EXPECT_TRUE (samePixels (recipeBoxPixels(), boxBefore)) << "the box should read the recipe's name again";
}

TEST_P (HostedEditorInput, HostAutomationIsNoStepOfTheUser)
{
    rollDice();
    const auto rolled = hostValues();

    auto* output = hostTests::findParameterNamed (*instance, "Output");
    ASSERT_NE (output, nullptr);
    output->setValueNotifyingHost (0.25f);
    settle();

    focusWindow();
    pressKeys ({ "ctrl+z" });
    const auto undone = hostValues();

    // The roll is taken back; the automated output stays as the host set it.
    EXPECT_NE (undone, rolled);
    EXPECT_FLOAT_EQ (hostValue ("Output"), 0.25f);

    // Nothing else is left to undo: the automation made no step.
    pressKeys ({ "ctrl+z" });
    expectSameValues (hostValues(), undone, "nothing more to undo");
}

TEST_P (HostedEditorInput, TheDiceKeepsWhatItsMenuTicks)
{
    // Right-click, then the third item: "Keep toast and bite".
    clickAt (CanvasGeometry::diceButton.getCentre(), 3);
    pressKeys ({ "Down", "Down", "Down", "Return" });

    const auto toast = hostValue ("toast"), bite = hostValue ("bite");
    const auto before = hostValues();
    rollDice();

    EXPECT_NE (hostValues(), before);
    EXPECT_EQ (hostValue ("toast"), toast);
    EXPECT_EQ (hostValue ("bite"), bite);
}

TEST_P (HostedEditorInput, ARecipeFileIsPickedFromTheBox)
{
    // The tests' home has a documents folder of its own.
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto recipe = folder.getChildFile ("0 picked from the box.vortelinpreset");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (recipe.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                         "<VORTELIN_STATE><PARAM id=\"bite\" value=\"0.9\"/><PARAM id=\"fill1\" value=\"0.2\"/></VORTELIN_STATE>\n"));

    // The box opens on its recipe, "soft centre"; fifteen steps down pass the other factory
    // recipes, the sixteenth reaches the first file of the folder.
    clickAt (CanvasGeometry::recipeBox.getCentre());
    juce::StringArray keys;

    for (int i = 0; i < 16; ++i)
        keys.add ("Down");

    keys.add ("Return");
    pressKeys (keys);
    recipe.deleteFile();

    EXPECT_NEAR (hostValue ("bite"), 0.9f, 1.0e-6f);
    EXPECT_NEAR (hostValue ("fill1"), 0.2f, 1.0e-6f);
}
