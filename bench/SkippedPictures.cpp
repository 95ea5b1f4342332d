/*
 * Counts the frames missing between neighbouring shown pictures by rounding their time gaps.
 */
#include "SkippedPictures.h"

#include <cmath>

SkippedPictures SkippedPictures::in(const std::vector<HeadlessDisplay::Shown>& shown, double frameDuration)
{
    SkippedPictures skipped;
    for (size_t i = 1; i < shown.size(); ++i) {
        // With 0.04 s frames, 1.00 to 1.12 rounds to 3, so 2 were skipped.
        const long gap = std::lround((shown[i].pictureTime - shown[i - 1].pictureTime) / frameDuration) - 1;
        if (gap <= 0)
            continue;
        skipped.count += gap;
        skipped.after.push_back(shown[i - 1].pictureTime);
    }
    return skipped;
}
