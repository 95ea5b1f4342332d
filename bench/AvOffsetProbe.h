#pragma once

#include "movie/FFAudioTrack.h"
#include "movie/HeadlessDisplay.h"

#include <vector>

class MMovie;

// Samples what the movie's enabled audio track is heard playing while the movie plays, and
// sets it against the pictures a display showed: the offset between sound and picture as
// a viewer meets it.
class AvOffsetProbe {
public:
    explicit AvOffsetProbe(MMovie& movie);

    bool hasSound() const { return mTrack != nullptr; }
    // Call often while playing; keeps each new record of the track.
    void sample();
    // Samples every few milliseconds for this long.
    void sampleFor(double seconds);
    // |sound heard - picture shown| in milliseconds at each picture shown while sound played
    // that began at or after `heardFrom` (host time).
    std::vector<double> offsetsMs(const std::vector<HeadlessDisplay::Shown>& shown, double heardFrom = 0) const;

    // When the first sound heard at or after `hostTime` began (host time); negative for none.
    double firstSoundAfter(double hostTime) const;

    // The value below which `fraction` of the values lie (nearest rank); 0 for none.
    static double percentile(std::vector<double> values, double fraction);

private:
    FFAudioTrack* mTrack = nullptr;
    std::vector<FFAudioTrack::HeardSound> mHeard;
};
