// The loop's steps while the program has no address server and no placement
// beside iTunes yet: no address ever arrives, the forms stay where they are,
// and the program ends with the iTunes window.
#include "LoopSteps.h"

CRITICAL_SECTION cs;
std::atomic<int> flag{0};

void serverThread(void *) {}

void getInformation(Form1 &) {}

bool resizeProprieties(Form1 &f, CompactMode &cm, bool &, bool &, bool &, bool &, int, int,
                       bool &) {
  if (FindWindowW(nullptr, L"iTunes")) return false;
  cm.Close();
  f.Close();
  return true;
}

void verifyIfITunesInFront(Form1 &, CompactMode &) {}
