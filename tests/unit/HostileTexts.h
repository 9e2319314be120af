/*
 * Builds malformed, oversized or entity-laden XML texts, each under a label, for tests of a state
 * reader. Most cases wrap the same left1 PARAM in a VORTELIN_STATE root through state, so a reader
 * that accepts one visibly changes left1. The helpers add nesting, padding or root attributes
 * around that core.
 */
#pragma once

#include <string>
#include <vector>

/** Texts that a damaged or hostile project or recipe file may hold. Each carries a well-formed
    state (left1 at 0.9) somewhere inside, so a reader that takes any of them changes a value. */
namespace hostileTexts
{
    inline const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    inline const std::string leftAtNineTenths = "<PARAM id=\"left1\" value=\"0.9\"/>";

    /* rootAttributes is pasted straight after the element name, so it must begin with a space, as
       every caller below does; inside follows the PARAM element. */
    inline std::string state (const std::string& rootAttributes, const std::string& inside = {})
    {
        return declaration + "<VORTELIN_STATE" + rootAttributes + ">" + leftAtNineTenths + inside + "</VORTELIN_STATE>";
    }

    /* Puts depth pairs of <a> inside the root, so nested (8) makes nine levels counting the root. */
    inline std::string nested (int depth)
    {
        std::string opening, closing;

        for (int i = 0; i < depth; ++i)
        {
            opening += "<a>";
            closing += "</a>";
        }

        return state ({}, opening + closing);
    }

    /** A state padded with a comment to exactly numBytes. */
    inline std::string paddedState (size_t numBytes)
    {
        /* The bare state with an empty comment fixes the size of everything but the padding.
           numBytes minus that size in spaces makes the result exactly numBytes long, so numBytes
           must not be smaller than the bare state. */
        const auto bare = state ({}, "<!---->");
        return state ({}, "<!--" + std::string (numBytes - bare.size(), ' ') + "-->");
    }

    /* what is a plain-language label for the case; text is the input itself. */
    struct Text { const char* what; std::string text; };

    /** Refused as a whole, without hanging, recursing or reading anything else. */
    inline std::vector<Text> refused()
    {
        /* The nesting cases run from nine levels up to 50,001 counting the root; one byte over 64
           KB comes out as 65,537 bytes through paddedState. */
        return {
            { "an XML declaration inside an element", "<a><?xml version=\"1.0\"?>x</a>" },
            { "a processing instruction inside the state", state ({}, "<?x?>") },
            { "50,000 nested elements", nested (50000) },
            { "5,000 nested elements", nested (5000) },
            { "nine levels", nested (8) },
            { "an external entity from /dev/zero",
              declaration + "<!DOCTYPE VORTELIN_STATE SYSTEM \"/dev/zero\">" + state (" presetName=\"&zero;\"") },
            { "an external entity from a file beside it",
              declaration + "<!DOCTYPE VORTELIN_STATE SYSTEM \"other.txt\">" + state (" presetName=\"&other;\"") },
            { "an internal entity", "<!DOCTYPE VORTELIN_STATE [<!ENTITY a \"aaaa\">]>" + state (" presetName=\"&a;\"") },
            { "an unknown entity", state (" presetName=\"&nbsp;\"") },
            { "an overlong NUL", state (" presetName=\"a\xC0\x80z\"") },
            { "a byte that is no UTF-8", state (" presetName=\"\xFF\"") },
            { "an encoded surrogate", state (" presetName=\"\xED\xA0\x80\"") },
            { "a NUL character reference", state (" presetName=\"a&#0;z\"") },
            { "a surrogate character reference", state (" presetName=\"&#xD800;\"") },
            { "a reference past the last character", state (" presetName=\"&#x110000;\"") },
            { "a control character", state (" presetName=\"a\x01z\"") },
            { "an unquoted attribute", state (" presetName=lunch") },
            { "a repeated attribute", declaration + "<VORTELIN_STATE><PARAM id=\"left1\" value=\"0.9\" value=\"0.2\"/></VORTELIN_STATE>" },
            { "seventeen attributes", state (" a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" f=\"\" g=\"\" h=\"\" i=\"\" j=\"\" k=\"\" l=\"\" m=\"\" n=\"\" o=\"\" p=\"\" q=\"\"") },
            { "a mismatched end tag", declaration + "<VORTELIN_STATE>" + leftAtNineTenths + "</VORTELIN_STATEX>" },
            { "text after the root", state ({}) + "crumbs" },
            { "one byte over 64 KB", paddedState (64 * 1024 + 1) },
        };
    }
}
