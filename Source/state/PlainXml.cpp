/*
 * Decides whether XML text is plain enough to hand to juce::parseXML. isPlainXml applies three
 * gates in order: a size cap, a strict UTF-8 scan, then one forward pass by PlainXmlReader. The
 * reader walks the text with a position pointer, a stack of open element names and the attribute
 * names of the current tag. No reader method recurses: depth and openNames track nesting, and any
 * unexpected byte fails the whole document.
 */
#include "PlainXml.h"

#include <array>
#include <cstring>
#include <string_view>

namespace
{
    bool isSpace (char c) noexcept          { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isDigit (char c) noexcept          { return c >= '0' && c <= '9'; }
    bool isNameStart (char c) noexcept      { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
    bool isNameCharacter (char c) noexcept  { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

    bool isCharacterAllowed (juce::uint32 codePoint) noexcept
    {
        if (codePoint < 0x20)
            return codePoint == '\t' || codePoint == '\n' || codePoint == '\r';

        return codePoint <= 0x10FFFF && ! (codePoint >= 0xD800 && codePoint <= 0xDFFF);
    }

    /** Every character in its shortest UTF-8 form, a real character and no control but tab,
        CR and LF. (JUCE's own check lets overlong forms through, such as a hidden NUL.) */
    bool isStrictUtf8Text (const juce::uint8* bytes, size_t numBytes) noexcept
    {
        size_t i = 0;

        while (i < numBytes)
        {
            const auto lead = bytes[i];

            if (lead < 0x80)
            {
                if (! isCharacterAllowed (lead))
                    return false;

                ++i;
                continue;
            }

            size_t extraBytes;
            juce::uint32 codePoint, smallest;

            // The lead byte fixes the length of the sequence and its payload bits. smallest is the
            // lowest code point that needs this length, so an overlong form is caught below.
            // Example: C0 80 decodes to 0, which is under 0x80, and is refused.
            if ((lead & 0xE0) == 0xC0)       { extraBytes = 1; codePoint = lead & 0x1Fu; smallest = 0x80; }
            else if ((lead & 0xF0) == 0xE0)  { extraBytes = 2; codePoint = lead & 0x0Fu; smallest = 0x800; }
            else if ((lead & 0xF8) == 0xF0)  { extraBytes = 3; codePoint = lead & 0x07u; smallest = 0x10000; }
            else                             return false;

            // numBytes - i counts the lead byte too, so more than extraBytes bytes must remain; a
            // sequence cut off at the end fails.
            if (numBytes - i <= extraBytes)
                return false;

            for (size_t k = 1; k <= extraBytes; ++k)
            {
                const auto next = bytes[i + k];

                if ((next & 0xC0) != 0x80)
                    return false;

                codePoint = (codePoint << 6) | (next & 0x3Fu);
            }

            // A four-byte form can decode above 0x10FFFF; isCharacterAllowed refuses that as well
            // as surrogates.
            if (codePoint < smallest || ! isCharacterAllowed (codePoint))
                return false;

            i += extraBytes + 1;
        }

        return true;
    }

    /** One forward pass over the text; every step either consumes what it expects or fails. */
    class PlainXmlReader
    {
    public:
        PlainXmlReader (const char* text, size_t numBytes) noexcept
            : position (text), end (text + numBytes) {}

        bool readDocument() noexcept
        {
            skipSpace();

            // The declaration is skipped without inspection up to the first ?>.
            if (startsWith ("<?xml") && ! skipPast ("?>"))
                return false;

            if (! skipSpaceAndComments() || ! startsWith ("<") || ! readStartTag())
                return false;

            // A root closed with /> leaves depth at 0, so no content is read. Otherwise content is
            // read until the root's end tag brings depth back to 0.
            while (depth > 0)
                if (! readContent())
                    return false;

            // Only space and comments may follow the root, and the reader must stop exactly at
            // end.
            return skipSpaceAndComments() && position == end;
        }

    private:
        bool readContent() noexcept
        {
            if (position == end)
                return false;

            if (*position != '<')
                return readText();

            if (startsWith ("<!--"))
                return skipPast ("-->");

            if (startsWith ("<![CDATA["))
                return skipPast ("]]>");

            if (startsWith ("</"))
                return readEndTag();

            // Anything else that begins with <, including <!DOCTYPE and <?, comes here and fails
            // the name check.
            return readStartTag();
        }

        bool readStartTag() noexcept
        {
            ++position;
            const auto name = readName();
            // The attribute list restarts for each tag; the names are views into the text.
            numAttributes = 0;

            if (name.empty())
                return false;

            for (;;)
            {
                // hadSpace demands whitespace before each attribute, so <a b='1'c='2'> fails at c.
                const auto hadSpace = skipSpace();

                if (position == end)
                    return false;

                if (*position == '>')
                {
                    ++position;
                    return open (name);
                }

                // A self-closing tag is never pushed, so it needs no end tag.
                if (startsWith ("/>"))
                {
                    position += 2;
                    return true;
                }

                if (! hadSpace || ! addAttributeName (readName()))
                    return false;

                skipSpace();

                if (! consume ('='))
                    return false;

                skipSpace();

                if (! readQuotedValue())
                    return false;
            }
        }

        /** XML allows each attribute once in an element; a reader taking the first and a writer
            keeping the last would disagree about a repeated one. */
        bool addAttributeName (std::string_view name) noexcept
        {
            // At most sixteen names are allowed; a seventeenth attribute fails the tag.
            if (name.empty() || numAttributes == PlainXml::maxAttributes)
                return false;

            for (size_t i = 0; i < numAttributes; ++i)
                if (attributeNames[i] == name)
                    return false;

            attributeNames[numAttributes++] = name;
            return true;
        }

        bool readEndTag() noexcept
        {
            // depth is at least 1 here, because readContent runs only while an element is open.
            position += 2;
            const auto name = readName();
            skipSpace();

            // The end tag must name the innermost open element, so <a><b></a> fails.
            if (name != openNames[(size_t) depth - 1] || ! consume ('>'))
                return false;

            --depth;
            return true;
        }

        bool open (std::string_view name) noexcept
        {
            // Up to eight elements may be open; a ninth nested one fails.
            if (depth == PlainXml::maxDepth)
                return false;

            openNames[(size_t) depth++] = name;
            return true;
        }

        bool readText() noexcept
        {
            while (position != end && *position != '<')
                if (! readCharacterOrReference())
                    return false;

            return true;
        }

        bool readQuotedValue() noexcept
        {
            if (position == end || (*position != '"' && *position != '\''))
                return false;

            const auto quote = *position++;

            // A raw < inside a quoted value is refused; the other kind of quote may appear freely.
            while (position != end && *position != quote)
                if (*position == '<' || ! readCharacterOrReference())
                    return false;

            return consume (quote);
        }

        bool readCharacterOrReference() noexcept
        {
            if (*position != '&')
            {
                ++position;
                return true;
            }

            ++position;

            if (consume ('#'))
                return readCharacterNumber();

            // Only the five predefined entities are known; any other name after & fails, so no
            // declared entity can be used.
            for (auto* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            {
                if (startsWith (entity))
                {
                    position += std::strlen (entity);
                    return true;
                }
            }

            return false;
        }

        bool readCharacterNumber() noexcept
        {
            // Only a lowercase x starts a hex reference; in &#X41; the X is not a decimal digit,
            // so it fails.
            const auto hex = consume ('x');
            juce::uint32 codePoint = 0;
            int numDigits = 0;

            for (; position != end && *position != ';'; ++position)
            {
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) *position)
                                       : (isDigit (*position) ? *position - '0' : -1);

                // More than seven digits fail, which keeps codePoint within 32 bits; seven hex
                // digits reach at most 0xFFFFFFF.
                if (digit < 0 || ++numDigits > 7)
                    return false;

                codePoint = codePoint * (hex ? 16u : 10u) + (juce::uint32) digit;
            }

            // Example: &#65; gives 65 and passes, while &#0;, &#; and a reference that reaches the
            // end without ; all fail.
            return numDigits > 0 && codePoint != 0 && isCharacterAllowed (codePoint) && consume (';');
        }

        std::string_view readName() noexcept
        {
            const auto* start = position;

            // Names are ASCII only; a first byte that cannot start a name gives an empty view,
            // which every caller treats as failure.
            if (position != end && isNameStart (*position))
                while (position != end && isNameCharacter (*position))
                    ++position;

            return { start, (size_t) (position - start) };
        }

        bool skipSpace() noexcept
        {
            const auto* start = position;

            while (position != end && isSpace (*position))
                ++position;

            return position != start;
        }

        bool skipSpaceAndComments() noexcept
        {
            for (skipSpace(); startsWith ("<!--"); skipSpace())
                if (! skipPast ("-->"))
                    return false;

            return true;
        }

        bool skipPast (std::string_view marker) noexcept
        {
            // Only the unread part is searched; on success position moves just past the marker.
            const std::string_view rest (position, (size_t) (end - position));
            const auto found = rest.find (marker);

            if (found == std::string_view::npos)
                return false;

            position += found + marker.size();
            return true;
        }

        bool startsWith (std::string_view prefix) const noexcept
        {
            // The length check comes first, so memcmp never reads past end.
            return (size_t) (end - position) >= prefix.size() && std::memcmp (position, prefix.data(), prefix.size()) == 0;
        }

        bool consume (char expected) noexcept
        {
            if (position == end || *position != expected)
                return false;

            ++position;
            return true;
        }

        const char* position;
        const char* const end;
        int depth = 0;
        std::array<std::string_view, PlainXml::maxDepth> openNames;
        size_t numAttributes = 0;
        std::array<std::string_view, PlainXml::maxAttributes> attributeNames;
    };
}

bool PlainXml::isStrictUtf8 (const char* bytes, size_t numBytes) noexcept
{
    // juce::uint8 makes bytes from 0x80 up compare as values above 0x7F.
    return isStrictUtf8Text (reinterpret_cast<const juce::uint8*> (bytes), numBytes);
}

bool PlainXml::isPlainXml (const char* text, size_t numBytes) noexcept
{
    // The size check runs first, and the reader only ever sees valid UTF-8.
    return numBytes <= maxTextBytes
           && isStrictUtf8 (text, numBytes)
           && PlainXmlReader (text, numBytes).readDocument();
}

std::unique_ptr<juce::XmlElement> PlainXml::parse (const char* text, size_t numBytes)
{
    if (! isPlainXml (text, numBytes))
        return nullptr;

    // numBytes is at most 64 KB here, so the cast to int keeps its value.
    return juce::parseXML (juce::String::fromUTF8 (text, (int) numBytes));
}
