#pragma once

#include <QString>

// Whether two movie file names belong to one series (numbered parts of one recording or
// episode): equal names, an empty name, one name a prefix of the other, names that first
// differ at index 5 or later, or names whose first difference is a digit in both.
// Letter case is ignored throughout.
bool isSameSeries(const QString& a, const QString& b);
