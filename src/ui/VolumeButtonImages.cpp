/*
 * Splits the slider range into equal thirds, so a level of 2 shows FSVolume2, while muting or a
 * level of zero overrides them.
 */
#include "ui/VolumeButtonImages.h"

VolumeButtonImages VolumeButtonImages::forLevel(double level, bool muted)
{
    if (muted || level <= 0)
        return {"volume_off", "FSVolumeMute", "FSVolumeMutePressed"};
    if (level < 4.0 / 3)
        return {"volume_on", "FSVolume1", "FSVolume1Pressed"};
    if (level < 8.0 / 3)
        return {"volume_on", "FSVolume2", "FSVolume2Pressed"};
    return {"volume_on", "FSVolume3", "FSVolume3Pressed"};
}
