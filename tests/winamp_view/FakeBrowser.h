// The fake browser control as the view tests see it: the DLL that the
// plugin's browser thread creates (it is registered under the browser's class
// id in the test prefix), loaded here by path so both share one instance.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fake_browser {

// Loads the DLL; false when it cannot be found.
bool Load();

void SetOptions(unsigned options);
void ForceReadyState(int state);
std::vector<std::string> Log();
void ClearLog();
bool WaitForLog(const char *text, int timeoutMs);
int LiveObjects();
int HeldSiteReferences();
std::vector<long long> NavigateTimes();

// Lines of the log that contain text, in order.
std::vector<std::string> LinesWith(const std::string &text);
// The addresses of every Navigate in the log, in order.
std::vector<std::string> NavigatedAddresses();

}  // namespace fake_browser
