/*
 * Keeps preferences in an INI file through QSettings and reads them back as typed values. Most
 * reads go through objectForKey, which finds the key's table entry, converts the stored value to
 * the entry's type and range, and falls back to the registered value when that fails. The typed
 * getters then convert that result once more, so a key can be read as another type than its own.
 * The codec binding is stored as a settings group with one line per codec id, and the A52 and
 * Perian flags bypass the key table altogether.
 */
#include "prefs/UserDefaults.h"

#include "prefs/PreferenceKey.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString kCodecBindingKey = QStringLiteral("DefaultCodecBinding");

// Takes the usual words in either case, or a number, where any value but zero is true: "Yes" and
// "2" give true, "0" gives false. Other text gives nothing, so that the caller can fall back
// instead of reading it as false.
std::optional<bool> parseBool(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("on"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("no") || text == QLatin1String("off"))
            return false;
        bool ok = false;
        const double number = text.toDouble(&ok);
        // NaN differs from 0.0 and would otherwise read as true.
        if (!ok || std::isnan(number))
            return std::nullopt;
        return number != 0.0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok)
        return number != 0.0;
    return std::nullopt;
}

std::optional<double> parseNumber(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    bool ok = false;
    double number = 0.0;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        const QString lower = text.toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("false"))
            return lower == QLatin1String("true") ? 1.0 : 0.0;
        number = text.toDouble(&ok);
    } else {
        number = value.toDouble(&ok);
    }
    // Infinity and NaN stop here, so the range check and saturatedInt get finite numbers from this
    // function.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Converting a double outside int's range is undefined in C++, so such numbers stop at the limits:
// 3e9 gives 2147483647. Fractions are cut toward zero, so -2.7 gives -2.
int saturatedInt(double number)
{
    const double truncated = std::trunc(number);
    if (truncated >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(truncated);
}

// QSettings hands an unquoted value with commas back as a list.
QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

QColor colorOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    // An invalid colour stands for "not a colour"; typedValue turns it into an empty QVariant, and
    // the factory value is read.
    if (value.typeId() != QMetaType::QString)
        return QColor();
    return QColor::fromString(value.toString().trimmed());
}

QDateTime dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return QDateTime();
    return QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
}

QVariant zeroOf(PreferenceKey::Type type)
{
    switch (type) {
    case PreferenceKey::Type::Bool: return false;
    case PreferenceKey::Type::Integer: return 0;
    case PreferenceKey::Type::Float: return 0.0;
    // An empty text is still a valid QVariant. The types below have no natural zero and give an
    // invalid one.
    case PreferenceKey::Type::Text: return QString();
    case PreferenceKey::Type::Date:
    case PreferenceKey::Type::Data:
    case PreferenceKey::Type::Color:
    case PreferenceKey::Type::Dictionary: return QVariant();
    }
    return QVariant();
}

// A stored number inside the key's range, or the nearer bound (or the factory value).
std::optional<double> rangedNumber(const PreferenceKey& entry, double number)
{
    // With a range of 0 to 100, a stored 150 gives 100, or nothing when outOfRangeReadsFactory is
    // set. Both bounds belong to the range.
    if (number >= entry.minimum && number <= entry.maximum)
        return number;
    if (entry.outOfRangeReadsFactory)
        return std::nullopt;
    return std::clamp(number, entry.minimum, entry.maximum);
}

// The stored value in the key's type, or nothing when the text cannot be taken as one.
QVariant typedValue(const PreferenceKey& entry, const QVariant& stored)
{
    switch (entry.type) {
    case PreferenceKey::Type::Bool: {
        const auto flag = parseBool(stored);
        return flag ? QVariant(*flag) : QVariant();
    }
    case PreferenceKey::Type::Integer:
    case PreferenceKey::Type::Float: {
        const auto number = parseNumber(stored);
        if (!number)
            return QVariant();
        // The fraction goes before the range check. With a minimum of 0, an integer stored as -0.5
        // becomes 0 and is in range, where the untruncated number would be out of it.
        const double whole = entry.type == PreferenceKey::Type::Integer ? std::trunc(*number) : *number;
        const auto ranged = rangedNumber(entry, whole);
        if (!ranged)
            return QVariant();
        if (entry.type == PreferenceKey::Type::Integer)
            return saturatedInt(*ranged);
        return *ranged;
    }
    case PreferenceKey::Type::Text:
        // A stored empty text is a value of its own and does not fall back to the factory text.
        return stored.isValid() ? QVariant(textOf(stored)) : QVariant();
    case PreferenceKey::Type::Date: {
        const QDateTime date = dateOf(stored);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case PreferenceKey::Type::Data:
        if (stored.typeId() == QMetaType::QByteArray)
            return stored;
        return stored.typeId() == QMetaType::QString ? QVariant(stored.toString().toUtf8()) : QVariant();
    case PreferenceKey::Type::Color: {
        const QColor color = colorOf(stored);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case PreferenceKey::Type::Dictionary:
        // Dictionaries live in a settings group that codecBinding reads, so a single stored value
        // cannot stand for one.
        return QVariant();
    }
    return QVariant();
}

std::optional<int> integerOf(const QVariant& value)
{
    const auto number = parseNumber(value);
    if (!number)
        return std::nullopt;
    return saturatedInt(*number);
}

} // namespace

// An empty path selects the platform's per-user INI location for dashview; any other path names
// the file itself.
UserDefaults::UserDefaults(const QString& iniPath)
    : mSettings(iniPath.isEmpty()
                    ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("dashview"), QStringLiteral("dashview"))
                    : std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::registerPelkarDefaults()
{
    // Nothing is written to the settings. The flag only lets registeredValue use the factory
    // values; until it is set, keys without a usable stored value read as the zero of their type.
    mRegistered = true;
}

QString UserDefaults::fileName() const
{
    return mSettings->fileName();
}

QVariant UserDefaults::storedValue(const QString& key) const
{
    return mSettings->value(key);
}

QVariant UserDefaults::registeredValue(const QString& key) const
{
    const PreferenceKey* entry = PreferenceKey::find(key);
    if (!entry)
        return QVariant();
    if (mRegistered) {
        const QVariant registered = entry->registeredValue();
        if (registered.isValid())
            return registered;
    }
    // Also reached after registration, when the entry has no factory value.
    return zeroOf(entry->type);
}

// An Integer key with factory value 3 that holds "abc" reads as 3, while the bad text stays in the
// file. Keys missing from the table are returned as stored, with no type or range check.
QVariant UserDefaults::objectForKey(const QString& key) const
{
    const PreferenceKey* entry = PreferenceKey::find(key);
    if (!entry)
        return storedValue(key);
    if (entry->type == PreferenceKey::Type::Dictionary)
        return codecBinding();
    const QVariant typed = typedValue(*entry, storedValue(key));
    return typed.isValid() ? typed : registeredValue(key);
}

bool UserDefaults::hasStoredValue(const QString& key) const
{
    // A dictionary is a group without a value of its own, so contains() does not see it and the
    // group names are searched too.
    return mSettings->contains(key) || mSettings->childGroups().contains(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    return parseBool(objectForKey(key)).value_or(false);
}

int UserDefaults::integerForKey(const QString& key) const
{
    const auto number = parseNumber(objectForKey(key));
    return number ? saturatedInt(*number) : 0;
}

double UserDefaults::floatForKey(const QString& key) const
{
    return parseNumber(objectForKey(key)).value_or(0.0);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    // Colours and dates are given in the text forms that setColor and setDate write, so the result
    // can be parsed back.
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>().name(QColor::HexArgb);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODateWithMs);
    return textOf(value);
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (value.typeId() == QMetaType::QString)
        return value.toString().toUtf8();
    return QByteArray();
}

QDateTime UserDefaults::dateForKey(const QString& key) const
{
    return dateOf(objectForKey(key));
}

QColor UserDefaults::colorForKey(const QString& key) const
{
    return colorOf(objectForKey(key));
}

void UserDefaults::setBool(const QString& key, bool value)
{
    mSettings->setValue(key, value);
}

void UserDefaults::setInteger(const QString& key, int value)
{
    mSettings->setValue(key, value);
}

// The shortest form has just the digits needed to read back the same double, so 0.1 is written as
// 0.1.
void UserDefaults::setFloat(const QString& key, double value)
{
    // Written as text so that the file stays readable and editable by hand.
    mSettings->setValue(key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    mSettings->setValue(key, value);
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    mSettings->setValue(key, value);
}

void UserDefaults::setDate(const QString& key, const QDateTime& value)
{
    // UTC fixes the moment itself, so the stored date does not shift when the computer's time zone
    // changes.
    mSettings->setValue(key, value.toUTC().toString(Qt::ISODateWithMs));
}

void UserDefaults::setColor(const QString& key, const QColor& color)
{
    // The eight-digit form keeps the alpha value, which the plain #RRGGBB form would drop.
    mSettings->setValue(key, color.name(QColor::HexArgb));
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    // These types go through their setters to be stored as readable text; given a QColor directly,
    // QSettings would write an encoded binary value.
    switch (value.typeId()) {
    case QMetaType::QColor: setColor(key, value.value<QColor>()); return;
    case QMetaType::QDateTime: setDate(key, value.toDateTime()); return;
    case QMetaType::Double:
    case QMetaType::Float: setFloat(key, value.toDouble()); return;
    default: break;
    }
    if (key == kCodecBindingKey) {
        storeCodecBinding(value.toMap());
        return;
    }
    mSettings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    // QSettings removes the keys below this name as well, so a dictionary goes with its whole
    // group. The next read then gives the registered value.
    mSettings->remove(key);
}

bool UserDefaults::synchronize()
{
    // Works both ways: pending changes are written and changes made to the file by others are
    // loaded.
    mSettings->sync();
    return mSettings->status() == QSettings::NoError;
}

QVariantMap UserDefaults::defaultCodecBinding()
{
    // The result of find is used unchecked, so this key must stay in the preference table, with
    // its value in factoryValue and not in makeFactoryValue.
    return PreferenceKey::find(kCodecBindingKey)->factoryValue.toMap();
}

QVariantMap UserDefaults::codecBinding() const
{
    // A stored group replaces the factory binding as a whole. If it holds only codec 27, no other
    // codec is filled in from the factory table.
    if (!mSettings->childGroups().contains(kCodecBindingKey))
        return mRegistered ? defaultCodecBinding() : QVariantMap();
    QVariantMap binding;
    mSettings->beginGroup(kCodecBindingKey);
    for (const QString& id : mSettings->childKeys()) {
        // A line that is not a number is ignored, as if the codec had no entry.
        if (const auto decoder = integerOf(mSettings->value(id)))
            binding.insert(id, *decoder);
    }
    // Each beginGroup needs its endGroup, or later reads and writes would land below this group.
    mSettings->endGroup();
    return binding;
}

void UserDefaults::storeCodecBinding(const QVariantMap& binding)
{
    // Clearing the group first keeps codecs that are absent from the new binding from surviving.
    // Storing an empty binding therefore leaves no group, and the factory binding is read again.
    mSettings->remove(kCodecBindingKey);
    mSettings->beginGroup(kCodecBindingKey);
    for (auto it = binding.cbegin(); it != binding.cend(); ++it)
        mSettings->setValue(it.key(), it.value().toInt());
    mSettings->endGroup();
}

int UserDefaults::defaultDecoderForCodecId(int codecId) const
{
    const QVariantMap binding = codecBinding();
    const QString id = QString::number(codecId);
    if (binding.contains(id))
        return binding.value(id).toInt();
    // Entry "0" serves codecs without their own line. With 0 bound to 1 and 28 bound to 2, codec
    // 28 gives 2 and codec 99 gives 1; without an entry "0" the result is 0.
    return binding.value(QStringLiteral("0"), 0).toInt();
}

void UserDefaults::setDefaultDecoder(int decoder, int codecId)
{
    setDefaultDecoderForCodecIdSet(decoder, {codecId});
}

void UserDefaults::setDefaultDecoderForCodecIdSet(int decoder, const QSet<int>& codecIds)
{
    // Starting from the binding in effect means that the first change also writes the factory
    // entries to the file.
    QVariantMap binding = codecBinding();
    for (int codecId : codecIds) {
        if (codecId >= 0) {
            binding.insert(QString::number(codecId), decoder);
            continue;
        }
        // A negative id gives the decoder to all entries present, and adds none. The set has no
        // order, but every step writes the same decoder, so the outcome does not depend on it.
        for (auto it = binding.begin(); it != binding.end(); ++it)
            it.value() = decoder;
    }
    storeCodecBinding(binding);
}

bool UserDefaults::outsideDomainFlag(const QString& group, const QString& key, bool whenMissing) const
{
    // The slash makes the group an INI section of its own. A missing or unreadable flag gives
    // whenMissing, which is false for A52 and true for Perian.
    return parseBool(mSettings->value(group + QLatin1Char('/') + key)).value_or(whenMissing);
}

void UserDefaults::setOutsideDomainFlag(const QString& group, const QString& key, bool value)
{
    mSettings->setValue(group + QLatin1Char('/') + key, value ? 1 : 0);
    mSettings->sync();
}

bool UserDefaults::a52CodecAttemptPassthrough() const
{
    return outsideDomainFlag(QStringLiteral("A52Codec"), QStringLiteral("attemptPassthrough"), false);
}

void UserDefaults::setA52CodecAttemptPassthrough(bool attempt)
{
    setOutsideDomainFlag(QStringLiteral("A52Codec"), QStringLiteral("attemptPassthrough"), attempt);
}

bool UserDefaults::isPerianSubtitleEnabled() const
{
    return outsideDomainFlag(QStringLiteral("Perian"), QStringLiteral("LoadExternalSubtitles"), true);
}

void UserDefaults::setPerianSubtitleEnabled(bool enabled)
{
    setOutsideDomainFlag(QStringLiteral("Perian"), QStringLiteral("LoadExternalSubtitles"), enabled);
}

// Since take removes what it reads, a second call finds no old keys and leaves later changes
// alone. On the first, a carried-over value overwrites what the new key holds. Old values that
// match no rule below are removed without a replacement.
void UserDefaults::checkLegacyPreferences()
{
    // Each old key is read, removed, and its meaning carried over to today's keys.
    const auto take = [this](const char* oldKey) -> QVariant {
        const QString name = QString::fromLatin1(oldKey);
        if (!mSettings->contains(name))
            return QVariant();
        const QVariant value = mSettings->value(name);
        mSettings->remove(name);
        return value;
    };

    if (parseBool(take("AutoFullScreen")).value_or(false))
        setInteger(QStringLiteral("OpeningView"), 5);

    if (parseBool(take("BlackoutSecondaryScreen")).value_or(false))
        setBool(QStringLiteral("FullScreenBlackScreens"), true);

    if (const auto position = integerOf(take("SubtitlePosition"))) {
        // The old number mixed place and height: -1 becomes position 3 with height 0, while 2
        // becomes position 4 with height 2.
        if (*position == -1) {
            setInteger(QStringLiteral("SubtitleVPosition"), 3);
            setInteger(QStringLiteral("LetterBoxHeight"), 0);
        } else if (*position >= 0 && *position <= 3) {
            setInteger(QStringLiteral("SubtitleVPosition"), 4);
            setInteger(QStringLiteral("LetterBoxHeight"), *position);
        }
    }

    if (const auto resize = integerOf(take("OpeningResize"))) {
        switch (*resize) {
        // Runs after the AutoFullScreen step and writes the same key, so with both old settings
        // present a 0 here replaces the 5.
        case 0: setInteger(QStringLiteral("OpeningView"), 0); break;
        case 1: setInteger(QStringLiteral("MovieResizeCenter"), 0); break;
        case 2: setInteger(QStringLiteral("MovieResizeCenter"), 3); break;
        case 3: setInteger(QStringLiteral("MovieResizeCenter"), 5); break;
        default: break;
        }
    }

    // An old value of 1 writes nothing, so WindowResizeMode keeps its stored or registered value.
    // The next steps treat their own excluded values alike.
    if (const auto mode = integerOf(take("WindowResize")); mode && *mode != 1)
        setInteger(QStringLiteral("WindowResizeMode"), *mode);

    if (const auto action = integerOf(take("DraggingAction")); action && *action != 0)
        setInteger(QStringLiteral("ViewDragAction"), *action);

    // The sense is reversed: only an explicit "not disabled" sets UseQuickTimeSubtitles, while an
    // absent or true value writes nothing.
    if (const auto disabled = parseBool(take("DisablePerianSubtitle")); disabled && !*disabled)
        setInteger(QStringLiteral("UseQuickTimeSubtitles"), 1);

    if (const auto lines = integerOf(take("AutoSubtitlePositionMaxLines")); lines && *lines != 2)
        setInteger(QStringLiteral("AutoLetterBoxHeightMaxLines"), *lines);
}
