#pragma once

#include <string>

// Makes the next read of `path` come from the disk, as a first open after boot would.
void dropFromPageCache(const std::string& path);
