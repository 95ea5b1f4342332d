/*
 * Checks how a view's picture becomes encoded bytes and then a numbered file, clipboard data or
 * drag data. The first tests call the encoder and the file naming directly, with images built in
 * memory and temporary folders. The later ones share a fixture that shows a fake movie in a real
 * window, so they need a running QApplication and must wait for the window and the first picture
 * before they capture. Expected colours are read at points well inside flat areas, which keeps
 * scaling and lossy coding from deciding a result.
 */
#include "view/CaptureFile.h"
#include "view/CaptureFormat.h"
#include "view/MMovieView.h"

#include "QuartersMovie.h"
#include "HomeFolder.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Four flat colours with a distinct marker in the top-left corner: an upside-down or
// mirrored result moves the marker, and 5 colours fit any palette exactly. Edges fall on
// JPEG's 8-pixel blocks.
QImage markedImage()
{
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, y < 16 ? (x < 32 ? qRgb(250, 250, 250) : qRgb(10, 10, 10)) : (x < 32 ? qRgb(120, 120, 120) : qRgb(240, 10, 10)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(20, 200, 40));
    return image;
}

// Largest gap in red, green or blue at one pixel, from 0 to 255; alpha is ignored. The loop runs
// over a's size, so b must be at least as large. For (20, 200, 40) against (25, 190, 40) the
// result is 10.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QString text(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A file that can't be opened gives the same empty array as an empty file, so callers compare with
// content that is known not to be empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(CaptureFormatTest, EachFormatRoundTripsUpright)
{
    struct Case {
        int code;
        const char* extension;
        const char* readerFormat;
        int tolerance;
    };
    // Code 7 is expected to act like code 0 and give TIFF. Only JPEG gets a tolerance, because it
    // is lossy; the others must return each pixel exactly.
    const Case cases[] = {
        {0, "tiff", "tiff", 0}, {1, "jpeg", "jpeg", 24}, {2, "png", "png", 0},
        {3, "bmp", "bmp", 0},   {4, "gif", "gif", 0},    {7, "tiff", "tiff", 0},
    };
    const QImage image = markedImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CaptureFormat format(c.code);
        EXPECT_EQ(format.fileExtension(), QLatin1String(c.extension));
        EXPECT_EQ(format.mimeType(), QStringLiteral("image/") + QLatin1String(c.extension));
        QString error;
        const QByteArray data = format.encode(image, error);
        ASSERT_FALSE(data.isEmpty()) << error.toStdString();
        // QBuffer wants a non-const array, though the reader only reads from it. The buffer keeps
        // a pointer, so data must outlive it.
        QBuffer buffer(const_cast<QByteArray*>(&data));
        QImageReader reader(&buffer);
        // The reader is given no format name, so this answer comes from the encoded bytes and not
        // from the extension.
        EXPECT_EQ(reader.format(), QByteArray(c.readerFormat));
        // QImage's comparison treats different pixel formats as different images, and decoders
        // choose their own, so the result is brought to the source's format first.
        const QImage decoded = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(decoded.size(), image.size());
        if (c.tolerance == 0) {
            EXPECT_EQ(decoded, image);
            continue;
        }
        // One point in each flat area: the marker, then light, dark, grey and red. An upside-down
        // picture would put grey at (3, 3) instead of the marker's green.
        for (const QPoint& point : {QPoint(3, 3), QPoint(20, 10), QPoint(50, 6), QPoint(12, 26), QPoint(52, 26)})
            EXPECT_TRUE(near(decoded.pixel(point), image.pixel(point), c.tolerance)) << point.x() << "," << point.y();
    }
}

TEST(CaptureFormatTest, GifOfManyColoursKeepsItsSizeAndLooksAlike)
{
    // Red and green run over the whole range and blue wraps at 256, which gives far more colours
    // than the 256 a GIF palette can hold. The encoder has to reduce them.
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 299, y * 255 / 199, (x + y) % 256));
    QString error;
    const QByteArray data = CaptureFormat(4).encode(image, error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const QImage decoded = QImage::fromData(data, "gif").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(decoded.size(), image.size());
    // Each pixel of the small images averages a block of 10 x 10, so scattered palette errors
    // largely cancel out and a lasting colour shift remains visible.
    const QImage smallDecoded = decoded.scaled(30, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage smallImage = image.scaled(30, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LE(largestDifference(smallDecoded, smallImage), 40);
}

TEST(CaptureFormatTest, NoPictureIsAnErrorNotAnEmptyFile)
{
    for (int code : {0, 1, 2, 3, 4}) {
        // Declared inside the loop, so a message from one code can't satisfy the check for the
        // next.
        QString error;
        EXPECT_TRUE(CaptureFormat(code).encode(QImage(), error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(CaptureFileTest, NamesCountUpAndNeverReplaceAFile)
{
    TempDir folder;
    const QString dir = text(folder.path());
    // Asking for a path reserves nothing: the write that follows still gets number 1.
    EXPECT_EQ(CaptureFile::capturePathAtDirectory(dir, "clip", "png"), dir + "/clip 1.png");
    QString error;
    EXPECT_EQ(CaptureFile::writeNew(dir, "clip", "png", "first", error), dir + "/clip 1.png");
    EXPECT_EQ(CaptureFile::writeNew(dir, "clip", "png", "second", error), dir + "/clip 2.png");
    EXPECT_EQ(CaptureFile::capturePathAtDirectory(dir, "clip", "png"), dir + "/clip 3.png");
    // Names taken by someone else: a file and a dangling link.
    folder.write("clip 3.png", "keep");
    // An existence check follows links and reports a dangling one as absent. Writing through it
    // would create "nowhere", so the name has to count as taken, and the later check makes sure
    // that no such file appeared.
    QFile::link(dir + "/nowhere", dir + "/clip 4.png");
    EXPECT_EQ(CaptureFile::writeNew(dir, "clip", "png", "third", error), dir + "/clip 5.png");
    EXPECT_EQ(readFile(dir + "/clip 1.png"), "first");
    EXPECT_EQ(readFile(dir + "/clip 3.png"), "keep");
    EXPECT_FALSE(QFileInfo::exists(dir + "/nowhere"));
    // Other formats and movies count on their own.
    EXPECT_EQ(CaptureFile::capturePathAtDirectory(dir, "clip", "gif"), dir + "/clip 1.gif");
    EXPECT_EQ(CaptureFile::capturePathAtDirectory(dir, "other", "png"), dir + "/other 1.png");
}

TEST(CaptureFileTest, FolderWithTildeIsBelowHome)
{
    // The tilde stands for the home folder at the start of a path only; in "/tmp/~x" it is an
    // ordinary character.
    EXPECT_EQ(CaptureFile::expandedDirectory("~/Desktop"), QDir::homePath() + "/Desktop");
    EXPECT_EQ(CaptureFile::expandedDirectory("~"), QDir::homePath());
    EXPECT_EQ(CaptureFile::expandedDirectory("/tmp/~x"), "/tmp/~x");
}

TEST(CaptureFileTest, FailedWriteReportsAndLeavesNothing)
{
    TempDir folder;
    QString error;
    // The target folder does not exist and writeNew must not create it, so the parent has to be
    // still empty afterwards.
    EXPECT_TRUE(CaptureFile::writeNew(text(folder.path() / "missing"), "clip", "png", "data", error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(text(folder.path())).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

namespace {
// A 320 x 320 view: the 64 x 36 picture fills 320 x 180 with bands of 70 above and below.
class MovieCaptureTest : public testing::Test {
protected:
    // The captures read what is on the surface, so the window must be exposed first. The logo is
    // hidden to keep it out of the sampled pixels.
    void SetUp() override
    {
        view.resize(320, 320);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.hideLogo();
    }
    // Members are destroyed in reverse order, the movie before the view. Detaching here keeps the
    // view from holding a pointer to a movie that is gone.
    void TearDown() override { view.setMovie(nullptr); }

    void showMovie()
    {
        view.setMovie(&movie);
        // Waits up to 200 x 10 ms, about two seconds, and runs the event loop meanwhile so that
        // the view can receive its picture.
        for (int i = 0; i < 200 && !view.shownImage(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(view.shownImage());
    }

    // Sizes in points: the tests run at one device pixel per point.
    static QSize pointSize(const QImage& image) { return image.size(); }

    MMovieView view;
    FakeMovie movie;
};

// Finds the first visible message box, or null when there is none. The box is neither closed nor
// handed over: a test must close it before looking for the next one, or it may find the old one
// again.
QMessageBox* takeAlert()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}
} // namespace

TEST_F(MovieCaptureTest, LetterBoxPreferenceAndAlternateChooseTheArea)
{
    showMovie();
    struct Case {
        bool include;
        bool alternate;
        QSize size;
    };
    // The alternate flag inverts the preference, so the bands are included exactly when the two
    // flags differ.
    const Case cases[] = {
        {true, false, {320, 320}}, {true, true, {320, 180}}, {false, false, {320, 180}}, {false, true, {320, 320}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.include << c.alternate);
        view.setIncludeLetterBoxOnCapture(c.include);
        const QImage image = view.getCurrentImage(c.alternate);
        EXPECT_EQ(pointSize(image), c.size);
        const int top = c.size.height() == 320 ? 70 : 0;
        // With bands the point is (5, 35), in the middle of the upper black band. Without them it
        // is (5, 0), in the picture's white quarter.
        EXPECT_TRUE(near(image.pixel(5, top / 2), c.size.height() == 320 ? kBlackRgb : kWhiteRgb, 12));
    }
}

// The capture reads what the OpenGL surface shows: upright, and mirrored when the view is.
TEST_F(MovieCaptureTest, CaptureIsThePictureAsShownUpright)
{
    showMovie();
    view.setIncludeLetterBoxOnCapture(false);
    QImage image = view.getCurrentImage(false);
    // The points below are meant for this size, so another size ends the test here.
    ASSERT_EQ(image.size(), QSize(320, 180));
    EXPECT_TRUE(near(image.pixel(40, 20), kWhiteRgb));
    EXPECT_TRUE(near(image.pixel(280, 20), kBlackRgb));
    EXPECT_TRUE(near(image.pixel(40, 160), kGreyRgb));
    EXPECT_TRUE(near(image.pixel(280, 160), kRedRgb));

    // After this call left and right are swapped: the white quarter is found where the black one
    // was.
    view.turnVideoRightWithValue(false);
    image = view.getCurrentImage(false);
    EXPECT_TRUE(near(image.pixel(40, 20), kBlackRgb));
    EXPECT_TRUE(near(image.pixel(280, 20), kWhiteRgb));
}

TEST_F(MovieCaptureTest, RectangleIsClampedToTheView)
{
    showMovie();
    // Only the overlap with the 320 x 320 view is kept: 50 x 50 here, and 320 - 300 = 20 wide in
    // the next case. A rectangle wholly outside gives a null image.
    EXPECT_EQ(view.captureRect({-50, -50, 100, 100}).size(), QSize(50, 50));
    EXPECT_EQ(view.captureRect({300, 0, 100, 10}).size(), QSize(20, 10));
    EXPECT_TRUE(view.captureRect({400, 400, 10, 10}).isNull());
    // The rectangle is measured from the bottom: its top row is the view's bottom band.
    EXPECT_TRUE(near(view.captureRect({0, 0, 10, 10}).pixel(5, 5), kBlackRgb, 2));
}

TEST(ThumbnailTest, LongerSideBecomes192)
{
    struct Case {
        QSizeF image;
        QSizeF thumbnail;
    };
    // The scale is 192 / longer side, so 1080 x 192 / 1920 = 108. Small images are enlarged too,
    // and a zero side gives the default, invalid size.
    const Case cases[] = {
        {{1920, 1080}, {192, 108}}, {{720, 1280}, {108, 192}}, {{50, 50}, {192, 192}}, {{0, 100}, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(MMovieView::thumbnailSizeForImageSize(c.image), c.thumbnail) << c.image.width() << "x" << c.image.height();
}

TEST_F(MovieCaptureTest, WithoutAMovieNothingIsCopiedSavedOrDragged)
{
    // Known text goes in first, which shows that a refused copy leaves the clipboard's content in
    // place.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_FALSE(view.copyCurrentImage(false));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_TRUE(view.saveCurrentImage(false).isEmpty());
    EXPECT_EQ(takeAlert(), nullptr);
    QImage image;
    EXPECT_EQ(view.captureDragData(false, image), nullptr);
}

TEST_F(MovieCaptureTest, CopyPutsTheFormatsDataOnTheClipboard)
{
    showMovie();
    view.setCaptureFormat(3);
    // The alternate flag is set while the preference is untouched, and the result is the 320 x 180
    // picture without bands.
    ASSERT_TRUE(view.copyCurrentImage(true));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat("image/bmp"));
    const QImage pasted = QImage::fromData(data->data("image/bmp"), "bmp");
    EXPECT_EQ(pasted.size(), QSize(320, 180));
    EXPECT_TRUE(near(pasted.pixel(40, 20), kWhiteRgb));
}

TEST_F(MovieCaptureTest, DragOutCarriesANamedFile)
{
    showMovie();
    view.setCaptureFormat(2);
    QImage image;
    // The caller owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(view.captureDragData(false, image));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 1);
    const QString path = data->urls().front().toLocalFile();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("fake 1.png"));
    const QImage written(path);
    EXPECT_EQ(written.size(), image.size());
    // The bytes offered directly and the file behind the URL must be the same encoding.
    EXPECT_EQ(data->data("image/png"), readFile(path));
}

// The desktop folder is made when missing; each save takes a new name and says so.
TEST_F(MovieCaptureTest, SaveWritesNewFilesOnTheDesktopAndReports)
{
    TempDir home;
    // Built on home's path and declared after it, so it is destroyed before the folder goes.
    const HomeFolder homeFolder(home.path());
    showMovie();
    view.setCaptureFormat(4);
    const QString desktop = text(home.path() / "Desktop");
    EXPECT_EQ(view.saveCurrentImage(false), desktop + "/fake 1.gif");
    QMessageBox* alert = takeAlert();
    ASSERT_NE(alert, nullptr);
    // The Korean text says that the capture succeeded; the one button reads "OK". The failure text
    // further down says that the capture failed.
    EXPECT_EQ(alert->text(), QStringLiteral("영상을 성공적으로 캡쳐했습니다."));
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().front()->text(), QStringLiteral("확인"));
    alert->close();
    EXPECT_EQ(view.saveCurrentImage(false), desktop + "/fake 2.gif");
    EXPECT_EQ(QImage(desktop + "/fake 1.gif").size(), QSize(320, 320));
    takeAlert()->close();

    // A file where the folder should be: nothing is written and the failure is told.
    QDir(desktop).removeRecursively();
    // A plain file now holds the folder's name, so the folder can't be made.
    home.write("Desktop", "not a folder");
    EXPECT_TRUE(view.saveCurrentImage(false).isEmpty());
    alert = takeAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("영상 캡쳐에 실패했습니다."));
    alert->close();
}
