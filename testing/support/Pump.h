// Running the calling thread's messages while a test waits for something.
#pragma once

#include <windows.h>

#include <functional>

namespace testing_support {

// Dispatches the thread's messages until done() holds or timeoutMs passed;
// returns done(). A WM_QUIT is put back for the caller and ends the wait.
bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs);
void PumpFor(DWORD milliseconds);

}  // namespace testing_support
