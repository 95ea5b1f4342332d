#pragma once

#include "view/MRect.h"

#include <QImage>

// One text layer over the picture: the image it shows, whether it is shown, and where:
// a horizontal code (0 left, 1 centre, 2 right) and a vertical one (0 top of the view,
// 1 top edge of the picture, 2 middle, 3 bottom edge of the picture, 4 bottom of the view).
class MMovieOSDLayer {
public:
    int horizontalPlacement() const { return mHorizontal; }
    int verticalPlacement() const { return mVertical; }
    void setHorizontalPlacement(int code);
    void setVerticalPlacement(int code);
    MPoint anchorPoint() const { return mAnchor; }

    // How far the image keeps from the edge it is placed at (all codes but the middle): a
    // fraction of the picture's height, plus points from the view's edge for codes 0 and 4.
    void setEdgeMargins(double pictureFraction, double screenPoints);

    bool isHidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }

    const QImage& currentImage() const { return mImage; }
    void setTextImage(const QImage& image);

    // Where the image lies in a view of viewSize whose picture occupies movieFrame.
    MRect frame(MSize viewSize, const MRect& movieFrame) const;

private:
    int mHorizontal = 0;
    int mVertical = 0;
    MPoint mAnchor;
    double mPictureMargin = 0;
    double mScreenMargin = 0;
    bool mHidden = false;
    QImage mImage;
};
