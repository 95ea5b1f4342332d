/*
 * Lets the owning pointer close its context: FFmpeg takes the address of a local copy.
 */
#include "movie/FormatContextPtr.h"

extern "C" {
#include <libavformat/avformat.h>
}

void FormatContextCloser::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}
