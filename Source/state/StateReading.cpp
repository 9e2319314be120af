/*
 * Checks outside bytes and parses them into a parameter tree whose root type must match, and vets
 * single property strings. fromRecipeFile bounds its read and hands the bytes to fromRecipeText,
 * which drops a byte order mark. Both that function and fromStateBlock parse through PlainXml and
 * finish in treeFrom's exact type check. isFiniteDecimal and programOf check text values on their
 * own.
 */
#include "StateReading.h"
#include "PlainXml.h"

#include <cstring>

namespace
{
    constexpr juce::uint32 stateBlockMagic = 0x21324356; // "VC2!", JUCE's copyXmlToBinary
    constexpr size_t stateBlockHeaderSize = 8;

    juce::ValueTree treeFrom (const juce::XmlElement& xml, const juce::Identifier& stateType)
    {
        auto tree = juce::ValueTree::fromXml (xml);
        // hasType compares exactly, so a root differing only in case is refused here.
        return tree.hasType (stateType) ? tree : juce::ValueTree();
    }

    // Any number of up to nine digits fits an int.
    constexpr int maxProgramDigits = 9;

    size_t skipDigits (const juce::String& text, size_t index)
    {
        while (juce::CharacterFunctions::isDigit (text[(int) index]))
            ++index;

        return index;
    }
}

juce::ValueTree StateReading::fromStateBlock (const void* data, int sizeInBytes, const juce::Identifier& stateType)
{
    // Refuses a block too short to hold the eight-byte header plus any text, or one without the
    // expected magic number first.
    if (data == nullptr || sizeInBytes <= (int) stateBlockHeaderSize || juce::ByteOrder::littleEndianInt (data) != stateBlockMagic)
        return {};

    // Read as signed, so a length with its top bit set counts as negative and is refused.
    const auto declaredLength = (juce::int32) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (declaredLength <= 0)
        return {};

    // A host may cut the text short; what is there is read, up to the first zero byte.
    const auto* text = static_cast<const char*> (data) + stateBlockHeaderSize;
    // The smaller of the bytes present and the declared length: a 100-byte block declaring 500
    // yields 92 bytes of text.
    const auto available = juce::jmin ((size_t) sizeInBytes - stateBlockHeaderSize, (size_t) declaredLength);
    const auto xml = PlainXml::parse (text, strnlen (text, available));

    if (xml == nullptr || ! xml->hasTagName (stateType.toString()))
        return {};

    // hasTagName matched without regard to case; renaming the root to stateType lets treeFrom's
    // exact check pass.
    xml->setTagName (stateType);
    return treeFrom (*xml, stateType);
}

juce::ValueTree StateReading::fromRecipeText (const void* text, size_t numBytes, const juce::Identifier& stateType)
{
    const auto* bytes = static_cast<const char*> (text);

    // Text editors may start a UTF-8 file with a byte order mark.
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        numBytes -= 3;
    }

    const auto xml = PlainXml::parse (bytes, numBytes);
    return xml != nullptr ? treeFrom (*xml, stateType) : juce::ValueTree();
}

juce::ValueTree StateReading::fromRecipeFile (const juce::File& file, const juce::Identifier& stateType)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock bytes;
    // Reads at most one byte past the limit, enough to tell an oversized file without loading all
    // of it.
    in.readIntoMemoryBlock (bytes, (ssize_t) PlainXml::maxTextBytes + 1);

    if (bytes.getSize() > PlainXml::maxTextBytes)
        return {};

    return fromRecipeText (bytes.getData(), bytes.getSize(), stateType);
}

bool StateReading::isFiniteDecimal (const juce::String& text)
{
    const auto length = (size_t) text.length();
    // On an empty string text[0] is the terminating zero, so no sign is taken and no digits are
    // found.
    size_t index = (text[0] == '-' || text[0] == '+') ? 1 : 0;

    const auto integerEnd = skipDigits (text, index);
    auto mantissaEnd = integerEnd;

    if (text[(int) integerEnd] == '.')
        mantissaEnd = skipDigits (text, integerEnd + 1);

    // Counts the digits on both sides of the point but not the point itself: "12.5" gives 3, while
    // "." alone gives 0 and is refused.
    const auto numMantissaDigits = mantissaEnd - index - (mantissaEnd > integerEnd ? 1 : 0);

    if (numMantissaDigits == 0)
        return false;

    index = mantissaEnd;

    if (text[(int) index] == 'e' || text[(int) index] == 'E')
    {
        const auto signEnd = (text[(int) index + 1] == '-' || text[(int) index + 1] == '+') ? index + 2 : index + 1;
        index = skipDigits (text, signEnd);

        // An exponent marker must be followed by at least one digit, so "1e" and "1e+" are
        // refused.
        if (index == signEnd)
            return false;
    }

    // Any leftover character fails, and a value that overflows a double, such as "1e999", fails
    // the finite test.
    return index == length && std::isfinite (text.getDoubleValue());
}

std::optional<int> StateReading::programOf (const juce::ValueTree& state, int numPrograms)
{
    const auto* property = state.getPropertyPointer (programAttribute);

    if (property == nullptr)
        return {};

    const auto text = property->toString();

    // At most nine digits keeps getIntValue within int range; signs, spaces and an empty value are
    // refused, so no program is negative.
    if (text.isEmpty() || text.length() > maxProgramDigits || ! text.containsOnly ("0123456789"))
        return {};

    const auto program = text.getIntValue();

    // With numPrograms at 3, "2" is accepted and "3" refused; leading zeros, as in "02", still
    // read as 2.
    if (program >= numPrograms)
        return {};

    return program;
}
