// The layer's object plumbing in process: the class table's class object,
// the creation order of the wrappers, the COM map, aggregation and the
// module's lock count.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CountingOuter.h"
#include "Probe.h"
#include "TestModule.h"
#include "atl/ComPtr.h"

namespace {

using Events = std::vector<std::string>;

// This is the lock count of the program's module, the module that objects created through
// TestModule lock.
LONG Locks() { return TestModule().GetLockCount(); }

// Uses EXPECT rather than ASSERT because gtest's ASSERT needs a void function; a failure returns
// an empty ComPtr.
ComPtr<IClassFactory> ProbeFactory() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(TestModule().GetClassObject(CLSID_Probe, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  return factory;
}

class LayerObjects : public testing::Test {
 protected:
  // The reset comes after the class object exists, so each test starts from CProbe's reset state.
  void SetUp() override {
    factory = ProbeFactory();
    CProbe::Reset();
  }
  ComPtr<IClassFactory> factory;
};

// The expected trace shows the constructor running before the module lock. FinishConstruction runs
// inside a construction reference that drops back to 0 before the COM map hands out the caller's
// reference.
TEST_F(LayerObjects, CreationAndDestructionRunInOrder) {
  ComPtr<IProbeSecond> second;
  ASSERT_EQ(factory->CreateInstance(nullptr, __uuidof(IProbeSecond), second.ReceiveVoid()), S_OK);
  EXPECT_EQ(second->Second(), 2);
  EXPECT_EQ(CProbe::events, (Events{"constructor lock+0", "ConstructionAddRef count=1 lock+1",
                                    "FinishConstruction lock+1", "ConstructionRelease count=0 lock+1",
                                    "QueryComMap lock+1"}));
  CProbe::events.clear();
  // Detach keeps ComPtr from releasing a second time; a result of 0 shows that the query's
  // reference was the only one.
  EXPECT_EQ(second.Detach()->Release(), 0u);
  EXPECT_EQ(CProbe::events, (Events{"FinishRelease lock+1", "destructor lock+0"}));
}

// Anything but S_OK from FinishConstruction or from the last QueryInterface
// deletes the new object at once, its module lock given back.
TEST_F(LayerObjects, AFailedConstructionOrInterfaceDeletesTheObject) {
  struct Case {
    HRESULT construction;
    IID iid;
    HRESULT expected;
  };
  // A failing FinishConstruction passes its own code through, and an interface missing from the
  // map gives E_NOINTERFACE.
  for (const Case &c : {Case{E_OUTOFMEMORY, __uuidof(IProbeFirst), E_OUTOFMEMORY},
                        Case{S_OK, IID_IDispatch, E_NOINTERFACE}}) {
    CProbe::Reset();
    CProbe::constructionResult = c.construction;
    // A non-null sentinel lets the test see that a failure writes null to the out-pointer.
    void *result = reinterpret_cast<void *>(1);
    EXPECT_EQ(factory->CreateInstance(nullptr, c.iid, &result), c.expected);
    EXPECT_EQ(result, nullptr);
    ASSERT_FALSE(CProbe::events.empty());
    EXPECT_EQ(CProbe::events.back(), "destructor lock+0");
    // The lock the object took is given back even though creation failed.
    EXPECT_EQ(Locks(), CProbe::lockBase);
  }
}

TEST_F(LayerObjects, TheComMapAnswersItsInterfacesOnly) {
  ComPtr<IUnknown> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.ReceiveVoid()), S_OK);
  ComPtr<IProbeFirst> first;
  ComPtr<IProbeSecond> second;
  ASSERT_EQ(first.QueryFrom(object), S_OK);
  ASSERT_EQ(second.QueryFrom(object), S_OK);
  EXPECT_EQ(static_cast<IUnknown *>(first.Get()), object.Get()) << "the first entry is the identity";
  // The second interface sits at a different address from the identity, yet querying it for
  // IUnknown returns the identity.
  EXPECT_NE(static_cast<void *>(second.Get()), static_cast<void *>(first.Get()));
  ComPtr<IUnknown> again;
  ASSERT_EQ(again.QueryFrom(second), S_OK);
  EXPECT_EQ(again.Get(), object.Get());

  void *result = reinterpret_cast<void *>(1);
  EXPECT_EQ(object->QueryInterface(IID_IDispatch, &result), E_NOINTERFACE);
  EXPECT_EQ(result, nullptr);
  // A null out-pointer is refused with E_POINTER.
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(LayerObjects, AggregatedObjectCountsOnItsOuter) {
  CountingOuter outer;
  void *result = reinterpret_cast<void *>(1);
  // Aggregation asking for anything but IID_IUnknown is refused before any object is constructed.
  EXPECT_EQ(factory->CreateInstance(&outer, __uuidof(IProbeFirst), &result), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(CProbe::events.empty()) << "nothing made";

  IUnknown *inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void **>(&inner)), S_OK);
  // CountingOuter starts at 1, so the count is unchanged by creation.
  EXPECT_EQ(outer.references, 1) << "the inner object holds no reference on its outer";
  EXPECT_EQ(Locks(), CProbe::lockBase + 1);

  IProbeSecond *second = nullptr;
  ASSERT_EQ(inner->QueryInterface(__uuidof(IProbeSecond), reinterpret_cast<void **>(&second)), S_OK);
  EXPECT_EQ(outer.references, 2) << "an interface of the inner object counts on the outer";
  IUnknown *identity = nullptr;
  ASSERT_EQ(second->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity)), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown *>(&outer)) << "QueryInterface on an interface goes to the outer";
  // Only the identity query reached the outer; the query on inner for IProbeSecond did not.
  EXPECT_EQ(outer.queries, 1);
  identity->Release();
  second->Release();
  EXPECT_EQ(outer.references, 1);

  IUnknown *innerAgain = nullptr;
  ASSERT_EQ(inner->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&innerAgain)), S_OK);
  EXPECT_EQ(innerAgain, inner) << "the inner IUnknown answers for itself";
  innerAgain->Release();
  CProbe::events.clear();
  // Releasing the inner IUnknown is what destroys the aggregated object and gives back its lock.
  EXPECT_EQ(inner->Release(), 0u);
  EXPECT_EQ(CProbe::events, (Events{"FinishRelease lock+1", "destructor lock+0"}));
  EXPECT_EQ(Locks(), CProbe::lockBase);
}

// The module keeps one class object per class; references from outside and
// server locks keep the module locked, its own reference does not.
TEST(LayerClassObject, IsCachedAndLocksTheModuleWhileHeldFromOutside) {
  // held is the lock count while one outside reference to the cached class object exists.
  ComPtr<IClassFactory> first = ProbeFactory();
  LONG held = Locks();
  ComPtr<IClassFactory> second = ProbeFactory();
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(Locks(), held) << "two outside references, one lock";
  second.Reset();
  first.Reset();
  EXPECT_EQ(Locks(), held - 1);

  ComPtr<IClassFactory> factory = ProbeFactory();
  // LockServer(TRUE) keeps the module locked after the last outside reference goes, and
  // LockServer(FALSE) on a fresh reference removes that lock: held, then held - 1 again.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Reset();
  EXPECT_EQ(Locks(), held);
  factory = ProbeFactory();
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory.Reset();
  EXPECT_EQ(Locks(), held - 1);
}

TEST(LayerClassObject, RequestsItCannotServe) {
  void *result = reinterpret_cast<void *>(1);
  // IID_IDispatch serves here as a CLSID the table does not hold.
  EXPECT_EQ(TestModule().GetClassObject(IID_IDispatch, IID_IClassFactory, &result), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(TestModule().GetClassObject(CLSID_Probe, IID_IClassFactory, nullptr), E_POINTER);
  result = reinterpret_cast<void *>(1);
  EXPECT_EQ(TestModule().GetClassObject(CLSID_Probe, IID_IDispatch, &result), E_NOINTERFACE);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(ProbeFactory()->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

// Any thread may ask for the class object: one is made, and the lock count
// ends where it began.
struct AskingThread {
  HANDLE start;
  IUnknown *seen;
};

// Each round releases the previous object before asking again, so a thread holds at most one
// reference; the last one stays for the test to compare and release.
DWORD WINAPI AskRepeatedly(void *raw) {
  AskingThread *thread = static_cast<AskingThread *>(raw);
  WaitForSingleObject(thread->start, INFINITE);
  IUnknown *object = nullptr;
  for (int round = 0; round < 200; ++round) {
    if (object) object->Release();
    TestModule().GetClassObject(CLSID_Probe, IID_IUnknown, reinterpret_cast<void **>(&object));
  }
  thread->seen = object;
  return 0;
}

TEST(LayerClassObject, ThreadsAskingAtOnceShareOneObject) {
  // A manual-reset event lets one SetEvent release all four threads together.
  HANDLE start = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  LONG before = Locks();
  AskingThread asking[4];
  HANDLE threads[4];
  for (int i = 0; i < 4; ++i) {
    asking[i] = {start, nullptr};
    threads[i] = CreateThread(nullptr, 0, AskRepeatedly, &asking[i], 0, nullptr);
  }
  SetEvent(start);
  // With bWaitAll TRUE, WAIT_OBJECT_0 means every thread has ended.
  ASSERT_EQ(WaitForMultipleObjects(4, threads, TRUE, 60000), WAIT_OBJECT_0) << "the threads did not end";
  for (HANDLE thread : threads) CloseHandle(thread);
  CloseHandle(start);
  for (const AskingThread &thread : asking) {
    ASSERT_NE(thread.seen, nullptr);
    EXPECT_EQ(thread.seen, asking[0].seen);
  }
  // Releasing the four kept references must bring the lock count back to where it began.
  for (const AskingThread &thread : asking) thread.seen->Release();
  EXPECT_EQ(Locks(), before);
}

void WINAPI FirstTermFunction(void *) { CProbe::events.push_back("term 1"); }
void WINAPI SecondTermFunction(void *) { CProbe::events.push_back("term 2"); }

// The expected trace shows Term releasing class objects before running the term functions, which
// run in reverse order of adding.
TEST(LayerModule, TermReleasesClassObjectsThenRunsTermFunctionsOnce) {
  ClassTableEntry table[] = {ClassTableEntry::For<CProbe>(), ClassTableEntry::End()};
  CProbe::Reset();
  {
    CComModule module;  // not the program's module: the objects lock that one
    ASSERT_EQ(module.Init(table, GetModuleHandleW(nullptr)), S_OK);
    ComPtr<IUnknown> classObject;
    ASSERT_EQ(module.GetClassObject(CLSID_Probe, IID_IUnknown, classObject.ReceiveVoid()), S_OK);
    classObject.Reset();
    module.AddTermFunc(FirstTermFunction, nullptr);
    module.AddTermFunc(SecondTermFunction, nullptr);
    module.Term();
    // Term releases the cached class object and clears the table entry.
    EXPECT_EQ(table[0].classObject, nullptr);
    EXPECT_EQ(CProbe::events, (Events{"ObjectMain true", "ObjectMain false", "term 2", "term 1"}));
    EXPECT_EQ(module.GetLockCount(), 0);
  }  // the destructor ends the module a second time, without effect
  EXPECT_EQ(CProbe::events.size(), 4u);
}

// A second class for a table of two: only its hooks matter (its creators
// are CProbe's).
const CLSID CLSID_SecondProbe = {0x3C1E7A52, 0x95B4, 0x4D0F, {0x8E, 0x61, 0x0B, 0x7D, 0x2A, 0x44, 0x91, 0xC3}};

// Its static result decides what its registration hook returns, so a test can make registration
// fail at the first table entry.
struct SecondProbe {
  using ClassFactoryCreator = CProbe::ClassFactoryCreator;
  using InstanceCreator = CProbe::InstanceCreator;
  static HRESULT result;  // what its registration hook answers
  static constexpr const CLSID *ClassId() { return &CLSID_SecondProbe; }
  static HRESULT WINAPI UpdateRegistryFromScript(BOOL registering) {
    CProbe::events.push_back(registering ? "register second" : "unregister second");
    return result;
  }
  static void WINAPI ObjectMain(bool starting) {
    CProbe::events.push_back(starting ? "ObjectMain second true" : "ObjectMain second false");
  }
};
HRESULT SecondProbe::result = S_OK;

TEST(LayerModule, EveryHookRunsInTableOrderAndRegistrationStopsAtTheFirstFailure) {
  ClassTableEntry table[] = {ClassTableEntry::For<SecondProbe>(), ClassTableEntry::For<CProbe>(),
                             ClassTableEntry::End()};
  CProbe::Reset();
  SecondProbe::result = S_OK;
  CComModule module;  // not the program's module: the objects lock that one
  ASSERT_EQ(module.Init(table, GetModuleHandleW(nullptr)), S_OK);
  EXPECT_EQ(module.RegisterServer(), S_OK);
  EXPECT_EQ(module.UnregisterServer(), S_OK);
  // Init runs ObjectMain for every entry in table order, and RegisterServer and UnregisterServer
  // each visit both entries in that same order.
  EXPECT_EQ(CProbe::events, (Events{"ObjectMain second true", "ObjectMain true", "register second", "register",
                                    "unregister second", "unregister"}));

  CProbe::Reset();
  SecondProbe::result = E_ACCESSDENIED;
  EXPECT_EQ(module.RegisterServer(), E_ACCESSDENIED);
  EXPECT_EQ(module.UnregisterServer(), E_ACCESSDENIED);
  // The first entry's failure ends both passes, so CProbe's hooks never run.
  EXPECT_EQ(CProbe::events, (Events{"register second", "unregister second"})) << "the second entry never asked";
  EXPECT_EQ(module.RegisterServer(TRUE), E_NOTIMPL) << "no type library to register";

  CProbe::Reset();
  module.Term();
  // Term calls ObjectMain(false) in table order as well.
  EXPECT_EQ(CProbe::events, (Events{"ObjectMain second false", "ObjectMain false"}));
}

}  // namespace
