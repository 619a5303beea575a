/*
 * Installs the fake browser's class factory through a BrowserClassOverride and resets the fake's
 * options, forced ready state and log, both on construction and on destruction, so each test
 * starts from the same state.
 */
#include "FakeBrowser.h"

#include "Pump.h"

FakeBrowser::FakeBrowser() {
  factory = fake_browser::ClassObject();
  // Without a factory no override is made, so Ready() stays false and the fixture's SetUp stops
  // the test.
  if (!factory) return;
  override_.reset(new BrowserClassOverride(factory));
  fake_browser::SetOptions(0);
  fake_browser::ForceReadyState(-1);
  fake_browser::ClearLog();
}

FakeBrowser::~FakeBrowser() {
  override_.reset();
  if (factory) factory->Release();
  fake_browser::SetOptions(0);
  fake_browser::ForceReadyState(-1);
  // The DLL stays loaded: threads of the fake may still be winding down.
}

bool FakeBrowser::WaitForLog(const std::string &text, int timeoutMs) const {
  return testing_support::PumpUntil([&] { return !fake_browser::LinesWith(text).empty(); }, timeoutMs);
}

std::vector<std::string> LinesStarting(const std::vector<std::string> &log, const std::string &prefix) {
  std::vector<std::string> found;
  for (const auto &line : log)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}
