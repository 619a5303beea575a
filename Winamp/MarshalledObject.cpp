/*
 * Holds the player's object as marshalled stream data with a single owner: Of fills it, Unmarshal
 * uses it up, and Discard, also run on move-assignment and destruction, gives back unused data
 * with its reference.
 */
#include "MarshalledObject.h"

MarshalledDispatch MarshalledDispatch::Of(IDispatch *object) {
  MarshalledDispatch marshalled;
  if (object && FAILED(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, object, &marshalled.stream)))
    marshalled.stream = nullptr;
  return marshalled;
}

MarshalledDispatch &MarshalledDispatch::operator=(MarshalledDispatch &&other) noexcept {
  if (this != &other) {
    Discard();
    stream = other.stream;
    other.stream = nullptr;
  }
  return *this;
}

ComPtr<IDispatch> MarshalledDispatch::Unmarshal() {
  ComPtr<IDispatch> object;
  IStream *taken = stream;
  stream = nullptr;
  // Releases the stream whatever its result.
  if (taken && FAILED(CoGetInterfaceAndReleaseStream(taken, IID_IDispatch, object.ReceiveVoid()))) object.Reset();
  return object;
}

void MarshalledDispatch::Discard() {
  if (!stream) return;
  LARGE_INTEGER start = {};
  // CoReleaseMarshalData reads the data from the stream's current position, so the stream is
  // rewound first.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  CoReleaseMarshalData(stream);
  stream->Release();
  stream = nullptr;
}
