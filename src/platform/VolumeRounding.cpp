/*
 * Adds half a step away from zero, then truncates: 0.27 in tenths gives 0.32, 3.2 steps, 3 whole
 * steps, 0.3.
 */
#include "platform/VolumeRounding.h"

#include <cmath>

namespace {
double roundedToSteps(double value, double stepsPerUnit)
{
    const double half = 0.5 / stepsPerUnit;
    return std::trunc((value >= 0 ? value + half : value - half) * stepsPerUnit) / stepsPerUnit;
}
} // namespace

double roundedToTenths(double value)
{
    return roundedToSteps(value, 10);
}

double roundedToHundredths(double value)
{
    return roundedToSteps(value, 100);
}
