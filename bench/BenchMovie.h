#pragma once

#include "movie/MMovie.h"

#include <memory>
#include <string>

// The movie at `path` played by the engine, or null after a line on stderr; `fps` gets the
// probe's frame rate.
std::unique_ptr<MMovie> openBenchMovie(const std::string& path, float& fps);
