/*
 * Sends hand-made drag, key, mouse and wheel events to a shown view and checks which requests
 * reach its delegate. The delegate logs the requests as text and answers the view's questions from
 * flags that a test can set beforehand, so a case is a state, some events and an expected log. The
 * fixture's helpers build the events and pass them through QApplication::sendEvent, which runs the
 * view's handlers before it returns. Work that the view puts off is awaited with a time limit.
 * Several tests depend on the order of events, because the view keeps drag, key and click state
 * from one event to the next.
 */
#include "view/MMovieView.h"
#include "view/MMovieViewDelegate.h"

#include "QuartersMovie.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// Records what the view asks of the application.
class RecordingDelegate : public MMovieViewDelegate {
public:
    QUrl movieURL() const override { return {}; }
    void openFiles(const QList<QUrl>& files) override { calls << "openFiles " + names(files); }
    void addFiles(const QList<QUrl>& files) override { calls << "addFiles " + names(files); }
    void openSubtitleFiles(const QList<QUrl>& files) override { calls << "openSubtitleFiles " + names(files); }
    void addSubtitleFiles(const QList<QUrl>& files) override { calls << "addSubtitleFiles " + names(files); }
    // The flag changes with the show and hide calls below, so a second toggle sees the result of
    // the first.
    bool playlistWindowVisible() const override { return playlistVisible; }
    void showPlaylistWindow() override
    {
        calls << "showPlaylistWindow";
        playlistVisible = true;
    }
    void hidePlaylistWindow() override
    {
        calls << "hidePlaylistWindow";
        playlistVisible = false;
    }
    void fullScreenAction() override { calls << "fullScreenAction"; }
    bool isFullScreen() const override { return fullScreen; }
    bool isDesktopBackground() const override { return desktopBackground; }
    void desktopBackgroundAction() override { calls << "desktopBackgroundAction"; }
    void playAction() override { calls << "playAction"; }
    void closeMovie() override { calls << "closeMovie"; }
    void scrollWheelAction(QWheelEvent* event) override { calls << QStringLiteral("scrollWheelAction %1").arg(event->angleDelta().y()); }

    // Keeps the last part of each path, so /media/card/clip.avi and /media/card/clip.srt are
    // logged as "clip.avi,clip.srt".
    static QString names(const QList<QUrl>& files)
    {
        QStringList list;
        for (const QUrl& file : files)
            list << file.fileName();
        return list.join(',');
    }

    // In order of arrival. Tests clear it between cases, since comparisons are with the whole
    // list.
    QStringList calls;
    bool playlistVisible = false;
    bool fullScreen = false;
    bool desktopBackground = false;
};

// The caller owns the result. The paths need not exist on the machine that runs the test.
QMimeData* filesData(const QStringList& names)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << QUrl::fromLocalFile("/media/card/" + name);
    data->setUrls(urls);
    return data;
}

class ViewInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.setDelegate(&delegate);
        view.resize(320, 180);
        view.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // The movie is declared after the view and so destroyed before it; the view has to let go of
    // it first.
    void TearDown() override { view.setMovie(nullptr); }

    // Drags the data over the view with the modifiers: enter, then one move.
    Qt::DropAction dragOver(const QMimeData& data, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &enter);
        // The answer to the enter event is not looked at; the result is what the view says to the
        // move.
        return moveOver(data, modifiers);
    }
    Qt::DropAction moveOver(const QMimeData& data, Qt::KeyboardModifiers modifiers)
    {
        QDragMoveEvent move(QPoint(110, 100), Qt::CopyAction | Qt::LinkAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(&view, &move);
        // A refused move counts as IgnoreAction, whatever drop action the event still carries.
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    bool drop(const QMimeData& data)
    {
        // The drop carries no modifiers. An Alt drag can therefore end in an add only if the view
        // remembers the action chosen during the last move.
        QDropEvent event(QPointF(110, 100), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        return event.isAccepted();
    }
    void key(int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&view, &event);
        // This holds for keys that lead to no request too, such as A or an auto-repeat.
        EXPECT_TRUE(event.isAccepted());
    }
    void mouse(QEvent::Type type, quint64 time, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = {50, 50})
    {
        // Mapped from the window's position at this moment, so the global point takes in any move
        // of the window so far.
        const QPointF global = view.mapToGlobal(QPointF(at));
        // A release reports no buttons, because Qt gives the buttons held after the event.
        QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, modifiers);
        // Made-up times let the click tests place events any distance apart without waiting.
        event.setTimestamp(time);
        QApplication::sendEvent(&view, &event);
    }

    // Declared before the view, so it is destroyed after it and the view's pointer to it stays
    // valid throughout.
    RecordingDelegate delegate;
    MMovieView view;
    FakeMovie movie;
};
} // namespace

TEST_F(ViewInputTest, DropsAreClassifiedAndAltTurnsOpenIntoAdd)
{
    struct Case {
        QStringList files;
        Qt::KeyboardModifiers modifiers;
        MovieViewDrop::Action action;
        Qt::DropAction operation;
        QString call;
    };
    // One movie among the files makes the whole drop a movie drop, subtitles included. The
    // extension's case does not matter, and a name without an extension, like a folder's, counts
    // as a movie. Opening answers with a link and adding with a copy.
    const Case cases[] = {
        {{"clip.avi", "clip.srt"}, Qt::NoModifier, MovieViewDrop::OpenMovies, Qt::LinkAction, "openFiles clip.avi,clip.srt"},
        {{"a.smi", "b.SRT"}, Qt::NoModifier, MovieViewDrop::OpenSubtitles, Qt::LinkAction, "openSubtitleFiles a.smi,b.SRT"},
        {{"clip.avi", "clip.srt"}, Qt::AltModifier, MovieViewDrop::AddMovies, Qt::CopyAction, "addFiles clip.avi,clip.srt"},
        {{"a.smi", "b.ass"}, Qt::AltModifier, MovieViewDrop::AddSubtitles, Qt::CopyAction, "addSubtitleFiles a.smi,b.ass"},
        {{"card"}, Qt::NoModifier, MovieViewDrop::OpenMovies, Qt::LinkAction, "openFiles card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        delegate.calls.clear();
        const std::unique_ptr<QMimeData> data(filesData(c.files));
        EXPECT_EQ(dragOver(*data, c.modifiers), c.operation);
        EXPECT_EQ(view.dragAction(), c.action);
        EXPECT_TRUE(view.isDraggingVisualEffectEnabled());
        EXPECT_TRUE(drop(*data));
        // Polls for up to a second, since the request may arrive after the drop event has
        // returned.
        QTRY_COMPARE_WITH_TIMEOUT(delegate.calls, QStringList{c.call}, 1000);
        EXPECT_EQ(view.dragAction(), MovieViewDrop::None);
        EXPECT_FALSE(view.isDraggingVisualEffectEnabled());
    }
}

// The action is worked out anew at each move, so the modifiers held at the start of the drag do
// not stick.
TEST_F(ViewInputTest, ReleasingAltTurnsAddBackIntoOpen)
{
    const std::unique_ptr<QMimeData> data(filesData({"a.srt"}));
    EXPECT_EQ(dragOver(*data, Qt::AltModifier), Qt::CopyAction);
    EXPECT_EQ(view.dragAction(), MovieViewDrop::AddSubtitles);
    EXPECT_EQ(moveOver(*data, Qt::NoModifier), Qt::LinkAction);
    EXPECT_EQ(view.dragAction(), MovieViewDrop::OpenSubtitles);
}

TEST_F(ViewInputTest, UnknownContentAndPlaylistItemsAreRefused)
{
    // Text that looks like a file name is not a file, and a URL must be local to be taken.
    QMimeData text;
    text.setText(QStringLiteral("clip.avi"));
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.com/clip.avi"))});
    for (const QMimeData* data : {&text, &remote}) {
        EXPECT_EQ(dragOver(*data), Qt::IgnoreAction);
        EXPECT_EQ(view.dragAction(), MovieViewDrop::None);
        EXPECT_FALSE(view.isDraggingVisualEffectEnabled());
    }

    // This data holds a movie's URL as well, so the playlist's own type has to win over the file
    // check.
    const std::unique_ptr<QMimeData> item(filesData({"clip.avi"}));
    item->setData(QLatin1String(MovieViewDrop::kPlaylistItemDataType), "0");
    EXPECT_EQ(dragOver(*item), Qt::IgnoreAction);
    EXPECT_EQ(view.dragAction(), MovieViewDrop::PlaylistItem);
    EXPECT_FALSE(drop(*item));
    // Leaves time for a request that was put off; without the wait the empty log would prove
    // little.
    QTest::qWait(30);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(view.dragAction(), MovieViewDrop::None);
}

// A blue border stands over the picture while files are dragged over it.
TEST_F(ViewInputTest, DragBorderShowsUntilTheDragLeaves)
{
    // The logo would otherwise cover the middle of the view, where the test expects black.
    view.hideLogo();
    const std::unique_ptr<QMimeData> data(filesData({"clip.avi"}));
    dragOver(*data);
    QImage shot = view.grab().toImage();
    // The point at x = 4 lies in the border on the left edge, and (160, 90) is the centre, which
    // the border must leave free.
    EXPECT_TRUE(near(shot.pixel(4, 90), qRgb(0, 128, 255), 4));
    EXPECT_TRUE(near(shot.pixel(160, 90), kBlackRgb, 4));
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.dragAction(), MovieViewDrop::None);
    EXPECT_FALSE(view.isDraggingVisualEffectEnabled());
    shot = view.grab().toImage();
    EXPECT_TRUE(near(shot.pixel(4, 90), kBlackRgb, 4));
}

// Holding Control toggles the playlist window once per press, however many updates pass.
TEST_F(ViewInputTest, ControlTogglesThePlaylistWindowOncePerPress)
{
    const std::unique_ptr<QMimeData> data(filesData({"clip.avi"}));
    dragOver(*data);
    for (int i = 0; i < 5; ++i)
        moveOver(*data, Qt::ControlModifier);
    EXPECT_EQ(delegate.calls, QStringList{"showPlaylistWindow"});
    // A move without Control ends the press. The next one with Control counts as new and, with the
    // window now visible, hides it.
    moveOver(*data, Qt::NoModifier);
    moveOver(*data, Qt::ControlModifier);
    moveOver(*data, Qt::ControlModifier);
    EXPECT_EQ(delegate.calls, (QStringList{"showPlaylistWindow", "hidePlaylistWindow"}));
    moveOver(*data, Qt::NoModifier);
    moveOver(*data, Qt::ControlModifier);
    // The drop hides the window it showed.
    drop(*data);
    EXPECT_FALSE(delegate.playlistVisible);
}

TEST_F(ViewInputTest, KeysActByState)
{
    struct Case {
        int key;
        bool movie;
        bool fullScreen;
        bool desktopBackground;
        QStringList calls;
    };
    // Escape goes by rank: it leaves full screen first, then the desktop background, and closes
    // the movie when neither is on. Return needs a movie, while Space asks for playback even
    // without one.
    const Case cases[] = {
        {Qt::Key_Return, true, false, false, {"fullScreenAction"}},
        {Qt::Key_Enter, true, false, false, {"fullScreenAction"}},
        {Qt::Key_Return, false, false, false, {}},
        {Qt::Key_Escape, true, true, true, {"fullScreenAction"}},
        {Qt::Key_Escape, true, false, true, {"desktopBackgroundAction"}},
        {Qt::Key_Escape, true, false, false, {"closeMovie"}},
        {Qt::Key_Space, false, false, false, {"playAction"}},
        {Qt::Key_A, true, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.key << " movie " << c.movie);
        view.setMovie(c.movie ? &movie : nullptr);
        view.hideLogo();
        delegate.fullScreen = c.fullScreen;
        delegate.desktopBackground = c.desktopBackground;
        delegate.calls.clear();
        key(c.key);
        EXPECT_EQ(delegate.calls, c.calls);
    }
    // Closing the movie with Escape brings the logo back.
    EXPECT_FALSE(view.isLogoShown());
    view.setMovie(&movie);
    delegate.fullScreen = delegate.desktopBackground = false;
    key(Qt::Key_Escape);
    // The delegate merely logs closeMovie and leaves the movie set, so the logo comes back through
    // the view's own handling of the key.
    EXPECT_TRUE(view.isLogoShown());
}

// With a movie set, a first press of Space or Return would act, so the missing requests come from
// the auto-repeat flag alone.
TEST_F(ViewInputTest, HeldKeysActOnce)
{
    view.setMovie(&movie);
    key(Qt::Key_Space);
    key(Qt::Key_Space, true);
    key(Qt::Key_Return, true);
    EXPECT_EQ(delegate.calls, QStringList{"playAction"});
}

// The fixture starts without a movie, full screen or desktop background, so Escape has nothing
// left to undo. The view closes itself without asking the delegate.
TEST_F(ViewInputTest, EscapeWithNothingOpenClosesTheWindow)
{
    ASSERT_TRUE(view.isVisible());
    key(Qt::Key_Escape);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_FALSE(view.isVisible());
}

TEST_F(ViewInputTest, TripleClickTogglesFullScreenOnce)
{
    // Read from the platform, so that the pause in the last case is longer than the double-click
    // time wherever the test runs.
    const quint64 interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    struct Case {
        const char* name;
        std::vector<std::pair<QEvent::Type, quint64>> events;
        int toggles;
    };
    using E = QEvent::Type;
    const E press = E::MouseButtonPress, release = E::MouseButtonRelease, dbl = E::MouseButtonDblClick;
    // The third click of a triple may come as a press or as another double-click, and neither may
    // toggle back. In the last case, with an interval of 400 ms, the second pair starts at 470,
    // which is 410 ms after the first double-click, so it toggles again.
    const Case cases[] = {
        {"double", {{press, 0}, {release, 20}, {dbl, 60}, {release, 80}}, 1},
        {"triple as press", {{press, 0}, {release, 20}, {dbl, 60}, {release, 80}, {press, 120}, {release, 140}}, 1},
        {"triple as double", {{press, 0}, {release, 20}, {dbl, 60}, {release, 80}, {dbl, 120}, {release, 140}}, 1},
        {"two doubles apart", {{press, 0}, {dbl, 60}, {press, 60 + interval + 10}, {dbl, 120 + interval + 10}}, 2},
    };
    quint64 start = 100000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.calls.clear();
        for (const auto& [type, time] : c.events)
            mouse(type, start + time);
        EXPECT_EQ(delegate.calls.count("fullScreenAction"), c.toggles);
        // A long gap in event time keeps the last click of one case from joining the first click
        // of the next.
        start += 100 * interval;
    }
}

TEST_F(ViewInputTest, ModifiersChooseTheMouseDragAction)
{
    view.setViewDragAction(0);
    EXPECT_EQ(view.viewDragActionWithModifierFlags(Qt::NoModifier), 0);
    // Control with Alt gives 1 and Alt alone gives 2, whatever action is set; no modifier, or
    // Shift, leaves the set action.
    EXPECT_EQ(view.viewDragActionWithModifierFlags(Qt::ControlModifier | Qt::AltModifier), 1);
    EXPECT_EQ(view.viewDragActionWithModifierFlags(Qt::AltModifier), 2);
    view.setViewDragAction(2);
    EXPECT_EQ(view.viewDragActionWithModifierFlags(Qt::ShiftModifier), 2);
}

// Without a window manager to move it, the window follows the mouse itself.
TEST_F(ViewInputTest, ControlDragMovesTheWindow)
{
    const QPoint before = view.pos();
    mouse(QEvent::MouseButtonPress, 1000, Qt::ControlModifier, {50, 50});
    mouse(QEvent::MouseMove, 1010, Qt::ControlModifier, {80, 70});
    mouse(QEvent::MouseButtonRelease, 1020, Qt::ControlModifier, {80, 70});
    // The pointer went from (50, 50) to (80, 70), so the window must end 30 to the right and 20
    // down.
    QTRY_COMPARE_WITH_TIMEOUT(view.pos(), before + QPoint(30, 20), 1000);
}

TEST_F(ViewInputTest, WheelGoesToTheApplication)
{
    QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(delegate.calls, QStringList{"scrollWheelAction -120"});
}

// A drag that rests on the view for a second brings its window forward, and activates it
// when the preference says so.
TEST_F(ViewInputTest, RestingDragActivatesTheWindowByPreference)
{
    // This window takes the activation first. Otherwise the view could be active from the start
    // and the last check would pass without any drag.
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const std::unique_ptr<QMimeData> data(filesData({"clip.avi"}));

    view.setActivateOnDragging(false);
    dragOver(*data);
    // Longer than the second after which a resting drag acts, so the view has had its chance to
    // activate.
    QTest::qWait(1300);
    EXPECT_EQ(QApplication::activeWindow(), &other);
    // Ends the first rest, so the second drag starts counting afresh under the new preference.
    QDragLeaveEvent leave;
    QApplication::sendEvent(&view, &leave);

    view.setActivateOnDragging(true);
    dragOver(*data);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view, 3000));
}
