/*
 * Hands out the site host name fixed at build time.
 */
#include "SiteHost.h"

#ifndef QUILLO_SITE_HOST
#error "QUILLO_SITE_HOST must be set by the build"
#endif

const char *SiteHost() { return QUILLO_SITE_HOST; }
