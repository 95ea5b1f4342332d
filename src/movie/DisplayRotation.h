#pragma once

struct AVStream;

// Quarter turns clockwise (0 to 3) that show a stream's pictures upright, from the display
// matrix a phone writes; a rotation between quarter turns is rounded to the nearest one.
int displayRotationQuarterTurns(const AVStream& stream);
