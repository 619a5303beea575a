// The DLL of testing_wine_unstartable, built into a folder of its own where
// Wine never looks for it.
extern "C" __declspec(dllexport) int QuilloAbsent() { return 0; }
