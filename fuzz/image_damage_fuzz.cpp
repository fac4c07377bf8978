// Image files as the data check reads them: any bytes looked at for damage, and decoded.
// fuzz-deps: orvane_platform
#include <cstddef>
#include <cstdint>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)platform::ImageDamage(data, size);
  platform::Image image;
  (void)platform::DecodeImage(data, size, image);
  return 0;
}
