#pragma once

#include <string>
#include <vector>

// A JSON array of the values with the given number of decimals.
std::string jsonNumbers(const std::vector<double>& values, int decimals = 2);
