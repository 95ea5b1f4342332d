/*
 * Builds the array text piece by piece: 1 and 2.5 with two decimals give [1.00,2.50], and no
 * values give [].
 */
#include "BenchJson.h"

#include <cstdio>

std::string jsonNumbers(const std::vector<double>& values, int decimals)
{
    std::string text = "[";
    for (const double value : values) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%.*f", text.size() > 1 ? "," : "", decimals, value);
        text += number;
    }
    return text + "]";
}
