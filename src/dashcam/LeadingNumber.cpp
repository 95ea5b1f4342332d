/*
 * Parses with std::from_chars, which stops at the first character that does not fit; a number out
 * of range also gives 0.
 */
#include "dashcam/LeadingNumber.h"

#include <charconv>

double leadingNumber(QStringView text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0;
    const auto result = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    return result.ec == std::errc() ? value : 0;
}
