#include "Image.h"

#include <wincodec.h>

#include "Scoped.h"

namespace forms {

namespace {

bool ResourceBytes(const wchar_t *type, const wchar_t *name, const BYTE *&data, DWORD &size) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC resource = FindResourceW(module, name, type);
  if (!resource) return false;
  HGLOBAL loaded = LoadResource(module, resource);
  data = loaded ? static_cast<const BYTE *>(LockResource(loaded)) : nullptr;
  size = SizeofResource(module, resource);
  return data && size;
}

}  // namespace

Image Image::FromResource(const wchar_t *type, const wchar_t *name) {
  Image image;
  const BYTE *data;
  DWORD size;
  if (!ResourceBytes(type, name, data, size)) return image;

  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, factory.ReceiveVoid())) ||
      FAILED(factory->CreateStream(stream.Receive())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE *>(data), size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              decoder.Receive())) ||
      FAILED(decoder->GetFrame(0, frame.Receive())) ||
      FAILED(factory->CreateFormatConverter(converter.Receive())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return image;
  }
  UINT width, height;
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return image;

  std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size() * 4),
                                   reinterpret_cast<BYTE *>(pixels.data())))) {
    return image;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels = std::move(pixels);
  return image;
}

}  // namespace forms
