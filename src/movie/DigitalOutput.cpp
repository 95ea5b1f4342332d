/*
 * Makes ALSA the default digital output; the caller still opens it.
 */
#include "movie/DigitalOutput.h"

#include "movie/DigitalOutput_ALSA.h"

std::unique_ptr<DigitalOutput> DigitalOutput::createDefault()
{
    return std::make_unique<DigitalOutput_ALSA>();
}
