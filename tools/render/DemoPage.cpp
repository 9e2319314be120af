/*
 * Builds the demo's HTML page as one string: a head with an inline style, a header naming the
 * plug-in, one section per entry in the order given, and an inline script that lets only one
 * player play at a time. Each section refers to its card and its audio through the entry's stem,
 * so stem.png and stem.wav need to sit beside the page. Text from the entries is escaped before it
 * goes into the markup.
 */
#include "DemoPage.h"

namespace
{
    juce::String escaped (const juce::String& text)
    {
        // The ampersand is replaced first, so the entities added by the later replacements aren't
        // escaped a second time.
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;")
                   .replace ("\"", "&quot;").replace ("'", "&#39;");
    }

    juce::String describeLevels (const Levels& levels)
    {
        // Hyphens become &minus; only after the string is built; the &middot; entity contains no
        // hyphen and is left as it is.
        return juce::String ("peak " + juce::String (levels.peakDecibels, 1) + " dBFS &middot; RMS "
                             + juce::String (levels.rmsDecibels, 1) + " dBFS").replace ("-", "&minus;");
    }

    const char* const pageStyle = R"(
:root { --charcoal: #141312; --panel: #1f1d1b; --cream: #f2e2c2; --amber: #ca4e10; --gold: #f4a743; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--charcoal); color: var(--cream); font-family: "DejaVu Sans", system-ui, sans-serif; }
header { padding: 40px 48px 12px; }
.kicker { margin: 0; color: var(--amber); letter-spacing: 0.16em; text-transform: uppercase; font-size: 13px; }
h1 { margin: 8px 0 10px; font-size: 40px; font-weight: 400; }
header p.intro { margin: 0; max-width: 75ch; line-height: 1.5; opacity: 0.7; }
main { display: flex; flex-direction: column; gap: 24px; padding: 16px 48px 56px; }
section { display: flex; gap: 28px; align-items: center; padding: 18px; border-radius: 14px; background: var(--panel); }
section img { display: block; width: 74%; max-width: 1600px; height: auto; border-radius: 8px; }
.player { flex: 1; min-width: 240px; }
.player h2 { margin: 6px 0 16px; font-size: 26px; font-weight: 400; }
audio { width: 100%; }
.levels { margin: 12px 0 0; font-size: 13px; opacity: 0.6; font-variant-numeric: tabular-nums; }
a { color: var(--gold); }
@media (max-width: 1100px) { section { flex-direction: column; align-items: stretch; } section img { width: 100%; } }
)";

    /** Starting one player pauses the others, so recipes can be compared one after another. */
    const char* const pageScript = R"(
document.addEventListener("play", (event) => {
  for (const player of document.querySelectorAll("audio"))
    if (player !== event.target) player.pause();
}, true);
)";

    juce::String makeSection (const DemoPageEntry& entry)
    {
        // The escaped stem serves as the section's id and as the base of both file names.
        const auto stem = escaped (entry.stem);
        const auto title = escaped (entry.title);

        juce::String html;
        // The width and height attributes match the card size, so the browser can reserve the
        // space before the lazily loaded image arrives, and preload="none" fetches the audio only
        // when it is played.
        html << "<section id=\"" << stem << "\">\n"
             << "  <img src=\"" << stem << ".png\" width=\"1600\" height=\"900\" loading=\"lazy\" alt=\"The card of "
             << title << "\">\n"
             << "  <div class=\"player\">\n"
             << "    <p class=\"kicker\">" << escaped (entry.kicker) << "</p>\n"
             << "    <h2>" << title << "</h2>\n"
             << "    <audio controls preload=\"none\" src=\"" << stem << ".wav\"></audio>\n"
             << "    <p class=\"levels\">" << describeLevels (entry.levels) << "</p>\n"
             << "    <p class=\"levels\"><a href=\"" << stem << ".wav\" download>" << stem << ".wav</a> (24-bit WAV)</p>\n"
             << "  </div>\n"
             << "</section>\n";
        return html;
    }
}

juce::String makeDemoPage (const juce::String& pluginName, const std::vector<DemoPageEntry>& entries)
{
    const auto name = escaped (pluginName);

    juce::String html;
    // The header text is fixed apart from the plug-in name, which is escaped above.
    html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         << "<title>" << name << ": the recipes</title>\n"
         << "<style>" << pageStyle << "</style>\n</head>\n<body>\n"
         << "<header>\n<p class=\"kicker\">Dunmarrow Audio</p>\n<h1>" << name << ": the recipes</h1>\n"
         << "<p class=\"intro\">The same short clip, first as it goes in, then through each recipe of the plug-in. "
         << "Each card shows the recipe's settings and, side by side, the waveform and spectrogram of the dry clip "
         << "and of the result, whose tail rings on after the clip ends.</p>\n</header>\n<main>\n";

    // Sections appear in the order of the entries.
    for (const auto& entry : entries)
        html << makeSection (entry);

    // The script is registered in the capture phase because play events don't bubble up to the
    // document.
    html << "</main>\n<script>" << pageScript << "</script>\n</body>\n</html>\n";
    return html;
}
