#include "prefs/PreferenceKey.h"

#include "prefs/UserDefaults.h"

#include <QColor>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QTimeZone>
#include <QVariantMap>

namespace {

using Type = PreferenceKey::Type;
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

PreferenceKey key(const char* name, Type type, QVariant factory, double minimum = -kNoLimit,
                  double maximum = kNoLimit)
{
    PreferenceKey k;
    k.name = QString::fromLatin1(name);
    k.type = type;
    k.factoryValue = std::move(factory);
    k.minimum = minimum;
    k.maximum = maximum;
    return k;
}

PreferenceKey boolKey(const char* name, bool factory) { return key(name, Type::Bool, factory); }
PreferenceKey textKey(const char* name, const QString& factory = QString()) { return key(name, Type::Text, factory); }

PreferenceKey intKey(const char* name, int factory, double minimum = -kNoLimit, double maximum = kNoLimit)
{
    return key(name, Type::Integer, factory, minimum, maximum);
}

PreferenceKey floatKey(const char* name, double factory, double minimum = -kNoLimit, double maximum = kNoLimit)
{
    return key(name, Type::Float, factory, minimum, maximum);
}

PreferenceKey colorKey(const char* name, const QColor& factory) { return key(name, Type::Color, factory); }

// Keys whose value the program writes itself and for which nothing is registered.
PreferenceKey unregisteredKey(const char* name, Type type) { return key(name, type, QVariant()); }

QVariant systemFontFamily()
{
    // Without a GUI application Qt cannot ask the platform theme for its font.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QStringLiteral("Sans Serif");
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QVariantMap factoryCodecBinding()
{
    static const int ids[] = {0,   1,   10,  100, 101, 102, 103, 104,  105,  106,  107,  108,  130,
                              140, 141, 142, 143, 144, 150, 160, 170,  180,  181,  200,  300,  301,
                              302, 400, 500, 510, 520, 530, 600, 610,  700,  710,  720,  730,  800,
                              810, 820, 830, 9000, 9010, 9020, 9030, 9040, 9050, 9060, 9070};
    // These codecs decode better in the platform player.
    static const int platformFirst[] = {1, 10, 130, 301, 600, 610};
    QVariantMap binding;
    for (int id : ids)
        binding.insert(QString::number(id), 1);
    for (int id : platformFirst)
        binding.insert(QString::number(id), 0);
    return binding;
}

std::vector<PreferenceKey> makeTable()
{
    const QColor opaqueWhite(255, 255, 255, 255);
    const QColor opaqueBlack(0, 0, 0, 255);
    std::vector<PreferenceKey> table = {
        // General and window
        textKey("PreferencePane"),
        textKey("ControlTab"),
        boolKey("ViewDuration", false),
        intKey("OpeningView", 2, 0, 6),
        boolKey("AutodetectMovieSeries", false),
        boolKey("AutoPlayOnFullScreen", false),
        boolKey("AlwaysOnTop", false),
        boolKey("AlwaysOnTopOnPlaying", false),
        boolKey("DeactivateScreenSaver", false),
        boolKey("QuitWhenWindowClose", true),
        boolKey("RememberLastPlay", false),
        boolKey("SupportAppleRemote", false),
        // A step must move the playhead, and whole seconds of it title the seek menu items.
        floatKey("SeekInterval0", 5.0, 1.0, 86400.0),
        floatKey("SeekInterval1", 60.0, 1.0, 86400.0),
        floatKey("SeekInterval2", 300.0, 1.0, 86400.0),
        floatKey("Volume", 1.0, 0.0, 4.0),
        boolKey("AutodetectDigitalAudioOut", true),
        boolKey("UpdateSystemVolume", false),
        intKey("UpdateCheckInterval", 2),
        key("LastUpdateCheckTime", Type::Date, QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())),
        // Where the update check asks for the latest version, and the page that offers it;
        // empty: no update check.
        textKey("UpdateCheckURL"),
        textKey("UpdateHomepageURL"),
        unregisteredKey("USER_LANG1", Type::Text),
        unregisteredKey("Playlist", Type::Data),
        unregisteredKey("LastPlayedMovieTime", Type::Float),
        unregisteredKey("LastPlayedMovieRepeatRange", Type::Text),
        // The preferences window's frame, as the window saves it.
        unregisteredKey("PreferencesWindow", Type::Data),
        // Full screen
        intKey("FullScreenEffect", 2, 0, 2),
        intKey("FullScreenFillForWideMovie", 0, 0, 2),
        intKey("FullScreenFillForStdMovie", 0, 0, 2),
        // Past half of the screen the picture would shrink to nothing.
        floatKey("FullScreenUnderScan", 0.0, 0.0, 50.0),
        boolKey("FullScreenBlackScreens", false),
        boolKey("AutoShowDock", true),
        boolKey("UsePlayPanel", true),
        boolKey("FullNavUse", false),
        boolKey("FullNavOnStartup", false),
        boolKey("FullNavShowiTunesMovies", false),
        boolKey("FullNavShowiTunesPodcasts", false),
        boolKey("FullNavShowiTunesTVShows", false),
        textKey("FullNavPath", QStringLiteral("~/Movies")),
        boolKey("ShowActualPathForLink", false),
        // Map: where the map tiles come from; an empty template keeps the map offline.
        textKey("MapTileURLTemplate", QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png")),
        // The program that splits recordings per camera; empty takes `ffmpeg` on PATH.
        textKey("FFmpegPath"),
        // Subtitles
        boolKey("SubtitleEnable", true),
        textKey("PrefsSubtitleTab"),
        intKey("SubtitleEncoding", UserDefaults::kSubtitleEncodingUTF8),
        textKey("SubtitleFontName"),
        floatKey("SubtitleFontSize", 24.0, 1.0, 50.0),
        boolKey("SubtitleAutoFontSize", false),
        intKey("SubtitleAutoFontSizeChars", 26, 1, 200),
        colorKey("SubtitleTextColor", opaqueWhite),
        colorKey("SubtitleStrokeColor", opaqueBlack),
        // Outline, blur and passes cost drawing time per subtitle image; keep them bounded.
        floatKey("SubtitleStrokeWidth", 4.0, 0.0, 50.0),
        colorKey("SubtitleShadowColor", opaqueBlack),
        floatKey("SubtitleShadowBlur", 2.0, 0.0, 50.0),
        floatKey("SubtitleShadowOffset", 1.0, 0.0, 50.0),
        intKey("SubtitleShadowDarkness", 5, 1, 20),
        intKey("SubtitleVPosition", UserDefaults::kSubtitleVPositionPictureBottom, 0, 4),
        floatKey("SubtitleHMargin", 1.0, 0.0, 10.0),
        floatKey("SubtitleVMargin", 1.0, 0.0, 10.0),
        floatKey("SubtitleLineSpacing", 0.0, 0.0, 10.0),
        intKey("LetterBoxHeight", 100, 0, 3),
        floatKey("SubtitleScreenMargin", 0.0, 0.0, 50.0),
        boolKey("UseQuickTimeSubtitles", false),
        boolKey("AutoLoadMKVEmbeddedSubtitles", true),
        boolKey("SubtitleReplaceNLWithBR", false),
        textKey("DefaultLanguageIdentifiers"),
        intKey("AutoLetterBoxHeightMaxLines", 2, 1, 3),
        // Advanced
        textKey("PrefsAdvancedTab"),
        key("DefaultCodecBinding", Type::Dictionary, factoryCodecBinding()),
        boolKey("ActivateOnDragging", true),
        boolKey("FloatingPlaylist", false),
        boolKey("GotoBegginingWhenReopenMovie", false),
        boolKey("GotoBegginingWhenOpenSubtitle", false),
        intKey("MovieResizeCenter", 0, 0, 5),
        intKey("WindowResizeMode", 2, 0, 2),
        intKey("ViewDragAction", 0, 0, 2),
        intKey("CaptureFormat", 2, 0, 4),
        boolKey("IncludeLetterBoxOnCapture", true),
        boolKey("UseFastDecoding", false),
        intKey("VideoQueueCapacity", 8, 8, 99),
        // The picture output: auto, opengl or software.
        textKey("VideoOutput", QStringLiteral("auto")),
    };
    for (PreferenceKey& k : table) {
        if (k.name == QLatin1String("SubtitleFontName"))
            k.makeFactoryValue = &systemFontFamily;
        // 0..3 lines are explicit heights; anything else means the automatic height (100).
        if (k.name == QLatin1String("LetterBoxHeight"))
            k.outOfRangeReadsFactory = true;
    }
    return table;
}

} // namespace

const std::vector<PreferenceKey>& PreferenceKey::all()
{
    static const std::vector<PreferenceKey> table = makeTable();
    return table;
}

const PreferenceKey* PreferenceKey::find(const QString& name)
{
    static const QHash<QString, const PreferenceKey*> index = [] {
        QHash<QString, const PreferenceKey*> byName;
        for (const PreferenceKey& k : all())
            byName.insert(k.name, &k);
        return byName;
    }();
    return index.value(name, nullptr);
}
