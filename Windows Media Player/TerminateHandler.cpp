// The C++ library's default terminate handler prints the type of the
// exception, demangled; its demangler brings a formatted-print engine and the
// C runtime's locale functions (setlocale among them) into the DLL. Nothing
// thrown leaves this DLL's own code, so terminate has nothing to report
// here: it ends the process plainly, as a library built without the verbose
// handler does.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
