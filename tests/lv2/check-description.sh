#!/usr/bin/env bash
# Checks the LV2 bundle's description against the LV2 schemas (lv2_validate,
# from the packages lv2-dev and sordi).
#
# One statement is let through: lv2:enumeration on the three choice parameters. LV2 gives a
# parameter scale points ("A scale point of a port or parameter", lv2core.ttl) but keeps
# lv2:portProperty to ports (its rdfs:domain is lv2:Port), so it has no other way to say that the
# scale points are every value. JUCE's LV2 hosting reads exactly this statement to offer the
# choices by name; hosts that do not look for it on parameters pass over it.
#
# Usage: check-description.sh BUNDLE
set -euo pipefail

bundle=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

cp "$bundle"/*.ttl "$copy"
sed -i '/^\tlv2:portProperty lv2:enumeration ;$/d' "$copy/dsp.ttl"

# lv2_validate passes its file names on unquoted, and the bundle's own name has a space.
cd "$copy"
lv2_validate *.ttl
