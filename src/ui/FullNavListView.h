#pragma once

#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class FullNavList;

// The browser's list: ten rows a page, names in large bold grey, the selection marked by a
// box that slides to its row, the edges fading to black, and a selected name too long for its
// row scrolling through after a second.
class FullNavListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr int kSlideMs = 200;
    static constexpr int kScrollDelayMs = 1000;
    static constexpr int kScrollStepMs = 10;

    explicit FullNavListView(QWidget* parent = nullptr);

    void setList(FullNavList* list);
    // The selection moved: the box slides, the first shown row follows.
    void selectionChanged();
    void stopNameScroll();
    double itemHeight() const { return height() / double(kRowsPerPage); }
    int nameScrollOffset() const { return mScrollOffset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void keepSelectionShown();
    void restartNameScroll();
    void scrollName();
    QFont nameFont() const;

    FullNavList* mList = nullptr;
    QVariantAnimation mSlide;
    double mBoxRow = 0;
    QTimer mScrollDelay;
    QTimer mScrollStep;
    int mScrollOffset = 0;
};
