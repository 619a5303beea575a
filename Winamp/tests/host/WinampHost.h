// A stand-in for the media player and its media library, for tests that load
// the real plugin DLL into the test process.
//
// The host owns three windows on the thread that constructs it: the player's
// main window (answers WM_USER queries from a script), the media library's
// window (answers and records message 0x1400) and a parent for the view. It
// hands out host functions 1 to 3 on request, each recording its calls.
//
// Everything the host knows of the protocol is declared in HostProtocol.h,
// not taken from the plugin's headers.
//
// One Host per process at a time (the host functions are plain functions).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "HostProtocol.h"

namespace winamp_host {

// The record the plugin's export returns: eight 32-bit fields.
struct PluginRecordLayout {
  int32_t version;
  const char *description;
  int(__cdecl *init)();
  void(__cdecl *quit)();
  INT_PTR(__cdecl *messageProc)(int message, INT_PTR param1, INT_PTR param2, INT_PTR param3);
  HWND playerWindow;
  HWND libraryWindow;
  HINSTANCE moduleInstance;
};

using winamp_protocol::kLibraryMessage;

// One message the host received, or one call of a host function.
struct HostCall {
  enum Target { Library, Player, HostFunction };
  Target target;
  unsigned sequence;  // one counter across all targets: gives the order
  // Library: 0x1400 (or whatever arrived). Player: the window message
  // (WM_USER, or a test's own message). HostFunction: the view dialog's
  // message for function 2, else 0.
  UINT message;
  WPARAM wParam;
  LPARAM lParam;  // library sub-id / player query id
  int function;   // HostFunction: 1, 2 or 3
  HWND window;    // HostFunction: the window argument (functions 2 and 3)
  int intArgument;  // HostFunction: function 1's index, function 3's count
  // Copy of the record that wParam points to, for the ids that carry one
  // (library 0x140: 24 bytes, 0x126: 28, 0x1400: 12; player 290: 16), and
  // for function 3 the entries of its table.
  std::vector<unsigned char> record;
  // Texts the record points to (0x126: the title; 290: the file, the item).
  std::vector<std::string> texts;
  DWORD thread;           // thread that handled the message or ran the function
  bool fromOtherThread;   // InSendMessage(): sent by a thread other than `thread`
  LRESULT result;         // what the host answered

  // Little-endian 32-bit field of `record` (0-based field index).
  int32_t Field(size_t index) const;
};

// What the player answers.
struct PlayerScript {
  std::string version = "5.9.2";          // query 1 (pointer to this text)
  int playState = 0;                       // query 104
  int listPosition = 0;                    // query 125
  std::vector<std::string> playlist;       // query 211: entry by index; 0 when out of range
  // query 290: metadata[file][item]; answer 1 and write the value when found, else 0
  std::map<std::string, std::map<std::string, std::string>> metadata;
  LRESULT metadataAnswerOverride = -1;     // >= 0: answer this instead (nothing written)
  int lengthSeconds = 0;                   // query 105 with wParam 1
  // Any other WM_USER id, or a test's own message (key: the message number
  // for messages other than WM_USER, offset by 0x10000 to keep them apart).
  std::map<LPARAM, LRESULT> otherAnswers;

  // One playing entry at position 0.
  void SetTrack(const std::string &file, const std::string &title, const std::string &artist, int seconds);
  static LPARAM OwnMessageKey(UINT message) { return 0x10000 + message; }
};

// An IDispatch of the host's own that counts its references (the player's
// scripting object, answered to query 3020). Its default member answers
// 0x3020, and every call is recorded with the thread it ran on.
class CountingDispatch : public IDispatch {
 public:
  static constexpr LONG kValue = 0x3020;
  LONG References() const { return references.load(); }
  std::vector<DWORD> InvokeThreads() const;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                   UINT *) override;

 private:
  std::atomic<LONG> references{1};  // the host's own; never reaches 0
  mutable std::mutex mutex;
  std::vector<DWORD> invokeThreads;
};

// Like the player's, the host's thread is a single-threaded OLE apartment.
class Host {
 public:
  Host();
  ~Host();  // closes open views, quits if needed and unloads when it is safe
  Host(const Host &) = delete;
  Host &operator=(const Host &) = delete;

  // ---- switches; set before Init ----
  bool answerFunctionRequests = true;     // false: every 0x600 request answers 0
  bool supplyFunction[3] = {true, true, true};  // per host function 1..3
  int imageIndex = 7;                     // answer to 0x140
  INT_PTR itemIdToAssign = 0x5A17;        // written into the 0x126 record
  PlayerScript player;
  CountingDispatch scripting;
  bool answerScriptingObject = true;      // false: query 3020 answers 0
  // Host function 1 and 2's answers (called on whichever thread calls them).
  std::function<COLORREF(int)> colourOf = [](int index) { return RGB(0x10 + index, 0x20, 0x30); };
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> preHandler = [](HWND, UINT, WPARAM, LPARAM) {
    return INT_PTR(0);
  };
  // Called on the host thread while a message is being handled, after it was
  // recorded and before it is answered (order probes: TLS, window procedure).
  std::function<void(const HostCall &)> onLibraryMessage;
  std::function<void(const HostCall &)> onPlayerMessage;

  // ---- plugin lifecycle ----
  // LoadLibrary and the export; the default path is the test build's plugin.
  bool Load(const std::wstring &dllPath = DefaultPluginPath());
  HMODULE Module() const { return module; }
  PluginRecordLayout *Record() const { return record; }
  // Fills the record's three handles and calls init on this thread.
  int Init();
  void Quit();
  bool Unload();  // FreeLibrary
  INT_PTR SendPluginMessage(int message, INT_PTR param1 = 0, INT_PTR param2 = 0, INT_PTR param3 = 0);
  // 0x100 with the item id the host assigned and the view parent; sized to
  // the parent and shown unless show is false. Returns the view, or 0.
  HWND OpenView(bool show = true);
  // DestroyWindow of the view last opened by OpenView, or of the one given;
  // View() is then the newest view still open, or 0.
  void CloseView();
  void CloseView(HWND view);
  // The plugin's own threads (those whose start routine lies in its module:
  // the views' browser threads) seen running after each OpenView, and a wait,
  // pumping messages, until they have all ended.
  std::vector<DWORD> ViewThreads() const { return viewThreads; }
  std::vector<DWORD> PluginThreadIds() const;
  bool WaitForViewThreads(DWORD timeoutMs);
  HWND View() const { return view; }
  INT_PTR AssignedItemId() const { return assignedItemId; }

  // ---- windows ----
  HWND PlayerWindow() const { return playerWindow; }
  HWND LibraryWindow() const { return libraryWindow; }
  HWND ViewParent() const { return viewParent; }
  WNDPROC PlayerOwnProc() const;  // the player window's own procedure
  DWORD HostThread() const { return hostThread; }
  // Sends a message to the player's main window as the player would receive it.
  LRESULT SendToPlayer(UINT message, WPARAM wParam, LPARAM lParam, bool wide = true);

  // ---- observation ----
  std::vector<HostCall> Calls() const;
  std::vector<HostCall> Calls(HostCall::Target target) const;
  // Library messages with this sub-id / player queries with this id.
  std::vector<HostCall> LibraryCalls(LPARAM subId) const;
  std::vector<HostCall> PlayerQueries(LPARAM id) const;
  void ClearCalls();

  // Runs the host thread's message loop until predicate() holds or the time
  // runs out; sent messages of other threads are handled meanwhile.
  bool PumpUntil(const std::function<bool()> &predicate, DWORD timeoutMs);
  void PumpFor(DWORD milliseconds);

  // dist/ml_quillo.dll, as a Windows path.
  static std::wstring DefaultPluginPath();
  // Folder of the running test program, with a trailing backslash.
  static std::wstring ProgramFolder();
  static int ThreadCount();   // threads of this process
  static std::vector<DWORD> ThreadIds();

  // Internal: window procedures and host functions report here.
  LRESULT HandleLibrary(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandlePlayer(HWND, UINT, WPARAM, LPARAM);
  void RecordFunctionCall(HostCall call);
  static Host *Current();

 private:
  HostCall NewCall(HostCall::Target target, UINT message, WPARAM wParam, LPARAM lParam);
  void Store(const HostCall &call);

  mutable std::mutex mutex;
  std::vector<HostCall> calls;
  unsigned nextSequence = 0;

  DWORD hostThread;
  HWND playerWindow = nullptr;
  HWND libraryWindow = nullptr;
  HWND viewParent = nullptr;
  HWND view = nullptr;
  std::vector<HWND> views;
  bool oleInitialized = false;
  HMODULE module = nullptr;
  PluginRecordLayout *record = nullptr;
  bool initialised = false;
  INT_PTR assignedItemId = 0;
  std::vector<DWORD> viewThreads;
};

}  // namespace winamp_host
