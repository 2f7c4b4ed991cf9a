/*
 * Serves the single text the build embeds, found by exact name. SdkBoot's file store asks here
 * before turning to its inner store.
 */
#include "boot/EmbeddedResources.h"

#include <cstddef>

namespace boot {

namespace generated {
// Written by EmbedResource.cmake from assets/config at build time.
extern const char kEmbeddedConfigName[];
extern const unsigned char kEmbeddedConfigData[];
extern const std::size_t kEmbeddedConfigSize;
}  // namespace generated

std::optional<std::string> EmbeddedResources::Find(const std::string& name) {
  if (name != generated::kEmbeddedConfigName) return std::nullopt;
  // The size is passed explicitly, so the data needs no terminating zero and a zero byte inside
  // would not cut it short.
  return std::string(reinterpret_cast<const char*>(generated::kEmbeddedConfigData),
                     generated::kEmbeddedConfigSize);
}

std::vector<std::string> EmbeddedResources::Names() { return {generated::kEmbeddedConfigName}; }

}  // namespace boot
