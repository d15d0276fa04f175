#pragma once
// The audio libraries under the sound device speak for themselves on the
// standard error stream: on a machine without a sound card every attempt to
// open a device prints a page of ALSA configuration errors and OpenAL Soft's
// own error line, though the programs go on without sound and say so once
// in their own words. These calls keep that chatter out of the output.

namespace plat {

// Turns OpenAL Soft's log off (level 0; the library reads it once per
// process, when it first starts) unless ALSOFT_LOGLEVEL names a level: the
// programs check the result of every call themselves. Called before the
// first device is opened.
void quietOpenAlLog();

// While it lives, ALSA's messages go nowhere instead of the standard error
// stream (when ALSA is on the machine); its end gives them their default
// handler back. Held around the opening of a device only, so that what ALSA
// reports about a device in use still reaches the output.
class AlsaMessagesQuiet {
public:
    AlsaMessagesQuiet();
    ~AlsaMessagesQuiet();
    AlsaMessagesQuiet(const AlsaMessagesQuiet&) = delete;
    AlsaMessagesQuiet& operator=(const AlsaMessagesQuiet&) = delete;

private:
    bool quiet_ = false;
};

} // namespace plat
