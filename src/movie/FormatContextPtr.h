#pragma once

#include <memory>

struct AVFormatContext;

// Closes a demuxer context opened with avformat_open_input.
struct FormatContextCloser {
    void operator()(AVFormatContext* context) const;
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextCloser>;
