#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QSettings>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The per-user preference store: an INI file (the XDG config folder unless a path is given)
// with a registration domain of fallback values that lives only in memory.
//
// Reading never fails on a hand-edited file: a known key whose stored text has the wrong type
// reads as its registered default, and a value outside the key's range is clamped to it.
//
// Storage forms chosen here:
// - colours: text "#AARRGGBB" (QColor::HexArgb);
// - dates: ISO 8601 text with milliseconds, in UTC;
// - DefaultCodecBinding: its own INI group, one "<codec id>=<decoder>" line per codec;
// - SubtitleEncoding: an integer text-encoding code in the numbering of the preferences'
//   encoding list (the same codes a subtitle menu item carries as its tag); the default is
//   kSubtitleEncodingUTF8;
// - SubtitleVPosition: the vertical placement code 0..4; the default is 3 (picture bottom);
// - SubtitleFontName: a font family name; the default is the system font's family, to be
//   drawn bold by the subtitle renderer.
// An instance belongs to one thread; instances over the same file see each other's writes
// after synchronize().
class UserDefaults {
public:
    static constexpr int kSubtitleEncodingUTF8 = 0x08000100;
    static constexpr int kSubtitleVPositionPictureBottom = 3;

    explicit UserDefaults(const QString& iniPath = QString());
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Fills the registration domain with every key's factory value; writes nothing.
    void registerPelkarDefaults();

    bool boolForKey(const QString& key) const;
    int integerForKey(const QString& key) const;
    double floatForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QDateTime dateForKey(const QString& key) const;
    // The stored value converted to the key's type (clamped), else the registered value;
    // DefaultCodecBinding answers a QVariantMap.
    QVariant objectForKey(const QString& key) const;
    bool hasStoredValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, int value);
    void setFloat(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setDate(const QString& key, const QDateTime& value);
    void setObject(const QString& key, const QVariant& value);
    void removeObjectForKey(const QString& key);
    // Writes pending changes to the file; false when the file could not be written.
    bool synchronize();

    // The colour held by the key, or the registered one; an invalid QColor when neither.
    QColor colorForKey(const QString& key) const;
    void setColor(const QString& key, const QColor& color);

    // Codec binding: decimal codec id → 1 (own engine first) or 0 (platform player first).
    static QVariantMap defaultCodecBinding();
    int defaultDecoderForCodecId(int codecId) const;
    // A negative id sets every entry of the binding.
    void setDefaultDecoder(int decoder, int codecId);
    void setDefaultDecoderForCodecIdSet(int decoder, const QSet<int>& codecIds);

    // Preferences that belong to two outside components, kept in their own groups.
    bool a52CodecAttemptPassthrough() const;
    void setA52CodecAttemptPassthrough(bool attempt);
    bool isPerianSubtitleEnabled() const;
    void setPerianSubtitleEnabled(bool enabled);

    // Carries the keys of earlier versions over to their current form and removes them.
    void checkLegacyPreferences();

    QString fileName() const;

private:
    QVariant storedValue(const QString& key) const;
    QVariant registeredValue(const QString& key) const;
    QVariantMap codecBinding() const;
    void storeCodecBinding(const QVariantMap& binding);
    bool outsideDomainFlag(const QString& group, const QString& key, bool whenMissing) const;
    void setOutsideDomainFlag(const QString& group, const QString& key, bool value);

    std::unique_ptr<QSettings> mSettings;
    bool mRegistered = false;
};
