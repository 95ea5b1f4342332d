#pragma once

// How sound leaves the program: undecoded to a receiver (digital), decoded to the speakers
// (analog), or not at all (no movie).
enum class AudioRoute { None, Analog, Digital };
