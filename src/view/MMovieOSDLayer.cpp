#include "view/MMovieOSDLayer.h"

#include "view/MovieGeometry.h"

void MMovieOSDLayer::setHorizontalPlacement(int code)
{
    if (code == mHorizontal)
        return;
    mHorizontal = code;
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

MRect MMovieOSDLayer::frame(MSize viewSize, const MRect& movieFrame) const
{
    const MPoint position = MovieGeometry::osdPosition(mHorizontal, mVertical, viewSize, movieFrame);
    const MSize size{static_cast<double>(mImage.width()), static_cast<double>(mImage.height())};
    return MovieGeometry::osdFrame(position, mAnchor, size);
}
