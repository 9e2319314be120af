#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Parses XML text that comes from outside: a host's project or a file the user picked.

    JUCE's parser trusts its input: it recurses once per nesting level, follows DOCTYPE
    declarations to other files, and a stray processing instruction can make it loop for good.
    So the text is checked first, without recursion and in one pass, against the plain XML that
    this product writes: at most maxTextBytes of strict UTF-8, an optional XML declaration,
    elements with quoted attributes (each named once, at most maxAttributes), text, comments and CDATA, the five named entities and
    numeric references to real characters, every tag closed by its own name, nested no deeper
    than maxDepth. Anything else (a DTD, an entity declaration, any other processing
    instruction) is refused as a whole, and only text that passes reaches JUCE's parser.
*/
namespace PlainXml
{
    /** A real state is about 1 KB; nothing bigger is ever parsed. */
    inline constexpr size_t maxTextBytes = 64 * 1024;

    /** The format has two levels; the headroom is for foreign but harmless trees. */
    inline constexpr int maxDepth = 8;

    /** Our elements carry two attributes at most. */
    inline constexpr size_t maxAttributes = 16;

    /** True when every character is in its shortest UTF-8 form, a real character and no control
        but tab, CR and LF: bytes that may safely become a juce::String. */
    bool isStrictUtf8 (const char* bytes, size_t numBytes) noexcept;

    /** True when the bytes are text of the plain form described above. */
    bool isPlainXml (const char* text, size_t numBytes) noexcept;

    /** The document element of the text, or nullptr when the text is refused or does not parse. */
    std::unique_ptr<juce::XmlElement> parse (const char* text, size_t numBytes);
}
