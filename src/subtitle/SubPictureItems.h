#pragma once

class MSubtitle;
struct SubPicture;

// A decoded sub-picture as a picture item of the track, at its own times; one without a
// visible pixel adds nothing.
void addSubPicture(MSubtitle& track, const SubPicture& picture);
