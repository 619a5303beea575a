// Identifiers of the DLL's resources.
#pragma once

#define IDR_REGISTRY_SCRIPT 101
#define IDS_FRIENDLY_NAME 102
#define IDS_DESCRIPTION 103
#define IDD_ABOUT 104
