#pragma once

// Volumes move in tenths (movie gain 0..4) and hundredths (system output 0..1); halves
// round away from zero so that a step up and a step down land on the same values.
double roundedToTenths(double value);
double roundedToHundredths(double value);
