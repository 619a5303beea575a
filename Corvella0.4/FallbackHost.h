// Host of the page shown for a text that is no http address: FALLBACK_HOST,
// defined per program by a source the build generates.
#pragma once

const char *FallbackHost();
