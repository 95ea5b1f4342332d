#pragma once

#include <QStringView>

// The number at the start of `text` after any spaces ("22.4 kn" gives 22.4); 0 when there is
// none. Independent of the locale.
double leadingNumber(QStringView text);
