# Mends what JUCE 7's LV2 client writes into the bundle's description, where LV2 hosts read it.
#
# In dsp.ttl:
#
# - the version: JUCE writes the last two numbers of "1.0.0" as lv2:minorVersion and microVersion,
#   0.0, which LV2 reserves for experimental plug-ins that hosts should hide. LV2 keeps the major
#   version in the plug-in's URI; here minor = 100 x major + 2 x minor and micro = 2 x patch, so
#   that every release is even and newer releases compare greater (for minor versions below 50);
# - the maker's address: foaf:mbox takes a mailto: URI, not a bare address, which hosts would read
#   as a file inside the bundle;
# - the choice parameters' labels: a host sends and shows a parameter's plain value, the index of
#   the choice, but JUCE gives each label the normalised value, from 0 to 1;
# - the maker and the release: doap:maintainer and doap:release describe a doap:Project, and the
#   plug-in's class must stay lv2:Plugin, which hosts show as its category. They move to the
#   plug-in's project (lv2:project), where lilv, and so every host built on it, finds the maker.
#
# In manifest.ttl: each preset's state holds the number of its recipe under a key of JUCE's own,
# which nothing declares; it is declared and labelled here.
#
# In ui.ttl: ui:noUserResize is a feature, and one that this resizable window does not have, not
# extension data; opts:interface is extension data, which the UI lists as such, not a feature.
#
# Run as: cmake -DBUNDLE=<folder> -DVERSION=<major.minor.patch> -DEMAIL=<address> -P MendLv2Description.cmake

cmake_minimum_required(VERSION 3.22)

set(ttlFile "${BUNDLE}/dsp.ttl")
file(READ "${ttlFile}" ttl)

string(REPLACE "." ";" versionParts "${VERSION}")
list(GET versionParts 0 major)
list(GET versionParts 1 minor)
list(GET versionParts 2 patch)
math(EXPR lv2Minor "100 * ${major} + 2 * ${minor}")
math(EXPR lv2Micro "2 * ${patch}")
string(REGEX REPLACE "lv2:minorVersion [0-9]+" "lv2:minorVersion ${lv2Minor}" ttl "${ttl}")
string(REGEX REPLACE "lv2:microVersion [0-9]+" "lv2:microVersion ${lv2Micro}" ttl "${ttl}")

string(REPLACE "foaf:mbox <${EMAIL}>" "foaf:mbox <mailto:${EMAIL}>" ttl "${ttl}")

# Each parameter's scale points are written in the order of its choices: number them 0, 1, 2...
set(mended "")
while(TRUE)
    string(REGEX MATCH "lv2:scalePoint|rdf:value [-+0-9.e]+" token "${ttl}")

    if(token STREQUAL "")
        break()
    endif()

    string(FIND "${ttl}" "${token}" start)
    string(LENGTH "${token}" tokenLength)
    string(SUBSTRING "${ttl}" 0 ${start} before)
    math(EXPR end "${start} + ${tokenLength}")
    string(SUBSTRING "${ttl}" ${end} -1 ttl)

    if(token STREQUAL "lv2:scalePoint")
        set(choice 0)
        string(APPEND mended "${before}${token}")
    else()
        string(APPEND mended "${before}rdf:value ${choice}")
        math(EXPR choice "${choice} + 1")
    endif()
endwhile()

set(ttl "${mended}${ttl}")

string(REGEX MATCH "\tdoap:maintainer \\[[^]]*\\] ;\n\tdoap:release \\[[^]]*\\] ;\n" makerAndRelease "${ttl}")

if(makerAndRelease)
    string(REGEX MATCH "doap:name \"[^\"]*\"" name "${ttl}")
    string(REPLACE "${makerAndRelease}" "\tlv2:project plug:project ;\n" ttl "${ttl}")
    string(REGEX REPLACE " ;\n$" " .\n" makerAndRelease "${makerAndRelease}")
    string(APPEND ttl "\nplug:project\n\ta doap:Project ;\n\t${name} ;\n${makerAndRelease}")
endif()

file(WRITE "${ttlFile}" "${ttl}")

set(manifestFile "${BUNDLE}/manifest.ttl")
file(READ "${manifestFile}" manifest)

string(REGEX MATCH "<[^>]+:Program>" programKey "${manifest}")
string(FIND "${manifest}" "rdf:Property" declared)

if(programKey AND declared EQUAL -1)
    file(APPEND "${manifestFile}" "
@prefix atom: <http://lv2plug.in/ns/ext/atom#> .
@prefix rdf:  <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .

${programKey}
\ta rdf:Property ;
\trdfs:label \"recipe\" ;
\trdfs:comment \"The number of the factory recipe that a preset applies, counted from 0.\" ;
\trdfs:range atom:Int .
")
endif()

set(uiFile "${BUNDLE}/ui.ttl")

if(EXISTS "${uiFile}")
    file(READ "${uiFile}" ui)
    string(REGEX REPLACE "(lv2:extensionData[^;]*)ui:noUserResize ,[\t\n ]*" "\\1" ui "${ui}")
    string(REGEX REPLACE "(lv2:optionalFeature[^;]*)opts:interface ,[\t\n ]*" "\\1" ui "${ui}")
    file(WRITE "${uiFile}" "${ui}")
endif()
