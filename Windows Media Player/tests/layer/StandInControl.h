// A minimal OLE control for the control-host window's tests: it records the
// calls a container makes, activates in place the way controls do (asking
// the site for its window and context, then showing a child window of its
// own there), and keeps count of its objects and of the site references it
// holds. Its class object answers IClassFactory2, so licensed creation can be
// seen too. Everything runs on the test's thread.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <string>
#include <vector>

namespace standin {

// {8B1D5E10-5C1B-4F43-9E55-2A0B7C1D3E01}
extern const CLSID kClsid;
extern const wchar_t kClsidText[];

struct Options {
  DWORD miscStatus = 0;  // GetMiscStatus's answer
};

// CoRegisterClassObject for the test's thread while it lives.
class Registration {
 public:
  explicit Registration(const Options &options = Options());
  ~Registration();
  bool Ok() const { return cookie != 0; }

 private:
  DWORD cookie = 0;
};

std::vector<std::string> Log();
void ClearLog();
int LiveObjects();
int HeldSiteReferences();
HWND LastControlWindow();  // the window of the newest object, or null

}  // namespace standin
