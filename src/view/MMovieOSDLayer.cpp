/*
 * Stores a text image, its placement codes and margins, and works out the rectangle afresh on each
 * frame() call, so a resized view or moved picture needs no update here.
 */
#include "view/MMovieOSDLayer.h"

#include "view/MovieGeometry.h"

void MMovieOSDLayer::setHorizontalPlacement(int code)
{
    if (code == mHorizontal)
        return;
    mHorizontal = code;
    // The vertical code goes in as -1 because only the horizontal one changed.
    mAnchor = MovieGeometry::osdAnchor(code, -1, mAnchor);
}

void MMovieOSDLayer::setVerticalPlacement(int code)
{
    if (code == mVertical)
        return;
    mVertical = code;
    mAnchor = MovieGeometry::osdAnchor(-1, code, mAnchor);
}

void MMovieOSDLayer::setTextImage(const QImage& image)
{
    mImage = image;
}

void MMovieOSDLayer::setEdgeMargins(double pictureFraction, double screenPoints)
{
    mPictureMargin = pictureFraction;
    mScreenMargin = screenPoints;
}

MRect MMovieOSDLayer::frame(MSize viewSize, const MRect& movieFrame) const
{
    MPoint position = MovieGeometry::osdPosition(mHorizontal, mVertical, viewSize, movieFrame);
    const bool atViewEdge = mVertical == 0 || mVertical == 4;
    // With fraction 0.05, picture height 400 and 10 screen points, codes 0 and 4 give 30, codes 1
    // and 3 give 20.
    const double margin = mPictureMargin * movieFrame.height + (atViewEdge ? mScreenMargin : 0);
    // Away from the edge: down from the top ones, up from the bottom ones.
    if (mVertical == 0 || mVertical == 1)
        position.y -= margin;
    else if (mVertical == 3 || mVertical == 4)
        position.y += margin;
    // Counts image pixels as view points, ignoring any device pixel ratio; a null image gives 0 by
    // 0.
    const MSize size{static_cast<double>(mImage.width()), static_cast<double>(mImage.height())};
    return MovieGeometry::osdFrame(position, mAnchor, size);
}
