// The program-wide side of the forms: visual styles, and dispatching the
// thread's waiting window messages.
#pragma once

#include <windows.h>

namespace forms {

// Sees each message before it is dispatched and may take it.
class MessageFilter {
 public:
  // True when the message was handled and must not be dispatched.
  virtual bool PreFilterMessage(MSG &message) = 0;

 protected:
  ~MessageFilter() = default;
};

namespace Application {

// Lets the system's visual styles draw the program's controls and the
// content of its browser controls.
void EnableVisualStyles();
// Whether they were turned on, for the content of browser controls too.
bool VisualStylesEnabled();


// Dispatches every window message waiting for the calling thread, offering
// each to the message filters first, and returns when none is left.
void DoEvents();

void AddMessageFilter(MessageFilter &filter);
void RemoveMessageFilter(MessageFilter &filter);

}  // namespace Application
}  // namespace forms
