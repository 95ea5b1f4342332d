#pragma once

#include "movie/Error.h"

#include <filesystem>
#include <optional>
#include <string>

// The bytes of one file of a VobSub set: the file itself, or when it is missing, the member
// of the RAR archive beside it (same base name, ".rar") with its file name, else the first
// member with its extension. None with the error when neither can be read.
std::optional<std::string> readVobSubFile(const std::filesystem::path& path, Error& error);
