// The image handle table: loading, releasing and sizes.
#include <xxhash.h>

#include <algorithm>
#include <new>

#include "platform/decoders.h"
#include "platform/file_read.h"
#include "platform/out_of_memory.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

using namespace platform;
using namespace platform::detail;

namespace {

bool DecodeBytes(const std::vector<std::uint8_t>& data, Pixels& pixels, std::string& error) {
  static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data.size() >= 8 && std::equal(pngSignature, pngSignature + 8, data.begin()))
    return DecodePng(data.data(), data.size(), pixels, error);
  if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return DecodeJpeg(data.data(), data.size(), pixels, error);
  error = data.empty() ? "the file is empty" : "neither PNG nor JPEG";
  return false;
}

// 64-bit XXH3 of the file's bytes: a reload hashes every image file, so the
// hash must run at memory speed rather than a byte at a time.
std::uint64_t Hash(const std::vector<std::uint8_t>& data) {
  return XXH3_64bits(data.data(), data.size());
}

// The file's pixels, or null with the reason. The end screens reload every
// image: a file whose size and hash are those it was decoded from gives the
// same pixels again without being decoded.
std::shared_ptr<const Pixels> DecodeImage(const char* path, std::string& error) {
  std::vector<std::uint8_t> data;
  if (!ReadWholeFile(path, data, error)) return nullptr;
  const std::uint64_t hash = Hash(data);
  auto& decoded = S().decodedFiles;
  auto known = decoded.find(path);
  if (known != decoded.end() && known->second.size == data.size() && known->second.hash == hash)
    return known->second.pixels;
  auto pixels = std::make_shared<Pixels>();
  if (!DecodeBytes(data, *pixels, error)) {
    if (known != decoded.end()) decoded.erase(known);
    return nullptr;
  }
  decoded[path] = {data.size(), hash, pixels};
  return pixels;
}

// The image of the file added to the table; its handle, or -1 with the reason.
int AddImage(const char* path, std::string& error) {
  State& s = S();
  Image image;
  image.pixels = DecodeImage(path, error);
  if (!image.pixels) return -1;
  image.file = path;
  s.images.push_back(std::move(image));
  if (!PrepareTextures(s.images.back())) {
    FreeImageTextures(s.images.back());
    s.images.pop_back();
    error = OutOfMemory;
    return -1;
  }
  return s.firstImageHandle + static_cast<int>(s.images.size()) - 1;
}

}  // namespace

int LoadImageFile(const char* path) {
  int result = -1;
  if (!S().down) {
    std::string error;
    const char* reason = nullptr;
    // Memory that runs out anywhere in the load is this file's failure alone.
    try {
      result = AddImage(path, error);
      reason = error.c_str();
    } catch (const std::bad_alloc&) {
      result = -1;
      reason = OutOfMemory;
    }
    if (result < 0) Report("cannot load image", path ? path : "", reason);
  }
  if (Logging())
    Log("LoadImageFile", result, {T("path", path ? path : ""), T("file", result >= 0 ? path : "")});
  return result;
}

int DeleteAllImages(int unused) {
  State& s = S();
  int result = -1;
  if (!s.down) {
    FreeAllTextures();
    s.firstImageHandle += static_cast<int>(s.images.size());
    s.images.clear();
    result = 0;
  }
  if (Logging()) Log("DeleteAllImages", result, {I("unused", unused)});
  return result;
}

int QueryImageSize(int handle, int* width, int* height) {
  Image* image = FindImage(handle);
  int result = -1, w = -1, h = -1;
  if (image) {
    w = image->pixels->width;
    h = image->pixels->height;
    if (width) *width = w;
    if (height) *height = h;
    result = 0;
  }
  if (Logging())
    Log("QueryImageSize", result,
        {I("handle", handle), I("width", w), I("height", h), T("file", image ? image->file : "")});
  return result;
}

namespace platform {
int LiveImageCount() { return static_cast<int>(S().images.size()); }
std::size_t ImageCacheBytes() {
  std::size_t bytes = 0;
  for (const auto& [path, file] : S().decodedFiles)
    bytes += sizeof file + path.capacity() + file.pixels->rgba.capacity();
  return bytes;
}
std::string ImageFile(int handle) {
  Image* image = FindImage(handle);
  return image ? image->file : std::string();
}
}  // namespace platform
