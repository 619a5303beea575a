// A program that Wine cannot start: the DLL it imports is not beside it.
// The launcher's check (check-unstartable.sh) runs it as a test program.
extern "C" __declspec(dllimport) int QuilloAbsent();

int main() { return QuilloAbsent(); }
