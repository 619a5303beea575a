#pragma once

// Host name of the lyrics site; a build setting (differs between the shipped
// plugin and its test twin).
const char *SiteHost();
