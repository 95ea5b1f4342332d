/*
 * Builds an Error from the code's number, the subtitle domain and the message.
 */
#include "subtitle/SubtitleError.h"

Error subtitleError(SubtitleErrorCode code, std::string message)
{
    return {kSubtitleErrorDomain, static_cast<int>(code), std::move(message)};
}
