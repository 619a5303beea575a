// Whether a page's address lies on the lyrics site's host.
#pragma once

#include <cstddef>

// True when address (length UTF-16 units, as the browser reports it) is an
// http or https address whose host is host, compared without regard to case.
// When host names a port as well ("host:port"), the port must match too;
// otherwise any port does. Whatever the address carries before an "@" (user
// information) is not its host. Allocates nothing.
bool IsAddressOnHost(const wchar_t *address, size_t length, const char *host);
