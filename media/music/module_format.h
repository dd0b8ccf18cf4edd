// Which module formats the player is offered: tracker formats whose loaders work on the bytes in
// memory alone, each recognised by its own signature before the player sees the bytes.
//
// The player tries its loaders one after another until one takes the bytes, and some of them do
// more than read the bytes: its MIDI and ABC loaders (and the Gravis patch loader they share)
// read a configuration file and instrument patches from the disk, chosen by what the bytes say,
// and its MIDI loader has crashed on a 59-byte file. Its unpacker for packed modules (MMCMP, XPK,
// PowerPacker) hands whatever it unpacked to every loader again. Since a tracker module the
// player fails to read falls through to the later loaders, those formats are refused whatever
// signature the bytes carry besides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace media::music {

// The formats offered to the player and the signature each is recognised by:
//   MOD  one of the tags M.K., M!K!, M&K!, N.T., FLT4, FLT8, CD81, OKTA, 2CHN to 9CHN or 10CH to
//        32CH at byte 1080 (31 samples; the old 15-sample layout has no signature and is refused)
//   XM   "Extended Module: " at byte 0
//   S3M  "SCRM" at byte 44, its tables, instruments, samples and patterns inside its bytes
//   IT   "IMPM" at byte 0
//   MTM  "MTM" and version byte 0x10 at byte 0
// Gives the format's name; an empty view, with the reason in *why when why is not null, for
// bytes in a format the player may not be offered (naming it: a Standard MIDI file, plain or in
// RIFF, an ABC tune, a Gravis patch, a packed module) or with none of these signatures. Bytes the
// player's own tests would take for an ABC tune, a MIDI file or a patch (media/music/loader_probe.h)
// are refused whatever signature they carry: a tracker module the player fails to read goes on to
// those loaders.
std::string_view trackerFormat(const uint8_t* bytes, size_t count, std::string* why = nullptr);

}  // namespace media::music
