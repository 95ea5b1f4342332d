/*
 * Turns a decoded picture into a shared bitmap on the track, with its ticks divided in double
 * before they are narrowed to float seconds.
 */
#include "subtitle/SubPictureItems.h"

#include "subtitle/MSubtitle.h"
#include "subtitle/SubPictureDecoder.h"
#include "subtitle/SubtitleBitmap.h"

namespace {

constexpr double kTicksPerSecond = 90000;

} // namespace

void addSubPicture(MSubtitle& track, const SubPicture& picture)
{
    if (auto bitmap = SubtitleBitmap::fromSubPicture(picture)) {
        track.addImage(std::make_shared<SubtitleBitmap>(std::move(*bitmap)), float(double(picture.start) / kTicksPerSecond),
                       float(double(picture.end) / kTicksPerSecond));
    }
}
