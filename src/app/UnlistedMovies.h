#pragma once

#include <filesystem>

// How many movies of a folder its recording list leaves out: files with a movie extension
// whose names are not the camera's recording names. They play when opened by name.
int unlistedMovieCount(const std::filesystem::path& folder);
