#pragma once

// Host name of the lyrics site; a build setting (differs between the shipped
// plugin and the in-process tests).
const char *SiteHost();
