#pragma once

#include "view/MRect.h"

// The layout rules of the movie view as pure functions in bottom-left view points.
namespace MovieGeometry {

// Where the picture goes inside the view: aspect fit, or the whole view when the movie's
// size has no area (or there is no movie).
MRect movieLayerFrame(MSize movieSize, MSize viewSize);

// Underscan of percent (> 0) of the rectangle's size, taken equally from both sides.
MRect underScannedRect(const MRect& bounds, float percent);

// What the letter-box band under the picture depends on besides the two sizes.
struct LetterBox {
    int lines = 0;              // current letter-box height in subtitle lines
    bool subtitleInLetterBox = false;
    double lineHeight = 0;      // of the subtitle text at the picture's width
    double lineSpacing = 0;
    double screenMargin = 0;
};

// Height of the band under a picture of movieSize centred in boundingSize, grown to hold
// the letter-box lines as far as the bounds allow.
double letterBoxBand(MSize movieSize, MSize boundingSize, const LetterBox& letterBox);

// Automatic letter-box height in lines for a picture shown across a screen; keeps
// `current` when the picture is not wider than the screen.
int autoLetterBoxLines(MSize screenSize, MSize movieSize, double lineHeight, int maxLines, int current);

// Everything the movie rectangle depends on.
struct MovieRectInput {
    MSize movieSize;            // the movie's size after its aspect ratio
    bool fullScreen = false;
    bool desktopBackground = false;
    float underScan = 0;        // percent, full screen only
    int fill = 0;               // 0 keeps the aspect ratio, anything else stretches
    MSize fixedMovieSize;       // full screen picture size; zero for none
    LetterBox letterBox;
};

// The rectangle the picture occupies within the bounds, for capture.
MRect calcMovieRect(const MRect& bounds, const MovieRectInput& input);

// Anchor point (fractions of the image size) of an OSD image for its placement codes;
// a code outside the known ones keeps that component of `current`.
MPoint osdAnchor(int horizontalPlacement, int verticalPlacement, MPoint current);

// Position of an OSD image's anchor in a view of viewSize whose picture lies at movieFrame.
MPoint osdPosition(int horizontalPlacement, int verticalPlacement, MSize viewSize, const MRect& movieFrame);

// The OSD image's rectangle from its position, anchor and size.
MRect osdFrame(MPoint position, MPoint anchor, MSize imageSize);

} // namespace MovieGeometry
