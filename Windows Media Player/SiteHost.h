#pragma once

namespace pages {

// Host name of the lyrics site: a build setting, defined in a source that the
// build writes for each binary (the shipped plug-in and its test twin differ).
const char *SiteHost();

}  // namespace pages
