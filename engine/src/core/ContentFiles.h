// Content files on disk, for the reading, checking and formatting sources.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/JsonIn.h"

namespace engine::content {

/// A file below the content root (relative to it) that holds content: a .json file outside
/// "config/" and "shared/" whose path has no part starting with "_" or ".".
bool IsContentFile(const std::filesystem::path& relative);
/// The whole file. Throws ContentError when it cannot be read or is larger than a content file may be.
std::string ReadText(const std::string& file);
/// The file parsed for the loader. Throws ContentError with the line of a parse error.
JsonDocument ReadDocument(const std::string& file);

}  // namespace engine::content
