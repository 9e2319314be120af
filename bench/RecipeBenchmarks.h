#pragma once

/** Registers one benchmark per factory recipe, named after it. */
void registerRecipeBenchmarks();
