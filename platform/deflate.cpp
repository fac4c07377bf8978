/*
 * Compresses bytes with stb_image_write's zlib writer at level 8 and strips the zlib wrapper to
 * leave raw DEFLATE.
 */
#include "platform/deflate.h"

#include <climits>
#include <cstdlib>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

std::string Deflate(std::string_view bytes) {
  if (bytes.empty() || bytes.size() >= static_cast<std::size_t>(INT_MAX)) return {};
  int size = 0;
  // stb's writer makes a zlib stream: a 2-byte header, the DEFLATE data, an Adler-32.
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                                        static_cast<int>(bytes.size()), &size, 8);
  std::string out;
  // Drops the 2-byte header and the 4-byte Adler-32: a 20-byte stream yields 14 bytes from offset
  // 2, and a stream of 6 bytes or fewer yields empty.
  if (z && size > 6) out.assign(reinterpret_cast<const char*>(z) + 2, static_cast<std::size_t>(size) - 6);
  // The buffer stb allocated is freed whether or not it was used.
  std::free(z);
  return out;
}

}  // namespace platform
