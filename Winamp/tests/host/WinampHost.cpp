/*
 * Plays the part of the media player for a plugin DLL loaded into the test process: it creates a
 * player window, a library window and a view parent, loads the module, fills its exported record
 * and calls init, quit and the message procedure. Every message the plugin sends to the two
 * windows, and every call to one of the three host functions, becomes a HostCall stored under a
 * mutex with a rising sequence number, so tests can clear, filter and count them. Window
 * procedures and host functions are plain functions that reach the live Host through currentHost.
 * Answers come from PlayerScript fields and per-test hooks.
 */
#include "WinampHost.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstring>

#include "Pump.h"
#include "WinePath.h"

namespace winamp_host {

namespace {

using namespace winamp_protocol;

const wchar_t kPlayerClass[] = L"WinampHostPlayer";
const wchar_t kLibraryClass[] = L"WinampHostLibrary";
const wchar_t kViewParentClass[] = L"WinampHostViewParent";

// Set by the constructor and cleared at the end of the destructor; procedures and host functions
// that run while it is null fall back to default handling or answer 0. It is atomic so any thread
// can read it.
std::atomic<Host *> currentHost{nullptr};

// Copies a record the plugin passed by pointer, so it can still be checked after the plugin has
// reused or freed that memory; a null pointer gives an empty copy.
std::vector<unsigned char> CopyBytes(const void *address, size_t size) {
  if (!address) return {};
  const unsigned char *bytes = static_cast<const unsigned char *>(address);
  return std::vector<unsigned char>(bytes, bytes + size);
}

// Reads the 4-byte field at position index, at byte offset 4 * index, through memcpy, which needs
// no alignment.
uint32_t ReadField(const void *record, size_t index) {
  uint32_t value;
  std::memcpy(&value, static_cast<const unsigned char *>(record) + 4 * index, 4);
  return value;
}

// Record fields hold addresses as 32-bit values, which are widened back to a pointer here; a zero
// address gives an empty string and is not dereferenced.
std::string TextAt(uint32_t address) {
  const char *text = reinterpret_cast<const char *>(static_cast<uintptr_t>(address));
  return text ? std::string(text) : std::string();
}

// Both window classes hand their messages to the current Host, which records and answers them.
LRESULT CALLBACK PlayerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Host *host = Host::Current();
  if (host) return host->HandlePlayer(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK LibraryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Host *host = Host::Current();
  if (host) return host->HandleLibrary(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Host function 1: colour by index.
COLORREF __cdecl HostSkinColour(int index) {
  Host *host = Host::Current();
  if (!host) return 0;
  HostCall call{};
  call.target = HostCall::HostFunction;
  call.function = 1;
  call.intArgument = index;
  // Without a colourOf hook, every index is answered with 0.
  call.result = host->colourOf ? host->colourOf(index) : 0;
  host->RecordFunctionCall(call);
  return static_cast<COLORREF>(call.result);
}

// Host function 2: sees the view dialog's messages first.
INT_PTR __cdecl HostPreHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Host *host = Host::Current();
  if (!host) return 0;
  HostCall call{};
  call.target = HostCall::HostFunction;
  call.function = 2;
  call.window = window;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  // The hook's answer is what the caller gets back; without a hook the answer is 0.
  call.result = host->preHandler ? host->preHandler(window, message, wParam, lParam) : 0;
  host->RecordFunctionCall(call);
  return call.result;
}

// Host function 3: borders around the listed child windows.
void __cdecl HostDrawBorders(HWND window, int *table, int count) {
  Host *host = Host::Current();
  if (!host) return;
  HostCall call{};
  call.target = HostCall::HostFunction;
  call.function = 3;
  call.window = window;
  call.intArgument = count;
  // At most 64 entries of 4 bytes are copied, so a count of 100 records 256 bytes; the full count
  // stays in intArgument.
  if (table && count > 0) call.record = CopyBytes(table, 4 * static_cast<size_t>(std::min(count, 64)));
  host->RecordFunctionCall(call);
}

void RegisterClassOnce(const wchar_t *name, WNDPROC procedure) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);  // fails harmlessly when already registered
}

}  // namespace

int32_t HostCall::Field(size_t index) const {
  // Fields past the end of the copied record read as 0; for example, Field(5) on a 20-byte record
  // needs 24 bytes and gives 0.
  if (record.size() < 4 * (index + 1)) return 0;
  return static_cast<int32_t>(ReadField(record.data(), index));
}

void PlayerScript::SetTrack(const std::string &file, const std::string &title, const std::string &artist,
                            int seconds) {
  // Replaces the playlist with this one file at position 0 and sets play state 1; metadata already
  // stored for other files is kept.
  playlist = {file};
  listPosition = 0;
  metadata[file]["Title"] = title;
  metadata[file]["Artist"] = artist;
  lengthSeconds = seconds;
  playState = 1;
}

// ---- CountingDispatch ----

HRESULT STDMETHODCALLTYPE CountingDispatch::QueryInterface(REFIID iid, void **object) {
  // Only IUnknown and IDispatch are offered, and each successful query adds a reference.
  if (!object) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch *>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE CountingDispatch::AddRef() { return static_cast<ULONG>(++references); }
// Release only lowers the count and never deletes the object.
ULONG STDMETHODCALLTYPE CountingDispatch::Release() { return static_cast<ULONG>(--references); }
HRESULT STDMETHODCALLTYPE CountingDispatch::GetTypeInfoCount(UINT *count) {
  if (count) *count = 0;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE CountingDispatch::GetTypeInfo(UINT, LCID, ITypeInfo **info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT STDMETHODCALLTYPE CountingDispatch::GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) {
  return DISP_E_UNKNOWNNAME;
}
HRESULT STDMETHODCALLTYPE CountingDispatch::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *result,
                                                   EXCEPINFO *, UINT *) {
  {
    // The calling thread is logged before the id is checked, so rejected calls are counted too.
    std::lock_guard<std::mutex> lock(mutex);
    invokeThreads.push_back(GetCurrentThreadId());
  }
  if (id != DISPID_VALUE) return DISP_E_MEMBERNOTFOUND;
  if (result) {
    VariantInit(result);
    V_VT(result) = VT_I4;
    // Only DISPID_VALUE gets an answer, and it is always the integer kValue.
    V_I4(result) = kValue;
  }
  return S_OK;
}

std::vector<DWORD> CountingDispatch::InvokeThreads() const {
  std::lock_guard<std::mutex> lock(mutex);
  // Returns a copy taken under the lock, so callers can read it while other threads are still
  // invoking.
  return invokeThreads;
}

// ---- Host ----

Host *Host::Current() { return currentHost.load(); }

// currentHost is set before the windows are created, so messages sent during their creation
// already reach this Host.
Host::Host() : hostThread(GetCurrentThreadId()) {
  oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  currentHost.store(this);
  RegisterClassOnce(kPlayerClass, PlayerProc);
  RegisterClassOnce(kLibraryClass, LibraryProc);
  // The view parent needs no handling of its own, so its class uses the default procedure.
  RegisterClassOnce(kViewParentClass, DefWindowProcW);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  playerWindow = CreateWindowExW(0, kPlayerClass, L"Player", WS_OVERLAPPEDWINDOW, 0, 0, 300, 120, nullptr,
                                 nullptr, instance, nullptr);
  libraryWindow = CreateWindowExW(0, kLibraryClass, L"Library", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0,
                                  140, 800, 600, nullptr, nullptr, instance, nullptr);
  RECT client = {};
  GetClientRect(libraryWindow, &client);
  // The view parent fills the library window's client area as it is when this line runs.
  viewParent = CreateWindowExW(0, kViewParentClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               client.right, client.bottom, libraryWindow, nullptr, instance, nullptr);
}

Host::~Host() {
  // Iterates over a copy because CloseView erases entries from views.
  for (HWND open : std::vector<HWND>(views)) CloseView(open);
  if (initialised) Quit();
  // A browser thread that still runs keeps the module: its code must stay.
  if (module && WaitForViewThreads(10000)) Unload();
  DestroyWindow(viewParent);
  DestroyWindow(libraryWindow);
  DestroyWindow(playerWindow);
  // Cleared only after the windows are destroyed, so messages sent during their destruction still
  // reach this Host.
  currentHost.store(nullptr);
  if (oleInitialized) OleUninitialize();
}

WNDPROC Host::PlayerOwnProc() const { return PlayerProc; }

// InSendMessage is true when the message was sent from another thread, which lets tests tell
// cross-thread sends apart.
HostCall Host::NewCall(HostCall::Target target, UINT message, WPARAM wParam, LPARAM lParam) {
  HostCall call{};
  call.target = target;
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  call.thread = GetCurrentThreadId();
  call.fromOtherThread = InSendMessage() != FALSE;
  return call;
}

void Host::Store(const HostCall &call) {
  std::lock_guard<std::mutex> lock(mutex);
  calls.push_back(call);
  // ClearCalls does not reset nextSequence, so sequence numbers give a total order over every call
  // recorded by this Host.
  calls.back().sequence = nextSequence++;
}

void Host::RecordFunctionCall(HostCall call) {
  call.thread = GetCurrentThreadId();
  // Host functions are plain calls on the caller's thread, so they are never marked as coming from
  // another thread.
  call.fromOtherThread = false;
  Store(call);
}

LRESULT Host::HandleLibrary(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the library's own message id is recorded. The sub-request arrives in lParam and its
  // argument, often a record pointer, in wParam.
  if (message != kLibraryMessage) return DefWindowProcW(window, message, wParam, lParam);

  HostCall call = NewCall(HostCall::Library, message, wParam, lParam);
  void *record = reinterpret_cast<void *>(wParam);
  LRESULT result = 0;
  switch (lParam) {
    case kGetHostFunction:
      // wParam 1 to 3 selects the host function. Any other value, an empty supplyFunction slot, or
      // answerFunctionRequests being off gives 0.
      if (answerFunctionRequests && wParam >= 1 && wParam <= 3 && supplyFunction[wParam - 1]) {
        static const LRESULT functions[3] = {reinterpret_cast<LRESULT>(HostSkinColour),
                                             reinterpret_cast<LRESULT>(HostPreHandler),
                                             reinterpret_cast<LRESULT>(HostDrawBorders)};
        result = functions[wParam - 1];
      }
      break;
    case kAddTreeImage:
      call.record = CopyBytes(record, kTreeImageBytes);
      result = imageIndex;
      break;
    case kAddTreeItem:
      call.record = CopyBytes(record, kTreeItemBytes);
      if (record) {
        // Field index 3, at byte offset 12, holds the address of the item's text.
        call.texts.push_back(TextAt(ReadField(record, 3)));
        // The host writes the new item's id into field 2.
        uint32_t id = static_cast<uint32_t>(itemIdToAssign);
        std::memcpy(static_cast<unsigned char *>(record) + 4, &id, 4);
        // Kept so that OpenView and tests can address this item in later messages.
        assignedItemId = itemIdToAssign;
        result = 1;
      }
      break;
    case kSkinWindow:
      // The record is copied, and the request is answered with 0.
      call.record = CopyBytes(record, kSkinWindowBytes);
      break;
    default:
      break;
  }
  call.result = result;
  Store(call);
  // The hook runs after Store has released the lock, so it may itself read Calls().
  if (onLibraryMessage) onLibraryMessage(call);
  return result;
}

LRESULT Host::HandlePlayer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_USER and every message from WM_APP up are handled here; other messages go to the default
  // procedure. For example, WM_USER + 1 is below WM_APP and goes to DefWindowProcW.
  if (message != WM_USER && message < WM_APP) return DefWindowProcW(window, message, wParam, lParam);

  HostCall call = NewCall(HostCall::Player, message, wParam, lParam);
  LRESULT result = 0;
  if (message != WM_USER) {
    // Messages at WM_APP and above are answered from otherAnswers under the key that OwnMessageKey
    // derives from the message number.
    auto answer = player.otherAnswers.find(PlayerScript::OwnMessageKey(message));
    if (answer != player.otherAnswers.end()) result = answer->second;
  } else {
    switch (lParam) {
      case kQueryVersion:
        // Answers with the address of the script's own string, which stays valid only while
        // player.version is unchanged.
        result = reinterpret_cast<LRESULT>(player.version.c_str());
        break;
      case kQueryPlayState:
        result = player.playState;
        break;
      case kQueryLength:
        // A length is given only for wParam 1; any other mode is answered with 0.
        result = wParam == 1 ? player.lengthSeconds : 0;
        break;
      case kQueryListPosition:
        result = player.listPosition;
        break;
      case kQueryPlaylistFile:
        // Positions past the end of the playlist are answered with 0 rather than a string.
        if (wParam < player.playlist.size()) result = reinterpret_cast<LRESULT>(player.playlist[wParam].c_str());
        break;
      case kQueryMetadata: {
        void *info = reinterpret_cast<void *>(wParam);
        call.record = CopyBytes(info, kFileInfoBytes);
        if (!info) break;
        std::string file = TextAt(ReadField(info, 0));
        std::string item = TextAt(ReadField(info, 1));
        call.texts = {file, item};
        // A non-negative override answers without writing to the caller's buffer.
        if (player.metadataAnswerOverride >= 0) {
          result = player.metadataAnswerOverride;
          break;
        }
        char *buffer = reinterpret_cast<char *>(static_cast<uintptr_t>(ReadField(info, 2)));
        uint32_t size = ReadField(info, 3);
        auto entry = player.metadata.find(file);
        if (entry == player.metadata.end() || !buffer || size == 0) break;
        auto value = entry->second.find(item);
        if (value == entry->second.end()) break;
        // Copies at most size - 1 bytes and always adds a terminator. For example, the value Hello
        // with size 4 leaves Hel in the buffer and answers 1.
        size_t length = std::min<size_t>(value->second.size(), size - 1);
        std::memcpy(buffer, value->second.data(), length);
        buffer[length] = '\0';
        result = 1;
        break;
      }
      case kQueryScriptingObject:
        // Hands out the Host's own dispatch object without adding a reference.
        if (answerScriptingObject) result = reinterpret_cast<LRESULT>(static_cast<IDispatch *>(&scripting));
        break;
      default: {
        // Unscripted sub-ids are answered with 0 unless otherAnswers lists them, as the quit test
        // does for its notices.
        auto answer = player.otherAnswers.find(lParam);
        if (answer != player.otherAnswers.end()) result = answer->second;
        break;
      }
    }
  }
  call.result = result;
  Store(call);
  if (onPlayerMessage) onPlayerMessage(call);
  return result;
}

bool Host::Load(const std::wstring &dllPath) {
  // When the export is missing or returns null, the module stays loaded and Load returns false;
  // Unload still frees it.
  module = LoadLibraryW(dllPath.c_str());
  if (!module) return false;
  typedef PluginRecordLayout *(__cdecl * ExportFn)();
  ExportFn exported = reinterpret_cast<ExportFn>(
      reinterpret_cast<void *>(GetProcAddress(module, "winampGetMediaLibraryPlugin")));
  record = exported ? exported() : nullptr;
  return record != nullptr;
}

int Host::Init() {
  if (!record) return -1;
  // The windows and the module instance are written into the record before init is called.
  record->playerWindow = playerWindow;
  record->libraryWindow = libraryWindow;
  record->moduleInstance = module;
  // Set before init runs, so the destructor calls quit even when init returns non-zero.
  initialised = true;
  return record->init();
}

void Host::Quit() {
  if (!record || !initialised) return;
  // Cleared first, so a second Quit, or the destructor after an explicit Quit, does not call quit
  // again.
  initialised = false;
  record->quit();
}

bool Host::Unload() {
  if (!module) return false;
  // FreeLibrary drops one reference, and the module stays mapped while other references are held;
  // the quit test relies on this to find it after Unload.
  BOOL freed = FreeLibrary(module);
  // Cleared even when FreeLibrary fails, so the record pointer is not used again after this call.
  module = nullptr;
  record = nullptr;
  return freed != FALSE;
}

INT_PTR Host::SendPluginMessage(int message, INT_PTR param1, INT_PTR param2, INT_PTR param3) {
  // With no loaded record, every message is answered with 0.
  if (!record) return 0;
  return record->messageProc(message, param1, param2, param3);
}

HWND Host::OpenView(bool show) {
  ShowWindow(libraryWindow, SW_SHOWNOACTIVATE);
  view = reinterpret_cast<HWND>(
      SendPluginMessage(kCreateView, assignedItemId, reinterpret_cast<INT_PTR>(viewParent), 0));
  // Threads whose start address lies inside the module are remembered once each, so the destructor
  // can wait for them before unloading.
  for (DWORD id : PluginThreadIds())
    if (std::find(viewThreads.begin(), viewThreads.end(), id) == viewThreads.end()) viewThreads.push_back(id);
  if (view) views.push_back(view);
  if (view && show) {
    RECT client = {};
    GetClientRect(viewParent, &client);
    // A shown view is sized to the parent's client area, while a hidden one keeps the size the
    // plugin gave it.
    SetWindowPos(view, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(view, SW_SHOWNA);
    UpdateWindow(view);
  }
  return view;
}

void Host::CloseView() { CloseView(view); }

void Host::CloseView(HWND closing) {
  if (!closing) return;
  views.erase(std::remove(views.begin(), views.end(), closing), views.end());
  // Closing the current view makes the most recently opened remaining view current.
  if (closing == view) view = views.empty() ? nullptr : views.back();
  if (IsWindow(closing)) DestroyWindow(closing);
}

bool Host::WaitForViewThreads(DWORD timeoutMs) {
  std::vector<HANDLE> handles;
  for (DWORD id : viewThreads)
    if (HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, id)) handles.push_back(thread);
  // Messages are pumped while waiting, so a thread blocked on a message sent to this thread can
  // still finish.
  bool ended = PumpUntil(
      [&] {
        for (HANDLE thread : handles)
          if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) return false;
        return true;
      },
      timeoutMs);
  for (HANDLE thread : handles) CloseHandle(thread);
  // On timeout the list is kept, so a later wait covers the same threads again.
  if (ended) viewThreads.clear();
  return ended;
}

LRESULT Host::SendToPlayer(UINT message, WPARAM wParam, LPARAM lParam, bool wide) {
  // Choosing between SendMessageW and SendMessageA lets tests send through the player window in
  // either character set.
  return wide ? SendMessageW(playerWindow, message, wParam, lParam)
              : SendMessageA(playerWindow, message, wParam, lParam);
}

// Returns a copy taken under the lock; the filters below work on that copy.
std::vector<HostCall> Host::Calls() const {
  std::lock_guard<std::mutex> lock(mutex);
  return calls;
}

std::vector<HostCall> Host::Calls(HostCall::Target target) const {
  std::vector<HostCall> selected;
  for (const HostCall &call : Calls())
    if (call.target == target) selected.push_back(call);
  return selected;
}

std::vector<HostCall> Host::LibraryCalls(LPARAM subId) const {
  std::vector<HostCall> selected;
  for (const HostCall &call : Calls(HostCall::Library))
    if (call.lParam == subId) selected.push_back(call);
  return selected;
}

std::vector<HostCall> Host::PlayerQueries(LPARAM id) const {
  std::vector<HostCall> selected;
  for (const HostCall &call : Calls(HostCall::Player))
    if (call.message == WM_USER && call.lParam == id) selected.push_back(call);
  return selected;
}

void Host::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex);
  calls.clear();
}

bool Host::PumpUntil(const std::function<bool()> &predicate, DWORD timeoutMs) {
  return testing_support::PumpUntil(predicate, timeoutMs);
}

void Host::PumpFor(DWORD milliseconds) {
  // The predicate never holds, so this always pumps for the full time.
  PumpUntil([] { return false; }, milliseconds);
}

std::wstring Host::DefaultPluginPath() { return testing_support::WinePath(SHIPPED_PLUGIN_PATH); }

std::wstring Host::ProgramFolder() {
  wchar_t path[MAX_PATH * 4];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
  std::wstring folder(path, length);
  size_t slash = folder.find_last_of(L"\\/");
  // Keeps the trailing separator, so C:\t\host.exe gives C:\t\; a name with no separator gives an
  // empty string.
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

std::vector<DWORD> Host::ThreadIds() {
  std::vector<DWORD> ids;
  // The snapshot lists the threads of every process, so entries are filtered by owner.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  DWORD process = GetCurrentProcessId();
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == process) ids.push_back(entry.th32ThreadID);
  CloseHandle(snapshot);
  return ids;
}

int Host::ThreadCount() { return static_cast<int>(ThreadIds().size()); }

std::vector<DWORD> Host::PluginThreadIds() const {
  std::vector<DWORD> ids;
  if (!module) return ids;
  // The module's extent, from its own headers.
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(module);
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(reinterpret_cast<const char *>(module) + dos->e_lfanew);
  const uintptr_t begin = reinterpret_cast<uintptr_t>(module);
  const uintptr_t end = begin + nt->OptionalHeader.SizeOfImage;
  typedef LONG(WINAPI * QueryThread)(HANDLE, int, void *, ULONG, ULONG *);
  // NtQueryInformationThread is looked up at run time; without it, no thread is attributed to the
  // module.
  auto query = reinterpret_cast<QueryThread>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
  if (!query) return ids;
  const int kStartAddress = 9;  // ThreadQuerySetWin32StartAddress
  for (DWORD id : ThreadIds()) {
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
    if (!thread) continue;
    void *start = nullptr;
    // A thread counts when its start address lies in [begin, end). For example, with the module at
    // 0x10000000 and SizeOfImage 0x20000, a start at 0x10001A00 counts and one at 0x10020000 does
    // not.
    if (query(thread, kStartAddress, &start, sizeof start, nullptr) == 0 &&
        reinterpret_cast<uintptr_t>(start) >= begin && reinterpret_cast<uintptr_t>(start) < end)
      ids.push_back(id);
    CloseHandle(thread);
  }
  return ids;
}

}  // namespace winamp_host
