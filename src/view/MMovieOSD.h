#pragma once

#include "view/MRect.h"
#include "view/MStyledString.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <mutex>

class QTextLayout;
class QPainterPath;

// Turns a styled text into the image an OSD layer shows: font, outline, repeated shadow,
// line spacing and wrapping width, all given at a reference width of 640 points and scaled
// to the picture's width. Setters and image making hold one recursive lock, so a renderer
// may be shared with a rendering thread. Setters return whether the value changed.
class MMovieOSD {
public:
    enum UpdateBit : unsigned {
        UpdateShadow = 1,
        UpdateFont = 2,
        UpdateContent = 4,
        UpdateAttributes = 8,
        UpdatePlacement = 16,
    };
    static constexpr double kReferenceWidth = 640;
    static constexpr double kMinimumFontSize = 10;
    // A longer cue is cut there, with an ellipsis.
    static constexpr int kMaximumCharacters = 1000;

    MMovieOSD();

    // White text with a black outline of 10 % of the font size, centred.
    void initTextRendering();

    QColor shadowColor() const;
    bool setShadowColor(const QColor& color);
    float shadowBlur() const;
    bool setShadowBlur(float blur);
    float shadowOffset() const;
    bool setShadowOffset(float offset);
    int shadowDarkness() const;
    bool setShadowDarkness(int darkness);      // below 1 counts as 1
    QString fontName() const;
    float fontSize() const;
    bool setFontName(const QString& name, float size);
    Qt::Alignment textAlignment() const;
    bool setTextAlignment(Qt::Alignment alignment);
    QColor textColor() const;
    bool setTextColor(const QColor& color);
    QColor strokeColor() const;
    bool setStrokeColor(const QColor& color);
    float strokeWidth() const;
    bool setStrokeWidth(float width);
    float lineSpacing() const;
    bool setLineSpacing(float spacing);
    int hPosition() const;
    bool setHPosition(int code);
    int vPosition() const;
    bool setVPosition(int code);
    float hMargin() const;                      // percent
    bool setHMargin(float percent);
    float vMargin() const;                      // percent
    bool setVMargin(float percent);
    // A letter box came or went: the preferred codes 0 and 4 move onto the picture without one.
    void updateVPosition(bool hasLetterBox);

    // Sizes for a picture of the given width.
    double adjustedLineHeight(double width) const;
    double adjustedLineSpacing(double width) const;
    double autoSizeWidth() const;

    bool setViewBounds(const MRect& viewBounds, const MRect& movieRect, double autoSizeWidth);
    // The width of the movie's picture that image subtitles were made for; 0 without a movie.
    bool setImageBaseWidth(double width);
    bool setString(const MStyledString& string);
    void clearContent();
    bool hasContent() const;
    unsigned updateMask() const;

    // The finished image of a text, or a null image for an empty one or when stopped turned
    // true on the way (it is asked between lines and passes).
    QImage makeTexImageForString(const MStyledString& string, const std::function<bool()>& stopped = {});
    // The finished image of a picture subtitle: sized to the picture it belongs to (the font
    // size scales it, 24 leaving it as it is), with the shadow; null for a null picture.
    QImage makeTexImageForImage(const QImage& picture);
    // Remakes the image when the content changed.
    void drawOnScreen();
    QImage texImage() const;
    void setTexImage(const QImage& image);

private:
    struct TextBlock {
        double usedWidth = 0;
        double height = 0;
        int lines = 0;
        // The characters in those lines.
        int fittingLength = 0;
    };

    double scaled(double value) const { return value * mAutoSizeWidth / kReferenceWidth; }
    TextBlock layoutLines(QTextLayout& layout) const;
    QFont fontForWidth(double width) const;
    void rebuildPending();
    // False when stopped.
    bool renderString(QImage& canvas, const QTextLayout& layout, int lines, const MStyledString& string, QPointF origin,
                      const std::function<bool()>& stopped) const;
    QSizeF imageSubtitleSize(QSizeF picture) const;
    // Draws what a pass holds with its shadow under it, as many times as the darkness says.
    void drawShadowedPasses(QImage& canvas, const QImage& pass, const std::function<bool()>& stopped = {}) const;
    QColor colorOfSpan(const MStyledString::Span* span) const;
    template <typename T> bool store(T& field, const T& value, unsigned bits);

    mutable std::recursive_mutex mLock;
    QColor mShadowColor = QColor(0, 0, 0);
    float mShadowBlur = 1.0f;
    float mShadowOffset = 0.0f;
    int mShadowDarkness = 1;
    QString mFontName;
    float mFontSize = 24.0f;
    QFont mFont;
    double mShadowRadius = 0;                   // scaled, rebuilt with the shadow
    double mShadowDistance = 0;
    QColor mTextColor = QColor(255, 255, 255);
    QColor mStrokeColor = QColor(0, 0, 0);
    float mStrokeWidth = 0;
    Qt::Alignment mAlignment = Qt::AlignLeft;
    float mLineSpacing = 0;
    int mHPosition = 1;
    int mVPosition = 2;
    int mVPositionPrefs = 2;
    float mHMargin = 0;                         // fraction
    float mVMargin = 0;
    MRect mViewBounds;
    MRect mMovieRect;
    double mImageBaseWidth = 0;
    double mAutoSizeWidth = kReferenceWidth;
    unsigned mUpdateMask = UpdateShadow | UpdateFont;
    MStyledString mString;
    QImage mTexImage;
};
