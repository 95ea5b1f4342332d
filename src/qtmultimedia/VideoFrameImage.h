#pragma once

#include "movie/MImage.h"

class QVideoFrame;

// The picture of a frame from Qt Multimedia, for our picture path; empty when it cannot be
// read. Time is the frame's start in seconds (the caller's guess when it has none).
MImageRef imageFromVideoFrame(const QVideoFrame& frame, double fallbackTime);
