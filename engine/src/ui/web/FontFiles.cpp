// Where the interface's fonts are on the web: the page packs DejaVu Sans and its bold face (from the
// build machine's fonts-dejavu-core) into the content it loads, under /fonts.
#include "engine/ui/Font.h"

namespace engine {

std::string Font::FindFontFile(const std::string& family) {
  const bool bold = family.find(":bold") != std::string::npos;
  return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
}

}  // namespace engine
