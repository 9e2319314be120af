/*
 * Tests the host state block. getStateInformation writes a 4-byte magic, a 4-byte text length,
 * single-line XML and a trailing zero byte, and setStateInformation reads it back. Helpers build
 * blocks from raw bytes, with an optional false magic or length field, and build the XML text from
 * a root tag and PARAM elements. Each test can thus feed the processor exact bytes and compare all
 * plain parameter values before and after. The cases cover round trips, the program attribute that
 * lives only in saved blocks, preset names, refused and hostile input, clamping and defaults, and
 * recipe files.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "PluginProcessor.h"
#include "state/RecipeFiles.h"
#include "ProcessorTestHelpers.h"
#include "HostileTexts.h"
#include "Watchdog.h"

using vortelinTests::plainValue;
using vortelinTests::allPlainValues;

namespace
{
    constexpr juce::uint32 stateMagic = 0x21324356;   // "VC2!"

    juce::MemoryBlock savedState (VortelinAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    /** A state block in the host format around any bytes, with room to falsify any header field. */
    juce::MemoryBlock makeRawBlock (const std::string& bytes, juce::uint32 magic = stateMagic,
                                 std::optional<juce::uint32> lengthField = {})
    {
        // OutputStream::writeInt writes little-endian, which matches the reads at the top of the
        // layout test. The length counts only the text; a 100-byte text gives a 109-byte block
        // with length field 100.
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt ((int) magic);
        out.writeInt ((int) lengthField.value_or ((juce::uint32) bytes.size()));
        out.write (bytes.data(), bytes.size());
        out.writeByte (0);
        // Flushing makes sure the block holds every byte before it is returned.
        out.flush();
        return block;
    }

    juce::MemoryBlock makeBlock (const juce::String& text, juce::uint32 magic = stateMagic,
                                 std::optional<juce::uint32> lengthField = {})
    {
        return makeRawBlock (text.toStdString(), magic, lengthField);
    }

    juce::String stateXml (const juce::String& rootTag, const juce::String& params, const juce::String& rootAttributes = {})
    {
        // Attributes must start with their own space, e.g. " program=\"5\"".
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + rootTag + rootAttributes + ">" + params + "</" + rootTag + ">";
    }

    juce::String param (const juce::String& id, const juce::String& value)
    {
        return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
    }

    /** A processor whose every value differs from both recipe 0 and the defaults. */
    void moveAwayFromDefaults (VortelinAudioProcessor& processor)
    {
        processor.applyPreset (6);
        setParameterPlain (processor.getValueTreeState(), "output", -6.0f);
        setParameterPlain (processor.getValueTreeState(), "left1", 0.123f);
    }
}

TEST (State, BlockLayoutIsMagicLengthSingleLineXmlAndZero)
{
    VortelinAudioProcessor processor;
    const auto block = savedState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // Anything larger than 9 bytes has the 8-byte header, the zero byte and at least one byte of
    // text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), stateMagic);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length field equals the block size minus the header and the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text is read from byte 8 and stops short of the trailing zero.
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 8), (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VORTELIN_STATE program=\"0\">")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // The root holds 16 PARAM elements, one per parameter ID, and no other children.
    EXPECT_EQ (xml->getNumChildElements(), 16);
    for (auto* id : parameterIds)
    {
        auto* child = xml->getChildByAttribute ("id", id);
        ASSERT_NE (child, nullptr) << id;
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_FLOAT_EQ ((float) child->getDoubleAttribute ("value"), plainValue (processor, id)) << id;
    }
}

TEST (State, RoundTripRestoresEveryValueIntoAFreshInstance)
{
    VortelinAudioProcessor source;
    moveAwayFromDefaults (source);
    const auto block = savedState (source);

    VortelinAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (allPlainValues (restored), allPlainValues (source));
    EXPECT_FLOAT_EQ (plainValue (restored, "output"), -6.0f);
    EXPECT_EQ (restored.getCurrentProgram(), 6) << "the current recipe travels with the state";
}

TEST (State, OnlyTheSavedCopyCarriesTheCurrentProgram)
{
    VortelinAudioProcessor processor;
    moveAwayFromDefaults (processor);
    processor.applyPreset (11);
    // A copy of the tree taken before saving, compared after saving to show that
    // getStateInformation does not write into it.
    const auto treeBefore = processor.getValueTreeState().copyState();

    const auto block = savedState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("program"), "11");

    const auto treeAfter = processor.getValueTreeState().copyState();
    // The program goes only into the saved XML, never into the parameters' tree.
    EXPECT_FALSE (treeAfter.hasProperty ("program"));
    EXPECT_TRUE (treeAfter.isEquivalentTo (treeBefore)) << "saving leaves the parameters' own tree alone";
}

TEST (State, TweaksSurviveTheHostSelectingTheSameProgramBeforeOrAfterTheState)
{
    // A user's session: a recipe chosen, then two knobs turned away from it.
    constexpr int quietDeli = 10;
    VortelinAudioProcessor session;
    session.applyPreset (quietDeli);
    setParameterPlain (session.getValueTreeState(), "bite", 0.9f);
    setParameterPlain (session.getValueTreeState(), "fill1", 0.2f);
    const auto tweaked = allPlainValues (session);
    // The saved block holds the tweaked values and program="10".
    const auto state = savedState (session);

    // The same session as saved before the program was stored.
    auto oldXml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    ASSERT_NE (oldXml, nullptr);
    // Removing the attribute gives a block like one written before the program was stored.
    oldXml->removeAttribute ("program");
    juce::MemoryBlock oldState;
    juce::AudioProcessor::copyXmlToBinary (*oldXml, oldState);

    const auto restore = [] (juce::MemoryBlock block)
    {
        // Each Step holds its own copy of the block.
        return [block] (VortelinAudioProcessor& p) { p.setStateInformation (block.getData(), (int) block.getSize()); };
    };
    const auto selectSameProgram = [] (VortelinAudioProcessor& p) { p.setCurrentProgram (quietDeli); };
    const auto nothing = [] (VortelinAudioProcessor&) {};

    using Step = std::function<void (VortelinAudioProcessor&)>;
    // Case 1 shows that selecting the current program again does not reapply the recipe over the
    // tweaks. Case 4 shows that a block without a program leaves the program that was selected
    // before it. Case 3 keeps the fresh processor's program, 0.
    const struct { const char* order; Step first, second; int program; } cases[] {
        { "state, then the same program",           restore (state),    selectSameProgram, quietDeli },
        { "the same program, then the state",       selectSameProgram,  restore (state),   quietDeli },
        { "an old state alone",                     restore (oldState), nothing,           0 },
        { "the same program, then an old state",    selectSameProgram,  restore (oldState), quietDeli },
    };

    for (const auto& c : cases)
    {
        VortelinAudioProcessor reopened;
        c.first (reopened);
        c.second (reopened);

        EXPECT_EQ (allPlainValues (reopened), tweaked) << c.order;
        EXPECT_EQ (reopened.getCurrentProgram(), c.program) << c.order;
    }
}

TEST (State, ARestoredProgramIsAnnouncedToTheHost)
{
    struct ProgramChanges : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        // Only notifications with programChanged set are recorded, together with the program in
        // effect at that moment.
        void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
        {
            if (details.programChanged)
                announced.push_back (p->getCurrentProgram());
        }

        std::vector<int> announced;
    };

    VortelinAudioProcessor processor;
    ProgramChanges changes;
    processor.addListener (&changes);

    const auto withProgram = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.3"), " program=\"5\""));
    const auto withoutProgram = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.3")));
    processor.setStateInformation (withProgram.getData(), (int) withProgram.getSize());
    processor.setStateInformation (withoutProgram.getData(), (int) withoutProgram.getSize());

    // Only the block that carries program="5" is announced; the block without the attribute
    // announces nothing and leaves the program alone.
    EXPECT_EQ (changes.announced, std::vector<int> { 5 });
    processor.removeListener (&changes);
}

TEST (State, AProgramThatIsNotAPlainNumberOfARecipeIsIgnored)
{
    constexpr int before = 4;
    // Only plain decimal digits that name recipes 0 to 15 are taken, leading zeros included ("007"
    // gives 7). Signs, spaces, fractions, other notations and out-of-range values leave the
    // earlier program, 4.
    const struct { const char* value; int program; } cases[] {
        { "0", 0 }, { "15", 15 }, { "007", 7 },
        { "16", before }, { "-1", before }, { "+3", before }, { " 3", before }, { "3 ", before },
        { "3.0", before }, { "0x3", before }, { "1e1", before }, { "", before }, { "three", before },
        { "&#x0663;", before },                // ARABIC-INDIC DIGIT THREE
        { "4294967299", before },              // 2^32 + 3, which a 32-bit reading would wrap to 3
        { "99999999999999999999", before },
    };

    for (const auto& c : cases)
    {
        VortelinAudioProcessor processor;
        processor.applyPreset (before);

        const auto block = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.3"),
                                                juce::String (" program=\"") + c.value + "\""));
        processor.setStateInformation (block.getData(), (int) block.getSize());

        // The parameters load even when the program value is refused.
        EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.3f) << "program=\"" << c.value << "\"";
        EXPECT_EQ (processor.getCurrentProgram(), c.program) << "program=\"" << c.value << "\"";
        // The program attribute is never copied into the parameters' tree.
        EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("program")) << c.value;
    }
}

TEST (State, TheProgramStaysOutOfRecipeFiles)
{
    VortelinAudioProcessor processor;
    const auto restored = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.3"), " program=\"9\""));
    processor.setStateInformation (restored.getData(), (int) restored.getSize());

    const juce::TemporaryFile file ("." + RecipeFiles::extension);
    // A recipe built after restoring program 9 must not carry the program.
    const auto recipe = RecipeFiles::recipeFor (processor.getValueTreeState(), file.getFile());
    EXPECT_FALSE (recipe.hasProperty ("program"));

    // A recipe file that carries one anyway (written by hand) loads without it.
    ASSERT_TRUE (file.getFile().replaceWithText (stateXml ("VORTELIN_STATE", param ("left1", "0.7"), " program=\"3\"")));
    ASSERT_TRUE (RecipeFiles::load (processor.getValueTreeState(), file.getFile()));

    EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.7f);
    // Loading the file keeps program 9 from the earlier state and ignores the file's program="3";
    // the next save writes 9 again.
    EXPECT_EQ (processor.getCurrentProgram(), 9);
    EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("program"));

    const auto saved = savedState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("program"), "9");
}

TEST (State, MalformedOrForeignBlocksAreIgnored)
{
    const auto good = stateXml ("VORTELIN_STATE", param ("left1", "0.9"));

    const auto complete = makeBlock (good);

    struct Case { const char* what; juce::MemoryBlock block; };
    // Each block must be refused: no data, header only, wrong magic, zero length, a length that is
    // negative as a signed int, an unclosed root, non-XML text, and an unknown root tag.
    const Case cases[] {
        { "empty",                 {} },
        { "eight bytes",           juce::MemoryBlock (complete.getData(), 8) },
        { "wrong magic",           makeBlock (good, 0x21324357) },
        { "length zero",           makeBlock (good, stateMagic, 0u) },
        { "negative length",       makeBlock (good, stateMagic, 0x80000000u) },
        { "truncated text",        makeBlock (good.dropLastCharacters (20)) },
        { "not xml",               makeBlock ("just some bytes from another plug-in") },
        { "another root",          makeBlock (stateXml ("OTHER_STATE", param ("left1", "0.9"))) },
    };

    for (const auto& c : cases)
    {
        VortelinAudioProcessor processor;
        // The values start away from the defaults, so falling back to defaults would count as a
        // change too.
        moveAwayFromDefaults (processor);
        const auto before = allPlainValues (processor);

        processor.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_EQ (allPlainValues (processor), before) << c.what;
    }
}

TEST (State, AcceptedBlocksAndWhatTheyDo)
{
    VortelinAudioProcessor processor;
    moveAwayFromDefaults (processor);

    // A length field larger than the data: the text that is there is read.
    auto block = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.9")), stateMagic, 100000u);
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.9f);

    // The root's letter case does not matter to a host state.
    block = makeBlock (stateXml ("vortelin_state", param ("left1", "0.8")));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.8f);

    // Parameters the state does not name go back to their defaults; out-of-range values are clamped.
    moveAwayFromDefaults (processor);
    // Out-of-range values are clamped: left2 7.5 becomes 1.0, output -40 becomes -18 and breadType
    // 99 becomes 12. Parameters the block does not name (left1, fillingType, breadMode) go to
    // their defaults.
    block = makeBlock (stateXml ("VORTELIN_STATE", param ("left2", "7.5") + param ("output", "-40") + param ("breadType", "99")));
    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (plainValue (processor, "left2"), 1.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "output"), -18.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "breadType"), 12.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.5f);
    EXPECT_FLOAT_EQ (plainValue (processor, "fillingType"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "breadMode"), 0.0f);
}

TEST (State, PresetNameTravelsWithTheTreeAndLeavesWithIt)
{
    VortelinAudioProcessor processor;

    auto named = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.3"), " presetName=\"lunch\""));
    processor.setStateInformation (named.getData(), (int) named.getSize());
    // presetName is kept as a property of the tree, so it is saved again with the tree.
    EXPECT_EQ (processor.getValueTreeState().copyState().getProperty ("presetName").toString(), "lunch");

    auto saved = savedState (processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "lunch");

    auto unnamed = makeBlock (stateXml ("VORTELIN_STATE", param ("left1", "0.3")));
    // A later state without the attribute removes it, so it is not saved again.
    processor.setStateInformation (unnamed.getData(), (int) unnamed.getSize());
    saved = savedState (processor);
    xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("presetName"));
}

TEST (State, HostileBlocksAreRefusedPromptlyAndChangeNothing)
{
    for (const auto& c : hostileTexts::refused())
    {
        VortelinAudioProcessor processor;
        moveAwayFromDefaults (processor);
        const auto before = allPlainValues (processor);
        const auto block = makeRawBlock (c.text);

        // Each refused text runs inside Watchdog::guard under its own label, and the values must
        // not change.
        Watchdog::guard (c.what, [&] { processor.setStateInformation (block.getData(), (int) block.getSize()); });
        EXPECT_EQ (allPlainValues (processor), before) << c.what;
    }
}

TEST (State, TheLargestAndDeepestPlainStatesStillLoad)
{
    // A padded state of 64 KiB and nested(7) must still load and set left1 to 0.9.
    for (const auto& text : { hostileTexts::paddedState (64 * 1024), hostileTexts::nested (7) })
    {
        VortelinAudioProcessor processor;
        const auto block = makeRawBlock (text);
        processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.9f) << text.size() << " bytes";
    }
}

TEST (State, ValuesThatAreNotFiniteNumbersGiveTheDefault)
{
    // The number cases must be finite decimals; "nan", "inf", "1e999" (beyond float range),
    // leading spaces, hex and trailing text all fall back to the default, while ".75", "2." and
    // exponents are accepted.
    const struct { const char* value; bool isNumber; } cases[] {
        { "nan", false }, { "NaN", false }, { "inf", false }, { "-inf", false }, { "1e999", false },
        { "abc", false }, { "", false }, { "0.5abc", false }, { " 0.5", false }, { "0x1", false }, { ".", false },
        { "1e-3", true }, { "-6", true }, { "+0.25", true }, { ".75", true }, { "2.", true }, { "7.5E-1", true },
    };

    for (const auto& c : cases)
    {
        for (auto* id : { "left1", "output", "fillingType" })
        {
            VortelinAudioProcessor processor;
            moveAwayFromDefaults (processor);

            const auto block = makeBlock (stateXml ("VORTELIN_STATE", param (id, c.value)));
            processor.setStateInformation (block.getData(), (int) block.getSize());

            // The expected value as the parameter itself takes it (snapped to its step), or its default.
            VortelinAudioProcessor reference;
            auto* parameter = reference.getValueTreeState().getParameter (id);
            // The expected value comes from a reference processor through convertTo0to1, so the
            // parameter applies its own clamping and step snapping, just as the restore does.
            parameter->setValueNotifyingHost (c.isNumber ? parameter->convertTo0to1 (juce::String (c.value).getFloatValue())
                                                         : parameter->getDefaultValue());
            const auto expected = plainValue (reference, id);
            EXPECT_FLOAT_EQ (plainValue (processor, id), expected) << id << "=\"" << c.value << "\"";

            // What the host stores next holds numbers only.
            const auto saved = savedState (processor);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
            ASSERT_NE (xml, nullptr);
            // Whatever was read in, the next saved block holds only a finite number for this
            // parameter.
            EXPECT_TRUE (std::isfinite (xml->getChildByAttribute ("id", id)->getDoubleAttribute ("value"))) << c.value;
        }
    }
}

TEST (State, ALowerCaseRootIsAcceptedButTheTreeKeepsItsOwnName)
{
    VortelinAudioProcessor processor;
    const auto block = makeBlock (stateXml ("vortelin_state", param ("left1", "0.8")));
    processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (plainValue (processor, "left1"), 0.8f);
    // The root is matched without regard to case, but the tree keeps its own type name, so the
    // next save writes the upper-case tag.
    EXPECT_EQ (processor.getValueTreeState().state.getType().toString(), "VORTELIN_STATE");

    const auto saved = savedState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VORTELIN_STATE");
}
