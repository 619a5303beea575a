#pragma once

// Host name of the lyrics site: a build setting, defined in a source that the
// build writes for each binary (cmake/TextSetting.cmake).
const char *SiteHost();
