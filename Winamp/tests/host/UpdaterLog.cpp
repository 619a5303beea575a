#include "UpdaterLog.h"

#include <sstream>

UpdaterLog::UpdaterLog() {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // The process id and tick count keep concurrent or repeated runs apart, giving a name such as
  // quillo-update-4120-98765.log in the temp folder.
  path = std::wstring(folder) + L"quillo-update-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount()) + L".log";
  DeleteFileW(path.c_str());
  // The variable is set on this process, so processes it starts afterwards inherit it; the
  // destructor removes it by passing null.
  SetEnvironmentVariableW(L"QUILLO_UPDATE_LOG", path.c_str());
}

UpdaterLog::~UpdaterLog() {
  SetEnvironmentVariableW(L"QUILLO_UPDATE_LOG", nullptr);
  DeleteFileW(path.c_str());
}

std::vector<std::map<std::string, std::string>> UpdaterLog::Entries() const {
  std::vector<std::map<std::string, std::string>> entries;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return entries;
  std::string content;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);

  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::map<std::string, std::string> entry;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) {
      size_t equals = field.find('=');
      // The field is split at its first '=' only, so argument1=a=b keeps the value a=b; fields
      // without '=' are dropped.
      if (equals != std::string::npos) entry[field.substr(0, equals)] = field.substr(equals + 1);
    }
    // A non-empty line without any key=value field still adds an empty map.
    entries.push_back(entry);
  }
  return entries;
}

PlantedUpdater::PlantedUpdater(const std::wstring &standInPath) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  folder = std::wstring(temp) + L"quillo-planted-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(GetTickCount());
  wchar_t current[MAX_PATH * 2];
  GetCurrentDirectoryW(MAX_PATH * 2, current);
  previousDirectory = current;
  // The steps stop at the first failure, leaving ready false; the current directory changes only
  // once every earlier step has succeeded.
  ready = CreateDirectoryW(folder.c_str(), nullptr) &&
          CreateDirectoryW((folder + L"\\Plugins").c_str(), nullptr) &&
          CopyFileW(standInPath.c_str(), ExecutablePath().c_str(), FALSE) &&
          SetCurrentDirectoryW(folder.c_str());
}

PlantedUpdater::~PlantedUpdater() {
  SetCurrentDirectoryW(previousDirectory.c_str());
  DeleteFileW(ExecutablePath().c_str());
  RemoveDirectoryW((folder + L"\\Plugins").c_str());
  RemoveDirectoryW(folder.c_str());
}

bool SamePath(const std::string &a, const std::wstring &b) {
  // Each byte of a becomes one wide character, and the two paths are then compared ordinally with
  // case ignored.
  return CompareStringOrdinal(std::wstring(a.begin(), a.end()).c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}
